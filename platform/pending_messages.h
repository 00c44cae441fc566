// The yield to the system's window messages that DoEvents makes when no toolkit hook is installed
// (automation/platform.h).
#pragma once

namespace vexil::platform {

// Windows: runs the window messages already queued for the calling thread; a WM_QUIT among them
// is put back for the host's own message loop and ends the run. Linux: there is no system
// message queue (a toolkit installs its own hook), so it does nothing.
void RunPendingMessages();

}  // namespace vexil::platform
