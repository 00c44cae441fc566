// The server's own library file.
#pragma once

#include <oleauto.h>
#include <windows.h>

#include <string>

namespace vexil::com {

// The module that holds this code (the server library), and its full path; "" when unknown.
HMODULE ModuleHandle();
std::wstring ModulePath();

}  // namespace vexil::com
