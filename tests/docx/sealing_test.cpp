// Sealing a long document's first blocks changes nothing that can be seen: each case runs the
// same steps twice, once with sealing after every paste and once with none, and the saved bytes
// and every value read along the way must be the same; the sealed run must have sealed.
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "docx/block_pieces.h"
#include "docx/document_model.h"
#include "docx/package.h"
#include "tests/docx/engine_fixture.h"
#include "word_choice/create_application.h"

namespace vexil::docx::testing {
namespace {

using Seen = std::vector<std::string>;

// One page of a report: a bookmarked title, a table with a bookmark in a cell, list items.
const std::string kItem =
    "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr></w:pPr>" + R("item") +
    "</w:p>";
// The title's bookmark has id 1 and the cell's has id 2. Each page made from this brings one table
// of two rows and two columns, so table n of a gathered document belongs to its nth page, with "d"
// in cell (2, 2).
const std::string kPage = Para(Marked("title", 1, R("Title"))) + kItem +
                          Table({Row({"a", "b"}), Row({CellXml(Marked("cell", 2, R("c"))), "d"})}, 2) +
                          kItem + Para(R("end"));

// The steps of a case are lambdas outside the class, so app and folder are declared public again
// here. The seal size and SOURCE_DATE_EPOCH belong to the whole process, which is why TearDown has
// to put both back.
class SealingTest : public EngineTest {
 public:
  using EngineTest::app;
  using EngineTest::folder;
  void SetUp() override {
    EngineTest::SetUp();
    // Both runs' documents carry the same dates.
    if (const char* fixed = std::getenv("SOURCE_DATE_EPOCH")) dates_ = fixed;
    // Any earlier value is already copied into dates_, since this call may invalidate the pointer
    // getenv returned.
    setenv("SOURCE_DATE_EPOCH", "1767225600", 1);
  }
  void TearDown() override {
    // The tests set the size through a static function, and without this call the next test would
    // start with 1 or the largest size_t.
    detail::DocumentModel::SetSealBytes(0);
    // An empty optional means the variable was unset before, which differs from set to an empty
    // text, so it is then removed.
    if (dates_) setenv("SOURCE_DATE_EPOCH", dates_->c_str(), 1);
    else unsetenv("SOURCE_DATE_EPOCH");
    EngineTest::TearDown();
  }

  // The page template, optionally declaring one more namespace on its root.
  std::string PageTemplate(bool extraNamespace = false) {
    Package package = Package::FromZip(PackageWithBody(kPage));
    AddDecimalList(package);
    if (extraNamespace) {
      std::string xml = *package.Find("word/document.xml");
      // The 12 is the length of "<w:document " with its space, so the new declaration lands before
      // the root's other attributes. The tag must be present: if find returned npos, replace would
      // throw std::out_of_range.
      xml.replace(xml.find("<w:document "), 12, R"(<w:document xmlns:v="urn:schemas-microsoft-com:vml" )");
      package.Put("word/document.xml", xml);
    }
    // Two names, because one case uses both templates; a repeated call for the same template
    // writes its file anew.
    const std::filesystem::path path = folder / (extraNamespace ? "page-ns.docx" : "page.docx");
    std::ofstream(path, std::ios::binary) << package.ToZip();
    return path.string();
  }

  // Pages appended to `target` as the reports gather them: each page made from the template,
  // its title written, the whole story copied and pasted at the target's insertion point.
  void Gather(const Ref<word::Document>& target, const std::string& page, int from, int count) {
    // Page numbers run from `from` up to but not including from + count: Gather(target, page, 9,
    // 4) writes the titles "page 9" to "page 12".
    for (int k = from; k < from + count; ++k) {
      Ref<word::Document> doc = app->Documents()->Add(page);
      doc->Bookmarks()->Item("title")->Range()->SetText("page " + std::to_string(k));
      // Selection is reached through the application and not through a document, so these two
      // calls need the new page to be active, and the paste below needs target activated first.
      app->Selection()->WholeStory();
      app->Selection()->Copy();
      target->Activate();
      app->Selection()->Paste();
      doc->Close(false);
    }
  }

  std::optional<std::string> dates_;

  static void SeeBookmarks(const Ref<word::Document>& doc, Seen& seen) {
    // The names come from DocumentView and the positions from the object model, each entry in the
    // form "title 0-6". A difference in either one, or in their order, shows in the comparison.
    for (const BookmarkInfo& b : DocumentView::Of(doc).Bookmarks())
      seen.push_back(b.name + " " + std::to_string(doc->Bookmarks()->Item(b.name)->Start()) + "-" +
                     std::to_string(doc->Bookmarks()->Item(b.name)->End()));
  }
};

// The steps run twice, each time with a different application, so they must create every document
// they need and take nothing from an earlier run.
struct SealCase {
  const char* name;
  // Returns the document whose bytes are compared; writes what it reads into `seen`.
  std::function<Ref<word::Document>(SealingTest& self, Seen& seen)> steps;
};
void PrintTo(const SealCase& c, std::ostream* os) { *os << c.name; }

// Called while the tests are registered, before any fixture exists, so the engine and the files
// may be touched only inside the lambdas, where self is the running test.
std::vector<SealCase> Cases() {
  return {
      {"PagesAppended",
       [](SealingTest& self, Seen& seen) {
         const Ref<word::Application>& app = self.app;
         Ref<word::Document> collector = app->Documents()->Add();
         self.Gather(collector, self.PageTemplate(), 1, 12);
         // The selection's place after the twelfth paste would shift if the length of sealed
         // blocks were counted wrongly.
         seen.push_back(std::to_string(app->Selection()->Start()));
         return collector;
       }},
      {"SealedBookmarkWrittenAfterwards",
       [](SealingTest& self, Seen& seen) {
         const Ref<word::Application>& app = self.app;
         Ref<word::Document> collector = app->Documents()->Add();
         self.Gather(collector, self.PageTemplate(), 1, 8);
         // Writes to a bookmark between two rounds of pasting, so the sealed run must edit pages
         // already gathered and then go on sealing.
         collector->Bookmarks()->Item("cell")->Range()->SetText("first page's cell");
         self.Gather(collector, self.PageTemplate(), 9, 4);
         SealingTest::SeeBookmarks(collector, seen);
         return collector;
       }},
      {"RangesAndTablesAtTheStart",
       [](SealingTest& self, Seen& seen) {
         const Ref<word::Application>& app = self.app;
         Ref<word::Document> collector = app->Documents()->Add();
         self.Gather(collector, self.PageTemplate(), 1, 8);
         // These reads need the start of the document: its first six characters, a count over the
         // tables, and the cell holding "d" in the third page's table.
         seen.push_back(collector->Range(0, 6)->Text());
         seen.push_back(std::to_string(collector->Tables()->Count()));
         seen.push_back(collector->Tables()->Item(3)->Cell(2, 2)->Range()->Text());
         // The range is empty, so the text goes in without replacing anything: "page 1" becomes
         // "painserted ge 1".
         collector->Range(2, 2)->SetText("inserted ");
         self.Gather(collector, self.PageTemplate(), 9, 4);
         return collector;
       }},
      {"EndKeyThenMorePages",
       [](SealingTest& self, Seen& seen) {
         const Ref<word::Application>& app = self.app;
         Ref<word::Document> collector = app->Documents()->Add();
         self.Gather(collector, self.PageTemplate(), 1, 6);
         seen.push_back(std::to_string(app->Selection()->EndKey(word::wdStory)));
         self.Gather(collector, self.PageTemplate(), 7, 6);
         seen.push_back(std::to_string(app->Selection()->End()));
         return collector;
       }},
      {"NamespaceDeclaredAfterSealing",
       [](SealingTest& self, Seen& seen) {
         const Ref<word::Application>& app = self.app;
         Ref<word::Document> collector = app->Documents()->Add();
         self.Gather(collector, self.PageTemplate(), 1, 6);
         // The one page with the extra namespace arrives after six plain pages, and six more
         // follow, 13 in all. What was sealed before the declaration must still save as it does in
         // the plain run.
         self.Gather(collector, self.PageTemplate(true), 7, 1);
         self.Gather(collector, self.PageTemplate(), 8, 6);
         SealingTest::SeeBookmarks(collector, seen);
         return collector;
       }},
      {"AStoryWithASectionBreakPastedAroundARead",
       [](SealingTest& self, Seen& seen) {
         const Ref<word::Application>& app = self.app;
         std::ofstream(self.folder / "sectioned.docx", std::ios::binary) << PackageWithBody(
             "<w:p><w:bookmarkStart w:id=\"0\" w:name=\"PrjName\"/><w:r><w:t>a</w:t></w:r><w:bookmarkEnd "
             "w:id=\"0\"/></w:p><w:tbl><w:tblGrid><w:gridCol w:w=\"100\"/><w:gridCol "
             "w:w=\"100\"/></w:tblGrid><w:tr><w:tc><w:tcPr><w:gridSpan "
             "w:val=\"2\"/></w:tcPr><w:p><w:r><w:t>1</w:t></w:r></w:p></w:tc></"
             "w:tr><w:tr><w:tc><w:tcPr><w:vMerge "
             "w:val=\"restart\"/></w:tcPr><w:p/></w:tc><w:tc><w:p/></w:tc></"
             "w:tr><w:tr><w:tc><w:tcPr><w:vMerge/></w:tcPr><w:p/></w:tc><w:tc><w:p/></w:tc></w:tr></"
             "w:tbl><w:p><w:pPr><w:sectPr/></w:pPr></w:p><w:sectPr/>");
         Ref<word::Document> page = app->Documents()->Add((self.folder / "sectioned.docx").string());
         app->Selection()->WholeStory();
         app->Selection()->Copy();
         Ref<word::Document> target = app->Documents()->Add();
         // One copy is pasted three times. The read falls after the second paste, so the third
         // meets a document whose start has just been read.
         for (int k = 0; k < 3; ++k) {
           target->Activate();
           app->Selection()->Paste();
           if (k == 1) seen.push_back(target->Range(0, 1)->Text());
         }
         return target;
       }},
      {"MarkersThatPairOnlyOverTheWholeStory",
       [](SealingTest& self, Seen& seen) {
         // Ids missing or used twice, as a damaged template has them: pasted in pieces their
         // pairs would be other pairs.
         const Ref<word::Application>& app = self.app;
         // Id 7 is started for b and again for c, then ended in the third and in the fourth
         // paragraph. Bookmark a and its end carry no id.
         std::ofstream(self.folder / "odd.docx", std::ios::binary) << PackageWithBody(
             Para("<w:bookmarkStart w:name=\"a\"/>" + R("one") + "<w:bookmarkEnd/>") +
             Para("<w:bookmarkStart w:id=\"7\" w:name=\"b\"/>" + R("two")) +
             Para("<w:bookmarkStart w:id=\"7\" w:name=\"c\"/>" + R("three") + "<w:bookmarkEnd w:id=\"7\"/>") +
             Para(R("four") + "<w:bookmarkEnd w:id=\"7\"/>"));
         Ref<word::Document> merge = app->Documents()->Add();
         for (int k = 0; k < 2; ++k) {
           Ref<word::Document> page = app->Documents()->Add((self.folder / "odd.docx").string());
           // Here the odd document is the target, taking pages 1 to 3 and then 4 to 6. Gather
           // leaves it active, which is why WholeStory below selects its story.
           self.Gather(page, self.PageTemplate(), 1 + 3 * k, 3);
           app->Selection()->WholeStory();
           app->Selection()->Copy();
           merge->Activate();
           app->Selection()->EndKey(word::wdStory);
           app->Selection()->Paste();
           page->Close(false);
         }
         SealingTest::SeeBookmarks(merge, seen);
         return merge;
       }},
      {"BookmarksAcrossTheLastBlocksOfEachPage",
       [](SealingTest& self, Seen& seen) {
         // Each page ends with bookmarks over its last two and last three paragraphs: the block
         // before the insertion point, where sealing stops, is where they end.
         const Ref<word::Application>& app = self.app;
         // Bookmark three covers the paragraphs "one" to "three" and bookmark two the last two of
         // them; both end in the page's last paragraph.
         std::ofstream(self.folder / "spans.docx", std::ios::binary)
             << PackageWithBody(Para(Marked("title", 1, R("Title"))) + kItem +
                                Para("<w:bookmarkStart w:id=\"3\" w:name=\"three\"/>" + R("one")) +
                                Para("<w:bookmarkStart w:id=\"4\" w:name=\"two\"/>" + R("two")) +
                                Para(R("three") + "<w:bookmarkEnd w:id=\"3\"/><w:bookmarkEnd w:id=\"4\"/>"));
         Ref<word::Document> collector = app->Documents()->Add();
         self.Gather(collector, (self.folder / "spans.docx").string(), 1, 12);
         SealingTest::SeeBookmarks(collector, seen);
         seen.push_back(collector->Bookmarks()->Item("three")->Range()->Text());
         return collector;
       }},
      {"GatheredStoryCopiedIntoAMergeDocument",
       [](SealingTest& self, Seen& seen) {
         const Ref<word::Application>& app = self.app;
         Ref<word::Document> merge = app->Documents()->Add();
         for (int report = 0; report < 2; ++report) {
           Ref<word::Document> collector = app->Documents()->Add();
           // Report 0 takes pages 1 to 10 and report 1 takes 11 to 20, so no title repeats in the
           // merged document.
           self.Gather(collector, self.PageTemplate(), 1 + 10 * report, 10);
           app->Selection()->WholeStory();
           app->Selection()->Copy();
           merge->Activate();
           seen.push_back(std::to_string(app->Selection()->EndKey(word::wdStory)));
           app->Selection()->Paste();
           collector->Close(false);
         }
         SealingTest::SeeBookmarks(merge, seen);
         seen.push_back(merge->Range(0, 6)->Text());
         return merge;
       }},
  };
}

class SealingCaseTest : public SealingTest, public ::testing::WithParamInterface<SealCase> {};

TEST_P(SealingCaseTest, SealingChangesNothingThatCanBeSeen) {
  const SealCase& c = GetParam();
  // No document reaches this size, so nothing is sealed; the unchanged count below proves it.
  detail::DocumentModel::SetSealBytes(std::numeric_limits<size_t>::max());
  Seen plain;
  const uint64_t seals = detail::DocumentModel::SealsMade();
  const std::string plainBytes = SerializeDocument(c.steps(*this, plain));
  EXPECT_EQ(detail::DocumentModel::SealsMade(), seals);

  // A new application keeps the documents and the selection left by the first run out of the
  // second.
  app = word::CreateApplication();
  detail::DocumentModel::SetSealBytes(1);
  Seen sealed;
  const uint64_t sealsBefore = detail::DocumentModel::SealsMade();
  Ref<word::Document> doc = c.steps(*this, sealed);
  // Without a seal in this run, the comparisons below would prove nothing.
  EXPECT_GT(detail::DocumentModel::SealsMade(), sealsBefore);
  const std::string sealedBytes = SerializeDocument(doc);
  // The document part is compared first because a difference in its XML can be read in the failure
  // message. The whole package goes through EXPECT_TRUE, which prints none of its binary bytes.
  EXPECT_EQ(DocumentView::FromBytes(sealedBytes).Part("word/document.xml"),
            DocumentView::FromBytes(plainBytes).Part("word/document.xml"));
  EXPECT_TRUE(sealedBytes == plainBytes);
  EXPECT_EQ(sealed, plain);
}

// Gathering pages and saving them bring nothing back; the first read before the live blocks
// brings the sealed blocks back once, and what it brought back stays.
TEST_F(SealingTest, OnlyReachingASealedBlockThawsAndOnlyOnce) {
  detail::DocumentModel::SetSealBytes(1);
  Ref<word::Document> collector = app->Documents()->Add();
  const uint64_t seals = detail::DocumentModel::SealsMade();
  const uint64_t thaws = detail::DocumentModel::ThawsMade();
  Gather(collector, PageTemplate(), 1, 6);
  // If nothing had been sealed, an unchanged thaw count would mean nothing.
  ASSERT_GT(detail::DocumentModel::SealsMade(), seals);
  (void)SerializeDocument(collector);
  EXPECT_EQ(detail::DocumentModel::ThawsMade(), thaws);
  EXPECT_EQ(collector->Range(0, 6)->Text(), "page 1");
  EXPECT_EQ(detail::DocumentModel::ThawsMade(), thaws + 1);
  EXPECT_EQ(collector->Range(0, 6)->Text(), "page 1");
  EXPECT_EQ(detail::DocumentModel::ThawsMade(), thaws + 1);
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SealingCaseTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A piece is closed at the first permitted boundary where it has at least pieceBytes, and the last
// may be smaller. p1 has 34 bytes and p2 has 6: with a size of 35, p1 alone is too short and p1 +
// p2, with 40, is cut; with 34, each p1 is a piece and the final p2 stands alone. Text whose tags
// or markers do not pair up plainly comes back whole.
TEST(SplitBlocksTest, CutsBetweenTopLevelElementsOutsideBookmarks) {
  struct Split {
    const char* name;
    std::string xml;
    size_t pieceBytes;
    std::vector<std::string> pieces;
  };
  const std::string p1 = "<w:p><w:r><w:t>a</w:t></w:r></w:p>", p2 = "<w:p/>";
  const std::string bookmarked = "<w:bookmarkStart w:id=\"1\" w:name=\"x\"/>";
  // A '>' in an attribute value and a tag inside CDATA are plain text; taking either for markup
  // would cut in the wrong place.
  const std::string quoted = "<w:p><w:pPr a=\"x>y\"/></w:p>";
  const std::string cdata = "<w:p><w:t><![CDATA[<w:p>]]></w:t></w:p>";
  for (const Split& s : std::vector<Split>{
           {"each element a piece", p1 + p2 + p1, 1, {p1, p2, p1}},
           {"pieces of at least the size", p1 + p2 + p2 + p1, p1.size() + 1, {p1 + p2, p2 + p1}},
           {"a piece of exactly the size", p1 + p1 + p2, p1.size(), {p1, p1, p2}},
           {"nothing cut inside a bookmark",
            p1 + bookmarked + p2 + p1 + "<w:bookmarkEnd w:id=\"1\"/>" + p2,
            1,
            {p1, bookmarked + p2 + p1 + "<w:bookmarkEnd w:id=\"1\"/>", p2}},
           {"a quoted '>' and CDATA", quoted + cdata + p2, 1, {quoted, cdata, p2}},
           // Markers that pair up only over the whole text: an id used twice, a marker without one.
           {"a start id used twice",
            p1 + bookmarked + "<w:bookmarkEnd w:id=\"1\"/>" + p2 + bookmarked +
                "<w:bookmarkEnd w:id=\"1\"/>" + p1,
            1,
            {p1 + bookmarked + "<w:bookmarkEnd w:id=\"1\"/>" + p2 + bookmarked +
             "<w:bookmarkEnd w:id=\"1\"/>" + p1}},
           {"a marker without an id",
            p1 + "<w:bookmarkEnd/>" + p2 + p1,
            1,
            {p1 + "<w:bookmarkEnd/>" + p2 + p1}},
           {"not a sequence of elements", p1 + "</w:p>" + p2, 1, {p1 + "</w:p>" + p2}},
           {"unfinished", p1 + "<w:p", 1, {p1 + "<w:p"}},
       }) {
    SCOPED_TRACE(s.name);
    std::vector<std::string> got;
    for (std::string_view piece : detail::SplitBlocks(s.xml, s.pieceBytes)) got.emplace_back(piece);
    EXPECT_EQ(got, s.pieces);
  }
}

}  // namespace
}  // namespace vexil::docx::testing
