// The per-user registry file: which library serves which class. Written by a server's
// DllRegisterServer and DllUnregisterServer, read by CreateObject.
//
// Location: $VEXIL_REGISTRY when set and not empty, else $XDG_CONFIG_HOME/vexil/registry, else
// $HOME/.config/vexil/registry.
//
// Format: UTF-8 text, one entry a line, "KEY<TAB>VALUE". Keys are paths of backslash-separated
// names compared without regard to ASCII letter case, as the system registry's are:
//
//   # lines starting with '#' and blank lines are comments
//   Vexil.clsVexil\CLSID<TAB>{506850B2-C06A-4C26-AF66-25C2D7F52B8D}
//   CLSID\{506850B2-C06A-4C26-AF66-25C2D7F52B8D}\InprocServer32<TAB>/usr/lib/vexil/libvexil.so
//
// Neither a key nor a value holds a tab, CR or LF. Writing keeps every other line as it stands
// and replaces the file in one rename, so a reader sees the old or the new file, never a mix.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "automation/object.h"

namespace vexil::automation {

inline constexpr int32_t kBadRegistryFile = 321;     // "Invalid file format", with file:line: what
inline constexpr int32_t kRegistryAccessError = 75;  // "Path/File access error", with the path

std::string RegistryFilePath();

struct RegistryEntry {
  std::string key;
  std::string value;
};

// The value stored under `key`; nullopt when the key or the whole file is absent.
std::optional<std::string> ReadRegistryValue(std::string_view key);
// Sets each entry: an entry with the same key is replaced in place, a new one is appended.
// Creates the file and its folder when missing.
void WriteRegistryEntries(std::span<const RegistryEntry> entries);
// Removes the entries under these keys and nothing else. A missing file is no error.
void RemoveRegistryEntries(std::span<const std::string> keys);

// Creates an instance of a class registered in the registry file (CreateObject's system class
// creator, automation/class_registry.h): progid -> class id -> library;
// loads the library (it stays loaded), asks its DllGetClassObject for the class factory and the
// factory for an instance. Raises 429 "ActiveX component can't create object" when the class is
// not registered; the same number with the reason appended when its registration is broken
// or the library cannot serve it.
Ref<Object> CreateRegisteredObject(std::string_view progid);

}  // namespace vexil::automation
