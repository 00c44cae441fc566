#include "dialog/qt_dialog_presenter.h"

#include <QApplication>
#include <cstdlib>
#include <memory>

#include "automation/error.h"
#include "automation/platform.h"
#include "dialog/frm_rpt_sel_window.h"
#include "dialog/qt_message_box.h"
#include "dialog/qt_translations.h"

namespace vexil::dialog {

namespace {

// Qt ends the process when it cannot reach a display; say so as an error instead.
bool HasDisplay() {
  for (const char* variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return true;
  }
  return false;
}

std::unique_ptr<QApplication> EnsureApplication() {
  if (QApplication::instance()) return nullptr;
  static int argc = 1;
  static char name[] = "vexil";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QApplication>(argc, argv);
}

// The window's services, for the time the window is up.
class WindowServices {
 public:
  WindowServices() {
    automation::SetMessageBoxService(&messageBox_);
    automation::SetDoEventsHook([] { QCoreApplication::processEvents(); });
  }
  ~WindowServices() {
    automation::SetDoEventsHook({});
    automation::SetMessageBoxService(nullptr);
  }
  WindowServices(const WindowServices&) = delete;
  WindowServices& operator=(const WindowServices&) = delete;

 private:
  QtMessageBox messageBox_;
};

}  // namespace

void QtDialogPresenter::ShowModal(component::RunState& run) {
  if (!HasDisplay())
    automation::errors::Raise(automation::errors::kCannotCreateObject,
                              "cannot show the report dialog: no display (set DISPLAY or WAYLAND_DISPLAY)");
  std::unique_ptr<QApplication> application = EnsureApplication();
  QtTranslations translations;
  WindowServices services;
  frmRptSel form(run);
  form.SetRunObserver(observer_);
  form.Form_Load();
  frmRptSelWindow window(form);
  window.show();
  window.exec();
}

namespace {

// The window is the component's built-in dialog from the moment the library is loaded: the
// component below cannot name it.
[[maybe_unused]] const bool kInstalledAsBuiltIn = [] {
  static QtDialogPresenter builtIn;
  component::SetBuiltInDialogPresenter(&builtIn);
  return true;
}();

}  // namespace

}  // namespace vexil::dialog
