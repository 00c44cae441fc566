// vexil run's session in process: the Qt window on the sample estimate, the user's clicks by
// QTest, the documents of each OK saved by the tracker and listed in a message box.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/bill_selection.h"
#include "app/command_line.h"
#include "app/component_host.h"
#include "component/dialog_presenter.h"
#include "dialog/frm_rpt_sel_window.h"
#include "dialog/qt_dialog_presenter.h"
#include "documents/document_tracker.h"
#include "docx/engine.h"
#include "estimate/estimate.h"
#include "tests/app/run_program.h"

namespace vexil::app::test {
namespace {

// The user's clicks are timed by the application the presenter then finds and uses.
void EnsureApplication() {
  static int argc = 1;
  static char name[] = "run_window_test";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);  // lives as long as the process
}

// A message box the window showed: its text, and the output folder's files when it came up.
struct ShownMessage {
  std::string text;
  std::vector<std::string> files;
};

// While it lives, every message box that comes up is noted and closed with its OK button.
class MessageBoxReader {
 public:
  MessageBoxReader(const ScratchFolder& out, std::vector<ShownMessage>& shown) {
    QObject::connect(&timer_, &QTimer::timeout, [&out, &shown] {
      auto* box = dynamic_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      QAbstractButton* ok = box->button(QMessageBox::Ok);
      shown.push_back({box->text().toStdString(), out.Files()});
      if (ok) ok->click();
      else box->reject();
    });
    timer_.start(10);
  }

 private:
  QTimer timer_;
};

TEST(RunWindowTest, TwoOksInMergeModeGiveTwoMergedDocumentsEachInItsOwnWordInstance) {
  EnsureApplication();
  docx::InstallWord();
  ScratchFolder out("run");
  auto doc = estimate::LoadEstimate(VEXIL_SOURCE_DIR "/examples/sample-estimate.json");
  auto bills = AllBills(*doc, [](const LeftOutBill& bill) { ADD_FAILURE() << bill.Text(); });
  ComponentHost host;
  documents::DocumentTracker tracker(out.Path(), "岚澄大厦", nullptr);
  dialog::QtDialogPresenter presenter(&tracker);
  component::SetDialogPresenter(&presenter);
  const size_t instancesBefore = docx::LiveApplications().size();

  std::function<void()> user = [&] {
    auto* window = dynamic_cast<dialog::frmRptSelWindow*>(QApplication::activeModalWidget());
    if (!window) return QTimer::singleShot(10, user);
    QTest::mouseClick(window->cmd_All(), Qt::LeftButton);
    QTest::mouseClick(window->chk_Union(), Qt::LeftButton);
    QTest::mouseClick(window->cmd_OK(), Qt::LeftButton);
    QTest::mouseClick(window->cmd_OK(), Qt::LeftButton);
    window->close();
  };
  QTimer::singleShot(0, user);
  host.Init(doc, bills);
  component::SetDialogPresenter(nullptr);

  EXPECT_EQ(out.Files(), (std::vector<std::string>{"岚澄大厦合并打印 (2).docx", "岚澄大厦合并打印.docx"}));
  EXPECT_TRUE(tracker.Failures().empty()) << tracker.Failures().front();
  const std::vector<docx::LiveApplication> instances = docx::LiveApplications();
  ASSERT_EQ(instances.size(), instancesBefore + 2) << "one Word instance per merge run";
  for (size_t i = instancesBefore; i < instances.size(); ++i) {
    EXPECT_TRUE(instances[i].visible);
    EXPECT_TRUE(instances[i].documents.empty()) << "saved documents are closed";
  }
  EXPECT_EQ(bills->RefCount(), 1u) << "Init left no reference to the selection behind";
  EXPECT_EQ(doc->RefCount(), 1u) << "nor to the project";
}

// The lines of a message, the files after the first line in sorted order (the box lists them in
// the order they were saved).
std::vector<std::string> SortedLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  if (!lines.empty()) std::sort(lines.begin() + 1, lines.end());
  return lines;
}

std::vector<std::string> Listed(const ScratchFolder& out, const std::vector<std::string>& files) {
  std::vector<std::string> lines{"已保存 " + std::to_string(files.size()) + " 个文件："};
  for (const std::string& file : files) lines.push_back((out.Path() / file).string());
  std::sort(lines.begin() + 1, lines.end());
  return lines;
}

// vexil run as the program runs it: after each OK, the files it saved are listed, with their
// full paths, in a message box over the window, and nothing is shown for an OK that saved nothing.
TEST(RunWindowTest, EachOkListsTheFilesItSavedInAMessageBox) {
  EnsureApplication();
  ScratchFolder out("run-saved");
  std::ostringstream output, errors;
  CommandLine commandLine(output, errors);
  AddRunCommand(commandLine);
  std::vector<ShownMessage> shown;
  MessageBoxReader reader(out, shown);

  std::function<void()> user = [&] {
    auto* window = dynamic_cast<dialog::frmRptSelWindow*>(QApplication::activeModalWidget());
    if (!window) return QTimer::singleShot(10, user);
    QTest::mouseClick(window->cmd_OK(), Qt::LeftButton);  // nothing ticked
    QTest::mouseClick(window->cmd_All(), Qt::LeftButton);
    QTest::mouseClick(window->cmd_OK(), Qt::LeftButton);
    QTest::mouseClick(window->chk_Union(), Qt::LeftButton);
    QTest::mouseClick(window->cmd_OK(), Qt::LeftButton);
    window->close();
  };
  QTimer::singleShot(0, user);
  const std::string estimate = VEXIL_SOURCE_DIR "/examples/sample-estimate.json";
  const std::string folder = out.Path().string();
  const char* argv[] = {"vexil", "run", estimate.c_str(), "--select-all", "--out", folder.c_str()};
  ASSERT_EQ(commandLine.Run(6, argv), 0) << errors.str();

  const std::vector<std::string> all = out.Files();
  ASSERT_EQ(all.size(), 5u);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].files.size(), 4u) << "four reports, each its own document";
  EXPECT_EQ(SortedLines(shown[0].text), Listed(out, shown[0].files));
  std::vector<std::string> merged;
  for (const std::string& file : all)
    if (std::find(shown[0].files.begin(), shown[0].files.end(), file) == shown[0].files.end())
      merged.push_back(file);
  EXPECT_EQ(SortedLines(shown[1].text), Listed(out, merged));
}

}  // namespace
}  // namespace vexil::app::test
