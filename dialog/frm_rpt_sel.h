// frmRptSel: the report selection dialog, without a toolkit. A view (the Qt window, or the
// headless program) feeds it the user's input and shows its state; the handlers here are the
// whole behaviour of the dialog.
//
// Loading puts the catalog into the tree and makes this the run state's dialog; unloading
// releases the run state's mBillArr, then mcDoc. The handlers trap no errors: an automation
// error (Word not starting, a failing Export) goes to the caller.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "component/run_state.h"
#include "dialog/report_tree.h"

namespace vexil::dialog {

// A two-state check box as the dialog's code sees it.
struct CheckBox {
  int32_t Value = 0;  // 0 clear, 1 ticked
  bool Enabled = false;
};

// Told about the reports of each OK click, for a host that wants to follow them (which
// documents a report left open, progress). Every callback runs inside the click.
class RunObserver {
 public:
  virtual ~RunObserver() = default;
  virtual void RunStarting(bool /*merge*/) {}  // before the merge document is created
  virtual void ReportStarting(const TreeNode&) {}
  virtual void ReportFinished(const TreeNode&) {}  // after Export returned and its object was released
  virtual void RunFinished() {}                    // after mUnionDoc and mWordApp were released
};

class frmRptSel : public component::ReportDialog {
 public:
  // The dialog reads and releases the given run state; it must outlive the dialog.
  explicit frmRptSel(component::RunState& run);
  frmRptSel(const frmRptSel&) = delete;
  frmRptSel& operator=(const frmRptSel&) = delete;
  ~frmRptSel() override;  // unloads a dialog that is still loaded

  // What the report generators read: chk_Union's value.
  int32_t UnionCheckValue() const override { return chk_Union.Value; }

  ReportTree tvwListRpt;
  CheckBox chk_Union;
  int32_t mCheckedCount() const { return checkedCount_; }
  bool IsLoaded() const { return loaded_; }

  // Event handlers.
  void Form_Load();
  void Form_Unload();  // never refused
  void cmd_Exit_Click();
  void cmd_All_Click();
  void cmd_Clear_Click();
  void cmd_OK_Click();
  void tvwListRpt_NodeCheck(int32_t index);
  void tvwListRpt_NodeClick(int32_t index);

  // The user's click on chk_Union: flips it when enabled; a disabled box takes no clicks.
  void ClickUnionBox();

  // How a view runs a handler for a click: an automation error the handler raises ends the
  // click, the user is told ("运行报表时出错 N: text" in a message box, recorded as a failed
  // report, reports::ReportFailed) and the dialog stays as the handler left it. Any other
  // exception goes to the caller.
  void RunClick(const std::function<void()>& handler);

  void SetRunObserver(RunObserver* observer) { observer_ = observer; }  // not owned; may be null
  // For a view: the merge box or the count changed, or the dialog was unloaded.
  void OnStateChanged(std::function<void()> listener) { stateChanged_ = std::move(listener); }
  void OnUnloaded(std::function<void()> listener) { unloaded_ = std::move(listener); }

 private:
  void CountNode(int32_t index);
  void ApplyEnablingRule();
  void RunTickedReports();
  void RunReport(const TreeNode& node);  // Export on a fresh clsVexil, released on return
  void ReleaseMergeReferences();
  void StateChanged() const;

  component::RunState& run_;
  int32_t checkedCount_ = 0;
  bool loaded_ = false;
  RunObserver* observer_ = nullptr;
  std::function<void()> stateChanged_;
  std::function<void()> unloaded_;
};

}  // namespace vexil::dialog
