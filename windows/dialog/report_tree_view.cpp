/*
 * Joins a tree view control to the report model in both directions. The constructor copies the
 * nodes into the control and registers for changes, and a window subclass takes mouse and key
 * messages before the control does and turns them into model calls. A tick the user sees change
 * has come back through the change callback to ShowNode, which rewrites the whole item. Both
 * directions rely on items_, where node n has its handle at position n - 1.
 */
#include "windows/dialog/report_tree_view.h"

#include <windowsx.h>

#include <algorithm>

#include "dialog/mdl_dastel_public.h"
#include "platform/windows/text_encoding.h"
#include "windows/dialog/kept_exception.h"

namespace vexil::windows {

namespace {

// Identifies the subclass together with the procedure, so installing and removing must use the
// same pair.
constexpr UINT_PTR kSubclassId = 1;

// The state image of an unticked and of a ticked check box.
constexpr UINT kUnticked = INDEXTOSTATEIMAGEMASK(1);
constexpr UINT kTicked = INDEXTOSTATEIMAGEMASK(2);

}  // namespace

ReportTreeView::ReportTreeView(HWND tree, dialog::ReportTree& model, HIMAGELIST images)
    : tree_(tree), model_(model) {
  TreeView_SetImageList(tree_, images, TVSIL_NORMAL);
  for (int32_t i = 1; i <= model_.Count(); ++i) ShowNode(i);
  model_.OnChanged([this](int32_t index) { ShowNode(index); });
  SetWindowSubclass(tree_, Subclass, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

ReportTreeView::~ReportTreeView() {
  // The subclass and the model's callback both hold a raw pointer to this view; either one left in
  // place would call into a destroyed object.
  RemoveWindowSubclass(tree_, Subclass, kSubclassId);
  model_.OnChanged({});
}

HTREEITEM ReportTreeView::Item(int32_t index) const {
  if (index < 1 || index > static_cast<int32_t>(items_.size())) return nullptr;
  return items_[static_cast<size_t>(index - 1)];
}

bool ReportTreeView::ShownTicked(int32_t index) const {
  HTREEITEM item = Item(index);
  return item && (TreeView_GetItemState(tree_, item, TVIS_STATEIMAGEMASK) & TVIS_STATEIMAGEMASK) == kTicked;
}

// A linear search; the first position gives 1, which leaves 0 free to mean no node.
int32_t ReportTreeView::IndexOf(HTREEITEM item) const {
  const auto found = std::find(items_.begin(), items_.end(), item);
  return found == items_.end() ? 0 : static_cast<int32_t>(found - items_.begin()) + 1;
}

void ReportTreeView::ShowNode(int32_t index) {
  const dialog::TreeNode& node = model_.Node(index);
  // Must live until the last message to the control below, since item holds only a pointer into
  // it.
  std::wstring text = platform::WideFromUtf8(node.Text);
  TVITEMW item{};
  item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE;
  item.pszText = text.data();
  // Pictures of the model are 1-based, the image list's 0-based; the list holds picture 1 only.
  item.iImage = node.Image == dialog::kReportPicture ? 0 : I_IMAGENONE;
  item.iSelectedImage = node.SelectedImage == dialog::kReportPicture ? 0 : I_IMAGENONE;
  item.stateMask = TVIS_STATEIMAGEMASK;
  item.state = node.Checked ? kTicked : kUnticked;
  // A new index has to be exactly one past the end: with three items shown, node 4 goes to
  // items_[3], where Item(4) finds it. Nodes must therefore first be shown in order.
  if (index > static_cast<int32_t>(items_.size())) {
    TVINSERTSTRUCTW insert{};
    insert.hParent = TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item = item;
    items_.push_back(TreeView_InsertItem(tree_, &insert));
  }
  // Also runs right after an insertion, so a new item gets its tick by the same update as an old
  // one.
  item.hItem = Item(index);
  item.mask |= TVIF_HANDLE;
  TreeView_SetItem(tree_, &item);
}

bool ReportTreeView::Clicked(LPARAM position) {
  TVHITTESTINFO hit{};
  hit.pt = {GET_X_LPARAM(position), GET_Y_LPARAM(position)};
  const int32_t index = IndexOf(TreeView_HitTest(tree_, &hit));
  if (index == 0) return false;
  // The control does not get this click, so the focus and selection it would have set are set by
  // hand.
  SetFocus(tree_);
  if (hit.flags & TVHT_ONITEMSTATEICON) {
    model_.ClickCheckBox(index);
  } else if (hit.flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL)) {
    TreeView_SelectItem(tree_, Item(index));
    model_.ClickNode(index);
  }
  return true;  // the rest of the item's row takes no clicks
}

bool ReportTreeView::KeyPressed(WPARAM key) {
  // Space counts as handled even with nothing selected; other keys, such as the arrows, go on to
  // the control.
  if (key != VK_SPACE) return false;
  if (const int32_t index = IndexOf(TreeView_GetSelection(tree_)); index != 0) model_.ClickCheckBox(index);
  return true;
}

LRESULT CALLBACK ReportTreeView::Subclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                          DWORD_PTR self) {
  auto& view = *reinterpret_cast<ReportTreeView*>(self);
  try {
    switch (message) {
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK:  // a double click is two clicks to the tree
        if (view.Clicked(lParam)) return 0;
        break;
      case WM_KEYDOWN:
        if (view.KeyPressed(wParam)) return 0;
        break;
      case WM_CHAR:
        // TranslateMessage makes this character from the key press even though WM_KEYDOWN was
        // handled, so it is stopped separately.
        if (wParam == L' ') return 0;  // the control would tick the item itself
        break;
      default: break;
    }
  } catch (...) {
    // An exception must not unwind through the system code that calls a window procedure.
    KeepCurrentException();
    return 0;
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace vexil::windows
