/*
 * Converts between UTF-8, UTF-16 and the ANSI code page. Each conversion calls the system twice,
 * first to measure the result and then to fill a string of just that size. Lengths are passed
 * explicitly, so no closing zero is counted or needed: "é" is one UTF-16 unit and gives a size of
 * 2 in UTF-8.
 */
#include "platform/windows/text_encoding.h"

#include <windows.h>

#include <climits>
#include <stdexcept>

namespace vexil::platform {

namespace {

// The API counts in int: a longer text would be cut short, so it is refused whole.
int Length(size_t size) {
  if (size > static_cast<size_t>(INT_MAX)) throw std::length_error("text too long to convert");
  return static_cast<int>(size);
}

std::string Narrow(UINT codePage, std::wstring_view text) {
  // The system treats a length of 0 as an error, so empty text is answered here.
  if (text.empty()) return {};
  const int size =
      WideCharToMultiByte(codePage, 0, text.data(), Length(text.size()), nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(codePage, 0, text.data(), Length(text.size()), result.data(), size, nullptr, nullptr);
  return result;
}

}  // namespace

std::wstring WideFromUtf8(std::string_view text) {
  if (text.empty()) return {};
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), Length(text.size()), nullptr, 0);
  std::wstring result(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), Length(text.size()), result.data(), size);
  return result;
}

std::string Utf8FromWide(std::wstring_view text) { return Narrow(CP_UTF8, text); }

std::string AnsiFromUtf8(std::string_view text) { return Narrow(CP_ACP, WideFromUtf8(text)); }

}  // namespace vexil::platform
