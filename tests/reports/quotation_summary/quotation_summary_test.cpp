#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "reports/common/report_failure.h"
#include "reports/generators.h"
#include "tests/reports/support/report_harness.h"

namespace vexil::report_tests {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr int32_t kTable = 1;

// Divisions with three, none (only bill items), one and no children at all. A bill item
// directly below the first division and a group below its third sub-division are not listed.
constexpr const char* kDivisions = R"({
  "info": {"工程名称": "岚澄大厦"},
  "root": {"kind": "group", "children": [
    {"kind": "group", "name": "电气工程", "total": 777, "children": [
      {"kind": "group", "name": "照明", "total": 1000.5, "remark": "一层",
       "fees": {"ZCF": 200.125, "AZF": 50}},
      {"kind": "bill", "key": "B1", "name": "直属清单"},
      {"kind": "group", "name": "动力", "total": 2000, "fees": {"ZCF": "300.375", "AZF": 0.375}},
      {"kind": "group", "name": "防雷", "total": 0.125, "remark": "屋面", "fees": {"ZCF": 2},
       "children": [{"kind": "group", "name": "接地", "total": 9999, "fees": {"ZCF": 9999}}]}
    ]},
    {"kind": "group", "name": "给排水", "total": 500.25, "remark": "无分部",
     "fees": {"ZCF": 100, "AZF": 20.5},
     "children": [{"kind": "bill", "key": "B2", "name": "给水管"}]},
    {"kind": "group", "name": "消防", "total": 999, "children": [
      {"kind": "group", "name": "喷淋", "total": 300, "fees": {"ZCF": 30, "AZF": 3}}]},
    {"kind": "group", "name": "通风"}
  ]}
})";

class QuotationSummaryTest : public ReportHarness {};

TEST_F(QuotationSummaryTest, DivisionsWithTheirSubDivisionsAndMergedCells) {
  LoadEstimate(kDivisions);
  Run(reports::ExportQDFXHZ);
  docx::DocumentView view = ResultDocument();

  EXPECT_THAT(ParagraphsStartingWith(view, "工程名称"), ElementsAre("工程名称：岚澄大厦"));
  // Four rows added for the divisions, one per sub-division; the template's own data row
  // stays blank above the totals row.
  ASSERT_EQ(view.RowCount(kTable), 12);

  struct RowCase {
    const char* name;
    int32_t row;
    std::vector<std::string> cells;
  };
  const RowCase rows[] = {
      {"first of three sub-divisions", 3, {"1", "电气工程", "照明", "1000.5", "200.12", "50", "一层"}},
      {"second, under the merged cells", 4, {"", "", "动力", "2000", "300.38", "0.38", ""}},
      {"third; a missing fee reads as 0", 5, {"", "", "防雷", "0.12", "2", "0", "屋面"}},
      {"no sub-divisions: name spans two columns", 6, {"2", "给排水", "500.25", "100", "20.5", "无分部"}},
      {"one sub-division shares the row", 7, {"3", "消防", "喷淋", "300", "30", "3", ""}},
      {"no children at all", 8, {"4", "通风", "0", "0", "0", ""}},
      {"added, never written", 9, {"", "", "", "", "", "", ""}},
      {"template's data row", 11, {"", "", "", "", "", "", ""}},
  };
  for (const RowCase& c : rows) EXPECT_EQ(RowTexts(view, kTable, c.row), c.cells) << c.name;

  for (int32_t column : {1, 2}) {
    EXPECT_EQ(view.Merge(kTable, 3, column), docx::VerticalMerge::kRestart) << column;
    EXPECT_EQ(view.Merge(kTable, 4, column), docx::VerticalMerge::kContinue) << column;
    EXPECT_EQ(view.Merge(kTable, 5, column), docx::VerticalMerge::kContinue) << column;
    EXPECT_EQ(view.Merge(kTable, 6, column), docx::VerticalMerge::kNone) << column;
    EXPECT_EQ(view.Merge(kTable, 7, column), docx::VerticalMerge::kNone) << column;
  }
  EXPECT_EQ(view.GridSpan(kTable, 6, 2), 2);
  EXPECT_EQ(view.GridSpan(kTable, 7, 2), 1);
  EXPECT_EQ(view.GridSpan(kTable, 8, 2), 2);
}

TEST_F(QuotationSummaryTest, TotalsAreSumAboveFieldsShowingTheirResults) {
  LoadEstimate(kDivisions);
  Run(reports::ExportQDFXHZ);
  docx::DocumentView view = ResultDocument();

  std::vector<docx::FieldInfo> fields = view.Fields();
  ASSERT_EQ(fields.size(), 3u);
  for (const docx::FieldInfo& field : fields) {
    EXPECT_THAT(field.instruction, HasSubstr("=SUM(ABOVE)"));
    EXPECT_THAT(field.instruction, HasSubstr("###0.00"));
  }
  // Totals, material fee and "AZF", in that order; "#" positions a number leaves unused show
  // as blanks.
  EXPECT_EQ(fields[0].result, "3800.87");
  EXPECT_EQ(fields[1].result, " 632.50");
  EXPECT_EQ(fields[2].result, "  73.88");
  EXPECT_EQ(view.CellText(kTable, 12, 1), "合计");
}

TEST_F(QuotationSummaryTest, ProjectWithoutDivisionsFillsOnlyTheProjectName) {
  LoadEstimate(R"({"info": {"工程名称": "空项目"}, "root": {"kind": "group"}})");
  Run(reports::ExportQDFXHZ);
  docx::DocumentView view = ResultDocument();

  EXPECT_THAT(ParagraphsStartingWith(view, "工程名称"), ElementsAre("工程名称：空项目"));
  EXPECT_EQ(view.RowCount(kTable), 4);
  std::vector<docx::FieldInfo> fields = view.Fields();
  ASSERT_EQ(fields.size(), 3u);
  for (const docx::FieldInfo& field : fields) EXPECT_EQ(field.result, "   0.00");
}

// With "," as the locale's decimal separator a money value must not be cut at its separator
// when its text is read back.
TEST_F(QuotationSummaryTest, MoneyTextsKeepTheirDecimalsUnderACommaLocale) {
  LoadEstimate(R"({"root": {"kind": "group", "children": [
    {"kind": "group", "name": "电气工程", "children": [
      {"kind": "group", "name": "照明", "total": 12.5, "fees": {"ZCF": 7.25, "AZF": "0.375"}}]}]}})");
  ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr);
  Run(reports::ExportQDFXHZ);
  std::setlocale(LC_NUMERIC, "C");
  docx::DocumentView view = ResultDocument();

  EXPECT_EQ(RowTexts(view, kTable, 3), (std::vector<std::string>{"1", "电气工程", "照明", "12,5", "7,25", "0,38", ""}));
}

TEST_F(QuotationSummaryTest, MissingTemplateReachesTheUser) {
  LoadEstimate(kDivisions);
  const std::string emptyFolder = ::testing::TempDir() + "no_templates_here";
  Run(reports::ExportQDFXHZ, emptyFolder);

  std::vector<reports::ReportFailure> failures = reports::TakeReportFailures();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].report, "ExportQDFXHZ");
  EXPECT_THAT(failures[0].reason, HasSubstr(emptyFolder + "/分部分项工程量清单报价汇总表.rep"));
  ASSERT_EQ(NewApplications().size(), 1u);
  EXPECT_TRUE(NewApplications()[0].documents.empty());
}

}  // namespace
}  // namespace vexil::report_tests
