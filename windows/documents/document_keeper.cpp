#include "windows/documents/document_keeper.h"

#include "automation/platform.h"
#include "component/catalog.h"
#include "component/run_state.h"
#include "documents/report_names.h"
#include "windows/documents/document_opener.h"
#include "windows/documents/output_folder.h"

namespace vexil::windows {

namespace {

// A folder that cannot be used is said once per run; the documents stay open in the engine.
std::optional<std::filesystem::path> OutputFolderOrMessage() {
  try {
    return ReportOutputFolder();
  } catch (const std::exception& error) {
    automation::MsgBox(error.what(), automation::vbOKOnly | automation::vbInformation);
    return std::nullopt;
  }
}

// The project Init holds names the documents; a host call without Init names them by report alone.
std::string CurrentProjectName() {
  host::ProjectDoc* doc = component::CurrentRunState().mcDoc.get();
  return doc ? documents::ProjectNameOf(*doc) : std::string();
}

}  // namespace

void DocumentKeeper::RunStarting(bool merge) {
  if (trackingHostCall_) return;  // a run inside a host's call belongs to the call
  if (tracker_) Finish();         // an earlier run that ended in an error
  const std::optional<std::filesystem::path> folder = OutputFolderOrMessage();
  if (!folder) return;
  tracker_.emplace(*folder, CurrentProjectName(),
                   [this](const std::filesystem::path& path) { saved_.push_back(path); });
  tracker_->RunStarting(merge);
}

void DocumentKeeper::ReportStarting(const dialog::TreeNode& node) {
  if (TrackingRun()) tracker_->ReportStarting(node);
}

void DocumentKeeper::ReportFinished(const dialog::TreeNode& node) {
  if (TrackingRun()) tracker_->ReportFinished(node);
}

void DocumentKeeper::RunFinished() {
  if (TrackingRun()) Finish();
}

void DocumentKeeper::DialogUnloaded() {
  if (TrackingRun()) Finish();
}

void DocumentKeeper::HostCallStarting() {
  if (hostCalls_++ > 0 || tracker_) return;  // part of what is going on already
  const std::optional<std::filesystem::path> folder = OutputFolderOrMessage();
  if (!folder) return;
  tracker_.emplace(*folder, CurrentProjectName(),
                   [this](const std::filesystem::path& path) { saved_.push_back(path); });
  tracker_->HostCallStarting();
  trackingHostCall_ = true;
}

void DocumentKeeper::HostCallFinished(const std::string& reportName) {
  if (--hostCalls_ > 0 || !trackingHostCall_) return;
  trackingHostCall_ = false;
  tracker_->HostCallFinished(reportName);
  tracker_.reset();
  Finish();
}

// The tracker saves and closes; what it saved is opened.
void DocumentKeeper::Finish() {
  if (tracker_) {
    tracker_->RunFinished();
    tracker_.reset();
  }
  std::vector<std::filesystem::path> saved = std::move(saved_);
  saved_.clear();
  if (!saved.empty() && OpeningWanted()) OpenSavedDocuments(saved);
}

DocumentKeeper& ThreadDocumentKeeper() {
  thread_local DocumentKeeper keeper;
  return keeper;
}

std::string ReportNameOf(std::string_view method, std::string_view exportKey) {
  if (method == "ExportQDFX") return documents::kWholeProjectReportName;
  for (const component::CatalogEntry& entry : component::kReportCatalog) {
    if ((method == "Export" && exportKey == entry.key) || method == entry.generator)
      return std::string(documents::ReportNameOf(entry.key));
  }
  return {};
}

HostCallScope::HostCallScope(std::string_view method, std::string_view exportKey)
    : reportName_(ReportNameOf(method, exportKey)) {
  ThreadDocumentKeeper().HostCallStarting();
}

HostCallScope::~HostCallScope() {
  try {
    ThreadDocumentKeeper().HostCallFinished(reportName_);
  } catch (...) {
    // Saving reports its own failures in a message box; nothing may leave a destructor.
  }
}

}  // namespace vexil::windows
