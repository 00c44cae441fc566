// The same estimate and options give the same .docx bytes through the program: each `vexil export`
// run is repeated into another folder a few seconds later and the files are compared byte for byte.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/fixed_document_date.h"
#include "tests/support/program_run.h"

namespace vexil::testing {
namespace {

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

struct ExportCase {
  const char* name;
  std::vector<std::string> options;
};

class SameBytesTest : public ::testing::TestWithParam<ExportCase> {
 protected:
  static void SetUpTestSuite() {
    date_ = new FixedDocumentDate;  // otherwise the documents carry the time of their save
    estimateFolder_ = new ScratchFolder;
    const ProgramRun sample = RunVexil({"sample", "--bills", "40"});
    ASSERT_EQ(sample.exitCode, 0) << sample.err;
    estimateFolder_->Write("estimate.json", sample.out);
  }
  static void TearDownTestSuite() {
    delete estimateFolder_;
    delete date_;
  }

  // Exports into a fresh folder; the saved documents' names and bytes.
  static std::vector<std::pair<std::string, std::string>> Export(const ScratchFolder& out) {
    std::vector<std::string> args{"export", (estimateFolder_->Path() / "estimate.json").string()};
    args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
    args.insert(args.end(), {"--out", out.Path().string()});
    const ProgramRun run = RunVexil(args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::pair<std::string, std::string>> documents;
    for (const auto& name : FolderEntries(out.Path()))
      documents.emplace_back(name, ReadBytes(out.Path() / name));
    return documents;
  }

  static inline ScratchFolder* estimateFolder_ = nullptr;
  static inline FixedDocumentDate* date_ = nullptr;
};

TEST_P(SameBytesTest, TwoRunsSaveTheSameBytes) {
  ScratchFolder first, second;
  const auto before = Export(first);
  // A zip entry's time has a resolution of two seconds: let the clock move past it.
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  const auto after = Export(second);
  ASSERT_FALSE(before.empty());
  ASSERT_EQ(before.size(), after.size());
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(before[i].first, after[i].first);
    EXPECT_TRUE(before[i].second == after[i].second) << before[i].first << " differs between two runs";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Reports, SameBytesTest,
    ::testing::Values(ExportCase{"DecorationAnalysis", {"--report", "QDFX", "--select-all"}},
                      ExportCase{"InstallationAnalysis", {"--report", "QDFX1"}},
                      ExportCase{"InstallationCalculation", {"--report", "QDFX2", "--select-all"}},
                      ExportCase{"QuotationSummary", {"--report", "QDFXBJHZ"}},
                      ExportCase{"MergeOfAllFour",
                                 {"--report", "QDFX", "--report", "QDFX1", "--report", "QDFX2", "--report",
                                  "QDFXBJHZ", "--merge", "--select-all"}},
                      ExportCase{"WholeProject", {"--whole-project"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vexil::testing
