// The whole-project unit-price analysis end to end: literal estimates in, saved documents read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "automation/class_registry.h"
#include "component/cls_vexil.h"
#include "component/run_state.h"
#include "reports/common/report_failure.h"
#include "tests/reports/support/bill_document_steps.h"
#include "tests/reports/support/block_rows.h"
#include "tests/reports/support/engine_word.h"
#include "tests/reports/support/report_run.h"
#include "tests/support/document_step_calls.h"
#include "tests/support/estimate_literal.h"
#include "tests/support/written_texts.h"

namespace vexil::testing {
namespace {

namespace lit = literal;

// Figures of one quota item. The first five default to 0 and feed column 10 of the fee rows in
// this order; the last three default to 1 and fill columns 4 to 6 of the entry line. Tests set
// just the ones they need by designated initialisers.
struct QuotaFigures {
  double labour = 0, material = 0, machine = 0, management = 0, profit = 0;
  double quantity = 1, unitPrice = 1, amount = 1;
};

// Builds the JSON of a quota item. The fees and resources arguments are JSON text already and go
// in unquoted, so a malformed literal would break the whole estimate.
std::string Quota(const std::string& name, const std::vector<std::string>& resources,
                  const QuotaFigures& f = {}, const std::string& fees = "{}",
                  std::optional<std::vector<std::string>> feeLines = std::nullopt) {
  // Used when the caller passes no fee lines. The base texts B1, B2, B3 and B5 turn up in column 9
  // of their rows; B4 does not, because the management row shows managementFeeBasis, "RGF+JXF",
  // instead.
  const std::vector<std::string> fivePositions = {lit::FeeLine("人工费", "B1"), lit::FeeLine("材料费", "B2"),
                                                  lit::FeeLine("机械费", "B3"), lit::FeeLine("管理费", "B4"),
                                                  lit::FeeLine("利润费", "B5")};
  return lit::Fields()
      .Text("kind", "quota")
      .Text("code", "Q-" + name)
      .Text("name", name)
      .Text("unit", "10m2")
      .Text("managementFeeBasis", "RGF+JXF")
      .Number("quantity", f.quantity)
      .Number("unitPrice", f.unitPrice)
      .Number("amount", f.amount)
      .Number("labourCost", f.labour)
      .Number("materialCost", f.material)
      .Number("machineCost", f.machine)
      .Number("managementFee", f.management)
      .Number("profit", f.profit)
      .Raw("fees", fees)
      .Raw("feeLines", lit::Array(feeLines.value_or(fivePositions)))
      .Raw("resources", lit::Array(resources))
      .Json();
}

// Builds a main-material entry, which has no resource lines of its own. It carries a rate of 9.5,
// yet the tests expect 0 in column 15, so a report that printed the entry's rate would fail them.
std::string Material(const std::string& name, double quantity = 1, double unitPrice = 1, double amount = 1,
                     const std::string& fees = "{}", double materialCost = 0, double profit = 0) {
  return lit::Fields()
      .Text("kind", "material")
      .Text("code", "M-" + name)
      .Text("name", name)
      .Text("unit", "t")
      .Number("quantity", quantity)
      .Number("unitPrice", unitPrice)
      .Number("amount", amount)
      .Number("materialCost", materialCost)
      .Number("rate", 9.5)
      .Number("profit", profit)
      .Raw("fees", fees)
      .Json();
}

// Builds one resource line of a quota item. The kind picks its section: 1 is labour, 6 is machine,
// and the other kinds used here count as material. The rate is shown in column 15 and the sum,
// rounded to two places, in column 16; the default rate matches the "1.5" that the section test
// looks for.
std::string Line(int kind, const std::string& name, double rate = 1.5, double sum = 7) {
  return lit::Resource(kind, name, "u", 12.3456, 0.5, rate, sum);
}

// Exports the estimate and returns the resulting document. The checks are EXPECTs, so a wrong
// table count is recorded and the caller still goes on to its cell checks. The run ends with this
// function, so the returned view has to stand without it.
docx::DocumentView RunProject(const std::string& estimate, int32_t expectedTables) {
  ReportRun run(estimate);
  run.ExportWholeProject();
  EXPECT_EQ(run.WordInstances(), 1);
  EXPECT_EQ(run.DocumentCount(), 1) << "only the collector stays open";
  docx::DocumentView doc = run.Document();
  EXPECT_EQ(doc.TableCount(), expectedTables);
  return doc;
}

// Wraps the entries in one group with one bill, which gives exactly one table. A childCount lets a
// test state a count that differs from the number of entries.
docx::DocumentView RunOneBill(const std::vector<std::string>& children,
                              std::optional<int> childCount = std::nullopt) {
  return RunProject(lit::Estimate({lit::Group("安装工程", {lit::Bill("B1", "配管", children, childCount)})}),
                    1);
}

// One block layout. The sections are labour, material and machine in that order, each at least one
// row high even without lines. Four more rows follow them, so column11 has the sum of the sections
// plus four elements: 1 + 2 + 3 + 4 = 10 in the mixed case.
struct SectionCase {
  const char* name;
  std::vector<std::string> resources;
  std::vector<std::string> column11;  // rows r+1 ... of the block
  std::vector<int> sections;
};

// Labour lines given as L1, L2, L3 are expected with the last one first, while material and
// machine lines keep the order given. Lines of different kinds may be mixed in the input; the
// mixed case starts with a machine line and still ends up sorted by section.
TEST(ProjectReportTest, SectionsGrowByTheirLinesAndMergeOnlyWhenTheyHaveSeveral) {
  const SectionCase cases[] = {
      {"no lines", {}, {"", "", "", "", "", "", ""}, {1, 1, 1}},
      {"one labour, two material, three machine lines",
       {Line(6, "K1"), Line(1, "L"), Line(2, "M1"), Line(6, "K2"), Line(3, "M2"), Line(6, "K3")},
       {"L", "M1", "M2", "K1", "K2", "K3", "", "", "", ""},
       {1, 2, 3}},
      {"labour L3, L1, L2",
       {Line(1, "L1"), Line(1, "L2"), Line(1, "L3")},
       {"L3", "L1", "L2", "", "", "", "", "", ""},
       {3, 1, 1}},
      {"kinds 0, 2, 3, 4, 5 and 7 are material",
       {Line(0, "k0"), Line(2, "k2"), Line(3, "k3"), Line(4, "k4"), Line(5, "k5"), Line(7, "k7")},
       {"", "k0", "k2", "k3", "k4", "k5", "k7", "", "", "", "", ""},
       {1, 6, 1}},
      {"lines with the same name stay two rows",
       {Line(2, "同名"), Line(2, "同名")},
       {"", "同名", "同名", "", "", "", "", ""},
       {1, 2, 1}},
  };
  const QuotaFigures figures{.labour = 1, .material = 2, .machine = 3, .management = 4, .profit = 5};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The NEXT entry stands below the block under test, so a block that grew without pushing down
    // what follows would show up.
    const docx::DocumentView doc = RunOneBill({Quota("Q", c.resources, figures), Material("NEXT")});
    const TableView& t = Table(doc, 1);
    const int height = static_cast<int>(c.column11.size());
    const int r = 2;
    // Two heading rows, the block itself, and the seven rows of NEXT. With ten block rows that
    // makes 19.
    EXPECT_EQ(t.RowCount(), 2 + height + 7);
    for (int row = 0; row < height; ++row) {
      EXPECT_EQ(t.Text(r + 1 + row, 11), c.column11[static_cast<size_t>(row)]) << "block row " << row + 1;
      EXPECT_EQ(t.Text(r + 1 + row, 15), c.column11[static_cast<size_t>(row)].empty() ? "" : "1.5")
          << "every line shows its rate";
    }
    const char* feeBases[] = {"B1", "B2", "B3"};
    const char* feeAmounts[] = {"1", "2", "3"};
    // Runs through the first row of each section. Base and amount stand in that row alone, however
    // many lines the section has.
    int first = r + 1;
    for (int s = 0; s < 3; ++s) {
      const int rows = c.sections[static_cast<size_t>(s)];
      EXPECT_EQ(t.Text(first, 9), feeBases[s]) << "section " << s + 1;
      EXPECT_EQ(t.Text(first, 10), feeAmounts[s]) << "section " << s + 1;
      // Rows after the first must continue the cell above, and the row at below == rows must not,
      // since the next section starts there. A one-row section gets just the second check. With
      // two rows starting at row 4, row 5 continues and row 6 does not.
      for (int column = 7; column <= 10; ++column)
        for (int below = 1; below <= rows; ++below)
          EXPECT_EQ(t.Continues(first + below, column), below < rows)
              << "section " << s + 1 << " column " << column;
      first += rows;
    }
    // After the three sections, first has reached the management row. In the mixed case that is 3
    // + 1 + 2 + 3 = 9.
    EXPECT_EQ(t.Text(first, 9), "RGF+JXF") << "management fee row below the sections";
    EXPECT_EQ(t.Text(r + height + 1, 1), "2");
    EXPECT_EQ(t.Text(r + height + 1, 2), "NEXT");
  }
}

// The merges are counted in the call log because merging a single cell would leave no continued
// row to find in the saved table. Of the six sections in the two items, just the material section
// of "double" has more than one row.
TEST(ProjectReportTest, OneRowSectionsMakeNoMergeCall) {
  ReportRun run(lit::Estimate(
      {lit::Group("安装工程", {lit::Bill("B1", "配管",
                                         {Quota("single", {Line(1, "L"), Line(2, "M"), Line(6, "K")}),
                                          Quota("double", {Line(2, "M1"), Line(2, "M2")})})})}));
  run.FailWordCall(0);  // log the calls only
  run.ExportWholeProject();
  const auto& calls = run.CallLog().calls;
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Selection.Cells.Merge"), 4)
      << "columns 7 to 10 of one section";
}

// Each item has at most one line per section, so the blocks are seven rows high and start at rows
// 3, 10 and 17. Within a block the last row is computed: the five figures plus the GDF fee, times
// 0.0354. For the first item that is (100 + 200 + 50 + 20 + 10 + 20) x 0.0354 = 14.16.
TEST(ProjectReportTest, FeeRowsByPositionAndTheComputedEmbankmentAndTaxRow) {
  const QuotaFigures figures{.labour = 100,
                             .material = 200,
                             .machine = 50,
                             .management = 20,
                             .profit = 10,
                             .quantity = 12.3456,
                             .unitPrice = 12.3456,
                             .amount = 12.3456};
  const docx::DocumentView doc = RunOneBill({
      Quota("Q", {Line(1, "L", 1, 0.125), Line(6, "K", 2, 0.375)}, figures,
            lit::FeeTable({{"GDF", lit::Num(20)}})),
      Quota("half", {}, {.labour = 12.5}),
      // Rounded first, the six amounts would give 400.12 x 0.0354 = 14.164248, written 14.16.
      Quota(
          "unrounded", {},
          {.labour = 100.124, .material = 200.004, .machine = 50.004, .management = 20.004, .profit = 10.004},
          lit::FeeTable({{"GDF", lit::Num(20.004)}})),
  });
  const TableView& t = Table(doc, 1);
  // Rows and columns count from 1 and include the two heading rows, so row 8 is the sixth row of
  // the first block and row 16 the last row of the second.
  const struct {
    int row, column;
    const char* text;
  } cells[] = {
      {3, 4, "12.3456"},  {3, 5, "12.3456"}, {3, 6, "12.3456"},  // the entry line is not rounded
      {3, 9, "B1"},       {3, 10, "100"},    {4, 9, "B2"},      {4, 10, "200"},   {5, 9, "B3"},
      {5, 10, "50"},      {6, 9, "RGF+JXF"}, {6, 10, "20"},     {7, 9, "B5"},     {7, 10, "10"},
      {8, 9, "  "},       {8, 10, "20"},     {9, 9, ""},        {9, 10, "14.16"},  // 400 x 0.0354
      {3, 16, "0.12"},    {5, 16, "0.38"},                       // line totals rounded halves to even
      {10, 10, "12.5"},                                          // no trailing zero
      {16, 10, "0.44"},   {15, 10, "0"},                         // 12.5 x 0.0354 = 0.4425; no GDF reads as 0
      {17, 10, "100.12"}, {22, 10, "20"},    {23, 10, "14.17"},  // 400.144 x 0.0354 = 14.1650976
  };
  for (const auto& cell : cells)
    EXPECT_EQ(t.Text(cell.row, cell.column), cell.text) << cell.row << "," << cell.column;
}

TEST(ProjectReportTest, MainMaterialBlockIsTheReducedSevenRowBlock) {
  const docx::DocumentView doc = RunOneBill({
      Quota("Q", {Line(1, "L"), Line(2, "M"), Line(6, "K")}),
      Material("钢管", 2.5, 40, 99.999, lit::FeeTable({{"GDF", lit::Str("3.5元")}}), 123.456, 0.125),
      Material("无GDF"),
  });
  const TableView& t = Table(doc, 1);
  // Two heading rows and three blocks of seven rows; the main-material blocks start at rows 10 and
  // 17.
  EXPECT_EQ(t.RowCount(), 23);
  const struct {
    int row, column;
    const char* text;
  } cells[] = {
      {10, 1, "2"},    {10, 2, "钢管"},    {10, 3, "t"},     {10, 4, "2.5"},  {10, 5, "40"},
      {10, 6, "100"},  {10, 9, ""},        {10, 10, ""},     {10, 11, ""},  // labour section row untouched
      {11, 9, "CLF"},  {11, 10, "123.46"}, {11, 11, "钢管"}, {11, 12, "t"},   {11, 13, "40"},
      {11, 14, "2.5"}, {11, 15, "0"},      {11, 16, "100"},  {12, 9, ""},     {12, 10, ""},
      {12, 11, ""},    {13, 9, ""},        {13, 10, ""},  // machine and management rows untouched
      {14, 9, ""},     {14, 10, "0.12"},   {15, 9, "  "},    {15, 10, "3.5"}, {16, 10, ""},
      {17, 1, "3"},    {22, 10, "0"},
  };
  for (const auto& cell : cells)
    EXPECT_EQ(t.Text(cell.row, cell.column), cell.text) << cell.row << "," << cell.column;
  // Row 12 is the machine row. It must stay separate from the material row above it, as the block
  // has a single material line.
  EXPECT_FALSE(t.Continues(12, 7));
}

// Every text a quota item without lines and a main-material entry write, in order, read from the
// Word calls: the blanks and the emptied cells are written, the cells left to the template are not
// (fee line 4, column 9 of the last fee row, the main-material entry's labour, machine and
// management rows).
TEST(ProjectReportTest, BlocksWriteExactlyTheirCells) {
  // Distinct figures make a swapped cell visible. Their sum with the GDF fee of 6 is 21, and 21 x
  // 0.0354 = 0.7434 is written as 0.74 in cell 9,10.
  const QuotaFigures figures{.labour = 1,
                             .material = 2,
                             .machine = 3,
                             .management = 4,
                             .profit = 5,
                             .quantity = 2,
                             .unitPrice = 3.5,
                             .amount = 7};
  ReportRun run(lit::Estimate({lit::Group(
      "安装工程", {lit::Bill("B1", "配管",
                             {
                                 Quota("Q", {}, figures, lit::FeeTable({{"GDF", lit::Num(6)}})),
                                 Material("钢管", 2.5, 40, 99.999,
                                          lit::FeeTable({{"GDF", lit::Str("3.5元")}, {"SJF", lit::Num(9)}}),
                                          123.456, 0.125),
                             })})}));
  run.FailWordCall(0);  // log the calls only
  run.ExportWholeProject();
  // The header texts come first, then the cells block by block from the top. The material's SJF
  // fee of 9 appears nowhere: its last row gets an empty text in column 10 instead.
  const std::vector<std::string> expected = {
      "PrjName=岚澄大厦",
      "BillName=配管",
      "BillCode=C-B1",
      "BillUnit=m2",
      "BillSum=123.456",
      "3,1=1",
      "3,2=Q",
      "3,3=10m2",
      "3,4=2",
      "3,5=3.5",
      "3,6=7",
      "3,9=B1",
      "3,10=1",
      "4,9=B2",
      "4,10=2",
      "5,9=B3",
      "5,10=3",
      "6,9=RGF+JXF",
      "6,10=4",
      "7,9=B5",
      "7,10=5",
      "8,9=  ",
      "8,10=6",
      "9,10=0.74",
      "10,1=2",
      "10,2=钢管",
      "10,3=t",
      "10,4=2.5",
      "10,5=40",
      "10,6=100",
      "11,9=CLF",
      "11,10=123.46",
      "11,11=钢管",
      "11,12=t",
      "11,13=40",
      "11,14=2.5",
      "11,15=0",
      "11,16=100",
      "14,9=",
      "14,10=0.12",
      "15,9=  ",
      "15,10=3.5",
      "16,10=",
  };
  // Compares the whole list, so an extra write, a missing one or a changed order fails, even where
  // the finished document would look the same.
  EXPECT_EQ(WrittenTexts(run.CallLog()), expected);
}

// The document steps in their order: the block is copied before table 1 is taken and pasted
// ChildCount - 1 times before the header bookmarks; Visible is set after the collector is made and
// again at the end.
TEST(ProjectReportTest, DocumentStepsRunInTheirOrder) {
  // Two entries make ChildCount 2, which means one paste for this bill.
  ReportRun run(
      lit::Estimate({lit::Group("安装工程", {lit::Bill("B1", "配管", {Material("M1"), Material("M2")})})}));
  run.FailWordCall(0);
  run.ExportWholeProject();
  // The steps of a bill are framed by steps that happen once per report: making and showing the
  // collector before the first bill, showing it again after the last.
  std::vector<std::string> expected = {"Documents.Add()", "Application.SetVisible"};
  const std::vector<std::string> perBill = BillDocumentSteps();
  expected.insert(expected.end(), perBill.begin(), perBill.end());
  expected.push_back("Application.SetVisible");
  EXPECT_EQ(DocumentStepCalls(run.CallLog()), expected);
}

// The table gets as many blocks as the larger of ChildCount and the number of printed entries.
// Zero with one entry still gives one block, or 9 rows; 1 with three entries gives three. In that
// last case the quota item has two material lines, so its block has 8 rows, the next ones start at
// 11 and 18, and the table has 2 + 8 + 7 + 7 = 24 rows. An entry of another kind takes no number,
// so the material after it is "2".
TEST(ProjectReportTest, BlocksFollowChildCountAndEveryPrintedEntryGetsOne) {
  const BlockCountCase cases[] = {
      {"child count 0", {Quota("A", {})}, 0, 9, {{3, "1"}}},
      {"child count 1", {Material("A")}, 1, 9, {{3, "1"}}},
      {"two quota items and a material entry",
       {Quota("A", {}), Material("B"), Quota("C", {})},
       std::nullopt,
       23,
       {{3, "1"}, {10, "2"}, {17, "3"}}},
      {"a counted entry of another kind leaves the last block as the template has it",
       {Quota("A", {}), lit::Other(9, "其他"), Material("B")},
       3,
       23,
       {{3, "1"}, {10, "2"}, {17, ""}}},
      // Mended: the entries beyond ChildCount used to be lost.
      {"child count smaller than the entries",
       {Quota("A", {Line(2, "M1"), Line(2, "M2")}), Material("B"), Material("C")},
       1,
       24,
       {{3, "1"}, {11, "2"}, {18, "3"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectBlockRows(Table(RunOneBill(c.children, c.childCount), 1), c);
  }
}

// A group's bills come before those of its next sibling, with nested groups in their place. Keys
// are compared within one group only: the second C in 二 is dropped, but A in 三 prints although 一
// has an A too. The empty group and the entry of another kind add no table, which leaves five.
TEST(ProjectReportTest, BillsFollowGroupByGroupInTreeOrder) {
  const std::string estimate = lit::Estimate({
      lit::Group("一", {lit::Bill("A", "甲", {Quota("a", {})}),
                        lit::Group("子", {lit::Bill("B", "乙", {Quota("b", {})})})}),
      lit::Other(7, "说明"),
      lit::Group("空", {}),
      lit::Group("二", {lit::Bill("C", "丙", {Quota("c", {})}), lit::Bill("D", "丁", {Quota("d", {})}),
                        lit::Bill("C", "丙again", {Quota("c2", {})})}),
      lit::Group("三", {lit::Bill("A", "甲again", {Quota("a2", {})})}),
  });
  const docx::DocumentView doc = RunProject(estimate, 5);
  const char* entries[] = {"a", "b", "c", "d", "a2"};
  for (size_t k = 0; k < 5; ++k)
    EXPECT_EQ(Table(doc, static_cast<int32_t>(k) + 1).Text(3, 2), entries[k]) << "table " << k + 1;
  const std::string text = ParagraphText(doc);
  // Each search starts behind the previous hit, so the names must occur in this order and not
  // merely somewhere in the text.
  size_t at = 0;
  for (const char* bill : {"甲", "乙", "丙", "丁", "甲again"}) {
    const size_t found = text.find(bill, at);
    ASSERT_NE(found, std::string::npos) << bill;
    // One byte further is enough to avoid finding the same name again. It lands inside a UTF-8
    // character, where the first byte of another character cannot match.
    at = found + 1;
  }
  EXPECT_EQ(text.find("丙again"), std::string::npos) << "a key repeated within one group prints once";
  EXPECT_NE(text.find("123.456"), std::string::npos) << "BillSum is the bill's amount, unrounded";
}

// An empty project is not a failure: the collector document stays open with no tables, and no
// message is shown.
TEST(ProjectReportTest, ProjectWithoutBillsGivesTheEmptyCollectorAndNoMessage) {
  ReportRun run(lit::Estimate({lit::Group("空", {})}));
  run.ExportWholeProject();
  EXPECT_EQ(run.DocumentCount(), 1);
  EXPECT_EQ(run.Document().TableCount(), 0);
  EXPECT_TRUE(run.Messages().empty());
}

// Called while no Init is in progress: the top-level count reads as 0.
TEST(ProjectReportTest, WithoutAProjectDocumentWordShowsTheEmptyCollector) {
  automation::Ref<word::Application> spare =
      CreateEngineApplication();  // made first: it registers Word itself
  std::vector<automation::Ref<word::Application>> created;
  // Takes the place of the registration made along with spare, so the report receives the instance
  // this test holds and can inspect afterwards. Registering before spare was made would have been
  // undone by it.
  automation::RegisterClassObject("Word.Application", [&] {
    // The exchange below empties spare, so a second request for Word raises an error and no
    // further instance is handed out.
    if (!spare) automation::errors::Raise(automation::errors::kCannotCreateObject);
    created.push_back(std::exchange(spare, nullptr));
    return automation::Ref<automation::Object>(created.back());
  });
  // The precondition of the test: with a project document left over from elsewhere, the export
  // would go through its groups.
  ASSERT_FALSE(component::CurrentRunState().mcDoc);
  auto object = automation::MakeRef<component::clsVexil>();
  object->ExportQDFX();
  // The factory refers to the local variables spare and created, so it must not stay registered
  // once they are gone.
  automation::RevokeClassObject("Word.Application");

  ASSERT_EQ(created.size(), 1u);
  EXPECT_TRUE(created[0]->Visible());
  ASSERT_EQ(created[0]->Documents()->Count(), 1);
  EXPECT_EQ(created[0]->Documents()->Item(1)->Tables()->Count(), 0);
  // The object has no bill collection after the export, and the missing project is not recorded as
  // a report failure.
  EXPECT_EQ(object->Bills(), nullptr);
  EXPECT_TRUE(reports::TakeReportFailures().empty());
}

// The export runs while a merge document exists. Its one table must land in the report's own
// document, and the merge document must still have none.
TEST(ProjectReportTest, MergeBoxHasNoEffect) {
  ReportRun run(lit::Estimate({lit::Group("安装工程", {lit::Bill("B1", "配管", {Quota("A", {})})})}));
  run.StartMergeRun("前一报表");
  run.ExportWholeProject();
  EXPECT_EQ(run.WordInstances(), 1) << "its own Word instance";
  EXPECT_EQ(run.Document().TableCount(), 1);
  const docx::DocumentView merged = run.MergeDocument();
  EXPECT_EQ(merged.TableCount(), 0) << "the merge document is not touched";
  EXPECT_EQ(run.DocumentCount(0), 1);
}

// Both bills need the template, so going on after the first would record a second failure. The
// message shown has the same text as the recorded reason, and the collector made before the
// failure stays open and empty.
TEST(ProjectReportTest, MissingTemplateIsReported) {
  ReportRun run(lit::Estimate({lit::Group(
      "安装工程", {lit::Bill("B1", "配管", {Quota("A", {})}), lit::Bill("B2", "配线", {Quota("B", {})})})}));
  // Must come before the export, which looks for the template when it reaches the first bill.
  run.UseTemplateFolder("/nonexistent-template-folder");
  run.ExportWholeProject();
  const auto failures = reports::TakeReportFailures();
  // ASSERT rather than EXPECT, because the next lines read failures[0].
  ASSERT_EQ(failures.size(), 1u) << "reported once; the report stops";
  EXPECT_EQ(failures[0].report, "ExportQDFX");
  EXPECT_EQ(run.Messages(), std::vector<std::string>{failures[0].reason});
  EXPECT_EQ(run.DocumentCount(), 1);
  EXPECT_EQ(run.Document().TableCount(), 0);
}

}  // namespace
}  // namespace vexil::testing
