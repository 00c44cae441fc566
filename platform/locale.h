// What the user's locale says that the runtime's texts follow.
#pragma once

#include <string_view>

namespace vexil::platform {

// The decimal separator of the user's locale, of any length ("٫" is two bytes), in UTF-8; empty
// when the system does not tell. Linux: LC_NUMERIC as the program set it ("." in C). Windows:
// the user's own setting (Region, Additional settings) read at every call through
// GetLocaleInfoEx, since a process hosting the component never sets the C runtime's locale from
// it and the user may change it. Valid until the next call on the same thread.
std::string_view DecimalSeparator();

enum class DisplayLanguage {
  kUnknown,  // the system does not say (Linux)
  kChinese,  // any Chinese user interface
  kOther,
};

// The user's display language: Windows' GetUserDefaultUILanguage; Linux kUnknown.
DisplayLanguage UserDisplayLanguage();

}  // namespace vexil::platform
