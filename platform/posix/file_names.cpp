/*
 * Linux names no devices and reserves no further characters, so the answers are constants.
 */
#include "platform/file_names.h"

namespace vexil::platform {

char PathSeparator() { return '/'; }

bool IsReservedInFileName(char) { return false; }

bool IsDeviceName(std::string_view) { return false; }

}  // namespace vexil::platform
