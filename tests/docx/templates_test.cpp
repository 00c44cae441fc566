// The report templates the build makes, driven through the calls their reports make.
#include "tests/docx/engine_fixture.h"

namespace vexil::docx::testing {
namespace {

using ::testing::ElementsAre;

class TemplateTest : public EngineTest {
 protected:
  Ref<word::Document> Template(const std::string& name) {
    // u8path reads the name as UTF-8, which the template with a Chinese file name needs.
    return app->Documents()->Add(
        (std::filesystem::path(VEXIL_TEMPLATE_DIR) / std::filesystem::u8path(name)).string());
  }
};

TEST_F(TemplateTest, AnalysisTemplateBlockReplicatesFillsAndGathers) {
  auto collector = app->Documents()->Add();
  for (const char* bill : {"墙面抹灰", "地面找平"}) {
    auto doc = Template("report.rep");
    // Both positions are read before the document changes; later edits would move them.
    int s = doc->Bookmarks()->Item("start")->Start(), e = doc->Bookmarks()->Item("end")->End();
    doc->Range(s, e)->Copy();
    auto table = doc->Tables()->Item(1);
    int rows = table->Rows()->Count();
    doc->Bookmarks()->Item("end1")->Select();
    app->Selection()->Paste();
    app->Selection()->Paste();
    // The same block is pasted twice, so 14 more rows means seven per paste. The table object
    // taken before the pastes sees the new rows.
    ASSERT_EQ(table->Rows()->Count(), rows + 14);
    doc->Bookmarks()->Item("BillName")->Range()->SetText(bill);
    // A labour section of three lines: two rows added, columns 7 to 10 merged over it.
    const int r = 2;
    // Rows 4 and 5 get L1 and L2, and L3 goes into row 3 above them.
    for (int m = 0; m <= 1; ++m) {
      table->Cell(r + 2 + m, 11)->Select();
      app->Selection()->Rows()->Add();
      table->Cell(r + 2 + m, 11)->Range()->SetText("L" + std::to_string(m + 1));
    }
    table->Cell(r + 1, 11)->Range()->SetText("L3");
    // Extending by two lines selects rows 3 to 5 of one column, so each column is merged on its
    // own. The rows must exist before this.
    for (int c = 7; c <= 10; ++c) {
      table->Cell(r + 1, c)->Select();
      app->Selection()->MoveDown(word::wdLine, 2, word::wdExtend);
      app->Selection()->Cells()->Merge();
    }
    table->Cell(r + 1, 1)->Range()->SetText("1");
    app->Selection()->WholeStory();
    app->Selection()->Copy();
    collector->Activate();
    app->Selection()->Paste();
    doc->Close(false);
  }
  auto view = View(collector);
  EXPECT_EQ(view.TableCount(), 2);
  EXPECT_EQ(view.SectionCount(), 2);
  EXPECT_THAT(Column(view, 11, 2), ::testing::IsSupersetOf({"L3", "L1", "L2"}));
  // In the second bill's table, row 3 starts the merge and row 5 still has its own cell, marked as
  // continuing it.
  EXPECT_EQ(view.Merge(2, 3, 7), VerticalMerge::kRestart);
  EXPECT_EQ(view.Merge(2, 5, 7), VerticalMerge::kContinue);
}

TEST_F(TemplateTest, InstallationAnalysisTemplateGrowsBlocksAtEnd) {
  auto doc = Template("report1.rep");
  doc->Bookmarks()->Item("XM")->Select();
  app->Selection()->Copy();
  doc->Bookmarks()->Item("end")->Select();
  app->Selection()->Paste();  // two bills
  auto table = doc->Tables()->Item(1);
  ASSERT_EQ(table->Rows()->Count(), 8);
  // For bill A, rows 5 and 6 take A0 and A1, the spare row 7 is deleted, and the row that moves up
  // to 7 takes the total. Bill B then starts at row 8 and ends at 10.
  int r = 5;
  for (const char* bill : {"A", "B"}) {
    table->Cell(r, 3)->Range()->SetText(bill);
    for (int line = 0; line < 2; ++line) {
      table->Cell(r + 1, 7)->Select();
      app->Selection()->Rows()->Add();
      table->Cell(r, 7)->Range()->SetText(std::string(bill) + std::to_string(line));
      ++r;
    }
    table->Cell(r, 7)->Select();
    app->Selection()->Rows()->Delete();
    table->Cell(r, 21)->Range()->SetText("合计" + std::string(bill));
    ++r;
  }
  doc->Bookmarks()->Item("GLRate")->Range()->SetText("0.35");
  auto view = View(doc);
  // Eight rows, plus two added and one deleted for each of the two bills.
  EXPECT_EQ(view.RowCount(1), 10);
  EXPECT_THAT(Column(view, 7), ElementsAre(::testing::_, ::testing::_, ::testing::_, ::testing::_, "A0", "A1",
                                           ::testing::_, "B0", "B1", ::testing::_));
  EXPECT_EQ(view.CellText(1, 7, 21), "合计A");
  EXPECT_EQ(view.CellText(1, 10, 21), "合计B");
}

TEST_F(TemplateTest, QuotationSummaryTemplateSumsItsDataRows) {
  auto doc = Template("分部分项工程量清单报价汇总表.rep");
  auto table = doc->Tables()->Item(1);
  for (int i = 0; i < 2; ++i) {
    table->Cell(3, 3)->Select();
    app->Selection()->Rows()->Add();
  }
  table->Cell(3, 4)->Range()->SetText("100.5");
  table->Cell(4, 4)->Range()->SetText("20");
  table->Cell(5, 2)->Select();
  app->Selection()->MoveRight(word::wdCharacter, 1, word::wdExtend);
  app->Selection()->Cells()->Merge();
  // Merging cells 2 and 3 shifts the numbering in this row, so the column that is cell 4 in rows 3
  // and 4 is cell 3 here.
  table->Cell(5, 3)->Range()->SetText("7.25");
  int last = table->Rows()->Count();
  table->Cell(last, 2)->Select();
  // The sum has to follow the column on the page, not the cell number: 100.5 + 20 + 7.25 = 127.75.
  app->Selection()->InsertFormula("=SUM(ABOVE)", "###0.00");
  // The format has four places before the point and 127 fills three, so the unused one shows as a
  // leading space.
  EXPECT_EQ(View(doc).CellText(1, last, 2), " 127.75");
}

}  // namespace
}  // namespace vexil::docx::testing
