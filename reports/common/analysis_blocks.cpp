/*
 * Grows a bill's table by one pasted block when the next entry has no row left to start in.
 */
#include "reports/common/analysis_blocks.h"

#include <optional>

#include "reports/common/document_steps.h"
#include "reports/common/skip_on_error.h"

namespace vexil::reports {

void PasteBlockIfEntryBelowTable(const AnalysisTable& target, const automation::Ref<word::Document>& doc,
                                 bool blockCopied, int32_t rowBase) {
  if (!blockCopied) return;
  std::optional<int32_t> rows;
  Statement([&] { rows = target.table->Rows()->Count(); });
  if (!rows || rowBase + 1 <= *rows) return;
  // A count of 2 makes one paste, since PasteBlocks pastes blockCount - 1 times.
  reports::PasteBlocks(target.app, doc, "end1", 2);
}

}  // namespace vexil::reports
