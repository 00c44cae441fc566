/*
 * Holds the nodes in a vector in the order they were added, so a node's index is its position plus
 * one. New nodes and changed ticks are reported through Changed; a click also reaches the handler
 * set for it.
 */
#include "dialog/report_tree.h"

#include "automation/error.h"

namespace vexil::dialog {

void ReportTree::Add(std::string_view key, std::string_view text, int32_t image, int32_t selectedImage) {
  if (IndexOf(key) != 0) automation::errors::Raise(kKeyNotUnique, "Key is not unique in collection");
  nodes_.push_back({std::string(key), std::string(text), image, selectedImage, false});
  Changed(Count());
}

const TreeNode& ReportTree::Node(int32_t index) const {
  if (index < 1 || index > Count()) automation::errors::Raise(kIndexOutOfBounds, "Index out of bounds");
  return nodes_[static_cast<size_t>(index - 1)];
}

// The cast is sound because nodes_ is not const here; Node has done the range check.
TreeNode& ReportTree::At(int32_t index) { return const_cast<TreeNode&>(Node(index)); }

int32_t ReportTree::IndexOf(std::string_view key) const {
  for (size_t i = 0; i < nodes_.size(); ++i)
    if (nodes_[i].Key == key) return static_cast<int32_t>(i + 1);
  return 0;
}

void ReportTree::SetChecked(int32_t index, bool checked) {
  At(index).Checked = checked;
  Changed(index);
}

void ReportTree::ClickCheckBox(int32_t index) {
  TreeNode& node = At(index);
  node.Checked = !node.Checked;
  // The view is told first, so a tick the handler sets back is what stays shown. The handler may
  // add nodes and so move the vector: node must not be used after it.
  Changed(index);
  if (nodeCheck_) nodeCheck_(index);
}

void ReportTree::ClickNode(int32_t index) {
  At(index);  // the toolkit only reports clicks on nodes that exist
  if (nodeClick_) nodeClick_(index);
}

void ReportTree::Changed(int32_t index) const {
  if (changed_) changed_(index);
}

}  // namespace vexil::dialog
