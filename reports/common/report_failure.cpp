/*
 * Keeps one process-wide list of failures; a reason is shown first and recorded once the message
 * box call returns.
 */
#include "reports/common/report_failure.h"

#include <utility>

#include "automation/platform.h"

namespace vexil::reports {

namespace {
std::vector<ReportFailure>& Failures() {
  static std::vector<ReportFailure> failures;
  return failures;
}
}  // namespace

void ReportFailed(std::string_view report, std::string_view reason) {
  automation::MsgBox(reason, automation::vbOKOnly | automation::vbInformation);
  Failures().push_back({std::string(report), std::string(reason)});
}

// Moves the list out and leaves an empty one, so no failure is handed over twice.
std::vector<ReportFailure> TakeReportFailures() { return std::exchange(Failures(), {}); }

}  // namespace vexil::reports
