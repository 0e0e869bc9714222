#include "app/Tfrmmain.h"
#include "app/Turkish.h"
#include "session/Settings.h"
#include "session/Tdm.h"
#include "ui/BoxMessages.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lavinta Güzellik Merkezi Programı"));
    QApplication::setOrganizationName(QStringLiteral("LavGuzellik"));
    useTurkishLanguage();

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
        messages.information(
            QStringLiteral("Veritabanı bulunamadığı için yeni ve boş bir veritabanı oluşturuldu:\n%1")
                .arg(dm.localPath()));
    Tfrmmain window(dm);
    window.show();
    return app.exec();
}
