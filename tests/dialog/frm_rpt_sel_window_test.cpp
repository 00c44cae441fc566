/*
 * Drives the real Qt window around the form with simulated mouse and key events, and compares what
 * the window shows with what the form holds. The fixture loads the form first, then builds and
 * shows the window on it, and waits until it is on screen. One application object serves the
 * fixture's tests, while the free-standing tests create their own if none exists. The later tests
 * open the dialog through Init with its built-in presenter, save a picture of the window and check
 * Qt's own button texts in several languages.
 */
#include "dialog/frm_rpt_sel_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <memory>

#include "automation/class_registry.h"
#include "component/cls_vexil.h"
#include "component/dialog_presenter.h"
#include "component/run_state.h"
#include "dialog/qt_translations.h"
#include "reports/common/report_failure.h"

namespace vexil::dialog {
namespace {

// Keeps the application per suite and the form and window per test, since Qt allows just one
// application object at a time while the dialog state must start fresh.
class WindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so these are
    // static and not locals that vanish when the function returns.
    static int argc = 1;
    static char name[] = "dialog_window_test";
    static char* argv[] = {name, nullptr};
    // A second application object in one process is an error in Qt, so an existing one is used as
    // it is. In that case the pointer stays null and the tear-down has nothing to destroy.
    if (!QApplication::instance()) application_ = std::make_unique<QApplication>(argc, argv);
  }
  static void TearDownTestSuite() { application_.reset(); }

  // The form is loaded before the window is built on it. Waiting for exposure matters because
  // positions and simulated clicks are dependable only once the window is actually shown.
  void SetUp() override {
    form.Form_Load();
    window = std::make_unique<frmRptSelWindow>(form);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }

  // An item view receives its mouse events on the viewport, not on the outer widget, and the
  // rectangle's centre is passed in that same coordinate system.
  void ClickCheckBox(int32_t node) {
    QTest::mouseClick(window->tvwListRpt()->viewport(), Qt::LeftButton, {},
                      window->tvwListRpt()->CheckBoxRect(node).center());
  }
  void ClickText(int32_t node) {
    QTest::mouseClick(window->tvwListRpt()->viewport(), Qt::LeftButton, {},
                      window->tvwListRpt()->TextRect(node).center());
  }
  // Reads the tick from the displayed item and not from the form, so a window that fails to follow
  // the form is noticed. Nodes count from 1 and items from 0, hence the subtraction.
  bool ShownTicked(int32_t node) const {
    return window->tvwListRpt()->topLevelItem(node - 1)->data(0, Qt::CheckStateRole).toInt() == Qt::Checked;
  }

  inline static std::unique_ptr<QApplication> application_;
  // Declared before the window so that it is destroyed after it; the window is built on this form
  // and must not outlive it.
  frmRptSel form{component::CurrentRunState()};
  std::unique_ptr<frmRptSelWindow> window;
};

// A twip is 1/1440 inch, which makes 15 twips to a pixel at 96 dpi: 6420 / 15 = 428 and 4230 / 15
// = 282. Equal minimum and maximum sizes are what make the window fixed.
TEST_F(WindowTest, IsTheFixedCaptionedFormLaidOutFromTwips) {
  EXPECT_EQ(window->windowTitle(), QString::fromUtf8("请选择要打印的报表"));
  EXPECT_EQ(window->size(), QSize(428, 282));  // 6420 x 4230 twips
  EXPECT_EQ(window->minimumSize(), window->maximumSize());
  EXPECT_TRUE(window->isModal());
  EXPECT_FALSE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(window->windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_EQ(window->windowIcon().actualSize(QSize(16, 16)), QSize(16, 16));
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // The Manhattan length adds the horizontal and vertical offsets, so the limit of 2 leaves room
  // for rounding by a pixel in each direction when sizes are odd.
  EXPECT_LE((window->geometry().center() - screen.center()).manhattanLength(), 2) << "centred on the screen";

  EXPECT_EQ(window->tvwListRpt()->geometry(), QRect(0, 0, 325, 281));
  const struct {
    QAbstractButton* control;
    const char* caption;
    QRect pixels;
  } controls[] = {
      {window->cmd_OK(), "确定", {338, 6, 83, 21}},
      {window->cmd_Exit(), "取消", {338, 31, 83, 21}},
      {window->cmd_All(), "全部选择", {338, 80, 83, 21}},
      {window->cmd_Clear(), "取消选择", {338, 105, 83, 21}},
      {window->chk_Union(), "合并打印", {338, 159, 83, 21}},
  };
  for (const auto& c : controls) {
    EXPECT_EQ(c.control->text(), QString::fromUtf8(c.caption));
    EXPECT_EQ(c.control->geometry(), c.pixels) << c.caption;
  }
  // A push button inside a QDialog is auto-default unless told otherwise, and Enter would then
  // press it. Both properties must be off for Enter to do nothing.
  for (QPushButton* button : {window->cmd_OK(), window->cmd_Exit(), window->cmd_All(), window->cmd_Clear()}) {
    EXPECT_FALSE(button->isDefault());
    EXPECT_FALSE(button->autoDefault());
  }
  EXPECT_EQ(window->chk_Union()->toolTip(), QString::fromUtf8("将所有选择的报表合并在同一文档中"));
  EXPECT_FALSE(window->chk_Union()->isEnabled());
  EXPECT_FALSE(window->chk_Union()->isChecked());
}

TEST_F(WindowTest, ShowsTheCatalogInOrderUnticked) {
  ReportTreeWidget* tree = window->tvwListRpt();
  ASSERT_EQ(tree->topLevelItemCount(), 4);
  EXPECT_EQ(tree->topLevelItem(0)->text(0), QString::fromUtf8("岚澄大厦综合单价分析表(装饰工程)"));
  EXPECT_EQ(tree->topLevelItem(3)->text(0), QString::fromUtf8("岚澄大厦工程量清单报价汇总表(安装工程)"));
  for (int32_t node = 1; node <= 4; ++node) EXPECT_FALSE(ShownTicked(node));
  // The decoration is the picture beside the caption; its size is checked because a missing icon
  // would give an empty pixmap.
  EXPECT_EQ(tree->topLevelItem(0)->data(0, Qt::DecorationRole).value<QPixmap>().size(), QSize(16, 16));
}

// Follows the state in both directions: clicks reach the form, and what the form changes by itself
// comes back to the screen. Unticking node 3 drops the count from 2 to 1, so the form clears the
// merge box and the window must show it both unchecked and disabled, although nobody clicked on
// it.
TEST_F(WindowTest, MergeBoxFollowsTheClicks) {
  ClickCheckBox(1);
  EXPECT_TRUE(ShownTicked(1));
  EXPECT_FALSE(window->chk_Union()->isEnabled());
  ClickText(3);
  EXPECT_TRUE(ShownTicked(3));
  EXPECT_EQ(form.mCheckedCount(), 2);
  EXPECT_TRUE(window->chk_Union()->isEnabled());
  EXPECT_FALSE(window->chk_Union()->isChecked());
  QTest::mouseClick(window->chk_Union(), Qt::LeftButton);
  EXPECT_EQ(form.chk_Union.Value, 1);
  EXPECT_TRUE(window->chk_Union()->isChecked());
  ClickCheckBox(3);
  EXPECT_FALSE(ShownTicked(3));
  EXPECT_EQ(form.chk_Union.Value, 0);
  EXPECT_FALSE(window->chk_Union()->isChecked());
  EXPECT_FALSE(window->chk_Union()->isEnabled());

  QTest::mouseClick(window->cmd_All(), Qt::LeftButton);
  for (int32_t node = 1; node <= 4; ++node) EXPECT_TRUE(ShownTicked(node));
  EXPECT_TRUE(window->chk_Union()->isEnabled());
  QTest::mouseClick(window->cmd_Clear(), Qt::LeftButton);
  for (int32_t node = 1; node <= 4; ++node) EXPECT_FALSE(ShownTicked(node));
  EXPECT_EQ(form.mCheckedCount(), 0);
  EXPECT_FALSE(window->chk_Union()->isEnabled());
}

// Item 1 is node 2. Each press must change the tick exactly once: if the view's own key handling
// and the form both toggled it, the tick would end where it began and the count would be wrong.
TEST_F(WindowTest, SpaceTicksTheCurrentNodeAsItsCheckBoxWould) {
  window->tvwListRpt()->setCurrentItem(window->tvwListRpt()->topLevelItem(1));
  QTest::keyClick(window->tvwListRpt(), Qt::Key_Space);
  EXPECT_TRUE(ShownTicked(2));
  EXPECT_EQ(form.mCheckedCount(), 1);
  QTest::keyClick(window->tvwListRpt(), Qt::Key_Space);
  EXPECT_FALSE(ShownTicked(2));
  EXPECT_EQ(form.mCheckedCount(), 0);
}

// A QDialog normally closes on Escape and presses its default button on Enter, so the window has
// to hold back both. Closing it by the title bar's route must still unload the form and clear the
// run state's link to it.
TEST_F(WindowTest, EnterAndEscapeDoNothingWhileTheCloseBoxUnloads) {
  ClickCheckBox(2);
  for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) QTest::keyClick(window.get(), key);
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(form.IsLoaded());
  window->close();
  EXPECT_FALSE(window->isVisible());
  EXPECT_FALSE(form.IsLoaded());
  EXPECT_EQ(component::CurrentRunState().dialog, nullptr);
}

// Hiding the window is not enough; the form behind it must be unloaded as well.
TEST_F(WindowTest, CancelUnloads) {
  QTest::mouseClick(window->cmd_Exit(), Qt::LeftButton);
  EXPECT_FALSE(window->isVisible());
  EXPECT_FALSE(form.IsLoaded());
}

// The reports run on clsVexil objects the runtime creates; the trace names the members entered.
class ReportTrace {
 public:
  // Sets up the factory and the trace for as long as the object lives. The trace callback captures
  // this object's address, so the object must stay in place until its destructor has removed the
  // callback.
  ReportTrace() {
    automation::RegisterClassObject("Vexil.clsVexil", [] {
      return automation::Ref<automation::Object>(automation::MakeRef<component::clsVexil>());
    });
    component::SetMemberTrace([this](std::string_view member) { members.emplace_back(member); });
  }
  ~ReportTrace() {
    component::SetMemberTrace(nullptr);
    automation::RevokeClassObject("Vexil.clsVexil");
  }
  std::vector<std::string> members;
};

// A tick made through the text and one made through the box count alike. Node 1 leads to
// ExportQDFX1 and node 3 to ExportQDFX3, each after its own Export, and both ticks are still shown
// for another run.
TEST_F(WindowTest, OkRunsTheTickedReportsAndStaysOpen) {
  ReportTrace trace;
  ClickText(1);
  ClickCheckBox(3);
  QTest::mouseClick(window->cmd_OK(), Qt::LeftButton);
  EXPECT_EQ(trace.members, (std::vector<std::string>{"Export", "ExportQDFX1", "Export", "ExportQDFX3"}));
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(ShownTicked(1));
  EXPECT_TRUE(ShownTicked(3));
}

// The form passes errors of a run to its caller; here the window is that caller and records the
// failure, because an exception must not escape through Qt's event handling. The recorded reason
// joins the error number and its description.
TEST_F(WindowTest, AFailingRunIsReportedAndTheWindowStaysOpen) {
  ClickCheckBox(2);
  QTest::mouseClick(window->cmd_OK(), Qt::LeftButton);  // no clsVexil can be created
  const std::vector<reports::ReportFailure> failures = reports::TakeReportFailures();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].reason, "运行报表时出错 429: ActiveX component can't create object");
  EXPECT_TRUE(window->isVisible());
}

// Init through the built-in presenter: the window is modal and Init returns only after Cancel.
TEST(BuiltInPresenterTest, InitBlocksInTheWindowUntilCancelAndLeavesNoReferences) {
  // The user's clicks are timed by the application the presenter then finds and uses.
  static int argc = 1;
  static char name[] = "dialog_window_test";
  static char* argv[] = {name, nullptr};
  // Declared ahead of the other objects, so it is destroyed last and Qt is still running while
  // they are cleaned up.
  std::unique_ptr<QApplication> application;
  if (!QApplication::instance()) application = std::make_unique<QApplication>(argc, argv);
  ReportTrace trace;
  auto bills = automation::MakeRef<automation::Collection>();
  // The variant made from bills holds a second reference, which is why the count at the end of the
  // test is 2 and not 1.
  automation::Variant doc, billsArgument(bills);
  bool sawWindow = false;
  std::vector<QMessageBox::Icon> messageIcons;
  // Plays the user from inside the dialog's own event loop, since Init does not return until the
  // window closes. It needs a named std::function because it schedules itself again, and the
  // locals it captures by reference stay alive while Init blocks.
  std::function<void()> user = [&] {
    auto* window = dynamic_cast<frmRptSelWindow*>(QApplication::activeModalWidget());
    // The first call may come before the window is up, so it tries again every 10 milliseconds
    // until the active modal widget is the report window.
    if (!window) return QTimer::singleShot(10, user);
    sawWindow = true;
    EXPECT_EQ(component::CurrentRunState().mBillArr, bills);
    QTest::mouseClick(window->tvwListRpt()->viewport(), Qt::LeftButton, {},
                      window->tvwListRpt()->CheckBoxRect(4).center());
    // Without Word the report says so in a message box over the window; the user closes it.
    QTimer closer;
    // The message box runs its own nested event loop, and the click on OK does not return before
    // it is closed. Only a timer can act in the meantime: it looks for a box on each tick, notes
    // its icon and accepts it.
    QObject::connect(&closer, &QTimer::timeout, [&] {
      if (auto* box = dynamic_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        messageIcons.push_back(box->icon());
        box->accept();
      }
    });
    // Must be running before the click below, or nothing would close the box and the test would
    // hang there.
    closer.start(10);
    QTest::mouseClick(window->cmd_OK(), Qt::LeftButton);
    closer.stop();
    QTest::mouseClick(window->cmd_Exit(), Qt::LeftButton);
  };
  // Queued before Init is called, but it fires only when Init starts processing events.
  QTimer::singleShot(0, user);
  // Passing null selects the built-in presenter, so the real window opens and not one supplied by
  // a test.
  component::SetDialogPresenter(nullptr);
  automation::MakeRef<component::clsVexil>()->Init(doc, billsArgument);
  EXPECT_TRUE(sawWindow);
  EXPECT_EQ(trace.members, (std::vector<std::string>{"Init", "Export", "ExportQDFXHZ"}));
  EXPECT_EQ(messageIcons, std::vector<QMessageBox::Icon>{QMessageBox::Information});
  EXPECT_EQ(component::CurrentRunState().mBillArr, nullptr);
  EXPECT_EQ(component::CurrentRunState().mcDoc, nullptr);
  EXPECT_EQ(component::CurrentRunState().dialog, nullptr);
  // If the run state or the report object still held the collection after Init, the count would be
  // 3 or more.
  EXPECT_EQ(bills->RefCount(), 2u);  // this test's and the argument's
}

// The picture the README shows: two reports ticked, the merge box open to a tick.
TEST_F(WindowTest, Screenshot) {
  ClickCheckBox(1);
  ClickCheckBox(3);
  // The target folder comes from the build as a macro and is created if needed, so the save
  // further down does not fail on a missing directory.
  const QString directory = QString::fromUtf8(VEXIL_ARTIFACT_DIR);
  ASSERT_TRUE(QDir().mkpath(directory));
  const QImage image = window->grab().toImage();
  // A grabbed pixmap is measured in device pixels, so at a ratio of 2 the 428 x 282 window gives
  // an image of 856 x 564.
  EXPECT_EQ(image.size(), QSize(428, 282) * window->devicePixelRatio());
  EXPECT_TRUE(image.save(directory + "/report-dialog.png"));
}

// Debian's translations of Qt's own texts (qt6-translations-l10n), where Qt looks for them.
TEST(QtTranslationsTest, QtsTranslationsFolderHoldsTheChineseTranslations) {
  for (const char* file : {"qtbase_zh_CN.qm", "qtbase_zh_TW.qm"})
    EXPECT_TRUE(QFileInfo::exists(QtTranslationsFolder() + "/" + file))
        << QtTranslationsFolder().toStdString() << "/" << file;
}

// The buttons Qt labels itself (a message box's) speak the locale's language while the
// translations are installed, and English again once they are gone.
TEST(QtTranslationsTest, MessageBoxButtonsSpeakTheLocalesLanguage) {
  static int argc = 1;
  static char name[] = "dialog_window_test";
  static char* argv[] = {name, nullptr};
  std::unique_ptr<QApplication> application;
  if (!QApplication::instance()) application = std::make_unique<QApplication>(argc, argv);
  // Builds a new message box on each call, so its labels come from the translations installed at
  // that moment. Nothing is shown; the two button texts are joined as in "OK|Cancel".
  const auto buttons = [] {
    QMessageBox box(QMessageBox::Information, "", "", QMessageBox::Ok | QMessageBox::Cancel);
    return box.button(QMessageBox::Ok)->text().toStdString() + "|" +
           box.button(QMessageBox::Cancel)->text().toStdString();
  };
  const struct {
    const char* locale;
    const char* buttons;
  } cases[] = {
      {"zh_CN", "确定|取消"}, {"zh_TW", "確定|取消"}, {"de_DE", "OK|Abbrechen"},
      {"en_US", "OK|Cancel"}, {"sw_KE", "OK|Cancel"},  // no translation: Qt's own English
  };
  for (const auto& c : cases) {
    {
      // The inner scope ends the object's life before the next check, and its destructor takes the
      // translations out again. Without that, a language could leak into the following case.
      QtTranslations translations{QLocale(QString::fromLatin1(c.locale))};
      EXPECT_EQ(buttons(), c.buttons) << c.locale;
    }
    // Checked after each locale and not once at the end, so a failure names the locale whose
    // translations stayed behind.
    EXPECT_EQ(buttons(), "OK|Cancel") << "after " << c.locale;
  }
}

}  // namespace
}  // namespace vexil::dialog
