/*
 * Caches one type library pointer and finds interface descriptions in it. Either lookup fills the
 * cache on demand. After ReleaseServerTypeLibrary the next lookup loads the file again.
 */
#include "windows/com/type_library.h"

#include "platform/windows/module.h"

namespace vexil::com {

namespace {
// Holds a reference of its own; callers get theirs through AddRef and keep it when the cache is
// dropped.
ITypeLib* g_library = nullptr;
}

HRESULT LoadServerTypeLibrary(ITypeLib** library) {
  if (!library) return E_POINTER;
  *library = nullptr;
  if (!g_library) {
    const std::wstring path = platform::ThisModuleFilePath();
    if (path.empty()) return E_UNEXPECTED;
    // REGKIND_NONE loads without registering anything. A failure leaves the cache null, so a later
    // call tries again.
    const HRESULT result = LoadTypeLibEx(path.c_str(), REGKIND_NONE, &g_library);
    if (FAILED(result)) return result;
  }
  g_library->AddRef();
  *library = g_library;
  return S_OK;
}

HRESULT InterfaceTypeInfo(REFIID interfaceId, ITypeInfo** info) {
  if (!info) return E_POINTER;
  *info = nullptr;
  ITypeLib* library = nullptr;
  HRESULT result = LoadServerTypeLibrary(&library);
  if (FAILED(result)) return result;
  ITypeInfo* described = nullptr;
  result = library->GetTypeInfoOfGuid(interfaceId, &described);
  library->Release();
  if (FAILED(result)) return result;
  // A dual interface is found as its dispinterface; calls go through the vtable half.
  TYPEATTR* attributes = nullptr;
  result = described->GetTypeAttr(&attributes);
  if (FAILED(result)) {
    described->Release();
    return result;
  }
  // Evaluated before ReleaseTypeAttr, which invalidates the structure. Any other kind of type is
  // returned as found, its reference passing to the caller.
  const bool dualDispatch =
      attributes->typekind == TKIND_DISPATCH && (attributes->wTypeFlags & TYPEFLAG_FDUAL);
  described->ReleaseTypeAttr(attributes);
  if (!dualDispatch) {
    *info = described;
    return S_OK;
  }
  HREFTYPE vtableHalf = 0;
  // Index -1 is the documented way to ask a dual dispinterface for its vtable interface.
  result = described->GetRefTypeOfImplType(static_cast<UINT>(-1), &vtableHalf);
  if (SUCCEEDED(result)) result = described->GetRefTypeInfo(vtableHalf, info);
  described->Release();
  return result;
}

void ReleaseServerTypeLibrary() {
  if (g_library) g_library->Release();
  g_library = nullptr;
}

}  // namespace vexil::com
