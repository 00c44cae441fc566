/*
 * Plays the script on the dialog's model in the order a user would: load, ticks, merge box, OK,
 * exit. A host call replaces everything between load and exit.
 */
#include "app/headless_dialog.h"

#include <cassert>

namespace vexil::app {

void HeadlessDialogPresenter::ShowModal(component::RunState& run) {
  dialog::frmRptSel form(run);
  form.SetRunObserver(observer_);
  form.Form_Load();
  if (script_.hostCall) {
    script_.hostCall();
    form.cmd_Exit_Click();
    return;
  }
  for (const std::string& key : script_.reports) {
    const int32_t index = form.tvwListRpt.IndexOf(key);
    assert(index != 0 && "report keys are checked against the catalog before the run");
    // A click toggles the box, so a key given twice must not click again and untick its report.
    if (!form.tvwListRpt.Node(index).Checked) form.tvwListRpt.ClickCheckBox(index);
  }
  // Follows the ticks, because the box is enabled only once enough reports are ticked.
  if (script_.merge) {
    assert(form.chk_Union.Enabled && "--merge is checked to have two reports before the run");
    form.ClickUnionBox();
  }
  form.cmd_OK_Click();
  form.cmd_Exit_Click();
}

}  // namespace vexil::app
