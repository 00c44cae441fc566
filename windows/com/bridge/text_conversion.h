// Text across the boundary: the runtime holds UTF-8, COM holds UTF-16 (BSTR).
#pragma once

#include <oleauto.h>
#include <windows.h>

#include <string>
#include <string_view>

namespace vexil::com {

std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);
// A null BSTR is the empty text.
std::string Utf8FromBstr(BSTR text);
// A new BSTR the caller frees; throws std::bad_alloc when none can be allocated.
BSTR BstrFromUtf8(std::string_view text);

}  // namespace vexil::com
