// The fee codes a line of the installation analysis and calculation shows, in column order.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace vexil::reports {

inline constexpr std::array<std::string_view, 10> kInstallationFeeCodes{"RGF", "ZCF",  "FCF",  "JXF", "GLF",
                                                                        "LRF", "QZF1", "QZF2", "FXF", "SJF"};
inline constexpr size_t kLabourFee = 0;  // "RGF": a main-material line has none

}  // namespace vexil::reports
