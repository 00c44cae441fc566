// The message box the tests install: it shows nothing and keeps every message, in order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "automation/platform.h"

namespace vexil::testing {

struct ShownMessage {
  std::string prompt;
  int32_t style;
  std::string title;
};

class RecordingMessageBox : public automation::MessageBoxService {
 public:
  void Show(std::string_view prompt, int32_t style, std::string_view title) override {
    shown.push_back({std::string(prompt), style, std::string(title)});
  }
  std::vector<std::string> Prompts() const {
    std::vector<std::string> prompts;
    for (const ShownMessage& message : shown) prompts.push_back(message.prompt);
    return prompts;
  }
  std::vector<ShownMessage> shown;
};

}  // namespace vexil::testing
