// A range kept after its text was set named the wrong characters: a bookmark's range, its
// bookmark gone with the old text, answered Start = End = 0 instead of the new text's place, and
// a range from positions took a CR LF in the new text for two characters where the document got
// one paragraph mark. Both now stand for the text that was put in, counted as it was inserted.
#include <gtest/gtest.h>

#include "tests/docx/engine_fixture.h"

namespace vexil::docx::testing {
namespace {

class RangeAfterItsTextIsSetTest : public EngineTest {};

TEST_F(RangeAfterItsTextIsSetTest, TheRangeStandsForTheTextPutIn) {
  auto doc = Open(Para(R("name: ") + Marked("PrjName", 1, R("XX")) + R(".")) + Para(R("tail")) +
                  Para(R("x") + Marked("Lines", 2, R("YY"))));
  auto bookmarked = doc->Bookmarks()->Item("PrjName")->Range();
  bookmarked->SetText("Tower");
  EXPECT_EQ(bookmarked->Start(), 6);
  EXPECT_EQ(bookmarked->End(), 11);
  EXPECT_EQ(bookmarked->Text(), "Tower");

  auto range = doc->Range(13, 17);  // "tail"
  range->SetText("a\r\nb");
  EXPECT_EQ(range->End(), 16);
  EXPECT_EQ(range->Text(), "a\rb");
  // Text that ends a paragraph: the range runs over the new mark.
  auto lines = doc->Bookmarks()->Item("Lines")->Range();
  lines->SetText("1\r2");
  EXPECT_EQ(lines->Start(), 18);
  EXPECT_EQ(lines->End(), 21);
  EXPECT_EQ(lines->Text(), "1\r2");
  EXPECT_EQ(View(doc).ParagraphTexts(), (std::vector<std::string>{"name: Tower.", "a", "b", "x1", "2"}));
}

}  // namespace
}  // namespace vexil::docx::testing
