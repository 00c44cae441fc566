// Windows only: text between the component's UTF-8 strings and the Windows API's UTF-16 and
// ANSI code page. Every layer converts through these, never through MultiByteToWideChar or
// WideCharToMultiByte of its own. Invalid UTF-8 turns into U+FFFD; characters the ANSI code page
// lacks into its default character ("?"). They raise std::bad_alloc for lack of memory and
// std::length_error for a text of more than INT_MAX units, which the system cannot convert in
// one call; nothing else.
#pragma once

#include <string>
#include <string_view>

namespace vexil::platform {

std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);
// The system's ANSI code page (CP_ACP), the text code page of files such as Errlist.log.
std::string AnsiFromUtf8(std::string_view text);

}  // namespace vexil::platform
