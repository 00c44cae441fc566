// A fault-injecting Word for tests: wraps every object an inner Word application hands out,
// writes each call into a log, and makes the call numbered failAt (1-based, 0 for none) raise
// an automation error (or what `raise` throws, when set) instead of reaching the inner Word.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "word/word.h"

namespace vexil::testing {

inline constexpr int32_t kInjectedFailure = 4605;  // "This command is not available."

struct WordCallLog {
  int32_t failAt = 0;
  std::function<void()> raise;     // throws instead of the automation error kInjectedFailure
  std::vector<std::string> calls;  // "Table.Cell(3,2)", "Selection.Paste", ... in call order

  // Position (1-based) of the first call with this text; 0 when none.
  int32_t Find(const std::string& call) const;
};

automation::Ref<word::Application> WrapFailing(automation::Ref<word::Application> inner,
                                               std::shared_ptr<WordCallLog> log);

}  // namespace vexil::testing
