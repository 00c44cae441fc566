/*
 * Turns a message box request into a blocking Qt one: the style picks the icon and the UTF-8 texts
 * become QStrings.
 */
#include "dialog/qt_message_box.h"

#include <QApplication>
#include <QMessageBox>

namespace vexil::dialog {

namespace {

// The icon bits of a message box style.
QMessageBox::Icon IconOf(int32_t style) {
  // The mask keeps the icon bits alone: style 52 is 48 + 4, so 52 & 0x70 gives 48 and the warning
  // icon.
  switch (style & 0x70) {
    case 16: return QMessageBox::Critical;
    case 32: return QMessageBox::Question;
    case 48: return QMessageBox::Warning;
    case automation::vbInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

void QtMessageBox::Show(std::string_view prompt, int32_t style, std::string_view title) {
  QMessageBox box(IconOf(style), FromUtf8(title), FromUtf8(prompt), QMessageBox::Ok,
                  QApplication::activeWindow());
  box.exec();
}

}  // namespace vexil::dialog
