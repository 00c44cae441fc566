/*
 * Reads one string value from the registry in two calls, one for its size and one for its text.
 */
#include "platform/user_settings.h"

#include <windows.h>

#include <vector>

#include "platform/windows/text_encoding.h"

namespace vexil::platform {

std::optional<std::string> UserSetting(std::string_view name) {
  const wchar_t* key = L"Software\\Vexil";
  const std::wstring value = WideFromUtf8(name);
  DWORD bytes = 0;
  if (RegGetValueW(HKEY_CURRENT_USER, key, value.c_str(), RRF_RT_REG_SZ, nullptr, nullptr, &bytes) !=
      ERROR_SUCCESS)
    return std::nullopt;
  // Four characters and their zero take 10 bytes and get 6 elements. A value that has outgrown the
  // size passed fails the second call and gives nullopt.
  std::vector<wchar_t> text(bytes / sizeof(wchar_t) + 1, L'\0');
  if (RegGetValueW(HKEY_CURRENT_USER, key, value.c_str(), RRF_RT_REG_SZ, nullptr, text.data(), &bytes) !=
      ERROR_SUCCESS)
    return std::nullopt;
  // The value ends at its first zero, which RegGetValueW always writes.
  return Utf8FromWide(std::wstring_view(text.data()));
}

}  // namespace vexil::platform
