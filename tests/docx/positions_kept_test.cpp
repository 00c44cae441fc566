// Positions kept from one call to the next: after a change only the positions from the changed
// block on are counted again. Each case asks for positions (so that they are kept), changes the
// document, and then every bookmark's Start and End must be what a fresh count of the same
// document gives: the document saved and read back.
#include <functional>
#include <string>
#include <vector>

#include "docx/document_model.h"
#include "docx/package.h"
#include "docx/positions.h"
#include "tests/docx/engine_fixture.h"

namespace vexil::docx::testing {
namespace {

using Steps = std::function<void(const Ref<word::Application>&, const Ref<word::Document>&)>;

struct KeptCase {
  const char* name;
  std::string body;
  Steps steps;
};
void PrintTo(const KeptCase& c, std::ostream* os) { *os << c.name; }

// Asks for every bookmark's positions, as a report between two changes would.
void AskPositions(const Ref<word::Document>& doc) {
  for (const BookmarkInfo& b : DocumentView::Of(doc).Bookmarks()) {
    doc->Bookmarks()->Item(b.name)->Start();
    doc->Bookmarks()->Item(b.name)->End();
  }
}

// A table between two bookmarked paragraphs, and a bookmark at the end of the story.
const std::string kShape =
    Para(Marked("top", 1, R("top"))) +
    Table({Row({"h1", "h2"}), Row({CellXml(Marked("inside", 2, R("a"))), "b"}), Row({"c", "d"})}, 2) +
    Para(Marked("after", 3, R("after"))) + Para(R("tail") + Mark("last", 4));

std::vector<KeptCase> Cases() {
  return {
      {"TextSetInAMiddleTableCell", kShape,
       [](auto&, auto& doc) {
         doc->Tables()->Item(1)->Cell(3, 1)->Range()->SetText("longer text\rsecond line");
       }},
      {"TextReplacedInTheFirstParagraph", kShape,
       [](auto&, auto& doc) { doc->Bookmarks()->Item("top")->Range()->SetText("a much longer title"); }},
      {"RowsAddedAndDeleted", kShape,
       [](auto& app, auto& doc) {
         doc->Tables()->Item(1)->Cell(2, 2)->Select();
         app->Selection()->Rows()->Add();
         AskPositions(doc);
         doc->Tables()->Item(1)->Cell(4, 1)->Select();
         app->Selection()->Rows()->Delete();
       }},
      {"TheWholeTableDeleted", kShape,
       [](auto& app, auto& doc) {
         for (int k = 0; k < 3; ++k) {
           doc->Tables()->Item(1)->Cell(1, 1)->Select();
           app->Selection()->Rows()->Delete();
           AskPositions(doc);
         }
       }},
      {"ParagraphsInsertedBeforeKnownOnes", kShape,
       [](auto&, auto& doc) {
         int32_t at = doc->Bookmarks()->Item("after")->Start();
         doc->Range(at, at)->SetText("one\rtwo\rthree");
       }},
      {"RowsPastedAtTheParagraphAfterTheTable", kShape,
       [](auto& app, auto& doc) {
         doc->Range(doc->Tables()->Item(1)->Cell(2, 1)->Range()->Start(),
                    doc->Tables()->Item(1)->Cell(3, 2)->Range()->End())
             ->Copy();
         doc->Bookmarks()->Item("after")->Select();
         app->Selection()->Paste();
         AskPositions(doc);
         app->Selection()->Paste();
       }},
      {"TheStoryAppendedToItselfAtTheEnd", kShape,
       [](auto& app, auto& doc) {
         for (int k = 0; k < 2; ++k) {
           app->Selection()->WholeStory();
           app->Selection()->Copy();
           app->Selection()->EndKey(word::wdStory);
           app->Selection()->Paste();
           AskPositions(doc);
         }
         doc->Tables()->Item(2)->Cell(1, 1)->Range()->SetText("changed after the appends");
       }},
      {"CellsMergedDown", kShape,
       [](auto& app, auto& doc) {
         doc->Tables()->Item(1)->Cell(1, 1)->Select();
         app->Selection()->MoveDown(word::wdLine, 2, word::wdExtend);
         app->Selection()->Cells()->Merge();
       }},
  };
}

class PositionsKeptTest : public EngineTest, public ::testing::WithParamInterface<KeptCase> {};

TEST_P(PositionsKeptTest, BookmarksStandWhereAFreshCountPutsThem) {
  const KeptCase& c = GetParam();
  auto doc = Open(c.body);
  AskPositions(doc);
  c.steps(app, doc);
  const std::vector<BookmarkInfo> fresh = DocumentView::FromBytes(SerializeDocument(doc)).Bookmarks();
  ASSERT_FALSE(fresh.empty());
  for (const BookmarkInfo& b : fresh) {
    EXPECT_EQ(doc->Bookmarks()->Item(b.name)->Start(), b.start) << b.name;
    EXPECT_EQ(doc->Bookmarks()->Item(b.name)->End(), b.end) << b.name;
  }
  // The story's end, against the same document opened afresh.
  doc->Activate();
  app->Selection()->EndKey(word::wdStory);
  const int32_t keptEnd = app->Selection()->End();
  const std::filesystem::path saved = folder / "saved.docx";
  SaveDocument(doc, saved, Overwrite::kReplace);
  app->Documents()->Add(saved.string());
  app->Selection()->EndKey(word::wdStory);
  EXPECT_EQ(keptEnd, app->Selection()->End());
}

INSTANTIATE_TEST_SUITE_P(Changes, PositionsKeptTest, ::testing::ValuesIn(Cases()),
                         [](const auto& test) { return std::string(test.param.name); });

// Counting up to a block gives where the index puts it, for every block of a body with each kind
// of block and of run content the count distinguishes, from the story's start and from further in.
TEST(PositionOfBlockTest, GivesWhereTheIndexPutsEveryBlock) {
  const std::string nested = Table({Row({"n1", "n2"})}, 2);
  const std::string body =
      Para(Marked("top", 1, R("top"))) +
      "<w:p><w:r><w:t>ab</w:t><w:lastRenderedPageBreak/><w:tab/><w:fldChar w:fldCharType=\"begin\"/>"
      "<w:instrText> PAGE </w:instrText><w:delText>x</w:delText></w:r></w:p>" +
      Mark("loose", 2) +
      Table({Row({"h1", "h2"}), Row({CellXml(Marked("inside", 3, R("a"))), CellXml(nested)})}, 2) +
      "<w:sdt><w:sdtContent>" + Para(R("in sdt")) + "</w:sdtContent></w:sdt>" + "<w:customXml>" +
      Para(R("custom")) + "</w:customXml>" + Para(R("tail"));
  pugi::xml_document xml;
  const std::string text = "<w:body>" + body + "</w:body>";
  ASSERT_TRUE(xml.load_buffer(text.data(), text.size(), detail::DocumentModel::kParseOptions));
  pugi::xml_node root = xml.child("w:body");
  for (int32_t start : {0, 7}) {
    detail::PositionIndex index;
    detail::ResumePositionIndex(index, root, 0, start);
    ASSERT_EQ(index.blocks.size(), 8u);  // the loose bookmark is two blocks
    for (const detail::PositionIndex::Block& block : index.blocks)
      EXPECT_EQ(detail::PositionOfBlock(root, block.node, start), block.start) << block.node.name();
    EXPECT_EQ(detail::PositionOfBlock(root, {}, start), index.storyEnd);
  }
}

}  // namespace
}  // namespace vexil::docx::testing
