/*
 * Carries one bill's document from creation through block copying, pasting and header filling to
 * its transfer into the collector. The steps communicate through Word's clipboard and selection,
 * so CopyBlock must run before the pastes, and nothing else may be copied in between.
 * AppendToCollector comes last, since it overwrites the clipboard and closes the bill's document.
 * The two Add functions hand a refused document back to the caller, while the later steps pass
 * over a failing call and go on.
 */
#include "reports/common/analysis_document.h"

#include <optional>

#include "reports/common/skip_on_error.h"

namespace vexil::reports {

using automation::AutomationError;
using automation::Ref;

Ref<word::Document> AddCollectorDocument(const Ref<word::Application>& app, StepFailure& failure) {
  Ref<word::Document> collector;
  try {
    collector = app->Documents()->Add();
  } catch (const AutomationError& error) {
    failure.description = error.Description();
    return nullptr;
  }
  // Showing the window is optional: if it fails, the collector is still returned.
  Statement([&] { app->SetVisible(true); });
  return collector;
}

Ref<word::Document> AddTemplateDocument(const Ref<word::Application>& app, const std::string& templatePath,
                                        StepFailure& failure) {
  try {
    app->Documents()->Add(templatePath);
  } catch (const AutomationError& error) {
    failure.description = error.Description();
    return nullptr;
  }
  Ref<word::Document> doc;
  // A failure here also returns Nothing but leaves `failure` untouched, so success is told by the
  // returned document and not by the description.
  Statement([&] { doc = app->ActiveDocument(); });
  return doc;
}

void CopyBlock(const Ref<word::Document>& doc) {
  int32_t start = 0;
  int32_t end = 0;
  Statement([&] { start = doc->Bookmarks()->Item("start")->Start(); });
  Statement([&] { end = doc->Bookmarks()->Item("end")->End(); });
  Statement([&] { doc->Range(start, end)->Copy(); });
}

void PasteBlocks(const AnalysisTable& target, const Ref<word::Document>& doc, int32_t blockCount) {
  Statement([&] { doc->Bookmarks()->Item("end1")->Select(); });
  // Counting starts at 1 because the template already holds the first block: blockCount 3 pastes
  // twice.
  for (int32_t k = 1; k < blockCount; ++k) Statement([&] { target.app->Selection()->Paste(); });
}

void PasteBlockIfEntryBelowTable(const AnalysisTable& target, const Ref<word::Document>& doc, int32_t rowBase) {
  // Optional rather than 0, because a failed read taken as 0 rows would look like a missing row
  // and cause a paste.
  std::optional<int32_t> rows;
  Statement([&] { rows = target.table->Rows()->Count(); });
  if (!rows || rowBase + 1 <= *rows) return;
  PasteBlocks(target, doc, 2);
}

void SetHeaderBookmark(const Ref<word::Document>& doc, std::string_view name,
                       const std::function<std::string()>& value) {
  Statement([&] { doc->Bookmarks()->Item(name)->Range()->SetText(value()); });
}

void AppendToCollector(const Ref<word::Application>& app, Ref<word::Document>& billDoc,
                       const Ref<word::Document>& collector) {
  Statement([&] { app->Selection()->WholeStory(); });
  Statement([&] { app->Selection()->Copy(); });
  // The selection belongs to the application, not to a document, so the collector has to become
  // active after the copy and before the paste; otherwise the paste would land in the bill's
  // document.
  Statement([&] { collector->Activate(); });
  Statement([&] { app->Selection()->Paste(); });
  Statement([&] { billDoc->Close(false); });
  // billDoc is the caller's own reference, so this empties it there too, even when Close failed.
  billDoc.reset();
}

}  // namespace vexil::reports
