// The two creatable classes as COM objects: each forwards its dual interface to the runtime
// class of the same name (component/cls_vexil.h, component/cls_vexil_rcj.h).
#pragma once

#include <windows.h>
// The COM headers need the base types windows.h declares.
#include <oleauto.h>

namespace vexil::com {

// A new instance with one reference, as the interface asked for; E_NOINTERFACE for another.
HRESULT CreateClsVexil(REFIID interfaceId, void** object);
HRESULT CreateClsVexilRCJ(REFIID interfaceId, void** object);

}  // namespace vexil::com
