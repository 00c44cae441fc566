// Progress of a long report, for a host that shows it: the generator calls ReportProgress once
// per bill item it starts. Without a hook nothing happens.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace vexil::reports {

using ProgressHook = std::function<void(std::string_view report, int32_t bill, int32_t total)>;

void SetProgressHook(ProgressHook hook);
void ReportProgress(std::string_view report, int32_t bill, int32_t total);

}  // namespace vexil::reports
