/*
 * Chooses the decimals of a quantity by looking first for a fraction and then at the unit, so the
 * unit matters only for fractional values.
 */
#include "reports/common/format_quantity.h"

#include <array>
#include <string_view>

#include "reports/common/number_text.h"

namespace vexil::reports {

namespace {

using namespace std::string_view_literals;

constexpr std::array kTonneUnits{"t"sv, "吨"sv};
constexpr std::array kCountUnits{"个"sv, "宗"sv, "台"sv, "次"sv, "套"sv, "根"sv, "项"sv, "株"sv, "台次"sv};

template <size_t N>
bool IsOneOf(std::string_view unit, const std::array<std::string_view, N>& units) {
  for (std::string_view u : units)
    if (unit == u) return true;
  return false;
}

}  // namespace

std::string FormatQuantity(double quantity, std::string_view unit) {
  // The test reads the text form: 0.00001 is written 1E-05, has no point, and prints as zero with
  // 3 decimals for any unit.
  if (!HasDecimalPoint(quantity)) return FixedText(quantity, 3);
  if (IsOneOf(unit, kTonneUnits)) return FixedText(quantity, 3);
  // Rounding must come before formatting, since FixedText alone would keep the fraction: 2.5
  // becomes 2 and 3.5 becomes 4, each then shown with three zeros.
  if (IsOneOf(unit, kCountUnits)) return FixedText(RoundHalfEven(quantity, 0), 3);
  return FixedText(quantity, 2);
}

}  // namespace vexil::reports
