// What DoEvents does when no hook is installed (automation/platform.h). On Windows it runs the
// window messages already queued for the calling thread, as the platform's DoEvents does; on
// Linux there is no system message queue (a toolkit installs its own hook) and it does nothing.
#pragma once

namespace vexil::automation {

void RunPendingMessages();

}  // namespace vexil::automation
