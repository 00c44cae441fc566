// Windows: where CreateObject turns for a class that no server in this process registered. The
// system's class registry is reached through COM (CoCreateInstance), which the COM layer
// (windows/com/) installs here when the DLL loads. With no creator installed such a class cannot
// be created: CreateObject raises 429 "ActiveX component can't create object".
#pragma once

#include <functional>
#include <string_view>

#include "automation/object.h"

namespace vexil::automation {

// Creates an instance of progid through the system, or raises AutomationError (429 and the
// reason when the system knows no such class or cannot create it).
using SystemObjectCreator = std::function<Ref<Object>(std::string_view progid)>;

// The creator in use; an empty one removes it.
void SetSystemObjectCreator(SystemObjectCreator creator);

}  // namespace vexil::automation
