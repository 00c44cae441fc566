// The one line a report that could not make its document shows the user: what failed, then
// Word's text and number, e.g. "无法启动 Word：ActiveX component can't create object（错误 429）".
#pragma once

#include <string>
#include <string_view>

#include "word/document_steps.h"

namespace vexil::reports {

inline std::string FailureReason(std::string_view what, const word::StepFailure& failure) {
  return std::string(what) + "：" + failure.description + "（错误 " + std::to_string(failure.number) + "）";
}

}  // namespace vexil::reports
