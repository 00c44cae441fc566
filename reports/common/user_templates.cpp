/*
 * Chooses between the user's copy of a template and the component's own file, and opens it. A copy
 * that fails to open is remembered with its modification time in a map shared by all calls under a
 * mutex, so later reports go straight to the component's file until the copy changes.
 */
#include "reports/common/user_templates.h"

#include <filesystem>
#include <map>
#include <mutex>

#include "platform/user_folders.h"

namespace vexil::reports {

namespace {

// While this is null, refusals are remembered but not logged.
TemplateRefusalLog g_log = nullptr;

// The user's copies already refused, with the modification time they had: a copy is tried
// again (and logged again) once it has changed.
std::mutex g_refusedMutex;
std::map<std::string, std::filesystem::file_time_type> g_refused;

// Going through u8string makes the path read as UTF-8; a plain string would be taken in the system
// code page on Windows and garble non-ASCII folder names.
std::filesystem::path PathOf(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

}  // namespace

std::string UserTemplateFolder() {
  const std::string folder = platform::UserApplicationFolder();
  return folder.empty() ? std::string() : TemplatePath(folder, "templates");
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
    // The time is taken before the open, so a copy saved during the attempt no longer matches the
    // stored time and is tried again. A missing copy sets error, which skips the attempt.
    const auto modified = std::filesystem::last_write_time(PathOf(userCopy), error);
    bool refusedBefore = false;
    if (!error && std::filesystem::is_regular_file(PathOf(userCopy), error)) {
      std::lock_guard<std::mutex> lock(g_refusedMutex);
      const auto found = g_refused.find(userCopy);
      refusedBefore = found != g_refused.end() && found->second == modified;
    }
    if (!error && !refusedBefore) {
      opened = userCopy;
      // A separate object keeps the copy's refusal out of the caller's failure, which describes
      // the component's file only.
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
