// The decoration analysis prints an entry's quantity with two decimals only when it is whole:
// 5 gives 5.00, 120 gives 120.00, 2.5 gives 2.5, 0.125 gives 0.125.
#pragma once

#include <string>

namespace vexil::reports::decoration {

std::string QuantityText(double quantity);

}  // namespace vexil::reports::decoration
