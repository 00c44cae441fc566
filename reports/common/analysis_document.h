// The document steps of the two analysis reports on "report.rep": each bill item gets its own
// template document whose seven-row block ("start" to "end") is pasted at "end1" once per
// further entry, whose header bookmarks are filled, and whose whole story is then appended to
// the collector document. Every Word or host call is one statement under skip-on-error handling.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "reports/common/analysis_table.h"
#include "word/word.h"

namespace vexil::reports {

inline constexpr std::string_view kAnalysisTemplate = "report.rep";

// Word's description of the error that made a document step fail, for the user's message.
struct StepFailure {
  std::string description;
};

// Documents.Add() for the collector, then Visible = True. Nothing (and the failure) when Word
// refuses the document.
automation::Ref<word::Document> AddCollectorDocument(const automation::Ref<word::Application>& app,
                                                     StepFailure& failure);

// Documents.Add(templatePath), then ActiveDocument as the bill's document. Nothing when the
// template does not open; the caller then stops, since ActiveDocument would be another document.
automation::Ref<word::Document> AddTemplateDocument(const automation::Ref<word::Application>& app,
                                                    const std::string& templatePath, StepFailure& failure);

// Range(start of "start", end of "end").Copy: the block goes to the clipboard.
void CopyBlock(const automation::Ref<word::Document>& doc);

// Selects "end1" and pastes the copied block blockCount - 1 times (nothing for blockCount <= 1).
void PasteBlocks(const AnalysisTable& target, const automation::Ref<word::Document>& doc, int32_t blockCount);

// When an entry's first row r + 1 lies below the table (the bill item's ChildCount was smaller
// than its printed entries), pastes one more copy of the block at "end1" so the entry gets rows.
// The clipboard still holds the block copied for this bill.
void PasteBlockIfEntryBelowTable(const AnalysisTable& target, const automation::Ref<word::Document>& doc,
                                 int32_t rowBase);

// Bookmarks.Item(name).Range.Text = value(); a failing read or write leaves the template's text.
void SetHeaderBookmark(const automation::Ref<word::Document>& doc, std::string_view name,
                       const std::function<std::string()>& value);

// WholeStory and Copy on the bill's (active) document, collector Activate and Paste, then the
// bill's document is closed without saving and released.
void AppendToCollector(const automation::Ref<word::Application>& app, automation::Ref<word::Document>& billDoc,
                       const automation::Ref<word::Document>& collector);

}  // namespace vexil::reports
