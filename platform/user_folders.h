// The folders the system gives a user for an application's own files.
#pragma once

#include <string>

namespace vexil::platform {

// Vexil's folder in the user's roaming application data, as UTF-8 without a trailing separator:
// on Windows %APPDATA%\Vexil ("" when the system names no roaming folder). Linux has no such
// folder for the component: "". The folder need not exist.
std::string UserApplicationFolder();

}  // namespace vexil::platform
