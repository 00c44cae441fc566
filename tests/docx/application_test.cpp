// Word instances, their documents and the active document; loading templates.
#include <fstream>

#include "docx/package.h"
#include "tests/docx/engine_fixture.h"
#include "word_choice/create_application.h"

namespace vexil::docx::testing {
namespace {

using ::testing::ElementsAre;

TEST_F(EngineTest, EachCreateStartsAnInstanceThatOutlivesItsReferences) {
  // Instances stay in the list after their references are gone, including those of the fixture and
  // of earlier tests, so the test counts from here instead of from zero.
  size_t before = LiveApplications().size();
  {
    auto first = word::CreateApplication();
    first->SetVisible(true);
    first->Documents()->Add();
    auto second = word::CreateApplication();
  }
  auto live = LiveApplications();
  ASSERT_EQ(live.size(), before + 2);
  // The list is in order of creation: index before is the first new instance, before + 1 the
  // second. The inner block has ended, so no reference of the test keeps either of them.
  EXPECT_TRUE(live[before].visible);
  EXPECT_EQ(live[before].documents.size(), 1u);
  EXPECT_EQ(live[before].documents[0]->Name(), "文档1");
  EXPECT_FALSE(live[before + 1].visible);
  EXPECT_TRUE(live[before + 1].documents.empty());
}

// The running number counts the documents of one instance, whether blank or opened on a template,
// and a new instance starts again at 1.
TEST_F(EngineTest, DocumentsAreNamedPerInstanceAndTheNewestIsActive) {
  auto a = app->Documents()->Add();
  auto b = app->Documents()->Add(WriteFixture(Para(R("t"))).string());
  EXPECT_EQ(a->Name(), "文档1");
  EXPECT_EQ(b->Name(), "文档2");
  EXPECT_EQ(app->ActiveDocument(), Ref<word::Document>(b));
  a->Activate();
  EXPECT_EQ(app->ActiveDocument(), Ref<word::Document>(a));
  EXPECT_EQ(word::CreateApplication()->Documents()->Add()->Name(), "文档1");
}

TEST_F(EngineTest, ClosingDiscardsTheDocumentAndActivatesAnother) {
  auto a = app->Documents()->Add();
  auto b = app->Documents()->Add();
  b->Close(false);
  EXPECT_EQ(app->Documents()->Count(), 1);
  EXPECT_EQ(app->ActiveDocument(), Ref<word::Document>(a));
  // The reference b is still held, yet the document behind it is gone: a handle does not keep a
  // closed document usable.
  EXPECT_WORD_ERROR(b->Tables(), 5825);
  a->Close(false);
  // With the last document closed there is neither an active document nor a selection, and both
  // requests raise the same error.
  EXPECT_WORD_ERROR(app->ActiveDocument(), 4248);
  EXPECT_WORD_ERROR(app->Selection(), 4248);
}

TEST_F(EngineTest, HandlesToADeletedTableOrClosedDocumentRaise5825) {
  auto doc = Open(Table({Row({"a"})}, 1) + Para());
  auto table = doc->Tables()->Item(1);
  auto cell = table->Cell(1, 1);
  // Deletes the table by way of the selection: it has one row, so deleting the row of the selected
  // cell leaves no table. The handles table and cell were taken before and must notice.
  table->Cell(1, 1)->Select();
  app->Selection()->Rows()->Delete();
  EXPECT_WORD_ERROR(cell->Range(), 5825);
  EXPECT_WORD_ERROR(table->Rows()->Count(), 5825);
  EXPECT_EQ(doc->Tables()->Count(), 0);
}

TEST_F(EngineTest, BlankDocumentUsesTheNormalTemplate) {
  auto doc = app->Documents()->Add();
  auto view = View(doc);
  EXPECT_THAT(view.ParagraphTexts(), ElementsAre(""));
  // Page sizes are in twentieths of a point; 11906 by 16838 is A4 upright.
  EXPECT_THAT(view.BodyXml(), ::testing::HasSubstr("<w:pgSz w:w=\"11906\" w:h=\"16838\"/>"));
  EXPECT_THAT(view.Part("word/styles.xml"), ::testing::HasSubstr("w:eastAsia=\"宋体\""));
  EXPECT_EQ(app->Selection()->Start(), 0);
}

TEST_F(EngineTest, TemplatesThatCannotBeOpenedRaiseWordsFileErrors) {
  std::ofstream(folder / "junk.rep") << "not a zip";
  // Takes the main part out and zips the rest again, so the archive itself is readable and the
  // failure must come from the missing part.
  std::string noMain = [&] {
    auto bytes = PackageWithBody(Para());
    auto package = Package::FromZip(bytes);
    package.Remove("word/document.xml");
    return package.ToZip();
  }();
  std::ofstream(folder / "nomain.rep", std::ios::binary) << noMain;
  std::ofstream(folder / "badxml.rep", std::ios::binary) << [&] {
    auto package = Package::FromZip(PackageWithBody(Para()));
    package.Put("word/document.xml", std::string("<w:document><w:body>"));
    return package.ToZip();
  }();
  // The number depends on where opening stops: 5174 when there is no file to read at the path,
  // 5792 when there is one but its content is no usable package. An empty detail matches any
  // description.
  struct Case {
    const char* name;
    std::filesystem::path path;
    int number;
    const char* detail;
  };
  for (const Case& c :
       {Case{"missing file", folder / "absent.rep", 5174, "absent.rep"}, Case{"a folder", folder, 5174, ""},
        Case{"not a zip", folder / "junk.rep", 5792, "zip"},
        Case{"no main part", folder / "nomain.rep", 5792, "word/document.xml"},
        Case{"malformed XML", folder / "badxml.rep", 5792, "malformed XML"}}) {
    SCOPED_TRACE(c.name);
    try {
      app->Documents()->Add(c.path.string());
      ADD_FAILURE() << "opened";
    } catch (const automation::AutomationError& e) {
      EXPECT_EQ(e.Number(), c.number);
      EXPECT_THAT(e.Description(), ::testing::HasSubstr(c.detail));
    }
  }
  // A failed Add must not leave a half-opened document behind in the instance.
  EXPECT_EQ(app->Documents()->Count(), 0);
}

TEST_F(EngineTest, TruncatedPackagesRaise5792AndNeverOpen) {
  std::string bytes = PackageWithBody(Table({Row({"a", "b"})}, 2) + Para(Mark("x", 1)));
  // Length 0 is a file that exists but is empty, so it gives 5792 and not the 5174 of a missing
  // file. A zip archive closes with an end record of 22 bytes when it has no comment, so the last
  // two lengths cut off that whole record and its final byte.
  for (size_t length :
       {size_t{0}, size_t{10}, bytes.size() / 4, bytes.size() / 2, bytes.size() - 22, bytes.size() - 1}) {
    SCOPED_TRACE(length);
    std::filesystem::path path = folder / "cut.rep";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes.substr(0, length);
    EXPECT_WORD_ERROR(app->Documents()->Add(path.string()), 5792);
  }
}

TEST_F(EngineTest, ATemplateChangedOnDiskIsReadAgain) {
  std::filesystem::path path = folder / "changing.rep";
  auto write = [&](const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  };
  // Opens the template anew on each call, so the text shows whether the file on disk or an earlier
  // reading of it was used.
  auto firstText = [&] { return View(app->Documents()->Add(path.string())).ParagraphTexts().front(); };
  write(PackageWithBody(Text("one")));
  // Later times are set relative to this one, because two quick writes could otherwise carry the
  // same timestamp.
  const auto written = std::filesystem::last_write_time(path);
  EXPECT_EQ(firstText(), "one");
  EXPECT_EQ(firstText(), "one");
  // Same size, later modification time.
  write(PackageWithBody(Text("two")));
  // Moved forward explicitly: with the size unchanged, the time is what tells the two files apart.
  std::filesystem::last_write_time(path, written + std::chrono::seconds(5));
  EXPECT_EQ(firstText(), "two");
  // Same modification time, another size.
  write(PackageWithBody(Text("three")));
  // Set to the same time as the previous version, which leaves the size as the difference.
  std::filesystem::last_write_time(path, written + std::chrono::seconds(5));
  EXPECT_EQ(firstText(), "three");
  // No longer a package: the error, not the package read before.
  write("not a zip any more");
  EXPECT_WORD_ERROR(app->Documents()->Add(path.string()), 5792);
  std::filesystem::remove(path);
  EXPECT_WORD_ERROR(app->Documents()->Add(path.string()), 5174);
}

TEST_F(EngineTest, UnusualButValidStructuresAreHandled) {
  // A cell without a paragraph, an unpaired bookmark start, a body without a final paragraph.
  auto doc = Open("<w:bookmarkStart w:id=\"7\" w:name=\"dangling\"/>" + Table({"<w:tr><w:tc/></w:tr>"}, 1));
  // A start without an end is not offered as a bookmark, and it does not stop the document from
  // opening.
  EXPECT_FALSE(doc->Bookmarks()->Exists("dangling"));
  // The cell came without a paragraph, so writing to it works only if one is supplied.
  doc->Tables()->Item(1)->Cell(1, 1)->Range()->SetText("filled");
  auto view = View(doc);
  EXPECT_EQ(view.CellText(1, 1, 1), "filled");
  EXPECT_EQ(view.ParagraphTexts().size(), 1u);  // the paragraph Word requires after a table
}

TEST_F(EngineTest, ATemplatePackageOpensAsADocument) {
  auto package = Package::FromZip(PackageWithBody(Para(R("t"))));
  std::string types = *package.Find("[Content_Types].xml");
  std::string documentType = "wordprocessingml.document.main+xml";
  // The text to replace has to be present, since replace throws when find returns npos.
  types.replace(types.find(documentType), documentType.size(), "wordprocessingml.template.main+xml");
  package.Put("[Content_Types].xml", types);
  std::ofstream(folder / "t.dotx", std::ios::binary) << package.ToZip();
  auto doc = app->Documents()->Add((folder / "t.dotx").string());
  // The new document is a document and not a template, so its main part must be declared with the
  // document type again.
  EXPECT_THAT(View(doc).Part("[Content_Types].xml"), ::testing::HasSubstr(documentType));
}

}  // namespace
}  // namespace vexil::docx::testing
