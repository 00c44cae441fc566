#include "reports/common/progress.h"

namespace vexil::reports {

namespace {
ProgressHook& Hook() {
  static ProgressHook hook;
  return hook;
}
}  // namespace

void SetProgressHook(ProgressHook hook) { Hook() = std::move(hook); }

void ReportProgress(std::string_view report, int32_t bill, int32_t total) {
  if (Hook()) Hook()(report, bill, total);
}

}  // namespace vexil::reports
