#include "component/app_path.h"
#include "windows/platform/module_path.h"
#include "windows/platform/text_encoding.h"

namespace vexil::component {

// The folder of vexil.dll itself, wherever the host's executable lies.
std::string AppPath() {
  const std::wstring file = windows::ThisModuleFilePath();
  const size_t separator = file.find_last_of(L"\\/");
  if (separator == std::wstring::npos) return ".";
  return windows::Utf8FromWide(std::wstring_view(file).substr(0, separator));
}

}  // namespace vexil::component
