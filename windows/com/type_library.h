// The type library embedded in the server (resource 1, TYPELIB), loaded from the library's own
// file on first use and kept while the server is in use.
#pragma once

#include <windows.h>
// The COM headers need the base types windows.h declares.
#include <oaidl.h>
#include <oleauto.h>

namespace vexil::com {

// The library, with a reference for the caller.
HRESULT LoadServerTypeLibrary(ITypeLib** library);
// The vtable description of a dual interface of the library (what ITypeInfo::Invoke calls
// through), with a reference for the caller.
HRESULT InterfaceTypeInfo(REFIID interfaceId, ITypeInfo** info);
// Drops the cached library; called when the server becomes idle.
void ReleaseServerTypeLibrary();

}  // namespace vexil::com
