// The blocks of the decoration analysis table: one per quota item or main-material entry of a
// bill item, starting below row base r. Fee rows are chosen by the fee line's name, the material
// fee shows "CLF" with ZCF + FCF, and only machine lines show their rate.
#pragma once

#include <cstdint>

#include "host/project_model.h"
#include "reports/common/analysis_table.h"

namespace vexil::reports::decoration {

// Writes the quota item's block below rowBase and returns its height i + j + k + 4; the serial
// number is printed in the entry line and advanced by one. A Nothing item still takes 7 rows.
int32_t FillQuotaBlock(const AnalysisTable& target, int32_t rowBase, int32_t& serial,
                       const automation::Ref<host::QuotaItem>& item);

// Writes a main-material entry's seven-row block (no row added, nothing merged); returns 7.
int32_t FillMaterialBlock(const AnalysisTable& target, int32_t rowBase, int32_t& serial,
                          const automation::Ref<host::MaterialEntry>& entry);

}  // namespace vexil::reports::decoration
