// The server's barriers write their line for an unexpected exception into the component's error
// log, as the component's own error handling does.
#include "component/error_log.h"
#include "windows/com/bridge/exception_barrier.h"

namespace vexil::com {

namespace {
// Installed while the library is loaded; nothing references it by name.
const bool g_installed = (SetUnexpectedErrorLog(&component::LogError), true);
}  // namespace

}  // namespace vexil::com
