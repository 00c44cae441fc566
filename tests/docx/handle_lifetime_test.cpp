// Handles held across operations: every kind of handle the engine hands out is taken, one
// operation runs, and then each handle is used. A handle whose object is gone raises 5825; every
// other one reads what the same object found afresh reads, never another object's values. Each
// operation runs with sealing at every chance and with none.
#include <cstdint>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <tuple>

#include "docx/document_model.h"
#include "tests/docx/engine_fixture.h"

namespace vexil::docx::testing {
namespace {

// Each operation in a table is crossed with three storage settings, and what the held handles read
// afterwards is compared with a fresh lookup. The test fills one Held, runs the operation of a
// Lifetime on it, turns the handles into strings through ReadHeld, and then either expects "error
// 5825" or calls ReadFresh with the places in the case's Where. Strings for ranges carry positions
// as well as text, so a handle that slid to a lookalike object shows up. The storage settings are
// static on the document model, so they are set before the document is opened and put back in
// TearDown.
enum class Kind {
  kTitle,
  kInCell,
  kTitleRange,
  kCell,
  kCellRight,
  kCellRange,
  kCellSpan,
  kTable,
  kRows,
  kSelection
};
// kTitle and kInCell must stay first, in this order: the test pairs entries 0 and 1 of its
// separately read bookmark positions with the same entries of this list. A kind left out of the
// list is not checked.
constexpr Kind kKinds[] = {Kind::kTitle,     Kind::kInCell,    Kind::kTitleRange, Kind::kCell,
                           Kind::kCellRight, Kind::kCellRange, Kind::kCellSpan,   Kind::kTable,
                           Kind::kRows,      Kind::kSelection};

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::kTitle: return "bookmark";
    case Kind::kInCell: return "bookmark in a cell";
    case Kind::kTitleRange: return "bookmark's range";
    case Kind::kCell: return "cell";
    case Kind::kCellRight: return "cell to its right";
    case Kind::kCellRange: return "cell's range";
    case Kind::kCellSpan: return "range from positions";
    case Kind::kTable: return "table";
    case Kind::kRows: return "table's rows";
    case Kind::kSelection: return "selection";
  }
  return "";
}

// The handles, on a document of three pasted pages: the bookmarks (which only the first page
// keeps), and the cells, table and rows of the third page's table, whose blocks stay live while
// the pages before it may be sealed.
struct Held {
  Ref<word::Document> target;
  Ref<word::Bookmark> title, inCell;
  Ref<word::Range> titleRange, cellRange;
  Ref<word::Range> cellSpan;  // Document.Range over the cell's first two characters
  Ref<word::Cell> cell, cellRight;
  Ref<word::Table> table;
  Ref<word::Rows> rows;
  Ref<word::Selection> selection;
};

// Each reads the positions first, in this order, then the text: reading a sealed bookmark's text
// brings its blocks back, and its positions must be right before that too.
std::string Read(const Ref<word::Range>& r) {
  // Separate statements fix the order of the calls; C++ does not say which operand of + is
  // evaluated first, so one long expression could read the text before the positions.
  std::string read = std::to_string(r->Start());
  read += "-" + std::to_string(r->End());
  return read + " " + r->Text();
}
// Gives the bookmark's own positions and then those of its range, so "title 0-5 0-5 Title" for a
// five-character bookmark at the start. The test cuts the first pair out of this layout, so a
// change here must be matched there.
std::string Read(const Ref<word::Bookmark>& b) {
  std::string read = b->Name();
  read += " " + std::to_string(b->Start());
  read += "-" + std::to_string(b->End());
  return read + " " + Read(b->Range());
}
// Row count, then the first cell of the first and of the last row: with four rows, Cell(1, 1) and
// Cell(4, 1). A change at either end of the table therefore alters the string.
std::string Read(const Ref<word::Table>& t) {
  std::string read = std::to_string(t->Rows()->Count());
  read += " " + Read(t->Cell(1, 1)->Range());
  return read + " " + Read(t->Cell(t->Rows()->Count(), 1)->Range());
}
std::string Read(const Ref<word::Selection>& s) {
  std::string read = std::to_string(s->Start());
  read += "-" + std::to_string(s->End());
  return read + " " + s->Text();
}

// Where the held table and the held cell's row are once the operation has run.
struct Where {
  // Both count from one, and the defaults match where the test takes its handles,
  // Tables()->Item(3) and Cell(3, 1). A case gives other values only when its operation moves
  // them: deleting the first page's table makes the held one number 2, hence {2, 3}.
  int table = 3;
  int cellRow = 3;
};

struct Lifetime {
  const char* name;
  std::function<void(const Ref<word::Application>& app, Held& held)> operation;
  // Kinds expected to raise 5825. They are not looked up afresh, so where matters only for the
  // others. TheDocumentClosed builds the set from the two ends of kKinds, so a kind added there is
  // expected to be gone as well.
  std::set<Kind> deleted;
  Where where;
};
// Lets GoogleTest print the case by its name in messages, as it has no readable form for the
// std::function inside.
void PrintTo(const Lifetime& c, std::ostream* os) { *os << c.name; }

// Turns the engine's error into text, so that a lost handle compares like any other reading. Other
// exception types pass through and fail the test.
std::string ReadHeld(Kind kind, const Held& h) {
  try {
    switch (kind) {
      case Kind::kTitle: return Read(h.title);
      case Kind::kInCell: return Read(h.inCell);
      case Kind::kTitleRange: return Read(h.titleRange);
      case Kind::kCell: return Read(h.cell->Range());
      case Kind::kCellRight: return Read(h.cellRight->Range());
      case Kind::kCellRange: return Read(h.cellRange);
      case Kind::kCellSpan: return Read(h.cellSpan);
      case Kind::kTable: return Read(h.table);
      case Kind::kRows: return std::to_string(h.rows->Count());
      case Kind::kSelection: return Read(h.selection);
    }
  } catch (const automation::AutomationError& e) {
    return "error " + std::to_string(e.Number());
  }
  return "";
}

// The same object looked up again.
std::string ReadFresh(Kind kind, const Ref<word::Application>& app, const Ref<word::Document>& doc,
                      Where where) {
  // Looked up only when a case below calls it. After TheTableDeleted the document has two tables
  // left, and the bookmark and selection kinds must still be readable without asking for a third.
  auto table = [&] { return doc->Tables()->Item(where.table); };
  switch (kind) {
    case Kind::kTitle: return Read(doc->Bookmarks()->Item("title"));
    case Kind::kInCell: return Read(doc->Bookmarks()->Item("inCell"));
    case Kind::kTitleRange: return Read(doc->Bookmarks()->Item("title")->Range());
    case Kind::kCell:
    case Kind::kCellRange: return Read(table()->Cell(where.cellRow, 1)->Range());
    case Kind::kCellRight: return Read(table()->Cell(where.cellRow, 2)->Range());
    case Kind::kCellSpan: {
      const int32_t start = table()->Cell(where.cellRow, 1)->Range()->Start();
      return Read(doc->Range(start, start + 2));
    }
    case Kind::kTable: return Read(table());
    case Kind::kRows: return std::to_string(table()->Rows()->Count());
    case Kind::kSelection: return Read(app->Selection());
  }
  return "";
}

// Pastes whatever was copied last, so an operation that wants whole pages must call this before it
// copies anything itself.
void PastePages(const Ref<word::Application>& app, int count) {
  for (int k = 0; k < count; ++k) app->Selection()->Paste();
}

std::vector<Lifetime> Cases() {
  using A = const Ref<word::Application>&;
  // The kinds that point into the held cell's row. The table, its rows, the bookmarks and the
  // selection outlive that row.
  const std::set<Kind> heldRow = {Kind::kCell, Kind::kCellRight, Kind::kCellRange, Kind::kCellSpan};
  // A range from positions inside a paragraph whose own length changed cannot tell where it is.
  const std::set<Kind> cellRewritten = {Kind::kCellSpan};
  return {
      {"PagesPastedAfter", [](A app, Held&) { PastePages(app, 4); }, {}, {}},
      {"RowAddedAboveTheCellsRow",
       [](A app, Held& h) {
         // The new row goes above the selected one, so the held cell moves from row 3 to row 4.
         h.cell->Select();
         app->Selection()->Rows()->Add();
       },
       {},
       {3, 4}},
      {"RowsPastedAboveTheCellsRow",
       [](A app, Held& h) {
         // The range runs from the first cell of row 1 to the last cell of row 2, so two rows are
         // copied and the held cell's row becomes 3 + 2 = 5.
         const int32_t start = h.table->Cell(1, 1)->Range()->Start();
         const int32_t end = h.table->Cell(2, 2)->Range()->End();
         h.target->Range(start, end)->Copy();
         h.cell->Select();
         app->Selection()->Paste();
       },
       {},
       {3, 5}},
      {"TextPastedIntoTheCell",
       [](A app, Held& h) {
         h.title->Range()->Copy();
         h.cell->Select();
         app->Selection()->Paste();
       },
       cellRewritten,
       {}},
      {"TheCellsTextWritten", [](A, Held& h) { h.cellRange->SetText("a longer text"); }, cellRewritten, {}},
      {"FormulaInsertedIntoTheCell",
       [](A app, Held& h) {
         h.cell->Select();
         app->Selection()->InsertFormula("=SUM(ABOVE)", "0.00");
       },
       cellRewritten,
       {}},
      {"RowAddedAtTheTablesEnd", [](A, Held& h) { h.rows->Add(); }, {}, {}},
      {"RowAboveDeleted",
       [](A app, Held& h) {
         // With row 1 gone, the held cell's row 3 becomes row 2.
         h.table->Cell(1, 1)->Select();
         app->Selection()->Rows()->Delete();
       },
       {},
       {3, 2}},
      {"TheCellsRowDeleted",
       [](A app, Held& h) {
         h.cell->Select();
         app->Selection()->Rows()->Delete();
       },
       // The row below moves up into its place: it must not pass for the held cells.
       heldRow,
       {}},
      {"TheCellMergedWithItsNeighbour",
       [](A app, Held& h) {
         // Extending by one character takes in the neighbouring cell. The merge keeps the left
         // cell, so the held cell, its range and the span inside it live on, while the right one
         // is gone.
         h.cell->Select();
         app->Selection()->MoveRight(word::wdCharacter, 1, word::wdExtend);
         app->Selection()->Cells()->Merge();
       },
       {Kind::kCellRight},
       {}},
      {"SealedAndBroughtBack",
       [](A app, Held& h) {
         PastePages(app, 6);
         (void)h.target->Range(0, 3)->Text();
         (void)h.target->Tables()->Count();
       },
       {},
       {}},
      {"RowsAddedToTheFirstPagesTable",
       [](A, Held& h) {
         // This table lies before the held one, so the held positions shift although the table's
         // number and the cell's row stay the same.
         for (int k = 0; k < 3; ++k) h.target->Tables()->Item(1)->Rows()->Add();
       },
       {},
       {}},
      {"ManyRowsAddedThenTheFirstRowRead",
       [](A, Held& h) {
         // The table grows from 4 to 44 rows, all added below the held cell, before an early row
         // is read again.
         for (int k = 0; k < 40; ++k) h.rows->Add();
         (void)h.table->Cell(2, 1)->Range()->Text();
       },
       {},
       {}},
      {"TheTableDeleted",
       [](A, Held& h) { h.rows->Delete(); },
       {Kind::kCell, Kind::kCellRight, Kind::kCellRange, Kind::kCellSpan, Kind::kTable, Kind::kRows},
       {}},
      {"TheFirstPagesTableDeleted",
       [](A, Held& h) { h.target->Tables()->Item(1)->Rows()->Delete(); },
       {Kind::kInCell},
       {2, 3}},
      {"TheBookmarksTextReplaced",
       [](A, Held& h) { h.target->Bookmarks()->Item("title")->Range()->SetText("new"); },
       {Kind::kTitle, Kind::kTitleRange},
       {}},
      {"TextInsertedAtTheStart", [](A, Held& h) { h.target->Range(0, 0)->SetText("before "); }, {}, {}},
      {"TheDocumentClosed",
       [](A, Held& h) { h.target->Close(false); },
       {kKinds, kKinds + std::size(kKinds)},
       {}},
  };
}

// How the engine may keep what nothing reaches: sealed pages, finished table rows, or neither.
struct Sealing {
  const char* name;
  size_t bytes;
  // The two settings that leave this out run with row finishing off, which keeps sealing and
  // finishing apart.
  detail::DocumentModel::RowFinishing rows = detail::DocumentModel::RowFinishing::kOff;
};

class HandleLifetimeTest : public EngineTest,
                           public ::testing::WithParamInterface<std::tuple<Lifetime, Sealing>> {
 protected:
  // Static settings outlast the test, and would otherwise carry over to whichever test runs next
  // in the same process.
  void TearDown() override {
    detail::DocumentModel::SetSealBytes(0);
    detail::DocumentModel::SetRowFinishing(detail::DocumentModel::RowFinishing::kDefault);
    EngineTest::TearDown();
  }
};

TEST_P(HandleLifetimeTest, HeldHandleReadsTheObjectAfreshOrRaisesObjectDeleted) {
  const auto& [c, sealing] = GetParam();
  detail::DocumentModel::SetSealBytes(sealing.bytes);
  detail::DocumentModel::SetRowFinishing(sealing.rows);
  const uint64_t seals = detail::DocumentModel::SealsMade();
  const uint64_t finished = detail::DocumentModel::RowsFinished();
  auto page = Open(Para(Marked("title", 1, R("Title"))) +
                   Table({Row({"a1", "b1"}), Row({"a2", "b2"}),
                          Row({"a3", CellXml(Marked("inCell", 2, R("b3")))}), Row({"a4", "b4"})},
                         2) +
                   Para(R("end")));
  app->Selection()->WholeStory();
  app->Selection()->Copy();
  Held h;
  // Pasting goes through the application's selection, so the pages land here because the added
  // document is now the active one.
  h.target = app->Documents()->Add();
  PastePages(app, 3);
  h.title = h.target->Bookmarks()->Item("title");
  h.inCell = h.target->Bookmarks()->Item("inCell");
  h.titleRange = h.title->Range();
  h.table = h.target->Tables()->Item(3);
  h.rows = h.table->Rows();
  h.cell = h.table->Cell(3, 1);
  h.cellRight = h.table->Cell(3, 2);
  // Each page's table has "a3" and "b3" in this row. Texts of their own make these two cells
  // differ from their copies on the other pages by more than position.
  h.cell->Range()->SetText("held");
  h.cellRight->Range()->SetText("right");
  h.cellRange = h.cell->Range();
  const int32_t cellStart = h.cellRange->Start();
  // Taken after the cell's text is written, because a range from positions does not survive a
  // change in its paragraph's length. It covers "he" of "held".
  h.cellSpan = h.target->Range(cellStart, cellStart + 2);
  h.selection = app->Selection();
  // Checks the setup before anything happens; the empty braces stand for the default Where, table
  // 3 and row 3.
  EXPECT_EQ(ReadHeld(Kind::kCellRange, h), ReadFresh(Kind::kCellRange, app, h.target, {}));
  // Pasting the three pages may already have sealed something, so a second count is taken to show
  // seals made from the operation onwards.
  const uint64_t sealsBefore = detail::DocumentModel::SealsMade();

  c.operation(app, h);

  // Every held handle is used before anything is looked up afresh (which may bring sealed
  // blocks back), the bookmarks' positions before any text.
  std::vector<std::string> positions;
  for (const auto& b : {h.title, h.inCell}) {
    try {
      positions.push_back(std::to_string(b->Start()) + "-" + std::to_string(b->End()));
    } catch (const automation::AutomationError& e) {
      positions.push_back("error " + std::to_string(e.Number()));
    }
  }
  std::vector<std::string> held;
  for (Kind kind : kKinds) held.push_back(ReadHeld(kind, h));
  for (size_t k = 0; k < positions.size(); ++k) {
    const std::string& read = held[k];  // kTitle, kInCell: name, positions, range
    // An error is compared whole. Otherwise the name and its space are skipped and as many
    // characters as the earlier reading had are taken: "title 0-5 0-5 Title" yields "0-5". This
    // shows that reading the other things in between did not move the bookmark.
    EXPECT_EQ(read.rfind("error", 0) == 0 ? read : read.substr(read.find(' ') + 1, positions[k].size()),
              positions[k]);
  }
  // The case is picked out by its name, so renaming it in Cases() means renaming it here too.
  if (std::string(c.name) == "SealedAndBroughtBack" && sealing.bytes == 1) {
    EXPECT_GT(detail::DocumentModel::SealsMade(), sealsBefore) << "sealed while handles were held";
  }
  for (size_t k = 0; k < std::size(kKinds); ++k) {
    SCOPED_TRACE(KindName(kKinds[k]));
    if (c.deleted.count(kKinds[k])) {
      EXPECT_EQ(held[k], "error 5825");
    } else {
      EXPECT_EQ(held[k], ReadFresh(kKinds[k], app, h.target, c.where));
    }
  }
  // Shows that the setting took effect: with 1 there must have been a seal during the test, and
  // with the maximum none at all.
  if (sealing.bytes == 1) {
    EXPECT_GT(detail::DocumentModel::SealsMade(), seals);
  } else {
    EXPECT_EQ(detail::DocumentModel::SealsMade(), seals);
  }
  const std::string name = c.name;
  // Only these two cases are required to finish a row; in the others it may not happen. Their
  // names must match those in Cases().
  if (sealing.rows == detail::DocumentModel::RowFinishing::kEvery &&
      (name == "RowsAddedToTheFirstPagesTable" || name == "ManyRowsAddedThenTheFirstRowRead")) {
    EXPECT_GT(detail::DocumentModel::RowsFinished(), finished)
        << "no row was finished while handles were held";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Operations, HandleLifetimeTest,
    ::testing::Combine(::testing::ValuesIn(Cases()),
                       ::testing::Values(Sealing{"SealingAtEveryChance", 1},
                                         Sealing{"NeverSealing", std::numeric_limits<size_t>::max()},
                                         Sealing{"RowsFinishedAtEveryChance",
                                                 std::numeric_limits<size_t>::max(),
                                                 detail::DocumentModel::RowFinishing::kEvery})),
    [](const auto& info) {
      // Gives names such as "RowAboveDeleted_NeverSealing". GoogleTest accepts only letters,
      // digits and underscores here and needs each name to be unique, which binds the names of
      // both lists.
      return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

}  // namespace
}  // namespace vexil::docx::testing
