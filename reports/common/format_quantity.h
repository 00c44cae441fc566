// The quantity text of the installation reports, for bill and line quantities alike.
#pragma once

#include <string>
#include <string_view>

namespace vexil::reports {

// A whole quantity (no "." in its invariant form) gets 3 decimals whatever the unit; otherwise
// tonnes ("t", "吨") get 3 decimals, count units ("个", "套", "台次", ...) are rounded to a whole
// number with halves to even and get 3 decimals, and every other unit gets 2 decimals. Units
// compare exactly, so "T" is no tonne. Decimals use the system's separator.
std::string FormatQuantity(double quantity, std::string_view unit);

}  // namespace vexil::reports
