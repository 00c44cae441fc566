// Both analysis reports of the bundled sample estimate, saved and opened by python-docx and
// LibreOffice (which must find a bill item's name in them).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/reports/support/report_run.h"
#include "tests/support/scratch_root.h"

namespace vexil::testing {
namespace {

std::string SampleEstimate() {
  std::ifstream in(std::string(VEXIL_SOURCE_DIR) + "/examples/sample-estimate.json");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(AnalysisReadersTest, SampleReportsOpenInOtherReaders) {
  const char* keep = std::getenv("VEXIL_KEEP_REPORTS");  // a folder to leave the documents in
  const std::filesystem::path folder =
      keep ? std::filesystem::path(keep) : vexil::testing::ScratchRoot() / "analysis";
  std::filesystem::create_directories(folder);

  ReportRun decoration(SampleEstimate());
  decoration.SelectAll();
  decoration.Export("QDFX");
  decoration.Save(1, 1, (folder / "decoration.docx").string());

  ReportRun project(SampleEstimate());
  project.ExportWholeProject();
  project.Save(1, 1, (folder / "project.docx").string());

  const std::string command = std::string("/usr/bin/python3 ") + VEXIL_READERS_SCRIPT + " \"" +
                              (folder / "decoration.docx").string() + "|综合单价分析表\" \"" +
                              (folder / "project.docx").string() + "|综合单价分析表\"";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  if (!keep) std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace vexil::testing
