#include "automation/number_conversion.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/locale.h"

namespace vexil::automation {

namespace {

constexpr int kSignificant = 15;

// Reads to_chars' scientific form "d[.ddd]e±XX" of a non-negative value into digits/exponent.
void ReadScientific(const char* first, const char* last, SignificantDigits& out) {
  out.count = 0;
  const char* p = first;
  for (; p != last && *p != 'e'; ++p) {
    if (*p != '.') out.digits[out.count++] = *p;
  }
  int exponent = 0;
  const char* e = p + 1;
  const bool negative = *e == '-';
  for (++e; e != last; ++e) exponent = exponent * 10 + (*e - '0');
  out.exponent = negative ? -exponent : exponent;
}

// The integer part, the separator and the fraction of the %G layout without exponent.
void AppendPositional(std::string& text, const SignificantDigits& d) {
  if (d.exponent < 0) {
    text += "0.";
    text.append(static_cast<size_t>(-d.exponent - 1), '0');
    text.append(d.digits, static_cast<size_t>(d.count));
    return;
  }
  const int integerDigits = d.exponent + 1;
  if (d.count <= integerDigits) {
    text.append(d.digits, static_cast<size_t>(d.count));
    text.append(static_cast<size_t>(integerDigits - d.count), '0');
    return;
  }
  text.append(d.digits, static_cast<size_t>(integerDigits));
  text += '.';
  text.append(d.digits + integerDigits, static_cast<size_t>(d.count - integerDigits));
}

// d[.ddd]E±XX, at least two exponent digits.
void AppendExponential(std::string& text, const SignificantDigits& d) {
  text += d.digits[0];
  if (d.count > 1) {
    text += '.';
    text.append(d.digits + 1, static_cast<size_t>(d.count - 1));
  }
  text += 'E';
  text += d.exponent < 0 ? '-' : '+';
  char buf[8];
  const int magnitude = std::abs(d.exponent);
  const auto end = std::to_chars(buf, buf + sizeof buf, magnitude).ptr;
  if (magnitude < 10) text += '0';
  text.append(buf, end);
}

}  // namespace

SignificantDigits FifteenDigits(double value) {
  SignificantDigits d;
  value = std::fabs(value);
  if (value == 0) {
    d.digits[0] = '0';
    d.count = 1;
    return d;
  }
  char buf[40];
  // The shortest form that reads back as a normal value: when it has 15 digits or fewer, they
  // are also the value rounded to 15 (the value lies closer to them than half a 15-digit step).
  // A subnormal value has fewer bits than that, so only the rounding says.
  std::to_chars_result result{};
  if (value >= std::numeric_limits<double>::min()) {
    result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    ReadScientific(buf, result.ptr, d);
  }
  if (d.count == 0 || d.count > kSignificant) {
    result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, kSignificant - 1);
    ReadScientific(buf, result.ptr, d);
  }
  while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
  return d;
}

std::string InvariantNumberText(double value) {
  if (value == 0) return "0";  // also -0
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  const SignificantDigits d = FifteenDigits(value);
  std::string text;
  if (value < 0) text += '-';
  if (d.exponent < -4 || d.exponent >= kSignificant) {
    AppendExponential(text, d);
  } else {
    AppendPositional(text, d);
  }
  return text;
}

std::string CStr(double value) { return WithSystemSeparator(InvariantNumberText(value)); }

std::string_view SystemDecimalSeparator() {
  const std::string_view separator = platform::DecimalSeparator();
  return separator.empty() ? std::string_view(".") : separator;
}

std::string WithSystemSeparator(std::string text) {
  const std::string_view separator = SystemDecimalSeparator();
  if (separator == ".") return text;
  const size_t point = text.find('.');
  if (point != std::string::npos) text.replace(point, 1, separator);
  return text;
}

}  // namespace vexil::automation
