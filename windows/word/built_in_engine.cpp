// The engine as "Vexil.Word.Application" in the host's process, from the moment the DLL loads:
// word::CreateApplication() falls back to it when no installed Word can be created. It never
// takes the name "Word.Application", which stays an installed Word's.
#include "docx/engine.h"

namespace vexil::windows {

namespace {

struct EngineInstallation {
  EngineInstallation() { docx::InstallEngine(); }
};

EngineInstallation g_engine;

}  // namespace

}  // namespace vexil::windows
