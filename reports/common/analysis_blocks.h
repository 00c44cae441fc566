// Block replication as both analysis reports need it beyond the document steps: an entry that
// would start below the table (the bill item's ChildCount was smaller than its printed entries)
// gets one more copy of the block, pasted at "end1", instead of being lost.
#pragma once

#include <cstdint>

#include "reports/common/analysis_table.h"
#include "word/word.h"

namespace vexil::reports {

// When row rowBase + 1 lies below the table, pastes the block once more at "end1". The clipboard
// must still hold the block copied for this bill (blockCopied says whether that copy succeeded;
// without it nothing is pasted). A table whose row count cannot be read gets no paste.
void PasteBlockIfEntryBelowTable(const AnalysisTable& target, const automation::Ref<word::Document>& doc,
                                 bool blockCopied, int32_t rowBase);

}  // namespace vexil::reports
