// The built-in engine of vexil.dll: "Vexil.Word.Application" created by the component's own code
// is a document engine instance of this process, used directly (word::CreateApplication's choice
// when no Word can be created, or when the user forces the engine). A COM client reaches the
// same engine through the registered class instead (windows/com/word_application_class.h).
#include "docx/engine.h"

namespace vexil::windows {

namespace {
const bool g_installed = (docx::InstallEngine(), true);
}  // namespace

}  // namespace vexil::windows
