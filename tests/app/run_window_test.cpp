// vexil run's session in process: the Qt window on the sample estimate, the user's clicks by
// QTest, the documents of each OK saved by the tracker.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <memory>

#include "app/bill_selection.h"
#include "app/component_host.h"
#include "app/document_tracker.h"
#include "component/dialog_presenter.h"
#include "dialog/frm_rpt_sel_window.h"
#include "dialog/qt_dialog_presenter.h"
#include "docx/engine.h"
#include "estimate/estimate.h"
#include "tests/app/run_program.h"

namespace vexil::app::test {
namespace {

TEST(RunWindowTest, TwoOksInMergeModeGiveTwoMergedDocumentsEachInItsOwnWordInstance) {
  // The user's clicks are timed by the application the presenter then finds and uses.
  static int argc = 1;
  static char name[] = "run_window_test";
  static char* argv[] = {name, nullptr};
  std::unique_ptr<QApplication> application;
  if (!QApplication::instance()) application = std::make_unique<QApplication>(argc, argv);
  docx::InstallWord();
  ScratchFolder out("run");
  auto doc = estimate::LoadEstimate(VEXIL_SOURCE_DIR "/examples/sample-estimate.json");
  auto bills = AllBills(*doc, [](const automation::AutomationError& e) { ADD_FAILURE() << e.Description(); });
  ComponentHost host;
  DocumentTracker tracker(out.Path(), "岚澄大厦", nullptr);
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

}  // namespace
}  // namespace vexil::app::test
