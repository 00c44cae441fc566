#include "platform/module_path.h"

#include "platform/windows/module.h"
#include "platform/windows/text_encoding.h"

namespace vexil::platform {

namespace {

HMODULE ModuleOf(const void* address) {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     static_cast<LPCWSTR>(address), &module);
  return module;
}

// The full path of the module's file; empty when there is no module or its name cannot be read.
std::wstring FilePathOf(HMODULE module) {
  if (!module) return {};
  // Paths may exceed MAX_PATH: grow until the name fits (a full buffer means truncated).
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    if (path.size() >= 32768) return {};
    path.resize(path.size() * 2);
  }
}

}  // namespace

HMODULE ThisModule() { return ModuleOf(reinterpret_cast<const void*>(&ThisModule)); }

std::wstring ThisModuleFilePath() { return FilePathOf(ThisModule()); }

std::string ModuleFolderOf(const void* address) {
  const std::wstring file = FilePathOf(ModuleOf(address));
  const size_t separator = file.find_last_of(L"\\/");
  if (separator == std::wstring::npos) return ".";
  return Utf8FromWide(std::wstring_view(file).substr(0, separator));
}

}  // namespace vexil::platform
