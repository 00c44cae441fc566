// The texts in which numbers reach Word, and the rule that reads a text back as a number.
//
// General texts use the system's decimal separator; the invariant form always uses ".".
// RoundHalfEven multiplies by 10^d in double arithmetic and treats only an exact .5 as a half,
// as the automation runtime's Round does (so Round(2.675, 2) is 2.68 and Round(1.015, 2) 1.01).
// FixedText rounds the value's 15 significant decimal digits, as a formatted number shows them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "automation/variant.h"

namespace vexil::reports {

// Shortest form with up to 15 significant digits: 3, 0.5, 12.5, 1E-05, 1.5E+15, -2.25.
std::string GeneralText(double value);
// The same with "." as decimal point whatever the locale.
std::string InvariantText(double value);
// Does the invariant form of the number hold a decimal point?
bool HasDecimalPoint(double value);

// value rounded to `digits` decimals, halves to the even neighbour (rnd2 for digits = 2).
double RoundHalfEven(double value, int digits);
// General text of the value rounded to two decimals: 0.125 gives 0.12, 0.375 gives 0.38.
std::string Rounded2Text(double value);

// Exactly `decimals` digits after the separator, halves away from zero, no grouping:
// 5 gives 5.00, 2.345 gives 2.35, 1.005 gives 1.01, -1.5 with 0 decimals gives -2. A value that
// rounds to zero prints without a sign.
std::string FixedText(double value, int decimals);

// An integer in general text (serial numbers, sequence numbers).
std::string SerialText(int32_t value);

// Leading-number rule: leading blanks skipped, then the longest prefix that forms a decimal
// number with "." as decimal point (sign, digits, fraction, and an exponent as in "1E-05");
// a text without one, or an empty text, reads as 0.
double LeadingNumber(std::string_view text);

// A fee table value (number, text or Empty) read by the leading-number rule. Numbers go
// through their invariant text, so the locale's separator cannot change the value.
double FeeNumber(const automation::Variant& value);

}  // namespace vexil::reports
