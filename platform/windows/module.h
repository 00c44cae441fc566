// The DLL's own module, for the Windows layers that load its resources or register its file:
// the file the code that calls these lives in, not the host's executable.
#pragma once

#include <windows.h>

#include <string>

namespace vexil::platform {

// The module holding this code (vexil.dll); its reference count is not changed.
HMODULE ThisModule();
// The full path of that module's file, as the loader gives it; empty when it cannot be found.
std::wstring ThisModuleFilePath();

}  // namespace vexil::platform
