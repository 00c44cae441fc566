#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation/platform.h"
#include "reports/common/report_failure.h"
#include "reports/generators.h"
#include "tests/reports/support/report_harness.h"
#include "tests/support/failing_word.h"
#include "tests/support/test_host.h"
#include "word_choice/create_application.h"

namespace vexil::report_tests {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Row = std::vector<std::string>;

constexpr int32_t kTable = 1;
// The template's totals row carries this label in column 7.
constexpr const char* kTotalsLabel = "合计";

// Columns 1 to 6 of a row that continues a block.
Row Continuation(const Row& lineColumns) {
  Row row(6, "");
  row.insert(row.end(), lineColumns.begin(), lineColumns.end());
  return row;
}
Row Totals(const Row& sums) {
  Row row{"", "", "", "", "", "", kTotalsLabel, "", "", ""};
  row.insert(row.end(), sums.begin(), sums.end());
  return row;
}

// Bill A: three quota lines with factors 4, 1 and 0.25 around an entry of another kind; bill B:
// one line. Bill A's fee lines hold three of the six rate codes, a lower-case code and a foreign
// one; bill B's other rates must not reach the document.
constexpr const char* kTwoBills = R"({
  "info": {"工程名称": "岚澄大厦"},
  "root": {"kind": "group", "name": "root", "children": [
    {"kind": "group", "name": "电气", "children": [
      {"kind": "bill", "key": "A", "code": "030411001001", "name": "配管", "unit": "m",
       "quantity": 2, "unitPrice": 123.456,
       "feeLines": [{"feeCode": "GLF", "rate": 35}, {"feeCode": "LRF", "rate": 12.5},
                    {"feeCode": "QZF1", "rate": 0.35}, {"feeCode": "glf", "rate": 99},
                    {"feeCode": "XYZ", "rate": 1}],
       "children": [
        {"kind": "quota", "name": "电线管敷设", "unit": "100m", "quantity": 0.5, "unitPrice": 400,
         "amount": 200,
         "fees": {"RGF": 10, "ZCF": 2.5, "FCF": 1, "JXF": 0.25, "GLF": 3.5, "LRF": 1.2,
                  "QZF1": 0.15, "QZF2": 0.05, "FXF": 0.01, "SJF": 0.5}},
        {"kind": "quota", "name": "管内穿线", "unit": "100m单线", "quantity": 2, "unitPrice": 50,
         "amount": 100, "fees": {"RGF": 0.125, "ZCF": "3.5元", "GLF": 0.375}},
        {"kind": 5, "name": "说明"},
        {"kind": "quota", "name": "接线盒", "unit": "个", "quantity": 8, "unitPrice": 3.3,
         "amount": 26.4, "fees": {"RGF": 2}}
       ]},
      {"kind": "bill", "key": "B", "code": "030411004001", "name": "配线", "unit": "m",
       "quantity": 1, "unitPrice": 7.5,
       "feeLines": [{"feeCode": "GLF", "rate": 50}, {"feeCode": "QZF2", "rate": 7},
                    {"feeCode": "SJF", "rate": 3.41}],
       "children": [
        {"kind": "quota", "name": "穿线", "unit": "m", "quantity": 1, "unitPrice": 7.5, "amount": 7.5,
         "fees": {"RGF": 1}}
       ]}
    ]}
  ]}
})";

class InstallationAnalysisTest : public ReportHarness {};

TEST_F(InstallationAnalysisTest, ThreeQuotaLinesTakeFourRowsAndTheNextBillStartsBelow) {
  LoadEstimate(kTwoBills);
  Run(reports::ExportQDFX2);
  docx::DocumentView view = ResultDocument();

  ASSERT_EQ(view.RowCount(kTable), 10);
  EXPECT_THAT(RowTexts(view, kTable, 5),
              ElementsAre("1", "030411001001", "配管", "m", "2.000", "123.46", "电线管敷设", "100m", "0.50",
                          "400.00", "40.00", "10.00", "4.00", "1.00", "14.00", "4.80", "0.60", "0.20", "0.04",
                          "2.00", "200.00"));
  EXPECT_THAT(
      RowTexts(view, kTable, 6),
      ElementsAreArray(Continuation({"管内穿线", "100m单线", "2.000", "50.00", "0.13", "3.50", "0.00", "0.00",
                                     "0.38", "0.00", "0.00", "0.00", "0.00", "0.00", "100.00"})));
  EXPECT_THAT(RowTexts(view, kTable, 7),
              ElementsAreArray(Continuation({"接线盒", "个", "8.000", "3.30", "0.50", "0.00", "0.00", "0.00",
                                             "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "26.40"})));
  // The sums add each line rounded to two places, halves to even: 0.125 adds 0.12 although
  // its cell shows 0.13.
  EXPECT_THAT(RowTexts(view, kTable, 8),
              ElementsAreArray(Totals({"40.62", "13.50", "4.00", "1.00", "14.38", "4.80", "0.60", "0.20",
                                       "0.04", "2.00", "326.40"})));
  EXPECT_THAT(
      RowTexts(view, kTable, 9),
      ElementsAre("2", "030411004001", "配线", "m", "1.000", "7.50", "穿线", "m", "1.000", "7.50", "1.00",
                  "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "7.50"));
  EXPECT_THAT(RowTexts(view, kTable, 10),
              ElementsAreArray(Totals(
                  {"1.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "7.50"})));
}

// The document steps in their order: the template read back as the active document, the bill
// block copied through the selection and pasted once per further bill, the table taken before
// Word is made visible, rows added per line and the spare one deleted per block, the rates of
// the first bill in its fee lines' order, then the merge append.
TEST_F(InstallationAnalysisTest, DocumentStepsRunInTheirOrder) {
  LoadEstimate(kTwoBills);
  EXPECT_THAT(
      DocumentStepCalls(reports::ExportQDFX2),
      ElementsAre("Documents.Add(template)", "Application.ActiveDocument", "Bookmarks.Item(XM)",
                  "Bookmark.Select", "Selection.Copy", "Bookmarks.Item(end)", "Bookmark.Select",
                  "Selection.Paste", "Tables.Item(1)", "Application.SetVisible", "Selection.Rows.Add",
                  "Selection.Rows.Add", "Selection.Rows.Add", "Selection.Rows.Delete", "Selection.Rows.Add",
                  "Selection.Rows.Delete", "Bookmarks.Item(GLRate)", "Bookmarks.Item(LRRate)",
                  "Bookmarks.Item(QZ1Rate)", "Document.Activate", "Selection.WholeStory", "Selection.Copy",
                  "Document.Activate", "Selection.EndKey", "Selection.Paste", "Document.Close"));
}

// Regression: the closing deletion assumed that every line's row insertion had succeeded. When
// one failed it removed the totals row instead of a spare one, and every later block was written
// one row too high (a following bill lost its own row). Now a row is inserted only where its cell
// was selected, a failed insertion leaves no spare row to delete, and the next line's row goes
// above the totals row: the document comes out as without the failure.
TEST_F(InstallationAnalysisTest, AFailingRowInsertionChangesNoRow) {
  LoadEstimate(kTwoBills);
  std::vector<std::string> calls;
  const std::vector<std::vector<std::string>> expected =
      AllRows(RunWithFailingCall(reports::ExportQDFX2, 0, &calls));
  const std::vector<int32_t> failing = FailingCallsOf(calls, "Selection.Rows.Add");
  EXPECT_EQ(failing.size(), 8u);
  for (int32_t failAt : failing)
    EXPECT_EQ(AllRows(RunWithFailingCall(reports::ExportQDFX2, failAt)), expected)
        << calls[static_cast<size_t>(failAt - 1)] << " " << failAt;
}

// A spare row whose deletion fails stays in its block as an empty row; the totals go below it,
// and the following blocks keep their rows.
TEST_F(InstallationAnalysisTest, AFailingRowDeletionLeavesAnEmptyRow) {
  LoadEstimate(kTwoBills);
  std::vector<std::string> calls;
  const std::vector<std::vector<std::string>> expected =
      FilledRows(RunWithFailingCall(reports::ExportQDFX2, 0, &calls));
  const std::vector<int32_t> failing = FailingCallsOf(calls, "Selection.Rows.Delete");
  EXPECT_EQ(failing.size(), 4u);
  for (int32_t failAt : failing)
    EXPECT_EQ(FilledRows(RunWithFailingCall(reports::ExportQDFX2, failAt)), expected)
        << calls[static_cast<size_t>(failAt - 1)] << " " << failAt;
}

TEST_F(InstallationAnalysisTest, RateBookmarksComeFromTheFirstBillOnly) {
  LoadEstimate(kTwoBills);
  Run(reports::ExportQDFX2);
  docx::DocumentView view = ResultDocument();

  // Codes compare exactly ("glf" names none); codes bill A lacks keep the template's "—".
  EXPECT_THAT(
      ParagraphsStartingWith(view, "管理费率"),
      ElementsAre("管理费率：35　　利润率：12.5　　强制性费用(一)费率：0.35　　强制性费用(二)费率：—　　"
                  "防汛费率：—　　税率：—"));
}

TEST_F(InstallationAnalysisTest, LineFactorWithZeroQuantities) {
  LoadEstimate(R"({"root": {"kind": "group", "children": [{"kind": "group", "children": [
    {"kind": "bill", "key": "zero line", "unit": "m", "quantity": 3, "children": [
      {"kind": "quota", "unit": "m", "quantity": 0, "fees": {"RGF": 2, "SJF": 0.5}}]},
    {"kind": "bill", "key": "zero bill", "unit": "m", "quantity": 0, "children": [
      {"kind": "quota", "unit": "m", "quantity": 5, "fees": {"RGF": 2, "SJF": 0.5}}]},
    {"kind": "bill", "key": "both", "unit": "m", "quantity": 10, "children": [
      {"kind": "quota", "unit": "m", "quantity": 4, "fees": {"RGF": 1, "SJF": 0.5}}]}
  ]}]}})");
  Run(reports::ExportQDFX2);
  docx::DocumentView view = ResultDocument();

  struct FactorCase {
    const char* name;
    int32_t row;
    const char* labour;
    const char* tax;
  };
  const FactorCase cases[] = {
      {"a zero line quantity counts as 1: the factor is the bill quantity", 5, "6.00", "1.50"},
      {"its totals", 6, "6.00", "1.50"},
      {"a zero bill quantity zeroes every scaled fee", 7, "0.00", "0.00"},
      {"its totals", 8, "0.00", "0.00"},
      {"bill quantity over line quantity", 9, "2.50", "1.25"},
  };
  ASSERT_EQ(view.RowCount(kTable), 10);
  for (const FactorCase& c : cases) {
    EXPECT_EQ(view.CellText(kTable, c.row, 11), c.labour) << c.name;
    EXPECT_EQ(view.CellText(kTable, c.row, 20), c.tax) << c.name;
  }
  EXPECT_EQ(view.CellText(kTable, 5, 9), "0.000");
}

TEST_F(InstallationAnalysisTest, MainMaterialLineShowsNoLabourNorAuxiliaryFeesButSumsThem) {
  LoadEstimate(R"({"root": {"kind": "group", "children": [{"kind": "group", "children": [
    {"kind": "bill", "key": "M", "code": "030801001001", "name": "镀锌钢管", "unit": "t", "quantity": 1.5,
     "unitPrice": 9.9, "children": [
      {"kind": "material", "name": "镀锌钢管 DN25", "unit": "kg", "quantity": 3, "unitPrice": 5.2,
       "materialCost": 7.5, "amount": 15.6,
       "fees": {"RGF": 5, "ZCF": 3, "FCF": 1, "JXF": 0.5, "GLF": 0.25, "SJF": 1}},
      {"kind": "quota", "name": "管道安装", "unit": "10m", "quantity": 1.5, "amount": 4,
       "fees": {"RGF": 2, "ZCF": 1, "FCF": 1}}
    ]}]}]}})");
  Run(reports::ExportQDFX2);
  docx::DocumentView view = ResultDocument();

  ASSERT_EQ(view.RowCount(kTable), 7);
  EXPECT_THAT(RowTexts(view, kTable, 5),
              ElementsAre("1", "030801001001", "镀锌钢管", "t", "1.500", "9.90", "镀锌钢管 DN25", "kg",
                          "3.000", "5.20", "0.00", "7.50", "0.00", "0.00", "0.13", "0.00", "0.00", "0.00",
                          "0.00", "0.50", "15.60"));
  // Labour: only the quota line's 2; material fee: the scaled "ZCF" 1.5 (not the 7.50 shown)
  // plus 1; auxiliary and machine fees count although the material line shows 0.00.
  EXPECT_THAT(RowTexts(view, kTable, 7),
              ElementsAreArray(Totals({"2.00", "2.50", "1.50", "0.25", "0.12", "0.00", "0.00", "0.00", "0.00",
                                       "0.50", "19.60"})));
}

// Regression: the closing row deletion of a block removed the bill item's own row when no line
// row had been added for it, leaving an anonymous row of zeros; the next block then started
// one row too high.
TEST_F(InstallationAnalysisTest, BillWithoutLinesKeepsItsRowAndTheNextBlockStartsBelowItsTotals) {
  LoadEstimate(R"({"root": {"kind": "group", "children": [{"kind": "group", "children": [
    {"kind": "bill", "key": "E", "code": "030499001001", "name": "其他", "unit": "项", "quantity": 1,
     "unitPrice": 88, "children": [{"kind": 7, "name": "说明"}]},
    {"kind": "bill", "key": "F", "code": "030411001002", "name": "配管", "unit": "m", "quantity": 1,
     "unitPrice": 5, "children": [
      {"kind": "quota", "name": "敷设", "unit": "m", "quantity": 1, "amount": 5, "fees": {"RGF": 1}}]}
  ]}]}})");
  Run(reports::ExportQDFX2);
  docx::DocumentView view = ResultDocument();

  ASSERT_EQ(view.RowCount(kTable), 8);
  EXPECT_THAT(RowTexts(view, kTable, 5), ElementsAre("1", "030499001001", "其他", "项", "1.000", "88.00", "",
                                                     "", "", "", "", "", "", "", "", "", "", "", "", "", ""));
  EXPECT_THAT(RowTexts(view, kTable, 6),
              ElementsAreArray(Totals(
                  {"0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"})));
  EXPECT_EQ(view.CellText(kTable, 7, 1), "2");
  EXPECT_EQ(view.CellText(kTable, 7, 7), "敷设");
  EXPECT_EQ(view.CellText(kTable, 8, 7), kTotalsLabel);
  EXPECT_EQ(view.CellText(kTable, 8, 11), "1.00");
}

// The bills are gathered group by group below the root: a bill item standing directly at the
// top level is no group and contributes nothing; bills of nested groups come in tree order.
TEST_F(InstallationAnalysisTest, BillsComeFromTheTopLevelGroupsInTreeOrder) {
  LoadEstimate(R"({"root": {"kind": "group", "children": [
    {"kind": "bill", "key": "top", "code": "TOP", "children": [{"kind": "quota", "fees": {"RGF": 1}}]},
    {"kind": "group", "children": [
      {"kind": "group", "children": [{"kind": "bill", "key": "C", "code": "C"}]},
      {"kind": "bill", "key": "A", "code": "A"}]},
    {"kind": "group", "children": [{"kind": "bill", "key": "B", "code": "B"}]}
  ]}})");
  Run(reports::ExportQDFX2);
  docx::DocumentView view = ResultDocument();

  ASSERT_EQ(view.RowCount(kTable), 10);
  EXPECT_EQ(view.CellText(kTable, 5, 2), "C");
  EXPECT_EQ(view.CellText(kTable, 7, 2), "A");
  EXPECT_EQ(view.CellText(kTable, 9, 1), "3");
  EXPECT_EQ(view.CellText(kTable, 9, 2), "B");
}

TEST_F(InstallationAnalysisTest, NoBillsLeaveTheTemplateAsItIs) {
  LoadEstimate(R"({"root": {"kind": "group", "children": [{"kind": "group", "name": "空"}]}})");
  Run(reports::ExportQDFX2);
  docx::DocumentView view = ResultDocument();

  EXPECT_EQ(view.RowCount(kTable), 6);
  EXPECT_EQ(view.CellText(kTable, 5, 1), "");
  EXPECT_EQ(view.CellText(kTable, 6, 7), kTotalsLabel);
  EXPECT_EQ(view.CellText(kTable, 6, 11), "");
  EXPECT_THAT(ParagraphsStartingWith(view, "管理费率"),
              ElementsAre("管理费率：—　　利润率：—　　强制性费用(一)费率：—　　强制性费用(二)"
                          "费率：—　　防汛费率：—　　税率：—"));
}

// A main-material entry whose figures are stale until the host recalculates it.
class StaleMaterial : public test_host::TestMaterial {
 public:
  void Recalculate(const automation::Ref<host::ProjectDoc>& doc) override {
    TestMaterial::Recalculate(doc);
    quantity = 2;
    amount = 30;
    fees->Set("GLF", 4.0);
  }
};

TEST_F(InstallationAnalysisTest, MainMaterialIsRecalculatedBeforeItsValuesAreRead) {
  auto material = automation::MakeRef<StaleMaterial>();
  material->name = "电缆";
  material->unit = "m";
  material->quantity = 99;
  material->amount = 99;
  material->fees->Set("GLF", 99.0);
  auto bill = test_host::Bill("K", "030408001001", "电缆敷设", "m", {material});
  bill->quantity = 4;
  run().mcDoc = test_host::Project(test_host::Group("root", {test_host::Group("电气", {bill})}));

  Run(reports::ExportQDFX2);
  docx::DocumentView view = ResultDocument();

  EXPECT_EQ(material->recalculations, 1);
  EXPECT_EQ(view.CellText(kTable, 5, 9), "2.000");
  EXPECT_EQ(view.CellText(kTable, 5, 15), "8.00");  // 4 × 4 / 2
  EXPECT_EQ(view.CellText(kTable, 5, 21), "30.00");
}

// A child entry that notes in the trace when its kind is read.
template <class Entry>
class TracedEntry : public Entry {
 public:
  std::vector<std::string>* trace = nullptr;
  int32_t Kind() override {
    trace->push_back(this->name);
    return Entry::Kind();
  }
};

// Both installation reports let pending messages run once after every child of a bill item,
// whatever its kind.
TEST_F(InstallationAnalysisTest, InstallationReportsYieldAfterEveryChild) {
  struct ReportCase {
    const char* name;
    Generator generator;
  };
  for (const ReportCase& c :
       {ReportCase{"analysis", reports::ExportQDFX2}, ReportCase{"calculation", reports::ExportQDFX3}}) {
    std::vector<std::string> trace;
    auto quota = automation::MakeRef<TracedEntry<test_host::TestQuota>>();
    auto note = automation::MakeRef<TracedEntry<test_host::TestEntry>>();
    auto material = automation::MakeRef<TracedEntry<test_host::TestMaterial>>();
    quota->name = "quota";
    note->name = "note";
    note->kind = 5;
    material->name = "material";
    quota->trace = note->trace = material->trace = &trace;
    auto bill = test_host::Bill("K", "030408001001", "电缆敷设", "m", {quota, note, material});
    run().mcDoc = test_host::Project(test_host::Group("root", {test_host::Group("电气", {bill})}));
    run().mBillArr = automation::MakeRef<automation::Collection>();
    run().mBillArr->Add(automation::Ref<host::BillItem>(bill));
    automation::SetDoEventsHook([&] { trace.push_back("yield"); });
    Run(c.generator);
    automation::SetDoEventsHook(nullptr);

    EXPECT_THAT(trace, ElementsAre("quota", "yield", "note", "yield", "material", "yield")) << c.name;
  }
}

TEST_F(InstallationAnalysisTest, FailingHostReadLeavesOnlyItsCell) {
  auto quota = test_host::Quota("", "安装");
  quota->unit = "m";
  quota->quantity = 1;
  quota->fees->Set("RGF", 3.0);
  auto bill = test_host::Bill("K", "030408001001", "电缆敷设", "m", {quota});
  bill->quantity = 1;
  bill->faults.Fail("Code", 440, "host failed");
  run().mcDoc = test_host::Project(test_host::Group("root", {test_host::Group("电气", {bill})}));

  Run(reports::ExportQDFX2);
  docx::DocumentView view = ResultDocument();

  EXPECT_EQ(view.CellText(kTable, 5, 2), "");
  EXPECT_EQ(view.CellText(kTable, 5, 3), "电缆敷设");
  EXPECT_EQ(view.CellText(kTable, 5, 11), "3.00");
  EXPECT_EQ(view.CellText(kTable, 6, 11), "3.00");
}

TEST_F(InstallationAnalysisTest, FailingWordCallLeavesOnlyItsCell) {
  LoadEstimate(kTwoBills);
  // A merge run on a Word that fails one call: the reach for bill B's code cell.
  FixedDialog dialog(1);
  run().dialog = &dialog;
  automation::Ref<word::Application> engine = word::CreateApplication();
  run().mUnionDoc = engine->Documents()->Add();
  auto log = std::make_shared<testing::WordCallLog>();
  run().mWordApp = testing::WrapFailing(engine, log);
  Run(reports::ExportQDFX2);
  const int32_t codeOfB = log->Find("Table.Cell(9,2)");
  ASSERT_GT(codeOfB, 0);

  run().mUnionDoc = engine->Documents()->Add();
  log->calls.clear();
  log->failAt = codeOfB;
  Run(reports::ExportQDFX2);
  docx::DocumentView view = SavedCopy(run().mUnionDoc);

  EXPECT_EQ(view.CellText(kTable, 9, 1), "2");
  EXPECT_EQ(view.CellText(kTable, 9, 2), "");
  EXPECT_EQ(view.CellText(kTable, 9, 3), "配线");
  EXPECT_EQ(view.CellText(kTable, 10, 21), "7.50");
}

TEST_F(InstallationAnalysisTest, MissingTemplateReachesTheUserAndOpensNoDocument) {
  LoadEstimate(kTwoBills);
  const std::string emptyFolder = ::testing::TempDir() + "no_templates_here";
  Run(reports::ExportQDFX2, emptyFolder);

  std::vector<reports::ReportFailure> failures = reports::TakeReportFailures();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].report, "ExportQDFX2");
  EXPECT_THAT(failures[0].reason, ::testing::HasSubstr(emptyFolder + "/report1.rep"));
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].prompt, failures[0].reason);
  ASSERT_EQ(NewApplications().size(), 1u);
  EXPECT_TRUE(NewApplications()[0].documents.empty());
  EXPECT_FALSE(mBills_);
}

TEST_F(InstallationAnalysisTest, WordThatCannotStartReachesTheUser) {
  LoadEstimate(kTwoBills);
  docx::UninstallWord();
  Run(reports::ExportQDFX2);
  docx::InstallWord();

  std::vector<reports::ReportFailure> failures = reports::TakeReportFailures();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].report, "ExportQDFX2");
  EXPECT_THAT(failures[0].reason, ::testing::HasSubstr("429"));
  EXPECT_TRUE(NewApplications().empty());
}

}  // namespace
}  // namespace vexil::report_tests
