/*
 * Compares the functions that write and read the reports' numbers with tables of inputs and
 * expected results. On the writing side, Rounded2Text and RoundHalfEven take halves to the even
 * digit, while FixedText takes them away from zero. On the reading side, LeadingNumber turns the
 * start of a text into a value, and FeeNumber accepts an empty variant, a number or a text. The
 * last two tests switch the process-wide LC_NUMERIC locale to show which texts follow its
 * separator, and restore "C" when they end.
 */
#include "reports/common/number_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

#include "automation/number_conversion.h"

namespace vexil::reports {
namespace {

struct TextCase {
  double value;
  const char* expected;
};

// The texts carry at most 15 significant digits: 123456789012345.6 has 16, so its last digit
// rounds up to give 123456789012346. The exponent form starts at 1E15 and below 0.0001, and is
// chosen after rounding.
TEST(NumberTextTest, GeneralText) {
  const TextCase cases[] = {
      {3, "3"},
      {0.5, "0.5"},
      {12.50, "12.5"},
      {-2.25, "-2.25"},
      {0.1 + 0.2, "0.3"},
      {1E-05, "1E-05"},
      {0.0001, "0.0001"},
      {1.5E+15, "1.5E+15"},
      {1E15, "1E+15"},
      {1E15 - 1, "999999999999999"},
      {-0.0, "0"},
      {123456789012345.6, "123456789012346"},
      {919.9999999999999, "920"},
      {12.3456, "12.3456"},
      // A half at the 16th digit goes by the binary value: 1.0000000000000051 up, 2.0000000000000049 down.
      {1.000000000000005, "1.00000000000001"},
      {2.000000000000005, "2"},
      {123456789012345.5, "123456789012346"},
      // Rounding to 15 digits can reach the next power of ten, and with it the exponent form.
      {999999999999999.5, "1E+15"},
      {999999999999999.4, "999999999999999"},
      {-1E15, "-1E+15"},
      {0.0001, "0.0001"},
      {0.000099999999999999995, "0.0001"},
      {0.00009999999999999, "9.999999999999E-05"},
      {1.7976931348623157E308, "1.79769313486232E+308"},
      {4.9406564584124654E-324, "4.94065645841247E-324"},
      {-1E-300, "-1E-300"},
      {1234567890123456789.0, "1.23456789012346E+18"},
      {0.30000000000000004, "0.3"},
  };
  for (const auto& c : cases) EXPECT_EQ(GeneralText(c.value), c.expected) << c.value;
}

// Scaling by 100 in double arithmetic explains the cases that look uneven. 2.675 times 100 is
// exactly 267.5, a tie that goes to 268, while 1.015 times 100 is 101.49999999999999, no tie, and
// goes down to 101. Trailing zeros are dropped, so 12.5 stays "12.5" and 0.004 becomes "0".
TEST(NumberTextTest, Rounded2TextHalvesGoToEven) {
  const TextCase cases[] = {
      {0.125, "0.12"}, {0.375, "0.38"},  {12.5, "12.5"}, {2.675, "2.68"},   {2.445, "2.44"},
      {0.985, "0.98"}, {3, "3"},         {-0.5, "-0.5"}, {-0.125, "-0.12"}, {12.3456, "12.35"},
      {1.015, "1.01"}, {14.16, "14.16"}, {0.004, "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(Rounded2Text(c.value), c.expected) << c.value;
}

TEST(NumberTextTest, RoundHalfEvenAtOtherPlaces) {
  EXPECT_EQ(RoundHalfEven(2.5, 0), 2);
  EXPECT_EQ(RoundHalfEven(3.5, 0), 4);
  EXPECT_EQ(RoundHalfEven(-2.5, 0), -2);
  EXPECT_EQ(RoundHalfEven(12.65, 1), 12.6);
  EXPECT_EQ(RoundHalfEven(0.12345, 4), 0.1234);
  EXPECT_EQ(RoundHalfEven(1E300, 2), 1E300);
}

// The number of decimals is kept even when they are zeros, a carry may add a digit (9.995 gives
// "10.00"), and a negative value that rounds to zero loses its sign.
TEST(NumberTextTest, FixedTextHalvesGoAwayFromZero) {
  struct Case {
    double value;
    int decimals;
    // A std::string because the largest double's text is put together at run time: 15 significant
    // digits and 294 zeros make its 309 digits.
    std::string expected;
  };
  const Case cases[] = {
      {5, 2, "5.00"},
      {0.125, 2, "0.13"},
      {0.375, 2, "0.38"},
      {2.5, 0, "3"},
      {-2.5, 0, "-3"},
      {1.23456, 3, "1.235"},
      {12, 3, "12.000"},
      {0.05, 2, "0.05"},
      {-0.001, 2, "0.00"},
      {1234567.891, 2, "1234567.89"},
      {-3.2, 2, "-3.20"},
      {0, 2, "0.00"},
      {1E20, 2, "100000000000000000000.00"},
      // Halves of the decimal digits shown, whatever the binary expansion just below them.
      {1.005, 2, "1.01"},
      {0.285, 2, "0.29"},
      {0.145, 2, "0.15"},
      {-1.005, 2, "-1.01"},
      {0.57 * 0.5, 2, "0.29"},
      {9.995, 2, "10.00"},
      {0.005, 2, "0.01"},
      {0.4, 0, "0"},
      {0.5, 0, "1"},
      {999.9995, 3, "1000.000"},
      {1.0049999, 2, "1.00"},
      {-0.0, 2, "0.00"},
      {4.35, 1, "4.4"},
      {1E-300, 2, "0.00"},
      {-0.0049, 2, "0.00"},
      {1.7976931348623157E308, 0, "179769313486232" + std::string(294, '0')},
  };
  for (const auto& c : cases) EXPECT_EQ(FixedText(c.value, c.decimals), c.expected) << c.value;
}

// Reading stops at the first character that cannot continue the number. "2E" gives 2 because an
// exponent without digits is not taken, and "- 3" gives 0 because no digit follows the sign
// directly. Too large a number becomes a signed infinity, too small a one 0.
TEST(NumberTextTest, LeadingNumberRule) {
  struct Case {
    const char* text;
    double expected;
  };
  const Case cases[] = {
      {"12.5", 12.5},
      {"  7", 7},
      {"3.2元", 3.2},
      {"-4", -4},
      {"", 0},
      {"abc", 0},
      {".5", 0.5},
      {"1E-05", 1E-05},
      {"1.5E+15", 1.5E15},
      {"2E", 2},
      {"1,5", 1},
      {"- 3", 0},
      {"\t9", 9},
      {"+8x", 8},
      {"5.", 5},
      {"1e400", HUGE_VAL},
      {"-1E400", -HUGE_VAL},
      {"1e-400", 0},
      {"0e99999", 0},
      {"12٫5", 12},
      {"+-1", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(LeadingNumber(c.text), c.expected) << c.text;
}

TEST(NumberTextTest, FeeNumberReadsNumbersTextsAndEmpty) {
  using automation::Variant;
  EXPECT_EQ(FeeNumber(Variant()), 0);
  EXPECT_EQ(FeeNumber(Variant(12.25)), 12.25);
  EXPECT_EQ(FeeNumber(Variant("8.5")), 8.5);
  EXPECT_EQ(FeeNumber(Variant("")), 0);
  EXPECT_EQ(FeeNumber(Variant(int32_t{3})), 3);
}

// A number fee reads as its invariant text does: the value rounded to 15 significant digits.
TEST(NumberTextTest, FeeNumberOfANumberIsItsInvariantTextReadBack) {
  using automation::Variant;
  struct Case {
    double value, expected;
  };
  const Case cases[] = {
      {0.1 + 0.2, 0.3},  // 0.30000000000000004 has 17 digits
      {2.0 / 3.0, 0.666666666666667},
      {-1234.5678, -1234.5678},
      {1.5e20, 1.5e20},
      {1.25e-7, 1.25e-7},
      {123456789012345.0, 123456789012345.0},
      {1234567890123456.0, 1.23456789012346e15},
      {4.9e-324, 4.9e-324},  // a subnormal goes through its text "4.94065645841247E-324"
      {std::nan(""), 0},
      {HUGE_VAL, 0},
      {-HUGE_VAL, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FeeNumber(Variant(c.value)), c.expected) << c.value;
    // Ties the number path to the text path for the same value, so a shortcut in FeeNumber cannot
    // drift from it. NaN and the infinities have texts without a leading number and therefore read
    // as 0.
    EXPECT_EQ(FeeNumber(Variant(c.value)), LeadingNumber(InvariantText(c.value))) << c.value;
  }
  // EXPECT_EQ holds -0.0 and 0 equal, so the loss of the sign needs its own check.
  EXPECT_FALSE(std::signbit(FeeNumber(Variant(-0.0))));  // "0"
}

// The test is on the written form, so a false result does not prove that the value is whole.
TEST(NumberTextTest, DecimalPointIsTestedOnTheInvariantForm) {
  EXPECT_TRUE(HasDecimalPoint(2.5));
  EXPECT_FALSE(HasDecimalPoint(120));
  EXPECT_FALSE(HasDecimalPoint(1E-05));  // its invariant form "1E-05" holds no point
}

// A locale whose decimal separator is "," changes the texts shown, never the values read back.
TEST(NumberTextTest, CommaLocaleKeepsRoundTripValues) {
  // A destructor restores the locale because a failed ASSERT returns from the test early, and
  // later tests in the process expect ".".
  struct RestoreLocale {
    ~RestoreLocale() { std::setlocale(LC_NUMERIC, "C"); }
  } restore;
  // setlocale returns null for a locale that is not installed and leaves the old one active, so
  // the checks below would then run with ".".
  ASSERT_TRUE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) << "locales-all provides de_DE.UTF-8";
  EXPECT_EQ(GeneralText(12.5), "12,5");
  EXPECT_EQ(FixedText(5, 2), "5,00");
  EXPECT_EQ(InvariantText(12.5), "12.5");
  EXPECT_EQ(FeeNumber(automation::Variant(12.5)), 12.5);
  EXPECT_EQ(LeadingNumber(InvariantText(0.375)), 0.375);
}

// ps_AF's separator "٫" is two bytes. Taking only its first byte gave "5\xD900" (invalid UTF-8) for
// FixedText(5, 2), and the fee text "12.5 元" read back as 12.
TEST(NumberTextTest, TwoByteSeparatorIsWrittenWholeAndNeverCutsValues) {
  struct RestoreLocale {
    ~RestoreLocale() { std::setlocale(LC_NUMERIC, "C"); }
  } restore;
  ASSERT_TRUE(std::setlocale(LC_NUMERIC, "ps_AF.UTF-8")) << "locales-all provides ps_AF.UTF-8";
  ASSERT_EQ(automation::SystemDecimalSeparator(), "٫");
  EXPECT_EQ(GeneralText(12.5), "12٫5");
  EXPECT_EQ(GeneralText(-0.00001), "-1E-05");
  EXPECT_EQ(FixedText(5, 2), "5٫00");
  EXPECT_EQ(FixedText(-2.5, 0), "-3");
  EXPECT_EQ(Rounded2Text(0.125), "0٫12");
  EXPECT_EQ(InvariantText(12.5), "12.5");
  EXPECT_EQ(FeeNumber(automation::Variant("12.5 元")), 12.5);
  EXPECT_EQ(FeeNumber(automation::Variant(0.375)), 0.375);
  EXPECT_EQ(LeadingNumber("7.25"), 7.25);
  // A Variant follows the locale when it writes, but reads both separators back. LeadingNumber
  // differs: it stops at "٫".
  EXPECT_EQ(automation::Variant(12.5).ToString(), "12٫5");
  EXPECT_EQ(automation::Variant("12٫5").ToDouble(), 12.5);
  EXPECT_EQ(automation::Variant(" 1.5 ").ToDouble(), 1.5);
}

}  // namespace
}  // namespace vexil::reports
