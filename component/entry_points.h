// The four entry points of the component library, exported with C linkage as an in-process
// automation server exports them. Results are the platform's result codes (automation::hresult).
#pragma once

#include "automation/class_factory.h"
#include "automation/guid.h"

extern "C" {

// Writes the component's entries into the registry file (automation/registry_file.h).
// S_OK, or SELFREG_E_CLASS when the file cannot be written.
__attribute__((visibility("default"))) vexil::automation::HRESULT DllRegisterServer();
// Removes exactly the entries DllRegisterServer writes. S_OK, or SELFREG_E_CLASS.
__attribute__((visibility("default"))) vexil::automation::HRESULT DllUnregisterServer();
// The class factory of clsVexil or clsVexilRCJ, asked for as IUnknown or IClassFactory; on S_OK
// *object holds a ClassFactory* with one reference for the caller. CLASS_E_CLASSNOTAVAILABLE for
// another class, E_NOINTERFACE for another interface, E_POINTER for a null pointer.
__attribute__((visibility("default"))) vexil::automation::HRESULT DllGetClassObject(
    const vexil::automation::Guid* classId, const vexil::automation::Guid* interfaceId, void** object);
// S_OK when no automation object lives in the process and no factory holds a server lock; else
// S_FALSE. The whole process counts, not only this library's classes: the documents and
// collections the component's code creates may outlive the call that made them.
__attribute__((visibility("default"))) vexil::automation::HRESULT DllCanUnloadNow();
}
