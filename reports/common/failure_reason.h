// The one line a report that could not make its document shows the user: what failed, then
// Word's text and number, e.g. "无法启动 Word：ActiveX component can't create object（错误 429）",
// or in English (Windows, a user interface in another language than Chinese) "Cannot start
// Word: ActiveX component can't create object (error 429)". A template's path is named once: a
// description that ends with it in parentheses (the engine's, Word's) loses that ending.
#pragma once

#include <string>
#include <string_view>

#include "automation/message_language.h"
#include "word/document_steps.h"

namespace vexil::reports {

enum class FailedStep {
  kStartWord,     // "无法启动 Word"
  kNewDocument,   // "无法在 Word 中新建文档"
  kOpenTemplate,  // "无法打开模板 <path>"
};

inline std::string FailureReason(FailedStep step, const word::StepFailure& failure,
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
    for (const std::string& ending :
         {" (" + std::string(templatePath) + ")", "（" + std::string(templatePath) + "）"}) {
      if (description.size() > ending.size() &&
          description.compare(description.size() - ending.size(), ending.size(), ending) == 0) {
        description.resize(description.size() - ending.size());
        break;
      }
    }
  }
  const std::string number = std::to_string(failure.number);
  return chinese ? what + "：" + description + "（错误 " + number + "）"
                 : what + ": " + description + " (error " + number + ")";
}

}  // namespace vexil::reports
