/*
 * Sets the locale first, so numbers and dates are Turkish even if Qt's translation fails to load.
 * The application must already exist, as it owns the translator.
 */
#include "app/Turkish.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool useTurkishLanguage() {
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    QLocale::setDefault(turkish);
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(turkish, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
