// A report that cannot produce its document (no Word instance, a template that does not open)
// says so: a message box for the user, and a record the program turns into its exit status.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vexil::reports {

struct ReportFailure {
  std::string report;  // the generator, e.g. "ExportQDFX1"
  std::string reason;  // one line for the user
};

// Shows the reason in a message box (information icon, OK) and records it.
void ReportFailed(std::string_view report, std::string_view reason);
// The failures recorded since the last call, oldest first; clears the record.
std::vector<ReportFailure> TakeReportFailures();

}  // namespace vexil::reports
