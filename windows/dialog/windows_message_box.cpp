/*
 * Maps a numeric style to Win32 flags, converts the UTF-8 texts and blocks until the box is
 * dismissed.
 */
#include "windows/dialog/windows_message_box.h"

#include "platform/windows/text_encoding.h"

namespace vexil::windows {

namespace {

// The icon is one number within these bits, not a set of flags: 48 is vbExclamation, although it
// contains the bits of 16 and 32.
constexpr int32_t kIconBits = 0x70;
constexpr int32_t vbCritical = 16, vbQuestion = 32, vbExclamation = 48;

}  // namespace

UINT MessageBoxFlags(int32_t style) {
  UINT flags = MB_OK | MB_SETFOREGROUND;
  switch (style & kIconBits) {
    case vbCritical: flags |= MB_ICONERROR; break;
    case vbQuestion: flags |= MB_ICONQUESTION; break;
    case vbExclamation: flags |= MB_ICONWARNING; break;
    case automation::vbInformation: flags |= MB_ICONINFORMATION; break;
    default: break;
  }
  return flags;
}

void WindowsMessageBox::Show(std::string_view prompt, int32_t style, std::string_view title) {
  HWND owner = owner_ ? owner_() : nullptr;
  const UINT flags = MessageBoxFlags(style) | (owner ? 0 : MB_TASKMODAL);
  MessageBoxW(owner, platform::WideFromUtf8(prompt).c_str(), platform::WideFromUtf8(title).c_str(), flags);
}

}  // namespace vexil::windows
