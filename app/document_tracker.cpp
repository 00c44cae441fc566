#include "app/document_tracker.h"

#include "app/open_documents.h"
#include "app/output_names.h"
#include "automation/error.h"
#include "automation/platform.h"
#include "reports/common/report_failure.h"

namespace vexil::app {

namespace {

constexpr int32_t kFileAlreadyExists = 58;

}  // namespace

DocumentTracker::DocumentTracker(std::filesystem::path outputFolder, SavedListener saved, PdfConverter pdf)
    : folder_(std::move(outputFolder)), saved_(std::move(saved)), pdf_(std::move(pdf)) {}

DocumentTracker::DocumentSet DocumentTracker::Snapshot() const {
  DocumentSet open;
  for (word::Ref<word::Document>& document : OpenDocuments()) open.emplace(document.get(), document);
  return open;
}

void DocumentTracker::RunStarting(bool merge) {
  merge_ = merge;
  names_.clear();
  // Discards failures recorded before this run, which would otherwise be charged to its first
  // report.
  reports::TakeReportFailures();
  beforeRun_ = Snapshot();
}

void DocumentTracker::ReportStarting(const dialog::TreeNode&) {
  beforeReport_ = Snapshot();
  messagesBeforeReport_ = messages_;
}

void DocumentTracker::ReportFinished(const dialog::TreeNode& node) {
  bool produced = false;
  for (auto& [document, ref] : Snapshot()) {
    if (beforeReport_.count(document)) continue;
    names_[document] = node.Text;
    produced = true;
  }
  beforeReport_.clear();
  // In a merge run a report's content goes into the merge document and its own is closed.
  CheckReport(node.Text, produced || merge_);
}

// A document that cannot be saved, or a PDF that cannot be made, is the run's failure: said in
// a message box (the window's, or standard error) and kept for the exit status.
void DocumentTracker::RunFinished() {
  try {
    SaveNew(merge_ ? kMergeDocumentName : "");
  } catch (const std::exception& error) {
    failures_.push_back(error.what());
    automation::MsgBox(error.what(), automation::vbOKOnly | automation::vbInformation);
  }
}

void DocumentTracker::HostCallStarting() {
  RunStarting(false);
  // An empty node will do, since ReportStarting does not look at it.
  ReportStarting({});
}

void DocumentTracker::HostCallFinished(const std::string& name) {
  dialog::TreeNode call;
  call.Text = name;
  ReportFinished(call);
  RunFinished();
}

void DocumentTracker::CheckReport(const std::string& title, bool producedDocument) {
  // Recorded reasons take precedence, one failure for each, and the two general messages below are
  // used only when there are none.
  const std::vector<reports::ReportFailure> recorded = reports::TakeReportFailures();
  for (const reports::ReportFailure& failure : recorded) failures_.push_back(title + ": " + failure.reason);
  if (!recorded.empty()) return;
  // The counter only grows, so a difference means this report showed something: 3 at its start and
  // 4 now is one message.
  if (messages_ != messagesBeforeReport_) {
    failures_.push_back(title + ": the report showed a message instead of producing its document");
  } else if (!producedDocument) {
    failures_.push_back(title + ": no document was produced");
  }
}

std::filesystem::path DocumentTracker::SaveUnderFreeName(word::Document& document, const std::string& name) const {
  for (;;) {
    const std::string stem = pdf_ ? FreeStem(folder_, name, {".docx", ".pdf"}) : FreeStem(folder_, name, {".docx"});
    const std::filesystem::path path = (folder_ / Utf8Path(stem + ".docx")).lexically_normal();
    try {
      SaveDocument(document, path);
      return path;
    } catch (const automation::AutomationError& error) {
      if (error.Number() != kFileAlreadyExists) throw;  // taken meanwhile: the next name
    }
  }
}

void DocumentTracker::SaveNew(const std::string& unnamed) {
  std::vector<std::filesystem::path> saved;
  // In the order Word holds them: instance by instance, as the reports made them.
  for (word::Ref<word::Document>& ref : OpenDocuments()) {
    word::Document* document = ref.get();
    if (beforeRun_.count(document)) continue;
    const auto name = names_.find(document);
    const std::string title = name != names_.end() ? name->second : unnamed.empty() ? ref->Name() : unnamed;
    const std::filesystem::path path = SaveUnderFreeName(*ref, FileNameOf(title));
    ref->Close(false);
    if (saved_) saved_(path);
    saved.push_back(path);
  }
  beforeRun_.clear();
  names_.clear();
  if (pdf_)
    for (const std::filesystem::path& pdf : pdf_(saved))
      if (saved_) saved_(pdf);
}

}  // namespace vexil::app
