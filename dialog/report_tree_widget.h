// The Qt face of ReportTree: one row per node, each drawn as a check box, the node's picture
// and its text. A click on the check box reaches the model as ClickCheckBox, a click on the
// picture or text as ClickNode; the space bar ticks the current node as its check box would.
#pragma once

#include <QTreeWidget>

#include "dialog/report_tree.h"

namespace vexil::dialog {

class ReportTreeWidget : public QTreeWidget {
 public:
  ReportTreeWidget(ReportTree& tree, QWidget* parent);
  ~ReportTreeWidget() override;

  // Where a node's parts are drawn, in viewport coordinates; for the model's hit test and for
  // tests that click them.
  QRect CheckBoxRect(int32_t index) const;
  QRect TextRect(int32_t index) const;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ShowNode(int32_t index);
  int32_t NodeAt(const QPoint& position) const;  // 0 for none

  ReportTree& tree_;
  int32_t pressedNode_ = 0;
};

}  // namespace vexil::dialog
