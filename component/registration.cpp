/*
 * Builds the registry entries that describe the component and finds the library path they carry.
 * Registration and removal share one list, so a key added in RegistrationEntries is also returned
 * by RegistrationKeys.
 */
#include "component/registration.h"

#include <dlfcn.h>

#include <filesystem>

#include "component/identifiers.h"

namespace vexil::component {

std::vector<automation::RegistryEntry> RegistrationEntries(const std::string& libraryPath) {
  const std::string library = kLibraryId.ToString();
  const std::string version =
      std::to_string(kLibraryMajorVersion) + "." + std::to_string(kLibraryMinorVersion);
  std::vector<automation::RegistryEntry> entries;
  // Only the creatable classes are listed; kWordApplicationIdentity gets no entries. Nine entries
  // per class, for two classes, plus two for the type library make 20.
  for (const ClassIdentity& c : kCreatableClasses) {
    const std::string classKey = "CLSID\\" + c.classId.ToString();
    const std::string interfaceKey = "Interface\\" + c.interfaceId.ToString();
    entries.push_back({std::string(c.progid) + "\\CLSID", c.classId.ToString()});
    entries.push_back({classKey, std::string(c.className)});
    entries.push_back({classKey + "\\ProgID", std::string(c.progid)});
    entries.push_back({classKey + "\\InprocServer32", libraryPath});
    entries.push_back({classKey + "\\InprocServer32\\ThreadingModel", std::string(kThreadingModel)});
    entries.push_back({classKey + "\\TypeLib", library});
    entries.push_back({classKey + "\\Version", version});
    entries.push_back({interfaceKey, std::string(c.interfaceName)});
    entries.push_back({interfaceKey + "\\TypeLib", library});
  }
  const std::string typeLibKey = "TypeLib\\" + library + "\\" + version;
  entries.push_back({typeLibKey, std::string(kLibraryName)});
  entries.push_back({typeLibKey + "\\Path", libraryPath});
  return entries;
}

std::vector<std::string> RegistrationKeys() {
  std::vector<std::string> keys;
  // The path appears only in values, never in keys, so an empty one yields the same keys.
  for (auto& entry : RegistrationEntries({})) keys.push_back(std::move(entry.key));
  return keys;
}

std::string LibraryFilePath() {
  Dl_info info{};
  // The address of a function in this library makes dladdr report this library's file, not the
  // host program's.
  if (::dladdr(reinterpret_cast<void*>(&LibraryFilePath), &info) == 0 || !info.dli_fname) return {};
  std::error_code error;
  const std::filesystem::path file = std::filesystem::weakly_canonical(info.dli_fname, error);
  // If the path cannot be resolved, the loader's own name for the file is used.
  return error ? std::string(info.dli_fname) : file.string();
}

}  // namespace vexil::component
