// MsgBox in the window: a Qt message box with the style's icon and an OK button, modal over
// the active window.
#pragma once

#include "automation/platform.h"

namespace vexil::dialog {

class QtMessageBox : public automation::MessageBoxService {
 public:
  void Show(std::string_view prompt, int32_t style, std::string_view title) override;
};

}  // namespace vexil::dialog
