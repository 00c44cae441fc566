/*
 * Answers the naming questions by Windows' rules, comparing text only and never asking the file
 * system.
 */
#include "platform/file_names.h"

#include <cctype>
#include <string>

namespace vexil::platform {

char PathSeparator() { return '\\'; }

bool IsReservedInFileName(char c) {
  for (char reserved : std::string_view("\\:*?\"<>|"))
    if (c == reserved) return true;
  return false;
}

bool IsDeviceName(std::string_view name) {
  // Without a dot find gives npos and substr keeps the whole name.
  std::string base(name.substr(0, name.find('.')));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  for (char& c : base) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL") return true;
  // Exactly one digit from 1 to 9 counts: "lpt1.txt" is a device, "COM10" and "COM0" are not.
  return base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) && base[3] >= '1' &&
         base[3] <= '9';
}

}  // namespace vexil::platform
