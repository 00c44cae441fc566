#include "component/dialog_presenter.h"

#include "automation/error.h"

namespace vexil::component {

namespace {

// Stands in while no dialog layer is loaded: Init then fails as a missing class would.
class NoDialogPresenter : public DialogPresenter {
 public:
  void ShowModal(RunState&) override {
    automation::errors::Raise(automation::errors::kCannotCreateObject,
                              "the report selection dialog is not available");
  }
};

DialogPresenter* g_presenter = nullptr;
DialogPresenter* g_builtIn = nullptr;

}  // namespace

void SetDialogPresenter(DialogPresenter* presenter) { g_presenter = presenter; }

void SetBuiltInDialogPresenter(DialogPresenter* presenter) { g_builtIn = presenter; }

DialogPresenter& CurrentDialogPresenter() {
  static NoDialogPresenter none;
  if (g_presenter) return *g_presenter;
  return g_builtIn ? *g_builtIn : none;
}

}  // namespace vexil::component
