// Qt's own texts in the user's language: the buttons of the message boxes and of the other
// standard widgets come from Qt, in English, unless Qt's translations for the locale are loaded
// (on Debian the package qt6-translations-l10n puts them in Qt's translations folder).
#pragma once

#include <QLocale>
#include <QString>
#include <QTranslator>

namespace vexil::dialog {

// The folder Qt's own translations are read from.
QString QtTranslationsFolder();

// Qt's translations of `locale` installed in the running application for as long as this
// lives. A language Qt has no translation for (English among them) leaves Qt's texts as they
// are. Needs a QCoreApplication.
class QtTranslations {
 public:
  explicit QtTranslations(const QLocale& locale = QLocale::system());
  ~QtTranslations();
  QtTranslations(const QtTranslations&) = delete;
  QtTranslations& operator=(const QtTranslations&) = delete;

 private:
  QTranslator translator_;
  bool installed_ = false;
};

}  // namespace vexil::dialog
