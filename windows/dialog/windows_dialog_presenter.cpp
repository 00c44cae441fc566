#include "windows/dialog/windows_dialog_presenter.h"

#include "automation/platform.h"
#include "windows/dialog/frm_rpt_sel_dialog.h"
#include "windows/dialog/windows_message_box.h"

namespace vexil::windows {

namespace {

WindowsMessageBox& MessageBoxes() {
  static WindowsMessageBox box;
  return box;
}

// The window's services, for the time the window is up; then those outside the dialog.
class WindowServices {
 public:
  explicit WindowServices(frmRptSelDialog& window) {
    MessageBoxes().SetOwner([&window] { return window.Window(); });
    automation::SetMessageBoxService(&MessageBoxes());
    automation::SetDoEventsHook([&window] { window.PumpPendingMessages(); });
  }
  ~WindowServices() {
    MessageBoxes().SetOwner({});
    automation::SetDoEventsHook({});  // the thread's pending messages, as outside the dialog
  }
  WindowServices(const WindowServices&) = delete;
  WindowServices& operator=(const WindowServices&) = delete;
};

}  // namespace

void InstallWindowsMessageBox() { automation::SetMessageBoxService(&MessageBoxes()); }

void WindowsDialogPresenter::ShowModal(component::RunState& run) {
  dialog::frmRptSel form(run);
  form.SetRunObserver(observer_);
  form.Form_Load();
  frmRptSelDialog window(form);
  window.OnWholeProjectRequest(wholeProject_);
  WindowServices services(window);
  window.ShowModal();
}

}  // namespace vexil::windows
