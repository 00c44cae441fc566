/*
 * Hands saved files to the shell one after another and gathers failures into one message; the
 * caller asks OpeningWanted first, since OpenSavedDocuments does not look at the environment.
 */
#include "windows/documents/document_opener.h"

#include <windows.h>
// (needs windows.h first)
#include <shellapi.h>

#include <string>

#include "automation/platform.h"
#include "platform/windows/text_encoding.h"

namespace vexil::windows {

namespace {

// ShellExecuteW's result: a value of 32 or less is its error.
constexpr INT_PTR kLastShellError = 32;

std::string ShellErrorText(INT_PTR code) {
  switch (code) {
    case SE_ERR_NOASSOC: return "没有与 .docx 关联的程序";
    case SE_ERR_FNF: return "找不到文件";
    case SE_ERR_ACCESSDENIED: return "拒绝访问";
    default: return "错误 " + std::to_string(code);
  }
}

}  // namespace

bool OpeningWanted() {
  wchar_t value[8] = {};
  const DWORD length = GetEnvironmentVariableW(L"VEXIL_OPEN", value, 8);
  // An unset variable gives length 0 and a value too long for the buffer gives the size it needs,
  // so neither passes for "0"; "00" has length 2 and also leaves opening on.
  return !(length == 1 && value[0] == L'0');
}

void OpenSavedDocuments(const std::vector<std::filesystem::path>& documents) {
  INT_PTR failure = 0;
  std::filesystem::path folder;
  for (const std::filesystem::path& document : documents) {
    const INT_PTR result = reinterpret_cast<INT_PTR>(ShellExecuteW(
        nullptr, L"open", document.c_str(), nullptr, document.parent_path().c_str(), SW_SHOWNORMAL));
    // Later failures do not replace the first: results of 42, 31 and 2 give a message about 31 and
    // the second document's folder.
    if (result > kLastShellError || failure != 0) continue;
    failure = result;
    folder = document.parent_path();
  }
  if (failure == 0) return;
  automation::MsgBox("报表文档已保存在文件夹 " + platform::Utf8FromWide(folder.wstring()) +
                         " 中，但无法打开（" + ShellErrorText(failure) + "）。",
                     automation::vbOKOnly | automation::vbInformation);
}

}  // namespace vexil::windows
