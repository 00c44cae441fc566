// The entry points of the in-process server, exported by name (windows/vexil.def).
#include <windows.h>
// The COM headers need the base types windows.h declares.
#include <oleauto.h>

#include "windows/com/bridge/object_count.h"
#include "windows/com/class_factory.h"
#include "windows/com/registration.h"
#include "windows/com/type_library.h"

extern "C" {

HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID classId, REFIID interfaceId, void** object) {
  return vexil::com::GetClassObject(classId, interfaceId, object);
}

// S_OK only when no object of this server lives and no LockServer lock is held.
HRESULT STDAPICALLTYPE DllCanUnloadNow() {
  if (!vexil::com::ModuleIsIdle()) return S_FALSE;
  vexil::com::ReleaseServerTypeLibrary();
  return S_OK;
}

HRESULT STDAPICALLTYPE DllRegisterServer() { return vexil::com::RegisterServer(); }

HRESULT STDAPICALLTYPE DllUnregisterServer() { return vexil::com::UnregisterServer(); }

// regsvr32 /n /i:user registers for the user alone, regsvr32 /u /n /i:user removes that again.
HRESULT STDAPICALLTYPE DllInstall(BOOL install, LPCWSTR commandLine) {
  return vexil::com::InstallServer(install != FALSE, commandLine);
}
}
