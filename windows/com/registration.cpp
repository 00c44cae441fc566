#include "windows/com/registration.h"

#include <oleauto.h>
#include <olectl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/windows/module.h"
#include "platform/windows/text_encoding.h"
#include "windows/com/com_identifiers.h"
#include "windows/com/type_library.h"

namespace vexil::com {

namespace {

struct RegistryValue {
  std::wstring key;   // below the classes root
  std::wstring name;  // empty: the key's default value
  std::wstring data;
};

std::wstring GuidText(const automation::Guid& id) { return platform::WideFromUtf8(id.ToString()); }

std::vector<RegistryValue> ServerValues(const std::wstring& libraryPath) {
  const std::wstring library = GuidText(component::kLibraryId);
  const std::wstring version = std::to_wstring(component::kLibraryMajorVersion) + L"." +
                               std::to_wstring(component::kLibraryMinorVersion);
  std::vector<RegistryValue> values;
  for (const component::ClassIdentity& c : kServerClasses) {
    const std::wstring className = platform::WideFromUtf8(c.className);
    const std::wstring progid = platform::WideFromUtf8(c.progid);
    const std::wstring classKey = L"CLSID\\" + GuidText(c.classId);
    values.push_back({classKey, L"", className});
    values.push_back({classKey + L"\\InprocServer32", L"", libraryPath});
    values.push_back({classKey + L"\\InprocServer32", L"ThreadingModel",
                      platform::WideFromUtf8(component::kThreadingModel)});
    values.push_back({classKey + L"\\ProgID", L"", progid});
    values.push_back({classKey + L"\\TypeLib", L"", library});
    values.push_back({classKey + L"\\Version", L"", version});
    values.push_back({progid, L"", className});
    values.push_back({progid + L"\\CLSID", L"", GuidText(c.classId)});
  }
  return values;
}

// The type library's own keys, as the platform's RegisterTypeLib writes them, for a root where
// they are written value by value (the user's classes: the platform's per-user call is not
// honoured everywhere, and an installer's registry table writes the same values):
//   TypeLib\{library}\1.0                (default) the library's help string
//   TypeLib\{library}\1.0\0\win32|win64  (default) full path of this library
//   TypeLib\{library}\1.0\FLAGS          (default) 0
//   TypeLib\{library}\1.0\HELPDIR        (default) the folder of this library
//   Interface\{iid}                      (default) the interface's name; ProxyStubClsid,
//                                        ProxyStubClsid32 the automation marshaler; TypeLib
// for every dual and dispatch interface of the library. The path value is this architecture's
// own; the rest is shared with the other architecture's registration of the same library.
struct LibraryValues {
  std::vector<RegistryValue> own;
  std::vector<RegistryValue> shared;
  std::wstring platformKey;  // TypeLib\{library}\1.0\0, which holds one subkey per architecture
};

// Type libraries are registered per platform; a build with 8-byte pointers names SYS_WIN64, one
// with 4-byte pointers SYS_WIN32.
constexpr SYSKIND kOwnSysKind = sizeof(void*) == 8 ? SYS_WIN64 : SYS_WIN32;

std::wstring LibraryVersion() {
  return std::to_wstring(component::kLibraryMajorVersion) + L"." +
         std::to_wstring(component::kLibraryMinorVersion);
}

bool ReadLibraryValues(const std::wstring& libraryPath, LibraryValues& values) {
  ITypeLib* library = nullptr;
  if (FAILED(LoadServerTypeLibrary(&library))) return false;
  const std::wstring libraryId = GuidText(component::kLibraryId);
  const std::wstring versionKey = L"TypeLib\\" + libraryId + L"\\" + LibraryVersion();
  values.platformKey = versionKey + L"\\0";
  BSTR help = nullptr;
  library->GetDocumentation(-1, nullptr, &help, nullptr, nullptr);
  values.shared.push_back({versionKey, L"", help ? std::wstring(help) : std::wstring()});
  SysFreeString(help);
  values.shared.push_back({versionKey + L"\\FLAGS", L"", L"0"});
  const size_t separator = libraryPath.find_last_of(L"\\/");
  const std::wstring folder =
      separator == std::wstring::npos ? std::wstring() : libraryPath.substr(0, separator);
  values.shared.push_back({versionKey + L"\\HELPDIR", L"", folder});
  values.own.push_back(
      {values.platformKey + (kOwnSysKind == SYS_WIN64 ? L"\\win64" : L"\\win32"), L"", libraryPath});

  bool complete = true;
  for (UINT i = 0, count = library->GetTypeInfoCount(); i < count; ++i) {
    ITypeInfo* info = nullptr;
    if (FAILED(library->GetTypeInfo(i, &info))) {
      complete = false;
      continue;
    }
    TYPEATTR* attributes = nullptr;
    BSTR name = nullptr;
    if (SUCCEEDED(info->GetTypeAttr(&attributes)) &&
        SUCCEEDED(info->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr))) {
      const bool dual = attributes->wTypeFlags & TYPEFLAG_FDUAL;
      const bool automation = attributes->typekind == TKIND_DISPATCH ||
                              (attributes->typekind == TKIND_INTERFACE &&
                               (attributes->wTypeFlags & (TYPEFLAG_FOLEAUTOMATION | TYPEFLAG_FDUAL)));
      if (automation) {
        // Dual and automation-compatible interfaces go through the type library's marshaler,
        // a pure dispinterface through IDispatch's.
        const wchar_t* marshaler = attributes->typekind == TKIND_DISPATCH && !dual
                                       ? L"{00020420-0000-0000-C000-000000000046}"
                                       : L"{00020424-0000-0000-C000-000000000046}";
        wchar_t iid[40] = {};
        StringFromGUID2(attributes->guid, iid, 40);
        const std::wstring key = std::wstring(L"Interface\\") + iid;
        values.shared.push_back({key, L"", name ? std::wstring(name) : std::wstring()});
        values.shared.push_back({key + L"\\ProxyStubClsid", L"", marshaler});
        values.shared.push_back({key + L"\\ProxyStubClsid32", L"", marshaler});
        values.shared.push_back({key + L"\\TypeLib", L"", libraryId});
        values.shared.push_back({key + L"\\TypeLib", L"Version", LibraryVersion()});
      }
    } else {
      complete = false;
    }
    SysFreeString(name);
    if (attributes) info->ReleaseTypeAttr(attributes);
    info->Release();
  }
  library->Release();
  return complete;
}

class ClassesRoot {
 public:
  ClassesRoot(const ClassesRoot&) = delete;
  ClassesRoot& operator=(const ClassesRoot&) = delete;
  ClassesRoot(ClassesRoot&& other) noexcept : key_(other.key_), perUser_(other.perUser_) {
    other.key_ = nullptr;
  }
  ~ClassesRoot() {
    if (key_) RegCloseKey(key_);
  }

  // The classes key of the scope asked for; for either, the machine's when it can be written,
  // else the user's.
  static ClassesRoot Writable(RegistrationScope scope) {
    const REGSAM access = KEY_CREATE_SUB_KEY | KEY_SET_VALUE;
    if (scope != RegistrationScope::kUser) {
      ClassesRoot root = Open(HKEY_LOCAL_MACHINE, access);
      if (root.key_ || scope == RegistrationScope::kMachine) return root;
    }
    return Open(HKEY_CURRENT_USER, access);
  }
  static ClassesRoot Open(HKEY hive, REGSAM access) {
    ClassesRoot root;
    RegCreateKeyExW(hive, L"Software\\Classes", 0, nullptr, 0, access, nullptr, &root.key_, nullptr);
    root.perUser_ = hive == HKEY_CURRENT_USER;
    return root;
  }

  HKEY key() const { return key_; }
  bool perUser() const { return perUser_; }

 private:
  ClassesRoot() = default;

  HKEY key_ = nullptr;
  bool perUser_ = false;
};

bool WriteValue(HKEY root, const RegistryValue& value) {
  HKEY key = nullptr;
  // This call also creates missing parent keys, so the order of the values in the list does not
  // matter.
  if (RegCreateKeyExW(root, value.key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return false;
  // The registry counts bytes and wants the terminating null included: "Apartment" has 9
  // characters, so (9 + 1) * 2 = 20.
  const auto bytes = static_cast<DWORD>((value.data.size() + 1) * sizeof(wchar_t));
  const LONG result = RegSetValueExW(key, value.name.empty() ? nullptr : value.name.c_str(), 0, REG_SZ,
                                     reinterpret_cast<const BYTE*>(value.data.c_str()), bytes);
  RegCloseKey(key);
  return result == ERROR_SUCCESS;
}

bool WriteValues(HKEY root, const std::vector<RegistryValue>& values) {
  for (const RegistryValue& value : values)
    if (!WriteValue(root, value)) return false;
  return true;
}

// The keys of those values, deepest first, so each is tried after the keys below it.
std::vector<std::wstring> KeysOf(const std::vector<RegistryValue>& values) {
  std::vector<std::wstring> keys;
  for (const RegistryValue& value : values) {
    // The keys between the root and the value's own key count too (TypeLib\{library}\1.0\0).
    for (size_t end = value.key.find(L'\\');; end = value.key.find(L'\\', end + 1)) {
      const std::wstring key = value.key.substr(0, end);
      if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
      if (end == std::wstring::npos) break;
    }
  }
  std::stable_sort(keys.begin(), keys.end(), [](const std::wstring& a, const std::wstring& b) {
    return std::count(a.begin(), a.end(), L'\\') > std::count(b.begin(), b.end(), L'\\');
  });
  return keys;
}

bool IsEmptyKey(HKEY root, const std::wstring& name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, name.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
  DWORD subkeys = 0, values = 0;
  const LONG result = RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values,
                                       nullptr, nullptr, nullptr, nullptr);
  RegCloseKey(key);
  return result == ERROR_SUCCESS && subkeys == 0 && values == 0;
}

// Removes these values, then every key of theirs that holds nothing else. Keys that are only on
// the way to a value (CLSID, TypeLib, Interface) are never removed.
void RemoveValues(HKEY root, const std::vector<RegistryValue>& values) {
  for (const RegistryValue& value : values) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, value.key.c_str(), 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) continue;
    RegDeleteValueW(key, value.name.empty() ? nullptr : value.name.c_str());
    RegCloseKey(key);
  }
  for (const std::wstring& name : KeysOf(values)) {
    if (name == L"CLSID" || name == L"TypeLib" || name == L"Interface") continue;
    if (IsEmptyKey(root, name)) RegDeleteKeyW(root, name.c_str());
  }
}

bool HasKey(HKEY root, const std::wstring& name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, name.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

// Removes this architecture's path of the library, and the library's shared keys once no
// architecture's path is left.
void RemoveLibraryValues(HKEY root, const LibraryValues& values) {
  RemoveValues(root, values.own);
  HKEY platforms = nullptr;
  DWORD subkeys = 0;
  if (RegOpenKeyExW(root, values.platformKey.c_str(), 0, KEY_QUERY_VALUE, &platforms) == ERROR_SUCCESS) {
    RegQueryInfoKeyW(platforms, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr, nullptr,
                     nullptr, nullptr, nullptr);
    RegCloseKey(platforms);
  }
  if (subkeys == 0) RemoveValues(root, values.shared);
  if (IsEmptyKey(root, values.platformKey)) RegDeleteKeyW(root, values.platformKey.c_str());
}

// Only where this root holds the registration: asked to remove one that is not there, the
// platform reports a failure (Wine: E_INVALIDARG) although nothing is wrong.
HRESULT UnregisterMachineTypeLibrary(HKEY root) {
  const auto major = static_cast<WORD>(component::kLibraryMajorVersion);
  const auto minor = static_cast<WORD>(component::kLibraryMinorVersion);
  const std::wstring key = L"TypeLib\\" + GuidText(component::kLibraryId) + L"\\" + LibraryVersion();
  if (!HasKey(root, key)) return S_OK;
  const HRESULT result = UnRegisterTypeLib(kLibraryGuid, major, minor, LOCALE_NEUTRAL, kOwnSysKind);
  if (SUCCEEDED(result) || result == TYPE_E_LIBNOTREGISTERED || !HasKey(root, key)) return S_OK;
  return result;
}

std::wstring Trimmed(const wchar_t* text) {
  std::wstring result = text ? text : L"";
  const size_t first = result.find_first_not_of(L" \t");
  if (first == std::wstring::npos) return L"";
  result = result.substr(first, result.find_last_not_of(L" \t") - first + 1);
  for (wchar_t& c : result)
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  return result;
}

}  // namespace

HRESULT RegisterServer(RegistrationScope scope) {
  const std::wstring path = platform::ThisModuleFilePath();
  if (path.empty()) return SELFREG_E_CLASS;
  ClassesRoot root = ClassesRoot::Writable(scope);
  if (!root.key()) return SELFREG_E_CLASS;
  const std::vector<RegistryValue> classes = ServerValues(path);
  if (!WriteValues(root.key(), classes)) {
    RemoveValues(root.key(), classes);
    return SELFREG_E_CLASS;
  }
  HRESULT result = S_OK;
  if (root.perUser()) {
    // The user's classes get the library's keys value by value: the platform's per-user call
    // writes the machine's keys where it is not implemented (Wine), and this root must hold all.
    LibraryValues library;
    if (!ReadLibraryValues(path, library)) {
      result = SELFREG_E_TYPELIB;
    } else if (!WriteValues(root.key(), library.shared) || !WriteValues(root.key(), library.own)) {
      RemoveLibraryValues(root.key(), library);
      result = SELFREG_E_TYPELIB;
    }
  } else {
    ITypeLib* library = nullptr;
    result = LoadServerTypeLibrary(&library);
    if (SUCCEEDED(result)) {
      result = RegisterTypeLib(library, const_cast<wchar_t*>(path.c_str()), nullptr);
      library->Release();
    }
  }
  if (FAILED(result)) {
    RemoveValues(root.key(), classes);
    return SELFREG_E_TYPELIB;
  }
  return S_OK;
}

HRESULT UnregisterServer(RegistrationScope scope) {
  HRESULT outcome = S_OK;
  const REGSAM access = KEY_SET_VALUE | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | DELETE;
  if (scope != RegistrationScope::kUser) {
    ClassesRoot root = ClassesRoot::Open(HKEY_LOCAL_MACHINE, access);
    if (root.key()) {
      if (FAILED(UnregisterMachineTypeLibrary(root.key()))) outcome = SELFREG_E_TYPELIB;
      RemoveValues(root.key(), ServerValues(L""));
    } else if (scope == RegistrationScope::kMachine) {
      outcome = SELFREG_E_CLASS;
    }
  }
  if (scope != RegistrationScope::kMachine) {
    ClassesRoot root = ClassesRoot::Open(HKEY_CURRENT_USER, access);
    if (root.key()) {
      LibraryValues library;
      if (ReadLibraryValues(L"", library)) RemoveLibraryValues(root.key(), library);
      else outcome = SELFREG_E_TYPELIB;
      RemoveValues(root.key(), ServerValues(L""));
    }
  }
  return outcome;
}

HRESULT InstallServer(bool install, const wchar_t* commandLine) {
  const std::wstring argument = Trimmed(commandLine);
  RegistrationScope scope = RegistrationScope::kEither;
  if (argument == L"user") {
    scope = RegistrationScope::kUser;
  } else if (argument == L"machine") {
    scope = RegistrationScope::kMachine;
  } else if (!argument.empty()) {
    return E_INVALIDARG;
  }
  return install ? RegisterServer(scope) : UnregisterServer(scope);
}

}  // namespace vexil::com
