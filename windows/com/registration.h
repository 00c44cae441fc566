// Self-registration of the server, as regsvr32 drives it (DllRegisterServer, and DllInstall for
// `regsvr32 /n /i:user` or `/i:machine`).
//
// Written under the classes key of the machine (HKLM\Software\Classes) or of the user
// (HKCU\Software\Classes); for DllRegisterServer the machine's, or the user's when the machine's
// cannot be written:
//   CLSID\{class}                   (default) class name
//   CLSID\{class}\InprocServer32    (default) full path of this library; ThreadingModel Apartment
//   CLSID\{class}\ProgID            (default) its ProgID
//   CLSID\{class}\TypeLib           (default) {library}
//   CLSID\{class}\Version           (default) 1.0
//   <ProgID>                        (default) class name
//   <ProgID>\CLSID                  (default) {class}
// for each class of kServerClasses (com_identifiers.h): Vexil.clsVexil, Vexil.clsVexilRCJ and
// Vexil.Word.Application; "Word.Application" is never written. The type library with its
// interfaces: under the machine's key through RegisterTypeLib, under the user's value by value
// (the keys RegisterTypeLib writes, listed in registration.cpp), so that a per-user registration
// writes nothing outside the user's classes.
//
// Unregistering removes exactly these values and the type library's registration, from the
// roots of the scope (both for DllUnregisterServer), and then each of the keys above that is
// left empty; a value or subkey another party put under one of our keys stays, and so does the
// key that holds it. The type library's shared keys stay while the other architecture's
// registration of it is there.
#pragma once

#include <windows.h>
// The COM headers need the base types windows.h declares.
#include <oleauto.h>

namespace vexil::com {

enum class RegistrationScope {
  kEither,   // the machine's classes when writable, else the user's; unregistering: both
  kMachine,  // the machine's classes only
  kUser,     // the user's classes only
};

// S_OK, or SELFREG_E_CLASS / SELFREG_E_TYPELIB with nothing of ours left half-written.
HRESULT RegisterServer(RegistrationScope scope = RegistrationScope::kEither);
// S_OK (also when nothing was registered), or SELFREG_E_CLASS / SELFREG_E_TYPELIB.
HRESULT UnregisterServer(RegistrationScope scope = RegistrationScope::kEither);
// DllInstall: the command line (regsvr32's /i:TEXT) "user" or "machine", letter case and
// surrounding blanks aside, or empty for either; anything else is E_INVALIDARG.
HRESULT InstallServer(bool install, const wchar_t* commandLine);

}  // namespace vexil::com
