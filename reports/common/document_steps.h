// The document steps every report builds its output with: obtaining Word, the collector and
// template documents, block replication, header bookmarks, the collector and merge appends and
// the release. They are pieces, to be called in the order each report gives.
//
// Every Word or host call is its own skip-on-error statement (automation::Statement): a call that
// fails has no effect and the next one runs. Where running on after a failure would write foreign
// content or lose the report's content, the dependent calls are left out instead:
// - a paste runs only when the copy it pastes succeeded (the clipboard would otherwise hold what
//   was copied before, e.g. the previous bill), and an append's paste only when its target
//   document could be activated (it would otherwise land in the document just copied);
// - a document is closed after an append only when its content was pasted (closing it without
//   saving would otherwise lose it);
// - the pastes of a block run only when their target bookmark could be selected.
// The steps that create something (Word, a document) report their failure to the caller, who
// must then stop: a report writes only into documents it created.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "automation/collection.h"
#include "host/project_model.h"
#include "word/merge_run.h"
#include "word/word.h"

namespace vexil::reports {

// Word's number and text when a creating step failed.
struct StepFailure {
  int32_t number = 0;
  std::string description;
};

// The template files in the component's folder.
inline constexpr std::string_view kAnalysisTemplate = "report.rep";
inline constexpr std::string_view kInstallationAnalysisTemplate = "report1.rep";
inline constexpr std::string_view kInstallationCalculationTemplate = "report2.rep";
inline constexpr std::string_view kQuotationSummaryTemplate = "分部分项工程量清单报价汇总表.rep";

// folder + "/" + fileName; the folder comes without a trailing separator.
std::string TemplatePath(std::string_view folder, std::string_view fileName);

// Word application: run.mWordApp when chk_Union reads 1 now (run.unionCheckValue()), otherwise a
// new instance. Nothing, with the failure filled in, when there is none.
automation::Ref<word::Application> WordApplication(const word::MergeRun& run, StepFailure& failure);
// A new instance whatever chk_Union says (the whole-project report never joins a merge run).
automation::Ref<word::Application> NewWordApplication(StepFailure& failure);

// Collector document: Documents.Add() (blank, becomes active), then Visible = True. Nothing, with
// the failure, when Word adds no document.
automation::Ref<word::Document> CollectorDocument(const automation::Ref<word::Application>& app,
                                                  StepFailure& failure);

// How the report takes the template document after Documents.Add(templatePath).
enum class TemplateTaken {
  kActiveDocument,  // the application's ActiveDocument (the document just added)
  kActivated,       // the added document itself, then its Activate
};

// Template document: Documents.Add(templatePath), then taken as `taken` says. Nothing, with the
// failure, when the template does not open (ActiveDocument would then be another document) or
// ActiveDocument cannot be read.
automation::Ref<word::Document> TemplateDocument(const automation::Ref<word::Application>& app,
                                                 const std::string& templatePath, StepFailure& failure,
                                                 TemplateTaken taken = TemplateTaken::kActiveDocument);

// Block replication, bookmark protocol, first half: s = "start".Start, e = "end".End,
// Range(s, e).Copy. True when the block reached the clipboard.
bool CopyBlock(const automation::Ref<word::Document>& document);
// The installation analysis's form: Bookmarks(name).Select, Selection.Copy. True when copied.
bool CopyBookmarkThroughSelection(const automation::Ref<word::Application>& app,
                                  const automation::Ref<word::Document>& document, std::string_view name);
// Second half: Bookmarks(at).Select, then Selection.Paste blockCount - 1 times (none for
// blockCount <= 1). Call it only when the copy succeeded. Returns the number of pastes that
// succeeded.
int32_t PasteBlocks(const automation::Ref<word::Application>& app,
                    const automation::Ref<word::Document>& document, std::string_view at, int32_t blockCount);
// Both halves in one go, for reports that read nothing in between: "start"/"end" pasted at "end1".
int32_t ReplicateBlock(const automation::Ref<word::Application>& app,
                       const automation::Ref<word::Document>& document, int32_t blockCount);

// Header bookmarks: Bookmarks(name).Range.Text = value(). The value is read inside the statement,
// so a failing host read leaves the template's text as a failing write does.
void SetBookmarkText(const automation::Ref<word::Document>& document, std::string_view name,
                     const std::function<std::string()>& value);
// "PrjName" = mcDoc.Info.GetValue("工程名称").
void SetProjectName(const automation::Ref<word::Document>& document,
                    const automation::Ref<host::ProjectDoc>& mcDoc);

// Collector append: WholeStory and Copy on the active (template) document, collector Activate,
// Paste, then the template document Close(False); the reference is released in every case. True
// when the content was pasted.
bool CollectorAppend(const automation::Ref<word::Application>& app,
                     automation::Ref<word::Document>& templateDocument,
                     const automation::Ref<word::Document>& collector);

// Merge append, only when chk_Union reads 1 now: AppendAtEnd(app, ownDocument, run.mUnionDoc).
// Nothing outside a merge run (false; the own document stays the report's result).
bool MergeAppend(const automation::Ref<word::Application>& app, automation::Ref<word::Document>& ownDocument,
                 const word::MergeRun& run);
// Own document Activate, WholeStory, Copy, target Activate, EndKey(wdStory), Paste, own document
// Close(False); the reference is released in every case. True when the content was pasted.
bool AppendAtEnd(const automation::Ref<word::Application>& app, automation::Ref<word::Document>& ownDocument,
                 const automation::Ref<word::Document>& target);

// Release: the report's reference to Word and mBills go. Word itself keeps running.
void Release(automation::Ref<word::Application>& app, automation::Ref<automation::Collection>& mBills);

}  // namespace vexil::reports
