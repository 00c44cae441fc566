// Every report on every awkward estimate, the bill item of 100,000 lines among them, saves
// documents that an independent reader (python-docx) opens and reads to the last cell.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "docx/engine.h"
#include "estimate/estimate.h"
#include "tests/bad_input/awkward_estimates.h"
#include "tests/support/program_run.h"
#include "tests/support/report_runner.h"

namespace vexil::testing {

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// AwkwardEstimate, outside the unnamed one.
void PrintTo(const AwkwardEstimate& e, std::ostream* os) { *os << e.name; }

namespace {

class AwkwardEstimateReadersTest : public ::testing::TestWithParam<AwkwardEstimate> {};

TEST_P(AwkwardEstimateReadersTest, PythonDocxReadsEverySavedDocument) {
  const auto project = estimate::ParseEstimate(GetParam().json, "awkward.json");
  ScratchFolder folder;
  // The saved paths are appended as arguments, so a single Python run reads the documents of all
  // reports.
  std::vector<std::string> command{"/usr/bin/python3", VEXIL_READER_SCRIPT};
  int saved = 0;
  for (const NamedReport& report : AllReports()) {
    for (const auto& document : RunReport(report.generator, project, VEXIL_TEMPLATE_DIR)) {
      // The running number keeps file names apart when one report leaves several documents.
      const auto path = folder.Path() / (std::string(report.name) + "-" + std::to_string(++saved) + ".docx");
      docx::SaveDocument(document, path, docx::Overwrite::kNever);
      document->Close(false);
      command.push_back(path.string());
    }
  }
  // Without any path the reader would have nothing to check, and the test would pass without
  // meaning.
  if (saved == 0) GTEST_SKIP() << "no report leaves a document for this estimate";
  const ProgramRun reader = RunCommand(command);
  EXPECT_EQ(reader.exitCode, 0) << reader.out << reader.err;
}

std::vector<AwkwardEstimate> AllAwkwardEstimates() {
  // This is a copy, as the function returns a shared constant list. The large estimate is added
  // here only, which keeps it out of the quick tests that use that list.
  std::vector<AwkwardEstimate> all = AwkwardEstimates();
  all.push_back(BillOfHundredThousandLines());
  return all;
}

INSTANTIATE_TEST_SUITE_P(BadInput, AwkwardEstimateReadersTest, ::testing::ValuesIn(AllAwkwardEstimates()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vexil::testing
