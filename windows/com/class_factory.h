// The class objects DllGetClassObject hands out: one IClassFactory per creatable class.
#pragma once

#include <windows.h>
// The COM headers need the base types windows.h declares.
#include <oleauto.h>

namespace vexil::com {

// The class object of classId as interfaceId (IUnknown or IClassFactory), with one reference;
// CLASS_E_CLASSNOTAVAILABLE for a class this server does not serve.
HRESULT GetClassObject(REFCLSID classId, REFIID interfaceId, void** object);

}  // namespace vexil::com
