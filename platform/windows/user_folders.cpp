/*
 * Asks the shell for the roaming folder and adds the component's own subfolder, without creating
 * it.
 */
#include "platform/user_folders.h"

#include <windows.h>
// (needs windows.h first)
#include <knownfolders.h>
#include <shlobj.h>

#include "platform/windows/text_encoding.h"

namespace vexil::platform {

std::string UserApplicationFolder() {
  wchar_t* roaming = nullptr;
  const HRESULT result = SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &roaming);
  std::wstring folder = SUCCEEDED(result) && roaming ? std::wstring(roaming) : std::wstring();
  // The buffer must be released even when the call failed; null is accepted.
  CoTaskMemFree(roaming);
  if (folder.empty()) return {};
  return Utf8FromWide(folder + L"\\Vexil");
}

}  // namespace vexil::platform
