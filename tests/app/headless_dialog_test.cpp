/*
 * Runs the component's Init through ComponentHost with a scripted presenter in place of the
 * window, then checks the member trace and the observer's record of runs and reports. Trace and
 * presenter are installed through component functions, not passed to the host, so the fixture sets
 * them before Init and clears them afterwards.
 */
#include "app/headless_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/component_host.h"
#include "component/cls_vexil.h"
#include "component/run_state.h"

namespace vexil::app {
namespace {

using automation::MakeRef;

class KeyRecorder : public dialog::RunObserver {
 public:
  void RunStarting(bool merge) override { runs.push_back(merge); }
  void ReportStarting(const dialog::TreeNode& node) override { keys.push_back(node.Key); }
  std::vector<bool> runs;
  std::vector<std::string> keys;
};

// The program's host: the component library beside the program, Init through dispatch.
class HeadlessDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    component::SetMemberTrace([this](std::string_view member) { trace.emplace_back(member); });
  }
  // The trace callback holds this fixture's address, so it must be gone before the fixture is.
  void TearDown() override {
    component::SetDialogPresenter(nullptr);
    component::SetMemberTrace(nullptr);
  }
  void Init(DialogScript script) {
    // The presenter lives in this stack frame and is unregistered below before the frame ends.
    HeadlessDialogPresenter presenter(std::move(script), &recorder);
    component::SetDialogPresenter(&presenter);
    host.Init(nullptr, bills);
    component::SetDialogPresenter(nullptr);
  }

  ComponentHost host;
  automation::Ref<automation::Collection> bills = MakeRef<automation::Collection>();
  KeyRecorder recorder;
  std::vector<std::string> trace;
};

TEST_F(HeadlessDialogTest, TicksTheGivenReportsAndRunsThemOnceInCatalogOrder) {
  // The doubled QDFXBJHZ runs once, and after QDFX although it was given first. Members are not
  // named after keys: key QDFX shows up as ExportQDFX1.
  Init({{"QDFXBJHZ", "QDFX", "QDFXBJHZ"}, false, nullptr});
  EXPECT_EQ(trace, (std::vector<std::string>{"Init", "Export", "ExportQDFX1", "Export", "ExportQDFXHZ"}));
  EXPECT_EQ(recorder.runs, std::vector<bool>{false});
  EXPECT_EQ(recorder.keys, (std::vector<std::string>{"QDFX", "QDFXBJHZ"}));
}

TEST_F(HeadlessDialogTest, InitLeavesNoReferencesBehind) {
  // Counted after the fixture made bills, so that object is on both sides of the comparison.
  const int64_t live = automation::Object::LiveObjects();
  Init({{"QDFX1"}, false, nullptr});
  const component::RunState& run = component::CurrentRunState();
  EXPECT_EQ(run.mcDoc, nullptr);
  EXPECT_EQ(run.mBillArr, nullptr);
  EXPECT_EQ(run.dialog, nullptr);
  EXPECT_EQ(bills->RefCount(), 1u) << "only the host's own reference";
  EXPECT_EQ(automation::Object::LiveObjects(), live);
}

TEST_F(HeadlessDialogTest, AHostCallRunsWhileInitHoldsTheRunStateInsteadOfOk) {
  bool held = false;
  // The callback takes the place of OK, so the trace goes from Init straight to ExportQDFX with no
  // Export between.
  Init({{}, false, [&] {
          held = component::CurrentRunState().mBillArr == bills &&
                 component::CurrentRunState().dialog != nullptr;
          host.ExportQDFX();
        }});
  EXPECT_TRUE(held);
  EXPECT_EQ(trace, (std::vector<std::string>{"Init", "ExportQDFX"}));
  EXPECT_TRUE(recorder.runs.empty()) << "OK was not pressed";
}

}  // namespace
}  // namespace vexil::app
