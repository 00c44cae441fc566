// The Qt window of frmRptSel: a fixed-size modal dialog laid out from the form's twips. It
// forwards every click to the model and shows the model's state; it owns no behaviour.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>

#include "dialog/frm_rpt_sel.h"
#include "dialog/report_tree_widget.h"

namespace vexil::dialog {

inline constexpr const char* kDialogCaption = "请选择要打印的报表";

class frmRptSelWindow : public QDialog {
 public:
  // The model must be loaded and outlive the window; the window closes when it unloads.
  explicit frmRptSelWindow(frmRptSel& form);
  ~frmRptSelWindow() override;

  ReportTreeWidget* tvwListRpt() const { return tree_; }
  QPushButton* cmd_OK() const { return ok_; }
  QPushButton* cmd_Exit() const { return exit_; }
  QPushButton* cmd_All() const { return all_; }
  QPushButton* cmd_Clear() const { return clear_; }
  QCheckBox* chk_Union() const { return union_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;  // Enter and Esc are bound to nothing
  void reject() override;                         // the close box unloads the form

 private:
  QPushButton* AddButton(const char* caption, int left, int top);
  void ShowState();
  // A handler's automation error ends the click; the window says so and stays open.
  template <class Handler>
  void Run(Handler handler);

  frmRptSel& form_;
  ReportTreeWidget* tree_;
  QPushButton* ok_;
  QPushButton* exit_;
  QPushButton* all_;
  QPushButton* clear_;
  QCheckBox* union_;
};

}  // namespace vexil::dialog
