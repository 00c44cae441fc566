// The user's Word choice as the platform keeps it: a registry value on Windows, none elsewhere.
#include "word_choice/word_choice.h"

#ifdef _WIN32
#include <windows.h>

#include <vector>
#endif

namespace vexil::word {

#ifdef _WIN32

std::optional<std::string> UserWordSetting() {
  DWORD bytes = 0;
  const wchar_t* key = L"Software\\Vexil";
  if (RegGetValueW(HKEY_CURRENT_USER, key, L"Word", RRF_RT_REG_SZ, nullptr, nullptr, &bytes) != ERROR_SUCCESS)
    return std::nullopt;
  std::vector<wchar_t> text(bytes / sizeof(wchar_t) + 1, L'\0');
  if (RegGetValueW(HKEY_CURRENT_USER, key, L"Word", RRF_RT_REG_SZ, nullptr, text.data(), &bytes) !=
      ERROR_SUCCESS)
    return std::nullopt;
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), -1, nullptr, 0, nullptr, nullptr);
  if (length <= 1) return std::string();
  std::string value(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), -1, value.data(), length, nullptr, nullptr);
  value.pop_back();  // the terminating zero
  return value;
}

#else

std::optional<std::string> UserWordSetting() { return std::nullopt; }

#endif

}  // namespace vexil::word
