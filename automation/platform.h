// The user-interface services of the platform that the component calls: the message box and
// the yield to pending window messages. The program (or a test) installs implementations;
// without one the message box writes to standard error and DoEvents runs the system's
// pending messages (platform/pending_messages.h: nothing on Linux).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vexil::automation {

// Message box styles, as combined flags.
inline constexpr int32_t vbOKOnly = 0;
inline constexpr int32_t vbInformation = 64;

// The component's default title for a message box given no caption.
inline constexpr std::string_view kApplicationTitle = "Vexil";

class MessageBoxService {
 public:
  virtual ~MessageBoxService() = default;
  virtual void Show(std::string_view prompt, int32_t style, std::string_view title) = 0;
};

// The service in use; nullptr restores the standard-error one. Not owned.
void SetMessageBoxService(MessageBoxService* service);
// MsgBox prompt, style[, title]: an empty title shows kApplicationTitle.
void MsgBox(std::string_view prompt, int32_t style, std::string_view title = {});

// Lets pending user-interface messages run once (DoEvents). The hook may be empty: then
// platform::RunPendingMessages() runs.
void SetDoEventsHook(std::function<void()> hook);
void DoEvents();

}  // namespace vexil::automation
