// What the document steps build, saved and opened by the other readers: a collector document of
// three bills (blocks replicated, headers filled) and a merge document of two reports.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "component/app_path.h"
#include "component/run_state.h"
#include "docx/engine.h"
#include "reports/common/document_steps.h"
#include "tests/support/scratch_root.h"

#ifndef VEXIL_READERS_SCRIPT
#error "VEXIL_READERS_SCRIPT must name open_in_readers.py"
#endif

namespace vexil::reports {
namespace {

using namespace word;  // the Word interface the steps drive

// Stands in for a dialog whose merge box is ticked, for as long as the object lives. MergeAppend
// moves a report into the merge document only when this value says so; with 0 it returns false and
// the report keeps its own document.
class MergeBox : public component::ReportDialog {
 public:
  MergeBox() { component::CurrentRunState().dialog = this; }
  // Resets the pointer to null, not to an earlier dialog, so two of these must not overlap.
  ~MergeBox() override { component::CurrentRunState().dialog = nullptr; }
  int32_t UnionCheckValue() const override { return 1; }
};

class DocumentStepsReadersTest : public ::testing::Test {
 protected:
  // Word has to be installed before an application can be created.
  void SetUp() override {
    docx::InstallWord();
    StepFailure failure;
    app_ = NewWordApplication(failure);
    ASSERT_TRUE(app_) << failure.description;
    folder_ = vexil::testing::ScratchRoot() / "steps";
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // The failure details are dropped here, so callers must check the result for null.
  Ref<Document> Template(std::string_view file) {
    StepFailure failure;
    return TemplateDocument(app_, TemplatePath(component::AppPath(), file), failure);
  }

  std::string Save(const Ref<Document>& document, const char* name) {
    std::filesystem::path path = folder_ / name;
    docx::SaveDocument(document, path, docx::Overwrite::kReplace);
    return path.string();
  }

  Ref<Application> app_;
  std::filesystem::path folder_;
};

// The arguments pass through a shell: each needs its own quotes, or the | inside it would start a
// pipe. The result is 0 when the script succeeds.
int RunReaders(const std::string& arguments) {
  std::string command = std::string("/usr/bin/python3 ") + VEXIL_READERS_SCRIPT + " " + arguments;
  return std::system(command.c_str());
}

TEST_F(DocumentStepsReadersTest, GatheredAndMergedDocumentsOpenElsewhere) {
  StepFailure failure;
  Ref<Document> collector = CollectorDocument(app_, failure);
  ASSERT_TRUE(collector) << failure.description;
  for (const char* bill : {"楼地面一", "楼地面二", "楼地面三"}) {
    Ref<Document> document = Template(kAnalysisTemplate);
    ASSERT_TRUE(document);
    // Two blocks mean one paste below the template's own block.
    ReplicateBlock(app_, document, 2);
    SetBookmarkText(document, "BillName", [&] { return std::string(bill); });
    // Row 10 exists only after the replication: two heading rows, then seven per block, so the
    // second block starts at 3 + 7 = 10.
    document->Tables()->Item(1)->Cell(10, 2)->Range()->SetText(bill);
    // A successful append closes the bill's document and clears the reference, hence a new
    // template on each pass.
    ASSERT_TRUE(CollectorAppend(app_, document, collector));
  }
  const std::string gathered = Save(collector, "gathered.docx");

  component::RunState run;
  run.mUnionDoc = app_->Documents()->Add();
  MergeBox merge;
  for (std::string_view file : {kQuotationSummaryTemplate, kInstallationAnalysisTemplate}) {
    Ref<Document> own = Template(file);
    ASSERT_TRUE(own);
    SetBookmarkText(own, "PrjName", [] { return std::string("岚澄大厦"); });
    ASSERT_TRUE(MergeAppend(app_, own, component::MergeRunOf(run)));
  }
  const std::string merged = Save(run.mUnionDoc, "merged.docx");

  // Each bill and each report starts a page of its own.
  EXPECT_EQ(RunReaders("'" + gathered + "|楼地面三|3' '" + merged + "|岚澄大厦|2'"), 0);
}

}  // namespace
}  // namespace vexil::reports
