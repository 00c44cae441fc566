/*
 * Runs the report selection dialog's logic. Loading fills the tree and enters the dialog in the
 * run state, ticks keep a count that decides whether the merge box is available, and OK runs the
 * ticked reports in tree order. Unloading releases the host's objects, so it has to come after the
 * last report.
 */
#include "dialog/frm_rpt_sel.h"

#include <cassert>

#include "automation/class_registry.h"
#include "automation/dispatch.h"
#include "automation/error.h"
#include "dialog/mdl_dastel_public.h"
#include "reports/common/report_failure.h"
#include "word/word.h"
#include "word_choice/create_application.h"

namespace vexil::dialog {

frmRptSel::frmRptSel(component::RunState& run) : run_(run) {
  tvwListRpt.OnNodeCheck([this](int32_t index) { tvwListRpt_NodeCheck(index); });
  tvwListRpt.OnNodeClick([this](int32_t index) { tvwListRpt_NodeClick(index); });
}

// Unloads a dialog that is still loaded, so the run state does not keep a pointer to a destroyed
// one.
frmRptSel::~frmRptSel() {
  if (loaded_) Form_Unload();
}

void frmRptSel::Form_Load() {
  assert(!loaded_ && "a dialog is loaded once");
  loaded_ = true;
  run_.dialog = this;
  FillReportCatalog(tvwListRpt);
  checkedCount_ = 0;
  StateChanged();
}

void frmRptSel::Form_Unload() {
  // Makes a second unload harmless, such as a repeated Exit click.
  if (!loaded_) return;
  loaded_ = false;
  run_.mBillArr.reset();
  run_.mcDoc.reset();
  if (run_.dialog == this) run_.dialog = nullptr;
  // Called last, when the run state no longer holds the host's objects or this dialog.
  if (unloaded_) unloaded_();
}

void frmRptSel::cmd_Exit_Click() { Form_Unload(); }

void frmRptSel::cmd_All_Click() {
  checkedCount_ = tvwListRpt.Count();
  for (int32_t i = 1; i <= tvwListRpt.Count(); ++i) tvwListRpt.SetChecked(i, true);
  chk_Union.Enabled = true;
  StateChanged();
}

void frmRptSel::cmd_Clear_Click() {
  checkedCount_ = 0;
  for (int32_t i = 1; i <= tvwListRpt.Count(); ++i) tvwListRpt.SetChecked(i, false);
  chk_Union.Value = 0;
  chk_Union.Enabled = false;
  StateChanged();
}

void frmRptSel::tvwListRpt_NodeCheck(int32_t index) {
  CountNode(index);
  ApplyEnablingRule();
}

// A click on the node's text does not tick it, so the tick is flipped here before counting;
// NodeCheck arrives with the tick already changed.
void frmRptSel::tvwListRpt_NodeClick(int32_t index) {
  tvwListRpt.SetChecked(index, !tvwListRpt.Node(index).Checked);
  CountNode(index);
  ApplyEnablingRule();
}

void frmRptSel::ClickUnionBox() {
  if (!chk_Union.Enabled) return;
  chk_Union.Value = chk_Union.Value == 0 ? 1 : 0;
  StateChanged();
}

// Only automation errors are reported here; any other exception passes through to the caller.
void frmRptSel::RunClick(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const automation::AutomationError& error) {
    reports::ReportFailed("frmRptSel",
                          "运行报表时出错 " + std::to_string(error.Number()) + ": " + error.Description());
  }
}

void frmRptSel::cmd_OK_Click() {
  const bool merge = chk_Union.Value != 0;
  if (observer_) observer_->RunStarting(merge);
  // A failing step ends the click, but the merge references still go, in their order.
  try {
    if (merge) {
      run_.mWordApp = word::CreateApplication();
      run_.mUnionDoc = run_.mWordApp->Documents()->Add();
      run_.mWordApp->SetVisible(true);
    }
    RunTickedReports();
  } catch (...) {
    ReleaseMergeReferences();
    throw;
  }
  ReleaseMergeReferences();
  // Reached only when every ticked report ran without an exception; after a failure the observer
  // gets no RunFinished.
  if (observer_) observer_->RunFinished();
}

void frmRptSel::RunTickedReports() {
  const int32_t count = tvwListRpt.Count();
  // Tree nodes are numbered from 1, so the last index is count itself.
  for (int32_t i = 1; i <= count; ++i) {
    const TreeNode& node = tvwListRpt.Node(i);
    if (!node.Checked) continue;
    if (observer_) observer_->ReportStarting(node);
    RunReport(node);
    if (observer_) observer_->ReportFinished(node);
  }
}

// The document goes before the application that created it.
void frmRptSel::ReleaseMergeReferences() {
  run_.mUnionDoc.reset();
  run_.mWordApp.reset();
}

// A new object for each report means that each starts with its own empty bill collection.
void frmRptSel::RunReport(const TreeNode& node) {
  automation::Ref<automation::Dispatch> vexil =
      automation::CreateObjectAs<automation::Dispatch>("Vexil.clsVexil");
  // A named variable, because Export takes its argument by reference and the call receives a
  // pointer to it.
  automation::Variant RptCatalog(node.Key);
  automation::CallByName(*vexil, "Export", automation::InvokeKind::Method, {&RptCatalog, 1});
}

// Must run after the tick has changed, and once per change, since it reads the new state: ticked
// adds one, unticked takes one away.
void frmRptSel::CountNode(int32_t index) { checkedCount_ += tvwListRpt.Node(index).Checked ? 1 : -1; }

// Merging needs at least two reports. Going from one tick to two enables the box; going back to
// one clears and disables it, so a hidden choice cannot carry over into the next OK.
void frmRptSel::ApplyEnablingRule() {
  if (checkedCount_ < 2) {
    chk_Union.Value = 0;
    chk_Union.Enabled = false;
  } else {
    chk_Union.Enabled = true;
  }
  StateChanged();
}

void frmRptSel::StateChanged() const {
  if (stateChanged_) stateChanged_();
}

}  // namespace vexil::dialog
