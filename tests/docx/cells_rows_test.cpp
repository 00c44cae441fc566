// Cell writes, Table.Cell addressing, Rows.Add above the selected row, Rows.Delete.
#include "tests/docx/engine_fixture.h"

namespace vexil::docx::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST_F(EngineTest, CellWriteReplacesContentKeepingCellParagraphAndRunFormatting) {
  auto doc = Open(Table({Row({"<w:tc><w:tcPr><w:tcW w:w=\"1200\" w:type=\"dxa\"/></w:tcPr><w:p><w:pPr><w:jc "
                              "w:val=\"center\"/></w:pPr>" +
                              R("old", "<w:b/>") + "</w:p><w:p>" + R("second") + "</w:p></w:tc>"})},
                        1) +
                  Para());
  // The cell starts with two paragraphs. The write keeps the first one's properties and its first
  // run's bold, and drops the second.
  doc->Tables()->Item(1)->Cell(1, 1)->Range()->SetText("12.50");
  // The expected string runs through to the closing tag of the cell straight after the first
  // paragraph, which also proves that the second paragraph is gone.
  EXPECT_THAT(View(doc).BodyXml(),
              HasSubstr("<w:tc><w:tcPr><w:tcW w:w=\"1200\" w:type=\"dxa\"/></w:tcPr><w:p><w:pPr><w:jc "
                        "w:val=\"center\"/></w:pPr>"
                        "<w:r><w:rPr><w:b/></w:rPr><w:t>12.50</w:t></w:r></w:p></w:tc>"));
}

TEST_F(EngineTest, CellWriteWithCarriageReturnsMakesParagraphsAndEmptyTextLeavesTheMark) {
  auto doc = Open(Table({Row({"a", "b"})}, 2) + Para());
  auto table = doc->Tables()->Item(1);
  // A carriage return is Word's paragraph mark, so this one string becomes two paragraphs.
  table->Cell(1, 1)->Range()->SetText("x\ry");
  table->Cell(1, 2)->Range()->SetText("");
  auto view = View(doc);
  EXPECT_EQ(view.CellText(1, 1, 1), "x\ry");
  EXPECT_EQ(view.CellText(1, 1, 2), "");
  // Range text ends with the cell's own end mark, "\r\a", which the view's CellText leaves out.
  // Code that compares cell text through a Range has to allow for these two characters.
  EXPECT_EQ(table->Cell(1, 1)->Range()->Text(), "x\ry\r\a");
}

TEST_F(EngineTest, CellOutsideTheTableOrOnAMergeContinuationRaises5941) {
  auto doc = Open(
      Table({Row({Cell("a", "<w:vMerge w:val=\"restart\"/>"), "b"}), Row({Cell("", "<w:vMerge/>"), "d"})},
            2) +
      Para());
  auto table = doc->Tables()->Item(1);
  struct Case {
    const char* name;
    int row, column;
  };
  // Rows and columns count from 1 and the table is 2 by 2, so 3 and 0 are out of range. Cell (2,1)
  // exists in the XML but is covered by the merge that starts in row 1, so it cannot be addressed.
  for (const Case& c : {Case{"row beyond", 3, 1}, Case{"column beyond", 1, 3}, Case{"row zero", 0, 1},
                        Case{"continuation", 2, 1}}) {
    SCOPED_TRACE(c.name);
    EXPECT_WORD_ERROR(table->Cell(c.row, c.column), 5941);
  }
  // The covered cell still takes up column 1, so its neighbour keeps column number 2.
  EXPECT_EQ(table->Cell(2, 2)->Range()->Text(), "d\r\a");
  EXPECT_WORD_ERROR(doc->Tables()->Item(2), 5941);
}

TEST_F(EngineTest, TableSetCellTextWritesAsCellRangeTextDoesAndReadsNoTextForAMissingCell) {
  // The target cell (1,2) has a bold run, so the comparison covers formatting as well as text.
  const std::string body =
      Table({Row({Cell("a", "<w:vMerge w:val=\"restart\"/>"), CellXml(R("b", "<w:b/>"))}),
             Row({Cell("", "<w:vMerge/>"), "d"})},
            2) +
      Para();
  for (const char* text : {"12.50", " spaced ", "x\ry", "", "tab\there"}) {
    SCOPED_TRACE(text);
    // Two separate documents from the same body, one for each way of writing, so that their
    // resulting XML can be compared as a whole.
    auto oneStep = Open(body);
    auto threeCalls = Open(body);
    // SetCellText takes a function that produces the text, not the text itself, so that the work
    // can be skipped when the cell does not exist.
    auto make = [&] { return std::string(text); };
    oneStep->Tables()->Item(1)->SetCellText(1, 2, make);
    threeCalls->Tables()->Item(1)->Cell(1, 2)->Range()->SetText(text);
    EXPECT_EQ(View(oneStep).BodyXml(), View(threeCalls).BodyXml());
  }
  auto doc = Open(body);
  auto table = doc->Tables()->Item(1);
  int reads = 0;
  auto counted = [&] {
    ++reads;
    return std::string("x");
  };
  // One row too far, one column too far, and the continuation of a merge.
  for (auto [row, column] : {std::pair{3, 1}, std::pair{1, 3}, std::pair{2, 1}}) {
    SCOPED_TRACE(::testing::Message() << row << "," << column);
    EXPECT_WORD_ERROR(table->SetCellText(row, column, counted), 5941);
  }
  // The address has to be checked before the function is called; calling it first would raise the
  // same error but leave a count of 3 here.
  EXPECT_EQ(reads, 0);
}

TEST_F(EngineTest, RowsAddInsertsAnEmptyCopyAboveTheSelectedRow) {
  auto doc = Open(Table({Row({"h", "h"}),
                         "<w:tr><w:trPr><w:trHeight w:val=\"400\"/></w:trPr>" +
                             Cell("t1", "<w:tcW w:w=\"900\" w:type=\"dxa\"/><w:shd w:fill=\"EEEEEE\"/>") +
                             CellXml(R("t2", "<w:i/>")) + "</w:tr>"},
                        2) +
                  Para());
  auto table = doc->Tables()->Item(1);
  // Any cell of the row will do: the selection's Rows() stands for the whole row that holds it.
  table->Cell(2, 2)->Select();
  app->Selection()->Rows()->Add();
  EXPECT_EQ(table->Rows()->Count(), 3);
  auto view = View(doc);
  EXPECT_THAT(Column(view, 1), ElementsAre("h", "", "t1"));
  // Row height, cell width and shading are copied. The second cell's text had an italic run, and
  // since the new cell has no run, the italic moves to the paragraph mark, where text typed later
  // can pick it up.
  EXPECT_THAT(view.BodyXml(),
              HasSubstr("<w:tr><w:trPr><w:trHeight w:val=\"400\"/></w:trPr><w:tc><w:tcPr><w:tcW w:w=\"900\" "
                        "w:type=\"dxa\"/><w:shd w:fill=\"EEEEEE\"/></w:tcPr><w:p/></w:tc><w:tc><w:p><w:pPr>"
                        "<w:rPr><w:i/></w:rPr></w:pPr></w:p></w:tc></w:tr>"));
  // The selection stays on the row that moved down.
  app->Selection()->Rows()->Add();
  EXPECT_THAT(Column(View(doc), 1), ElementsAre("h", "", "", "t1"));
}

// The new row's cell from each kind of cell beside it: properties kept, a merge's start and a
// section break not, the mark formatted like the first run, no text and no attributes.
TEST_F(EngineTest, RowAddedAboveTakesEachCellsPropertiesButNotItsContent) {
  struct Case {
    const char* name;
    std::string cell, expected;
  };
  // The two merge cases differ because the new row goes above the selected one. Above a merge's
  // start it lies outside the merge, so the property is dropped; above a continuation it lies
  // inside, and dropping the property would break the merge in two.
  const Case cases[] = {
      {"properties only",
       "<w:tc><w:tcPr><w:tcW w:w=\"900\" w:type=\"dxa\"/></w:tcPr><w:p><w:pPr><w:jc "
       "w:val=\"center\"/></w:pPr></w:p></w:tc>",
       "<w:tc><w:tcPr><w:tcW w:w=\"900\" w:type=\"dxa\"/></w:tcPr><w:p><w:pPr><w:jc "
       "w:val=\"center\"/></w:pPr></w:p></w:tc>"},
      {"merge start", "<w:tc><w:tcPr><w:vMerge w:val=\"restart\"/></w:tcPr><w:p/></w:tc>",
       "<w:tc><w:tcPr/><w:p/></w:tc>"},
      {"merge continued", "<w:tc><w:tcPr><w:vMerge/></w:tcPr><w:p/></w:tc>",
       "<w:tc><w:tcPr><w:vMerge/></w:tcPr><w:p/></w:tc>"},
      {"mark formatting and section break",
       "<w:tc><w:p><w:pPr><w:rPr><w:b/></w:rPr><w:sectPr/></w:pPr></w:p></w:tc>",
       "<w:tc><w:p><w:pPr><w:rPr><w:b/></w:rPr></w:pPr></w:p></w:tc>"},
      {"empty run's formatting", "<w:tc><w:p><w:r><w:rPr><w:i/></w:rPr></w:r></w:p></w:tc>",
       "<w:tc><w:p><w:pPr><w:rPr><w:i/></w:rPr></w:pPr></w:p></w:tc>"},
      {"text and a second paragraph", "<w:tc><w:p>" + R("x") + "</w:p><w:p/></w:tc>", "<w:tc><w:p/></w:tc>"},
      {"attributes", "<w:tc w:id=\"7\"><w:p w:rsidR=\"00AB\"/></w:tc>", "<w:tc><w:p/></w:tc>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A plain first cell gives the test something to select, while the cell under test is the
    // second one in the same row.
    auto doc = Open(Table({"<w:tr>" + Cell("a") + c.cell + "</w:tr>"}, 2) + Para());
    doc->Tables()->Item(1)->Cell(1, 1)->Select();
    app->Selection()->Rows()->Add();
    // The grid's closing tag pins the match to the table's first row, and the row opening at the
    // end shows that the original row follows it.
    EXPECT_THAT(View(doc).BodyXml(),
                HasSubstr("</w:tblGrid><w:tr><w:tc><w:p/></w:tc>" + c.expected + "</w:tr><w:tr>"));
  }
}

TEST_F(EngineTest, RowAddedAboveARowWithMergedNeighboursKeepsTheMergesWhole) {
  // Column 1 merged over rows 1-2 (continuation in row 2); a row added above row 2 joins the merge,
  // a row added above row 1 (the merge's start) stays outside it.
  auto doc = Open(Table({Row({Cell("m", "<w:vMerge w:val=\"restart\"/>"), "a"}),
                         Row({Cell("", "<w:vMerge/>"), "b"}), Row({"c", "d"})},
                        2) +
                  Para());
  auto table = doc->Tables()->Item(1);
  // The lower row goes first: adding above row 2 leaves row 1 where it was, so the second address
  // needs no adjustment.
  table->Cell(2, 2)->Select();
  app->Selection()->Rows()->Add();
  table->Cell(1, 2)->Select();
  app->Selection()->Rows()->Add();
  auto view = View(doc);
  // Column 2 goes from a, b, d to a, "", b, d after the first insertion and to "", a, "", b, d
  // after the second.
  EXPECT_THAT(Column(view, 2), ElementsAre("", "a", "", "b", "d"));
  EXPECT_EQ(view.Merge(1, 1, 1), VerticalMerge::kNone);
  EXPECT_EQ(view.Merge(1, 2, 1), VerticalMerge::kRestart);
  EXPECT_EQ(view.Merge(1, 3, 1), VerticalMerge::kContinue);
  // This is the original row 2, pushed down twice, and it still continues the merge that now
  // starts in row 2.
  EXPECT_EQ(view.Merge(1, 4, 1), VerticalMerge::kContinue);
  EXPECT_EQ(view.Merge(1, 5, 1), VerticalMerge::kNone);
}

TEST_F(EngineTest, RowsDeleteRemovesTheSelectedRowAndMovesAMergeStartDown) {
  auto doc = Open(Table({Row({"h", "h"}), Row({Cell("m", "<w:vMerge w:val=\"restart\"/>"), "a"}),
                         Row({Cell("", "<w:vMerge/>"), "b"}), Row({"c", "d"})},
                        2) +
                  Para());
  auto table = doc->Tables()->Item(1);
  table->Cell(2, 2)->Select();
  // The deleted row holds the start of the merge. The continuation below would be left without
  // one, so that cell takes over both the start and the text "m".
  app->Selection()->Rows()->Delete();
  EXPECT_EQ(table->Rows()->Count(), 3);
  auto view = View(doc);
  EXPECT_THAT(Column(view, 1), ElementsAre("h", "m", "c"));
  EXPECT_EQ(view.Merge(1, 2, 1), VerticalMerge::kRestart);
  // The selection moved to the row below: deleting again removes it.
  app->Selection()->Rows()->Delete();
  // The row removed now is the one that inherited the merge, so "m" goes with it.
  EXPECT_THAT(Column(View(doc), 1), ElementsAre("h", "c"));
}

TEST_F(EngineTest, RowsDeleteOfTheLastRowLeavesTheInsertionPointAfterTheTable) {
  auto doc = Open(Table({Row({"a"}), Row({"b"})}, 1) + Para(Mark("end", 1)));
  doc->Tables()->Item(1)->Cell(2, 1)->Select();
  app->Selection()->Rows()->Delete();
  // There is no row below to move to, so the selection lands at the start of the paragraph after
  // the table, which is where "end" sits.
  EXPECT_EQ(app->Selection()->Start(), doc->Bookmarks()->Item("end")->Start());
}

TEST_F(EngineTest, RowsAddOutsideATableRaises4605) {
  auto doc = Open(Para(R("text")));
  // The document holds a single plain paragraph, so its selection cannot be inside a table.
  EXPECT_WORD_ERROR(app->Selection()->Rows()->Add(), 4605);
}

}  // namespace
}  // namespace vexil::docx::testing
