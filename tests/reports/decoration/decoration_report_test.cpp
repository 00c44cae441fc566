// The decoration unit-price analysis end to end: literal estimates in, saved documents read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "reports/common/progress.h"
#include "reports/common/report_failure.h"
#include "tests/reports/support/bill_document_steps.h"
#include "tests/reports/support/block_rows.h"
#include "tests/reports/support/report_run.h"
#include "tests/support/document_step_calls.h"
#include "tests/support/estimate_literal.h"
#include "tests/support/written_texts.h"

namespace vexil::testing {
namespace {

namespace lit = literal;

constexpr int kFirstBlockRow = 3;  // two heading rows above the first block

// Builds one quota entry as JSON text. The fees, fee lines and resources arrive as finished JSON,
// so they go in through Raw; passing a bare name there would break the estimate.
std::string Quota(const std::string& name, const std::vector<std::string>& resources,
                  const std::vector<std::string>& feeLines = {}, const std::string& fees = "{}",
                  double quantity = 1, double unitPrice = 1, double amount = 1) {
  return lit::Fields()
      .Text("kind", "quota")
      .Text("code", "Q-" + name)
      .Text("name", name)
      .Text("unit", "100m2")
      .Number("quantity", quantity)
      .Number("unitPrice", unitPrice)
      .Number("amount", amount)
      .Raw("fees", fees)
      .Raw("feeLines", lit::Array(feeLines))
      .Raw("resources", lit::Array(resources))
      .Json();
}

// Builds a material entry that stands directly under a bill. It carries its own rate and profit
// and has no fee lines or resources, which is why its block is filled from the entry itself.
std::string Material(const std::string& name, double quantity = 1, double unitPrice = 1,
                     const std::string& fees = "{}", double rate = 1, double profit = 0) {
  return lit::Fields()
      .Text("kind", "material")
      .Text("code", "M-" + name)
      .Text("name", name)
      .Text("unit", "m2")
      .Number("quantity", quantity)
      .Number("unitPrice", unitPrice)
      .Number("rate", rate)
      .Number("profit", profit)
      .Raw("fees", fees)
      .Json();
}

// One resource line of a quota entry in which only kind, name and rate vary. The kind picks the
// section: 1 is labour, 6 is machine and every other number is material.
std::string Line(int kind, const std::string& name, double rate = 0) {
  return lit::Resource(kind, name, "u-" + name, 2.5, 0.125, rate, 12.3456);
}

// One bill item "B1" with these children in one group; the report prints it alone.
docx::DocumentView RunOneBill(const std::vector<std::string>& children,
                              std::optional<int> childCount = std::nullopt) {
  ReportRun run(
      lit::Estimate({lit::Group("装饰工程", {lit::Bill("B1", "块料楼地面", children, childCount)})}));
  run.Select({"B1"});
  run.Export("QDFX");
  // One instance and one open document hold for a run that starts its own Word. In a merge run the
  // instance count is 0, so this helper does not fit there.
  EXPECT_EQ(run.WordInstances(), 1);
  EXPECT_EQ(run.DocumentCount(), 1) << "the bill's template document is closed after its append";
  return run.Document();
}

// The length of column11 is also the expected block height: the section rows plus four fee rows
// below them. Sections {3, 2, 1} therefore need 3 + 2 + 1 + 4 = 10 entries.
struct SectionCase {
  const char* name;
  std::vector<std::string> resources;
  std::vector<std::string> column11;  // rows r+1 ... of the block, "" where nothing is written
  std::vector<int> sections;          // rows of the labour, material and machine sections
};

TEST(DecorationReportTest, SectionsGrowByTheirLinesAndMergeTheirSideColumns) {
  // A section takes one row even without lines, and a row for each line otherwise. The labour case
  // C, A, B also fixes an order: the last labour line goes to the section's first row and the
  // others follow as given, while material and machine lines keep their order.
  const SectionCase cases[] = {
      {"no lines", {}, {"", "", "", "", "", "", ""}, {1, 1, 1}},
      {"one line of each kind",
       {Line(6, "K"), Line(2, "M"), Line(1, "L")},
       {"L", "M", "K", "", "", "", ""},
       {1, 1, 1}},
      {"labour C, A, B: the last labour line first",
       {Line(1, "A"), Line(1, "B"), Line(1, "C"), Line(5, "D"), Line(0, "E"), Line(6, "F")},
       {"C", "A", "B", "D", "E", "F", "", "", "", ""},
       {3, 2, 1}},
      {"material and machine lines in order",
       {Line(1, "L"), Line(3, "M1"), Line(4, "M2"), Line(6, "K1"), Line(6, "K2"), Line(6, "K3")},
       {"L", "M1", "M2", "K1", "K2", "K3", "", "", "", ""},
       {1, 2, 3}},
      {"every kind but 1 and 6 is material",
       {Line(0, "k0"), Line(2, "k2"), Line(7, "k7")},
       {"", "k0", "k2", "k7", "", "", "", "", ""},
       {1, 3, 1}},
  };
  const char* sectionFees[] = {"人工费", "材料费", "机械费"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string fees = lit::FeeTable({{"GLF", lit::Num(4)}});
    // The second entry is there to show that a grown first block pushes the following block down
    // instead of running into it. The management fee line gives the test a known row to look for
    // below the sections.
    const docx::DocumentView doc =
        RunOneBill({Quota("Q", c.resources, {lit::FeeLine("管理费", "MB")}, fees), Material("NEXT")});
    ASSERT_EQ(doc.TableCount(), 1);
    const TableView& t = Table(doc, 1);
    const int height = static_cast<int>(c.column11.size());
    // r is the row above the block, so block row 1 is table row r + 1 = 3.
    const int r = kFirstBlockRow - 1;
    // Two heading rows, the first block and the seven rows of the material block. Without resource
    // lines this makes 2 + 7 + 7 = 16.
    EXPECT_EQ(t.RowCount(), 2 + height + 7);
    for (int row = 0; row < height; ++row)
      EXPECT_EQ(t.Text(r + 1 + row, 11), c.column11[static_cast<size_t>(row)]) << "block row " << row + 1;

    // Walks down the block as the first row of the current section. With sections {3, 2, 1} it
    // stands at 3, 6 and 8 and ends at 9, the management fee row.
    int first = r + 1;
    for (int s = 0; s < 3; ++s) {
      const int rows = c.sections[static_cast<size_t>(s)];
      EXPECT_EQ(t.Text(first, 8), sectionFees[s]) << "the template's fee name stays with its section";
      // In a merged section the first row holds the text and the rows below continue it. The cell
      // after the section must start anew, otherwise the merge has swallowed a row of the next
      // section or of the fee rows.
      for (int column = 7; column <= 10; ++column) {
        EXPECT_FALSE(t.Continues(first, column));
        for (int below = 1; below < rows; ++below)
          EXPECT_TRUE(t.Continues(first + below, column)) << "column " << column;
        EXPECT_FALSE(t.Continues(first + rows, column)) << "the merge ends with the section";
      }
      // Line passes a rate of 0 by default, so a machine row with a line shows "0". An empty
      // machine section leaves the column blank, and so do labour and material rows even when they
      // hold a line.
      for (int row = first; row < first + rows; ++row)
        EXPECT_EQ(t.Text(row, 15), s == 2 && !c.column11[static_cast<size_t>(row - r - 1)].empty() ? "0" : "")
            << "rate only for machines";
      first += rows;
    }
    EXPECT_EQ(t.Text(first, 9), "MB") << "management fee row below the sections";
    EXPECT_EQ(t.Text(first, 10), "4");
    EXPECT_EQ(t.Text(r + height + 1, 1), "2") << "the next block starts below this one";
    EXPECT_EQ(t.Text(r + height + 1, 2), "NEXT");
  }
}

// Unlike the whole-project report, every section is merged, also a one-row section; Word refuses
// that merge and the refusal is passed over (the section test above shows the unchanged rows).
TEST(DecorationReportTest, OneRowSectionsAreStillMerged) {
  ReportRun run(lit::Estimate({lit::Group("装饰工程", {lit::Bill("B1", "块料楼地面", {Quota("Q", {})})})}));
  run.Select({"B1"});
  run.FailWordCall(0);  // log the calls only
  run.Export("QDFX");
  const auto& calls = run.CallLog().calls;
  // The calls are counted because the finished table cannot show them: a refused one-row merge
  // leaves the same cells as no merge at all.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Selection.Cells.Merge"), 12)
      << "columns 7 to 10 of three sections";
  EXPECT_EQ(Table(run.Document(), 1).RowCount(), 9);
}

TEST(DecorationReportTest, ResourceRowsShowPricesUnroundedAndSumsRounded) {
  // The last value, 0.125, lies exactly halfway between two cents and must come out as 0.12, which
  // shows rounding to even. The price 12.3456 has more than two decimals and must pass through as
  // it is.
  const docx::DocumentView doc =
      RunOneBill({Quota("Q", {lit::Resource(6, "切割机", "台班", 12.3456, 0.125, 1.05, 0.125)})});
  const TableView& t = Table(doc, 1);
  const std::vector<std::string> expected = {"切割机", "台班", "12.3456", "0.125", "1.05", "0.12"};
  // The line is in row 5 because the labour and material sections have no lines and still take
  // rows 3 and 4.
  for (int column = 11; column <= 16; ++column)
    EXPECT_EQ(t.Text(5, column), expected[static_cast<size_t>(column - 11)]) << column;
}

TEST(DecorationReportTest, FeeRowsAreChosenByFeeName) {
  // FCF is given as text with a unit behind the number, and its 0.5 must still count: ZCF 2 + FCF
  // 0.5 makes the 2.5 of the material row. GLF and QZF are left out on purpose, so their rows must
  // show "0".
  const std::string fees = lit::FeeTable({{"RGF", lit::Num(3)},
                                          {"ZCF", lit::Num(2)},
                                          {"FCF", lit::Str("0.5元")},
                                          {"JXF", lit::Num(0.125)},
                                          {"LRF", lit::Num(12.5)},
                                          {"SJF", lit::Num(0.375)}});
  // Names must match exactly: the one with a blank after it and the short 利润 change nothing, so
  // rows 3 and 8 keep "RB" and "PB". The basis given with a material name is dropped, since that
  // row shows "CLF".
  const std::vector<std::string> feeLines = {
      lit::FeeLine("人工费", "RB"),           lit::FeeLine("主材费", "ignored"),
      lit::FeeLine("机械费", "KB"),           lit::FeeLine("管理费", "GB"),
      lit::FeeLine("利润费", "PB"),           lit::FeeLine("强制性费用", "QB"),
      lit::FeeLine("堤防费及税金", "SB"),     lit::FeeLine("辅材费", "again"),
      lit::FeeLine("人工费 ", "blank after"), lit::FeeLine("利润", "short name"),
      lit::FeeLine("管理费", "GB2"),
  };
  // Two labour lines make the labour section two rows high, which puts the material row at 5 and
  // the last fee row at 10.
  const docx::DocumentView doc = RunOneBill({Quota("Q", {Line(1, "L1"), Line(1, "L2")}, feeLines, fees)});
  const TableView& t = Table(doc, 1);
  const struct {
    int row;
    const char* basis;
    const char* amount;
  } rows[] = {
      {3, "RB", "3"},    {5, "CLF", "2.5"}, {6, "KB", "0.12"},
      {7, "GB2", "0"},  // the later 管理费 line stands
      {8, "PB", "12.5"}, {9, "QB", "0"},    {10, "SB", "0.38"},
  };
  EXPECT_EQ(t.RowCount(), 10);
  for (const auto& row : rows) {
    EXPECT_EQ(t.Text(row.row, 9), row.basis) << "row " << row.row;
    EXPECT_EQ(t.Text(row.row, 10), row.amount) << "row " << row.row;
  }
}

TEST(DecorationReportTest, EachMaterialFeeNameWritesTheMaterialRow) {
  const std::string fees = lit::FeeTable({{"ZCF", lit::Num(2)}, {"FCF", lit::Num(0.5)}});
  // Each name is run alone, so each must be able to write the row by itself. The amount is the
  // same sum of ZCF and FCF every time, 2 + 0.5, whichever of the names stands in the fee line.
  for (const char* name : {"主材费", "辅材费", "材料费"}) {
    SCOPED_TRACE(name);
    const docx::DocumentView doc =
        RunOneBill({Quota("Q", {Line(1, "L1"), Line(1, "L2")}, {lit::FeeLine(name, "basis")}, fees)});
    const TableView& t = Table(doc, 1);
    EXPECT_EQ(t.Text(5, 9), "CLF");
    EXPECT_EQ(t.Text(5, 10), "2.5");
  }
}

TEST(DecorationReportTest, EntryLinesInEachNumberText) {
  // The values differ enough to trace most cells to their source: SUM 0.125 gives the "0.12" of
  // the entry line, and the profit of 0.375 passed below gives the "0.38" of row 14.
  const std::string materialFees = lit::FeeTable(
      {{"SUM", lit::Num(0.125)}, {"ZCF", lit::Num(8.456)}, {"QZF", lit::Num(2.5)}, {"SJF", lit::Num(3)}});
  // None of the entries has resource lines, so each block keeps seven rows and they start at rows
  // 3, 10 and 17. Unit prices differ by kind: the quota entry shows 12.3456 in full, the material
  // entry rounds 8.456 to 8.46.
  const docx::DocumentView doc = RunOneBill({
      Quota("whole", {}, {}, "{}", 5, 12.3456, 12.3456),
      Material("主材", 2.5, 8.456, materialFees, 1.02, 0.375),
      Quota("fraction", {}, {}, "{}", 0.125, 2.5, 0.125),
  });
  const TableView& t = Table(doc, 1);
  const struct {
    int row;
    std::vector<std::string> columns1to6;
  } lines[] = {
      {3, {"1", "whole", "100m2", "5.00", "12.3456", "12.35"}},
      {10, {"2", "主材", "m2", "2.5", "8.46", "0.12"}},
      {17, {"3", "fraction", "100m2", "0.125", "2.5", "0.12"}},
  };
  for (const auto& line : lines)
    for (int column = 1; column <= 6; ++column)
      EXPECT_EQ(t.Text(line.row, column), line.columns1to6[static_cast<size_t>(column - 1)])
          << "row " << line.row << " column " << column;

  // The main-material block: fixed fee rows, its own line with the rounded unit price.
  const struct {
    // The material block starts at row 10, so r is 9 here and row 14, for example, is its row r+5.
    int row, column;
    const char* text;
  } cells[] = {
      {10, 9, "RGF"},
      {10, 10, "0"},
      {11, 9, "ZCF"},
      {11, 10, "8.46"},
      {11, 11, "主材"},
      {11, 12, "m2"},
      {11, 13, "8.46"},
      {11, 14, "2.5"},
      {11, 15, "1.02"},
      {11, 16, "8.46"},
      {12, 9, ""},
      {12, 10, ""},
      {13, 10, ""},  // machine and management rows stay as the template has
                     // them
      {14, 9, ""},
      {14, 10, "0.38"},
      {15, 9, ""},
      {15, 10, "2.5"},
      {16, 10, "3"},
  };
  for (const auto& cell : cells)
    EXPECT_EQ(t.Text(cell.row, cell.column), cell.text) << cell.row << "," << cell.column;
  EXPECT_FALSE(t.Continues(11, 7)) << "a main-material block merges nothing";
}

// Every text the main-material block writes, in order, read from the Word calls: the emptied
// cells of rows r+5 and r+6 are written, column 9 of row r+7 and rows r+3, r+4 are not.
TEST(DecorationReportTest, MainMaterialBlockWritesExactlyItsCells) {
  // RGF and GLF hold 7 as a trap: the labour row must write a fixed 0 and the management row
  // nothing, so a 7 in the list would mean that a fee was looked up where none belongs.
  const std::string fees = lit::FeeTable({{"SUM", lit::Num(0.125)},
                                          {"ZCF", lit::Num(8.456)},
                                          {"QZF", lit::Num(2.5)},
                                          {"SJF", lit::Num(3)},
                                          {"RGF", lit::Num(7)},
                                          {"GLF", lit::Num(7)}});
  ReportRun run(lit::Estimate({lit::Group(
      "装饰工程", {lit::Bill("B1", "块料楼地面", {Material("主材", 2.5, 8.456, fees, 1.02, 0.375)})})}));
  run.Select({"B1"});
  run.FailWordCall(0);  // log the calls only
  run.Export("QDFX");
  // Header texts come first under their bookmark names, then the cells as "row,column=text". The
  // block starts at row 3, so r is 2. Writes are compared rather than the saved table because a
  // cell emptied by a write looks the same there as one never touched.
  const std::vector<std::string> expected = {
      "PrjName=岚澄大厦", "BillName=块料楼地面",
      "BillCode=C-B1",    "BillUnit=m2",
      "BillSum=12.3456",  "3,1=1",
      "3,2=主材",         "3,3=m2",
      "3,4=2.5",          "3,5=8.46",
      "3,6=0.12",         "3,9=RGF",
      "3,10=0",           "4,9=ZCF",
      "4,10=8.46",        "4,11=主材",
      "4,12=m2",          "4,13=8.46",
      "4,14=2.5",         "4,15=1.02",
      "4,16=8.46",        "7,9=",
      "7,10=0.38",        "8,9=",
      "8,10=2.5",         "9,10=3",
  };
  EXPECT_EQ(WrittenTexts(run.CallLog()), expected);
}

// The document steps of one bill in their order: the block is copied before table 1 is taken and
// pasted ChildCount - 1 times before the header bookmarks, each bill's document goes to the
// collector, and in a merge run the collector goes to the end of the merge document.
TEST(DecorationReportTest, DocumentStepsRunInTheirOrder) {
  const std::vector<std::string> perBill = BillDocumentSteps();
  // The whole collector is copied to the end of the merge document, and the closing step comes
  // last because the copy needs the collector open.
  const std::vector<std::string> mergeAppend = {
      "Document.Activate", "Selection.WholeStory", "Selection.Copy", "Document.Activate",
      "Selection.EndKey",  "Selection.Paste",      "Document.Close"};
  for (const bool merge : {false, true}) {
    SCOPED_TRACE(merge ? "merge run" : "own Word");
    // Two entries mean that the block is pasted once, as the template already holds the first one.
    ReportRun run(lit::Estimate(
        {lit::Group("装饰工程", {lit::Bill("B1", "块料楼地面", {Material("M1"), Material("M2")})})}));
    run.Select({"B1"});
    run.FailWordCall(0);
    if (merge) run.StartMergeRun("前一报表");
    run.Export("QDFX");
    // A merge run's own Word calls come first: its merge document and Visible.
    std::vector<std::string> expected = {"Documents.Add()", "Application.SetVisible"};
    // Inserted in front, this gives the pair of calls twice: first for the merge document, then
    // for the collector of this report.
    if (merge) expected.insert(expected.begin(), {"Documents.Add()", "Application.SetVisible"});
    expected.insert(expected.end(), perBill.begin(), perBill.end());
    if (merge) expected.insert(expected.end(), mergeAppend.begin(), mergeAppend.end());
    EXPECT_EQ(DocumentStepCalls(run.CallLog()), expected);
  }
}

TEST(DecorationReportTest, BlocksFollowChildCountAndEveryPrintedEntryGetsOne) {
  const std::string other = lit::Other(7, "说明");
  // The number of blocks is the larger of the child count and the printed entries. An ungrown
  // table has 2 + 7 rows per block, so three blocks make 23 and four make 30. A blank serial marks
  // a block that was pasted for the count but had no entry to fill it. In the last case three
  // labour lines stretch the first block to nine rows, which moves the second to row 12.
  const BlockCountCase cases[] = {
      {"child count 0, one entry", {Quota("A", {})}, 0, 9, {{3, "1"}}},
      {"child count 1", {Material("A")}, 1, 9, {{3, "1"}}},
      {"two quota items and a material entry",
       {Quota("A", {}), Quota("B", {}), Material("C")},
       std::nullopt,
       23,
       {{3, "1"}, {10, "2"}, {17, "3"}}},
      {"a skipped kind takes no block and no serial",
       {Quota("A", {}), other, Material("C")},
       3,
       23,
       {{3, "1"}, {10, "2"}, {17, ""}}},
      {"child count larger than the entries",
       {Quota("A", {}), Material("B")},
       4,
       30,
       {{3, "1"}, {10, "2"}, {17, ""}, {24, ""}}},
      // Mended: the entries beyond ChildCount used to be lost.
      {"child count smaller than the entries",
       {Quota("A", {}), Material("B"), Quota("C", {})},
       1,
       23,
       {{3, "1"}, {10, "2"}, {17, "3"}}},
      {"too small after a grown block",
       {Quota("A", {Line(1, "L1"), Line(1, "L2"), Line(1, "L3")}), Material("B")},
       0,
       18,
       {{3, "1"}, {12, "2"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectBlockRows(Table(RunOneBill(c.children, c.childCount), 1), c);
  }
}

TEST(DecorationReportTest, BillsFollowInSelectionOrderEachWithItsHeaderAndSerials) {
  ReportRun run(
      lit::Estimate({lit::Group("装饰工程",
                                {
                                    lit::Bill("B1", "块料楼地面", {Quota("A1", {}), Quota("A2", {})}),
                                    lit::Bill("B2", "墙面抹灰", {Material("M1")}),
                                })},
                    "岚澄大厦"));
  // The selection names the bills in the reverse of their order in the estimate, so the checks
  // below can tell which of the two orders the report follows.
  run.Select({"B2", "B1"});
  std::vector<std::string> progress;
  reports::SetProgressHook([&](std::string_view report, int32_t bill, int32_t total, reports::ProgressUnit) {
    progress.push_back(std::string(report) + " " + std::to_string(bill) + "/" + std::to_string(total));
  });
  run.Export("QDFX");
  // The hook writes into the local progress list by reference, so it has to be removed before the
  // test ends; a later export would otherwise call into a dead object.
  reports::SetProgressHook(nullptr);
  EXPECT_EQ(progress, (std::vector<std::string>{"ExportQDFX1 1/2", "ExportQDFX1 2/2"}));
  const docx::DocumentView doc = run.Document();
  // Each bill has a table of its own, and the serials start again at 1 in each. The second entry
  // of B1 stands at row 10 of its table, one seven-row block below the first.
  ASSERT_EQ(doc.TableCount(), 2);
  EXPECT_EQ(Table(doc, 1).Text(3, 2), "M1");
  EXPECT_EQ(Table(doc, 1).Text(3, 1), "1");
  EXPECT_EQ(Table(doc, 2).Text(3, 2), "A1");
  EXPECT_EQ(Table(doc, 2).Text(10, 1), "2");
  const std::string text = ParagraphText(doc);
  const auto second = text.find("块料楼地面");
  const auto first = text.find("墙面抹灰");
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  EXPECT_LT(first, second);
  for (const char* header : {"岚澄大厦", "C-B1", "C-B2", "m2", "12.3456"})
    EXPECT_NE(text.find(header), std::string::npos) << header;
  EXPECT_EQ(text.find("—"), std::string::npos) << "every header placeholder is replaced";
}

TEST(DecorationReportTest, MergeRunAppendsToTheMergeDocumentAndClosesItsOwn) {
  ReportRun run(lit::Estimate({lit::Group("装饰工程", {lit::Bill("B1", "块料楼地面", {Quota("A1", {})})})}));
  run.Select({"B1"});
  // Must come before Export, which then appends to this run's document instead of leaving its own
  // open. The text given here stands in that document ahead of the bill.
  run.StartMergeRun("前一报表");
  run.Export("QDFX");
  EXPECT_EQ(run.WordInstances(), 0) << "the merge run's Word is used";
  const docx::DocumentView merged = run.MergeDocument();
  ASSERT_EQ(merged.TableCount(), 1);
  EXPECT_EQ(Table(merged, 1).Text(3, 2), "A1");
  const std::string text = ParagraphText(merged);
  EXPECT_LT(text.find("前一报表"), text.find("块料楼地面"));
  EXPECT_EQ(run.DocumentCount(0), 1) << "only the merge document stays open";
}

TEST(DecorationReportTest, MissingTemplateIsReportedAndLeavesNoOtherDocument) {
  ReportRun run(lit::Estimate({lit::Group("装饰工程", {lit::Bill("B1", "块料楼地面", {Quota("A1", {})})})}));
  run.Select({"B1"});
  // Word itself still works here, so the export gets as far as creating the collector and fails on
  // opening the template. That is why one empty document remains at the end.
  run.UseTemplateFolder("/nonexistent-template-folder");
  run.Export("QDFX");
  const auto failures = reports::TakeReportFailures();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].report, "ExportQDFX1");
  EXPECT_NE(failures[0].reason.find("/nonexistent-template-folder/report.rep"), std::string::npos)
      << failures[0].reason;
  ASSERT_EQ(run.Messages().size(), 1u);
  // The user sees the same text that is recorded as the failure's reason, so the message names the
  // missing path too.
  EXPECT_EQ(run.Messages()[0], failures[0].reason);
  EXPECT_EQ(run.DocumentCount(), 1) << "the empty collector only";
  EXPECT_EQ(run.Document().TableCount(), 0) << "nothing is written into the collector";
}

TEST(DecorationReportTest, WordThatCannotStartIsReported) {
  ReportRun run(lit::Estimate({lit::Group("装饰工程", {lit::Bill("B1", "块料楼地面", {Quota("A1", {})})})}));
  run.Select({"B1"});
  run.WithoutWord();
  run.Export("QDFX");
  const auto failures = reports::TakeReportFailures();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].report, "ExportQDFX1");
  EXPECT_NE(failures[0].reason.find("ActiveX component can't create object"), std::string::npos)
      << failures[0].reason;
  // Comparing the whole list also proves that the message is shown once.
  EXPECT_EQ(run.Messages(), std::vector<std::string>{failures[0].reason});
}

// Skip-on-error: one failing Word call passes over its own statement and nothing else.
TEST(DecorationReportTest, AFailingCallSkipsExactlyItsStatement) {
  // Both runs must use this same estimate: a call is found by its number in the reference log, and
  // that number means the same call only if both runs make their calls in the same order.
  const std::string estimate = lit::Estimate({lit::Group(
      "装饰工程",
      {lit::Bill("B1", "块料楼地面", {Quota("A1", {Line(1, "L1"), Line(1, "L2")}), Material("M1")})})});
  ReportRun reference(estimate);
  reference.Select({"B1"});
  // Zero makes no call fail but still logs them, so this run gives both the call numbers and the
  // table to compare with.
  reference.FailWordCall(0);
  reference.Export("QDFX");
  const TableView expected = Table(reference.Document(), 1);

  const struct {
    const char* call;
    int row, column;  // the cell that keeps the template's text
    const char* templateText;
  } cases[] = {
      {"Table.Cell(3,2)", 3, 2, ""},
      {"Range.SetText(M1)", 11, 2, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    const int32_t n = reference.CallLog().Find(c.call);
    // A call that is not in the log must stop the test here, because passing 0 on would only log
    // the calls and make nothing fail.
    ASSERT_GT(n, 0);
    ReportRun run(estimate);
    run.Select({"B1"});
    run.FailWordCall(n);
    run.Export("QDFX");
    const TableView t = Table(run.Document(), 1);
    // The cell loop reads both tables by the same row numbers, so their heights have to agree
    // first.
    ASSERT_EQ(t.RowCount(), expected.RowCount());
    for (int row = 1; row <= t.RowCount(); ++row)
      for (int column = 1; column <= 16; ++column) {
        // Every other cell must equal the reference, which shows that the statements after the
        // failed one still ran.
        const bool failed = row == c.row && column == c.column;
        EXPECT_EQ(t.Text(row, column), failed ? c.templateText : expected.Text(row, column))
            << row << "," << column;
      }
  }
}

}  // namespace
}  // namespace vexil::testing
