#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "reports/common/report_failure.h"
#include "reports/generators.h"
#include "tests/reports/support/report_harness.h"
#include "tests/support/test_host.h"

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

// The document steps in their order: the table taken and Word made visible before the project
// name, a row added per division before any is written, a row per sub-division, the merges of
// the divisions with three sub-divisions and with none, the three formulas, the merge append.
TEST_F(QuotationSummaryTest, DocumentStepsRunInTheirOrder) {
  LoadEstimate(kDivisions);
  EXPECT_THAT(
      DocumentStepCalls(reports::ExportQDFXHZ),
      ElementsAre("Documents.Add(template)", "Application.ActiveDocument", "Tables.Item(1)",
                  "Application.SetVisible", "Bookmarks.Item(PrjName)", "Selection.Rows.Add",
                  "Selection.Rows.Add", "Selection.Rows.Add", "Selection.Rows.Add", "Selection.Rows.Add",
                  "Selection.Rows.Add", "Selection.Rows.Add", "Selection.MoveUp(2)", "Selection.Cells.Merge",
                  "Selection.MoveUp(2)", "Selection.Cells.Merge", "Selection.MoveRight(1)",
                  "Selection.Cells.Merge", "Selection.Rows.Add", "Selection.MoveRight(1)",
                  "Selection.Cells.Merge", "Selection.InsertFormula", "Selection.InsertFormula",
                  "Selection.InsertFormula", "Document.Activate", "Selection.WholeStory", "Selection.Copy",
                  "Document.Activate", "Selection.EndKey", "Selection.Paste", "Document.Close"));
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

// Each row's non-empty cell texts, in order; rows without any are left out.
std::vector<std::vector<std::string>> NonEmptyTexts(const docx::DocumentView& view) {
  std::vector<std::vector<std::string>> rows;
  for (int32_t row = 1; row <= view.RowCount(kTable); ++row) {
    std::vector<std::string> texts;
    for (int32_t cell = 1; cell <= view.CellCount(kTable, row); ++cell)
      if (!view.CellText(kTable, row, cell).empty()) texts.push_back(view.CellText(kTable, row, cell));
    if (!texts.empty()) rows.push_back(texts);
  }
  return rows;
}

// Regression: when the cell a merge starts from could not be selected, the selection was extended
// from wherever it stood and merged other cells (a division's name with its first sub-division's,
// or sub-division names into one); when the name of a division without sub-divisions was not
// merged, its figures went one column to the left and the totals missed them. Now a merge needs
// its cell selected and extended, and unmerged figures go to their own columns.
TEST_F(QuotationSummaryTest, AFailingMergeLeavesEveryTextAndTotalInPlace) {
  LoadEstimate(kDivisions);
  std::vector<std::string> calls;
  const docx::DocumentView clean = RunWithFailingCall(reports::ExportQDFXHZ, 0, &calls);
  std::vector<int32_t> failing = FailingCallsOf(calls, "Selection.Cells.Merge");
  for (size_t k = 0; k < calls.size(); ++k)
    if (calls[k].starts_with("Selection.Move")) failing.push_back(static_cast<int32_t>(k) + 1);
  ASSERT_EQ(failing.size(), 12u);  // four merges, each selected, extended and merged

  for (int32_t failAt : failing) {
    const docx::DocumentView view = RunWithFailingCall(reports::ExportQDFXHZ, failAt);
    const std::string call = calls[static_cast<size_t>(failAt - 1)] + " " + std::to_string(failAt);
    EXPECT_EQ(NonEmptyTexts(view), NonEmptyTexts(clean)) << call;
    ASSERT_EQ(view.Fields().size(), 3u) << call;
    for (size_t f = 0; f < 3; ++f) EXPECT_EQ(view.Fields()[f].result, clean.Fields()[f].result) << call;
    EXPECT_EQ(view.CellText(kTable, 6, view.CellCount(kTable, 6)), "无分部")
        << call;  // the remark stays last
  }
}

// Regression: a row insertion or a formula whose cell could not be selected went where the
// selection stood: a row above an earlier division, whose figures the next sub-division then
// overwrote, or a formula into a data row. Now neither runs without its cell selected.
TEST_F(QuotationSummaryTest, NoRowNorFormulaWithoutItsCellSelected) {
  LoadEstimate(kDivisions);
  std::vector<std::string> calls;
  const docx::DocumentView clean = RunWithFailingCall(reports::ExportQDFXHZ, 0, &calls);
  const std::vector<std::vector<std::string>> cleanRows = NonEmptyTexts(clean);
  const std::vector<docx::FieldInfo> cleanFields = clean.Fields();

  const std::vector<int32_t> insertions = FailingCallsOf(calls, "Selection.Rows.Add");
  ASSERT_EQ(insertions.size(), 2u * 8);                // four divisions, four sub-divisions
  for (size_t i = 0; i < insertions.size(); i += 2) {  // the selections
    const docx::DocumentView view = RunWithFailingCall(reports::ExportQDFXHZ, insertions[i]);
    EXPECT_EQ(NonEmptyTexts(view), cleanRows) << "call " << insertions[i];
    ASSERT_EQ(view.Fields().size(), 3u);
    for (size_t f = 0; f < 3; ++f)
      EXPECT_EQ(view.Fields()[f].result, cleanFields[f].result) << "call " << insertions[i];
  }

  const std::vector<int32_t> formulas = FailingCallsOf(calls, "Selection.InsertFormula");
  ASSERT_EQ(formulas.size(), 2u * 3);
  for (size_t i = 0; i < formulas.size(); i += 2) {
    const docx::DocumentView view = RunWithFailingCall(reports::ExportQDFXHZ, formulas[i]);
    std::vector<std::vector<std::string>> dataRows = NonEmptyTexts(view);
    dataRows.pop_back();
    EXPECT_EQ(dataRows, std::vector<std::vector<std::string>>(cleanRows.begin(), cleanRows.end() - 1))
        << "call " << formulas[i];
    std::vector<docx::FieldInfo> expected = cleanFields;
    expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(i / 2));
    ASSERT_EQ(view.Fields().size(), 2u) << "call " << formulas[i];
    for (size_t f = 0; f < 2; ++f)
      EXPECT_EQ(view.Fields()[f].result, expected[f].result) << "call " << formulas[i];
  }
}

// A failing read of the division count leaves it at 0: no division is printed, and the rest
// of the report runs.
TEST_F(QuotationSummaryTest, FailingDivisionCountPrintsNoDivision) {
  auto root = test_host::Group("root", {test_host::Group("电气工程", {test_host::Group("照明")})});
  root->faults.Fail("Count", 440, "host failed");
  run().mcDoc = test_host::Project(root, {{"工程名称", "岚澄大厦"}});
  Run(reports::ExportQDFXHZ);
  docx::DocumentView view = ResultDocument();

  EXPECT_THAT(ParagraphsStartingWith(view, "工程名称"), ElementsAre("工程名称：岚澄大厦"));
  EXPECT_EQ(view.RowCount(kTable), 4);
  EXPECT_EQ(view.CellText(kTable, 3, 2), "");
  EXPECT_EQ(view.Fields().size(), 3u);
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

  EXPECT_EQ(RowTexts(view, kTable, 3),
            (std::vector<std::string>{"1", "电气工程", "照明", "12,5", "7,25", "0,38", ""}));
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

// The merge of a division's number and name over its sub-divisions' rows starts at two of them:
// exactly two rows merge, the division after them stands in rows of its own.
TEST_F(QuotationSummaryTest, TwoSubDivisionsAreTheFewestThatMergeTheDivisionsCells) {
  LoadEstimate(R"({"root": {"kind": "group", "children": [
    {"kind": "group", "name": "电气工程", "children": [
      {"kind": "group", "name": "照明", "total": 1}, {"kind": "group", "name": "动力", "total": 2}]},
    {"kind": "group", "name": "消防", "children": [{"kind": "group", "name": "喷淋", "total": 3}]}]}})");
  Run(reports::ExportQDFXHZ);
  docx::DocumentView view = ResultDocument();

  EXPECT_EQ(RowTexts(view, kTable, 3),
            (std::vector<std::string>{"1", "电气工程", "照明", "1", "0", "0", ""}));
  EXPECT_EQ(RowTexts(view, kTable, 4), (std::vector<std::string>{"", "", "动力", "2", "0", "0", ""}));
  EXPECT_EQ(RowTexts(view, kTable, 5), (std::vector<std::string>{"2", "消防", "喷淋", "3", "0", "0", ""}));
  for (int32_t column : {1, 2}) {
    EXPECT_EQ(view.Merge(kTable, 3, column), docx::VerticalMerge::kRestart) << column;
    EXPECT_EQ(view.Merge(kTable, 4, column), docx::VerticalMerge::kContinue) << column;
    EXPECT_EQ(view.Merge(kTable, 5, column), docx::VerticalMerge::kNone) << column;
  }
}

}  // namespace
}  // namespace vexil::report_tests
