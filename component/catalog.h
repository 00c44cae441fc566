// The report catalog: the four reports the dialog offers, in the order a run produces them.
#pragma once

#include <array>
#include <string_view>

namespace vexil::component {

struct CatalogEntry {
  std::string_view key;        // what Export accepts, compared exactly
  std::string_view title;      // the dialog's node text
  std::string_view generator;  // the clsVexil method Export calls (keys and names are offset by one)
};

inline constexpr std::array<CatalogEntry, 4> kReportCatalog{{
    {"QDFX", "岚澄大厦综合单价分析表(装饰工程)", "ExportQDFX1"},
    {"QDFX1", "岚澄大厦综合单价分析表(安装工程)", "ExportQDFX2"},
    {"QDFX2", "岚澄大厦综合单价计算表(安装工程)", "ExportQDFX3"},
    {"QDFXBJHZ", "岚澄大厦工程量清单报价汇总表(安装工程)", "ExportQDFXHZ"},
}};

}  // namespace vexil::component
