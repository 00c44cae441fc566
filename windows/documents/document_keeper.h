// What the Windows component does with the documents its reports leave open in the built-in
// engine: after each run of the dialog's OK, and after a report a host calls directly, they are
// saved as .docx into the output folder (windows/documents/output_folder.h), named as the vexil
// program names them and never replacing a file (documents/document_tracker.h), closed, and opened
// with the program Windows associates with .docx (windows/documents/document_opener.h).
//
// Only the engine's documents are seen (docx::LiveApplications): when an installed Word runs the
// reports, its documents stay open in Word and nothing is saved. A Word.Application that is this
// library's own Vexil.Word.Application (as the Wine tests register it) is the engine too: it can
// show nothing, so its documents are saved like the built-in engine's.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialog/frm_rpt_sel.h"
#include "documents/document_tracker.h"

namespace vexil::windows {

class DocumentKeeper : public dialog::RunObserver {
 public:
  void RunStarting(bool merge) override;
  void ReportStarting(const dialog::TreeNode& node) override;
  void ReportFinished(const dialog::TreeNode& node) override;
  void RunFinished() override;

  // Around a report method a host calls on clsVexil; `reportName` (ReportNameOf) names what it
  // leaves open, after the project's name.
  // A call inside a run of the dialog, or inside another host call, belongs to that one.
  void HostCallStarting();
  void HostCallFinished(const std::string& reportName);

  // The dialog was unloaded: a run that ended in an error keeps its documents all the same.
  void DialogUnloaded();

 private:
  bool TrackingRun() const { return tracker_ && !trackingHostCall_; }
  void Finish();

  std::optional<documents::DocumentTracker> tracker_;  // while a run or a host call is going on
  int hostCalls_ = 0;
  bool trackingHostCall_ = false;  // tracker_ is the outermost host call's
  std::vector<std::filesystem::path> saved_;
};

// The keeper of this thread's runs.
DocumentKeeper& ThreadDocumentKeeper();

// The report's name of what a host's call leaves open (documents/report_names.h): of the report
// `method` runs (for "Export", of the report `exportKey` selects), "工程综合单价分析表" for
// ExportQDFX; empty when the call runs no report.
std::string ReportNameOf(std::string_view method, std::string_view exportKey = {});

// Brackets a report method a host calls on clsVexil (Export, ExportQDFX, ExportQDFX1, ...): what
// the call left open is saved and opened when the scope ends, also when the call failed.
class HostCallScope {
 public:
  explicit HostCallScope(std::string_view method, std::string_view exportKey = {});
  ~HostCallScope();
  HostCallScope(const HostCallScope&) = delete;
  HostCallScope& operator=(const HostCallScope&) = delete;

 private:
  std::string reportName_;
};

}  // namespace vexil::windows
