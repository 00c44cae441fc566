// The built-in dialog presenter: frmRptSel in a Qt window, modal, until it is unloaded. While
// the window is up, message boxes are Qt message boxes, Qt's own texts (their buttons) are in
// the locale's language and DoEvents runs Qt's pending events. A QApplication is created for the
// call when the process has none.
#pragma once

#include "component/dialog_presenter.h"
#include "dialog/frm_rpt_sel.h"

namespace vexil::dialog {

class QtDialogPresenter : public component::DialogPresenter {
 public:
  explicit QtDialogPresenter(RunObserver* observer = nullptr) : observer_(observer) {}

  // Raises 429 when there is no display to show the window on.
  void ShowModal(component::RunState& run) override;

 private:
  RunObserver* observer_;  // given to every dialog shown; not owned
};

}  // namespace vexil::dialog
