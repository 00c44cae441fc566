// The file a piece of code was loaded from: the component's library (libvexil.so, vexil.dll),
// not the host's executable, when `address` lies in it.
#pragma once

#include <string>

namespace vexil::platform {

// The folder of the module (shared library or executable) holding `address`, as UTF-8 and
// without a trailing separator; "." when the system cannot tell.
std::string ModuleFolderOf(const void* address);

}  // namespace vexil::platform
