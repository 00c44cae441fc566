// The window's notice of what an OK saved: one message box listing the saved files, and the
// reason when saving stopped (through MsgBox, which is the window's message box while the
// window is up).
#pragma once

#include "app/document_tracker.h"

namespace vexil::app {

class MessageBoxNotice : public SaveNotice {
 public:
  void Show(const std::vector<std::filesystem::path>& saved, const std::string& failure) override;
};

// The message's text: "已保存:" and one path a line, then the failure after a blank line.
std::string SaveNoticeText(const std::vector<std::filesystem::path>& saved, const std::string& failure);

}  // namespace vexil::app
