// The store of finished rows gives back every row byte for byte, from either end and after
// splits and joins, whatever the row's markup and texts; a document with finished rows answers
// positions and texts as the same document with none.
#include "docx/finished_rows.h"

#include <gtest/gtest.h>

#include "docx/document_model.h"
#include "tests/docx/engine_fixture.h"

#include <string>
#include <vector>

namespace vexil::docx::testing {
namespace {

using detail::FinishedRows;

const std::vector<std::string> kRows = {
    R"(<w:tr><w:tc><w:p><w:r><w:t>a1</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>b1</w:t></w:r></w:p></w:tc></w:tr>)",
    R"(<w:tr><w:tc><w:p><w:r><w:t>a2</w:t></w:r></w:p></w:tc><w:tc><w:p/></w:tc></w:tr>)",
    // A '>' inside an attribute value, text that follows it, an escaped character, no text at all.
    R"(<w:tr w:x="1>2"><w:tc><w:p><w:r><w:t xml:space="preserve"> &lt;a&gt; </w:t></w:r></w:p></w:tc></w:tr>)",
    R"(<w:tr><w:tc><w:p/></w:tc></w:tr>)",
    "<w:tr><w:tc><w:p><w:r><w:t>" + std::string(70000, 'x') + "</w:t></w:r></w:p></w:tc></w:tr>",
    R"(<w:tr><w:tc><w:p><w:r><w:t>中文</w:t></w:r></w:p></w:tc></w:tr>)",
};

std::string Joined(size_t from, size_t to) {
  std::string text;
  for (size_t i = from; i < to; ++i) text += kRows[i];
  return text;
}

std::string Printed(const FinishedRows& store, uint32_t run) {
  std::string text;
  store.Print(run, [&](const std::string& row) { text += row; });
  return text;
}

TEST(FinishedRowsTest, EveryRowComesBackAsItWasAdded) {
  FinishedRows store;
  const uint32_t run = store.NewRun();
  for (size_t i = 0; i < kRows.size(); ++i) store.Append(run, kRows[i], static_cast<int32_t>(i + 1));
  EXPECT_EQ(store.Rows(run), static_cast<int32_t>(kRows.size()));
  EXPECT_EQ(store.Characters(run), 21);
  EXPECT_EQ(Printed(store, run), Joined(0, kRows.size()));
  EXPECT_EQ(store.TakeFront(run, 2), Joined(0, 2));
  EXPECT_EQ(store.TakeBack(run, 1), Joined(kRows.size() - 1, kRows.size()));
  EXPECT_EQ(Printed(store, run), Joined(2, kRows.size() - 1));
  EXPECT_EQ(store.Characters(run), 3 + 4 + 5);
}

TEST(FinishedRowsTest, SplitsAndJoinsKeepTheOrder) {
  FinishedRows store;
  const uint32_t run = store.NewRun();
  for (size_t i = 2; i < 4; ++i) store.Append(run, kRows[i], 1);
  for (size_t i = 2; i-- > 0;) store.Prepend(run, kRows[i], 1);
  const uint32_t tail = store.NewRun();
  for (size_t i = 4; i < kRows.size(); ++i) store.Append(tail, kRows[i], 1);
  store.Join(run, tail);
  EXPECT_EQ(Printed(store, run), Joined(0, kRows.size()));
  const uint32_t back = store.Split(run, 4);
  const uint32_t front = store.SplitFront(run, 1);
  EXPECT_EQ(Printed(store, front), Joined(0, 1));
  EXPECT_EQ(Printed(store, run), Joined(1, 4));
  EXPECT_EQ(Printed(store, back), Joined(4, kRows.size()));
  EXPECT_EQ(store.Characters(front) + store.Characters(run) + store.Characters(back), 6);
  store.JoinFront(run, front);
  store.Join(run, back);
  EXPECT_EQ(Printed(store, run), Joined(0, kRows.size()));
}

TEST(FinishedRowsTest, RepeatedMarkupIsKeptOnce) {
  // A row as a report's table has them: ten cells, each with its properties and a short number.
  std::string row = "<w:tr>";
  for (int c = 0; c < 10; ++c)
    row += R"(<w:tc><w:tcPr><w:tcW w:w="1134" w:type="dxa"/><w:vAlign w:val="center"/></w:tcPr><w:p><w:pPr>)"
           R"(<w:jc w:val="center"/></w:pPr><w:r><w:rPr><w:sz w:val="18"/></w:rPr><w:t>)" +
           std::to_string(c * 17) + ".25</w:t></w:r></w:p></w:tc>";
  row += "</w:tr>";
  FinishedRows store;
  const uint32_t run = store.NewRun();
  std::string printed;
  for (int k = 0; k < 1000; ++k) {
    store.Append(run, row, 7);
    printed += row;
  }
  EXPECT_EQ(Printed(store, run), printed);
  // Per row its ten texts, two numbers a cell and the row's own record: a small part of its text.
  EXPECT_LT(store.Bytes(), printed.size() / 8);
}

}  // namespace
}  // namespace vexil::docx::testing

namespace vexil::docx::testing {
namespace {

using Mode = detail::DocumentModel::RowFinishing;

// What positions and texts a long table's document answers, its rows added and written through
// the table one by one (as a report does), with rows finished at every chance or never.
struct Answers {
  std::vector<std::string> reads;
  uint64_t finished = 0;
};

class FinishedRowsPositionsTest : public EngineTest {
 protected:
  void TearDown() override {
    detail::DocumentModel::SetRowFinishing(Mode::kDefault);
    EngineTest::TearDown();
  }

  Answers Run(Mode mode) {
    detail::DocumentModel::SetRowFinishing(mode);
    const uint64_t before = detail::DocumentModel::RowsFinished();
    auto doc =
        Open(Para(Marked("head", 1, R("Head"))) +
             Table({Row({"h1", "h2"}), Row({"a", CellXml(Marked("inRow", 2, R("b")))}), Row({"y", "z"})}, 2) +
             Para(Marked("tail", 3, R("Tail"))));
    auto table = doc->Tables()->Item(1);
    for (int k = 0; k < 40; ++k) {
      table->Cell(table->Rows()->Count(), 1)->Select();
      app->Selection()->Rows()->Add();  // a row above the last one
      table->Cell(table->Rows()->Count() - 1, 1)->Range()->SetText("row " + std::to_string(k));
    }
    Answers answers;
    answers.finished = detail::DocumentModel::RowsFinished() - before;
    auto read = [&](const std::string& what, auto f) {
      try {
        answers.reads.push_back(what + ": " + f());
      } catch (const automation::AutomationError& e) {
        answers.reads.push_back(what + ": error " + std::to_string(e.Number()));
      }
    };
    auto span = [](const Ref<word::Range>& r) {
      return std::to_string(r->Start()) + "-" + std::to_string(r->End());
    };
    // Positions after the finished rows first (counted, not brought back), then inside them.
    read("tail", [&] { return span(doc->Bookmarks()->Item("tail")->Range()); });
    read("last cell", [&] { return span(table->Cell(table->Rows()->Count(), 2)->Range()); });
    read("story end", [&] {
      app->Selection()->EndKey(word::wdStory);
      return std::to_string(app->Selection()->Start());
    });
    read("in row", [&] { return span(doc->Bookmarks()->Item("inRow")->Range()); });
    read("across", [&] {
      const int32_t start = doc->Bookmarks()->Item("head")->Range()->Start();
      return doc->Range(start + 2, doc->Bookmarks()->Item("tail")->Range()->Start() + 2)->Text();
    });
    read("row 20", [&] { return table->Cell(23, 1)->Range()->Text(); });
    read("rows", [&] { return std::to_string(table->Rows()->Count()); });
    return answers;
  }
};

TEST_F(FinishedRowsPositionsTest, PositionsAndTextsAcrossFinishedRowsAreThoseOfLiveOnes) {
  const Answers live = Run(Mode::kOff);
  const Answers finished = Run(Mode::kEvery);
  EXPECT_EQ(live.finished, 0u);
  EXPECT_GT(finished.finished, 30u) << "the rows far from the cursor were not finished";
  EXPECT_EQ(finished.reads, live.reads);
}

// A vertical merge down most of a long table, its start among rows that get finished: moving up
// from below the merge, writing into the merged cell, adding rows under it and deleting the
// merge's first row give what they give with every row live.
TEST_F(FinishedRowsPositionsTest, AVerticalMergeAcrossFinishedRowsAnswersAsLive) {
  auto run = [&](Mode mode) {
    detail::DocumentModel::SetRowFinishing(mode);
    auto doc = Open(Table({Row({"h1", "h2"}), Row({"a", "b"}), Row({"y", "z"})}, 2));
    auto table = doc->Tables()->Item(1);
    for (int k = 0; k < 120; ++k) {
      table->Cell(table->Rows()->Count(), 1)->Select();
      app->Selection()->Rows()->Add();
      table->Cell(table->Rows()->Count() - 1, 2)->Range()->SetText("line " + std::to_string(k));
    }
    table->Cell(2, 1)->Select();
    app->Selection()->MoveDown(word::wdLine, 100, word::wdExtend);
    app->Selection()->Cells()->Merge();
    std::vector<std::string> reads;
    for (int k = 0; k < 10; ++k) {
      table->Cell(table->Rows()->Count(), 1)->Select();
      app->Selection()->Rows()->Add();
    }
    table->Cell(103, 1)->Select();
    reads.push_back(std::to_string(app->Selection()->MoveUp(word::wdLine, 1, word::wdMove)));
    reads.push_back(std::to_string(app->Selection()->Start()));
    table->Cell(2, 1)->Range()->SetText("merged");
    table->Cell(2, 2)->Select();
    app->Selection()->Rows()->Delete();
    reads.push_back(table->Cell(2, 1)->Range()->Text());
    reads.push_back(std::to_string(table->Rows()->Count()));
    reads.push_back(View(doc).BodyXml());
    return reads;
  };
  const uint64_t before = detail::DocumentModel::RowsFinished();
  const std::vector<std::string> finished = run(Mode::kEvery);
  EXPECT_GT(detail::DocumentModel::RowsFinished() - before, 50u) << "the merged rows were not finished";
  EXPECT_EQ(finished, run(Mode::kOff));
}

}  // namespace
}  // namespace vexil::docx::testing
