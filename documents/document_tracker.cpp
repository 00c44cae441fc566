/*
 * Finds out which report made which Word document by comparing the open documents before and after
 * each report, then saves and closes the run's new ones. RunStarting comes first, then
 * ReportStarting and ReportFinished in pairs, then RunFinished; a host call takes the same path as
 * a single report. names_ carries each document's report from FinishReport to SaveNew, while
 * failures_ keeps growing from run to run.
 */
#include "documents/document_tracker.h"

#include <stdexcept>

#include "automation/error.h"
#include "automation/platform.h"
#include "documents/open_documents.h"
#include "documents/output_names.h"
#include "documents/report_names.h"
#include "reports/common/report_failure.h"

namespace vexil::documents {

namespace {

// The one save error that sends SaveUnderFreeName on to another name.
constexpr int32_t kFileAlreadyExists = 58;

// The output folder is made only when there is something to save in it.
void EnsureFolder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (!error && std::filesystem::is_directory(folder, error)) return;
  throw std::runtime_error("cannot use " + folder.string() +
                           " as the output folder: " + (error ? error.message() : "it is not a folder"));
}

}  // namespace

DocumentTracker::DocumentTracker(std::filesystem::path outputFolder, std::string projectName,
                                 SavedListener saved, PdfConverter pdf, SaveSettings settings)
    : folder_(std::move(outputFolder)),
      projectName_(std::move(projectName)),
      saved_(std::move(saved)),
      pdf_(std::move(pdf)),
      settings_(std::move(settings)) {}

// Keyed by address, so that old and new documents are told apart by a plain lookup.
DocumentTracker::DocumentSet DocumentTracker::Snapshot() const {
  DocumentSet open;
  for (word::Ref<word::Document>& document : OpenDocuments()) open.emplace(document.get(), document);
  return open;
}

void DocumentTracker::RunStarting(bool merge) {
  merge_ = merge;
  names_.clear();
  // The result is dropped: failures recorded before the run would otherwise be blamed on its first
  // report.
  reports::TakeReportFailures();
  beforeRun_ = Snapshot();
}

void DocumentTracker::ReportStarting(const dialog::TreeNode&) {
  beforeReport_ = Snapshot();
  // messages_ is never reset, so only its difference over the report tells whether a message was
  // shown.
  messagesBeforeReport_ = messages_;
}

void DocumentTracker::ReportFinished(const dialog::TreeNode& node) {
  FinishReport(node.Text, std::string(ReportNameOf(node.Key)));
}

void DocumentTracker::FinishReport(const std::string& title, const std::string& reportName) {
  bool produced = false;
  for (auto& [document, ref] : Snapshot()) {
    // With A open before and A and B after, only B gets this report's name.
    if (beforeReport_.count(document)) continue;
    names_[document] = reportName;
    produced = true;
  }
  beforeReport_.clear();
  // In a merge run a report's content goes into the merge document and its own is closed.
  CheckReport(title, produced || merge_);
}

// A document that cannot be saved, or a PDF that cannot be made, is the run's failure, kept for
// the exit status and, unless the host says it itself, shown in a message box.
void DocumentTracker::RunFinished() {
  try {
    // Documents no report claimed get the merge name in a merge run, otherwise an empty one, which
    // makes SaveNew use the document's own name. An error ends SaveNew at once, leaving the
    // failing document and those after it open and making no PDFs.
    SaveNew(merge_ ? kMergeReportName : "");
  } catch (const std::exception& error) {
    failures_.push_back(error.what());
    if (failureDisplay_ == SaveFailureDisplay::kMessageBox)
      automation::MsgBox(error.what(), automation::vbOKOnly | automation::vbInformation);
  }
  beforeRun_.clear();
  names_.clear();
}

void DocumentTracker::HostCallStarting() {
  RunStarting(false);
  ReportStarting({});
}

void DocumentTracker::HostCallFinished(const std::string& reportName) {
  // Must precede RunFinished, whose SaveNew reads the name set here.
  FinishReport(reportName, reportName);
  RunFinished();
}

// Recorded failures come first, then a message shown, then a missing document; only the first kind
// that applies is reported. A message outweighs a document: a count of 2 before and 3 after fails
// the report even if it left one.
void DocumentTracker::CheckReport(const std::string& title, bool producedDocument) {
  const std::vector<reports::ReportFailure> recorded = reports::TakeReportFailures();
  for (const reports::ReportFailure& failure : recorded) failures_.push_back(title + ": " + failure.reason);
  if (!recorded.empty()) return;
  if (messages_ != messagesBeforeReport_) {
    failures_.push_back(title + ": the report showed a message instead of producing its document" +
                        (messageHint_.empty() ? "" : "; " + messageHint_));
  } else if (!producedDocument) {
    failures_.push_back(title + ": no document was produced");
  }
}

std::filesystem::path DocumentTracker::SaveUnderFreeName(word::Document& document,
                                                         const std::string& name) const {
  std::function<void(docx::SaveStage)> progress;
  // FreeStem only looks, so another program can take the name before the save. The save then fails
  // with 58, and the next round finds that file and moves on, for example from "X" to "X (2)".
  for (;;) {
    const std::string stem =
        pdf_ ? FreeStem(folder_, name, {".docx", ".pdf"}) : FreeStem(folder_, name, {".docx"});
    const std::filesystem::path path = (folder_ / Utf8Path(stem + ".docx")).lexically_normal();
    // Set anew each round, because the listener is told the file name and the stem may have
    // changed.
    if (settings_.progress)
      progress = [this, file = stem + ".docx"](docx::SaveStage stage) { settings_.progress(file, stage); };
    try {
      SaveDocument(document, path, settings_.fields, progress);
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
    const std::string reportName = name != names_.end() ? name->second : unnamed;
    const std::string title = reportName.empty() ? ref->Name() : DocumentNameOf(projectName_, reportName);
    // Done before the first save only, so a run without new documents creates no folder.
    if (saved.empty()) EnsureFolder(folder_);
    const std::filesystem::path path = SaveUnderFreeName(*ref, FileNameOf(title));
    // Closed only after the save succeeded, and before the listener hears of the file.
    ref->Close(false);
    if (saved_) saved_(path);
    saved.push_back(path);
  }
  // Called once, after all the documents are closed, and with an empty list when nothing was
  // saved.
  if (pdf_)
    for (const std::filesystem::path& pdf : pdf_(saved))
      if (saved_) saved_(pdf);
}

}  // namespace vexil::documents
