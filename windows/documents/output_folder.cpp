/*
 * Chooses the output folder, creates it where needed and hands it out only after checking that it
 * is a directory. Nothing is cached, so each call reads the environment again and can create the
 * folder anew. When the folder cannot be used, the exception's text carries its path and the
 * reason, ready to be shown to the user.
 */
#include "windows/documents/output_folder.h"

#include <windows.h>
// (needs windows.h first)
#include <knownfolders.h>
#include <shlobj.h>

#include <stdexcept>
#include <string>

#include "automation/message_language.h"
#include "platform/windows/text_encoding.h"

namespace vexil::windows {

namespace {

std::wstring EnvironmentVariable(const wchar_t* name) {
  const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
  if (size == 0) return {};
  std::wstring value(size, L'\0');
  // The size asked for counts the terminating null, the length copied does not: for C:\out they
  // are 7 and 6, and the resize drops the extra character. A variable set to nothing comes out
  // empty, just like an unset one.
  value.resize(GetEnvironmentVariableW(name, value.data(), size));
  return value;
}

std::filesystem::path DocumentsFolder() {
  wchar_t* documents = nullptr;
  const HRESULT result = SHGetKnownFolderPath(FOLDERID_Documents, KF_FLAG_CREATE, nullptr, &documents);
  std::filesystem::path folder =
      SUCCEEDED(result) && documents ? std::filesystem::path(documents) : std::filesystem::path();
  // The path has been copied by now. The buffer is freed before the throw below, and on failure
  // too, as CoTaskMemFree accepts null.
  CoTaskMemFree(documents);
  if (folder.empty())
    throw std::runtime_error("cannot find the Documents folder (set VEXIL_OUT to a folder)");
  return folder;
}

std::string Shown(const std::filesystem::path& folder) { return platform::Utf8FromWide(folder.wstring()); }

// The system's text of an error, in the user's language where the system has it.
std::string SystemText(const std::error_code& error) {
  // FormatMessageW looks up system codes only; a number from another category could match an
  // unrelated text.
  if (error.category() != std::system_category()) return error.message();
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      static_cast<DWORD>(error.value()), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message = length && text ? std::wstring(text, length) : std::wstring();
  LocalFree(text);
  // System texts usually end in a line break, which would spoil the sentence this one is put into.
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' '))
    message.pop_back();
  return message.empty() ? error.message() : platform::Utf8FromWide(message);
}

}  // namespace

std::filesystem::path ReportOutputFolder() {
  const std::wstring named = EnvironmentVariable(L"VEXIL_OUT");
  const std::filesystem::path folder =
      named.empty() ? DocumentsFolder() / L"Vexil" : std::filesystem::path(named);
  std::error_code error;
  // A folder that already exists is no error here.
  std::filesystem::create_directories(folder, error);
  if (!error && std::filesystem::is_directory(folder, error)) return folder;
  // The checks below get their own code, so that error still holds the cause for SystemText.
  std::error_code ignored;
  const bool notFolder =
      std::filesystem::exists(folder, ignored) && !std::filesystem::is_directory(folder, ignored);
  if (automation::MessagesInChinese(false))
    throw std::runtime_error("无法把 " + Shown(folder) + " 用作报表文档的文件夹：" +
                             (notFolder ? std::string("它不是文件夹") : SystemText(error)));
  throw std::runtime_error("cannot use " + Shown(folder) + " as the folder of the reports' documents: " +
                           (notFolder ? std::string("it is not a folder") : SystemText(error)));
}

}  // namespace vexil::windows
