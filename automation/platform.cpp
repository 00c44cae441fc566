/*
 * Sends message boxes and DoEvents to what the program installed, or else to standard error and
 * the platform's queued messages.
 */
#include "automation/platform.h"

#include <cstdio>

#include "platform/pending_messages.h"

namespace vexil::automation {

namespace {

class StandardErrorMessageBox : public MessageBoxService {
 public:
  void Show(std::string_view prompt, int32_t, std::string_view title) override {
    // A string_view need not end in a null character, so the precision bounds each text.
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(title.size()), title.data(),
                 static_cast<int>(prompt.size()), prompt.data());
  }
};

StandardErrorMessageBox g_stderr_box;
// Never null, so MsgBox calls through it unchecked.
MessageBoxService* g_box = &g_stderr_box;
std::function<void()> g_do_events;

}  // namespace

void SetMessageBoxService(MessageBoxService* service) { g_box = service ? service : &g_stderr_box; }

void MsgBox(std::string_view prompt, int32_t style, std::string_view title) {
  g_box->Show(prompt, style, title.empty() ? kApplicationTitle : title);
}

void SetDoEventsHook(std::function<void()> hook) { g_do_events = std::move(hook); }

void DoEvents() {
  if (g_do_events) g_do_events();
  else platform::RunPendingMessages();
}

}  // namespace vexil::automation
