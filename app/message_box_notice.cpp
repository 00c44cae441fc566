/*
 * Reports the outcome of a save in one message box, choosing the icon by whether there is a
 * failure text.
 */
#include "app/message_box_notice.h"

#include "automation/platform.h"

namespace vexil::app {

namespace {
constexpr int32_t kExclamation = 48;  // vbExclamation: the warning icon
}  // namespace

// One saved file and a failure give the heading, the path, a blank line and the reason; a failure
// alone stands without heading or blank line.
std::string SaveNoticeText(const std::vector<std::filesystem::path>& saved, const std::string& failure) {
  std::string text;
  if (!saved.empty()) text = "已保存:";
  for (const std::filesystem::path& path : saved) text += "\n" + path.string();
  if (!failure.empty()) text += (text.empty() ? "" : "\n\n") + failure;
  return text;
}

void MessageBoxNotice::Show(const std::vector<std::filesystem::path>& saved, const std::string& failure) {
  const int32_t icon = failure.empty() ? automation::vbInformation : kExclamation;
  automation::MsgBox(SaveNoticeText(saved, failure), automation::vbOKOnly | icon);
}

}  // namespace vexil::app
