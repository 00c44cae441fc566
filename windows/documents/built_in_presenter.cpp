// What Init shows in the Windows component: the Win32 report dialog, whose runs' documents the
// thread's DocumentKeeper saves and opens. Installed when the DLL loads, with MessageBoxW as the
// message box; the report methods a host calls itself get their documents kept the same way.
#include "automation/class_registry.h"
#include "automation/dispatch.h"
#include "component/dialog_presenter.h"
#include "windows/com/report_call_hook.h"
#include "windows/dialog/windows_dialog_presenter.h"
#include "windows/documents/document_keeper.h"

namespace vexil::windows {

namespace {

// ExportQDFX reads the project Init holds, so a host reaches it only while the dialog is up; so
// does the window's whole-project request.
void RunWholeProjectAnalysis() {
  HostCallScope call("ExportQDFX");
  automation::Ref<automation::Dispatch> vexil =
      automation::CreateObjectAs<automation::Dispatch>("Vexil.clsVexil");
  automation::CallByName(*vexil, "ExportQDFX", automation::InvokeKind::Method);
}

// A report method the host calls itself: what it leaves open is saved and opened as a run's is.
void KeepDocumentsOfHostCall(std::string_view method, std::string_view exportKey,
                             const std::function<void()>& call) {
  HostCallScope scope(method, exportKey);
  call();
}

class DocumentKeepingPresenter : public component::DialogPresenter {
 public:
  void ShowModal(component::RunState& run) override {
    DocumentKeeper& keeper = ThreadDocumentKeeper();
    WindowsDialogPresenter window(&keeper, RunWholeProjectAnalysis);
    try {
      window.ShowModal(run);
    } catch (...) {
      keeper.DialogUnloaded();
      throw;
    }
    keeper.DialogUnloaded();
  }
};

struct Installation {
  Installation() {
    component::SetDialogPresenter(&presenter);
    InstallWindowsMessageBox();
    com::SetReportCallWrapper(KeepDocumentsOfHostCall);
  }
  ~Installation() {
    com::SetReportCallWrapper(nullptr);
    component::SetDialogPresenter(nullptr);
  }
  DocumentKeepingPresenter presenter;
};

Installation g_installation;

}  // namespace

}  // namespace vexil::windows
