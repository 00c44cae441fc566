/*
 * Exercises the report selection dialog, from its tree of four reports up to a merge run against a
 * fake Word. The first tests drive ReportTree and FillReportCatalog alone; the later ones load a
 * frmRptSel over the thread's run state, click on it as a user would, and read back ticks, count
 * and merge box. OkTest puts a counting factory behind "Vexil.clsVexil" and traces member calls;
 * MergeRunTest adds a "Word.Application" factory whose objects write to one event list, so
 * creation and release can be compared as an ordered list of strings. Form_Load has to come before
 * the clicks, and factories and trace must be withdrawn afterwards because they point into the
 * fixture.
 */
#include "dialog/frm_rpt_sel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "automation/class_registry.h"
#include "automation/error.h"
#include "component/cls_vexil.h"
#include "component/run_state.h"
#include "dialog/mdl_dastel_public.h"
#include "reports/common/report_failure.h"
#include "tests/support/recording_message_box.h"
#include "word/word.h"

namespace vexil::dialog {
namespace {

using automation::AutomationError;

TEST(FillReportCatalogTest, AddsTheFourReportsInCatalogOrderWithPictureOne) {
  ReportTree tree;
  FillReportCatalog(tree);
  // Fatal on purpose: with fewer than four nodes the loop below would ask for a node that is not
  // there, and Node raises on that.
  ASSERT_EQ(tree.Count(), 4);
  const std::vector<std::pair<std::string, std::string>> expected{
      {"QDFX", "岚澄大厦综合单价分析表(装饰工程)"},
      {"QDFX1", "岚澄大厦综合单价分析表(安装工程)"},
      {"QDFX2", "岚澄大厦综合单价计算表(安装工程)"},
      {"QDFXBJHZ", "岚澄大厦工程量清单报价汇总表(安装工程)"},
  };
  // Nodes are numbered from 1 and the vector from 0, so node 4 is compared with expected[3].
  for (int32_t i = 1; i <= 4; ++i) {
    const TreeNode& node = tree.Node(i);
    EXPECT_EQ(node.Key, expected[static_cast<size_t>(i - 1)].first);
    EXPECT_EQ(node.Text, expected[static_cast<size_t>(i - 1)].second);
    EXPECT_EQ(node.Image, 1);
    EXPECT_EQ(node.SelectedImage, 1);
    EXPECT_FALSE(node.Checked);
  }
}

// Filling adds to whatever the tree holds, so a caller has to start from an empty tree. On the
// second call the first key, "QDFX", is already present and the call raises; the count staying at
// 4 shows that nothing was added on the way.
TEST(FillReportCatalogTest, DoesNotClearTheTreeSoASecondFillMeetsTheKeysAgain) {
  ReportTree tree;
  FillReportCatalog(tree);
  try {
    FillReportCatalog(tree);
    FAIL() << "duplicate node keys accepted";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), kKeyNotUnique);
    EXPECT_EQ(e.Description(), "Key is not unique in collection");
  }
  EXPECT_EQ(tree.Count(), 4);
}

// SetChecked changes the tick silently, while ClickCheckBox changes it and then reports the node.
// A handler can therefore set ticks itself without being called again for them. ClickNode reports
// a click and leaves the tick as it was.
TEST(ReportTreeTest, OnlyTheUsersCheckBoxClickRaisesNodeCheck) {
  ReportTree tree;
  FillReportCatalog(tree);
  std::vector<int32_t> checks, clicks;
  tree.OnNodeCheck([&](int32_t i) { checks.push_back(i); });
  tree.OnNodeClick([&](int32_t i) { clicks.push_back(i); });
  tree.SetChecked(2, true);
  EXPECT_TRUE(checks.empty());
  tree.ClickCheckBox(3);
  EXPECT_TRUE(tree.Node(3).Checked);
  tree.ClickNode(4);
  EXPECT_FALSE(tree.Node(4).Checked) << "a click on the text leaves the tick to the handler";
  EXPECT_EQ(checks, std::vector<int32_t>{3});
  EXPECT_EQ(clicks, std::vector<int32_t>{4});
}

TEST(ReportTreeTest, NodeOutsideOneToCountIsOutOfBounds) {
  ReportTree tree;
  FillReportCatalog(tree);
  // Four nodes make 1 to 4 the valid range, so 0 and 5 are the nearest index outside on each side.
  for (int32_t index : {0, 5}) {
    try {
      tree.Node(index);
      FAIL() << "index " << index;
    } catch (const AutomationError& e) {
      EXPECT_EQ(e.Number(), kIndexOutOfBounds);
      EXPECT_EQ(e.Description(), "Index out of bounds");
    }
  }
}

// The dialogs run on the thread's own run state, where the generators read the merge box.
class FormTest : public ::testing::Test {
 protected:
  // Declared before form because members are initialised in this order and the form's constructor
  // takes it. It is a reference to state that lives longer than the fixture, so whatever one test
  // leaves there is still present for the next one on the same thread.
  component::RunState& run = component::CurrentRunState();
  frmRptSel form{run};
};

TEST_F(FormTest, LoadShowsTheCatalogUntickedWithTheMergeBoxClearAndDisabled) {
  form.Form_Load();
  EXPECT_EQ(run.dialog, &form);
  EXPECT_EQ(form.tvwListRpt.Count(), 4);
  EXPECT_EQ(form.mCheckedCount(), 0);
  EXPECT_EQ(form.chk_Union.Value, 0);
  EXPECT_FALSE(form.chk_Union.Enabled);
  // Takes no form as argument: it finds the box through the run state, which is why the test also
  // checks that loading has set run.dialog.
  EXPECT_EQ(component::UnionCheckValue(), 0);
}

// One user action on the loaded dialog.
enum class Click { Box1, Box2, Box3, Box4, Text1, Text2, Text3, All, Clear, Union };

// A start-to-end case: the clicks applied to a freshly loaded dialog and the state they must
// leave. The rows follow one rule: the merge box is enabled from two ticks up, and falling below
// two both clears and disables it.
struct ClickSequence {
  const char* name;
  std::vector<Click> clicks;
  std::vector<bool> ticks;  // nodes 1 to 4 afterwards
  int32_t checkedCount;
  int32_t unionValue;
  bool unionEnabled;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in a
// failure instead of the raw bytes of the struct.
void PrintTo(const ClickSequence& c, std::ostream* os) { *os << c.name; }

// Sends each click through the entry point that has the user's side effects. Union goes through
// ClickUnionBox, which ignores the click while the box is disabled; assigning chk_Union.Value, as
// some merge tests do, skips that check.
void Apply(frmRptSel& form, Click click) {
  switch (click) {
    case Click::Box1: return form.tvwListRpt.ClickCheckBox(1);
    case Click::Box2: return form.tvwListRpt.ClickCheckBox(2);
    case Click::Box3: return form.tvwListRpt.ClickCheckBox(3);
    case Click::Box4: return form.tvwListRpt.ClickCheckBox(4);
    case Click::Text1: return form.tvwListRpt.ClickNode(1);
    case Click::Text2: return form.tvwListRpt.ClickNode(2);
    case Click::Text3: return form.tvwListRpt.ClickNode(3);
    case Click::All: return form.cmd_All_Click();
    case Click::Clear: return form.cmd_Clear_Click();
    case Click::Union: return form.ClickUnionBox();
  }
}

class ClickSequenceTest : public ::testing::TestWithParam<ClickSequence> {};

TEST_P(ClickSequenceTest, TicksCountAndMergeBoxFollowTheEnablingRule) {
  const ClickSequence& c = GetParam();
  // Each case has a form of its own, but on the run state shared by the thread; loading it makes
  // it the dialog that UnionCheckValue reads below.
  frmRptSel form(component::CurrentRunState());
  form.Form_Load();
  for (Click click : c.clicks) Apply(form, click);
  std::vector<bool> ticks;
  // Built from the tree's own count, so a missing or extra node shows up as a vector of another
  // length.
  for (int32_t i = 1; i <= form.tvwListRpt.Count(); ++i) ticks.push_back(form.tvwListRpt.Node(i).Checked);
  EXPECT_EQ(ticks, c.ticks);
  EXPECT_EQ(form.mCheckedCount(), c.checkedCount);
  EXPECT_EQ(form.chk_Union.Value, c.unionValue);
  EXPECT_EQ(form.chk_Union.Enabled, c.unionEnabled);
  // The value seen through the run state has to agree with the one on the form, since the
  // generators read the former.
  EXPECT_EQ(component::UnionCheckValue(), c.unionValue);
}

using C = Click;
// In UntickClearsAndDisablesEvenWhenTicked, Box1 and Box3 bring the count to 2 and enable the
// merge box, Union sets it to 1, and the second Box3 drops the count to 1, so the box ends at 0
// and disabled. TextAndBoxClicksCountTogether gets there by mixed clicks: Text1 and Box2 count to
// 2, Union ticks, Text2 unticks node 2 again. The names become test name suffixes, so they have to
// be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Dialog, ClickSequenceTest,
    ::testing::Values(
        ClickSequence{"NothingTicked", {}, {false, false, false, false}, 0, 0, false},
        ClickSequence{
            "OneTickLeavesTheMergeBoxDisabled", {C::Box2}, {false, true, false, false}, 1, 0, false},
        ClickSequence{
            "DisabledMergeBoxTakesNoClick", {C::Box2, C::Union}, {false, true, false, false}, 1, 0, false},
        ClickSequence{
            "TwoTicksEnableTheMergeBoxClear", {C::Box1, C::Box3}, {true, false, true, false}, 2, 0, true},
        ClickSequence{"MergeBoxTickedWithTwoTicks",
                      {C::Box1, C::Box3, C::Union},
                      {true, false, true, false},
                      2,
                      1,
                      true},
        ClickSequence{"UntickClearsAndDisablesEvenWhenTicked",
                      {C::Box1, C::Box3, C::Union, C::Box3},
                      {true, false, false, false},
                      1,
                      0,
                      false},
        ClickSequence{"ThirdTickKeepsTheMergeTick",
                      {C::Box1, C::Box3, C::Union, C::Box4},
                      {true, false, true, true},
                      3,
                      1,
                      true},
        ClickSequence{
            "AllTicksEveryNodeAndEnablesWithoutTicking", {C::All}, {true, true, true, true}, 4, 0, true},
        ClickSequence{
            "AllKeepsAMergeTick", {C::Box1, C::Box2, C::Union, C::All}, {true, true, true, true}, 4, 1, true},
        ClickSequence{"ClearUnticksAndClearsTheMergeBox",
                      {C::All, C::Union, C::Clear},
                      {false, false, false, false},
                      0,
                      0,
                      false},
        ClickSequence{"UntickAfterAllCountsDown", {C::All, C::Box4}, {true, true, true, false}, 3, 0, true},
        ClickSequence{
            "TickAfterClearCountsUp", {C::All, C::Clear, C::Box1}, {true, false, false, false}, 1, 0, false},
        ClickSequence{"ClickOnTextTicksAndCounts", {C::Text1}, {true, false, false, false}, 1, 0, false},
        ClickSequence{"SecondClickOnTextUnticksAndCountsDown",
                      {C::Text1, C::Text1},
                      {false, false, false, false},
                      0,
                      0,
                      false},
        ClickSequence{"TextAndBoxClicksCountTogether",
                      {C::Text1, C::Box2, C::Union, C::Text2},
                      {true, false, false, false},
                      1,
                      0,
                      false},
        ClickSequence{
            "TextClicksEnableTheMergeBox", {C::Text1, C::Text3}, {true, false, true, false}, 2, 0, true}),
    [](const ::testing::TestParamInfo<ClickSequence>& info) { return std::string(info.param.name); });

TEST_F(FormTest, UnloadReleasesTheRunStateAndTheDialog) {
  run.mBillArr = automation::MakeRef<automation::Collection>();
  automation::Collection* bills = run.mBillArr.get();
  // With this extra reference the collection outlives the unload and its count can still be read.
  // Exactly 1 afterwards means the run state gave up its share, and gave it up once; the Release
  // at the end of the test then frees it.
  bills->AddRef();  // a host's own reference
  form.Form_Load();
  bool unloaded = false;
  form.OnUnloaded([&] { unloaded = true; });
  // Exit is used here rather than Form_Unload, so the test also shows that the button leads to the
  // unload and its notification.
  form.cmd_Exit_Click();
  EXPECT_TRUE(unloaded);
  EXPECT_FALSE(form.IsLoaded());
  EXPECT_EQ(run.mBillArr, nullptr);
  EXPECT_EQ(run.mcDoc, nullptr);
  EXPECT_EQ(run.dialog, nullptr);
  EXPECT_EQ(bills->RefCount(), 1u);
  // With no dialog on the run state the merge value reads as 0, which is the single-report mode.
  EXPECT_EQ(component::UnionCheckValue(), 0);
  bills->Release();
}

// Objects that note their release, to show the order in which the unload lets them go.
class ReleaseNote : public automation::Object {
 public:
  // Keeps a reference to the caller's vector, so the vector has to outlive the object.
  ReleaseNote(std::vector<std::string>& released, std::string name)
      : released_(released), name_(std::move(name)) {}
  // Written from the destructor, so the entry appears when the last reference goes, not when some
  // holder merely drops its own.
  ~ReleaseNote() override { released_.push_back(name_); }

 private:
  std::vector<std::string>& released_;
  std::string name_;
};

// Stands in for the open project. The unload asks it for nothing, so null answers are enough; what
// counts is the moment of its destruction.
class NotedProject : public host::ProjectDoc {
 public:
  explicit NotedProject(std::vector<std::string>& released) : released_(released) {}
  ~NotedProject() override { released_.push_back("mcDoc"); }
  automation::Ref<host::BillGroup> RootGroup() override { return nullptr; }
  automation::Ref<host::ProjectInfo> Info() override { return nullptr; }

 private:
  std::vector<std::string>& released_;
};

TEST_F(FormTest, UnloadReleasesTheBillsBeforeTheDocument) {
  std::vector<std::string> released;
  run.mcDoc = automation::MakeRef<NotedProject>(released);
  run.mBillArr = automation::MakeRef<automation::Collection>();
  // The note sits inside the collection, and the temporary reference is gone at the end of this
  // statement. From then on the collection holds the last one, so "mBillArr" is logged when the
  // collection lets its items go.
  run.mBillArr->Add(automation::Variant(automation::MakeRef<ReleaseNote>(released, "mBillArr")));
  form.Form_Load();
  form.Form_Unload();
  EXPECT_EQ(released, (std::vector<std::string>{"mBillArr", "mcDoc"}));
}

// OK runs the ticked reports on clsVexil objects the runtime creates, one per report.
class OkTest : public FormTest {
 protected:
  // Every creation through the class name is counted and yields a new clsVexil, and the trace
  // collects the names of the members called. Loading the form comes last, so each test starts
  // with the catalog shown and nothing ticked.
  void SetUp() override {
    automation::RegisterClassObject("Vexil.clsVexil", [this] {
      ++created;
      return automation::Ref<automation::Object>(automation::MakeRef<component::clsVexil>());
    });
    component::SetMemberTrace([this](std::string_view member) { trace.emplace_back(member); });
    form.Form_Load();
  }
  // Both callbacks capture this fixture and would refer to a destroyed object if they stayed
  // installed.
  void TearDown() override {
    component::SetMemberTrace(nullptr);
    automation::RevokeClassObject("Vexil.clsVexil");
  }

  int created = 0;
  std::vector<std::string> trace;
};

TEST_F(OkTest, NothingTickedRunsNoReport) {
  form.cmd_OK_Click();
  EXPECT_EQ(created, 0);
  EXPECT_TRUE(trace.empty());
}

TEST_F(OkTest, RunsTheTickedReportsInCatalogOrderEachOnAFreshObjectReleasedAfterwards) {
  // Taken after the form is loaded, so equality later means the run itself left no object alive.
  const int64_t live = automation::Object::LiveObjects();
  // Node 4 is ticked before node 2 so that click order and catalog order differ.
  form.tvwListRpt.ClickNode(4);
  form.tvwListRpt.ClickCheckBox(2);
  form.cmd_OK_Click();
  EXPECT_EQ(created, 2);
  // Node 2 comes first although it was ticked last. The member names do not mirror the tree keys:
  // node 2 has key QDFX1 and runs ExportQDFX2, node 4 has key QDFXBJHZ and runs ExportQDFXHZ.
  EXPECT_EQ(trace, (std::vector<std::string>{"Export", "ExportQDFX2", "Export", "ExportQDFXHZ"}));
  EXPECT_EQ(automation::Object::LiveObjects(), live) << "each clsVexil is released when its Export returns";
  EXPECT_EQ(run.mWordApp, nullptr);
  EXPECT_EQ(run.mUnionDoc, nullptr);

  trace.clear();
  form.cmd_OK_Click();
  // Two reports with two trace entries each, Export and the member it leads to.
  EXPECT_EQ(trace.size(), 4u) << "the dialog stays open, its ticks unchanged, for another run";
  EXPECT_TRUE(form.IsLoaded());
  EXPECT_EQ(form.mCheckedCount(), 2);
}

TEST_F(OkTest, ErrorsOfTheRunGoToTheCaller) {
  // Without a registered factory the creation of the first report object fails with 429. The
  // handler is called directly here, not through RunClick, so the error arrives in the test.
  automation::RevokeClassObject("Vexil.clsVexil");
  form.cmd_All_Click();
  try {
    form.cmd_OK_Click();
    FAIL() << "a clsVexil that cannot be created went unnoticed";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), 429);
  }
  EXPECT_TRUE(form.IsLoaded());
}

// What the views run every click through: an automation error ends the click with a message
// and a recorded failure, and the dialog stays loaded; anything else is not the dialog's to keep.
TEST_F(OkTest, AClickEndedByAnAutomationErrorIsShownAndRecorded) {
  (void)reports::TakeReportFailures();  // what the reports of earlier tests left
  testing::RecordingMessageBox box;
  // The box is a local object, so the service has to be reset to null before the test ends.
  automation::SetMessageBoxService(&box);
  automation::RevokeClassObject("Vexil.clsVexil");
  form.cmd_All_Click();
  form.RunClick([this] { form.cmd_OK_Click(); });
  automation::SetMessageBoxService(nullptr);

  const std::vector<reports::ReportFailure> failures = reports::TakeReportFailures();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].report, "frmRptSel");
  EXPECT_EQ(failures[0].reason, "运行报表时出错 429: ActiveX component can't create object");
  // The user is shown the same text that is recorded, so one string covers both.
  EXPECT_EQ(box.Prompts(), std::vector<std::string>{failures[0].reason});
  EXPECT_TRUE(form.IsLoaded());
  // A std::logic_error passes through RunClick to the caller and leaves no recorded failure. The
  // earlier take had emptied the list, so the check below sees this click alone.
  EXPECT_THROW(form.RunClick([] { throw std::logic_error("a bug"); }), std::logic_error);
  EXPECT_TRUE(reports::TakeReportFailures().empty());
}

// A Word that records what the merge run asks of it, and when its objects are released.
struct WordEvents {
  // One log for all the fakes and the run observer, in the order things happen; that common order
  // is what the merge tests compare.
  std::vector<std::string> log;
};

// Answers what a merge run without real reports needs. The members for content raise 438, so a run
// that reached into the document would fail the test rather than continue on an invented answer.
class RecordingDocument : public word::Document {
 public:
  explicit RecordingDocument(WordEvents& events) : events_(events) {}
  ~RecordingDocument() override { events_.log.push_back("document released"); }
  std::string Name() override { return "文档1"; }
  automation::Ref<word::Bookmarks> Bookmarks() override { automation::errors::Raise(438); }
  automation::Ref<word::Tables> Tables() override { automation::errors::Raise(438); }
  automation::Ref<word::Range> Range(int32_t, int32_t) override { automation::errors::Raise(438); }
  void Activate() override { events_.log.push_back("Activate"); }
  void Close(bool) override { events_.log.push_back("Close"); }

 private:
  WordEvents& events_;
};

// The two Add overloads log different texts, which lets a test tell a blank merge document from
// one opened on a template.
class RecordingDocuments : public word::Documents {
 public:
  explicit RecordingDocuments(WordEvents& events) : events_(events) {}
  int32_t Count() override { return 0; }
  automation::Ref<word::Document> Item(int32_t) override { automation::errors::Raise(5941); }
  automation::Ref<word::Document> Add() override {
    events_.log.push_back("Documents.Add()");
    return automation::MakeRef<RecordingDocument>(events_);
  }
  automation::Ref<word::Document> Add(std::string_view templatePath) override {
    events_.log.push_back("Documents.Add(" + std::string(templatePath) + ")");
    return automation::MakeRef<RecordingDocument>(events_);
  }

 private:
  WordEvents& events_;
};

class RecordingApplication : public word::Application {
 public:
  explicit RecordingApplication(WordEvents& events) : events_(events) {}
  ~RecordingApplication() override { events_.log.push_back("application released"); }
  // A new collection on each call, holding nothing but the log reference; it keeps neither the
  // application nor a document alive, so it cannot shift the release order under test.
  automation::Ref<word::Documents> Documents() override {
    return automation::MakeRef<RecordingDocuments>(events_);
  }
  automation::Ref<word::Document> ActiveDocument() override { automation::errors::Raise(4248); }
  automation::Ref<word::Selection> Selection() override { automation::errors::Raise(438); }
  bool Visible() override { return visible_; }
  void SetVisible(bool visible) override {
    visible_ = visible;
    events_.log.push_back(visible ? "Visible = True" : "Visible = False");
  }

 private:
  WordEvents& events_;
  bool visible_ = false;
};

// The fixture is its own run observer, so the start and end of a run land in the same log as
// Word's events. SetUp builds on the loaded form of OkTest, and TearDown undoes things in the
// opposite order.
class MergeRunTest : public OkTest, public RunObserver {
 protected:
  void SetUp() override {
    OkTest::SetUp();
    automation::RegisterClassObject("Word.Application", [this] {
      events.log.push_back("Word started");
      return automation::Ref<automation::Object>(automation::MakeRef<RecordingApplication>(events));
    });
    form.SetRunObserver(this);
  }
  void TearDown() override {
    automation::RevokeClassObject("Word.Application");
    OkTest::TearDown();
  }
  void RunStarting(bool merge) override { events.log.push_back(merge ? "run: merge" : "run: single"); }
  void RunFinished() override { events.log.push_back("run finished"); }

  WordEvents events;
};

TEST_F(MergeRunTest, StartsWordWithABlankVisibleDocumentAndReleasesTheDocumentFirst) {
  // Set directly because nothing is ticked and a click on the disabled box would be ignored. With
  // no report to run, the log shows the bare frame of a merge run.
  form.chk_Union.Value = 1;  // any value but 0 is merge mode
  form.cmd_OK_Click();
  // Releasing the document before the application is part of the contract, and "run finished"
  // comes after both, so an observer is told once the references are gone.
  EXPECT_EQ(events.log,
            (std::vector<std::string>{"run: merge", "Word started", "Documents.Add()", "Visible = True",
                                      "document released", "application released", "run finished"}));
  EXPECT_EQ(run.mWordApp, nullptr);
  EXPECT_EQ(run.mUnionDoc, nullptr);
  EXPECT_EQ(form.chk_Union.Value, 1) << "the merge choice stays for the next run";
  EXPECT_TRUE(form.IsLoaded());
}

TEST_F(MergeRunTest, TheMergeReferencesAreHeldWhileTheTickedReportsRunAndEachOkStartsItsOwnWord) {
  std::vector<bool> heldDuringReports;
  // Takes the place of the trace set in SetUp. It samples both references at each Export, the
  // moment at which a report would need them.
  component::SetMemberTrace([&](std::string_view member) {
    if (member == "Export") heldDuringReports.push_back(run.mWordApp && run.mUnionDoc);
  });
  form.tvwListRpt.ClickCheckBox(1);
  form.tvwListRpt.ClickCheckBox(2);
  form.ClickUnionBox();
  ASSERT_EQ(form.chk_Union.Value, 1);
  form.cmd_OK_Click();
  form.cmd_OK_Click();
  // Two ticked reports in two OK runs give four samples.
  EXPECT_EQ(heldDuringReports, std::vector<bool>(4, true));
  EXPECT_EQ(std::count(events.log.begin(), events.log.end(), "Word started"), 2);
  EXPECT_EQ(std::count(events.log.begin(), events.log.end(), "Documents.Add()"), 2);
  EXPECT_EQ(form.mCheckedCount(), 2);
  EXPECT_EQ(form.chk_Union.Value, 1);
}

TEST_F(MergeRunTest, AFailingReportStillLetsTheMergeDocumentAndWordGoInTheirOrder) {
  automation::RevokeClassObject("Vexil.clsVexil");
  form.cmd_All_Click();
  form.ClickUnionBox();
  try {
    form.cmd_OK_Click();
    FAIL() << "a clsVexil that cannot be created went unnoticed";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), 429);
  }
  EXPECT_EQ(run.mWordApp, nullptr);
  EXPECT_EQ(run.mUnionDoc, nullptr);
  // Compared with a run that succeeds, "run finished" is absent: the observer is not told of an
  // end when the run stops with an error. The two releases still happen, and in the same order.
  EXPECT_EQ(events.log,
            (std::vector<std::string>{"run: merge", "Word started", "Documents.Add()", "Visible = True",
                                      "document released", "application released"}));
}

TEST_F(MergeRunTest, WithoutTheMergeBoxNoWordIsStarted) {
  form.cmd_All_Click();
  form.cmd_OK_Click();
  EXPECT_EQ(events.log.front(), "run: single");
  // This entry is the blank document a merge run opens, so none of them means that no merge
  // document was made.
  EXPECT_EQ(std::count(events.log.begin(), events.log.end(), "Documents.Add()"), 0);
}

// The box's value is a number: 1 as the user ticks it, but 2 (greyed) and -1 (True) set by a
// host are not 0 either, and start the merge run as well.
TEST_F(MergeRunTest, EveryValueButZeroIsMergeMode) {
  for (const int32_t value : {2, -1}) {
    SCOPED_TRACE(value);
    // Each value needs an empty log, or front() would still show the entry of the previous round.
    events.log.clear();
    form.chk_Union.Value = value;
    form.cmd_OK_Click();
    // Fatal, because front() on an empty vector is undefined behaviour.
    ASSERT_FALSE(events.log.empty());
    EXPECT_EQ(events.log.front(), "run: merge");
    EXPECT_EQ(std::count(events.log.begin(), events.log.end(), "Word started"), 1);
  }
}

}  // namespace
}  // namespace vexil::dialog
