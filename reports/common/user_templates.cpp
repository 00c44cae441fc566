#include "reports/common/user_templates.h"

#include <filesystem>
#include <map>
#include <mutex>

#if defined(_WIN32)
#include <windows.h>
// (needs windows.h first)
#include <knownfolders.h>
#include <shlobj.h>
#endif

namespace vexil::reports {

namespace {

TemplateRefusalLog g_log = nullptr;

// The user's copies already refused, with the modification time they had: a copy is tried
// again (and logged again) once it has changed.
std::mutex g_refusedMutex;
std::map<std::string, std::filesystem::file_time_type> g_refused;

std::filesystem::path PathOf(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

}  // namespace

std::string UserTemplateFolder() {
#if defined(_WIN32)
  wchar_t* roaming = nullptr;
  const HRESULT result = SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &roaming);
  std::wstring folder = SUCCEEDED(result) && roaming ? std::wstring(roaming) : std::wstring();
  CoTaskMemFree(roaming);
  if (folder.empty()) return {};
  folder += L"\\Vexil\\templates";
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, folder.data(), static_cast<int>(folder.size()), nullptr,
                                        0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(bytes > 0 ? bytes : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, folder.data(), static_cast<int>(folder.size()), utf8.data(), bytes, nullptr,
                      nullptr);
  return utf8;
#else
  return {};
#endif
}

void SetTemplateRefusalLog(TemplateRefusalLog log) { g_log = log; }

automation::Ref<word::Document> ReportTemplateDocument(const automation::Ref<word::Application>& app,
                                                       std::string_view folder, std::string_view fileName,
                                                       StepFailure& failure, std::string& opened,
                                                       TemplateTaken taken) {
  const std::string own = TemplatePath(folder, fileName);
  const std::string userFolder = UserTemplateFolder();
  if (!userFolder.empty()) {
    const std::string userCopy = TemplatePath(userFolder, fileName);
    std::error_code error;
    const auto modified = std::filesystem::last_write_time(PathOf(userCopy), error);
    bool refusedBefore = false;
    if (!error && std::filesystem::is_regular_file(PathOf(userCopy), error)) {
      std::lock_guard<std::mutex> lock(g_refusedMutex);
      const auto found = g_refused.find(userCopy);
      refusedBefore = found != g_refused.end() && found->second == modified;
    }
    if (!error && !refusedBefore) {
      opened = userCopy;
      StepFailure refusal;
      automation::Ref<word::Document> document = TemplateDocument(app, userCopy, refusal, taken);
      if (document) return document;
      {
        std::lock_guard<std::mutex> lock(g_refusedMutex);
        g_refused[userCopy] = modified;
      }
      if (g_log) g_log(userCopy, own, automation::AutomationError(refusal.number, refusal.description));
    }
  }
  opened = own;
  return TemplateDocument(app, own, failure, taken);
}

}  // namespace vexil::reports
