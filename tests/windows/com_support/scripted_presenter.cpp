// The report selection dialog of the test server: instead of a window, Init runs what the
// environment names and unloads at once.
//
//   VEXIL_TEST_REPORTS  catalog keys separated by commas: each runs through Export on a fresh
//                       clsVexil, as an OK click would run the ticked reports
//   VEXIL_TEST_DUMP     a file that receives the project and the selection as the host
//                       interfaces read them (project_dump.h)
//   VEXIL_TEST_FAULTS   exceptions the engine throws during the reports (engine_faults.cpp)
//
// The unload releases mBillArr, then mcDoc, as the real dialog's does.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "component/cls_vexil.h"
#include "component/dialog_presenter.h"
#include "tests/windows/com_support/engine_faults.h"
#include "tests/windows/com_support/project_dump.h"

namespace vexil::com_test {

namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

class ScriptedPresenter : public component::DialogPresenter {
 public:
  void ShowModal(component::RunState& run) override {
    InstallEngineFaults();
    const std::string dump = Environment("VEXIL_TEST_DUMP");
    if (!dump.empty()) {
      std::ofstream out(dump, std::ios::binary);
      out << DumpProject(run.mcDoc, run.mBillArr);
    }
    std::istringstream keys(Environment("VEXIL_TEST_REPORTS"));
    for (std::string key; std::getline(keys, key, ',');) {
      if (key.empty()) continue;
      auto vexil = automation::MakeRef<component::clsVexil>();
      automation::Variant catalogKey(key);
      vexil->Export(catalogKey);
    }
    run.mBillArr.reset();
    run.mcDoc.reset();
  }
};

ScriptedPresenter g_presenter;
const bool g_installed = (component::SetDialogPresenter(&g_presenter), true);

}  // namespace

}  // namespace vexil::com_test
