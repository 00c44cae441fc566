// The server's own library file.
#pragma once

#include <windows.h>
// The COM headers need the base types windows.h declares.
#include <oleauto.h>

#include <string>

namespace vexil::com {

// The module that holds this code (the server library), and its full path; "" when unknown.
HMODULE ModuleHandle();
std::wstring ModulePath();

}  // namespace vexil::com
