/*
 * Copies text between BSTRs and UTF-8 strings, leaving the encoding work to the platform helpers.
 */
#include "windows/com/bridge/text_conversion.h"

#include <new>

#include "platform/windows/text_encoding.h"

namespace vexil::com {

std::string Utf8FromBstr(BSTR text) {
  if (!text) return {};
  // Taking the BSTR's stored length keeps text after an embedded null character.
  return platform::Utf8FromWide(std::wstring_view(text, SysStringLen(text)));
}

BSTR BstrFromUtf8(std::string_view text) {
  const std::wstring wide = platform::WideFromUtf8(text);
  BSTR result = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
  if (!result) throw std::bad_alloc();
  return result;
}

}  // namespace vexil::com
