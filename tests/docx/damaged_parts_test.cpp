// Templates whose auxiliary parts are damaged: the template is refused when it is opened (5792,
// naming the part), as a damaged style part is, so that no later paste passes over the part or
// writes a fresh one in its place.
#include <string>

#include "docx/package.h"
#include "tests/docx/engine_fixture.h"

namespace vexil::docx::testing {
namespace {

// Builds small docx packages in memory, damages one part in each failing case, and checks how
// Documents()->Add answers. The parameterized test calls the case's package function, writes the
// zip to the scratch folder and opens it through the application. A case with a refusal text
// expects error 5792 with that text in its description, and the case without one expects a normal
// open. Packages are built while the test runs, not when the cases are registered.
constexpr const char* kWordNamespace = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
// Ends in a slash so that a type's last segment can be appended, as WithNumbering does with
// "numbering".
constexpr const char* kRelationshipTypes =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// A list paragraph in a package whose main part refers to `numbering` as its numbering part.
Package WithNumbering(const std::string& numbering) {
  // The paragraph asks for level 0 of numId 1, which kGoodNumbering defines, so with that text the
  // list reference resolves.
  Package package = Package::FromZip(
      PackageWithBody("<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr></w:pPr>" +
                      R("item") + "</w:p>"));
  package.Put("word/numbering.xml", numbering);
  std::string rels = *package.Find("word/_rels/document.xml.rels");
  // Inserting before the last closing tag keeps the relationships already there. The target is
  // relative to the main part's folder, so "numbering.xml" means word/numbering.xml. The id must
  // differ from those already in the part.
  rels.insert(rels.rfind("</Relationships>"), "<Relationship Id=\"rId90\" Type=\"" +
                                                  std::string(kRelationshipTypes) +
                                                  "numbering\" Target=\"numbering.xml\"/>");
  package.Put("word/_rels/document.xml.rels", rels);
  return package;
}

// The smallest chain a list paragraph needs: num 1 points to abstractNum 0, which has level 0. The
// truncated case keeps the first half, which leaves the root element unclosed.
const std::string kGoodNumbering =
    std::string("<w:numbering xmlns:w=\"") + kWordNamespace +
    "\"><w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"/></w:abstractNum>"
    "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num></w:numbering>";

// Stores the part under its zip name and adds no relationship to it, so a refusal cannot depend on
// one made here.
Package WithPart(const std::string& name, const std::string& xml) {
  Package package = Package::FromZip(PackageWithBody(Para(R("x"))));
  package.Put(name, xml);
  return package;
}

struct DamagedCase {
  const char* name;
  // A plain function pointer, so the lambdas in the case list must capture nothing.
  Package (*package)();
  const char* refusal;  // the text the error names the part with; nullptr: the package opens
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DamagedCase. Failures then show the case name instead of the raw bytes of the struct.
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

// EngineTest already derives from ::testing::Test, so the parameter comes from WithParamInterface.
// TestWithParam would bring in a second Test base.
class DamagedPartTest : public EngineTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedPartTest, TemplateIsRefusedWhenOpened) {
  const DamagedCase& c = GetParam();
  std::filesystem::path path = folder / "template.docx";
  // The temporary stream is closed at the end of this statement, so the whole file is on disk
  // before Add reads it.
  std::ofstream(path, std::ios::binary) << c.package().ToZip();
  // The control case: it shows that the edits made by WithNumbering do not themselves cause a
  // refusal.
  if (!c.refusal) {
    auto doc = app->Documents()->Add(path.string());
    EXPECT_EQ(View(doc).ParagraphTexts().size(), 1u);
    return;
  }
  try {
    app->Documents()->Add(path.string());
    ADD_FAILURE() << "the template opened";
  } catch (const automation::AutomationError& e) {
    EXPECT_EQ(e.Number(), 5792) << e.Description();
    EXPECT_THAT(e.Description(), ::testing::HasSubstr(c.refusal));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Parts, DamagedPartTest,
    ::testing::Values(
        DamagedCase{"WellFormedNumberingOpens", [] { return WithNumbering(kGoodNumbering); }, nullptr},
        DamagedCase{"TruncatedStyles",
                    [] {
                      return WithPart("word/styles.xml",
                                      std::string("<w:styles xmlns:w=\"") + kWordNamespace + "\"><w:st");
                    },
                    "word/styles.xml: malformed XML"},
        DamagedCase{"StylesWithAnotherRoot",
                    [] {
                      return WithPart("word/styles.xml",
                                      std::string("<w:numbering xmlns:w=\"") + kWordNamespace + "\"/>");
                    },
                    "word/styles.xml: the root element is not w:styles"},
        DamagedCase{"TruncatedNumbering",
                    [] { return WithNumbering(kGoodNumbering.substr(0, kGoodNumbering.size() / 2)); },
                    "word/numbering.xml: malformed XML"},
        DamagedCase{
            "NumberingWithAnotherRoot",
            [] { return WithNumbering(std::string("<w:styles xmlns:w=\"") + kWordNamespace + "\"/>"); },
            "word/numbering.xml: the root element is not w:numbering"},
        DamagedCase{"TruncatedMainRelationships",
                    [] {
                      // "</Relationships>" has 16 characters, so where the part ends with it,
                      // dropping 20 also cuts into the numbering relationship just inserted before
                      // it.
                      Package package = WithNumbering(kGoodNumbering);
                      const std::string rels = *package.Find("word/_rels/document.xml.rels");
                      package.Put("word/_rels/document.xml.rels", rels.substr(0, rels.size() - 20));
                      return package;
                    },
                    "word/_rels/document.xml.rels: malformed XML"},
        DamagedCase{"HeaderRelationshipsWithAnotherRoot",
                    [] { return WithPart("word/_rels/header1.xml.rels", "<Types/>"); },
                    "word/_rels/header1.xml.rels: the root element is not Relationships"},
        DamagedCase{"TruncatedPackageRelationships",
                    [] {
                      Package package = Package::FromZip(PackageWithBody(Para(R("x"))));
                      const std::string rels = *package.Find("_rels/.rels");
                      package.Put("_rels/.rels", rels.substr(0, rels.size() / 2));
                      return package;
                    },
                    "_rels/.rels: malformed XML"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace vexil::docx::testing
