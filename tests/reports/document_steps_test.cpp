// The document steps over the real engine and the built templates.
#include "reports/common/document_steps.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "component/app_path.h"
#include "component/run_state.h"
#include "docx/engine.h"
#include "tests/support/failing_word.h"
#include "tests/support/test_host.h"

namespace vexil::reports {
namespace {

using namespace word;  // the Word interface the steps drive

using automation::AutomationError;

// The dialog's merge box as the generators read it.
class MergeBox : public component::ReportDialog {
 public:
  explicit MergeBox(int32_t value) : value_(value) { component::CurrentRunState().dialog = this; }
  ~MergeBox() override { component::CurrentRunState().dialog = nullptr; }
  int32_t UnionCheckValue() const override { return value_; }

 private:
  int32_t value_;
};

// A cell's text without its end-of-cell mark.
std::string CellText(const Ref<Document>& document, int32_t table, int32_t row, int32_t column) {
  std::string text = document->Tables()->Item(table)->Cell(row, column)->Range()->Text();
  while (!text.empty() && (text.back() == '\a' || text.back() == '\r')) text.pop_back();
  return text;
}

std::string StoryText(const Ref<Application>& app, const Ref<Document>& document) {
  document->Activate();
  app->Selection()->WholeStory();
  return app->Selection()->Text();
}

class DocumentStepsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    docx::InstallWord();
    StepFailure failure;
    app_ = NewWordApplication(failure);
    ASSERT_TRUE(app_) << failure.number << " " << failure.description;
  }

  Ref<Document> Template(std::string_view file) {
    StepFailure failure;
    Ref<Document> document = TemplateDocument(app_, TemplatePath(component::AppPath(), file), failure);
    EXPECT_TRUE(document) << file << ": " << failure.number << " " << failure.description;
    return document;
  }

  int32_t TableRows(const Ref<Document>& document) { return document->Tables()->Item(1)->Rows()->Count(); }

  Ref<Application> app_;
};

// Where the block bookmarks stand, in Word's positions: "start" at the first cell of the block,
// "end" at the end of the last cell's text, the paste points just after the table's last row
// (one position for the row's end mark).
TEST_F(DocumentStepsTest, BlockBookmarksStandAtTheBlocksEdges) {
  Ref<Document> analysis = Template(kAnalysisTemplate);
  ASSERT_TRUE(analysis);
  Ref<Table> table = analysis->Tables()->Item(1);
  Ref<Bookmarks> marks = analysis->Bookmarks();
  EXPECT_EQ(marks->Item("start")->Start(), table->Cell(3, 1)->Range()->Start());
  EXPECT_EQ(marks->Item("end")->End(), table->Cell(9, 16)->Range()->End() - 1);
  EXPECT_EQ(marks->Item("end1")->Start(), table->Cell(9, 16)->Range()->End() + 1);
  EXPECT_EQ(marks->Item("end1")->End(), marks->Item("end1")->Start());

  Ref<Document> installation = Template(kInstallationAnalysisTemplate);
  ASSERT_TRUE(installation);
  table = installation->Tables()->Item(1);
  marks = installation->Bookmarks();
  EXPECT_EQ(marks->Item("XM")->Start(), table->Cell(5, 1)->Range()->Start());
  EXPECT_EQ(marks->Item("XM")->End(), table->Cell(6, 21)->Range()->End() - 1);
  EXPECT_EQ(marks->Item("end")->Start(), table->Cell(6, 21)->Range()->End() + 1);
}

TEST(TemplatePathTest, JoinsFolderAndFileWithSlash) {
  EXPECT_EQ(TemplatePath("/usr/lib/vexil", kQuotationSummaryTemplate),
            "/usr/lib/vexil/分部分项工程量清单报价汇总表.rep");
}

// n blocks for every block count: the template's own one and n - 1 pasted directly below it.
TEST_F(DocumentStepsTest, BlockReplicationGivesOneBlockPerEntry) {
  struct Case {
    const char* name;
    int32_t blockCount;
    int32_t pastes;
  };
  for (const Case& c : {Case{"none", 0, 0}, Case{"one", 1, 0}, Case{"three", 3, 2}}) {
    SCOPED_TRACE(c.name);
    Ref<Document> document = Template(kAnalysisTemplate);
    ASSERT_TRUE(document);
    EXPECT_EQ(ReplicateBlock(app_, document, c.blockCount), c.pastes);
    int32_t blocks = std::max(c.blockCount, 1);
    ASSERT_EQ(TableRows(document), 2 + 7 * blocks);
    for (int32_t b = 0; b < blocks; ++b) {
      EXPECT_EQ(CellText(document, 1, 3 + 7 * b, 8), "人工费") << "block " << b + 1;
      EXPECT_EQ(CellText(document, 1, 9 + 7 * b, 8), "堤防费及税金") << "block " << b + 1;
    }
    EXPECT_EQ(document->Tables()->Count(), 1);
    document->Close(false);
  }
}

// The installation analysis copies "XM" through the selection and pastes at "end".
TEST_F(DocumentStepsTest, BillBlockCopiedThroughTheSelectionJoinsTheTable) {
  Ref<Document> document = Template(kInstallationAnalysisTemplate);
  ASSERT_TRUE(document);
  ASSERT_TRUE(CopyBookmarkThroughSelection(app_, document, "XM"));
  EXPECT_EQ(PasteBlocks(app_, document, "end", 3), 2);
  ASSERT_EQ(TableRows(document), 4 + 2 * 3);
  for (int32_t row : {6, 8, 10}) EXPECT_EQ(CellText(document, 1, row, 7), "合计") << "row " << row;
  EXPECT_EQ(CellText(document, 1, 7, 7), "");
}

// Without "start" and "end" the clipboard still holds an earlier copy; pasting it would put that
// content into the template, so nothing is pasted.
TEST_F(DocumentStepsTest, BlockReplicationPastesNothingWhenTheBlockCannotBeCopied) {
  Ref<Document> other = Template(kInstallationAnalysisTemplate);
  ASSERT_TRUE(CopyBookmarkThroughSelection(app_, other, "XM"));
  Ref<Document> document = Template(kInstallationCalculationTemplate);
  ASSERT_TRUE(document);
  EXPECT_FALSE(CopyBlock(document));
  EXPECT_EQ(ReplicateBlock(app_, document, 3), 0);
  EXPECT_EQ(TableRows(document), 6);
}

TEST_F(DocumentStepsTest, HeaderBookmarksReplaceTheirPlaceholder) {
  Ref<Document> document = Template(kAnalysisTemplate);
  ASSERT_TRUE(document);
  component::RunState run;
  run.mcDoc = test_host::Project(test_host::Group("root"), {{"工程名称", "岚澄大厦"}});
  SetProjectName(document, run.mcDoc);
  SetBookmarkText(document, "BillCode", [] { return std::string("020102001001"); });
  SetBookmarkText(document, "BillName", []() -> std::string { throw AutomationError(5, "host failed"); });
  SetBookmarkText(document, "NoSuchBookmark", [] { return std::string("x"); });

  std::string story = StoryText(app_, document);
  EXPECT_NE(story.find("工程名称：岚澄大厦"), std::string::npos) << story;
  EXPECT_NE(story.find("项目编码：020102001001"), std::string::npos) << story;
  EXPECT_NE(story.find("项目名称：—"), std::string::npos) << story;
  EXPECT_FALSE(document->Bookmarks()->Exists("PrjName"));
  EXPECT_TRUE(document->Bookmarks()->Exists("BillName"));
}

// Three bills gathered in the collector: each one's content after the previous one's, and each
// template document closed.
TEST_F(DocumentStepsTest, CollectorAppendKeepsTheBillsInOrder) {
  StepFailure failure;
  Ref<Document> collector = CollectorDocument(app_, failure);
  ASSERT_TRUE(collector) << failure.description;
  EXPECT_TRUE(app_->Visible());
  for (const char* bill : {"清单一", "清单二", "清单三"}) {
    Ref<Document> document = Template(kAnalysisTemplate);
    ASSERT_TRUE(document);
    document->Tables()->Item(1)->Cell(3, 2)->Range()->SetText(bill);
    EXPECT_TRUE(CollectorAppend(app_, document, collector));
    EXPECT_FALSE(document);
  }
  EXPECT_EQ(app_->Documents()->Count(), 1);
  ASSERT_EQ(collector->Tables()->Count(), 3);
  EXPECT_EQ(CellText(collector, 1, 3, 2), "清单一");
  EXPECT_EQ(CellText(collector, 2, 3, 2), "清单二");
  EXPECT_EQ(CellText(collector, 3, 3, 2), "清单三");
}

// In a merge run the report's content goes to the end of the merge document, after what earlier
// reports put there, and the report's own document is closed.
TEST_F(DocumentStepsTest, MergeAppendPutsTheReportAtTheEndOfTheMergeDocument) {
  component::RunState run;
  run.mWordApp = app_;
  run.mUnionDoc = app_->Documents()->Add();
  MergeBox merge(1);
  for (std::string_view file : {kQuotationSummaryTemplate, kInstallationCalculationTemplate}) {
    Ref<Document> own = Template(file);
    ASSERT_TRUE(own);
    EXPECT_TRUE(MergeAppend(app_, own, component::MergeRunOf(run)));
    EXPECT_FALSE(own);
  }
  EXPECT_EQ(app_->Documents()->Count(), 1);
  ASSERT_EQ(run.mUnionDoc->Tables()->Count(), 2);
  EXPECT_EQ(run.mUnionDoc->Tables()->Item(1)->Rows()->Count(), 4);
  EXPECT_EQ(run.mUnionDoc->Tables()->Item(2)->Rows()->Count(), 6);
}

TEST_F(DocumentStepsTest, OutsideAMergeRunTheReportKeepsItsDocument) {
  component::RunState run;
  run.mUnionDoc = app_->Documents()->Add();
  MergeBox merge(0);
  Ref<Document> own = Template(kQuotationSummaryTemplate);
  ASSERT_TRUE(own);
  EXPECT_FALSE(MergeAppend(app_, own, component::MergeRunOf(run)));
  EXPECT_TRUE(own);
  EXPECT_EQ(app_->Documents()->Count(), 2);
  EXPECT_EQ(run.mUnionDoc->Tables()->Count(), 0);
}

TEST_F(DocumentStepsTest, WordApplicationFollowsTheMergeBox) {
  component::RunState run;
  run.mWordApp = app_;
  StepFailure failure;
  {
    MergeBox merge(1);
    EXPECT_EQ(WordApplication(component::MergeRunOf(run), failure), app_);
  }
  {
    MergeBox merge(0);
    Ref<Application> own = WordApplication(component::MergeRunOf(run), failure);
    ASSERT_TRUE(own);
    EXPECT_FALSE(own == app_);
  }
  {
    MergeBox merge(1);
    run.mWordApp = nullptr;
    EXPECT_FALSE(WordApplication(component::MergeRunOf(run), failure));
    EXPECT_EQ(failure.number, automation::errors::kObjectNotSet);
  }
}

// A template that does not open gives no document: ActiveDocument would be the collector, and the
// report would write into it.
TEST_F(DocumentStepsTest, MissingTemplateGivesNoDocument) {
  StepFailure failure;
  Ref<Document> collector = CollectorDocument(app_, failure);
  ASSERT_TRUE(collector);
  EXPECT_FALSE(TemplateDocument(app_, TemplatePath(component::AppPath(), "missing.rep"), failure));
  EXPECT_NE(failure.number, 0);
  EXPECT_FALSE(failure.description.empty());
  EXPECT_EQ(app_->Documents()->Count(), 1);
}

TEST_F(DocumentStepsTest, ActivatedTemplateIsTheDocumentAdded) {
  StepFailure failure;
  Ref<Document> collector = CollectorDocument(app_, failure);
  Ref<Document> document =
      TemplateDocument(app_, TemplatePath(component::AppPath(), kInstallationCalculationTemplate), failure,
                       TemplateTaken::kActivated);
  ASSERT_TRUE(document);
  EXPECT_EQ(app_->ActiveDocument(), document);
  EXPECT_FALSE(document == collector);
}

TEST_F(DocumentStepsTest, ReleaseDropsWordAndTheBills) {
  Ref<automation::Collection> bills = automation::MakeRef<automation::Collection>();
  Ref<Application> app = app_;
  Release(app, bills);
  EXPECT_FALSE(app);
  EXPECT_FALSE(bills);
}

}  // namespace
}  // namespace vexil::reports

namespace vexil::reports {
namespace {

using namespace word;  // the Word interface the steps drive

using testing_support_log = std::shared_ptr<vexil::testing::WordCallLog>;

// The steps over a Word that fails one chosen call: a scenario runs once to find the call's
// number, then again with that call failing.
class DocumentStepsFaultTest : public ::testing::Test {
 protected:
  struct World {
    Ref<Application> app;
    Ref<Document> collector;
    Ref<Document> bill;
    component::RunState run;
  };

  void SetUp() override { docx::InstallWord(); }

  // A collector and one filled bill document, all through the failing wrapper; the log then
  // starts empty, so call numbers count from the step under test.
  World Prepare(const testing_support_log& log) {
    World world;
    StepFailure failure;
    world.app = vexil::testing::WrapFailing(NewWordApplication(failure), log);
    world.collector = CollectorDocument(world.app, failure);
    world.bill = TemplateDocument(world.app, TemplatePath(component::AppPath(), kAnalysisTemplate), failure);
    world.bill->Tables()->Item(1)->Cell(3, 2)->Range()->SetText("楼地面");
    world.run.mWordApp = world.app;
    world.run.mUnionDoc = world.collector;
    log->calls.clear();
    return world;
  }

  // The number of `call` within `step` run on a fresh world, 0 when the step never makes it.
  template <class Step>
  int32_t CallNumber(const std::string& call, Step step) {
    auto log = std::make_shared<vexil::testing::WordCallLog>();
    World world = Prepare(log);
    step(world);
    return log->Find(call);
  }
};

TEST_F(DocumentStepsFaultTest, CollectorAppendPastesNothingAndKeepsTheBillWhenTheCopyFails) {
  auto append = [](World& world) { return CollectorAppend(world.app, world.bill, world.collector); };
  auto log = std::make_shared<vexil::testing::WordCallLog>();
  World world = Prepare(log);
  log->failAt = CallNumber("Selection.Copy", append);
  ASSERT_GT(log->failAt, 0);

  EXPECT_FALSE(append(world));
  EXPECT_EQ(log->Find("Selection.Paste"), 0);
  EXPECT_EQ(log->Find("Document.Close"), 0);
  EXPECT_EQ(world.collector->Tables()->Count(), 0);
  EXPECT_EQ(world.app->Documents()->Count(), 2);  // the bill is still open: nothing is lost
}

TEST_F(DocumentStepsFaultTest, MergeAppendKeepsTheReportOpenWhenThePasteFails) {
  MergeBox merge(1);
  auto append = [](World& world) {
    return MergeAppend(world.app, world.bill, component::MergeRunOf(world.run));
  };
  auto log = std::make_shared<vexil::testing::WordCallLog>();
  World world = Prepare(log);
  log->failAt = CallNumber("Selection.Paste", append);
  ASSERT_GT(log->failAt, 0);

  EXPECT_FALSE(append(world));
  EXPECT_EQ(log->Find("Document.Close"), 0);
  EXPECT_EQ(world.collector->Tables()->Count(), 0);
  EXPECT_EQ(world.app->Documents()->Count(), 2);
}

// A target that cannot be activated leaves the copy's own document active: pasting would put the
// content back into it (at its end, for a merge append) and the close would then discard it.
TEST_F(DocumentStepsFaultTest, AppendsPasteNothingAndKeepTheirDocumentWhenTheTargetCannotBeActivated) {
  MergeBox merge(1);
  const struct {
    const char* name;
    int32_t activation;  // which Document.Activate of the step activates the target
    std::function<bool(World&)> append;
  } cases[] = {
      {"collector append", 1, [](World& w) { return CollectorAppend(w.app, w.bill, w.collector); }},
      {"merge append", 2, [](World& w) { return MergeAppend(w.app, w.bill, component::MergeRunOf(w.run)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto probe = std::make_shared<vexil::testing::WordCallLog>();
    World dry = Prepare(probe);
    c.append(dry);
    int32_t failAt = 0;
    for (int32_t seen = 0, k = 0; k < static_cast<int32_t>(probe->calls.size()) && !failAt; ++k)
      if (probe->calls[static_cast<size_t>(k)] == "Document.Activate" && ++seen == c.activation)
        failAt = k + 1;
    ASSERT_GT(failAt, 0);

    auto log = std::make_shared<vexil::testing::WordCallLog>();
    World world = Prepare(log);
    log->failAt = failAt;
    EXPECT_FALSE(c.append(world));
    EXPECT_EQ(log->Find("Selection.Paste"), 0);
    EXPECT_EQ(log->Find("Document.Close"), 0);
    EXPECT_EQ(world.collector->Tables()->Count(), 0);
    ASSERT_EQ(world.app->Documents()->Count(), 2) << "the bill document is still open";
    EXPECT_EQ(world.app->Documents()->Item(2)->Tables()->Item(1)->Cell(3, 2)->Range()->Text(), "楼地面\r\a")
        << "with its content once";
  }
}

TEST_F(DocumentStepsFaultTest, FailingAddReadsNoActiveDocument) {
  auto log = std::make_shared<vexil::testing::WordCallLog>();
  World world = Prepare(log);
  log->failAt = 2;  // Application.Documents, then Documents.Add(template)
  StepFailure failure;
  EXPECT_FALSE(TemplateDocument(world.app, TemplatePath(component::AppPath(), kAnalysisTemplate), failure));
  EXPECT_EQ(log->calls[1], "Documents.Add(template)");
  EXPECT_EQ(failure.number, vexil::testing::kInjectedFailure);
  EXPECT_EQ(log->Find("Application.ActiveDocument"), 0);
}

// Whichever Word call of a step fails, the step passes over it and returns: each call is a
// statement of its own.
TEST_F(DocumentStepsFaultTest, AFailingCallNeverEscapesAStep) {
  MergeBox merge(1);
  struct Step {
    const char* name;
    std::function<void(World&)> run;
  };
  const std::vector<Step> steps{
      {"block replication", [](World& w) { ReplicateBlock(w.app, w.bill, 3); }},
      {"header bookmark",
       [](World& w) { SetBookmarkText(w.bill, "BillName", [] { return std::string("x"); }); }},
      {"collector append", [](World& w) { CollectorAppend(w.app, w.bill, w.collector); }},
      {"merge append", [](World& w) { MergeAppend(w.app, w.bill, component::MergeRunOf(w.run)); }},
  };
  for (const Step& step : steps) {
    auto probe = std::make_shared<vexil::testing::WordCallLog>();
    World dry = Prepare(probe);
    step.run(dry);
    const int32_t calls = static_cast<int32_t>(probe->calls.size());
    ASSERT_GT(calls, 1) << step.name;
    for (int32_t k = 1; k <= calls; ++k) {
      auto log = std::make_shared<vexil::testing::WordCallLog>();
      World world = Prepare(log);
      log->failAt = k;
      EXPECT_NO_THROW(step.run(world)) << step.name << ", call " << k;
    }
  }
}

}  // namespace
}  // namespace vexil::reports
