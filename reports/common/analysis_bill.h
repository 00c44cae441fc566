// One bill item's document in the decoration and the whole-project analysis: both print every
// bill item into its own copy of "report.rep" the same way and differ only in the figure the
// "BillSum" bookmark shows and in how a quota item's or a main-material entry's block is written.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "host/project_model.h"
#include "reports/common/analysis_table.h"
#include "reports/common/report_context.h"
#include "word/word.h"

namespace vexil::reports {

// A block writer starts below row rowBase, advances rowBase to the block's last row and the
// serial number by one for the entry it prints.
template <class Entry>
using BlockWriter = std::function<void(const AnalysisTable& target, int32_t& rowBase, int32_t& serial,
                                       const automation::Ref<Entry>& entry)>;

// What one analysis report does its own way.
struct AnalysisBillRules {
  std::string_view report;  // the generator's name, under which failures are reported
  std::function<double(const automation::Ref<host::BillItem>& bill)> billSum;  // shown in general text
  BlockWriter<host::QuotaItem> quotaBlock;
  BlockWriter<host::MaterialEntry> materialBlock;
};

// Bill item b of context.mBills into a new template document, appended to the collector:
// template document, block copy, table 1, the bill item, its ChildCount, ChildCount - 1 block
// pastes at "end1", the header bookmarks (PrjName, BillName, BillCode, BillUnit, BillSum), the
// children's blocks in order (a quota item or main-material entry whose block would start below
// the table gets one more paste first; other kinds take no block), the collector append. Every
// Word and host call is its own skip-on-error statement. False when the template did not open:
// that is reported under rules.report, nothing is written, and the caller must stop.
bool PrintAnalysisBill(const ReportContext& context, const automation::Ref<word::Application>& app,
                       const automation::Ref<word::Document>& collector, int32_t b,
                       const AnalysisBillRules& rules);

}  // namespace vexil::reports
