// Windows: the built-in presenter is the Win32 dialog, which the DLL's dialog layer (windows/dialog/)
// installs with SetDialogPresenter when it loads. The Qt window is the Linux build's.
#include "automation/error.h"
#include "component/dialog_presenter.h"

namespace vexil::component {

namespace {
DialogPresenter* g_presenter = nullptr;

class MissingDialogPresenter : public DialogPresenter {
 public:
  void ShowModal(RunState&) override {
    automation::errors::Raise(automation::errors::kCannotCreateObject,
                              "the report selection dialog is not available");
  }
};
}  // namespace

void SetDialogPresenter(DialogPresenter* presenter) { g_presenter = presenter; }

DialogPresenter& CurrentDialogPresenter() {
  static MissingDialogPresenter missing;
  return g_presenter ? *g_presenter : missing;
}

}  // namespace vexil::component
