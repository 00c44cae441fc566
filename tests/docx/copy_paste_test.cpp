// Copy and paste: block replication at the paragraph after a table, pages gathered in a collector,
// reports appended to a merge document.
#include <regex>
#include <set>
#include <utility>

#include "docx/package.h"
#include "tests/docx/engine_fixture.h"
#include "word_choice/create_application.h"

namespace vexil::docx::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// The shape of the analysis template: a header bookmark, two heading rows, a two-row block between
// "start" and "end", and "end1" collapsed in the paragraph after the table.
std::string BlockTemplate() {
  // The four bookmarks have the ids 1 to 4. "start" lies in the first cell of row 3 and "end" in
  // the last cell of row 4, so the span from one to the other covers the two block rows from edge
  // to edge.
  return Para(R("工程：") + Marked("PrjName", 1, R("name"))) +
         Table({Row({"序号", "名称"}), Row({"1", "2"}), Row({CellXml(Marked("start", 2, R("a"))), "b"}),
                Row({"c", CellXml(Marked("end", 3, R("d")))})},
               2) +
         Para(Mark("end1", 4));
}

// The block already in the table counts as the first copy, so the loop pastes copies - 1 times.
// "end1" is selected once: each paste leaves the selection behind the new rows, where the next one
// has to go. Clipboard and selection stay as they are on return, and a caller can go on pasting.
void ReplicateBlock(const Ref<word::Application>& app, const Ref<word::Document>& doc, int copies) {
  int s = doc->Bookmarks()->Item("start")->Start();
  int e = doc->Bookmarks()->Item("end")->End();
  doc->Range(s, e)->Copy();
  doc->Bookmarks()->Item("end1")->Select();
  for (int i = 1; i < copies; ++i) app->Selection()->Paste();
}

TEST_F(EngineTest, RowsPastedRepeatedlyAtTheParagraphAfterATableJoinItAtTheEnd) {
  auto doc = Open(BlockTemplate());
  ReplicateBlock(app, doc, 3);
  auto view = View(doc);
  EXPECT_EQ(view.TableCount(), 1);
  // Four template rows and two pastes of two rows make eight.
  EXPECT_THAT(Column(view, 1), ElementsAre("序号", "1", "a", "c", "a", "c", "a", "c"));
  // The copies carry no second "start"/"end"; "end1" stays after the table.
  EXPECT_EQ(doc->Bookmarks()->Count(), 4);
  // The bookmark starts one position past the end of the last cell, so it has moved down with the
  // growing table and was not swallowed by it.
  EXPECT_EQ(doc->Bookmarks()->Item("end1")->Start(), doc->Tables()->Item(1)->Cell(8, 2)->Range()->End() + 1);
  EXPECT_EQ(doc->Tables()->Item(1)->Rows()->Count(), 8);
}

// From the second paste of one text on, the rows are copies of one tree parsed from it, which
// share its strings: a copy written to changes neither that tree nor the copies made after it.
TEST_F(EngineTest, RowsPastedAgainAndAgainStayCopiesOfWhatWasCopied) {
  auto doc = Open(BlockTemplate());
  ReplicateBlock(app, doc, 3);
  auto table = doc->Tables()->Item(1);
  // Rows 5 and 6 are the first pasted copy, 7 and 8 the second. The writes touch both copies and
  // both columns.
  table->Cell(5, 1)->Range()->SetText("x");
  table->Cell(7, 1)->Range()->SetText("y");
  table->Cell(8, 2)->Range()->SetText("z");
  // Pastes from the clipboard and at the selection that ReplicateBlock left behind. The new rows
  // must show "a", "c" and "b", "d" again, not the x, y and z written in between.
  app->Selection()->Paste();
  app->Selection()->Paste();
  auto view = View(doc);
  EXPECT_THAT(Column(view, 1), ElementsAre("序号", "1", "a", "c", "x", "c", "y", "c", "a", "c", "a", "c"));
  EXPECT_THAT(Column(view, 2), ElementsAre("名称", "2", "b", "d", "b", "d", "b", "z", "b", "d", "b", "d"));
  EXPECT_EQ(doc->Bookmarks()->Count(), 4);
  EXPECT_EQ(table->Rows()->Count(), 12);
}

TEST_F(EngineTest, BookmarkSpanningTwoRowsIsCopiedThroughTheSelectionAsWholeRows) {
  // "XM" from the first cell of row 2 to the last cell of row 3.
  auto doc =
      Open(Table({Row({"h"}), Row({CellXml("<w:bookmarkStart w:id=\"1\" w:name=\"XM\"/>" + R("line"))}),
                  Row({CellXml(R("total") + "<w:bookmarkEnd w:id=\"1\"/>")})},
                 1) +
           Para(Mark("end", 2)));
  // The bookmark starts in one row and ends in the next, so the copy takes both rows whole, and
  // each paste adds two rows to the three there were: 3 + 2 * 2 = 7.
  doc->Bookmarks()->Item("XM")->Select();
  app->Selection()->Copy();
  doc->Bookmarks()->Item("end")->Select();
  app->Selection()->Paste();
  app->Selection()->Paste();
  EXPECT_THAT(Column(View(doc), 1), ElementsAre("h", "line", "total", "line", "total", "line", "total"));
}

// The bookmark covers a run and not its paragraph's end, so the paste goes into the line between x
// and y and does not split it.
TEST_F(EngineTest, TextCopiedFromABookmarkIsPastedIntoAParagraph) {
  auto doc = Open(Para(Marked("src", 1, R("copied", "<w:b/>"))) + Para(R("x") + Mark("dst", 2) + R("y")));
  doc->Bookmarks()->Item("src")->Range()->Copy();
  doc->Bookmarks()->Item("dst")->Select();
  app->Selection()->Paste();
  EXPECT_THAT(View(doc).ParagraphTexts(), ElementsAre("copied", "xcopiedy"));
}

TEST_F(EngineTest, PasteWithAnEmptySelectionToCopyRaises4605) {
  auto doc = Open(Para(Mark("here", 1)));
  doc->Bookmarks()->Item("here")->Select();
  // The bookmark is collapsed, so the selection is empty and it is already the Copy that raises;
  // no Paste is reached.
  EXPECT_WORD_ERROR(app->Selection()->Copy(), 4605);
}

// A template with its own style and landscape page set-up.
std::string StyledTemplate(const std::string& title) {
  Package package = Package::FromZip(PackageWithBody(
      "<w:p><w:pPr><w:pStyle w:val=\"ReportTitle\"/></w:pPr>" + R(title) + "</w:p>" +
      Para(Marked("BillName", 1, R("bill"))) + Table({Row({"a", "b"})}, 2) + Para(Mark("end1", 2)) +
      "<w:sectPr><w:pgSz w:w=\"16838\" w:h=\"11906\" w:orient=\"landscape\"/></w:sectPr>"));
  // The style is added to this package's own style sheet under an id of its own. A target that
  // lists "ReportTitle" later can have got it through a paste.
  std::string styles = *package.Find("word/styles.xml");
  // Inserted before the last closing tag, so the new style becomes the last child of w:styles.
  styles.insert(styles.rfind("</w:styles>"),
                "<w:style w:type=\"paragraph\" w:styleId=\"ReportTitle\"><w:name w:val=\"Report Title\"/>"
                "<w:rPr><w:b/><w:sz w:val=\"32\"/></w:rPr></w:style>");
  package.Put("word/styles.xml", styles);
  return package.ToZip();
}

TEST_F(EngineTest, StoriesGatheredInACollectorEachStartANewSectionWithTheirPageSetUp) {
  std::filesystem::path templatePath = folder / "report.rep";
  std::ofstream(templatePath, std::ios::binary) << StyledTemplate("分析表");
  auto collector = app->Documents()->Add();
  for (const char* bill : {"A", "B", "C"}) {
    // The newly opened page becomes the active document, so the selection calls below act on it
    // until the collector is activated.
    auto page = app->Documents()->Add(templatePath.string());
    page->Bookmarks()->Item("BillName")->Range()->SetText(bill);
    app->Selection()->WholeStory();
    app->Selection()->Copy();
    collector->Activate();
    // No EndKey is needed here: the collector's selection stays behind what was pasted last, so
    // the pages line up in order.
    app->Selection()->Paste();
    page->Close(false);
  }
  auto view = View(collector);
  // Each page brings three paragraphs outside its table: the title, the bill and the empty one
  // that held "end1". The tenth is the collector's own closing paragraph.
  EXPECT_THAT(view.ParagraphTexts(),
              ElementsAre("分析表", "A", "", "分析表", "B", "", "分析表", "C", "", ""));
  // Three pages, three tables and three sections: the first page takes over the collector's blank
  // section instead of following it.
  EXPECT_EQ(view.TableCount(), 3);
  EXPECT_EQ(view.SectionCount(), 3);
  EXPECT_THAT(view.StyleIds(), ::testing::Contains("ReportTitle"));
  // Each section break carries the template's landscape page; the last one is the body's.
  std::string body = view.BodyXml();
  int landscapes = 0;
  for (size_t at = body.find("w:orient=\"landscape\""); at != std::string::npos;
       at = body.find("w:orient=\"landscape\"", at + 1))
    ++landscapes;
  EXPECT_EQ(landscapes, 3);
  // "end1" came with the first page only; its later copies were dropped.
  auto marks = view.Bookmarks();
  // "BillName" is gone as well, since SetText replaced the range it marked.
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0].name, "end1");
  // The pages were closed after copying, so the collector no longer depends on the documents its
  // content came from.
  EXPECT_EQ(app->Documents()->Count(), 1);
}

TEST_F(EngineTest, MergeAppendPastesAtTheEndOfANonEmptyDocumentAfterASectionBreak) {
  auto merge = app->Documents()->Add();
  auto first = Open(Para(R("first report")) + Para(Mark("end", 1)));
  app->Selection()->WholeStory();
  app->Selection()->Copy();
  merge->Activate();
  // Moves to the end of the story first, since the merge document may already hold reports that
  // must stay in front.
  app->Selection()->EndKey(word::wdStory);
  app->Selection()->Paste();
  // The second report's section is continuous: appended after the first, it starts a new page.
  auto second = Open(Para(R("second report")) + Para(Mark("end", 1)) + Para(Mark("other", 2)) +
                     "<w:sectPr><w:type w:val=\"continuous\"/></w:sectPr>");
  // Opening the second report made it active, so these two calls copy from it and not from the
  // merge document.
  app->Selection()->WholeStory();
  app->Selection()->Copy();
  merge->Activate();
  app->Selection()->EndKey(word::wdStory);
  app->Selection()->Paste();
  auto view = View(merge);
  // Two paragraphs from the first report, three from the second, and the merge document's own last
  // one.
  EXPECT_THAT(view.ParagraphTexts(), ElementsAre("first report", "", "second report", "", "", ""));
  EXPECT_EQ(view.SectionCount(), 2);
  std::vector<std::string> names;
  for (const auto& b : view.Bookmarks()) names.push_back(b.name);
  // Both reports have an "end". The first keeps the name and the second one's is dropped, while
  // "other" is new and comes along.
  EXPECT_THAT(names, ElementsAre("end", "other"));
  EXPECT_THAT(view.BodyXml(), Not(HasSubstr("continuous")));
}

TEST_F(EngineTest, AStoryWithAListBringsItsNumberingAsANewList) {
  Package package = Package::FromZip(
      PackageWithBody("<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr></w:pPr>" +
                      R("item") + "</w:p>"));
  AddDecimalList(package);
  std::ofstream(folder / "list.docx", std::ios::binary) << package.ToZip();
  auto target = app->Documents()->Add();
  // The same file is pasted twice on purpose: both sources use numId 1, so the second paste meets
  // an id the target already has.
  for (int i = 0; i < 2; ++i) {
    auto source = app->Documents()->Add((folder / "list.docx").string());
    app->Selection()->WholeStory();
    app->Selection()->Copy();
    target->Activate();
    app->Selection()->Paste();
    source->Close(false);
  }
  auto view = View(target);
  // The first list keeps number 1 and the second becomes 2, with its own w:num entry. If both kept
  // 1, the items would belong to one list and count on across the pastes.
  EXPECT_THAT(view.Part("word/numbering.xml"),
              HasSubstr("<w:num w:numId=\"2\"><w:abstractNumId w:val=\"1\"/></w:num>"));
  EXPECT_THAT(view.BodyXml(), HasSubstr("<w:numId w:val=\"1\"/>"));
  EXPECT_THAT(view.BodyXml(), HasSubstr("<w:numId w:val=\"2\"/>"));
  EXPECT_THAT(view.Part("[Content_Types].xml"), HasSubstr("numbering+xml"));
}

constexpr const char* kRelationshipTypes =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
constexpr const char* kWordTypes = "application/vnd.openxmlformats-officedocument.wordprocessingml.";

// Adds word/<kind>1.xml (a header or a footer) holding `text`, related to the main part as `id`.
void AddStoryPart(Package& package, const std::string& kind, const std::string& id, const std::string& text) {
  // A story part has to agree in four places: the root element chosen here, the part itself, a
  // relationship under the given id, and a content type entry. The section then refers to it by
  // that id.
  const std::string root = kind == "header" ? "w:hdr" : "w:ftr";
  package.Put("word/" + kind + "1.xml",
              "<" + root + " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">" +
                  Text(text) + "</" + root + ">");
  std::string rels = *package.Find("word/_rels/document.xml.rels");
  // Target is relative to the word folder, hence the bare file name; the override below needs the
  // full path from the package root.
  rels.insert(rels.rfind("</Relationships>"), "<Relationship Id=\"" + id + "\" Type=\"" + kRelationshipTypes +
                                                  kind + "\" Target=\"" + kind + "1.xml\"/>");
  package.Put("word/_rels/document.xml.rels", rels);
  std::string types = *package.Find("[Content_Types].xml");
  types.insert(types.rfind("</Types>"), "<Override PartName=\"/word/" + kind + "1.xml\" ContentType=\"" +
                                            kWordTypes + kind + "+xml\"/>");
  package.Put("[Content_Types].xml", types);
}

// The whole story of `source` pasted at the end of `target`, as the collector and merge appends do.
void AppendStory(const Ref<word::Application>& app, const Ref<word::Document>& source,
                 const Ref<word::Document>& target) {
  // Selection belongs to the active document, so the source is activated for the copy and the
  // target for the paste. The target is still active on return.
  source->Activate();
  app->Selection()->WholeStory();
  app->Selection()->Copy();
  target->Activate();
  app->Selection()->EndKey(word::wdStory);
  app->Selection()->Paste();
}

TEST_F(EngineTest, PastedStoriesBringTheirHeadersUnderFreshRelationships) {
  Package package = Package::FromZip(
      PackageWithBody(Para(R("page")) + "<w:sectPr><w:headerReference w:type=\"default\" "
                                        "r:id=\"rId10\"/><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr>"));
  AddStoryPart(package, "header", "rId10", "页眉");
  std::ofstream(folder / "header.docx", std::ios::binary) << package.ToZip();
  auto target = app->Documents()->Add();
  // Both copies arrive with the same part name and the same rId10, so the second paste has to
  // rename the part and give it an id of its own.
  for (int i = 0; i < 2; ++i) {
    auto source = app->Documents()->Add((folder / "header.docx").string());
    app->Selection()->WholeStory();
    app->Selection()->Copy();
    target->Activate();
    app->Selection()->Paste();
    source->Close(false);
  }
  auto view = View(target);
  EXPECT_THAT(view.PartNames(), ::testing::IsSupersetOf({"word/header1.xml", "word/header2.xml"}));
  std::string targetRels = view.Part("word/_rels/document.xml.rels");
  std::string body = view.BodyXml();
  for (const char* part : {"header1.xml", "header2.xml"}) {
    // Finds the relationship by its target and steps back to the nearest Id before it, so it
    // relies on Id being written ahead of Target. From Id="rId7" the + 4 skips the characters Id="
    // and the substring up to the next quote is rId7.
    size_t at = targetRels.find(std::string("Target=\"") + part);
    ASSERT_NE(at, std::string::npos) << part;
    size_t id = targetRels.rfind("Id=\"", at);
    std::string rid = targetRels.substr(id + 4, targetRels.find('"', id + 4) - id - 4);
    // The part being in the package is not enough: a section has to point to it, or the header
    // would not be shown.
    EXPECT_THAT(body, HasSubstr("r:id=\"" + rid + "\"")) << part;
  }
  EXPECT_THAT(view.Part("[Content_Types].xml"), HasSubstr("/word/header2.xml"));
}

// For each section, in order: the part its default footer reference names and that part's text.
std::vector<std::pair<std::string, std::string>> SectionFooters(const DocumentView& view) {
  const Relationships rels = Relationships::Parse(view.Part("word/_rels/document.xml.rels"));
  const ContentTypes types = ContentTypes::Parse(view.Part("[Content_Types].xml"));
  const std::string body = view.BodyXml();
  // The lazy match stops at the first closing tag, which keeps neighbouring sections apart. The
  // pattern expects w:sectPr without attributes, and since the dot does not match a line break,
  // the properties must be on one line.
  const std::regex section("<w:sectPr>(.*?)</w:sectPr>");
  // Matches the attributes in this order, type before id.
  const std::regex reference("<w:footerReference w:type=\"default\" r:id=\"([^\"]+)\"/>");
  const std::regex text("<w:t[^>]*>([^<]*)</w:t>");
  std::vector<std::pair<std::string, std::string>> footers;
  for (std::sregex_iterator s(body.begin(), body.end(), section), end; s != end; ++s) {
    std::smatch id;
    const std::string properties = (*s)[1];
    if (!std::regex_search(properties, id, reference)) {
      // A section without a footer still gets an entry, so the result has one pair per section and
      // its size can be used as the section count.
      footers.emplace_back("", "");
      continue;
    }
    const Relationship* rel = rels.Find(id[1].str());
    // An id that leads nowhere becomes a readable text in place of the part name, and the type
    // check below then fails with it in the message.
    const std::string part = rel ? "word/" + rel->target : "(no relationship " + id[1].str() + ")";
    EXPECT_EQ(types.TypeOf(part), std::string(kWordTypes) + "footer+xml") << part;
    const std::string xml = view.Part(part);
    std::smatch shown;
    // Takes the first text run of the footer, or an empty string when it has none.
    footers.emplace_back(part, std::regex_search(xml, shown, text) ? shown[1].str() : "");
  }
  return footers;
}

// Every gathered page keeps its own footer (here the page numbers of the forms): through the
// collector, whose sections each bring theirs, and again when the collector is appended to a merge
// document that already holds a footer of the same name.
TEST_F(EngineTest, EverySectionKeepsItsFooterThroughCollectorAndMergeAppends) {
  Package package = Package::FromZip(
      PackageWithBody(Para(R("page")) + "<w:sectPr><w:footerReference w:type=\"default\" "
                                        "r:id=\"rId10\"/><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr>"));
  AddStoryPart(package, "footer", "rId10", "第 1 页");
  std::ofstream(folder / "footer.docx", std::ios::binary) << package.ToZip();
  const std::string path = (folder / "footer.docx").string();
  auto merge = app->Documents()->Add();
  auto collector = app->Documents()->Add();
  // Each round appends a fresh page with the same footer part name and id, so from the second page
  // on the collector has to tell them apart.
  for (int bill = 0; bill < 3; ++bill) {
    auto page = app->Documents()->Add(path);
    AppendStory(app, page, collector);
    page->Close(false);
  }
  auto single = app->Documents()->Add(path);
  // Appended before the collector, so the merge document already uses the footer name when the
  // three collected ones arrive.
  AppendStory(app, single, merge);
  AppendStory(app, collector, merge);

  const auto footers = SectionFooters(View(merge));
  // One section from the single page and three from the collector. Counting them first also
  // catches a section lost or merged during an append.
  ASSERT_EQ(footers.size(), 4u);
  std::set<std::string> parts;
  // Equal texts alone would not show a shared part, so the part names are gathered in a set, where
  // a repeated name would leave fewer than four.
  for (const auto& [part, text] : footers) {
    EXPECT_EQ(text, "第 1 页") << part;
    parts.insert(part);
  }
  EXPECT_EQ(parts.size(), 4u) << "each section has a footer part of its own";
  // Copying out of the collector must leave its own sections and footers as they were.
  EXPECT_EQ(SectionFooters(View(collector)).size(), 3u);
}

TEST_F(EngineTest, PastedMarkupKeepsItsNamespaceDeclarations) {
  // The whole main part is replaced so that the test controls the declarations on the root
  // element, which the paragraph's w14 attribute depends on.
  Package package = Package::FromZip(PackageWithBody(Para()));
  package.Put(
      "word/document.xml",
      std::string(
          "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
          "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
          "xmlns:w14=\"http://schemas.microsoft.com/office/word/2010/wordml\" mc:Ignorable=\"w14\"><w:body>"
          "<w:p w14:paraId=\"1A2B3C4D\"><w:r><w:t>x</w:t></w:r></w:p></w:body></w:document>"));
  std::ofstream(folder / "ns.docx", std::ios::binary) << package.ToZip();
  auto target = app->Documents()->Add();
  auto source = app->Documents()->Add((folder / "ns.docx").string());
  app->Selection()->WholeStory();
  app->Selection()->Copy();
  target->Activate();
  app->Selection()->Paste();
  std::string xml = View(target).Part("word/document.xml");
  // The attribute is inside the pasted paragraph, but its prefix is declared on the source's root.
  // Without that declaration in the target the XML would not be well formed, and without the
  // mc:Ignorable entry a reader that does not know w14 could refuse the document.
  EXPECT_THAT(xml, HasSubstr("xmlns:w14=\"http://schemas.microsoft.com/office/word/2010/wordml\""));
  EXPECT_THAT(xml, HasSubstr("mc:Ignorable=\"w14\""));
  EXPECT_THAT(xml, HasSubstr("w14:paraId=\"1A2B3C4D\""));
}

TEST_F(EngineTest, ClipboardIsSharedBetweenWordInstances) {
  auto source = Open(Para(Marked("t", 1, R("shared"))));
  source->Bookmarks()->Item("t")->Range()->Copy();
  // A second instance with a document of its own: it shares nothing with the source except the
  // clipboard, so the pasted text can have come through there alone.
  auto other = word::CreateApplication();
  auto target = other->Documents()->Add();
  other->Selection()->Paste();
  EXPECT_THAT(View(target).ParagraphTexts(), ElementsAre("shared"));
}

}  // namespace
}  // namespace vexil::docx::testing
