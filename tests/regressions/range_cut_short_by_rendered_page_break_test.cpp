// A template saved by Word holds w:lastRenderedPageBreak in its runs, where its layout last
// broke a page. The position count gives it no position, but the split of a run at a position
// counted it as one character, so a range that started or ended inside such a run was cut one
// character short: Range(0, 3).Text gave "ab" for a run "ab", a rendered page break, "cd". The
// count and the split now take what a run child occupies from one rule.
#include <gtest/gtest.h>

#include "tests/docx/engine_fixture.h"

namespace vexil::docx::testing {
namespace {

class RangeCutShortByRenderedPageBreakTest : public EngineTest {};

TEST_F(RangeCutShortByRenderedPageBreakTest, RangeAcrossARenderedPageBreakHoldsEveryCharacter) {
  auto doc = Open(
      Para("<w:r><w:t>ab</w:t><w:lastRenderedPageBreak/><w:t>cd</w:t></w:r>" + Marked("tail", 1, R("e"))));
  EXPECT_EQ(doc->Range(0, 3)->Text(), "abc");
  EXPECT_EQ(doc->Range(3, 5)->Text(), "de");
  EXPECT_EQ(doc->Bookmarks()->Item("tail")->Start(), 4);
  doc->Range(1, 3)->SetText("XY");
  EXPECT_EQ(View(doc).ParagraphTexts().front(), "aXYde");
}

}  // namespace
}  // namespace vexil::docx::testing
