/*
 * Chooses the folder, creates it, and returns it only after checking that it is a folder.
 */
#include "windows/documents/output_folder.h"

#include <windows.h>
// (needs windows.h first)
#include <knownfolders.h>
#include <shlobj.h>

#include <stdexcept>
#include <string>

#include "windows/platform/text_encoding.h"

namespace vexil::windows {

namespace {

// The first call gives the size with the terminator, the second the length without it, so the
// resize drops the extra character: C:\out gives 7, then 6. Unset and empty variables both come
// out empty.
std::wstring EnvironmentVariable(const wchar_t* name) {
  const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
  if (size == 0) return {};
  std::wstring value(size, L'\0');
  value.resize(GetEnvironmentVariableW(name, value.data(), size));
  return value;
}

std::filesystem::path DocumentsFolder() {
  wchar_t* documents = nullptr;
  const HRESULT result = SHGetKnownFolderPath(FOLDERID_Documents, KF_FLAG_CREATE, nullptr, &documents);
  std::filesystem::path folder =
      SUCCEEDED(result) && documents ? std::filesystem::path(documents) : std::filesystem::path();
  // Freed on failure as well, and only after the path has copied the text; CoTaskMemFree accepts
  // nullptr.
  CoTaskMemFree(documents);
  if (folder.empty())
    throw std::runtime_error("cannot find the Documents folder (set VEXIL_OUT to a folder)");
  return folder;
}

std::string Shown(const std::filesystem::path& folder) { return Utf8FromWide(folder.wstring()); }

}  // namespace

std::filesystem::path ReportOutputFolder() {
  const std::wstring named = EnvironmentVariable(L"VEXIL_OUT");
  const std::filesystem::path folder =
      named.empty() ? DocumentsFolder() / L"Vexil" : std::filesystem::path(named);
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // Both calls report into error, so the message below gives the system's reason if there is one.
  if (!error && std::filesystem::is_directory(folder, error)) return folder;
  throw std::runtime_error("cannot use " + Shown(folder) + " as the folder of the reports' documents: " +
                           (error ? error.message() : "it is not a folder"));
}

}  // namespace vexil::windows
