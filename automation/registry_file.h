// The per-user registry file: which library serves which class.
// Written by a server's DllRegisterServer, read by CreateObject.
#pragma once

#include <string>
#include <string_view>

#include "automation/object.h"

namespace vexil::automation {

// Creates an instance of a class registered in the registry file: loads its library and asks
// its class factory. Raises 429 when the class is unknown or its library cannot be loaded.
Ref<Object> CreateRegisteredObject(std::string_view progid);

}  // namespace vexil::automation
