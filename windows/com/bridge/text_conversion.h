// Text across the boundary: the runtime holds UTF-8, COM holds UTF-16 in BSTRs. The conversion
// itself is the platform's (platform/windows/text_encoding.h).
#pragma once

#include <windows.h>
// The COM headers need the base types windows.h declares.
#include <oleauto.h>

#include <string>
#include <string_view>

namespace vexil::com {

// A null BSTR is the empty text.
std::string Utf8FromBstr(BSTR text);
// A new BSTR the caller frees; throws std::bad_alloc when none can be allocated.
BSTR BstrFromUtf8(std::string_view text);

}  // namespace vexil::com
