// Every report on examples/minimal-estimate.json, through the real program: the smallest complete
// estimate that docs/estimate-format.md names must give each report a filled row.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/app/docx_text.h"
#include "tests/app/run_program.h"

namespace vexil::app::test {
namespace {

// The macro must be a string literal, since it is joined with the one beside it at compile time.
const std::string kMinimal = VEXIL_SOURCE_DIR "/examples/minimal-estimate.json";
const std::string kQuotaName = "水泥砂浆找平层 混凝土或硬基层上 20mm";

using Row = std::vector<std::string>;

// One run of the program and what it must leave behind. To cover another report, add a value to
// the instantiation below; the test body stays as it is.
struct ReportCase {
  // Becomes the last part of the test's name, so it must be unique and made of characters
  // GoogleTest accepts there, such as letters and digits.
  const char* name;
  // Placed between the input file and --out on the command line.
  std::vector<std::string> arguments;
  std::string document;
  std::vector<Row> rows;  // cell texts that stand side by side in the document, in this order
  // GoogleTest finds this by argument lookup and prints the short name where it would otherwise
  // dump the whole case.
  friend void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }
};

// Looks for the row as an unbroken run of paragraphs with equal texts. An empty string in a row
// stands for an empty paragraph and must match one, so it cannot be left out of the expected
// cells.
bool HoldsInOrder(const std::vector<std::string>& paragraphs, const Row& row) {
  return std::search(paragraphs.begin(), paragraphs.end(), row.begin(), row.end()) != paragraphs.end();
}

class MinimalEstimateTest : public ::testing::TestWithParam<ReportCase> {};

TEST_P(MinimalEstimateTest, ReportHasAFilledRow) {
  const ReportCase& c = GetParam();
  ScratchFolder out{"minimal-estimate"};
  std::vector<std::string> arguments{"export", kMinimal};
  arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
  arguments.insert(arguments.end(), {"--out", out.Path().string()});
  const ProgramResult result = RunVexil(arguments, out.Path());
  ASSERT_EQ(result.status, 0) << result.err;
  // Exactly one file may be in the output folder, under the expected name: a second document fails
  // the test as a missing one does.
  ASSERT_THAT(out.Files(), ::testing::ElementsAre(c.document));
  const std::vector<std::string> paragraphs = ParagraphTexts(out.Path() / c.document);
  for (const Row& row : c.rows) {
    EXPECT_TRUE(HoldsInOrder(paragraphs, row))
        << ::testing::PrintToString(row) << " not in " << ::testing::PrintToString(paragraphs);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Reports, MinimalEstimateTest,
    ::testing::Values(
        ReportCase{"DecorationAnalysis",
                   {"--report", "QDFX", "--select", "QD001"},
                   "示例工程综合单价分析表(装饰工程).docx",
                   {{"1", kQuotaName, "100m2", "1.2", "2087.83", "2505.4"},
                    {"RGF", "978.22", "综合工日", "工日", "118", "8.29", "", "978.22"},
                    {"JXF", "73.19", "灰浆搅拌机 200L", "台班", "215.26", "0.34", "1", "73.19"}}},
        ReportCase{
            "InstallationAnalysis",
            {"--report", "QDFX1"},
            "示例工程综合单价分析表(安装工程).docx",
            {{"1",        "011101001001", "水泥砂浆楼地面", "m2",       "120.000", "20.88",    kQuotaName,
              "100m2",    "1.20",         "2087.83",        "97822.00", "0.00",    "54237.00", "7319.00",
              "19451.00", "14720.00",     "2903.00",        "4258.00",  "968.00",  "7105.00",  "2505.40"}}},
        ReportCase{"InstallationCalculation",
                   {"--report", "QDFX2", "--select", "QD001"},
                   "示例工程综合单价计算表(安装工程).docx",
                   {{"1", "A9-1", "A9-1 " + kQuotaName, "100m2", "1.20", "978.22", "0.00", "542.37", "73.19",
                     "194.51", "147.20", "29.03", "42.58", "9.68", "71.05", "2087.83"}}},
        ReportCase{"QuotationSummary",
                   {"--report", "QDFXBJHZ"},
                   "示例工程工程量清单报价汇总表(安装工程).docx",
                   {{"1", "楼地面工程", "2505.6", "0", "2505.6", "装饰工程"}}},
        ReportCase{"WholeProjectAnalysis",
                   {"--whole-project"},
                   "示例工程综合单价分析表.docx",
                   {{"1", kQuotaName, "100m2", "1.2", "2087.83", "2505.4"},
                    {"管理费", "人工费+机械费", "194.51"},
                    {"堤防费及税金", "", "71.05"}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vexil::app::test
