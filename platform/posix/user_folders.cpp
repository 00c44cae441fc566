/*
 * The empty string tells callers that there is no such folder.
 */
#include "platform/user_folders.h"

namespace vexil::platform {

std::string UserApplicationFolder() { return {}; }

}  // namespace vexil::platform
