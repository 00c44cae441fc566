#include "reports/common/number_text.h"

#include <gtest/gtest.h>

#include <clocale>

namespace vexil::reports {
namespace {

struct TextCase {
  double value;
  const char* expected;
};

TEST(NumberTextTest, GeneralText) {
  const TextCase cases[] = {
      {3, "3"},           {0.5, "0.5"},        {12.50, "12.5"},       {-2.25, "-2.25"},
      {0.1 + 0.2, "0.3"}, {1E-05, "1E-05"},    {0.0001, "0.0001"},    {1.5E+15, "1.5E+15"},
      {1E15, "1E+15"},    {1E15 - 1, "999999999999999"}, {-0.0, "0"}, {123456789012345.6, "123456789012346"},
      {919.9999999999999, "920"}, {12.3456, "12.3456"},
  };
  for (const auto& c : cases) EXPECT_EQ(GeneralText(c.value), c.expected) << c.value;
}

TEST(NumberTextTest, Rounded2TextHalvesGoToEven) {
  const TextCase cases[] = {
      {0.125, "0.12"}, {0.375, "0.38"}, {12.5, "12.5"},   {2.675, "2.68"}, {2.445, "2.44"},
      {0.985, "0.98"}, {3, "3"},        {-0.5, "-0.5"},   {-0.125, "-0.12"}, {12.3456, "12.35"},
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

TEST(NumberTextTest, FixedTextHalvesGoAwayFromZero) {
  struct Case {
    double value;
    int decimals;
    const char* expected;
  };
  const Case cases[] = {
      {5, 2, "5.00"},      {0.125, 2, "0.13"},  {0.375, 2, "0.38"}, {2.5, 0, "3"},
      {-2.5, 0, "-3"},     {1.23456, 3, "1.235"}, {12, 3, "12.000"}, {0.05, 2, "0.05"},
      {-0.001, 2, "0.00"}, {1234567.891, 2, "1234567.89"}, {-3.2, 2, "-3.20"}, {0, 2, "0.00"},
      {1E20, 2, "100000000000000000000.00"},
      // Halves of the decimal digits shown, whatever the binary expansion just below them.
      {1.005, 2, "1.01"},  {0.285, 2, "0.29"},  {0.145, 2, "0.15"}, {-1.005, 2, "-1.01"},
      {0.57 * 0.5, 2, "0.29"}, {9.995, 2, "10.00"}, {0.005, 2, "0.01"}, {0.4, 0, "0"},
      {0.5, 0, "1"},       {999.9995, 3, "1000.000"}, {1.0049999, 2, "1.00"},
  };
  for (const auto& c : cases) EXPECT_EQ(FixedText(c.value, c.decimals), c.expected) << c.value;
}

TEST(NumberTextTest, LeadingNumberRule) {
  struct Case {
    const char* text;
    double expected;
  };
  const Case cases[] = {
      {"12.5", 12.5},  {"  7", 7},      {"3.2元", 3.2}, {"-4", -4},   {"", 0},
      {"abc", 0},      {".5", 0.5},     {"1E-05", 1E-05}, {"1.5E+15", 1.5E15}, {"2E", 2},
      {"1,5", 1},      {"- 3", 0},      {"\t9", 9},     {"+8x", 8},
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

TEST(NumberTextTest, DecimalPointIsTestedOnTheInvariantForm) {
  EXPECT_TRUE(HasDecimalPoint(2.5));
  EXPECT_FALSE(HasDecimalPoint(120));
  EXPECT_FALSE(HasDecimalPoint(1E-05));  // its invariant form "1E-05" holds no point
}

// A locale whose decimal separator is "," changes the texts shown, never the values read back.
TEST(NumberTextTest, CommaLocaleKeepsRoundTripValues) {
  struct RestoreLocale {
    ~RestoreLocale() { std::setlocale(LC_NUMERIC, "C"); }
  } restore;
  ASSERT_TRUE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) << "locales-all provides de_DE.UTF-8";
  EXPECT_EQ(GeneralText(12.5), "12,5");
  EXPECT_EQ(FixedText(5, 2), "5,00");
  EXPECT_EQ(InvariantText(12.5), "12.5");
  EXPECT_EQ(FeeNumber(automation::Variant(12.5)), 12.5);
  EXPECT_EQ(LeadingNumber(InvariantText(0.375)), 0.375);
}

}  // namespace
}  // namespace vexil::reports
