// Which report left which document, and saving them at the end of each run.
//
// Before and after each report the tracker notes the documents open in Word: the ones that
// are new after a report are that report's own; what is new after the whole run and belongs to
// no report is the merge document. At the end of the run every new document is saved into the
// output folder (made then, when it does not exist yet) under the project's name and the
// report's (documents/report_names.h), never replacing a file, and closed; the listener is told each
// file written.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "dialog/frm_rpt_sel.h"
#include "docx/engine.h"
#include "word/word.h"

namespace vexil::documents {

// How the documents are written.
struct SaveSettings {
  docx::SavedFields fields = docx::SavedFields::kKept;
  // Told each stage of each save, with the document's file name; may be empty.
  std::function<void(const std::string& document, docx::SaveStage stage)> progress;
};

// Where a failure to save a run's documents is said besides Failures(): in a message box (the
// window's, or the Windows component's), or nowhere else, for a host that prints Failures()
// itself and whose message boxes go to the same place.
enum class SaveFailureDisplay { kMessageBox, kFailuresOnly };

class DocumentTracker : public dialog::RunObserver {
 public:
  // Told each file the tracker has written: each document once it is saved and closed, then
  // each PDF.
  using SavedListener = std::function<void(const std::filesystem::path&)>;
  // Makes PDFs of a run's saved documents, returning their paths (app/pdf_converter.h).
  using PdfConverter =
      std::function<std::vector<std::filesystem::path>(const std::vector<std::filesystem::path>&)>;

  // `projectName` is the estimate's (ProjectInfo "工程名称"; "" when it has none). With a
  // converter, a document's name must also be free as a .pdf.
  DocumentTracker(std::filesystem::path outputFolder, std::string projectName, SavedListener saved,
                  PdfConverter pdf = {}, SaveSettings settings = {});

  void RunStarting(bool merge) override;
  void ReportStarting(const dialog::TreeNode& node) override;
  void ReportFinished(const dialog::TreeNode& node) override;
  void RunFinished() override;

  // For a host call outside the dialog's OK (the whole-project report): the same, as one
  // report of that name (without a project's: kWholeProjectReportName).
  void HostCallStarting();
  void HostCallFinished(const std::string& reportName);

  // The reasons of the reports that produced no document, and of saves that failed, oldest first.
  const std::vector<std::string>& Failures() const { return failures_; }
  // Messages the reports showed; a report that shows one has produced nothing.
  void MessageShown() { ++messages_; }
  // Said after the failure of a report that showed a message (what the user can do about it);
  // "" says nothing more.
  void SetMessageHint(std::string hint) { messageHint_ = std::move(hint); }
  // kMessageBox unless set.
  void SetSaveFailureDisplay(SaveFailureDisplay display) { failureDisplay_ = display; }

 private:
  // Held by reference, so that a document closed meanwhile cannot lend its address to a new one.
  using DocumentSet = std::map<word::Document*, word::Ref<word::Document>>;
  DocumentSet Snapshot() const;
  void FinishReport(const std::string& title, const std::string& reportName);
  void SaveNew(const std::string& unnamed);
  std::filesystem::path SaveUnderFreeName(word::Document& document, const std::string& name) const;
  void CheckReport(const std::string& title, bool producedDocument);

  std::filesystem::path folder_;
  std::string projectName_;
  SavedListener saved_;
  PdfConverter pdf_;
  SaveSettings settings_;
  SaveFailureDisplay failureDisplay_ = SaveFailureDisplay::kMessageBox;
  bool merge_ = false;
  DocumentSet beforeRun_;
  DocumentSet beforeReport_;
  int messagesBeforeReport_ = 0;
  int messages_ = 0;
  std::string messageHint_;
  std::map<word::Document*, std::string> names_;  // the report's name of each new document
  std::vector<std::string> failures_;
};

}  // namespace vexil::documents
