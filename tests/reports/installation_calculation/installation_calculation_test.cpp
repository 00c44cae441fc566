#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation/platform.h"
#include "reports/common/report_failure.h"
#include "reports/generators.h"
#include "tests/reports/support/report_harness.h"
#include "tests/support/test_host.h"

namespace vexil::report_tests {
namespace {

using ::testing::ElementsAre;

// Bills P, Q and R in tree order; the tests choose them in another order.
constexpr const char* kThreeBills = R"({
  "info": {"工程名称": "岚澄大厦"},
  "root": {"kind": "group", "children": [{"kind": "group", "name": "电气", "children": [
    {"kind": "bill", "key": "P", "code": "030411001001", "name": "配管", "unit": "m", "quantity": 2.45,
     "unitPrice": 12.5,
     "feeLines": [{"feeCode": "GLF", "rate": 30}, {"feeCode": "SJF", "rate": 3.41}],
     "children": [
      {"kind": "quota", "code": "2-1130", "name": "配管", "displayName": "砖、混凝土结构暗配 钢管 DN20",
       "unit": "100m", "quantity": 0.0245,
       "fees": {"RGF": 120.5, "FCF": 10.125, "JXF": 1, "GLF": 40, "LRF": 12, "QZF1": 1.5, "QZF2": 0.5,
                "FXF": 0.1, "SJF": 6.6, "SUM": 192.33}},
      {"kind": 4, "name": "说明"},
      {"kind": "material", "code": "Z001", "name": "钢管 DN20", "unit": "m", "quantity": 2.5,
       "fees": {"RGF": 9, "ZCF": 25.625, "SUM": 25.75}}
     ]},
    {"kind": "bill", "key": "Q", "code": "030411001002", "name": "接线箱", "unit": "台", "quantity": 3,
     "unitPrice": 88, "feeLines": [{"feeCode": "LRF", "rate": 8}]},
    {"kind": "bill", "key": "R", "code": "030411001003", "name": "灯具", "unit": "台", "quantity": 2.45,
     "unitPrice": 40,
     "feeLines": [{"feeCode": "GLF", "rate": 25.5}, {"feeCode": "FXF", "rate": 0.12}],
     "children": [
      {"kind": "quota", "code": "2-1589", "displayName": "吸顶灯", "unit": "套", "quantity": 2.5,
       "fees": {"RGF": 3, "SUM": 3}}
     ]}
  ]}]}
})";

class InstallationCalculationTest : public ReportHarness {};

TEST_F(InstallationCalculationTest, OnePagePerChosenBillInSelectionOrderEachNumberedFromOne) {
  LoadEstimate(kThreeBills);
  SelectBills({"R", "P", "Q"});
  Run(reports::ExportQDFX3);
  docx::DocumentView view = ResultDocument();

  ASSERT_EQ(view.TableCount(), 3);
  EXPECT_THAT(ParagraphsStartingWith(view, "工程名称"),
              ElementsAre("工程名称：岚澄大厦", "工程名称：岚澄大厦", "工程名称：岚澄大厦"));
  EXPECT_THAT(
      ParagraphsStartingWith(view, "项目编码"),
      ElementsAre(
          "项目编码：030411001003\t项目名称：灯具\t计量单位：台\t工程量：2.000\t综合单价(元)：40.00",
          "项目编码：030411001001\t项目名称：配管\t计量单位：m\t工程量：2.45\t综合单价(元)：12.50",
          "项目编码：030411001002\t项目名称：接线箱\t计量单位：台\t工程量：3.000\t综合单价(元)：88.00"));
  // Each page carries its own bill's rates; a code a bill lacks keeps the template's "—".
  EXPECT_THAT(ParagraphsStartingWith(view, "管理费率"),
              ElementsAre("管理费率：25.5　　利润率：—　　强制性费用(一)费率：—　　强制性费用(二)费率：—　　"
                          "防汛费率：0.12　　税率：—",
                          "管理费率：30　　利润率：—　　强制性费用(一)费率：—　　强制性费用(二)费率：—　　"
                          "防汛费率：—　　税率：3.41",
                          "管理费率：—　　利润率：8　　强制性费用(一)费率：—　　强制性费用(二)费率：—　　"
                          "防汛费率：—　　税率：—"));

  // Page of R: one line, then the totals row ending with the unit price.
  ASSERT_EQ(view.RowCount(1), 6);
  EXPECT_THAT(RowTexts(view, 1, 5),
              ElementsAre("1", "2-1589", "吸顶灯", "套", "2.000", "3.00", "0.00", "0.00", "0.00", "0.00",
                          "0.00", "0.00", "0.00", "0.00", "0.00", "3.00"));
  EXPECT_THAT(RowTexts(view, 1, 6), ElementsAre("", "", "合计", "", "", "3.00", "0.00", "0.00", "0.00",
                                                "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "40.00"));

  // Page of P, numbered from 1 again: fees unscaled, "SUM" in column 16, the main-material line
  // without labour.
  ASSERT_EQ(view.RowCount(2), 7);
  EXPECT_THAT(RowTexts(view, 2, 5),
              ElementsAre("1", "2-1130", "砖、混凝土结构暗配 钢管 DN20", "100m", "0.02", "120.50", "0.00",
                          "10.13", "1.00", "40.00", "12.00", "1.50", "0.50", "0.10", "6.60", "192.33"));
  EXPECT_THAT(RowTexts(view, 2, 6),
              ElementsAre("2", "Z001", "钢管 DN20", "m", "2.50", "0.00", "25.63", "0.00", "0.00", "0.00",
                          "0.00", "0.00", "0.00", "0.00", "0.00", "25.75"));
  // Sums of the lines rounded half to even (10.125 adds 10.12, the material line's 25.625 adds
  // 25.62); the material line adds no labour.
  EXPECT_THAT(RowTexts(view, 2, 7), ElementsAre("", "", "合计", "", "", "120.50", "25.62", "10.12", "1.00",
                                                "40.00", "12.00", "1.50", "0.50", "0.10", "6.60", "12.50"));
}

// The document steps in their order: the collector made visible first; per page the template
// added and activated (not read back as the active document), its table, the six header
// bookmarks, a row per line and the spare one deleted, the page's own rates before the totals,
// the collector append; at the end the merge append.
TEST_F(InstallationCalculationTest, DocumentStepsRunInTheirOrder) {
  LoadEstimate(kThreeBills);
  SelectBills({"Q", "R"});
  const std::vector<std::string> page = {
      "Documents.Add(template)",  "Document.Activate",         "Tables.Item(1)",
      "Bookmarks.Item(PrjName)",  "Bookmarks.Item(BillName)",  "Bookmarks.Item(BillCode)",
      "Bookmarks.Item(BillUnit)", "Bookmarks.Item(BillPrice)", "Bookmarks.Item(BillGCL)"};
  const std::vector<std::string> collectorAppend = {"Selection.WholeStory", "Selection.Copy",
                                                    "Document.Activate", "Selection.Paste", "Document.Close"};
  std::vector<std::string> expected = {"Documents.Add()", "Application.SetVisible"};
  auto append = [&](const std::vector<std::string>& calls) {
    expected.insert(expected.end(), calls.begin(), calls.end());
  };
  append(page);  // Q: no lines, its rate "LRF"
  append({"Selection.Rows.Delete", "Bookmarks.Item(LRRate)"});
  append(collectorAppend);
  append(page);  // R: one line, its rates "GLF" and "FXF"
  append(
      {"Selection.Rows.Add", "Selection.Rows.Delete", "Bookmarks.Item(GLRate)", "Bookmarks.Item(YJFRate)"});
  append(collectorAppend);
  append({"Document.Activate", "Selection.WholeStory", "Selection.Copy", "Document.Activate",
          "Selection.EndKey", "Selection.Paste", "Document.Close"});
  EXPECT_EQ(DocumentStepCalls(reports::ExportQDFX3), expected);
}

// The selection's count is read once: a bill item the host adds to it while the report yields
// gets no page.
TEST_F(InstallationCalculationTest, BillCountIsReadOnce) {
  LoadEstimate(kThreeBills);
  SelectBills({"P", "Q"});
  automation::Ref<automation::Collection> selection = run().mBillArr;
  automation::Variant added = selection->Item(2);
  automation::SetDoEventsHook([&] { selection->Add(added); });
  Run(reports::ExportQDFX3);
  automation::SetDoEventsHook(nullptr);
  docx::DocumentView view = ResultDocument();

  EXPECT_GT(selection->Count(), 2);
  EXPECT_EQ(view.TableCount(), 2);
}

// Regression: the closing deletion assumed that every line's row insertion had succeeded. When
// one failed it removed the totals row instead of a spare one, and every later block was written
// one row too high (a following bill lost its own row). Now a row is inserted only where its cell
// was selected, a failed insertion leaves no spare row to delete, and the next line's row goes
// above the totals row: the document comes out as without the failure.
TEST_F(InstallationCalculationTest, AFailingRowInsertionChangesNoRow) {
  LoadEstimate(kThreeBills);
  SelectBills({"P", "R"});
  std::vector<std::string> calls;
  const std::vector<std::vector<std::string>> expected =
      AllRows(RunWithFailingCall(reports::ExportQDFX3, 0, &calls));
  const std::vector<int32_t> failing = FailingCallsOf(calls, "Selection.Rows.Add");
  EXPECT_EQ(failing.size(), 6u);
  for (int32_t failAt : failing)
    EXPECT_EQ(AllRows(RunWithFailingCall(reports::ExportQDFX3, failAt)), expected)
        << calls[static_cast<size_t>(failAt - 1)] << " " << failAt;
}

// A spare row whose deletion fails stays in its block as an empty row; the totals go below it,
// and the following blocks keep their rows.
TEST_F(InstallationCalculationTest, AFailingRowDeletionLeavesAnEmptyRow) {
  LoadEstimate(kThreeBills);
  SelectBills({"P", "R"});
  std::vector<std::string> calls;
  const std::vector<std::vector<std::string>> expected =
      FilledRows(RunWithFailingCall(reports::ExportQDFX3, 0, &calls));
  const std::vector<int32_t> failing = FailingCallsOf(calls, "Selection.Rows.Delete");
  EXPECT_EQ(failing.size(), 4u);
  for (int32_t failAt : failing)
    EXPECT_EQ(FilledRows(RunWithFailingCall(reports::ExportQDFX3, failAt)), expected)
        << calls[static_cast<size_t>(failAt - 1)] << " " << failAt;
}

TEST_F(InstallationCalculationTest, BillWithoutLinesGetsHeadingsAndTotalsOnly) {
  LoadEstimate(kThreeBills);
  SelectBills({"Q"});
  Run(reports::ExportQDFX3);
  docx::DocumentView view = ResultDocument();

  ASSERT_EQ(view.TableCount(), 1);
  ASSERT_EQ(view.RowCount(1), 5);
  EXPECT_EQ(view.CellText(1, 4, 1), "1");  // the column-number heading row
  EXPECT_THAT(RowTexts(view, 1, 5), ElementsAre("", "", "合计", "", "", "0.00", "0.00", "0.00", "0.00",
                                                "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "88.00"));
}

// Each host read is a statement of its own: a failing bill code, quota name or fee-line rate
// leaves just its bookmark or cell, and the page goes on.
TEST_F(InstallationCalculationTest, FailingHostReadsLeaveOnlyTheirOwnBookmarkOrCell) {
  auto quota = test_host::Quota("2-1130", "配管");
  quota->displayName = "钢管暗配";
  quota->unit = "m";
  quota->quantity = 2.5;
  quota->fees->Set("RGF", 4.0);
  quota->faults.Fail("DisplayName", 440, "host failed");
  auto bill = test_host::Bill("P", "030411001001", "配管", "m", {quota});
  bill->quantity = 2;
  bill->unitPrice = 9;
  bill->faults.Fail("Code", 440, "host failed");
  for (const char* code : {"GLF", "LRF", "SJF"}) {
    auto line = automation::MakeRef<test_host::TestDetailLine>();
    line->feeCode = code;
    line->rate = 5;
    bill->feeLines->items.push_back(line);
  }
  static_cast<test_host::TestDetailLine*>(bill->feeLines->items[1].get())
      ->faults.Fail("Rate", 440, "host failed");
  run().mcDoc = test_host::Project(test_host::Group("root", {test_host::Group("电气", {bill})}),
                                   {{"工程名称", "岚澄大厦"}});
  run().mBillArr = automation::MakeRef<automation::Collection>();
  run().mBillArr->Add(automation::Ref<host::BillItem>(bill));

  Run(reports::ExportQDFX3);
  docx::DocumentView view = ResultDocument();

  EXPECT_THAT(ParagraphsStartingWith(view, "项目编码"),
              ElementsAre("项目编码：—\t项目名称：配管\t计量单位：m\t工程量：2.000\t综合单价(元)：9.00"));
  EXPECT_THAT(ParagraphsStartingWith(view, "管理费率"),
              ElementsAre("管理费率：5　　利润率：—　　强制性费用(一)费率：—　　强制性费用(二)费率：—　　"
                          "防汛费率：—　　税率：5"));
  EXPECT_THAT(RowTexts(view, 1, 5),
              ElementsAre("1", "2-1130", "", "m", "2.50", "4.00", "0.00", "0.00", "0.00", "0.00", "0.00",
                          "0.00", "0.00", "0.00", "0.00", "0.00"));
  EXPECT_EQ(view.CellText(1, 6, 6), "4.00");
}

TEST_F(InstallationCalculationTest, EmptySelectionShowsTheMessageAndStartsNoWord) {
  LoadEstimate(kThreeBills);
  struct SelectionCase {
    const char* name;
    bool collection;
  };
  for (const SelectionCase& c :
       {SelectionCase{"an empty collection", true}, SelectionCase{"no collection", false}}) {
    messages_.shown.clear();
    run().mBillArr = c.collection ? automation::MakeRef<automation::Collection>() : nullptr;
    Run(reports::ExportQDFX3);

    ASSERT_EQ(messages_.shown.size(), 1u) << c.name;
    EXPECT_EQ(messages_.shown[0].prompt, "请在主界面分部分项中选择要打印的清单!") << c.name;
    EXPECT_EQ(messages_.shown[0].style, automation::vbInformation | automation::vbOKOnly) << c.name;
    EXPECT_EQ(messages_.shown[0].title, automation::kApplicationTitle) << c.name;
    EXPECT_TRUE(NewApplications().empty()) << c.name;
    EXPECT_FALSE(mBills_) << c.name;
  }
}

TEST_F(InstallationCalculationTest, MissingTemplateReachesTheUserAndLeavesNoDocument) {
  LoadEstimate(kThreeBills);
  SelectBills({"P", "Q"});
  const std::string emptyFolder = ::testing::TempDir() + "no_templates_here";
  Run(reports::ExportQDFX3, emptyFolder);

  std::vector<reports::ReportFailure> failures = reports::TakeReportFailures();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].report, "ExportQDFX3");
  EXPECT_THAT(failures[0].reason, ::testing::HasSubstr(emptyFolder + "/report2.rep"));
  ASSERT_EQ(NewApplications().size(), 1u);
  EXPECT_TRUE(NewApplications()[0].documents.empty());  // the blank collector was discarded
}

}  // namespace
}  // namespace vexil::report_tests
