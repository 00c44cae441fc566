// The engine's Word objects as an automation client sees them: members by name, Word's optional
// arguments and default members, SaveAs2 and Close, and Word's errors for what goes wrong.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "automation/dispatch.h"
#include "docx/engine.h"
#include "docx/readback.h"
#include "tests/docx/engine_fixture.h"
#include "tests/support/expect_error.h"
#include "tests/support/scratch_root.h"
#include "tests/word/dispatch/engine_server.h"

namespace vexil::testing {
namespace {

using automation::Dispatch;
using automation::InvokeKind;
using automation::Ref;
using automation::Variant;
using docx::testing::Marked;
using docx::testing::Para;
using docx::testing::R;
using docx::testing::Row;
using docx::testing::Table;

// A call as a client makes it: the name looked up, then invoked with the arguments given.
Variant Call(const Variant& object, std::string_view name, std::vector<Variant> arguments = {},
             InvokeKind kind = InvokeKind::Method) {
  // The name goes through GetIDsOfNames on each call and no id is kept, so the tests below
  // exercise the lookup as well as the member itself.
  Ref<Dispatch> target = object.ToObjectAs<Dispatch>();
  return target->Invoke(target->GetIDsOfNames(name), kind, arguments);
}
Variant Get(const Variant& object, std::string_view name, std::vector<Variant> arguments = {}) {
  return Call(object, name, std::move(arguments), InvokeKind::PropertyGet);
}
void Put(const Variant& object, std::string_view name, Variant value) {
  // The assigned value travels as the sole argument of a PropertyPut, so a property that also
  // takes an index can't be set through this helper.
  Call(object, name, {std::move(value)}, InvokeKind::PropertyPut);
}

// A document on a template holding a bookmark "Title" over "old" and a 2 x 2 table.
class ServerObjectsTest : public ::testing::Test {
 public:
  // The order matters: Add reads the template from disk, and the table is taken from the document
  // Add returned. The document is left unsaved, which the cases about a never-saved document rely
  // on.
  void SetUp() override {
    folder = vexil::testing::ScratchFolderForTest("server");
    templatePath = folder / "fixture.docx";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Add opens it.
    std::ofstream(templatePath, std::ios::binary) << docx::PackageWithBody(
        Para(Marked("Title", 1, R("old"))) + Table({Row({"a", "b"}), Row({"c", "d"})}, 2) + Para());
    app = Variant(NewEngineServerApplication());
    document = Call(Get(app, "Documents"), "Add", {Variant(templatePath.string())});
    table = Call(Get(document, "Tables"), "Item", {Variant(1)});
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // The text comes back with Word's end-of-cell mark: a cell holding "filled" reads as
  // "filled\r\a".
  std::string CellText(int32_t row, int32_t column) {
    return Get(Get(Call(table, "Cell", {Variant(row), Variant(column)}), "Range"), "Text").ToString();
  }

  std::filesystem::path folder;
  std::filesystem::path templatePath;
  Variant app;
  Variant document;
  Variant table;
};

struct ErrorCase {
  const char* name;
  // The cases are built at namespace scope, before a fixture exists, so each call receives the
  // running test's fixture as its argument instead of capturing one.
  std::function<void(ServerObjectsTest&)> call;
  int32_t number;
  const char* description;
};

// ServerObjectsTest already derives from ::testing::Test, so only the parameter interface is
// added; TestWithParam would bring in a second Test base.
class ServerErrorsTest : public ServerObjectsTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ServerErrorsTest, AnswersWithWordsNumberAndText) {
  // The call is wrapped in a lambda so that it runs, and raises, inside ExpectError. Passing *this
  // gives the case the app, document and table SetUp has just made.
  ExpectError([&] { GetParam().call(*this); }, GetParam().number, GetParam().description);
}

const char* const kNoSuchMember = "The requested member of the collection does not exist.";

const ErrorCase kErrorCases[] = {
    ErrorCase{"MemberWordLacks", [](ServerObjectsTest& fixture) { Call(fixture.document, "Frobnicate"); },
              438, "Object doesn't support this property or method"},
    ErrorCase{"WrongArgumentType",
              [](ServerObjectsTest& fixture) {
                // A row has to be a number. "first" doesn't convert to one, so the answer is 13
                // for the type and not 5941 for a cell that isn't there.
                Call(fixture.table, "Cell", {Variant("first"), Variant(1)});
              },
              13, "Type mismatch"},
    ErrorCase{"CellOutsideTheTable",
              [](ServerObjectsTest& fixture) {
                // The fixture's table has two rows, so row 3 is the first one past the end.
                Call(fixture.table, "Cell", {Variant(3), Variant(1)});
              },
              5941, kNoSuchMember},
    ErrorCase{"MissingBookmark",
              [](ServerObjectsTest& fixture) {
                Call(Get(fixture.document, "Bookmarks"), "Item", {Variant("Nope")});
              },
              5941, kNoSuchMember},
    ErrorCase{"TableBeyondTheLast",
              [](ServerObjectsTest& fixture) { Get(fixture.document, "Tables", {Variant(2)}); }, 5941,
              kNoSuchMember},
    ErrorCase{"RequiredArgumentMissing",
              [](ServerObjectsTest& fixture) { Call(fixture.table, "Cell", {Variant(1)}); }, 449,
              "Argument not optional"},
    ErrorCase{"TooManyArguments",
              [](ServerObjectsTest& fixture) { Call(Get(fixture.table, "Rows"), "Delete", {Variant(1)}); },
              450, "Wrong number of arguments or invalid property assignment"},
    ErrorCase{"AssignmentToReadOnly",
              [](ServerObjectsTest& fixture) { Put(fixture.document, "Name", Variant("x")); }, 450,
              "Wrong number of arguments or invalid property assignment"},
    ErrorCase{"NoDocumentOpen",
              [](ServerObjectsTest&) { Get(Variant(NewEngineServerApplication()), "ActiveDocument"); }, 4248,
              "This command is not available because no document is open."},
    ErrorCase{
        "SaveAs2InAnotherFormat",
        [](ServerObjectsTest& fixture) {
          // FileName and FileFormat are given by position. 17 is neither 12 nor 16, so the save is
          // refused, and the expected text quotes the number back.
          Call(fixture.document, "SaveAs2", {Variant((fixture.folder / "out.pdf").string()), Variant(17)});
        },
        4605,
        "This command is not available. (FileFormat 17: this engine saves .docx only "
        "(wdFormatXMLDocument 12, wdFormatDocumentDefault 16))"},
    ErrorCase{
        "SaveAs2WithPassword",
        [](ServerObjectsTest& fixture) {
          // The empty Variants count as omitted arguments. They hold the second and third places
          // so that the string lands in the fourth, the password.
          Call(fixture.document, "SaveAs2",
               {Variant((fixture.folder / "out.docx").string()), Variant(), Variant(), Variant("secret")});
        },
        4605,
        "This command is not available. (Password, WritePassword: this engine saves without protection)"},
    ErrorCase{"SaveAs2WithoutFileNameNeverSaved",
              [](ServerObjectsTest& fixture) { Call(fixture.document, "SaveAs2"); }, 4198,
              "Command failed (the document has never been saved: give SaveAs2 a FileName)"},
    ErrorCase{"CloseSavingNeverSaved",
              [](ServerObjectsTest& fixture) { Call(fixture.document, "Close", {Variant(true)}); }, 4198,
              "Command failed (the document has never been saved: save it with SaveAs2 first)"},
    ErrorCase{
        "AddAsNewTemplate",
        [](ServerObjectsTest& fixture) {
          // The template path is the valid one SetUp used, so the second argument, NewTemplate as
          // true, is what gets refused.
          Call(Get(fixture.app, "Documents"), "Add", {Variant(fixture.templatePath.string()), Variant(true)});
        },
        4605, "This command is not available. (NewTemplate: this engine makes documents only)"},
};

// The lambda makes each case's name part of the test's name, so names must be unique and hold only
// letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Cases, ServerErrorsTest, ::testing::ValuesIn(kErrorCases),
                         [](const auto& test) { return std::string(test.param.name); });

// An argument given to a property that returns a collection goes on to the collection's Item, so
// Tables(1) means Tables.Item(1). Tables, bookmarks and documents are each reached this way here.
TEST_F(ServerObjectsTest, DefaultMembersTakeTheArgumentsAsInWord) {
  // doc.Tables(1).Cell(2, 1).Range = ..., doc.Bookmarks("Title").Range.Text, Documents(1).
  Variant cell = Call(Get(document, "Tables", {Variant(1)}), "Cell", {Variant(2), Variant(1)});
  Put(Get(cell, "Range"), "Text", Variant("filled"));
  // Only "filled" was written; the "\r\a" in the expected text is the cell's own end mark, which
  // the assignment must leave in place.
  EXPECT_EQ(CellText(2, 1), "filled\r\a");
  EXPECT_EQ(Get(Get(document, "Bookmarks", {Variant("Title")}), "Name").ToString(), "Title");
  EXPECT_EQ(Get(Get(app, "Documents", {Variant(1)}), "Name"), Get(document, "Name"));
  // Documents takes a name as well as a position, so the document's own Name has to find it again.
  EXPECT_EQ(Get(Get(app, "Documents"), "Item", {Variant(Get(document, "Name"))}).ToObject()->ClassName(),
            "Document");
}

TEST_F(ServerObjectsTest, NamesAreFoundWithoutRegardToCase) {
  // Call passes InvokeKind::Method here, although Bookmarks is read as a property elsewhere: the
  // server has to accept both kinds for it.
  EXPECT_EQ(Call(Call(document, "BOOKMARKS"), "exists", {Variant("Title")}), Variant(true));
  // Replacing the text of the bookmark's whole range removes the bookmark, which is why Exists is
  // true before this line and false at the end.
  Put(Get(Get(Call(document, "bookmarks"), "ITEM", {Variant("Title")}), "range"), "TEXT", Variant("new"));
  // The Title paragraph opens the body, so positions 0 to 3, with the end excluded, cover exactly
  // the three letters of "new".
  EXPECT_EQ(Get(Call(document, "Range", {Variant(0), Variant(3)}), "Text"), Variant("new"));
  EXPECT_EQ(Call(Call(document, "Bookmarks"), "Exists", {Variant("Title")}), Variant(false));
}

TEST_F(ServerObjectsTest, OmittedMoveArgumentsAreWordsDefaults) {
  // MoveDown() is MoveDown(wdLine, 1, wdMove): from cell (1, 1) into cell (2, 1), one unit.
  Call(Call(table, "Cell", {Variant(1), Variant(1)}), "Select");
  // This one Selection object is used again after the second Select below, so it has to follow the
  // application's current selection and not stay where it was fetched.
  Variant selection = Get(app, "Selection");
  EXPECT_EQ(Call(selection, "MoveDown"), Variant(1));
  // The expected position is read from cell (2, 1) itself, so the test doesn't depend on how many
  // characters precede it.
  const Variant below = Get(Get(Call(table, "Cell", {Variant(2), Variant(1)}), "Range"), "Start");
  EXPECT_EQ(Get(selection, "Start"), below);
  // Given as Empty (a COM client's missing argument), the same.
  Call(Call(table, "Cell", {Variant(1), Variant(1)}), "Select");
  EXPECT_EQ(Call(selection, "MoveDown", {Variant(), Variant(), Variant()}), Variant(1));
  EXPECT_EQ(Get(selection, "Start"), below);
}

TEST_F(ServerObjectsTest, SaveAs2WritesADocxAndTheDocumentTakesItsName) {
  const std::filesystem::path base = folder / "filled";
  Put(Get(Call(table, "Cell", {Variant(1), Variant(2)}), "Range"), "Text", Variant("saved"));
  Call(document, "SaveAs2", {Variant(base.string())});  // no extension: ".docx" is added, as Word adds it

  const std::filesystem::path file = folder / "filled.docx";
  // Reading the file back checks what reached the disk, apart from the open document. The
  // arguments are table, row and column, and this text comes without the end-of-cell mark.
  EXPECT_EQ(docx::DocumentView::Open(file).CellText(1, 1, 2), "saved");
  EXPECT_EQ(Get(document, "Name"), Variant("filled.docx"));
  EXPECT_EQ(Get(document, "FullName"), Variant(file.string()));
  EXPECT_EQ(Get(document, "Path"), Variant(folder.string()));
}

TEST_F(ServerObjectsTest, SaveAsTakesTheDocxFormatsAndReplacesTheFileAsWordDoes) {
  const std::filesystem::path file = folder / "out.docx";
  // The earlier content is not a .docx package, so the file opens below only if the save replaced
  // it.
  std::ofstream(file) << "earlier";
  // The second round saves over the file the first one wrote, at a time when the document already
  // bears that name.
  for (int32_t format : {12, 16}) {
    Call(document, "SaveAs", {Variant(file.string()), Variant(format)});
    EXPECT_EQ(docx::DocumentView::Open(file).CellText(1, 2, 2), "d") << format;
  }
}

TEST_F(ServerObjectsTest, SaveAs2IntoAMissingFolderNamesIt) {
  const std::filesystem::path missing = folder / "missing";
  // The description names the folder that is missing, not the full path of the file asked for.
  ExpectError([&] { Call(document, "SaveAs2", {Variant((missing / "out.docx").string())}); }, 76,
              "Path not found: " + missing.string());
  // A search with rfind from position 0 can match only at the start, so a result of 0 means the
  // name still begins with "文档". Had the failed save renamed the document, it would begin with
  // "out".
  EXPECT_EQ(Get(document, "Name").ToString().rfind("文档", 0), 0u) << "an unsaved document keeps its name";
}

// Close(SaveChanges): saving writes the document to the file SaveAs2 gave it; discarding leaves the
// file as it was saved.
TEST_F(ServerObjectsTest, CloseSavesToTheDocumentsOwnFileOnlyWhenAsked) {
  const std::filesystem::path file = folder / "out.docx";
  Call(document, "SaveAs2", {Variant(file.string())});
  // The edit follows SaveAs2, so the file still holds "a" in this cell until Close writes it
  // again. Finding "changed" there afterwards shows that Close saved.
  Put(Get(Call(table, "Cell", {Variant(1), Variant(1)}), "Range"), "Text", Variant("changed"));
  Variant second = Call(Get(app, "Documents"), "Add", {Variant(templatePath.string())});
  Call(second, "SaveAs2", {Variant((folder / "second.docx").string())});
  Put(Get(Call(Get(second, "Tables", {Variant(1)}), "Cell", {Variant(1), Variant(1)}), "Range"), "Text",
      Variant("lost"));

  Call(document, "Close");  // SaveChanges omitted: saved, since no one can be asked
  // 0 asks for the changes to be discarded, so second.docx keeps the "a" it was saved with and
  // "lost" never reaches it.
  Call(second, "Close", {Variant(0)});
  EXPECT_EQ(docx::DocumentView::Open(file).CellText(1, 1, 1), "changed");
  EXPECT_EQ(docx::DocumentView::Open(folder / "second.docx").CellText(1, 1, 1), "a");
  EXPECT_EQ(Get(Get(app, "Documents"), "Count"), Variant(0));
}

TEST_F(ServerObjectsTest, QuitClosesEveryDocumentAndHidesWord) {
  // Visible is set to true first so that the false read at the end is the work of Quit.
  Put(app, "Visible", Variant(true));
  // Without a template, Add still makes a document. With the fixture's own there are now two open,
  // and Quit has to bring the count to 0.
  Call(Get(app, "Documents"), "Add");
  // Neither document has been given a file; false tells Quit to drop them without saving.
  Call(app, "Quit", {Variant(false)});
  EXPECT_EQ(Get(Get(app, "Documents"), "Count"), Variant(0));
  EXPECT_EQ(Get(app, "Visible"), Variant(false));
}

}  // namespace
}  // namespace vexil::testing
