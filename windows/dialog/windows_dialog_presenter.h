// The dialog presenter of the Windows component: frmRptSel in its Win32 window, modal and with
// no owner, until it is unloaded. While the window is up, message boxes are owned by it and
// DoEvents runs its pending messages.
#pragma once

#include <functional>

#include "component/dialog_presenter.h"
#include "dialog/frm_rpt_sel.h"

namespace vexil::windows {

class WindowsDialogPresenter : public component::DialogPresenter {
 public:
  // `wholeProject` runs when the window is asked for the whole-project analysis; may be empty.
  explicit WindowsDialogPresenter(dialog::RunObserver* observer = nullptr,
                                  std::function<void()> wholeProject = {})
      : observer_(observer), wholeProject_(std::move(wholeProject)) {}

  // Raises 429 when the window cannot be created (no desktop to show it on).
  void ShowModal(component::RunState& run) override;

 private:
  dialog::RunObserver* observer_;  // given to every dialog shown; not owned
  std::function<void()> wholeProject_;
};

// Makes MsgBox a MessageBoxW, with no owner while no dialog is up.
void InstallWindowsMessageBox();

}  // namespace vexil::windows
