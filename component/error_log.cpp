#include "component/error_log.h"

#include "automation/message_language.h"
#include "automation/platform.h"
#include "component/app_path.h"
#include "platform/log_file.h"
#include "reports/common/user_templates.h"

namespace vexil::component {

namespace {

// Brings its own dot, so a null source gives "Export(" and not ".Export(".
std::string ClassPart(const automation::Object* source) {
  if (!source) return {};
  try {
    return source->ClassName() + ".";
  } catch (...) {
    return {};  // the step fails and is passed over
  }
}

// The pointer is borrowed: the caller's Variant has to keep the object alive until the record is
// built.
const automation::Object* SourceObject(const automation::Variant& source) {
  return source.IsObject() ? source.ToObject().get() : nullptr;
}

// A user's copy of a template that did not open: the record names it, says why, and says which
// template the report used instead.
void LogTemplateRefusal(const std::string& userCopy, const std::string& used,
                        const automation::AutomationError& error) {
  const std::string instead = automation::MessagesInChinese(false)
                                  ? "；已改用组件自带的模板 " + used
                                  : "; the component's own template " + used + " was used instead";
  LogError(nullptr, "OpenTemplate", "\"" + userCopy + "\"",
           automation::AutomationError(error.Number(), error.Description() + instead));
}

// Registered when the component's library is loaded.
const bool g_templateRefusalLogged = (reports::SetTemplateRefusalLog(&LogTemplateRefusal), true);

std::string RecordText(std::time_t now, const automation::Object* source, std::string_view procedureName,
                       std::string_view argumentText, const automation::AutomationError& error) {
  std::string line;
  line += automation::kApplicationTitle;
  line += ".Ver:" + std::to_string(VEXIL_VERSION_MAJOR) + "." + std::to_string(VEXIL_VERSION_MINOR) + "." +
          std::to_string(VEXIL_VERSION_PATCH);
  line += " " + platform::ShortDateText(now);
  line += " " + platform::TimeText(now);
  line += " " + ClassPart(source);
  line += procedureName;
  line += "(";
  line += argumentText;
  line += ")";
  line += " Err(" + std::to_string(error.Number()) + "):";
  line += error.Description();
  return "\"" + line + "\"\r\n";
}

}  // namespace

void LogError(const automation::Object* source, std::string_view procedureName, std::string_view argumentText,
              const automation::AutomationError& error) noexcept {
  std::string folder;
  try {
    folder = AppPath();
  } catch (...) {
    return;  // without a folder there is no log to write to
  }
  // One clock reading serves both date and time, so a record made around midnight cannot pair one
  // day's date with the next day's time.
  detail::LogErrorIn(folder, std::time(nullptr), source, procedureName, argumentText, error);
}

void LogError(const automation::Variant& source, std::string_view procedureName,
              std::string_view argumentText, const automation::AutomationError& error) noexcept {
  LogError(SourceObject(source), procedureName, argumentText, error);
}

namespace detail {

void LogErrorIn(const std::string& folder, std::time_t now, const automation::Object* source,
                std::string_view procedureName, std::string_view argumentText,
                const automation::AutomationError& error) noexcept {
  try {
    const std::string record = RecordText(now, source, procedureName, argumentText, error);
    const std::string path = folder + "/" + std::string(kErrorLogFileName);
    platform::AppendRecord(path, record);
  } catch (...) {
    // Building the record ran out of memory: the record is lost, the caller goes on.
  }
}

void LogErrorIn(const std::string& folder, std::time_t now, const automation::Variant& source,
                std::string_view procedureName, std::string_view argumentText,
                const automation::AutomationError& error) noexcept {
  LogErrorIn(folder, now, SourceObject(source), procedureName, argumentText, error);
}

}  // namespace detail

}  // namespace vexil::component
