/*
 * Writes and removes the registry entries through which COM finds the server's classes, and
 * registers the type library beside them. Writing, deleting and pruning all start from the one
 * list ServerValues builds, so a value added there is also removed on unregistration. Registration
 * picks a single root, machine or user, writes the values, then registers the type library in the
 * same scope, and takes its values out again when a step fails. Unregistration visits both roots,
 * type library first, because nothing here records which root was used.
 */
#include "windows/com/registration.h"

#include <oleauto.h>
#include <olectl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "windows/com/bridge/text_conversion.h"
#include "windows/com/com_identifiers.h"
#include "windows/com/module.h"
#include "windows/com/type_library.h"

// Declared by the platform's SDK headers but not by mingw-w64's.
extern "C" HRESULT WINAPI RegisterTypeLibForUser(ITypeLib* library, OLECHAR* path, OLECHAR* helpDirectory);
extern "C" HRESULT WINAPI UnRegisterTypeLibForUser(REFGUID library, WORD major, WORD minor, LCID locale,
                                                   SYSKIND platform);

namespace vexil::com {

namespace {

struct RegistryValue {
  std::wstring key;   // below the classes root
  std::wstring name;  // empty: the key's default value
  std::wstring data;
};

std::wstring GuidText(const automation::Guid& id) { return WideFromUtf8(id.ToString()); }

// The path ends up only as the default data of InprocServer32, so callers that need just keys and
// names pass an empty one.
std::vector<RegistryValue> ServerValues(const std::wstring& libraryPath) {
  const std::wstring library = GuidText(component::kLibraryId);
  const std::wstring version = std::to_wstring(component::kLibraryMajorVersion) + L"." +
                               std::to_wstring(component::kLibraryMinorVersion);
  std::vector<RegistryValue> values;
  for (const component::ClassIdentity& c : kServerClasses) {
    const std::wstring className = WideFromUtf8(c.className);
    const std::wstring progid = WideFromUtf8(c.progid);
    const std::wstring classKey = L"CLSID\\" + GuidText(c.classId);
    values.push_back({classKey, L"", className});
    values.push_back({classKey + L"\\InprocServer32", L"", libraryPath});
    values.push_back(
        {classKey + L"\\InprocServer32", L"ThreadingModel", WideFromUtf8(component::kThreadingModel)});
    values.push_back({classKey + L"\\ProgID", L"", progid});
    values.push_back({classKey + L"\\TypeLib", L"", library});
    values.push_back({classKey + L"\\Version", L"", version});
    values.push_back({progid, L"", className});
    values.push_back({progid + L"\\CLSID", L"", GuidText(c.classId)});
  }
  return values;
}

// The keys of those values, deepest first, so each is tried after the keys below it.
std::vector<std::wstring> ServerKeys() {
  std::vector<std::wstring> keys;
  // InprocServer32 carries two values but must be listed once, hence the search before adding.
  for (const RegistryValue& value : ServerValues(L""))
    if (std::find(keys.begin(), keys.end(), value.key) == keys.end()) keys.push_back(value.key);
  // Depth is the number of backslashes: CLSID\{class}\ProgID has two, CLSID\{class} one, a bare
  // ProgID key none. RegDeleteKeyW refuses a key that still has subkeys, so a parent tried before
  // its children would stay behind.
  std::stable_sort(keys.begin(), keys.end(), [](const std::wstring& a, const std::wstring& b) {
    return std::count(a.begin(), a.end(), L'\\') > std::count(b.begin(), b.end(), L'\\');
  });
  return keys;
}

// Owns one open handle to Software\Classes. A failed open is not reported as an error but leaves
// key() null, so callers must test it before use.
class ClassesRoot {
 public:
  ClassesRoot(const ClassesRoot&) = delete;
  ClassesRoot& operator=(const ClassesRoot&) = delete;
  ~ClassesRoot() {
    if (key_) RegCloseKey(key_);
  }

  // The machine's classes key when it can be written, else the user's.
  static ClassesRoot Writable() {
    // Without the right to write the machine's hive this open fails, key_ stays null and the
    // user's hive is tried instead.
    ClassesRoot root = Open(HKEY_LOCAL_MACHINE, KEY_CREATE_SUB_KEY | KEY_SET_VALUE);
    if (root.key_) return root;
    ClassesRoot user = Open(HKEY_CURRENT_USER, KEY_CREATE_SUB_KEY | KEY_SET_VALUE);
    // Set even when that open failed too; it means something only once key() has been checked.
    user.perUser_ = true;
    return user;
  }
  static ClassesRoot Open(HKEY hive, REGSAM access) {
    ClassesRoot root;
    RegCreateKeyExW(hive, L"Software\\Classes", 0, nullptr, 0, access, nullptr, &root.key_, nullptr);
    return root;
  }

  HKEY key() const { return key_; }
  bool perUser() const { return perUser_; }

 private:
  ClassesRoot() = default;
  // The source gives up its handle, otherwise its destructor would close the key the new object is
  // about to use.
  ClassesRoot(ClassesRoot&& other) noexcept : key_(other.key_), perUser_(other.perUser_) {
    other.key_ = nullptr;
  }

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

// Removes our values, then every key of ours that holds nothing else.
void RemoveValues(HKEY root) {
  for (const RegistryValue& value : ServerValues(L"")) {
    HKEY key = nullptr;
    // A key that is not there is skipped, which lets the same function undo a registration that
    // stopped halfway.
    if (RegOpenKeyExW(root, value.key.c_str(), 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) continue;
    RegDeleteValueW(key, value.name.empty() ? nullptr : value.name.c_str());
    RegCloseKey(key);
  }
  for (const std::wstring& name : ServerKeys()) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, name.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) continue;
    DWORD subkeys = 0, values = 0;
    const LONG result = RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values,
                                         nullptr, nullptr, nullptr, nullptr);
    RegCloseKey(key);
    // The value count has to be tested here, because RegDeleteKeyW objects to subkeys only and
    // would take another party's values along with the key.
    if (result == ERROR_SUCCESS && subkeys == 0 && values == 0) RegDeleteKeyW(root, name.c_str());
  }
}

// Type libraries are registered per platform; a build with 8-byte pointers names SYS_WIN64, one
// with 4-byte pointers SYS_WIN32.
constexpr SYSKIND kOwnSysKind = sizeof(void*) == 8 ? SYS_WIN64 : SYS_WIN32;

bool HasKey(HKEY root, const std::wstring& name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, name.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

// Only where this root holds the registration: asked to remove one that is not there, the
// platform reports a failure (Wine: E_INVALIDARG) although nothing is wrong.
HRESULT UnregisterTypeLibrary(HKEY root, bool perUser) {
  const auto major = static_cast<WORD>(component::kLibraryMajorVersion);
  const auto minor = static_cast<WORD>(component::kLibraryMinorVersion);
  const std::wstring key = L"TypeLib\\" + GuidText(component::kLibraryId) + L"\\" + std::to_wstring(major) +
                           L"." + std::to_wstring(minor);
  if (!HasKey(root, key)) return S_OK;
  const HRESULT result =
      perUser ? UnRegisterTypeLibForUser(kLibraryGuid, major, minor, LOCALE_NEUTRAL, kOwnSysKind)
              : UnRegisterTypeLib(kLibraryGuid, major, minor, LOCALE_NEUTRAL, kOwnSysKind);
  // What counts is that the registration is gone: an error code is passed on only if the version
  // key still exists afterwards.
  if (SUCCEEDED(result) || result == TYPE_E_LIBNOTREGISTERED || !HasKey(root, key)) return S_OK;
  return result;
}

}  // namespace

HRESULT RegisterServer() {
  const std::wstring path = ModulePath();
  if (path.empty()) return SELFREG_E_CLASS;
  ClassesRoot root = ClassesRoot::Writable();
  if (!root.key()) return SELFREG_E_CLASS;
  for (const RegistryValue& value : ServerValues(path)) {
    if (!WriteValue(root.key(), value)) {
      // The rollback works from the full list and not from what this call wrote, so values of an
      // earlier registration in this root go as well.
      RemoveValues(root.key());
      return SELFREG_E_CLASS;
    }
  }
  ITypeLib* library = nullptr;
  HRESULT result = LoadServerTypeLibrary(&library);
  if (SUCCEEDED(result)) {
    // The scope must match the root chosen above, or classes and type library would end up in
    // different hives. The casts are there because the parameter is a non-const string.
    result = root.perUser() ? RegisterTypeLibForUser(library, const_cast<wchar_t*>(path.c_str()), nullptr)
                            : RegisterTypeLib(library, const_cast<wchar_t*>(path.c_str()), nullptr);
    library->Release();
  }
  // Covers both a library that could not be loaded and one that could not be registered; in either
  // case the class values are already written and must go.
  if (FAILED(result)) {
    RemoveValues(root.key());
    return SELFREG_E_TYPELIB;
  }
  return S_OK;
}

HRESULT UnregisterServer() {
  HRESULT outcome = S_OK;
  for (HKEY hive : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
    // The rights cover deleting values, counting what is left and deleting keys. A hive that does
    // not grant them is skipped, so the user's entries can still be removed when the machine's
    // cannot.
    ClassesRoot root =
        ClassesRoot::Open(hive, KEY_SET_VALUE | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | DELETE);
    if (!root.key()) continue;
    // A failure is remembered but does not stop the work: the values of this root and the other
    // root are still handled.
    if (FAILED(UnregisterTypeLibrary(root.key(), hive == HKEY_CURRENT_USER))) outcome = SELFREG_E_TYPELIB;
    RemoveValues(root.key());
  }
  return outcome;
}

}  // namespace vexil::com
