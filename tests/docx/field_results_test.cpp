// Fields turned into the text they show: part XML in, part XML out; then a whole package.
#include "docx/field_results.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "docx/engine.h"
#include "docx/package.h"
#include "docx/readback.h"

namespace vexil::docx {
namespace {

using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

// Checks that a field is replaced by the result it shows, first on single parts compared as exact
// XML and then on a whole package. The helpers write the pieces of a complex field in their order:
// begin, instruction, separate, result, end. Nested fields come from placing a whole field inside
// another one's instruction or result. Page fields and parts with unpaired field characters are
// expected back unchanged.
const std::string kDeclaration = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";

// Input and expectation go through the same wrapper, so the comparison also covers the XML
// declaration and the root element.
std::string Part(const std::string& body) {
  return kDeclaration +
         R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>)" +
         body + "</w:body></w:document>";
}

// Each field character gets a run of its own here, so flattening has to remove the whole run; an
// empty w:r left behind would fail the comparison.
std::string Begin() { return R"(<w:r><w:fldChar w:fldCharType="begin"/></w:r>)"; }
std::string Separate() { return R"(<w:r><w:fldChar w:fldCharType="separate"/></w:r>)"; }
std::string End() { return R"(<w:r><w:fldChar w:fldCharType="end"/></w:r>)"; }
std::string Instruction(const std::string& text) {
  return R"(<w:r><w:instrText xml:space="preserve">)" + text + "</w:instrText></w:r>";
}
// The space attribute matters for results padded by a number picture, such as "  12.50", whose
// leading blanks are part of what is shown.
std::string TextRun(const std::string& text, const std::string& rPr = {}) {
  return "<w:r>" + (rPr.empty() ? "" : "<w:rPr>" + rPr + "</w:rPr>") + R"(<w:t xml:space="preserve">)" +
         text + "</w:t></w:r>";
}
std::string Paragraph(const std::string& inner) { return "<w:p>" + inner + "</w:p>"; }

const std::string kSum = R"( =SUM(ABOVE) \# "###0.00" )";

// Both strings hold only the body's inner XML; the test adds the document around them.
struct FlatteningCase {
  const char* name;
  std::string body;
  std::string expected;
};

class FieldsAsResultsTest : public ::testing::TestWithParam<FlatteningCase> {};

TEST_P(FieldsAsResultsTest, LeavesTheShownResult) {
  EXPECT_EQ(FieldsAsResults(Part(GetParam().body), "word/document.xml"), Part(GetParam().expected));
}

// Used on both sides of its case, so the field must come back with its characters, instruction and
// result all in place.
const std::string kPageField = Begin() + Instruction(" PAGE ") + Separate() + TextRun("1") + End();
// There is no end character, so nothing says where the result stops, and the part has to stay as
// it is. This constant reads kSum during static initialization and must therefore stay below it in
// the file.
const std::string kUnclosedField = Paragraph(Begin() + Instruction(kSum) + Separate() + TextRun("5"));

// What is kept depends on where a run stands. In the IF case the inner field's "1" lies inside the
// outer instruction and goes with it, leaving only "yes"; in the QUOTE case the inner field lies
// in the result, so "7.00" and " total" both stay. A field that spans two paragraphs loses its
// characters but not the paragraph break. The lower-case numpages with a switch shows that page
// fields are recognised whatever the case of their name, and a field nested in a page field is
// left alone with it.
INSTANTIATE_TEST_SUITE_P(
    Fields, FieldsAsResultsTest,
    ::testing::Values(
        FlatteningCase{"ComplexFieldKeepsItsResultRunsAndTheirFormatting",
                       Paragraph(TextRun("合计") + Begin() + Instruction(kSum) + Separate() +
                                 TextRun("  12.50", "<w:b/>") + End()),
                       Paragraph(TextRun("合计") + TextRun("  12.50", "<w:b/>"))},
        FlatteningCase{
            "FieldCharactersSharingARunWithTheResult",
            Paragraph(R"(<w:r><w:rPr><w:i/></w:rPr><w:fldChar w:fldCharType="begin"/><w:instrText>)" + kSum +
                      R"(</w:instrText><w:fldChar w:fldCharType="separate"/><w:t>5</w:t>)"
                      R"(<w:fldChar w:fldCharType="end"/></w:r>)"),
            Paragraph("<w:r><w:rPr><w:i/></w:rPr><w:t>5</w:t></w:r>")},
        FlatteningCase{"FieldInsideAnInstructionGoesWithIt",
                       Paragraph(Begin() + Instruction(" IF ") + Begin() + Instruction(" =1 ") + Separate() +
                                 TextRun("1") + End() + Instruction(R"( = 1 "yes" )") + Separate() +
                                 TextRun("yes") + End()),
                       Paragraph(TextRun("yes"))},
        FlatteningCase{"FieldInsideAResultShowsItsOwnResult",
                       Paragraph(Begin() + Instruction(" QUOTE ") + Separate() + Begin() + Instruction(kSum) +
                                 Separate() + TextRun("7.00") + End() + TextRun(" total") + End()),
                       Paragraph(TextRun("7.00") + TextRun(" total"))},
        FlatteningCase{"FieldWithoutAResultShowsNothing",
                       Paragraph(TextRun("a") + Begin() + Instruction(kSum) + End()),
                       Paragraph(TextRun("a"))},
        FlatteningCase{"FieldAcrossParagraphsKeepsThem",
                       Paragraph(Begin() + Instruction(" QUOTE ") + Separate() + TextRun("x")) +
                           Paragraph(TextRun("y") + End()),
                       Paragraph(TextRun("x")) + Paragraph(TextRun("y"))},
        FlatteningCase{"SimpleFieldGivesWayToItsResultRuns",
                       Paragraph(R"(<w:fldSimple w:instr=" =SUM(ABOVE) "><w:fldData>AAAA</w:fldData>)" +
                                 TextRun("386716.39", "<w:b/>") + "</w:fldSimple>"),
                       Paragraph(TextRun("386716.39", "<w:b/>"))},
        FlatteningCase{"PageFieldsStayFields",
                       Paragraph(kPageField + R"(<w:fldSimple w:instr=" numpages \* MERGEFORMAT ">)" +
                                 TextRun("3") + "</w:fldSimple>"),
                       Paragraph(kPageField + R"(<w:fldSimple w:instr=" numpages \* MERGEFORMAT ">)" +
                                 TextRun("3") + "</w:fldSimple>")},
        FlatteningCase{"FieldInsideAPageFieldStaysToo",
                       Paragraph(Begin() + Instruction(" PAGE ") + Separate() + Begin() + Instruction(kSum) +
                                 Separate() + TextRun("2") + End() + End()),
                       Paragraph(Begin() + Instruction(" PAGE ") + Separate() + Begin() + Instruction(kSum) +
                                 Separate() + TextRun("2") + End() + End())},
        FlatteningCase{"UnpairedFieldCharactersLeaveThePartAlone", kUnclosedField, kUnclosedField},
        FlatteningCase{
            "WhitespaceOnlyTextStays",
            Paragraph(TextRun("   ") + Begin() + Instruction(kSum) + Separate() + TextRun(" 1") + End()),
            Paragraph(TextRun("   ") + TextRun(" 1"))}),
    [](const ::testing::TestParamInfo<FlatteningCase>& info) { return std::string(info.param.name); });

TEST(FieldsAsResults, APartWithoutFieldsComesBackByteForByte) {
  // The line break after the declaration and the blanks between elements are there because parsing
  // and writing the XML again could alter them. A part with no field must come back as the same
  // bytes.
  const std::string part =
      kDeclaration + "\n" + R"(<w:document xmlns:w="w"><w:body> <w:p/> </w:body></w:document>)";
  EXPECT_EQ(FieldsAsResults(part, "word/document.xml"), part);
}

TEST(FieldsAsResults, MalformedXmlNamesThePart) {
  // The paragraph is closed by the wrong tag. The message must carry the part name passed in,
  // since the XML itself does not say which part it is.
  EXPECT_THAT([] { FieldsAsResults("<w:hdr><w:p></w:hdr>", "word/header1.xml"); },
              ThrowsMessage<PackageError>(HasSubstr("word/header1.xml: malformed XML")));
}

// Goes through the package in one pass: the body has a complex field, the footer a simple one, and
// the styles part none.
TEST(PackageWithFieldsAsResults, FlattensTheStoriesAndLeavesTheRestAndTheOriginalAlone) {
  const std::string totals =
      Paragraph(TextRun("合计") + Begin() + Instruction(kSum) + Separate() + TextRun("772566.14") + End());
  Package package = Package::FromZip(PackageWithBody(totals));
  ContentTypes types = ContentTypes::Parse(*package.Find("[Content_Types].xml"));
  // The footer gets a content type but no relationship here, so flattening it cannot depend on
  // following a relationship from the main part.
  types.SetOverride("word/footer1.xml",
                    "application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml");
  package.Put("[Content_Types].xml", types.Serialize());
  const std::string footer =
      R"(<w:ftr xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)" +
      Paragraph(R"(<w:fldSimple w:instr=" DATE ">)" + TextRun("2026-12-22") + "</w:fldSimple>") + "</w:ftr>";
  package.Put("word/footer1.xml", footer);
  // Kept so that the end of the test can show that the input still has its field.
  const std::string original = package.ToZip();

  const std::string flat = PackageWithFieldsAsResults(original);

  const DocumentView flatView = DocumentView::FromBytes(flat);
  EXPECT_TRUE(flatView.Fields().empty());
  // The label and the result stay separate runs, but the view reads them as one paragraph text.
  EXPECT_EQ(flatView.ParagraphTexts(), std::vector<std::string>{"合计772566.14"});
  // The footer was put in without an XML declaration, and none may be added.
  EXPECT_EQ(flatView.Part("word/footer1.xml"),
            R"(<w:ftr xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)" +
                Paragraph(TextRun("2026-12-22")) + "</w:ftr>");
  EXPECT_EQ(flatView.Part("word/styles.xml"), *package.Find("word/styles.xml"));
  // Asserted, not just expected, because the next line indexes the first field.
  ASSERT_EQ(DocumentView::FromBytes(original).Fields().size(), 1u);
  EXPECT_EQ(DocumentView::FromBytes(original).Fields()[0].result, "772566.14");
}

TEST(PackageWithFieldsAsResults, NotAPackageIsAPackageError) {
  // A failure to read the zip must reach callers as the same exception type as malformed XML in a
  // part.
  EXPECT_THROW(PackageWithFieldsAsResults("not a zip"), PackageError);
}

}  // namespace
}  // namespace vexil::docx
