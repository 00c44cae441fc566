// What DllRegisterServer writes into the registry file and DllUnregisterServer removes: for each
// class its progid, class id, library, threading model, type library and default interface;
// and the type library's identity (name, id, version, library).
#pragma once

#include <string>
#include <vector>

#include "automation/registry_file.h"

namespace vexil::component {

// The entries for a component whose library file is `libraryPath`.
std::vector<automation::RegistryEntry> RegistrationEntries(const std::string& libraryPath);
// The keys of those entries, whatever the library path.
std::vector<std::string> RegistrationKeys();

// The component's own library file, found at run time.
std::string LibraryFilePath();

}  // namespace vexil::component
