/*
 * Collects the paths saved during one run and shows them in a single message box at its end,
 * relaying the run's calls to the wrapped observer.
 */
#include "app/saved_files_notice.h"

#include "automation/platform.h"

namespace vexil::app {

std::string SavedFilesMessage(const std::vector<std::filesystem::path>& files) {
  if (files.empty()) return {};
  std::string text = "已保存 ";
  text.append(std::to_string(files.size())).append(" 个文件：");
  for (const std::filesystem::path& file : files) {
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(file, error);
    // A path that cannot be made absolute is listed as given.
    text.append("\n").append((error ? file : full.lexically_normal()).string());
  }
  return text;
}

void SavedFilesNotice::RunStarting(bool merge) {
  files_.clear();
  saver_.RunStarting(merge);
}

void SavedFilesNotice::RunFinished() {
  // This must come first: finishing writes the files that Saved collects.
  saver_.RunFinished();
  const std::string message = SavedFilesMessage(files_);
  files_.clear();
  if (!message.empty()) automation::MsgBox(message, automation::vbOKOnly | automation::vbInformation);
}

}  // namespace vexil::app
