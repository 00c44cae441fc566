// CreateObject's source after the in-process classes on Windows: the system's class registry
// through COM. Installed as the runtime's system class creator (automation/class_registry.h)
// when the library loads.
//
// progid -> CLSIDFromProgID -> CoCreateInstance(CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER) as
// IDispatch -> the runtime object: a ForeignDispatch, or the runtime object itself when the
// class is served from this very library. Raises 429 "ActiveX component can't create object",
// with the system's reason appended when the class is registered but cannot be created.
#pragma once

#include <string_view>

#include "automation/object.h"

namespace vexil::com {

automation::Ref<automation::Object> CreateSystemObject(std::string_view progid);

}  // namespace vexil::com
