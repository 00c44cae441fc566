// The entry points of the in-process server, exported by name (windows/vexil.def).
#include <windows.h>
// The COM headers need the base types windows.h declares.
#include <oleauto.h>

#include "docx/parallel_deflate.h"
#include "windows/com/bridge/exception_barrier.h"
#include "windows/com/bridge/object_count.h"
#include "windows/com/class_factory.h"
#include "windows/com/registration.h"
#include "windows/com/type_library.h"

extern "C" {

// Each behind the exception barrier: nothing thrown reaches the system's frames.
HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID classId, REFIID interfaceId, void** object) {
  return vexil::com::Barrier("DllGetClassObject",
                             [&] { return vexil::com::GetClassObject(classId, interfaceId, object); });
}

// S_OK only when no object of this server lives, no LockServer lock is held and no thread of
// the library is running.
HRESULT STDAPICALLTYPE DllCanUnloadNow() {
  return vexil::com::Barrier("DllCanUnloadNow", [] {
    if (!vexil::com::ModuleIsIdle() || vexil::docx::detail::LiveDeflateThreads() > 0) return S_FALSE;
    vexil::com::ReleaseServerTypeLibrary();
    return S_OK;
  });
}

HRESULT STDAPICALLTYPE DllRegisterServer() {
  return vexil::com::Barrier("DllRegisterServer", [] { return vexil::com::RegisterServer(); });
}

HRESULT STDAPICALLTYPE DllUnregisterServer() {
  return vexil::com::Barrier("DllUnregisterServer", [] { return vexil::com::UnregisterServer(); });
}

// regsvr32 /n /i:user registers for the user alone, regsvr32 /u /n /i:user removes that again.
HRESULT STDAPICALLTYPE DllInstall(BOOL install, LPCWSTR commandLine) {
  return vexil::com::Barrier("DllInstall",
                             [&] { return vexil::com::InstallServer(install != FALSE, commandLine); });
}
}
