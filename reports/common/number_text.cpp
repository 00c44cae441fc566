#include "reports/common/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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
  std::string text;
  if (!std::isfinite(value)) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    text = buf;
  } else {
    // The value's 15 significant digits are rounded, not its binary expansion: 1.005, stored
    // as 1.00499999999999989..., gives 1.01 as its general text 1.005 says it should.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));  // d.dddddddddddddde±XX
    const std::string significant = std::string(1, buf[0]) + std::string(buf + 2, 14);
    const int exponent = std::atoi(std::strchr(buf, 'e') + 1);
    // The digits of |value| × 10^decimals, rounded half away from zero at the last one.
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
    text = (value < 0 && !zero ? "-" : "") + digits;
  }
  const char sep = automation::SystemDecimalSeparator();
  if (sep != '.')
    for (char& c : text)
      if (c == '.') c = sep;
  return text;
}

std::string SerialText(int32_t value) { return std::to_string(value); }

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
  // strtod would honour the locale's separator; parse a copy in which "." is the only one.
  std::string number(text.substr(start, end - start));
  const char sep = automation::SystemDecimalSeparator();
  if (sep != '.')
    for (char& c : number)
      if (c == '.') c = sep;
  return std::strtod(number.c_str(), nullptr);
}

double FeeNumber(const automation::Variant& value) {
  switch (value.Type()) {
    case automation::VariantType::Empty: return 0;
    case automation::VariantType::Integer:
    case automation::VariantType::Long:
    case automation::VariantType::Double: return LeadingNumber(InvariantText(value.ToDouble()));
    default: return LeadingNumber(value.ToString());  // "True" reads 0; an object is a type mismatch
  }
}

}  // namespace vexil::reports
