// The keys of the estimate that the reports read where the estimate could hold any: the fee
// codes they look up in fee tables, the fee-line names the decoration analysis writes a row
// for, and the project captions they print. A key outside these reaches no form, which is why
// the program warns about one (a misspelt "RGF" would print 0 where the labour fee belongs).
#pragma once

#include <array>
#include <string_view>

namespace vexil::reports {

// Looked up in the fee tables of groups, quota items and main-material entries.
inline constexpr std::array<std::string_view, 14> kFeeCodesRead{
    "RGF", "ZCF", "FCF", "JXF", "GLF", "LRF", "QZF", "QZF1", "QZF2", "FXF", "SJF", "SUM", "GDF", "AZF"};

// A quota item's fee lines that the decoration analysis writes, by their name; the
// whole-project analysis reads the same lines by their position.
inline constexpr std::array<std::string_view, 9> kQuotaFeeNamesRead{
    "人工费", "主材费", "辅材费", "材料费", "机械费", "管理费", "利润费", "强制性费用", "堤防费及税金"};

// The project's captions the reports print.
inline constexpr std::array<std::string_view, 1> kCaptionsRead{"工程名称"};

}  // namespace vexil::reports
