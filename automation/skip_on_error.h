// Skip-on-error handling, as the report generators and the document steps run their calls: a
// statement whose host or Word call fails has no effect, and the next statement runs. Only
// automation errors are passed over; any other exception (a programming fault) propagates.
//
//   Statement([&] { table->Cell(r, 1)->Range()->SetText(SerialText(n)); });
#pragma once

#include <utility>

#include "automation/error.h"

namespace vexil::automation {

template <class F>
void Statement(F&& statement) {
  try {
    std::forward<F>(statement)();
  } catch (const AutomationError&) {
    // passed over, as the generators' error handling prescribes
  }
}

// The same, saying whether the statement ran through; for a call that only makes sense after
// another one succeeded (a row operation after its cell was selected).
template <class F>
bool StatementRan(F&& statement) {
  bool ran = false;
  Statement([&] {
    std::forward<F>(statement)();
    ran = true;
  });
  return ran;
}

}  // namespace vexil::automation
