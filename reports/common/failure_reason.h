// The one line a report that could not make its document shows the user: what failed, then
// Word's text and number, e.g. "无法启动 Word：ActiveX component can't create object（错误 429）",
// or in English (Windows, a user interface in another language than Chinese) "Cannot start
// Word: ActiveX component can't create object (error 429)". A template's path is named once: a
// description that ends with it in parentheses (the engine's, Word's) loses it there.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "automation/message_language.h"
#include "reports/common/document_steps.h"

namespace vexil::reports {

enum class FailedStep {
  kStartWord,     // "无法启动 Word"
  kNewDocument,   // "无法在 Word 中新建文档"
  kOpenTemplate,  // "无法打开模板 <path>"
};

inline std::string FailureReason(FailedStep step, const reports::StepFailure& failure,
                                 std::string_view templatePath = {}) {
  const bool chinese = automation::MessagesInChinese(true);
  std::string what;
  switch (step) {
    case FailedStep::kStartWord: what = chinese ? "无法启动 Word" : "Cannot start Word"; break;
    case FailedStep::kNewDocument:
      what = chinese ? "无法在 Word 中新建文档" : "Cannot create a document in Word";
      break;
    case FailedStep::kOpenTemplate:
      what = (chinese ? "无法打开模板 " : "Cannot open the template ") + std::string(templatePath);
      break;
  }
  std::string description = failure.description;
  if (!templatePath.empty()) {
    // "… (<path>)" loses the parenthesis, "… (<path>: why)" keeps "(why)".
    for (const auto& [open, close] : {std::pair<std::string, std::string>{" (", ")"}, {"（", "）"}}) {
      const std::string start = open + std::string(templatePath);
      const size_t at = description.rfind(start);
      if (at == std::string::npos || description.size() < close.size() ||
          description.compare(description.size() - close.size(), close.size(), close) != 0)
        continue;
      const std::string rest = description.substr(at + start.size());
      if (rest == close) {
        description.resize(at);
      } else if (rest.rfind(": ", 0) == 0) {
        description = description.substr(0, at) + open + rest.substr(2);
      }
      break;
    }
  }
  const std::string number = std::to_string(failure.number);
  return chinese ? what + "：" + description + "（错误 " + number + "）"
                 : what + ": " + description + " (error " + number + ")";
}

}  // namespace vexil::reports
