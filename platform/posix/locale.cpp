/*
 * Takes the decimal separator from the C library's current locale; the display language is always
 * reported as unknown.
 */
#include "platform/locale.h"

#include <langinfo.h>

namespace vexil::platform {

std::string_view DecimalSeparator() {
  const char* separator = nl_langinfo(RADIXCHAR);
  return separator ? std::string_view(separator) : std::string_view();
}

DisplayLanguage UserDisplayLanguage() { return DisplayLanguage::kUnknown; }

}  // namespace vexil::platform
