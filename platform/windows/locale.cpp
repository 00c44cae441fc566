#include "platform/locale.h"

#include <windows.h>

#include <cstring>

#include "platform/windows/text_encoding.h"

namespace vexil::platform {

std::string_view DecimalSeparator() {
  // A plain buffer: nothing to destroy when a thread ends.
  thread_local char setting[32];
  setting[0] = '\0';
  wchar_t wide[8] = {};
  const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, wide, 8);
  if (length <= 1) return {};
  try {
    const std::string utf8 = Utf8FromWide(std::wstring_view(wide, static_cast<size_t>(length - 1)));
    if (utf8.size() >= sizeof setting) return {};
    std::memcpy(setting, utf8.data(), utf8.size());
    setting[utf8.size()] = '\0';
  } catch (...) {
    return {};  // out of memory: as if the system did not tell
  }
  return std::string_view(setting);
}

DisplayLanguage UserDisplayLanguage() {
  return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_CHINESE ? DisplayLanguage::kChinese
                                                                   : DisplayLanguage::kOther;
}

}  // namespace vexil::platform
