#include "app/Tfrmmain.h"
#include "session/Settings.h"
#include "session/Tdm.h"
#include "ui/BoxMessages.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lavinta Güzellik Merkezi Programı"));
    QApplication::setOrganizationName(QStringLiteral("LavGuzellik"));
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    // Qt's own dialogs and buttons in Turkish.
    QTranslator qtTurkish;
    if (qtTurkish.load(QLocale(QLocale::Turkish, QLocale::Turkey), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTurkish);

    Settings settings;
    ui::BoxMessages messages;
    Tdm dm(settings, messages);
    QString error;
    bool created = false;
    if (!dm.open(&error, &created)) {
        messages.error(error);
        return 1;
    }
    if (created)
        messages.information(QStringLiteral("Veritabanı bulunamadığı için yeni ve boş bir veritabanı oluşturuldu:\n%1")
                                 .arg(dm.localPath()));
    Tfrmmain window(dm);
    window.show();
    return app.exec();
}
