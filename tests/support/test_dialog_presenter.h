// A report selection dialog without a window, for tests of Init and of the reports.
//
// ShowModal follows the dialog's contract: it loads (run.dialog points to it while loaded),
// runs `whileLoaded` in place of the user's clicks, then unloads, releasing run.mBillArr and
// then run.mcDoc, also when `whileLoaded` raises. Install it with SetDialogPresenter.
#pragma once

#include <cstdint>
#include <functional>

#include "component/dialog_presenter.h"
#include "component/run_state.h"

namespace vexil::test_host {

class TestDialogPresenter : public component::DialogPresenter, public component::ReportDialog {
 public:
  std::function<void(component::RunState&)> whileLoaded;
  int32_t unionCheck = 0;  // what chk_Union reads while loaded
  int32_t loads = 0;       // how many times the dialog was shown

  void ShowModal(component::RunState& run) override {
    ++loads;
    run.dialog = this;
    struct Unload {
      component::RunState& run;
      ~Unload() {
        run.dialog = nullptr;
        run.mBillArr.reset();
        run.mcDoc.reset();
      }
    } unload{run};
    if (whileLoaded) whileLoaded(run);
  }

  int32_t UnionCheckValue() const override { return unionCheck; }
};

// Installs a presenter for the lifetime of a test and removes it afterwards.
class ScopedDialogPresenter {
 public:
  explicit ScopedDialogPresenter(component::DialogPresenter& presenter) {
    component::SetDialogPresenter(&presenter);
  }
  ~ScopedDialogPresenter() { component::SetDialogPresenter(nullptr); }
  ScopedDialogPresenter(const ScopedDialogPresenter&) = delete;
  ScopedDialogPresenter& operator=(const ScopedDialogPresenter&) = delete;
};

}  // namespace vexil::test_host
