// Progress of the reports on standard error, for a person watching a terminal: one line per
// report, rewritten as its bills go by ("岚澄大厦...: 清单 3/25"). Installed only when standard
// error is a terminal.
#pragma once

namespace vexil::app {

// Installs the progress hook when standard error is a terminal; otherwise leaves it empty.
void InstallProgressPrinter();

}  // namespace vexil::app
