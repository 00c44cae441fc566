// Saving: deterministic bytes, atomic writes that never replace a file unless asked, clear errors.
#include <sys/resource.h>

#include <csignal>

#include "tests/docx/engine_fixture.h"
#include "tests/support/fixed_document_date.h"
#include "word_choice/create_application.h"

namespace vexil::docx::testing {
namespace {

// Fills a page made from the template and pastes it into a new document through the application's
// one Selection. That Selection follows the active document: the page is active after Add, so it
// is copied first, and the collector must be activated before the paste or the content would land
// in the page again.
Ref<word::Document> Build(const Ref<word::Application>& app, const std::string& templatePath) {
  auto collector = app->Documents()->Add();
  auto page = app->Documents()->Add(templatePath);
  page->Tables()->Item(1)->Cell(1, 1)->Range()->SetText("值");
  app->Selection()->WholeStory();
  app->Selection()->Copy();
  collector->Activate();
  app->Selection()->Paste();
  page->Close(false);
  return collector;
}

TEST_F(EngineTest, SameOperationsGiveByteIdenticalFiles) {
  const vexil::testing::FixedDocumentDate date;
  std::string templatePath = WriteFixture(Table({Row({"a", "b"})}, 2) + Para()).string();
  std::string first = SerializeDocument(Build(app, templatePath));
  // A second application starts from nothing, so equal bytes also show that no state of the first
  // one reaches the file.
  std::string second = SerializeDocument(Build(word::CreateApplication(), templatePath));
  EXPECT_EQ(first, second);
  // Two equally wrong files would also compare equal, so the content is checked too.
  EXPECT_EQ(DocumentView::FromBytes(first).CellText(1, 1, 1), "值");
}

// A large document was seconds of silence while it was saved: the host is told each stage.
TEST_F(EngineTest, SaveTellsEachStageAsItStarts) {
  auto doc = Open(Table({Row({"a"})}, 1) + Para());
  std::vector<SaveStage> stages;
  const std::filesystem::path path = folder / "out.docx";
  // The callback looks at the disk at every stage: the file must not exist under its final name
  // until kDone, not even when kWritingFile is announced.
  SaveDocument(doc, path, SaveOptions{Overwrite::kNever, SavedFields::kKept, [&](SaveStage stage) {
                                        EXPECT_EQ(std::filesystem::exists(path), stage == SaveStage::kDone);
                                        stages.push_back(stage);
                                      }});
  EXPECT_EQ(stages, (std::vector<SaveStage>{SaveStage::kWritingParts, SaveStage::kPacking,
                                            SaveStage::kWritingFile, SaveStage::kDone}));
}

TEST_F(EngineTest, SaveWritesAFileTheEngineReadsBackAndNeverReplacesUnlessAsked) {
  auto doc = Open(Table({Row({"a"})}, 1) + Para());
  std::filesystem::path path = folder / "out.docx";
  SaveDocument(doc, path, Overwrite::kNever);
  EXPECT_EQ(DocumentView::Open(path).CellText(1, 1, 1), "a");

  doc->Tables()->Item(1)->Cell(1, 1)->Range()->SetText("b");
  // Error 58 is "File already exists"; the read that follows shows that the refused save left the
  // old content, "a", in place.
  EXPECT_WORD_ERROR(SaveDocument(doc, path, Overwrite::kNever), 58);
  EXPECT_EQ(DocumentView::Open(path).CellText(1, 1, 1), "a");
  SaveDocument(doc, path, Overwrite::kReplace);
  EXPECT_EQ(DocumentView::Open(path).CellText(1, 1, 1), "b");
  // No temporary file is left behind.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    files += entry.path().extension() != ".docx";
  EXPECT_EQ(files, 0);
}

TEST_F(EngineTest, SaveReportsMissingAndUnwritableFolders) {
  auto doc = app->Documents()->Add();
  // Error 76, "Path not found", tells a folder that does not exist from one that exists but
  // refuses the write, which gives 75 below.
  EXPECT_WORD_ERROR(SaveDocument(doc, folder / "missing" / "out.docx", Overwrite::kNever), 76);
  if (::geteuid() != 0) {  // root may write anywhere
    std::filesystem::create_directory(folder / "locked");
    // Read and execute without write: the folder can be entered and listed, but no file can be
    // created in it.
    std::filesystem::permissions(folder / "locked",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_WORD_ERROR(SaveDocument(doc, folder / "locked" / "out.docx", Overwrite::kNever), 75);
    std::filesystem::permissions(folder / "locked", std::filesystem::perms::owner_all);
  }
}

TEST_F(EngineTest, SaveReportsAFullDiskAndLeavesNoPartialFile) {
  auto doc = app->Documents()->Add();
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  // Writing past the size limit raises SIGXFSZ, which ends the process by default. Ignored, it
  // lets the write fail with an error the save can report, so this must come before the limit is
  // lowered.
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit tiny = saved;
  // Only the soft limit changes. The hard limit stays as it was, so an unprivileged process can
  // raise the soft one again afterwards.
  tiny.rlim_cur = 100;  // bytes: the write of the package fails as on a full disk
  ::setrlimit(RLIMIT_FSIZE, &tiny);
  try {
    SaveDocument(doc, folder / "out.docx", Overwrite::kNever);
    ADD_FAILURE() << "saved";
  } catch (const automation::AutomationError& e) {
    // Error 61 is "Disk full".
    EXPECT_EQ(e.Number(), 61);
    EXPECT_THAT(e.Description(), ::testing::HasSubstr("out.docx"));
  }
  ::setrlimit(RLIMIT_FSIZE, &saved);
  // The handler comes back only after the limit has been lifted, so no write meets the low limit
  // with the signal's default action in force.
  std::signal(SIGXFSZ, previous);
  // An empty folder rules out both a truncated out.docx and a leftover temporary file.
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

}  // namespace
}  // namespace vexil::docx::testing
