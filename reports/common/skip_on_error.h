// Skip-on-error handling of the report generators: a statement whose host or Word call fails
// has no effect, and the next statement runs. Only automation errors are passed over; any
// other exception (a programming fault) propagates.
//
//   Statement([&] { table->Cell(r, 1)->Range()->SetText(SerialText(n)); });
#pragma once

#include <utility>

#include "automation/error.h"

namespace vexil::reports {

template <class F>
void Statement(F&& statement) {
  try {
    std::forward<F>(statement)();
  } catch (const automation::AutomationError&) {
    // passed over, as the generators' error handling prescribes
  }
}

}  // namespace vexil::reports
