// Small documents for engine tests: body XML in, one operation, body or cell texts out.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "automation/error.h"
#include "docx/engine.h"
#include "docx/package.h"
#include "docx/readback.h"
#include "tests/support/scratch_root.h"
#include "word/word.h"
#include "word_choice/create_application.h"

namespace vexil::docx::testing {

using automation::Ref;

// Builds WordprocessingML by joining strings, from runs up through paragraphs, cells, rows and
// tables, and gives tests a fixture that opens the result. The helpers escape nothing, so text
// must arrive already escaped for XML. EngineTest::Open writes the body into a numbered docx in
// the test's scratch folder and opens it through the application, and View reads the document
// back. SetUp has to run before either file helper, because it sets the folder and the
// application.
inline std::string R(std::string_view text, std::string_view rPr = {}) {
  std::string run = "<w:r>";
  if (!rPr.empty()) run += "<w:rPr>" + std::string(rPr) + "</w:rPr>";
  // Without xml:space="preserve", leading and trailing spaces in the text would not be
  // significant.
  return run + "<w:t xml:space=\"preserve\">" + std::string(text) + "</w:t></w:r>";
}
inline std::string Para(std::string_view inner = {}) { return "<w:p>" + std::string(inner) + "</w:p>"; }
// Empty text gives a paragraph with no run at all, while R("") would give a run holding an empty
// w:t.
inline std::string Text(std::string_view text) { return text.empty() ? Para() : Para(R(text)); }
// The cell gets a paragraph even for empty text, because a w:tc must contain at least one.
inline std::string Cell(std::string_view text, std::string_view tcPr = {}) {
  std::string cell = "<w:tc>";
  if (!tcPr.empty()) cell += "<w:tcPr>" + std::string(tcPr) + "</w:tcPr>";
  return cell + Text(text) + "</w:tc>";
}
// A cell whose one paragraph holds the given inline XML.
inline std::string CellXml(std::string_view inlineXml, std::string_view tcPr = {}) {
  std::string cell = "<w:tc>";
  if (!tcPr.empty()) cell += "<w:tcPr>" + std::string(tcPr) + "</w:tcPr>";
  return cell + Para(inlineXml) + "</w:tc>";
}
inline std::string Row(std::initializer_list<std::string> cells) {
  std::string row = "<w:tr>";
  // Searching backwards from position 0 tests only the prefix. A string that starts with "<w:tc"
  // goes in as it is, and other strings are wrapped as cell text, so Row({"a", CellXml(x)}) mixes
  // both kinds.
  for (const auto& c : cells) row += c.rfind("<w:tc", 0) == 0 ? c : Cell(c);
  return row + "</w:tr>";
}
// The grid comes from `columns` alone and is not derived from the rows. The default of 0 leaves
// w:tblGrid empty, and 2 writes two columns of 1000 twentieths of a point, 50 points each.
inline std::string Table(std::initializer_list<std::string> rows, int columns = 0) {
  std::string table =
      "<w:tbl><w:tblPr><w:tblStyle w:val=\"TableGrid\"/><w:tblW w:w=\"0\" "
      "w:type=\"auto\"/></w:tblPr><w:tblGrid>";
  for (int i = 0; i < columns; ++i) table += "<w:gridCol w:w=\"1000\"/>";
  table += "</w:tblGrid>";
  for (const auto& r : rows) table += r;
  return table + "</w:tbl>";
}
// An empty bookmark: start and end are adjacent and are paired by id, so each bookmark in a
// document needs its own id. Marked puts content between the two.
inline std::string Mark(std::string_view name, int id) {
  return "<w:bookmarkStart w:id=\"" + std::to_string(id) + "\" w:name=\"" + std::string(name) +
         "\"/><w:bookmarkEnd w:id=\"" + std::to_string(id) + "\"/>";
}
inline std::string Marked(std::string_view name, int id, std::string_view inner) {
  return "<w:bookmarkStart w:id=\"" + std::to_string(id) + "\" w:name=\"" + std::string(name) + "\"/>" +
         std::string(inner) + "<w:bookmarkEnd w:id=\"" + std::to_string(id) + "\"/>";
}

// Gives a package a numbering part with one decimal list, numId 1 (abstractNum 0), related from
// its main part as rId9.
inline void AddDecimalList(Package& package) {
  package.Put(
      "word/numbering.xml",
      std::string("<w:numbering xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                  "<w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:numFmt "
                  "w:val=\"decimal\"/></w:lvl></w:abstractNum>"
                  "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num></w:numbering>"));
  // Works on a copy of the main part's relationships, which must already exist. The id rId9 is
  // fixed, so a second call on the same package would add a duplicate.
  std::string rels = *package.Find("word/_rels/document.xml.rels");
  rels.insert(rels.rfind("</Relationships>"),
              "<Relationship Id=\"rId9\" "
              "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/numbering\" "
              "Target=\"numbering.xml\"/>");
  package.Put("word/_rels/document.xml.rels", rels);
}

// Expects an AutomationError with that number from the statement.
#define EXPECT_WORD_ERROR(statement, number)                  \
  do {                                                        \
    try {                                                     \
      statement;                                              \
      ADD_FAILURE() << "no error from " #statement;           \
    } catch (const ::vexil::automation::AutomationError& e) { \
      EXPECT_EQ(e.Number(), number) << e.Description();       \
    }                                                         \
  } while (0)

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallWord();
    app = word::CreateApplication();
    folder = vexil::testing::ScratchFolderForTest("docx");
  }
  // A derived fixture that overrides this must call it, or the scratch folder stays behind. `app`
  // is still held here and is released when the fixture object is destroyed.
  void TearDown() override { std::filesystem::remove_all(folder); }

  // A second call with the same name overwrites the first file, so a test that needs two files
  // must name them.
  std::filesystem::path WriteFixture(std::string_view body, std::string name = "fixture.docx") {
    std::filesystem::path path = folder / name;
    std::ofstream(path, std::ios::binary) << PackageWithBody(body);
    return path;
  }
  Ref<word::Document> Open(std::string_view body) {
    // The counter goes up before use, giving fixture1.docx, fixture2.docx and so on, so documents
    // opened in one test never share a file. GoogleTest makes a new fixture object for each test,
    // which restarts the count.
    return app->Documents()->Add(
        WriteFixture(body, "fixture" + std::to_string(++fixtures) + ".docx").string());
  }
  static DocumentView View(const Ref<word::Document>& doc) { return DocumentView::Of(doc); }
  // Rows are counted from 1 up to and including RowCount, and a table with no rows gives an empty
  // vector.
  static std::vector<std::string> Column(const DocumentView& view, int column, int table = 1) {
    std::vector<std::string> texts;
    for (int r = 1; r <= view.RowCount(table); ++r) texts.push_back(view.CellText(table, r, column));
    return texts;
  }

  Ref<word::Application> app;
  std::filesystem::path folder;
  int fixtures = 0;
};

}  // namespace vexil::docx::testing
