#include "component/dialog_presenter.h"

#include "dialog/qt_dialog_presenter.h"

namespace vexil::component {

namespace {
DialogPresenter* g_presenter = nullptr;
}

void SetDialogPresenter(DialogPresenter* presenter) { g_presenter = presenter; }

DialogPresenter& CurrentDialogPresenter() {
  static dialog::QtDialogPresenter builtIn;
  return g_presenter ? *g_presenter : builtIn;
}

}  // namespace vexil::component
