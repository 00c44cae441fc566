#include "reports/common/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "automation/number_conversion.h"

namespace vexil::reports {

namespace {

// Beyond 2^52 a double has no fraction left to round.
constexpr double kNoFraction = 4503599627370496.0;

double Pow10(int digits) { return std::pow(10.0, digits); }

}  // namespace

std::string GeneralText(double value) { return automation::CStr(value); }

std::string InvariantText(double value) { return automation::InvariantNumberText(value); }

bool HasDecimalPoint(double value) { return InvariantText(value).find('.') != std::string::npos; }

double RoundHalfEven(double value, int digits) {
  if (!std::isfinite(value)) return value;
  const double scale = Pow10(digits);
  const double y = value * scale;
  if (!std::isfinite(y) || std::fabs(y) >= kNoFraction) return value;
  double r = std::floor(y);
  const double fraction = y - r;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(r, 2.0) != 0)) r += 1;
  return r / scale;
}

std::string Rounded2Text(double value) { return GeneralText(RoundHalfEven(value, 2)); }

std::string FixedText(double value, int decimals) {
  if (!std::isfinite(value)) {
    char buf[16];
    const auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals).ptr;
    return std::string(buf, end);
  }
  // The value's 15 significant digits are rounded, not its binary expansion: 1.005, stored
  // as 1.00499999999999989..., gives 1.01 as its general text 1.005 says it should.
  const automation::SignificantDigits significant = automation::FifteenDigits(value);
  // The digits of |value| × 10^decimals, rounded half away from zero at the last one.
  const int kept = significant.exponent + 1 + decimals;
  std::string digits;
  if (kept >= significant.count) {
    digits.assign(significant.digits, static_cast<size_t>(significant.count));
    digits.append(static_cast<size_t>(kept - significant.count), '0');
  } else if (kept >= 0) {
    digits.assign(significant.digits, static_cast<size_t>(kept));
    if (significant.digits[kept] >= '5') {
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
  std::string text = value < 0 && !zero ? "-" : "";
  if (decimals <= 0) return text + digits;
  const size_t integerDigits = digits.size() - static_cast<size_t>(decimals);
  text.append(digits, 0, integerDigits);
  text += automation::SystemDecimalSeparator();
  text.append(digits, integerDigits);
  return text;
}

std::string SerialText(int32_t value) { return std::to_string(value); }

namespace {

// What strtod gives where from_chars refuses a number beyond the double's range: an infinity
// when its magnitude is 1 or more, otherwise a zero, with the number's sign. `number` is a
// checked prefix: sign, digits with at most one ".", then perhaps an exponent.
double OutOfRange(std::string_view number) {
  const bool negative = number.front() == '-';
  int64_t magnitude = 0;  // decimal exponent of the first non-zero digit, before the exponent part
  bool seenNonZero = false, seenPoint = false;
  size_t i = number.front() == '+' || negative ? 1 : 0;
  for (; i < number.size() && number[i] != 'E' && number[i] != 'e'; ++i) {
    const char c = number[i];
    if (c == '.') {
      seenPoint = true;
    } else if (seenPoint) {
      if (!seenNonZero) --magnitude;  // the k-th fraction digit stands at 10^-k
      seenNonZero = seenNonZero || c != '0';
    } else if (seenNonZero) {
      ++magnitude;
    } else {
      seenNonZero = c != '0';
    }
  }
  int64_t exponent = 0;
  bool negativeExponent = false;
  if (i < number.size()) {
    ++i;
    if (i < number.size() && (number[i] == '+' || number[i] == '-')) negativeExponent = number[i++] == '-';
    for (; i < number.size(); ++i)
      exponent = std::min<int64_t>(exponent * 10 + (number[i] - '0'), 1'000'000'000);
  }
  const int64_t total = magnitude + (negativeExponent ? -exponent : exponent);
  const double result = total >= 0 ? HUGE_VAL : 0.0;
  return negative ? -result : result;
}

}  // namespace

double LeadingNumber(std::string_view text) {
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
  // An exponent counts only when it is complete ("1E" alone stops before the E).
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    const size_t exponentStart = j;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
    if (j > exponentStart) end = j;
  }
  // from_chars reads "." whatever the locale, and takes no leading "+".
  const std::string_view number = text.substr(start, end - start);
  const char* first = number.data() + (number.front() == '+' ? 1 : 0);
  double value = 0;
  const auto [last, error] = std::from_chars(first, number.data() + number.size(), value);
  if (error == std::errc::result_out_of_range) return OutOfRange(number);
  return value;
}

namespace {

// The number its invariant text reads back as. When the shortest text that reads back as the value
// has at most 15 significant digits, the invariant text shows those digits, so the value itself;
// zero (also -0, read as 0), subnormal and non-finite values and longer ones go through the text.
double ReadBackNumber(double value) {
  const double magnitude = std::fabs(value);
  if (std::isfinite(magnitude) && magnitude >= std::numeric_limits<double>::min()) {
    char buf[32];
    const char* end = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific).ptr;
    int digits = 0;
    for (const char* p = buf; p != end && *p != 'e'; ++p) digits += *p != '.' ? 1 : 0;
    if (digits <= 15) return value;
  }
  return LeadingNumber(InvariantText(value));
}

}  // namespace

double FeeNumber(const automation::Variant& value) {
  switch (value.Type()) {
    case automation::VariantType::Empty: return 0;
    case automation::VariantType::Integer:
    case automation::VariantType::Long:
    case automation::VariantType::Double: return ReadBackNumber(value.ToDouble());
    default: return LeadingNumber(value.ToString());  // "True" reads 0; an object is a type mismatch
  }
}

}  // namespace vexil::reports
