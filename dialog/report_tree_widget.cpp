/*
 * Mirrors the model in a QTreeWidget and sends the user's input back to it. A tick makes a round
 * trip: the click goes to the model, the model reports the change, and ShowNode rewrites the row.
 * Drawing and hit testing both take their rectangles from NodeGeometry, so a change of layout
 * belongs there. Rows count from 0 and nodes from 1, hence the + 1 and - 1 at each crossing.
 */
#include "dialog/report_tree_widget.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "dialog/mdl_dastel_public.h"
#include "dialog/pictures.h"

namespace vexil::dialog {

namespace {

constexpr int kMargin = 3;
constexpr int kCheckBoxSize = 13;
constexpr int kRowHeight = 20;

// The parts of one node's row, left to right.
struct NodeGeometry {
  QRect checkBox, picture, text;

  // QRect::right() is left + width - 1, so each part starts at right() + 1 plus the margin. In a
  // row 20 high at (0, 0) the check box starts at (3, 4), the picture at (19, 2) and the text at x
  // = 38.
  NodeGeometry(const QRect& row, const QFontMetrics& metrics, const QString& label) {
    const int middle = row.top() + row.height() / 2;
    checkBox = QRect(row.left() + kMargin, middle - kCheckBoxSize / 2, kCheckBoxSize, kCheckBoxSize);
    picture = QRect(checkBox.right() + 1 + kMargin, middle - kPictureSize / 2, kPictureSize, kPictureSize);
    text = QRect(picture.right() + 1 + kMargin, row.top() + 1, metrics.horizontalAdvance(label) + 2 * kMargin,
                 row.height() - 2);
  }
};

class NodeDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // Draws the row without the base class, whose own layout would not match the hit test. The
  // highlight covers the text rectangle, not the whole row.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QString label = index.data(Qt::DisplayRole).toString();
    const NodeGeometry geometry(option.rect, option.fontMetrics, label);
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();

    QStyleOptionButton box;
    box.rect = geometry.checkBox;
    box.state =
        QStyle::State_Enabled |
        (index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, option.widget);

    painter->drawPixmap(geometry.picture, index.data(Qt::DecorationRole).value<QPixmap>());

    const bool selected = option.state & QStyle::State_Selected;
    if (selected) painter->fillRect(geometry.text, option.palette.highlight());
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(geometry.text, Qt::AlignCenter, label);
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const NodeGeometry geometry(QRect(0, 0, 0, kRowHeight), option.fontMetrics, index.data().toString());
    // A label 60 pixels wide has a text rectangle from 38 to 103, so the hint is 107 wide. The
    // height grows beyond 20 when the font needs more.
    return {geometry.text.right() + 1 + kMargin, std::max(kRowHeight, option.fontMetrics.height() + 4)};
  }
};

}  // namespace

ReportTreeWidget::ReportTreeWidget(ReportTree& tree, QWidget* parent) : QTreeWidget(parent), tree_(tree) {
  setHeaderHidden(true);
  setRootIsDecorated(false);
  setColumnCount(1);
  setItemDelegate(new NodeDelegate(this));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (int32_t i = 1; i <= tree_.Count(); ++i) ShowNode(i);
  // The model keeps one listener: a second widget on the same tree would take this one's place.
  tree_.OnChanged([this](int32_t index) { ShowNode(index); });
}

// The listener captures this, so it must go before the widget does; the tree has to outlive the
// widget.
ReportTreeWidget::~ReportTreeWidget() { tree_.OnChanged({}); }

// Serves new and changed nodes alike: rows are added until index exists, then the row is filled
// again from the model.
void ReportTreeWidget::ShowNode(int32_t index) {
  while (topLevelItemCount() < index) addTopLevelItem(new QTreeWidgetItem(this));
  const TreeNode& node = tree_.Node(index);
  QTreeWidgetItem* item = topLevelItem(index - 1);
  item->setText(0, QString::fromStdString(node.Text));
  item->setData(0, Qt::CheckStateRole, node.Checked ? Qt::Checked : Qt::Unchecked);
  // The image list holds one picture; every node shows it, selected or not.
  if (node.Image == kReportPicture) item->setData(0, Qt::DecorationRole, ReportPicture());
  // Not user-checkable: the tick changes only through the model.
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
}

QRect ReportTreeWidget::CheckBoxRect(int32_t index) const {
  const QModelIndex row = indexFromItem(topLevelItem(index - 1));
  return NodeGeometry(visualRect(row), fontMetrics(), row.data().toString()).checkBox;
}

QRect ReportTreeWidget::TextRect(int32_t index) const {
  const QModelIndex row = indexFromItem(topLevelItem(index - 1));
  return NodeGeometry(visualRect(row), fontMetrics(), row.data().toString()).text;
}

int32_t ReportTreeWidget::NodeAt(const QPoint& position) const {
  const QModelIndex row = indexAt(position);
  return row.isValid() ? row.row() + 1 : 0;
}

void ReportTreeWidget::mousePressEvent(QMouseEvent* event) {
  pressedNode_ = event->button() == Qt::LeftButton ? NodeAt(event->position().toPoint()) : 0;
  QTreeWidget::mousePressEvent(event);
}

void ReportTreeWidget::mouseReleaseEvent(QMouseEvent* event) {
  // Qt finishes its own release handling first, as the handlers called below may run for long or
  // change the tree.
  QTreeWidget::mouseReleaseEvent(event);
  const QPoint position = event->position().toPoint();
  const int32_t node = NodeAt(position);
  // A click counts when press and release fall on the same node. The exchange clears the pressed
  // node, so one press gives at most one click.
  if (event->button() != Qt::LeftButton || node == 0 || node != std::exchange(pressedNode_, 0)) return;
  // The picture's place does not depend on the label, so an empty one does for its rectangle. A
  // click in the gaps between the parts reaches no handler.
  if (CheckBoxRect(node).contains(position)) {
    tree_.ClickCheckBox(node);
  } else if (TextRect(node).contains(position) ||
             NodeGeometry(visualRect(indexAt(position)), fontMetrics(), "").picture.contains(position)) {
    tree_.ClickNode(node);
  }
}

// A double click is two clicks to the tree; it neither expands nor edits anything here.
void ReportTreeWidget::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void ReportTreeWidget::keyPressEvent(QKeyEvent* event) {
  // Returns without the base class, so that Qt does not act on the space bar as well.
  if (event->key() == Qt::Key_Space && currentItem()) {
    tree_.ClickCheckBox(indexOfTopLevelItem(currentItem()) + 1);
    return;
  }
  QTreeWidget::keyPressEvent(event);
}

}  // namespace vexil::dialog
