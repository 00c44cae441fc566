// Progress of a long report, for a host that shows it: the generator calls ReportProgress once
// per item it starts, saying what it counts (bill items, or the summary's divisions). Without a
// hook nothing happens.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace vexil::reports {

enum class ProgressUnit { kBill, kDivision };

using ProgressHook =
    std::function<void(std::string_view report, int32_t done, int32_t total, ProgressUnit unit)>;

void SetProgressHook(ProgressHook hook);
void ReportProgress(std::string_view report, int32_t done, int32_t total,
                    ProgressUnit unit = ProgressUnit::kBill);

}  // namespace vexil::reports
