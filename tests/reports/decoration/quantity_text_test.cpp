#include "reports/decoration_analysis/quantity_text.h"

#include <gtest/gtest.h>

namespace vexil::reports::decoration {
namespace {

TEST(QuantityTextTest, WholeQuantitiesGetTwoDecimalsOthersTheirGeneralText) {
  const struct {
    const char* name;
    double quantity;
    const char* expected;
  } cases[] = {
      {"whole", 5, "5.00"},
      {"whole hundreds", 120, "120.00"},
      {"zero", 0, "0.00"},
      {"one decimal", 2.5, "2.5"},
      {"three decimals", 0.125, "0.125"},
      {"unrounded", 12.3456, "12.3456"},
      {"negative whole", -3, "-3.00"},
      // The test looks at the invariant form: "5E-05" has no decimal point, "1.5E-05" has one.
      {"exponent form without a point", 0.00005, "0.00"},
      {"exponent form with a point", 0.000015, "1.5E-05"},
  };
  for (const auto& c : cases) EXPECT_EQ(QuantityText(c.quantity), c.expected) << c.name;
}

}  // namespace
}  // namespace vexil::reports::decoration
