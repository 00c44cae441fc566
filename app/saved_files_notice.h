// What each OK of the window saved, said in the window: once the run's documents (and PDFs) are
// written, one message box lists their full paths. A user who started `vexil run` from a desktop
// sees no terminal, where the paths are printed too.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "dialog/frm_rpt_sel.h"

namespace vexil::app {

// The message box's text for the files of one run; "" when there are none.
std::string SavedFilesMessage(const std::vector<std::filesystem::path>& files);

class SavedFilesNotice : public dialog::RunObserver {
 public:
  // Every call is passed on to `saver` (the document tracker), which writes the run's files
  // when the run finishes; it must outlive the notice.
  explicit SavedFilesNotice(dialog::RunObserver& saver) : saver_(saver) {}

  // A file of the current run was written (the tracker's listener calls this).
  void Saved(const std::filesystem::path& file) { files_.push_back(file); }

  void RunStarting(bool merge) override;
  void ReportStarting(const dialog::TreeNode& node) override { saver_.ReportStarting(node); }
  void ReportFinished(const dialog::TreeNode& node) override { saver_.ReportFinished(node); }
  // After the saver: the message box, when the run wrote anything.
  void RunFinished() override;

 private:
  dialog::RunObserver& saver_;
  std::vector<std::filesystem::path> files_;
};

}  // namespace vexil::app
