// The Win32 window of frmRptSel: the dialog resource IDD_FRMRPTSEL, fixed in size and laid out
// from the form's twips, with no owner window. It forwards every click to the model and shows
// the model's state; it owns no behaviour.
//
// The window runs its own modal loop, so that Enter and Esc stay bound to nothing: the dialog
// manager would turn them into clicks of the focused or the cancel button.
#pragma once

#include <windows.h>
// (needs windows.h first)
#include <commctrl.h>

#include <functional>
#include <memory>

#include "dialog/frm_rpt_sel.h"
#include "windows/dialog/report_tree_view.h"

namespace vexil::windows {

// The caption dialog.rc gives the window.
inline constexpr const char* kDialogCaption = "请选择要打印的报表";

class frmRptSelDialog {
 public:
  // The model must be loaded and outlive the window; the window goes when the model unloads.
  explicit frmRptSelDialog(dialog::frmRptSel& form);
  ~frmRptSelDialog();
  frmRptSelDialog(const frmRptSelDialog&) = delete;
  frmRptSelDialog& operator=(const frmRptSelDialog&) = delete;

  // Creates the window and runs it until the model is unloaded (Cancel, the close box, or a
  // WM_QUIT, which is posted again for the host's own loop). Raises 429 with the system's
  // reason when the window cannot be created; other errors of the handlers propagate after the
  // form was unloaded.
  void ShowModal();

  // Lets the window's pending messages run once, as DoEvents does while the window is up.
  void PumpPendingMessages();

  HWND Window() const { return window_; }

  // What the window of the test build does when it receives VEXIL_WHOLE_PROJECT_MESSAGE
  // (dialog_ids.h); an automation error of it is shown as a handler's is.
  void OnWholeProjectRequest(std::function<void()> request) { wholeProject_ = std::move(request); }

 private:
  static INT_PTR CALLBACK Procedure(HWND, UINT, WPARAM, LPARAM);
  INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void Initialise(HWND window);
  void PlaceControls();
  void CentreOnScreen();
  void AddToolTip();
  void Command(int id);
  void ShowState();
  bool Dispatch(MSG& message);  // false for WM_QUIT
  template <class Handler>
  void Run(Handler handler);

  dialog::frmRptSel& form_;
  HWND window_ = nullptr;
  HWND toolTip_ = nullptr;
  HIMAGELIST images_ = nullptr;
  HICON icon_ = nullptr;
  std::unique_ptr<ReportTreeView> tree_;
  std::function<void()> wholeProject_;
};

}  // namespace vexil::windows
