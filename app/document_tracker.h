// Which report left which document, and saving them at the end of each run.
//
// Before and after each report the tracker notes the documents open in Word: the ones that
// are new after a report are that report's own (named by its catalog title); what is new after
// the whole run and belongs to no report is the merge document ("合并打印"). At the end of the
// run every new document is saved into the output folder under its name, never replacing a
// file, and closed; the listener is told each file written.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "dialog/frm_rpt_sel.h"
#include "word/word.h"

namespace vexil::app {

inline constexpr const char* kMergeDocumentName = "合并打印";
inline constexpr const char* kWholeProjectDocumentName = "工程综合单价分析表";

class DocumentTracker : public dialog::RunObserver {
 public:
  // Told each file the tracker has written: each document once it is saved and closed, then
  // each PDF.
  using SavedListener = std::function<void(const std::filesystem::path&)>;
  // Makes PDFs of a run's saved documents, returning their paths (app/pdf_converter.h).
  using PdfConverter = std::function<std::vector<std::filesystem::path>(const std::vector<std::filesystem::path>&)>;

  // With a converter, a document's name must also be free as a .pdf.
  DocumentTracker(std::filesystem::path outputFolder, SavedListener saved, PdfConverter pdf = {});

  void RunStarting(bool merge) override;
  void ReportStarting(const dialog::TreeNode& node) override;
  void ReportFinished(const dialog::TreeNode& node) override;
  void RunFinished() override;

  // For a host call outside the dialog's OK (the whole-project report): the same, as one
  // report named `name`.
  void HostCallStarting();
  void HostCallFinished(const std::string& name);

  // The reasons of the reports that produced no document, oldest first.
  const std::vector<std::string>& Failures() const { return failures_; }
  // Messages the reports showed; a report that shows one has produced nothing.
  void MessageShown() { ++messages_; }

 private:
  // Held by reference, so that a document closed meanwhile cannot lend its address to a new one.
  using DocumentSet = std::map<word::Document*, word::Ref<word::Document>>;
  DocumentSet Snapshot() const;
  void SaveNew(const std::string& unnamed);
  std::filesystem::path SaveUnderFreeName(word::Document& document, const std::string& name) const;
  void CheckReport(const std::string& title, bool producedDocument);

  std::filesystem::path folder_;
  SavedListener saved_;
  PdfConverter pdf_;
  bool merge_ = false;
  DocumentSet beforeRun_;
  DocumentSet beforeReport_;
  int messagesBeforeReport_ = 0;
  int messages_ = 0;
  std::map<word::Document*, std::string> names_;
  std::vector<std::string> failures_;
};

}  // namespace vexil::app
