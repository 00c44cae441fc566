// The same estimate gives the same .docx bytes: every report runs twice on one estimate with the
// document engine as Word, and the documents it leaves open are saved with SaveDocument into two
// folders, the second time a few seconds later; the files are compared byte for byte.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "docx/engine.h"
#include "reports/generators.h"
#include "tests/support/fixed_document_date.h"
#include "tests/support/program_run.h"
#include "tests/support/report_runner.h"

namespace vexil::testing {
namespace {

using automation::Ref;

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Runs the generator with every bill item chosen and saves the documents it left open, in the
// order the engine holds them, as 1.docx, 2.docx, ... in folder.
void RunAndSave(Generator generator, const std::filesystem::path& folder) {
  size_t saved = 0;
  for (const auto& document : RunReport(generator, SampleProject(30, 7), VEXIL_TEMPLATE_DIR)) {
    docx::SaveDocument(document, folder / (std::to_string(++saved) + ".docx"), docx::Overwrite::kNever);
    document->Close(false);
  }
}

struct ReportCase {
  const char* name;
  Generator generator;
};
void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }

class SameBytesInProcessTest : public ::testing::TestWithParam<ReportCase> {
 protected:
  const FixedDocumentDate date_;  // otherwise the documents carry the time of their save
};

TEST_P(SameBytesInProcessTest, TwoRunsSaveTheSameBytes) {
  ScratchFolder first, second;
  RunAndSave(GetParam().generator, first.Path());
  // A zip entry's time has a resolution of two seconds: let the clock move past it.
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  RunAndSave(GetParam().generator, second.Path());

  const auto names = FolderEntries(first.Path());
  ASSERT_FALSE(names.empty());
  ASSERT_EQ(names, FolderEntries(second.Path()));
  for (const auto& name : names) {
    EXPECT_TRUE(ReadBytes(first.Path() / name) == ReadBytes(second.Path() / name)) << name << " differs";
  }
}

INSTANTIATE_TEST_SUITE_P(Reports, SameBytesInProcessTest,
                         ::testing::Values(ReportCase{"DecorationAnalysis", &reports::ExportQDFX1},
                                           ReportCase{"InstallationAnalysis", &reports::ExportQDFX2},
                                           ReportCase{"InstallationCalculation", &reports::ExportQDFX3},
                                           ReportCase{"QuotationSummary", &reports::ExportQDFXHZ},
                                           ReportCase{"WholeProject", &reports::ExportQDFX}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vexil::testing
