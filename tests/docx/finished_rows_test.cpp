// The store of finished rows gives back every row byte for byte, from either end and after
// splits and joins, whatever the row's markup and texts.
#include "docx/finished_rows.h"

#include <gtest/gtest.h>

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
  for (const std::string& row : kRows) store.Append(run, row);
  EXPECT_EQ(store.Rows(run), static_cast<int32_t>(kRows.size()));
  EXPECT_EQ(Printed(store, run), Joined(0, kRows.size()));
  EXPECT_EQ(store.TakeFront(run, 2), Joined(0, 2));
  EXPECT_EQ(store.TakeBack(run, 1), Joined(kRows.size() - 1, kRows.size()));
  EXPECT_EQ(Printed(store, run), Joined(2, kRows.size() - 1));
}

TEST(FinishedRowsTest, SplitsAndJoinsKeepTheOrder) {
  FinishedRows store;
  const uint32_t run = store.NewRun();
  for (size_t i = 2; i < 4; ++i) store.Append(run, kRows[i]);
  for (size_t i = 2; i-- > 0;) store.Prepend(run, kRows[i]);
  const uint32_t tail = store.NewRun();
  for (size_t i = 4; i < kRows.size(); ++i) store.Append(tail, kRows[i]);
  store.Join(run, tail);
  EXPECT_EQ(Printed(store, run), Joined(0, kRows.size()));
  const uint32_t back = store.Split(run, 4);
  const uint32_t front = store.SplitFront(run, 1);
  EXPECT_EQ(Printed(store, front), Joined(0, 1));
  EXPECT_EQ(Printed(store, run), Joined(1, 4));
  EXPECT_EQ(Printed(store, back), Joined(4, kRows.size()));
  store.JoinFront(run, front);
  store.Join(run, back);
  EXPECT_EQ(Printed(store, run), Joined(0, kRows.size()));
}

TEST(FinishedRowsTest, RepeatedMarkupIsKeptOnce) {
  FinishedRows store;
  const uint32_t run = store.NewRun();
  std::string printed;
  for (int k = 0; k < 1000; ++k) {
    store.Append(run, kRows[0]);
    printed += kRows[0];
  }
  EXPECT_EQ(Printed(store, run), printed);
  // Two texts of two bytes, a few bytes of numbers and the string's own size a row.
  EXPECT_LT(store.Bytes(), printed.size() / 2);
}

}  // namespace
}  // namespace vexil::docx::testing
