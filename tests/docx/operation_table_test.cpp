// Engine operations as exact XML: a body (or a package) before, one operation, the exact XML
// after. Each row names the behaviour it pins; a change that alters the markup in any way fails
// the row, where a test of texts or counts could still pass.
#include <functional>
#include <string>
#include <vector>

#include "docx/package.h"
#include "tests/docx/engine_fixture.h"

namespace vexil::docx::testing {
namespace {

constexpr const char* kWordNamespace = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

// A plain run whose text carries no xml:space (the fixture's R() always writes it).
std::string BareRun(std::string_view text) { return "<w:r><w:t>" + std::string(text) + "</w:t></w:r>"; }

std::string SectionBreak(std::string_view inner) {
  return "<w:pPr><w:sectPr>" + std::string(inner) + "</w:sectPr></w:pPr>";
}

using Operation = std::function<void(const Ref<word::Application>&, const Ref<word::Document>&)>;

struct BodyCase {
  const char* name;
  std::string before;
  Operation operation;
  std::string after;
};
void PrintTo(const BodyCase& c, std::ostream* os) { *os << c.name; }

void SetRangeText(const Ref<word::Document>& doc, int32_t start, int32_t end, std::string_view text) {
  doc->Range(start, end)->SetText(text);
}

// Copies Range(start of row `from`, start of row `to`) of the first table and pastes it at "end".
Operation CopyRowRangeToEnd(int32_t from, int32_t to, int32_t column = 1) {
  return [=](const Ref<word::Application>& app, const Ref<word::Document>& doc) {
    auto table = doc->Tables()->Item(1);
    int32_t start = table->Cell(from, 1)->Range()->Start();
    int32_t end = table->Cell(to, column)->Range()->Start();
    doc->Range(start, end)->Copy();
    doc->Bookmarks()->Item("end")->Select();
    app->Selection()->Paste();
  };
}

// An empty paragraph as the engine prints it.
const std::string kEmptyParagraph = "<w:p/>";

const std::string kThreeRows = Table({Row({"h"}), Row({"a"}), Row({"b"}), Row({"c"})}, 1);

std::vector<BodyCase> BodyCases() {
  const std::string smile = "\xF0\x9F\x98\x80";    // U+1F600, lead byte 0xF0
  const std::string plane15 = "\xF3\xB0\x80\x80";  // U+F0000, lead byte 0xF3
  return {
      // Cell text written in place: leading or trailing blanks need xml:space="preserve".
      {"CellTextInPlaceWithALeadingBlankIsPreserved", Table({Row({CellXml(BareRun("x"))})}, 1) + Para(),
       [](auto&, auto& doc) { doc->Tables()->Item(1)->Cell(1, 1)->Range()->SetText(" 12.5"); },
       Table({Row({CellXml("<w:r><w:t xml:space=\"preserve\"> 12.5</w:t></w:r>")})}, 1) + kEmptyParagraph},
      {"CellTextInPlaceIntoAnEmptyCellWithATrailingBlankIsPreserved", Table({Row({CellXml("")})}, 1) + Para(),
       [](auto&, auto& doc) { doc->Tables()->Item(1)->Cell(1, 1)->Range()->SetText("12.5 "); },
       Table({Row({CellXml("<w:r><w:t xml:space=\"preserve\">12.5 </w:t></w:r>")})}, 1) + kEmptyParagraph},
      {"CellTextInPlaceWithoutBlanksNeedsNoPreserve", Table({Row({CellXml(BareRun("x"))})}, 1) + Para(),
       [](auto&, auto& doc) { doc->Tables()->Item(1)->Cell(1, 1)->Range()->SetText("12.5"); },
       Table({Row({CellXml(BareRun("12.5"))})}, 1) + kEmptyParagraph},
      {"CellTextOfTwoLinesIsWrittenAsTwoParagraphs", Table({Row({CellXml(BareRun("x"))})}, 1) + Para(),
       [](auto&, auto& doc) { doc->Tables()->Item(1)->Cell(1, 1)->Range()->SetText(" a\rb"); },
       Table({Row({"<w:tc><w:p><w:r><w:t xml:space=\"preserve\"> "
                   "a</w:t></w:r></w:p><w:p><w:r><w:t>b</w:t></w:r></w:p></w:tc>"})},
             1) +
           kEmptyParagraph},

      // Run splits count UTF-16 units: a supplementary-plane character is two of them and is
      // never cut in half.
      {"RunSplitAfterASupplementaryCharacter", Para(BareRun("a" + smile + "b")),
       [](auto&, auto& doc) { SetRangeText(doc, 3, 4, "X"); },
       Para("<w:r><w:t xml:space=\"preserve\">a" + smile + "</w:t></w:r><w:r><w:t>X</w:t></w:r>")},
      {"RunSplitInsideASupplementaryCharacterKeepsItWhole", Para(BareRun("a" + smile + "b")),
       [](auto&, auto& doc) { SetRangeText(doc, 2, 4, "X"); },
       Para("<w:r><w:t xml:space=\"preserve\">a" + smile + "</w:t></w:r><w:r><w:t>X</w:t></w:r>")},
      {"RunSplitsAroundACharacterOfPlaneFifteen", Para(BareRun("a" + plane15 + "b")),
       [](auto&, auto& doc) { SetRangeText(doc, 1, 3, "X"); },
       Para("<w:r><w:t xml:space=\"preserve\">a</w:t></w:r><w:r><w:t>X</w:t></w:r><w:r><w:t "
            "xml:space=\"preserve\">b</w:t></w:r>")},

      // A range that ends at the start of a row does not take that row.
      {"RangeEndingAtTheStartOfARowCopiesTheRowsBeforeIt", kThreeRows + Para(Mark("end", 1)),
       CopyRowRangeToEnd(2, 4),
       Table({Row({"h"}), Row({"a"}), Row({"b"}), Row({"c"}), Row({"a"}), Row({"b"})}, 1) +
           Para(Mark("end", 1))},
      {"RangeEndingAtTheStartOfTheNextRowCopiesOneRow", kThreeRows + Para(Mark("end", 1)),
       CopyRowRangeToEnd(2, 3),
       Table({Row({"h"}), Row({"a"}), Row({"b"}), Row({"c"}), Row({"a"})}, 1) + Para(Mark("end", 1))},

      // Tables with a paragraph between them are two tables.
      {"TheSecondOfTwoTablesWithAParagraphBetweenIsItsOwnTable",
       Table({Row({"t1"})}, 1) + Para(Mark("end", 1)) + Table({Row({"t2"})}, 1) + Para(),
       [](auto&, auto& doc) {
         ASSERT_EQ(doc->Tables()->Count(), 2);
         doc->Tables()->Item(2)->Cell(1, 1)->Range()->SetText("x");
       },
       Table({Row({"t1"})}, 1) + Para(Mark("end", 1)) + Table({Row({CellXml(R("x"))})}, 1) + kEmptyParagraph},
      {"RowsPastedBetweenTwoTablesJoinTheTableAbove",
       Table({Row({"t1"})}, 1) + Para(Mark("end", 1)) + Table({Row({"t2"})}, 1) + Para(),
       [](auto& app, auto& doc) {
         // From the row's first cell to the paragraph after its table: the whole row.
         auto cell = doc->Tables()->Item(2)->Cell(1, 1)->Range();
         doc->Range(cell->Start(), cell->End() + 1)->Copy();
         doc->Bookmarks()->Item("end")->Select();
         app->Selection()->Paste();
       },
       Table({Row({"t1"}), Row({"t2"})}, 1) + Para(Mark("end", 1)) + Table({Row({"t2"})}, 1) +
           kEmptyParagraph},

      // A bookmark name the template has twice: the first one is the bookmark.
      {"ATemplateBookmarkNameThatOccursTwiceIsTheFirstOne",
       Para(Marked("Name", 1, R("first"))) + Para(Marked("NAME", 2, R("second"))),
       [](auto&, auto& doc) {
         ASSERT_EQ(doc->Bookmarks()->Count(), 1);
         doc->Bookmarks()->Item("name")->Range()->SetText("X");
       },
       Para(BareRun("X")) + Para(Marked("NAME", 2, R("second")))},
      // Cell properties are written where CT_TcPr orders them: w:gridSpan after w:tcW, w:vMerge
      // after w:gridSpan; a merged row's width is the sum of its cells' widths.
      {"CellsMergedAcrossAndDownTakeSpanWidthAndMergeInSchemaOrder",
       Table({Row({Cell("a", "<w:tcW w:w=\"900\" w:type=\"dxa\"/><w:shd w:fill=\"EEEEEE\"/>"),
                   Cell("", "<w:tcW w:w=\"600\" w:type=\"dxa\"/>")}),
              Row({Cell("c", "<w:tcW w:w=\"900\" w:type=\"dxa\"/>"),
                   Cell("d", "<w:tcW w:w=\"600\" w:type=\"dxa\"/>")})},
             2) +
           Para(),
       [](auto& app, auto& doc) {
         doc->Tables()->Item(1)->Cell(1, 1)->Select();
         app->Selection()->MoveRight(word::wdCharacter, 1, word::wdExtend);
         app->Selection()->MoveDown(word::wdLine, 1, word::wdExtend);
         app->Selection()->Cells()->Merge();
       },
       Table({Row({"<w:tc><w:tcPr><w:tcW w:w=\"1500\" w:type=\"dxa\"/><w:gridSpan w:val=\"2\"/><w:vMerge "
                   "w:val=\"restart\"/><w:shd w:fill=\"EEEEEE\"/></w:tcPr>" +
                   Para(R("a")) + Para(R("c")) + Para(R("d")) + "</w:tc>"}),
              Row({"<w:tc><w:tcPr><w:tcW w:w=\"1500\" w:type=\"dxa\"/><w:gridSpan "
                   "w:val=\"2\"/><w:vMerge/></w:tcPr>" +
                   kEmptyParagraph + "</w:tc>"})},
             2) +
           kEmptyParagraph},
      // A formula field: begin, instruction, separate, result, end, each in a run formatted like
      // the cell's text.
      {"AFormulaInACellIsAFieldOfFiveRuns",
       Table({Row({"1.5"}), Row({"2"}), Row({CellXml(R("x", "<w:b/>"))})}, 1) + Para(),
       [](auto& app, auto& doc) {
         doc->Tables()->Item(1)->Cell(3, 1)->Select();
         app->Selection()->InsertFormula("=SUM(ABOVE)", "0.00");
       },
       Table({Row({"1.5"}), Row({"2"}),
              Row({CellXml(
                  "<w:pPr><w:rPr><w:b/></w:rPr></w:pPr>"
                  "<w:r><w:rPr><w:b/></w:rPr><w:fldChar w:fldCharType=\"begin\"/></w:r>"
                  "<w:r><w:rPr><w:b/></w:rPr><w:instrText xml:space=\"preserve\"> =SUM(ABOVE) \\# \"0.00\" "
                  "</w:instrText></w:r>"
                  "<w:r><w:rPr><w:b/></w:rPr><w:fldChar w:fldCharType=\"separate\"/></w:r>" +
                  R("3.50", "<w:b/>") +
                  "<w:r><w:rPr><w:b/></w:rPr><w:fldChar w:fldCharType=\"end\"/></w:r>")})},
             1) +
           kEmptyParagraph},
      // Text with a paragraph break typed into the middle of a paragraph: the part before the
      // insertion point becomes a paragraph of its own, with the paragraph's properties but not
      // its section break.
      {"ABreakTypedIntoAParagraphSplitsIt",
       "<w:p><w:pPr><w:jc w:val=\"center\"/><w:sectPr/></w:pPr>" + R("ab") + Mark("here", 1) + R("cd") +
           "</w:p>" + Para(),
       [](auto&, auto& doc) { doc->Bookmarks()->Item("here")->Range()->SetText("X\rY"); },
       "<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr>" + R("ab") + BareRun("X") +
           "</w:p><w:p><w:pPr><w:jc w:val=\"center\"/><w:sectPr/></w:pPr>" + BareRun("Y") + R("cd") +
           "</w:p>" + kEmptyParagraph},
      {"ATemplateBookmarkNameThatOccursTwiceNestedIsTheOuterOne",
       Para("<w:bookmarkStart w:id=\"1\" w:name=\"A\"/>" + R("a") +
            "<w:bookmarkStart w:id=\"2\" w:name=\"A\"/>" + R("b") + "<w:bookmarkEnd w:id=\"2\"/>" + R("c") +
            "<w:bookmarkEnd w:id=\"1\"/>"),
       [](auto&, auto& doc) { doc->Bookmarks()->Item("A")->Range()->SetText("X"); }, Para(BareRun("X"))},
  };
}

class OperationTableTest : public EngineTest, public ::testing::WithParamInterface<BodyCase> {};

TEST_P(OperationTableTest, BodyAfterTheOperation) {
  const BodyCase& c = GetParam();
  auto doc = Open(c.before);
  c.operation(app, doc);
  EXPECT_EQ(View(doc).BodyXml(), c.after);
}

INSTANTIATE_TEST_SUITE_P(Operations, OperationTableTest, ::testing::ValuesIn(BodyCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Whole stories pasted from another document: the source package, the target body, the exact XML
// of one part of the target afterwards.
struct StoryCase {
  const char* name;
  std::function<Package()> source;
  std::string targetBody;                  // "": a blank document
  std::function<Package(Package)> target;  // adds parts to the target's package; may be empty
  std::string part;                        // "": the body
  std::string after;
};
void PrintTo(const StoryCase& c, std::ostream* os) { *os << c.name; }

Package WithPart(Package package, const std::string& name, const std::string& relationshipType,
                 const std::string& contentType, const std::string& xml) {
  package.Put(name, xml);
  std::string rels = *package.Find("word/_rels/document.xml.rels");
  rels.insert(rels.rfind("</Relationships>"),
              "<Relationship Id=\"rId90\" Type=\"http://schemas.openxmlformats.org/"
              "officeDocument/2006/relationships/" +
                  relationshipType + "\" Target=\"" + name.substr(5) + "\"/>");
  package.Put("word/_rels/document.xml.rels", rels);
  std::string types = *package.Find("[Content_Types].xml");
  types.insert(types.rfind("</Types>"),
               "<Override PartName=\"/" + name + "\" ContentType=\"" + contentType + "\"/>");
  package.Put("[Content_Types].xml", types);
  return package;
}

Package WithNumbering(Package package, const std::string& inner) {
  return WithPart(std::move(package), "word/numbering.xml", "numbering",
                  "application/vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml",
                  std::string("<w:numbering xmlns:w=\"") + kWordNamespace + "\">" + inner + "</w:numbering>");
}

Package WithStyles(Package package, const std::string& styles) {
  std::string sheet = *package.Find("word/styles.xml");
  sheet.insert(sheet.rfind("</w:styles>"), styles);
  package.Put("word/styles.xml", sheet);
  return package;
}

std::string ListParagraph(std::string_view numId, std::string_view text) {
  return "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"" + std::string(numId) +
         "\"/></w:numPr></w:pPr>" + R(text) + "</w:p>";
}
std::string AbstractNum(int id, std::string_view format) {
  return "<w:abstractNum w:abstractNumId=\"" + std::to_string(id) +
         "\"><w:lvl w:ilvl=\"0\"><w:numFmt w:val=\"" + std::string(format) + "\"/></w:lvl></w:abstractNum>";
}
std::string Num(int id, int abstractId) {
  return "<w:num w:numId=\"" + std::to_string(id) + "\"><w:abstractNumId w:val=\"" +
         std::to_string(abstractId) + "\"/></w:num>";
}
std::string Style(std::string_view id, std::string_view rPr) {
  return "<w:style w:type=\"paragraph\" w:styleId=\"" + std::string(id) + "\"><w:name w:val=\"" +
         std::string(id) + "\"/><w:rPr>" + std::string(rPr) + "</w:rPr></w:style>";
}
std::string Titled(std::string_view style, std::string_view text) {
  return "<w:p><w:pPr><w:pStyle w:val=\"" + std::string(style) + "\"/></w:pPr>" + R(text) + "</w:p>";
}

const std::string kPortrait = "<w:pgSz w:w=\"11906\" w:h=\"16838\"/>";
const std::string kLandscape = "<w:pgSz w:w=\"16838\" w:h=\"11906\" w:orient=\"landscape\"/>";
const std::string kContinuous = "<w:type w:val=\"continuous\"/>";
// The section properties of the engine's blank document.
const std::string kBlankSection =
    "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1440\" w:right=\"1800\" "
    "w:bottom=\"1440\" "
    "w:left=\"1800\" w:header=\"851\" w:footer=\"992\" w:gutter=\"0\"/><w:cols w:space=\"425\"/><w:docGrid "
    "w:type=\"lines\" w:linePitch=\"312\"/></w:sectPr>";

// Extracts the element that starts with `open` from xml (the whole of it, up to its end tag).
std::string Element(const std::string& xml, const std::string& open, const std::string& close) {
  size_t at = xml.find(open);
  if (at == std::string::npos) return "<absent: " + open + ">";
  size_t end = xml.find(close, at);
  return end == std::string::npos ? xml.substr(at) : xml.substr(at, end + close.size() - at);
}

std::vector<StoryCase> StoryCases() {
  return {
      // The story's first section starts a new page after the content before it; its later
      // sections keep their own type.
      {"AStoryAfterContentStartsOnANewPageAndKeepsItsLaterContinuousSection",
       [&] {
         return Package::FromZip(PackageWithBody("<w:p>" + SectionBreak(kContinuous + kPortrait) + R("one") +
                                                 "</w:p>" + Para(R("two")) + "<w:sectPr>" + kContinuous +
                                                 kLandscape + "</w:sectPr>"));
       },
       Para(R("before")) + Para() + kBlankSection, nullptr, "",
       "<w:p>" + std::string("<w:pPr>") + kBlankSection + "</w:pPr>" + R("before") + "</w:p><w:p>" +
           SectionBreak(kPortrait) + R("one") + "</w:p>" + Para(R("two")) + kEmptyParagraph + "<w:sectPr>" +
           kContinuous + kLandscape + "</w:sectPr>"},
      {"AOneSectionStoryAfterContentStartsOnANewPage",
       [&] {
         return Package::FromZip(
             PackageWithBody(Para(R("one")) + "<w:sectPr>" + kContinuous + kLandscape + "</w:sectPr>"));
       },
       Para(R("before")) + Para() + kBlankSection, nullptr, "",
       "<w:p><w:pPr>" + kBlankSection + "</w:pPr>" + R("before") + "</w:p>" + Para(R("one")) +
           kEmptyParagraph + "<w:sectPr>" + kLandscape + "</w:sectPr>"},
      {"AStoryPastedIntoABlankDocumentKeepsItsContinuousSection",
       [&] {
         return Package::FromZip(
             PackageWithBody(Para(R("one")) + "<w:sectPr>" + kContinuous + kLandscape + "</w:sectPr>"));
       },
       "", nullptr, "",
       Para(R("one")) + kEmptyParagraph + "<w:sectPr>" + kContinuous + kLandscape + "</w:sectPr>"},

      // Styles: the target's own definition wins over a pasted one of the same id; styles the
      // target lacks come along.
      {"TheTargetsOwnStyleWinsOverAPastedOneOfTheSameId",
       [] {
         return WithStyles(
             Package::FromZip(PackageWithBody(Titled("Title9", "one") + Titled("Extra9", "two"))),
             Style("Title9", "<w:i/>") + Style("Extra9", "<w:u w:val=\"single\"/>"));
       },
       Titled("Title9", "mine") + Para(),
       [](Package p) { return WithStyles(std::move(p), Style("Title9", "<w:b/>")); }, "styles:Title9",
       Style("Title9", "<w:b/>")},
      {"AStyleTheTargetLacksComesAlong",
       [] {
         return WithStyles(
             Package::FromZip(PackageWithBody(Titled("Title9", "one") + Titled("Extra9", "two"))),
             Style("Title9", "<w:i/>") + Style("Extra9", "<w:u w:val=\"single\"/>"));
       },
       Titled("Title9", "mine") + Para(),
       [](Package p) { return WithStyles(std::move(p), Style("Title9", "<w:b/>")); }, "styles:Extra9",
       Style("Extra9", "<w:u w:val=\"single\"/>")},

      // Lists: a pasted list becomes a new list of the target, its w:abstractNum before every
      // w:num as the schema orders them.
      {"APastedListIsANewListWithItsAbstractNumBeforeTheNums",
       [] {
         return WithNumbering(Package::FromZip(PackageWithBody(ListParagraph("1", "pasted"))),
                              AbstractNum(0, "upperRoman") + Num(1, 0));
       },
       ListParagraph("1", "own") + Para(),
       [](Package p) { return WithNumbering(std::move(p), AbstractNum(0, "decimal") + Num(1, 0)); },
       "word/numbering.xml",
       std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:numbering xmlns:w=\"") +
           kWordNamespace + "\">" + AbstractNum(0, "decimal") + AbstractNum(1, "upperRoman") + Num(1, 0) +
           Num(2, 1) + "</w:numbering>"},
  };
}

class StoryPasteTest : public EngineTest, public ::testing::WithParamInterface<StoryCase> {};

TEST_P(StoryPasteTest, PartAfterTheStoryIsPastedAtTheEnd) {
  const StoryCase& c = GetParam();
  std::filesystem::path sourcePath = folder / "source.docx";
  std::ofstream(sourcePath, std::ios::binary) << c.source().ToZip();
  Ref<word::Document> target;
  if (c.targetBody.empty()) {
    target = app->Documents()->Add();
  } else {
    Package package = Package::FromZip(PackageWithBody(c.targetBody));
    if (c.target) package = c.target(std::move(package));
    std::filesystem::path targetPath = folder / "target.docx";
    std::ofstream(targetPath, std::ios::binary) << package.ToZip();
    target = app->Documents()->Add(targetPath.string());
  }
  auto source = app->Documents()->Add(sourcePath.string());
  app->Selection()->WholeStory();
  app->Selection()->Copy();
  target->Activate();
  app->Selection()->EndKey(word::wdStory);
  app->Selection()->Paste();
  source->Close(false);

  auto view = View(target);
  if (c.part.empty()) {
    EXPECT_EQ(view.BodyXml(), c.after);
  } else if (c.part.rfind("styles:", 0) == 0) {
    std::string open = "<w:style w:type=\"paragraph\" w:styleId=\"" + c.part.substr(7) + "\"";
    std::string styles = view.Part("word/styles.xml");
    EXPECT_EQ(Element(styles, open, "</w:style>"), c.after);
    EXPECT_EQ(styles.find(open), styles.rfind(open)) << "two styles of that id";
  } else {
    EXPECT_EQ(view.Part(c.part), c.after);
  }
}

INSTANTIATE_TEST_SUITE_P(Stories, StoryPasteTest, ::testing::ValuesIn(StoryCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vexil::docx::testing
