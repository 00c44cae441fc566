// Number to text as the automation runtime converts it (a Double variant read as a String).
//
// 15 significant digits, no trailing zeros, exponent form from 1E15 up and below 0.0001
// ("1E-05", "1.5E+15"); -0 gives "0". CStr uses the system's decimal separator, Invariant "."
#pragma once

#include <string>

namespace vexil::automation {

std::string InvariantNumberText(double value);
std::string CStr(double value);

// The decimal separator of the user's locale (LC_NUMERIC as the program set it), "." in C.
char SystemDecimalSeparator();

}  // namespace vexil::automation
