/*
 * Sets up the program's fonts and language in one pass over the application object.
 * useTurkishLanguage runs the font step first, so the fonts and the default locale are in place
 * even when the translation cannot be loaded. Both functions act on the running QApplication,
 * which must exist before either is called and before the first window takes its fonts.
 */
#include "app/Turkish.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void useLegibleFonts() {
    const auto unhinted = [](QFont font) {
        font.setHintingPreference(QFont::PreferNoHinting);
        return font;
    };
    // The classes Qt gives the platform theme's fonts to; each keeps its own family and size.
    static const char* const themed[] = {"QMenu",
                                         "QMenuBar",
                                         "QMenuItem",
                                         "QMessageBox",
                                         "QLabel",
                                         "QTipLabel",
                                         "QStatusBar",
                                         "QMdiSubWindowTitleBar",
                                         "QDockWidgetTitle",
                                         "QPushButton",
                                         "QCheckBox",
                                         "QRadioButton",
                                         "QToolButton",
                                         "QAbstractItemView",
                                         "QListView",
                                         "QHeaderView",
                                         "QListBox",
                                         "QComboMenuItem",
                                         "QComboLineEdit",
                                         "QSmallFont",
                                         "QMiniFont",
                                         "QGroupBox",
                                         "QTabBar",
                                         "QLineEdit",
                                         "QTextEdit",
                                         "QPlainTextEdit"};
    // All class fonts are read before anything is set: setting the default font drops the fonts
    // kept per class, so a later read would return the default's family and size for each of them.
    QList<std::pair<const char*, QFont>> fonts;
    for (const char* name : themed)
        fonts.append({name, unhinted(QApplication::font(name))});
    QApplication::setFont(unhinted(QApplication::font()));
    for (const auto& [name, font] : std::as_const(fonts))
        QApplication::setFont(font, name);
}

bool useTurkishLanguage() {
    useLegibleFonts();
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    QLocale::setDefault(turkish);
    // The application owns the translator, which must outlive this function because Qt looks texts
    // up in it while the program runs. One that failed to load is deleted here.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(turkish, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
