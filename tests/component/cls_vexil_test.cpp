/*
 * Checks clsVexil from the dispatch surface down to the log lines its bill walk writes. Most tests
 * call members by id or name and compare the trace that the fixture gathers through two
 * process-wide hooks, so both which members ran and their order are checked. The Init tests
 * install a test presenter whose callback runs while the dialog is loaded, and compare reference
 * counts inside the callback and after Init returns. The run state and the hooks are shared by the
 * whole process, so the fixture clears them after each of its tests.
 */
#include "component/cls_vexil.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "automation/platform.h"
#include "component/app_path.h"
#include "component/dialog_presenter.h"
#include "component/run_state.h"
#include "tests/support/expect_error.h"
#include "tests/support/test_dialog_presenter.h"
#include "tests/support/test_host.h"

namespace vexil::component {

// Reaches the private bill walk of clsVexil.
class clsVexilTestPeer {
 public:
  // The walk adds to mBills and does not return a result, so a caller installs a collection
  // through Bills first and reads it there afterwards.
  static void CollectBills(clsVexil& object, const automation::Ref<host::BillGroup>& group) {
    object.CollectBills(group);
  }
  // Returns a reference to the member itself, so a test can replace the collection as well as read
  // it.
  static automation::Ref<automation::Collection>& Bills(clsVexil& object) { return object.mBills; }
};

namespace {

using automation::AutomationError;
using automation::Collection;
using automation::InvokeKind;
using automation::MakeRef;
using automation::Ref;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Records the members of clsVexil that run, and the yields to pending messages.
class ClsVexilTest : public ::testing::Test {
 protected:
  // Both hooks append to the same vector, which is what lets a test see a yield between two
  // members. The string_view is copied into a string, so the entry does not depend on the caller's
  // buffer.
  void SetUp() override {
    SetMemberTrace([this](std::string_view member) { trace_.emplace_back(member); });
    automation::SetDoEventsHook([this] { trace_.emplace_back("DoEvents"); });
  }
  // The hooks capture this fixture and must be gone before it is destroyed. The run state outlives
  // the test, so references left in it would keep objects alive and upset later checks that expect
  // it empty.
  void TearDown() override {
    SetMemberTrace(nullptr);
    automation::SetDoEventsHook(nullptr);
    RunState& run = CurrentRunState();
    run.mcDoc.reset();
    run.mBillArr.reset();
  }

  std::vector<std::string> trace_;
};

using testing::ExpectError;

struct IdCase {
  const char* name;
  DispId id;
  friend void PrintTo(const IdCase& c, std::ostream* os) { *os << c.name; }
};

class ClsVexilDispIdTest : public ::testing::TestWithParam<IdCase> {};

TEST_P(ClsVexilDispIdTest, NamesMapToTheirIdsWithoutRegardToCase) {
  auto object = MakeRef<clsVexil>();
  const std::string name = GetParam().name;
  std::string lower = name, upper = name;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(object->GetIDsOfNames(name), GetParam().id);
  EXPECT_EQ(object->GetIDsOfNames(lower), GetParam().id);
  EXPECT_EQ(object->GetIDsOfNames(upper), GetParam().id);
}

// The ids are not contiguous: 0x60030002 is followed by 0x60030005. The two between them are among
// the ids that the next test expects to be refused.
INSTANTIATE_TEST_SUITE_P(Members, ClsVexilDispIdTest,
                         ::testing::Values(IdCase{"Init", 0x60030000}, IdCase{"Export", 0x60030001},
                                           IdCase{"ExportQDFX", 0x60030002},
                                           IdCase{"ExportQDFX1", 0x60030005},
                                           IdCase{"ExportQDFX2", 0x60030006},
                                           IdCase{"ExportQDFX3", 0x60030007},
                                           IdCase{"ExportQDFXHZ", 0x60030008}),
                         [](const auto& info) { return std::string(info.param.name); });

// Lookup ignores case but nothing else: "Init " with a trailing blank and the empty name both
// raise 438, as do the names of the private members CollectBills and mBills.
TEST(ClsVexilDispatchTest, UnknownNamesAndIdsAreNotSupported) {
  auto object = MakeRef<clsVexil>();
  const std::string text = "Object doesn't support this property or method";
  for (const char* name : {"CollectBills", "mBills", "ExportQDFX4", "Init ", ""})
    ExpectError([&] { object->GetIDsOfNames(name); }, 438, text);
  for (DispId id : {0x60030003, 0x60030004, 0x60030009, 0})
    ExpectError([&] { object->Invoke(id, InvokeKind::Method, {}); }, 438, text);
}

// Init takes two arguments, Export one and ExportQDFX2 none. The last call passes the right count
// for Export but as a property put, and gets the same 450.
TEST(ClsVexilDispatchTest, WrongArgumentCountOrAssignmentToAMethod) {
  auto object = MakeRef<clsVexil>();
  const std::string text = "Wrong number of arguments or invalid property assignment";
  std::vector<Variant> one(1), two(2);
  ExpectError([&] { object->Invoke(kDispIdInit, InvokeKind::Method, one); }, 450, text);
  ExpectError([&] { object->Invoke(kDispIdExport, InvokeKind::Method, {}); }, 450, text);
  ExpectError([&] { object->Invoke(kDispIdExport, InvokeKind::Method, two); }, 450, text);
  ExpectError([&] { object->Invoke(kDispIdExportQDFX2, InvokeKind::Method, one); }, 450, text);
  ExpectError([&] { object->Invoke(kDispIdExport, InvokeKind::PropertyPut, one); }, 450, text);
}

// The trace field lists the expected entries in order, so a key that selects no generator still
// lists Export and its yield.
struct ExportCase {
  const char* name;
  const char* key;
  std::vector<std::string> trace;
  friend void PrintTo(const ExportCase& c, std::ostream* os) { *os << c.name; }
};

// The parameter comes from WithParamInterface rather than TestWithParam because ClsVexilTest
// already derives from Test, and a second Test base would be ambiguous.
class ClsVexilExportTest : public ClsVexilTest, public ::testing::WithParamInterface<ExportCase> {};

TEST_P(ClsVexilExportTest, RunsTheGeneratorOfTheKeyOnTheSameObject) {
  auto object = MakeRef<clsVexil>();
  std::vector<Variant> arguments{Variant(GetParam().key)};
  const Variant result = object->Invoke(kDispIdExport, InvokeKind::Method, arguments);
  EXPECT_TRUE(result.IsEmpty()) << DebugString(result);
  EXPECT_THAT(trace_, ElementsAreArray(GetParam().trace));
}

// Key and generator numbers are shifted by one: "QDFX" runs ExportQDFX1 and "QDFX1" runs
// ExportQDFX2. Keys are compared exactly, so "qdfx" and "QDFX " select nothing; Export then still
// yields once and returns Empty without an error.
INSTANTIATE_TEST_SUITE_P(
    Keys, ClsVexilExportTest,
    ::testing::Values(ExportCase{"QDFX", "QDFX", {"Export", "DoEvents", "ExportQDFX1"}},
                      ExportCase{"QDFX1", "QDFX1", {"Export", "DoEvents", "ExportQDFX2"}},
                      ExportCase{"QDFX2", "QDFX2", {"Export", "DoEvents", "ExportQDFX3"}},
                      ExportCase{"QDFXBJHZ", "QDFXBJHZ", {"Export", "DoEvents", "ExportQDFXHZ"}},
                      ExportCase{"LowerCase", "qdfx", {"Export", "DoEvents"}},
                      ExportCase{"TrailingBlank", "QDFX ", {"Export", "DoEvents"}},
                      ExportCase{"Empty", "", {"Export", "DoEvents"}},
                      ExportCase{"GeneratorName", "ExportQDFX1", {"Export", "DoEvents"}},
                      ExportCase{"ReportCodeOutsideTheCatalog", "QDFXHZ", {"Export", "DoEvents"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Called directly, a generator leaves neither Export nor DoEvents in the trace, since the yield
// belongs to Export. ExportQDFX is reached here by its own name; no key in the table above selects
// it.
TEST_F(ClsVexilTest, GeneratorsReachedDirectlyByDispatchReturnEmpty) {
  auto object = MakeRef<clsVexil>();
  for (const char* name : {"ExportQDFX", "ExportQDFX1", "ExportQDFX2", "ExportQDFX3", "ExportQDFXHZ"}) {
    const Variant result = automation::CallByName(*object, name, InvokeKind::Method);
    EXPECT_TRUE(result.IsEmpty()) << name;
  }
  EXPECT_THAT(trace_, ElementsAre("ExportQDFX", "ExportQDFX1", "ExportQDFX2", "ExportQDFX3", "ExportQDFXHZ"));
  EXPECT_FALSE(object->Bills()) << "mBills is released when a generator returns";
}

// The callback runs inside Init, so it sees the run state as a report would. There each object has
// three references; once Init has returned and the arguments are cleared, only the local one
// remains.
TEST_F(ClsVexilTest, InitHoldsBothReferencesUntilTheDialogUnloads) {
  auto doc = test_host::Project(test_host::Group("root"));
  auto bills = MakeRef<Collection>();
  test_host::TestDialogPresenter presenter;
  test_host::ScopedDialogPresenter installed(presenter);
  presenter.unionCheck = 1;
  presenter.whileLoaded = [&](RunState& run) {
    EXPECT_EQ(run.mcDoc.get(), doc.get());
    EXPECT_EQ(run.mBillArr.get(), bills.get());
    EXPECT_EQ(doc->RefCount(), 3u) << "this test's, the argument's and the run state's";
    EXPECT_EQ(bills->RefCount(), 3u);
    EXPECT_EQ(UnionCheckValue(), 1);
    // OK with the second report ticked: a fresh clsVexil per report.
    Variant key("QDFX1");
    // The temporary object lives just for this call, and its members still land in the same trace
    // because the hook is not tied to an object.
    MakeRef<clsVexil>()->Export(key);
  };
  std::vector<Variant> arguments{Variant(doc), Variant(bills)};
  const Variant result = MakeRef<clsVexil>()->Invoke(kDispIdInit, InvokeKind::Method, arguments);
  // Drops the references held by the arguments, so that the counts of 1 expected below show that
  // the run state kept nothing.
  arguments.clear();

  EXPECT_TRUE(result.IsEmpty());
  EXPECT_EQ(presenter.loads, 1);
  EXPECT_THAT(trace_, ElementsAre("Init", "Export", "DoEvents", "ExportQDFX2"));
  EXPECT_FALSE(CurrentRunState().mcDoc);
  EXPECT_FALSE(CurrentRunState().mBillArr);
  EXPECT_EQ(CurrentRunState().dialog, nullptr);
  EXPECT_EQ(doc->RefCount(), 1u);
  EXPECT_EQ(bills->RefCount(), 1u);
  // The presenter's value of 1 was visible only while the dialog was loaded; afterwards the read
  // falls back to 0.
  EXPECT_EQ(UnionCheckValue(), 0);
}

TEST_F(ClsVexilTest, InitReleasesEarlierReferencesAndStoresMissingOnesUnchanged) {
  auto earlierDoc = test_host::Project(test_host::Group("old"));
  auto earlierBills = MakeRef<Collection>();
  // Plants references as if from an earlier run, raising both counts to 2. The callback expects 1,
  // so Init must have replaced them before the dialog loads, not after it.
  CurrentRunState().mcDoc = earlierDoc;
  CurrentRunState().mBillArr = earlierBills;
  test_host::TestDialogPresenter presenter;
  test_host::ScopedDialogPresenter installed(presenter);
  auto emptyBills = MakeRef<Collection>();
  presenter.whileLoaded = [&](RunState& run) {
    EXPECT_EQ(earlierDoc->RefCount(), 1u);
    EXPECT_EQ(earlierBills->RefCount(), 1u);
    EXPECT_FALSE(run.mcDoc);
    EXPECT_EQ(run.mBillArr.get(), emptyBills.get());
  };
  // An Empty document is accepted and becomes a null reference, unlike the number 3.5 in the next
  // test, which is a type mismatch.
  Variant missingDoc;  // Empty
  Variant billsArgument(emptyBills);
  MakeRef<clsVexil>()->Init(missingDoc, billsArgument);
  EXPECT_EQ(presenter.loads, 1) << "an empty selection still opens the dialog";
}

// A plain number and an object of the wrong class are both refused as the document with 13, and
// the error passes through Init to its caller.
TEST_F(ClsVexilTest, InitErrorsGoToTheCaller) {
  Variant notADoc(3.5), bills;
  ExpectError([&] { MakeRef<clsVexil>()->Init(notADoc, bills); }, 13, "Type mismatch");
  Variant collectionAsDoc(MakeRef<Collection>());
  ExpectError([&] { MakeRef<clsVexil>()->Init(collectionAsDoc, bills); }, 13, "Type mismatch");
}

// Without a presenter of its own Init shows the built-in window, which needs a display.
TEST_F(ClsVexilTest, InitWithoutADisplayRaises429) {
  // The environment belongs to the process, so the values are kept to be put back. They are copied
  // into strings because the pointer from getenv may not survive the unsetenv that follows.
  std::vector<std::pair<const char*, std::string>> saved;
  for (const char* variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
    if (const char* value = std::getenv(variable)) saved.emplace_back(variable, value);
    unsetenv(variable);
  }
  auto project = test_host::Project(test_host::Group("root"));
  auto selection = MakeRef<Collection>();
  Variant doc(project), bills(selection);
  ExpectError([&] { MakeRef<clsVexil>()->Init(doc, bills); }, 429,
              "cannot show the report dialog: no display (set DISPLAY or WAYLAND_DISPLAY)");
  // Only variables that had a value are set again; the others stay unset, as they were found.
  for (const auto& [variable, value] : saved) setenv(variable, value.c_str(), 1);
  EXPECT_FALSE(CurrentRunState().mcDoc) << "a dialog that never loaded leaves no reference behind";
  EXPECT_FALSE(CurrentRunState().mBillArr);
  EXPECT_EQ(project->RefCount(), 2u);  // this test's and the argument's
  EXPECT_EQ(selection->RefCount(), 2u);
}

// The callback raises while Init is still running. The caller must receive the same number, and a
// count of 2 afterwards shows that the run state let go of the collection on the error path too.
TEST_F(ClsVexilTest, ErrorInsideTheDialogReachesInitsCallerAfterTheUnload) {
  auto bills = MakeRef<Collection>();
  test_host::TestDialogPresenter presenter;
  test_host::ScopedDialogPresenter installed(presenter);
  presenter.whileLoaded = [](RunState&) { automation::errors::Raise(429); };
  Variant doc, billsArgument(bills);
  ExpectError([&] { MakeRef<clsVexil>()->Init(doc, billsArgument); }, 429,
              "ActiveX component can't create object");
  EXPECT_EQ(bills->RefCount(), 2u);  // this test's and the argument's
}

// Returns the bytes from the offset to the end of the file. Binary mode keeps the offset a byte
// count and the "\r\n" endings as written.
std::string ReadFrom(const std::string& path, std::streamoff offset) {
  std::ifstream in(path, std::ios::binary);
  in.seekg(offset);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Opens at the end, so the position is the size. A file that cannot be opened counts as 0, which
// makes ReadFrom return the whole log if the walk is what creates it.
std::streamoff FileSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  return in ? static_cast<std::streamoff>(in.tellg()) : 0;
}

// The walk is depth first and goes on after each error. A is added, then C from the subgroup; "a"
// collides with "A" because keys ignore case (457); X fails when its key is read (5); B is still
// added. That leaves A, C, B and two log lines.
TEST(ClsVexilCollectBillsTest, WalksIntoMBillsAndLogsEachTrappedError) {
  // The log is the component's own, next to libvexil.so; read only what this test appends.
  const std::string log = AppPath() + "/Errlist.log";
  const std::streamoff before = FileSize(log);

  auto object = MakeRef<clsVexil>();
  auto unreadable = test_host::Bill("X");
  unreadable->faults.Fail("Key", 5, "key unreadable in the member walk");
  auto root = test_host::Group("g", {test_host::Bill("A"), test_host::Group("sub", {test_host::Bill("C")}),
                                     test_host::Bill("a"), unreadable, test_host::Bill("B")});
  // The walk is called directly here, not through a generator, so the test supplies the collection
  // it fills.
  clsVexilTestPeer::Bills(*object) = MakeRef<Collection>();
  clsVexilTestPeer::CollectBills(*object, root);

  const auto& bills = clsVexilTestPeer::Bills(*object);
  ASSERT_EQ(bills->Count(), 3);
  EXPECT_EQ(bills->Item(1).ToObjectAs<host::BillItem>()->Key(), "A");
  EXPECT_EQ(bills->Item(2).ToObjectAs<host::BillItem>()->Key(), "C");
  EXPECT_EQ(bills->Item(3).ToObjectAs<host::BillItem>()->Key(), "B");

  const std::string appended = ReadFrom(log, before);
  // The two \S+ stand for date and time, which differ on each run. Both patterns continue this
  // prefix right after the opening parenthesis of Err.
  const std::string stamp = R"("Vexil\.Ver:1\.0\.0 \S+ \S+ clsVexil\.CollectBills\(\) Err\()";
  EXPECT_TRUE(std::regex_search(
      appended,
      std::regex(stamp + R"(457\):This key is already associated with an element of this collection"\r\n)")))
      << appended;
  EXPECT_TRUE(
      std::regex_search(appended, std::regex(stamp + R"(5\):key unreadable in the member walk"\r\n)")))
      << appended;
}

// Asserts first that no dialog is loaded, since the 0 expected here is the answer for exactly that
// state.
TEST(ReportDialogTest, UnionCheckReadsZeroWithoutADialog) {
  ASSERT_EQ(CurrentRunState().dialog, nullptr);
  EXPECT_EQ(UnionCheckValue(), 0);
}

}  // namespace
}  // namespace vexil::component
