// The dialog's tree view without a toolkit: top-level nodes, each with a key, a text, a picture
// and a tick, addressed 1-based as the tree's Nodes collection is.
//
// Ticks set from code (SetChecked) raise no notification. Only the user's input does: a click
// on a node's check box flips the tick and raises NodeCheck; a click on the node itself (its
// text or picture) raises NodeClick and leaves the tick to the handler.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vexil::dialog {

struct TreeNode {
  std::string Key;
  std::string Text;
  int32_t Image = 0;          // 1-based picture of the image list; 0 none
  int32_t SelectedImage = 0;  // the picture while the node is selected
  bool Checked = false;
};

// The tree's own errors.
inline constexpr int32_t kIndexOutOfBounds = 35600;  // "Index out of bounds"
inline constexpr int32_t kKeyNotUnique = 35602;      // "Key is not unique in collection"

class ReportTree {
 public:
  using NodeNotification = std::function<void(int32_t index)>;

  // Nodes.Add with no relative: a new top-level node after the last. Raises 35602 when a node
  // with that key exists already (keys compare exactly).
  void Add(std::string_view key, std::string_view text, int32_t image, int32_t selectedImage);
  int32_t Count() const { return static_cast<int32_t>(nodes_.size()); }
  const TreeNode& Node(int32_t index) const;    // raises 35600 outside 1..Count
  int32_t IndexOf(std::string_view key) const;  // 0 when no node has the key

  void SetChecked(int32_t index, bool checked);  // from code: no NodeCheck

  // The user's input, as the toolkit delivers it.
  void ClickCheckBox(int32_t index);  // flips the tick, then raises NodeCheck
  void ClickNode(int32_t index);      // raises NodeClick

  void OnNodeCheck(NodeNotification handler) { nodeCheck_ = std::move(handler); }
  void OnNodeClick(NodeNotification handler) { nodeClick_ = std::move(handler); }
  // For a view: a node was added (index Count) or its tick changed, whatever the source.
  void OnChanged(NodeNotification listener) { changed_ = std::move(listener); }

 private:
  TreeNode& At(int32_t index);
  void Changed(int32_t index) const;

  std::vector<TreeNode> nodes_;
  NodeNotification nodeCheck_;
  NodeNotification nodeClick_;
  NodeNotification changed_;
};

}  // namespace vexil::dialog
