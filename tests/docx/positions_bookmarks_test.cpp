// Character positions as Word counts them, and bookmarks: lookup, Range.Text, Select.
#include "tests/docx/engine_fixture.h"

namespace vexil::docx::testing {
namespace {

using ::testing::ElementsAre;

TEST_F(EngineTest, OneRowTableOccupiesCellMarksAndRowMark) {
  // a(0) cell-end(1) b(2) cell-end(3) row-end(4), then the paragraph after the table.
  auto doc = Open(Table({Row({"a", "b"})}, 2) + Para(Mark("after", 1)));
  // Start and End are half-open: "a" is at 0 and the cell's end mark at 1, so the range is 0 to 2.
  auto cell = doc->Tables()->Item(1)->Cell(1, 1)->Range();
  EXPECT_EQ(cell->Start(), 0);
  EXPECT_EQ(cell->End(), 2);
  // The end mark takes one position but reads as the two characters \r\a, so Text is longer than
  // End minus Start.
  EXPECT_EQ(cell->Text(), "a\r\a");
  EXPECT_EQ(doc->Tables()->Item(1)->Cell(1, 2)->Range()->Start(), 2);
  EXPECT_EQ(doc->Bookmarks()->Item("after")->Start(), 5);
  EXPECT_EQ(doc->Bookmarks()->Item("after")->End(), 5);
}

TEST_F(EngineTest, PositionsCountChineseCharactersTabsAndFieldCharacters) {
  auto doc =
      Open(Para(R("工程") + "<w:r><w:tab/></w:r>" + Marked("x", 1, R("ab"))) +
           Para("<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>PAGE</w:instrText></w:r>"
                "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>" +
                R("1") + "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>" + Mark("y", 2)));
  // The two Chinese characters take 0 and 1 and the tab 2, one position each however many UTF-8
  // bytes they need.
  EXPECT_EQ(doc->Bookmarks()->Item("x")->Start(), 3);
  EXPECT_EQ(doc->Bookmarks()->Item("x")->End(), 5);
  // mark(5), then begin 6, PAGE 7..10, separate 11, "1" 12, end 13 -> y at 14
  EXPECT_EQ(doc->Bookmarks()->Item("y")->Start(), 14);
  EXPECT_EQ(doc->Bookmarks()->Item("x")->Range()->Text(), "ab");
}

TEST_F(EngineTest, BookmarkLookupIgnoresCaseAndMissingOneRaises5941) {
  auto doc = Open(Para(Marked("PrjName", 1, R("name"))));
  EXPECT_TRUE(doc->Bookmarks()->Exists("prjname"));
  // Name gives the spelling stored in the document, not the one used for the lookup.
  EXPECT_EQ(doc->Bookmarks()->Item("PRJNAME")->Name(), "PrjName");
  EXPECT_WORD_ERROR(doc->Bookmarks()->Item("BillName"), 5941);
}

TEST_F(EngineTest, RangeTextReplacesBookmarkTextKeepsFormattingAndRemovesBookmark) {
  auto doc = Open(Para(R("工程名称：") + Marked("PrjName", 1, R("XX", "<w:b/>")) + R("。")));
  // The bookmark goes with its old text, so a second write must use a range already held: looking
  // the name up again would raise 5941.
  doc->Bookmarks()->Item("PrjName")->Range()->SetText("岚澄大厦");
  EXPECT_FALSE(doc->Bookmarks()->Exists("PrjName"));
  EXPECT_EQ(View(doc).ParagraphTexts().front(), "工程名称：岚澄大厦。");
  EXPECT_THAT(View(doc).BodyXml(),
              ::testing::HasSubstr("<w:r><w:rPr><w:b/></w:rPr><w:t>岚澄大厦</w:t></w:r>"));
}

TEST_F(EngineTest, RangeTextOnCollapsedBookmarkInsertsTextAndRemovesIt) {
  auto doc = Open(Para(R("rate ") + Mark("GLRate", 1) + R("%")));
  // Start equals End here, so no text is replaced and the new text lands between the two runs.
  doc->Bookmarks()->Item("GLRate")->Range()->SetText("0.35");
  EXPECT_EQ(View(doc).ParagraphTexts().front(), "rate 0.35%");
  EXPECT_EQ(doc->Bookmarks()->Count(), 0);
}

TEST_F(EngineTest, HostTextCharactersXmlCannotCarryAreDroppedAndBadBytesReplaced) {
  auto doc = Open(Para(Marked("a", 1, R("x"))));
  // The literal is split because a hex escape would swallow a following B, C or D as another
  // digit. Length 9 is the eight written bytes plus the terminating NUL, so NUL is among the
  // dropped characters.
  doc->Bookmarks()->Item("a")->Range()->SetText(
      std::string("A\x01"
                  "B\x1f"
                  "C\xff"
                  "D\a",
                  9));
  auto view = View(doc);  // parses the saved XML again
  // 0xFF cannot occur in UTF-8 and becomes U+FFFD, the bytes EF BF BD.
  EXPECT_EQ(view.ParagraphTexts().front(),
            "ABC\xEF\xBF\xBD"
            "D");
}

TEST_F(EngineTest, RangeFromStartOfOneRowToEndOfALaterRowCopiesWholeRows) {
  auto doc = Open(Table({Row({"h1", "h2"}), Row({CellXml(Marked("start", 1, R("a"))), "b"}),
                         Row({"c", CellXml(Marked("end", 2, R("d")))})},
                        2) +
                  Para(Mark("end1", 3)));
  int s = doc->Bookmarks()->Item("start")->Start();
  int e = doc->Bookmarks()->Item("end")->End();
  // The range is 7 to 15: it starts in the second row's first cell and stops before the end mark
  // of "d", yet both rows are copied whole.
  doc->Range(s, e)->Copy();
  // The bookmark is in the paragraph right after the table, so the pasted rows lengthen that
  // table.
  doc->Bookmarks()->Item("end1")->Select();
  app->Selection()->Paste();
  EXPECT_THAT(Column(View(doc), 1), ElementsAre("h1", "a", "c", "a", "c"));
  EXPECT_THAT(Column(View(doc), 2), ElementsAre("h2", "b", "d", "b", "d"));
}

// One row per run child that is not a character of text: the run "ab", the child, "cd", then a
// bookmark. The child occupies `length` positions; a bookmark after it starts there, and a range
// that starts or ends inside the run around it splits the run where the count puts the position.
TEST_F(EngineTest, RunChildrenThatAreNotTextOccupyWhatThePositionCountSays) {
  struct Child {
    const char* name;
    std::string xml;   // between <w:t>ab</w:t> and <w:t>cd</w:t> in one run
    int32_t length;    // positions it occupies
    const char* text;  // Word's text of it; nullptr where the engine gives none of its own
  };
  const std::string field =
      "<w:fldChar w:fldCharType=\"begin\"/><w:instrText xml:space=\"preserve\"> PAGE </w:instrText>"
      "<w:fldChar w:fldCharType=\"separate\"/><w:t>1</w:t><w:fldChar w:fldCharType=\"end\"/>";
  for (const Child& c : std::vector<Child>{
           {"rendered page break", "<w:lastRenderedPageBreak/>", 0, ""},
           {"deleted text", "<w:delText>zz</w:delText>", 0, ""},
           {"deleted field code", "<w:delInstrText> PAGE </w:delInstrText>", 0, ""},
           {"run properties of the next run", "</w:r><w:r><w:rPr><w:i/></w:rPr>", 0, ""},
           {"two that count nothing", "<w:lastRenderedPageBreak/><w:delText>z</w:delText>", 0, ""},
           {"a whole field", field, 10, "1"},
           {"tab", "<w:tab/>", 1, "\t"},
           {"line break", "<w:br/>", 1, "\v"},
           {"page break", "<w:br w:type=\"page\"/>", 1, "\f"},
           {"carriage return", "<w:cr/>", 1, "\v"},
           {"non-breaking hyphen", "<w:noBreakHyphen/>", 1, "-"},
           {"symbol", "<w:sym w:font=\"Symbol\" w:char=\"F020\"/>", 1, nullptr},
           {"soft hyphen", "<w:softHyphen/>", 1, nullptr},
       }) {
    SCOPED_TRACE(c.name);
    auto doc = Open(Para("<w:r><w:t>ab</w:t>" + c.xml + "<w:t>cd</w:t></w:r>" + Mark("after", 1)));
    const int32_t n = c.length;
    EXPECT_EQ(doc->Bookmarks()->Item("after")->Start(), 4 + n);
    if (c.text) {
      EXPECT_EQ(doc->Range(0, 3 + n)->Text(), "ab" + std::string(c.text) + "c");
    }
    EXPECT_EQ(doc->Range(3 + n, 4 + n)->Text(), "d");
    EXPECT_EQ(doc->Range(2 + n, 4 + n)->Text(), "cd");
    EXPECT_EQ(doc->Range(1, 2)->Text(), "b");
    // The runs split above hold the same positions.
    EXPECT_EQ(doc->Bookmarks()->Item("after")->Start(), 4 + n);
    EXPECT_EQ(doc->Range(0, 4 + n)->End(), 4 + n);
    EXPECT_EQ(View(doc).ParagraphTexts().front(), "ab" + std::string(c.text ? c.text : "") + "cd");
  }
}

}  // namespace
}  // namespace vexil::docx::testing
