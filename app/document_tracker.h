// Which report left which document, and saving them at the end of each run.
//
// Before and after each report the tracker notes the documents open in Word: the ones that
// are new after a report are that report's own; what is new after the whole run and belongs to
// no report is the merge document. At the end of the run every new document is saved into the
// output folder (made then, when it does not exist yet) under the project's name and the
// report's (report_names.h), never replacing a file, its path printed on standard output, and
// closed.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "dialog/frm_rpt_sel.h"
#include "docx/engine.h"
#include "word/word.h"

namespace vexil::app {

struct SaveSettings {
  bool pdf = false;  // a PDF beside each document
  docx::SavedFields fields = docx::SavedFields::kKept;
  std::chrono::seconds pdfTimeLimit{300};  // for a conversion that produces nothing
  // Told each stage of each save; may be empty.
  std::function<void(const std::string& document, docx::SaveStage stage)> saveProgress;
  // Told as each PDF conversion starts; may be empty.
  std::function<void(const std::filesystem::path& document, size_t n, size_t m)> pdfProgress;
};

// Where a view shows what a run saved, besides standard output: the window's message box.
class SaveNotice {
 public:
  virtual ~SaveNotice() = default;
  // The files one run saved (documents, then PDFs), and the reason it stopped saving ("" when
  // it did not). Not called for a run that saved nothing and failed at nothing.
  virtual void Show(const std::vector<std::filesystem::path>& saved, const std::string& failure) = 0;
};

class DocumentTracker : public dialog::RunObserver {
 public:
  DocumentTracker(std::filesystem::path outputFolder, std::string projectName, SaveSettings settings = {});

  void RunStarting(bool merge) override;
  void ReportStarting(const dialog::TreeNode& node) override;
  void ReportFinished(const dialog::TreeNode& node) override;
  void RunFinished() override;

  // For a host call outside the dialog's OK (the whole-project report): the same, as one
  // report of that name.
  void HostCallStarting();
  void HostCallFinished(const std::string& reportName);

  // The reasons of the reports that produced no document, and of saves that failed, oldest first.
  const std::vector<std::string>& Failures() const { return failures_; }
  // Messages the reports showed; a report that shows one has produced nothing.
  void MessageShown() { ++messages_; }
  // Not owned; null (the default) shows nothing beyond standard output and the exit status.
  void SetSaveNotice(SaveNotice* notice) { notice_ = notice; }

 private:
  // Held by reference, so that a document closed meanwhile cannot lend its address to a new one.
  using DocumentSet = std::map<word::Document*, word::Ref<word::Document>>;
  DocumentSet Snapshot() const;
  void FinishReport(const std::string& title, const std::string& reportName);
  void SaveNew(const std::string& unnamed, std::vector<std::filesystem::path>& saved);
  std::filesystem::path SaveUnderFreeName(word::Document& document, const std::string& name) const;
  void CheckReport(const std::string& title, bool producedDocument);

  std::filesystem::path folder_;
  std::string projectName_;
  SaveSettings settings_;
  SaveNotice* notice_ = nullptr;
  bool merge_ = false;
  DocumentSet beforeRun_;
  DocumentSet beforeReport_;
  int messagesBeforeReport_ = 0;
  int messages_ = 0;
  std::map<word::Document*, std::string> names_;  // the report's name of each new document
  std::vector<std::string> failures_;
};

}  // namespace vexil::app
