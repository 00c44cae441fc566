/*
 * Keeps a single hook for the whole process, created empty on first use; SetProgressHook replaces
 * it and ReportProgress calls it synchronously.
 */
#include "reports/common/progress.h"

namespace vexil::reports {

namespace {
ProgressHook& Hook() {
  static ProgressHook hook;
  return hook;
}
}  // namespace

// Passing an empty hook switches reporting off again.
void SetProgressHook(ProgressHook hook) { Hook() = std::move(hook); }

void ReportProgress(std::string_view report, int32_t done, int32_t total, ProgressUnit unit) {
  if (Hook()) Hook()(report, done, total, unit);
}

}  // namespace vexil::reports
