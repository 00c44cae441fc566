// MsgBox on Windows: MessageBoxW with the style's icon and an OK button. While the report
// dialog is up the box is modal over it; otherwise it has no owner and stays above the host's
// windows (task-modal).
#pragma once

#include <windows.h>

#include <functional>

#include "automation/platform.h"

namespace vexil::windows {

// The MessageBoxW flags of a message box style: its icon bits (vbInformation gives
// MB_ICONINFORMATION), and always the one OK button the component's boxes have.
UINT MessageBoxFlags(int32_t style);

class WindowsMessageBox : public automation::MessageBoxService {
 public:
  void Show(std::string_view prompt, int32_t style, std::string_view title) override;
  // The window that owns the boxes, asked at each box; empty or nullptr: none.
  void SetOwner(std::function<HWND()> owner) { owner_ = std::move(owner); }

 private:
  std::function<HWND()> owner_;
};

}  // namespace vexil::windows
