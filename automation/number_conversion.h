// Number to text as the automation runtime converts it (a Double variant read as a String).
//
// 15 significant digits, no trailing zeros, exponent form from 1E15 up and below 0.0001
// ("1E-05", "1.5E+15"); -0 gives "0". CStr uses the system's decimal separator, Invariant ".".
// The digits are the correctly rounded ones of the binary value (as printf's %.15G gives them),
// found without the C library's locale-dependent formatting.
#pragma once

#include <string>
#include <string_view>

namespace vexil::automation {

std::string InvariantNumberText(double value);
std::string CStr(double value);

// A finite value's magnitude rounded to 15 significant digits: digits[0..count) with no trailing
// zeros (count >= 1; "0" for zero) and the decimal exponent of the first digit, so that
// |value| ~ 0.digits × 10^(exponent + 1). 999999999999999.5 gives "1", exponent 15.
struct SignificantDigits {
  char digits[17];
  int count = 0;
  int exponent = 0;
};
SignificantDigits FifteenDigits(double value);

// The decimal separator of the user's locale, of any length ("٫" is two bytes), in UTF-8: on
// Linux LC_NUMERIC as the program set it ("." in C), on Windows the user's setting read through
// GetLocaleInfoEx ("." when it cannot be read). Valid until the next call on the same thread.
std::string_view SystemDecimalSeparator();

// A number text with its "." replaced by the system's decimal separator.
std::string WithSystemSeparator(std::string text);

}  // namespace vexil::automation
