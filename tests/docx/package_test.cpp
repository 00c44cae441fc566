// The package's content types and relationships: lookups by name and id, as a document gathered
// from thousands of pages (each with its footer part) makes them.
#include "docx/package.h"

#include <gtest/gtest.h>

namespace vexil::docx::testing {
namespace {

constexpr const char* kFooter = "application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml";
constexpr const char* kHeader = "application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml";

// One part name with an override and one extension with a default let a test tell the three
// outcomes of a lookup apart: the override's type, the extension's type, or nothing. The
// override's name has a capital F and a leading slash, so a lookup by "word/footer1.xml" must
// bridge both differences.
ContentTypes Types() {
  return ContentTypes::Parse(R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
                             R"(<Default Extension="xml" ContentType="application/xml"/>)"
                             R"(<Override PartName="/word/Footer1.xml" ContentType=")" +
                             std::string(kFooter) + R"("/></Types>)");
}

TEST(ContentTypesTest, PartNamesCompareWithoutRegardToCase) {
  // An empty expected type means that neither rule applies: "word/footer1" has no extension for
  // the default to match, and without ".xml" it is not the overridden part either.
  const struct {
    const char* name;
    std::string expected;
  } cases[] = {
      {"word/Footer1.xml", kFooter},
      {"/WORD/footer1.XML", kFooter},
      {"word/footer2.xml", "application/xml"},  // by its extension
      {"word/footer1", ""},
  };
  const ContentTypes types = Types();
  for (const auto& c : cases) EXPECT_EQ(types.TypeOf(c.name), c.expected) << c.name;
}

TEST(ContentTypesTest, AnOverrideSetAgainUnderAnotherCaseReplacesTheFirst) {
  ContentTypes types = Types();
  types.SetOverride("/word/footer1.xml", kHeader);
  types.SetOverride("word/footer2.xml", kFooter);
  EXPECT_EQ(types.TypeOf("word/FOOTER1.xml"), kHeader);
  EXPECT_EQ(types.TypeOf("word/footer2.xml"), kFooter);
  const std::string xml = types.Serialize();
  // The entry keeps the spelling it was parsed with, "/word/Footer1.xml", and only its content
  // type changes to the header's.
  EXPECT_NE(xml.find(R"(<Override PartName="/word/Footer1.xml" ContentType=")" + std::string(kHeader)),
            std::string::npos)
      << xml;
  EXPECT_EQ(xml.find("/word/footer1.xml"), std::string::npos) << "one override per part: " << xml;
}

TEST(RelationshipsTest, AddedIdsAreFreshAndFoundLikeParsedOnes) {
  Relationships rels = Relationships::Parse(
      R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
      R"(<Relationship Id="rId1" Type="t/styles" Target="styles.xml"/>)"
      R"(<Relationship Id="rId3" Type="t/footer" Target="footer1.xml"/></Relationships>)");
  // The new id is one above the highest number in use, 3, and does not fill the gap at rId2.
  // Counting the entries instead would give rId3, which is taken.
  EXPECT_EQ(rels.Add("t/footer", "footer2.xml", Relationships::Target::kInternal), "rId4");
  rels.AddWithId({"rId9", "t/header", "header1.xml", false});
  // An id given by the caller moves the numbering on as well: after rId9 comes rId10, not rId5.
  EXPECT_EQ(rels.Add("t/footer", "footer3.xml", Relationships::Target::kInternal), "rId10");
  const struct {
    const char* id;
    const char* target;  // nullptr: not found
  } cases[] = {{"rId1", "styles.xml"},  {"rId2", nullptr},       {"rId3", "footer1.xml"},
               {"rId4", "footer2.xml"}, {"rId9", "header1.xml"}, {"rId10", "footer3.xml"}};
  for (const auto& c : cases) {
    const Relationship* rel = rels.Find(c.id);
    if (!c.target) {
      EXPECT_EQ(rel, nullptr) << c.id;
      continue;
    }
    // ASSERT rather than EXPECT, because the next line dereferences the pointer.
    ASSERT_NE(rel, nullptr) << c.id;
    EXPECT_EQ(rel->target, c.target) << c.id;
  }
  // Two parsed and three added; looking up the absent rId2 created no entry.
  EXPECT_EQ(rels.All().size(), 5u);
}

}  // namespace
}  // namespace vexil::docx::testing
