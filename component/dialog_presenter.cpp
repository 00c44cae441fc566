#include "component/dialog_presenter.h"

#include "automation/error.h"

namespace vexil::component {

namespace {
DialogPresenter* g_presenter = nullptr;
}

void SetDialogPresenter(DialogPresenter* presenter) { g_presenter = presenter; }

DialogPresenter& CurrentDialogPresenter() {
  if (!g_presenter)
    automation::errors::Raise(automation::errors::kCannotCreateObject,
                              "The report selection dialog is not available: no dialog presenter is installed");
  return *g_presenter;
}

}  // namespace vexil::component
