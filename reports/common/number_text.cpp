#include "reports/common/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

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
  const double scale = Pow10(decimals);
  const double y = value * scale;
  std::string text;
  if (!std::isfinite(y) || std::fabs(y) >= kNoFraction) {
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    text = buf;
    const char sep = automation::SystemDecimalSeparator();
    for (char& c : text)
      if (c == sep) c = '.';
  } else {
    const double r = std::round(y);  // halves away from zero
    const bool negative = r < 0;
    std::string digits = std::to_string(static_cast<long long>(std::fabs(r)));
    if (static_cast<int>(digits.size()) <= decimals)
      digits.insert(0, static_cast<size_t>(decimals) + 1 - digits.size(), '0');
    if (decimals > 0) digits.insert(digits.size() - static_cast<size_t>(decimals), ".");
    text = (negative ? "-" : "") + digits;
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
