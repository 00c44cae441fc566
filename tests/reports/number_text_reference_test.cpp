// The number texts against the printf/strtod forms they replaced, over many doubles: the texts
// must stay byte for byte what they were. The reference functions are the former code.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <string_view>

#include "automation/number_conversion.h"
#include "reports/common/number_text.h"

namespace vexil::reports {
namespace {

std::string ReferenceInvariantText(double value) {
  if (value == 0) return "0";
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.15G", value);
  return buf;
}

std::string ReferenceFixedText(double value, int decimals) {
  if (!std::isfinite(value)) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    return buf;
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
  const std::string significant = std::string(1, buf[0]) + std::string(buf + 2, 14);
  const int exponent = std::atoi(std::strchr(buf, 'e') + 1);
  const int kept = exponent + 1 + decimals;
  std::string digits;
  if (kept >= static_cast<int>(significant.size())) {
    digits = significant + std::string(static_cast<size_t>(kept) - significant.size(), '0');
  } else if (kept >= 0) {
    digits = significant.substr(0, static_cast<size_t>(kept));
    if (significant[static_cast<size_t>(kept)] >= '5') {
      size_t i = digits.size();
      while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
      if (i == 0) digits.insert(0, "1");
      else ++digits[i - 1];
    }
  }
  const bool zero = digits.find_first_not_of('0') == std::string::npos;
  if (static_cast<int>(digits.size()) <= decimals)
    digits.insert(0, static_cast<size_t>(decimals) + 1 - digits.size(), '0');
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - static_cast<size_t>(decimals) - 1));
  if (decimals > 0) digits.insert(digits.size() - static_cast<size_t>(decimals), ".");
  return (value < 0 && !zero ? "-" : "") + digits;
}

// The rule's prefix, read by strtod (the tests run in the C locale).
double ReferenceLeadingNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  const size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return 0;
  size_t end = i;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    const size_t exponentStart = j;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
    if (j > exponentStart) end = j;
  }
  return std::strtod(std::string(text.substr(start, end - start)).c_str(), nullptr);
}

// Same value, or both not a number; -0 and 0 differ.
bool SameDouble(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return a == b && std::signbit(a) == std::signbit(b);
}

void ExpectSameTexts(double value) {
  ASSERT_EQ(GeneralText(value), ReferenceInvariantText(value)) << std::hexfloat << value;
  for (int decimals : {0, 1, 2, 3, 4}) {
    ASSERT_EQ(FixedText(value, decimals), ReferenceFixedText(value, decimals))
        << std::hexfloat << value << " with " << decimals << " decimals";
  }
  char exact[40];
  std::snprintf(exact, sizeof exact, "%.17g", value);
  for (const std::string& text :
       {std::string(exact), ReferenceInvariantText(value), "  " + std::string(exact) + "x"}) {
    ASSERT_TRUE(SameDouble(LeadingNumber(text), ReferenceLeadingNumber(text))) << text;
  }
}

constexpr int kValuesPerFamily = 50'000;

TEST(NumberTextReferenceTest, AnyBitPattern) {
  std::mt19937_64 random(20261224);
  for (int i = 0; i < kValuesPerFamily; ++i) {
    uint64_t bits = random();
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    if (!std::isfinite(value)) continue;
    ExpectSameTexts(value);
  }
}

// Amounts in cents and the products the reports compute from them (16 and 17 digit values).
TEST(NumberTextReferenceTest, AmountsAndTheirProducts) {
  std::mt19937_64 random(7);
  std::uniform_int_distribution<int64_t> cents(-100'000'000'000, 100'000'000'000);
  std::uniform_int_distribution<int> milli(0, 5000);
  for (int i = 0; i < kValuesPerFamily; ++i) {
    const double amount = static_cast<double>(cents(random)) / 100;
    ExpectSameTexts(amount);
    ExpectSameTexts(amount * (static_cast<double>(milli(random)) / 1000));
  }
}

// 15 digits followed by a 5: the doubles just around a half at the 15th digit, which round up or
// down depending on the binary value's last bits.
TEST(NumberTextReferenceTest, HalvesAtTheFifteenthDigit) {
  std::mt19937_64 random(15);
  std::uniform_int_distribution<int64_t> digits(100'000'000'000'000, 999'999'999'999'999);
  std::uniform_int_distribution<int> exponent(-20, 20);
  for (int i = 0; i < kValuesPerFamily; ++i) {
    char text[48];
    std::snprintf(text, sizeof text, "%lld5e%d", static_cast<long long>(digits(random)),
                  exponent(random) - 15);
    const double value = std::strtod(text, nullptr);
    ExpectSameTexts(value);
    ExpectSameTexts(std::nextafter(value, 0.0));
    ExpectSameTexts(std::nextafter(value, HUGE_VAL));
  }
}

// Neighbours of the places where the form changes: 1E15 and 0.0001 (exponent form), powers of
// ten (one more digit), the ends of the double's range.
TEST(NumberTextReferenceTest, NeighboursOfTheBoundaries) {
  for (int power = -320; power <= 308; ++power) {
    const double boundary = std::pow(10.0, power);
    double below = boundary, above = boundary;
    for (int step = 0; step < 40; ++step) {
      ExpectSameTexts(below);
      ExpectSameTexts(-above);
      below = std::nextafter(below, 0.0);
      above = std::nextafter(above, HUGE_VAL);
    }
  }
  for (double value : {999999999999999.5, 999999999999999.4, 99999.99999999995, 0.00009999999999999995,
                       DBL_MAX, -DBL_MAX, DBL_MIN, DBL_TRUE_MIN, -DBL_TRUE_MIN, -0.0}) {
    ExpectSameTexts(value);
  }
  // Beyond the double's range strtod gives an infinity or a zero, with the sign.
  for (const char* text : {"1e400", "-1E400", "1e-400", "-1e-400", "0.00000001e-320", "-12345.678e305",
                           "0.00012e309", "100000e-330", "+9e999999999999", "-.5e-99999999999", "0e99999"}) {
    ASSERT_TRUE(SameDouble(LeadingNumber(text), ReferenceLeadingNumber(text))) << text;
  }
}

}  // namespace
}  // namespace vexil::reports
