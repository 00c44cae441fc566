/*
 * Picks general or two-decimal text by whether the quantity has a decimal part.
 */
#include "reports/decoration_analysis/quantity_text.h"

#include "reports/common/number_text.h"

namespace vexil::reports::decoration {

std::string QuantityText(double quantity) {
  return HasDecimalPoint(quantity) ? GeneralText(quantity) : FixedText(quantity, 2);
}

}  // namespace vexil::reports::decoration
