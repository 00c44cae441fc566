#include "dialog/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace vexil::dialog {

QString QtTranslationsFolder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

// "qtbase" holds the texts of Qt's core, GUI and widgets modules, the only ones the window uses.
QtTranslations::QtTranslations(const QLocale& locale) {
  if (!translator_.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), QtTranslationsFolder()))
    return;
  installed_ = QCoreApplication::installTranslator(&translator_);
}

QtTranslations::~QtTranslations() {
  if (installed_) QCoreApplication::removeTranslator(&translator_);
}

}  // namespace vexil::dialog
