// Extending the selection over cells, merging cells, and the SUM(ABOVE) formula field.
#include "docx/formula.h"
#include "tests/docx/engine_fixture.h"

namespace vexil::docx::testing {
namespace {

using ::testing::ElementsAre;

// Drives selection moves, cell merges and formula insertion through the Word object model, and
// checks the results as cell texts and as markup. The merge tests select a starting cell, extend
// the selection by a move, and merge what it covers; a move returns how many steps it really made,
// which can be fewer than asked. Vertical and horizontal merges differ in one way that later cell
// addresses depend on: the first leaves the numbering of each row as it was, the second renumbers
// the cells to its right. Grid serves the tests that write their table markup by hand.
std::string Grid(int columns) {
  std::string grid = "<w:tblGrid>";
  for (int i = 0; i < columns; ++i) grid += "<w:gridCol w:w=\"1000\"/>";
  return grid + "</w:tblGrid>";
}

TEST_F(EngineTest, VerticalMergeOverPartlyEmptyRowsGathersTheTextTopToBottom) {
  auto doc = Open(Table({Row({"a", "1"}), Row({"", "2"}), Row({"c", "3"}), Row({"d", "4"})}, 2) + Para());
  auto table = doc->Tables()->Item(1);
  table->Cell(1, 1)->Select();
  // Three steps down from row 1 reach row 4, so the selection holds four cells, the starting one
  // included.
  EXPECT_EQ(app->Selection()->MoveDown(word::wdLine, 3, word::wdExtend), 3);
  EXPECT_EQ(app->Selection()->Cells()->Count(), 4);
  app->Selection()->Cells()->Merge();
  auto view = View(doc);
  // Each cell with text gives a paragraph to the top cell; the empty second row adds none, or
  // there would be a blank line between a and c.
  EXPECT_EQ(view.CellText(1, 1, 1), "a\rc\rd");
  EXPECT_EQ(view.Merge(1, 1, 1), VerticalMerge::kRestart);
  // The covered cells stay in the file as empty continuations, which keeps the number of cells in
  // each row unchanged.
  for (int r = 2; r <= 4; ++r) {
    EXPECT_EQ(view.Merge(1, r, 1), VerticalMerge::kContinue);
    EXPECT_EQ(view.CellText(1, r, 1), "");
  }
  // Vertical merges do not renumber: Cell(4, 2) is still the fourth row's second cell.
  EXPECT_EQ(table->Cell(4, 2)->Range()->Text(), "4\r\a");
  // A covered cell keeps its number but cannot be addressed, so asking for it raises 5941.
  EXPECT_WORD_ERROR(table->Cell(3, 1), 5941);
}

TEST_F(EngineTest, VerticalMergeGivesTheRestartAndContinuationMarkup) {
  auto doc = Open("<w:tbl><w:tblPr/>" + Grid(1) + Row({"a"}) + Row({"b"}) + "</w:tbl>" + Para());
  doc->Tables()->Item(1)->Cell(1, 1)->Select();
  app->Selection()->MoveDown(word::wdLine, 1, word::wdExtend);
  app->Selection()->Cells()->Merge();
  // The continuation cell gives up its text but keeps an empty paragraph, because a cell without
  // one is not valid.
  EXPECT_EQ(View(doc).BodyXml(),
            "<w:tbl><w:tblPr/><w:tblGrid><w:gridCol w:w=\"1000\"/></w:tblGrid>"
            "<w:tr><w:tc><w:tcPr><w:vMerge w:val=\"restart\"/></w:tcPr>"
            "<w:p><w:r><w:t xml:space=\"preserve\">a</w:t></w:r></w:p><w:p><w:r><w:t "
            "xml:space=\"preserve\">b</w:t></w:r></w:p></w:tc></w:tr>"
            "<w:tr><w:tc><w:tcPr><w:vMerge/></w:tcPr><w:p/></w:tc></w:tr></w:tbl><w:p/>");
}

TEST_F(EngineTest, MoveUpFromTheLastRowMergesUpwardsAndEmptyCellsAreSkipped) {
  auto doc = Open(Table({Row({"h"}), Row({""}), Row({"x"}), Row({""})}, 1) + Para());
  doc->Tables()->Item(1)->Cell(4, 1)->Select();
  // The selection grows upwards from row 4 to row 2. The merged cell starts at the topmost row,
  // not at the one first selected, so the x from row 3 ends up in row 2.
  EXPECT_EQ(app->Selection()->MoveUp(word::wdLine, 2, word::wdExtend), 2);
  app->Selection()->Cells()->Merge();
  auto view = View(doc);
  EXPECT_EQ(view.CellText(1, 2, 1), "x");
  EXPECT_EQ(view.Merge(1, 2, 1), VerticalMerge::kRestart);
  EXPECT_EQ(view.Merge(1, 4, 1), VerticalMerge::kContinue);
}

TEST_F(EngineTest, HorizontalMergeLeavesFewerCellsAndCellCountsTheCellsOfTheRow) {
  auto doc = Open("<w:tbl><w:tblPr/>" + Grid(4) +
                  Row({Cell("1", "<w:tcW w:w=\"1000\" w:type=\"dxa\"/>"),
                       Cell("name", "<w:tcW w:w=\"1000\" w:type=\"dxa\"/>"),
                       Cell("", "<w:tcW w:w=\"1000\" w:type=\"dxa\"/>"),
                       Cell("9", "<w:tcW w:w=\"1000\" w:type=\"dxa\"/>")}) +
                  "</w:tbl>" + Para());
  auto table = doc->Tables()->Item(1);
  table->Cell(1, 2)->Select();
  EXPECT_EQ(app->Selection()->MoveRight(word::wdCharacter, 1, word::wdExtend), 1);
  app->Selection()->Cells()->Merge();
  auto view = View(doc);
  EXPECT_EQ(view.CellCount(1, 1), 3);
  EXPECT_EQ(view.GridSpan(1, 1, 2), 2);
  // The merged width is the sum of the two, 1000 + 1000, and w:tcW stands before w:gridSpan as the
  // schema orders them.
  EXPECT_THAT(view.BodyXml(),
              ::testing::HasSubstr("<w:tcW w:w=\"2000\" w:type=\"dxa\"/><w:gridSpan w:val=\"2\"/>"));
  // The former fourth cell is now the third. Cell text ends with a paragraph mark and a cell mark,
  // the "\r\a" seen here.
  EXPECT_EQ(table->Cell(1, 3)->Range()->Text(), "9\r\a");
  EXPECT_WORD_ERROR(table->Cell(1, 4), 5941);
}

TEST_F(EngineTest, MergingASingleCellFailsAndLeavesTheTableAsItWas) {
  auto doc = Open(Table({Row({"a", "b"})}, 2) + Para());
  std::string before = View(doc).BodyXml();
  doc->Tables()->Item(1)->Cell(1, 1)->Select();
  // A move of 0 leaves one cell selected, which there is nothing to merge with; the error must
  // come before any change to the table.
  EXPECT_EQ(app->Selection()->MoveDown(word::wdLine, 0, word::wdExtend), 0);
  EXPECT_WORD_ERROR(app->Selection()->Cells()->Merge(), 4605);
  EXPECT_EQ(View(doc).BodyXml(), before);
}

TEST_F(EngineTest, MovesStopAtTheTableEdgeAndAMergedCellIsOneStop) {
  auto doc = Open(Table({Row({Cell("m", "<w:vMerge w:val=\"restart\"/>"), "a"}),
                         Row({Cell("", "<w:vMerge/>"), "b"}), Row({"c", "d"})},
                        2) +
                  Para());
  auto table = doc->Tables()->Item(1);
  table->Cell(1, 1)->Select();
  // Five steps are asked for, but the merged cell over rows 1 and 2 counts as one stop, and only
  // row 3 lies below it.
  EXPECT_EQ(app->Selection()->MoveDown(word::wdLine, 5, word::wdExtend), 1);  // merged (1-2), then row 3
  // The continuation cell still adds its end marks, so the text has an empty entry between m and
  // c.
  EXPECT_EQ(app->Selection()->Text(), "m\r\a\r\ac\r\a");
  table->Cell(1, 2)->Select();
  // Column 2 is the last, so there is nothing to extend to, and the move reports 0 without an
  // error.
  EXPECT_EQ(app->Selection()->MoveRight(word::wdCharacter, 3, word::wdExtend), 0);
}

TEST(NumericPicture, FormatsLikeWordsNumberSwitch) {
  struct Case {
    const char* name;
    double value;
    const char* picture;
    const char* shown;
  };
  // With ###0.00 a value has four integer places, and unused ones become blanks: 12.5 gives two
  // blanks and 12.50. Extra digits are never cut off, and a minus sign goes directly before the
  // first digit, on top of the four places, so -12.5 is one character wider than 12.5. The double
  // nearest to 2.675 is slightly below it, so rounding the binary value as it stands would give
  // 2.67, not the expected 2.68.
  for (const Case& c : {
           Case{"four integer places filled", 1234.5, "###0.00", "1234.50"},
           Case{"unused # become blanks", 12.5, "###0.00", "  12.50"},
           Case{"zero shows its 0 place", 0, "###0.00", "   0.00"},
           Case{"more digits than places", 1234567.891, "###0.00", "1234567.89"},
           Case{"halves round away from zero", 2.675, "###0.00", "   2.68"},
           Case{"negative", -12.5, "###0.00", "  -12.50"},
           Case{"quoted picture", 5, "\"###0.00\"", "   5.00"},
           Case{"no decimals", 7.5, "0", "8"},
           Case{"literal text", 3, "$###", "$  3"},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(detail::FormatNumericPicture(c.value, c.picture), c.shown);
  }
}

TEST_F(EngineTest, SumAboveSkipsUnwrittenRowsAndStopsAtTheHeading) {
  // Heading text, three figures, a blank gap, then two unwritten rows above the totals row.
  auto doc = Open(Table({Row({"合计", "金额"}), Row({"x", "1234.5"}), Row({"y", "0.25"}), Row({"z", "-3"}),
                         Row({"", ""}), Row({"", ""}), Row({"total", ""})},
                        2) +
                  Para());
  auto table = doc->Tables()->Item(1);
  table->Cell(table->Rows()->Count(), 2)->Select();
  app->Selection()->InsertFormula("=SUM(ABOVE)", "###0.00");
  auto view = View(doc);
  // 1234.5 + 0.25 - 3 is 1231.75. The two empty rows directly above the total do not end the sum,
  // while the heading's text does. All four integer places are filled, so no blank comes first.
  EXPECT_EQ(view.CellText(1, 7, 2), "1231.75");
  auto fields = view.Fields();
  ASSERT_EQ(fields.size(), 1u);
  // The picture argument is written into the field's instruction as a quoted \# switch, with a
  // blank at each end.
  EXPECT_EQ(fields[0].instruction, " =SUM(ABOVE) \\# \"###0.00\" ");
  EXPECT_EQ(fields[0].result, "1231.75");
}

TEST_F(EngineTest, SumAboveFollowsGridColumnsPastMergedCells) {
  // Row 2's first cell spans two grid columns, so its second cell stands under column 3.
  auto doc = Open("<w:tbl><w:tblPr/>" + Grid(3) + Row({"a", "b", "10"}) +
                  Row({Cell("merged", "<w:gridSpan w:val=\"2\"/>"), "20"}) +
                  Row({Cell("合计", "<w:gridSpan w:val=\"2\"/>"), ""}) + "</w:tbl>" + Para());
  // This second cell stands under grid column 3, so the figures above it are 20, also a second
  // cell, and 10, a third cell. Counting by cell number would meet "b" in row 1 instead of the 10.
  doc->Tables()->Item(1)->Cell(3, 2)->Select();
  app->Selection()->InsertFormula("=SUM(ABOVE)", "###0.00");
  EXPECT_EQ(View(doc).CellText(1, 3, 2), "  30.00");
}

TEST_F(EngineTest, UnsupportedFormulaRaises4605) {
  auto doc = Open(Table({Row({"1"}), Row({""})}, 1) + Para());
  doc->Tables()->Item(1)->Cell(2, 1)->Select();
  // AVERAGE must be refused with an error, so that no field with a missing or wrong result gets
  // into the document.
  EXPECT_WORD_ERROR(app->Selection()->InsertFormula("=AVERAGE(ABOVE)", ""), 4605);
}

}  // namespace
}  // namespace vexil::docx::testing
