/*
 * Drives Word through the stages of a report: get the application, open a collector and template
 * documents, replicate a block, fill bookmarks, then append the result to another document.
 * Creating steps catch the automation error and hand it back as a StepFailure with Nothing, while
 * the later steps pass over errors and at most return whether or how often they succeeded. The
 * steps share Word's selection, active document and clipboard, so their order matters: a copy must
 * come before its pastes, with no other copy in between.
 */
#include "reports/common/document_steps.h"

#include "automation/message_language.h"
#include "automation/skip_on_error.h"
#include "platform/file_names.h"
#include "word_choice/create_application.h"

namespace vexil::reports {

namespace {

using automation::AutomationError;

// One skip-on-error statement that says whether it ran through.
template <class F>
bool Ran(F&& statement) {
  // Set only after the statement returns, so an error passed over by Statement leaves it false.
  bool ran = false;
  automation::Statement([&] {
    statement();
    ran = true;
  });
  return ran;
}

StepFailure FailureOf(const AutomationError& error) { return {error.Number(), error.Description()}; }

// WholeStory and Copy on the active document, the target's Activate, then `beforePaste` and the
// Paste. True when pasted; nothing is pasted when the copy failed, nor when the target could not
// be activated (the paste would go back into the copied document, which is then closed).
template <class BeforePaste>
bool CopyStoryAndPaste(const automation::Ref<word::Application>& app,
                       const automation::Ref<word::Document>& target, BeforePaste&& beforePaste) {
  automation::Statement([&] { app->Selection()->WholeStory(); });
  const bool copied = Ran([&] { app->Selection()->Copy(); });
  const bool activated = Ran([&] { target->Activate(); });
  beforePaste();
  return copied && activated && Ran([&] { app->Selection()->Paste(); });
}

}  // namespace

std::string TemplatePath(std::string_view folder, std::string_view fileName) {
  std::string path(folder);
  // The platform's own separator: the folder comes from the system in that style.
  path += platform::PathSeparator();
  path += fileName;
  return path;
}

automation::Ref<word::Application> WordApplication(const word::MergeRun& run, StepFailure& failure) {
  if (run.unionCheckValue() != 1) return NewWordApplication(failure);
  // A missing application raises no error to catch, so the failure is filled in by hand and the
  // return below hands back Nothing.
  if (!run.mWordApp)
    failure = {automation::errors::kObjectNotSet, automation::MessagesInChinese(true)
                                                      ? "合并打印的 Word 应用程序不存在"
                                                      : "The merge run's Word application does not exist"};
  return run.mWordApp;
}

automation::Ref<word::Application> NewWordApplication(StepFailure& failure) {
  // Not wrapped in Statement, which would swallow the error before its number and text could be
  // kept for the caller.
  try {
    return word::CreateApplication();
  } catch (const AutomationError& error) {
    failure = FailureOf(error);
    return nullptr;
  }
}

automation::Ref<word::Document> CollectorDocument(const automation::Ref<word::Application>& app,
                                                  StepFailure& failure) {
  automation::Ref<word::Document> collector;
  try {
    collector = app->Documents()->Add();
  } catch (const AutomationError& error) {
    failure = FailureOf(error);
    return nullptr;
  }
  // Failing to show Word is passed over, and the collector is still returned.
  automation::Statement([&] { app->SetVisible(true); });
  return collector;
}

automation::Ref<word::Document> TemplateDocument(const automation::Ref<word::Application>& app,
                                                 const std::string& templatePath, StepFailure& failure,
                                                 TemplateTaken taken) {
  automation::Ref<word::Document> added;
  try {
    added = app->Documents()->Add(templatePath);
  } catch (const AutomationError& error) {
    failure = FailureOf(error);
    return nullptr;
  }
  // Here the added document is returned even when Activate fails, since the reference itself is
  // valid.
  if (taken == TemplateTaken::kActivated) {
    automation::Statement([&] { added->Activate(); });
    return added;
  }
  try {
    return app->ActiveDocument();
  } catch (const AutomationError& error) {
    failure = FailureOf(error);
    return nullptr;
  }
}

bool CopyBlock(const automation::Ref<word::Document>& document) {
  int32_t start = 0;
  int32_t end = 0;
  // Taking the start of one bookmark and the end of the other keeps the text of both inside the
  // copied range.
  const bool hasStart = Ran([&] { start = document->Bookmarks()->Item("start")->Start(); });
  const bool hasEnd = Ran([&] { end = document->Bookmarks()->Item("end")->End(); });
  // Without both the range would start at the top of the document or be empty: no block.
  return hasStart && hasEnd && Ran([&] { document->Range(start, end)->Copy(); });
}

bool CopyBookmarkThroughSelection(const automation::Ref<word::Application>& app,
                                  const automation::Ref<word::Document>& document, std::string_view name) {
  // The copy is skipped when the select fails; otherwise it would take whatever was selected
  // before.
  return Ran([&] { document->Bookmarks()->Item(name)->Select(); }) && Ran([&] { app->Selection()->Copy(); });
}

int32_t PasteBlocks(const automation::Ref<word::Application>& app,
                    const automation::Ref<word::Document>& document, std::string_view at,
                    int32_t blockCount) {
  // Without the bookmark selected, the pastes would land wherever the selection stands.
  if (!Ran([&] { document->Bookmarks()->Item(at)->Select(); })) return 0;
  int32_t pasted = 0;
  // Counting starts at 1 because the document already holds the first block: a blockCount of 3
  // pastes twice, and 1 or less pastes nothing. A failed paste is not counted, but the remaining
  // ones are still tried.
  for (int32_t k = 1; k < blockCount; ++k) {
    if (Ran([&] { app->Selection()->Paste(); })) ++pasted;
  }
  return pasted;
}

int32_t ReplicateBlock(const automation::Ref<word::Application>& app,
                       const automation::Ref<word::Document>& document, int32_t blockCount) {
  // A result of 0 can therefore mean a failed copy as well as a blockCount that needs no paste.
  if (!CopyBlock(document)) return 0;
  return PasteBlocks(app, document, "end1", blockCount);
}

void SetBookmarkText(const automation::Ref<word::Document>& document, std::string_view name,
                     const std::function<std::string()>& value) {
  automation::Statement([&] { document->Bookmarks()->Item(name)->Range()->SetText(value()); });
}

void SetProjectName(const automation::Ref<word::Document>& document,
                    const automation::Ref<host::ProjectDoc>& mcDoc) {
  SetBookmarkText(document, "PrjName", [&] { return mcDoc->Info()->GetValue("工程名称"); });
}

bool CollectorAppend(const automation::Ref<word::Application>& app,
                     automation::Ref<word::Document>& templateDocument,
                     const automation::Ref<word::Document>& collector) {
  // Unlike AppendAtEnd, this does not activate the source first, so the template document must
  // still be the active one on entry.
  const bool pasted = CopyStoryAndPaste(app, collector, [] {});
  if (pasted) automation::Statement([&] { templateDocument->Close(false); });
  // The parameter is a reference, so the caller's own variable becomes Nothing and must not be
  // used afterwards, whether or not the paste worked.
  templateDocument.reset();
  return pasted;
}

bool MergeAppend(const automation::Ref<word::Application>& app, automation::Ref<word::Document>& ownDocument,
                 const word::MergeRun& run) {
  // Returns before ownDocument is touched, so outside a merge run the caller keeps a usable
  // reference.
  if (run.unionCheckValue() != 1) return false;
  return AppendAtEnd(app, ownDocument, run.mUnionDoc);
}

bool AppendAtEnd(const automation::Ref<word::Application>& app, automation::Ref<word::Document>& ownDocument,
                 const automation::Ref<word::Document>& target) {
  // WholeStory and Copy work on the application's selection, so the own document has to be in
  // front before they run.
  automation::Statement([&] { ownDocument->Activate(); });
  // EndKey runs between the target's Activate and the Paste: earlier it would move the selection
  // in the own document, and without it the paste could land in the middle of the target's
  // existing content.
  const bool pasted = CopyStoryAndPaste(
      app, target, [&] { automation::Statement([&] { app->Selection()->EndKey(word::wdStory); }); });
  if (pasted) automation::Statement([&] { ownDocument->Close(false); });
  ownDocument.reset();
  return pasted;
}

void Release(automation::Ref<word::Application>& app, automation::Ref<automation::Collection>& mBills) {
  app.reset();
  mBills = nullptr;
}

}  // namespace vexil::reports
