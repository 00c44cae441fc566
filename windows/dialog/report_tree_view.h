// The tree view control as the face of ReportTree: one item per node, each drawn with its check
// box, the report picture and the node's text. The control's ticks follow the model and change
// only through it: a left click on an item's check box reaches the model as ClickCheckBox, a
// click on its picture or text as ClickNode, the space bar on the selected item as its check box
// would. The control's own handling of those clicks and keys is held back, so that a tick set
// from code never looks like the user's.
#pragma once

#include <windows.h>
// (needs windows.h first)
#include <commctrl.h>

#include <cstdint>
#include <vector>

#include "dialog/report_tree.h"

namespace vexil::windows {

class ReportTreeView {
 public:
  // Takes over the tree view control `tree` (a TVS_CHECKBOXES tree) for the model; both must
  // outlive the view. Shows the model's nodes with the pictures of `images` (not owned).
  ReportTreeView(HWND tree, dialog::ReportTree& model, HIMAGELIST images);
  ~ReportTreeView();
  ReportTreeView(const ReportTreeView&) = delete;
  ReportTreeView& operator=(const ReportTreeView&) = delete;

  // The control's item of node `index` (1-based); nullptr outside 1..Count.
  HTREEITEM Item(int32_t index) const;
  bool ShownTicked(int32_t index) const;

 private:
  static LRESULT CALLBACK Subclass(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
  bool Clicked(LPARAM position);  // true when the click was the model's
  bool KeyPressed(WPARAM key);
  void ShowNode(int32_t index);
  int32_t IndexOf(HTREEITEM item) const;  // 0 for none

  HWND tree_;
  dialog::ReportTree& model_;
  std::vector<HTREEITEM> items_;
};

}  // namespace vexil::windows
