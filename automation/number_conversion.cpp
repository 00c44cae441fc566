#include "automation/number_conversion.h"

#include <clocale>
#include <cmath>
#include <cstdio>

namespace vexil::automation {

std::string InvariantNumberText(double value) {
  if (value == 0) return "0";  // also -0
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buf[40];
  // %.15G gives the trimmed, exponent-switching form directly; force "." whatever the locale.
  std::snprintf(buf, sizeof buf, "%.15G", value);
  std::string text(buf);
  const char sep = SystemDecimalSeparator();
  if (sep != '.')
    for (char& c : text)
      if (c == sep) c = '.';
  return text;
}

std::string CStr(double value) {
  std::string text = InvariantNumberText(value);
  const char sep = SystemDecimalSeparator();
  if (sep != '.')
    for (char& c : text)
      if (c == '.') c = sep;
  return text;
}

char SystemDecimalSeparator() {
  const std::lconv* lc = std::localeconv();
  return (lc && lc->decimal_point && lc->decimal_point[0]) ? lc->decimal_point[0] : '.';
}

}  // namespace vexil::automation
