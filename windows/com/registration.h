// Self-registration of the server, as regsvr32 drives it.
//
// Written under the classes key of the machine (HKLM\Software\Classes), or of the user
// (HKCU\Software\Classes) when the machine's cannot be written:
//   CLSID\{class}                   (default) class name
//   CLSID\{class}\InprocServer32    (default) full path of this library; ThreadingModel Apartment
//   CLSID\{class}\ProgID            (default) its ProgID
//   CLSID\{class}\TypeLib           (default) {library}
//   CLSID\{class}\Version           (default) 1.0
//   <ProgID>                        (default) class name
//   <ProgID>\CLSID                  (default) {class}
// for each class of kServerClasses (com_identifiers.h): Vexil.clsVexil, Vexil.clsVexilRCJ and
// Vexil.Word.Application; "Word.Application" is never written,
// and the type library with its interfaces through RegisterTypeLib (RegisterTypeLibForUser).
//
// Unregistering removes exactly these values and the type library's registration, from both
// roots, and then each of the keys above that is left empty; a value or subkey another party
// put under one of our keys stays, and so does the key that holds it.
#pragma once

#include <windows.h>
// The COM headers need the base types windows.h declares.
#include <oleauto.h>

namespace vexil::com {

// S_OK, or SELFREG_E_CLASS / SELFREG_E_TYPELIB with nothing of ours left half-written.
HRESULT RegisterServer();
// S_OK (also when nothing was registered), or SELFREG_E_CLASS / SELFREG_E_TYPELIB.
HRESULT UnregisterServer();

}  // namespace vexil::com
