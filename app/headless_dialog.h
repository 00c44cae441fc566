// The report dialog without a window, for `vexil export`: Init's dialog is loaded, the script
// is played on its model as a user would click it, and the dialog is unloaded again.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "component/dialog_presenter.h"
#include "dialog/frm_rpt_sel.h"

namespace vexil::app {

struct DialogScript {
  std::vector<std::string> reports;  // catalog keys to tick; each must be in the catalog
  bool merge = false;                // tick chk_Union; needs two or more distinct reports
  // Runs while the dialog is loaded, instead of OK: a host calling the component directly.
  std::function<void()> hostCall;
};

class HeadlessDialogPresenter : public component::DialogPresenter {
 public:
  HeadlessDialogPresenter(DialogScript script, dialog::RunObserver* observer)
      : script_(std::move(script)), observer_(observer) {}

  // Errors of the handlers (and of hostCall) go to Init's caller; the dialog is unloaded
  // either way.
  void ShowModal(component::RunState& run) override;

 private:
  DialogScript script_;
  dialog::RunObserver* observer_;
};

}  // namespace vexil::app
