/*
 * Builds the report selection window and keeps it in step with a frmRptSel it does not own. A
 * click on a button or the box goes through Run into the model's RunClick, and ShowState then
 * copies chk_Union back to the screen. Closing goes the other way: reject unloads the model, whose
 * unload notification ends the modal loop through done.
 */
#include "dialog/frm_rpt_sel_window.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

#include "dialog/pictures.h"
#include "dialog/twips.h"

namespace vexil::dialog {

namespace {

// Positions and sizes of the form, in twips.
constexpr int kClientWidth = 6420, kClientHeight = 4230;
constexpr int kButtonLeft = 5070, kButtonWidth = 1245, kButtonHeight = 315;

// Every measure in this file is a multiple of 15, so the rounding never moves an edge: 5070 twips
// are exactly 338 pixels.
QRect FromTwips(int left, int top, int width, int height) {
  return {TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height)};
}

QFont DialogFont() {
  QFont font;
  font.setFamilies({"SimSun", "宋体", "WenQuanYi Micro Hei", "Noto Sans CJK SC"});
  font.setPointSize(9);
  return font;
}

}  // namespace

frmRptSelWindow::frmRptSelWindow(frmRptSel& form) : QDialog(nullptr), form_(form) {
  setWindowTitle(QString::fromUtf8(kDialogCaption));
  setWindowIcon(WindowIcon());
  // CustomizeWindowHint switches off the default title bar hints, so the wanted ones are listed
  // again.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                 Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFont(DialogFont());
  setFixedSize(TwipsToPixels(kClientWidth), TwipsToPixels(kClientHeight));
  setModal(true);

  tree_ = new ReportTreeWidget(form_.tvwListRpt, this);
  tree_->setGeometry(FromTwips(0, 0, 4875, 4215));
  ok_ = AddButton("确定", kButtonLeft, 90);
  exit_ = AddButton("取消", kButtonLeft, 465);
  all_ = AddButton("全部选择", kButtonLeft, 1200);
  clear_ = AddButton("取消选择", kButtonLeft, 1575);
  union_ = new QCheckBox(QString::fromUtf8("合并打印"), this);
  union_->setGeometry(FromTwips(kButtonLeft, 2385, kButtonWidth, kButtonHeight));
  union_->setToolTip(QString::fromUtf8("将所有选择的报表合并在同一文档中"));
  setTabOrder(tree_, ok_);
  setTabOrder(ok_, exit_);
  setTabOrder(exit_, all_);
  setTabOrder(all_, clear_);
  setTabOrder(clear_, union_);

  connect(ok_, &QPushButton::clicked, this, [this] { Run([this] { form_.cmd_OK_Click(); }); });
  connect(exit_, &QPushButton::clicked, this, [this] { Run([this] { form_.cmd_Exit_Click(); }); });
  connect(all_, &QPushButton::clicked, this, [this] { Run([this] { form_.cmd_All_Click(); }); });
  connect(clear_, &QPushButton::clicked, this, [this] { Run([this] { form_.cmd_Clear_Click(); }); });
  // The box's own toggling is undone by ShowState: its value is the model's.
  connect(union_, &QCheckBox::clicked, this, [this] { Run([this] { form_.ClickUnionBox(); }); });
  form_.OnStateChanged([this] { ShowState(); });
  form_.OnUnloaded([this] { done(QDialog::Rejected); });
  // The model was loaded before the listeners were set, so its first state is fetched here.
  ShowState();

  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
  }
}

// The listeners capture this window, and the model outlives it: a later unload would call into a
// destroyed object.
frmRptSelWindow::~frmRptSelWindow() {
  form_.OnStateChanged({});
  form_.OnUnloaded({});
}

QPushButton* frmRptSelWindow::AddButton(const char* caption, int left, int top) {
  auto* button = new QPushButton(QString::fromUtf8(caption), this);
  button->setGeometry(FromTwips(left, top, kButtonWidth, kButtonHeight));
  // Push buttons in a QDialog are auto-default, which would let Enter click the focused one.
  button->setAutoDefault(false);
  button->setDefault(false);
  return button;
}

// setChecked emits toggled but not clicked, so this cannot loop back into ClickUnionBox.
void frmRptSelWindow::ShowState() {
  union_->setEnabled(form_.chk_Union.Enabled);
  union_->setChecked(form_.chk_Union.Value != 0);
}

template <class Handler>
void frmRptSelWindow::Run(Handler handler) {
  // The handler may unload the form; done only hides the window, so ShowState still finds its
  // widgets.
  form_.RunClick(handler);
  ShowState();
}

void frmRptSelWindow::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter: event->accept(); return;
    default: QDialog::keyPressEvent(event);
  }
}

void frmRptSelWindow::reject() {
  if (form_.IsLoaded()) {
    form_.Form_Unload();  // calls done() through OnUnloaded
  } else {
    QDialog::reject();
  }
}

}  // namespace vexil::dialog
