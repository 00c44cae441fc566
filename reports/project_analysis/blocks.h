// The blocks of the whole-project analysis table. Unlike the decoration analysis, the fee
// bases come from the quota item's fee lines by position (1, 2, 3 and 5), the amounts from the
// item's own members, every resource line shows its rate, the mandatory fee is "GDF", and the
// embankment fee and taxes are computed at 3.54 % of the unrounded fees.
#pragma once

#include <cstdint>

#include "host/project_model.h"
#include "reports/common/analysis_table.h"

namespace vexil::reports::project {

inline constexpr double kEmbankmentAndTaxRate = 0.0354;

// Writes the quota item's block below rowBase; advances rowBase to the block's last row
// (rowBase + i + j + k + 4) and serial by one.
void FillQuotaBlock(const AnalysisTable& target, int32_t& rowBase, int32_t& serial,
                    const automation::Ref<host::QuotaItem>& item);

// Writes a main-material entry's seven-row block in reduced form; advances rowBase by 7 and
// serial by one.
void FillMaterialBlock(const AnalysisTable& target, int32_t& rowBase, int32_t& serial,
                       const automation::Ref<host::MaterialEntry>& entry);

}  // namespace vexil::reports::project
