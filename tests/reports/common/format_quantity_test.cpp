/*
 * Checks the text FormatQuantity returns for a quantity and its unit. A table of named cases
 * compares single results with exact strings, and a loop then puts each listed count unit through
 * two quantities, one halfway and one just past it.
 */
#include "reports/common/format_quantity.h"

#include <gtest/gtest.h>

namespace vexil::reports {
namespace {

struct QuantityCase {
  const char* name;
  double quantity;
  const char* unit;
  const char* expected;
};

TEST(FormatQuantityTest, Table) {
  // A whole quantity gets three decimals whatever its unit. For the others the unit decides: 2.45
  // becomes "2.000" with 台 but stays "2.45" with m.
  const QuantityCase cases[] = {
      {"whole quantity, length unit", 12, "m", "12.000"},
      {"whole quantity, count unit", 12, "个", "12.000"},
      {"whole quantity, no unit", 12, "", "12.000"},
      {"whole quantity, tonne", 12, "吨", "12.000"},
      {"tonne keeps three decimals", 1.23456, "吨", "1.235"},
      {"latin tonne", 1.5, "t", "1.500"},
      {"capital T is no tonne", 1.5, "T", "1.50"},
      {"count unit half goes down to even", 2.5, "套", "2.000"},
      {"count unit half goes up to even", 3.5, "套", "4.000"},
      {"count unit below half", 2.45, "台", "2.000"},
      {"two-character count unit", 2.6, "台次", "3.000"},
      {"count unit is compared whole", 2.6, "台次 ", "2.60"},
      {"other unit gets two decimals", 12.3456, "m", "12.35"},
      {"other unit, same quantity as the count case", 2.45, "m", "2.45"},
      {"fixed text rounds half away from zero", 0.125, "m2", "0.13"},
      {"negative quantity", -1.5, "m", "-1.50"},
      // The invariant form of 0.00001 is 1E-05, which holds no decimal point.
      {"exponent form counts as whole", 0.00001, "m", "0.000"},
  };
  for (const QuantityCase& c : cases) EXPECT_EQ(FormatQuantity(c.quantity, c.unit), c.expected) << c.name;
}

TEST(FormatQuantityTest, EveryCountUnitRoundsToAWholeNumber) {
  // 2.5 is exactly halfway and goes to the even 2, while 2.51 goes up to 3, so the pair rules out
  // both truncation and rounding half up.
  for (const char* unit : {"个", "宗", "台", "次", "套", "根", "项", "株", "台次"}) {
    EXPECT_EQ(FormatQuantity(2.5, unit), "2.000") << unit;
    EXPECT_EQ(FormatQuantity(2.51, unit), "3.000") << unit;
  }
}

}  // namespace
}  // namespace vexil::reports
