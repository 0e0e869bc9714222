/*
 * Starts the program: language and signal handling first, then the settings and the database, then
 * the main window and its event loop. The objects live on main's stack and are destroyed in
 * reverse order, so the window goes before the data module it refers to.
 */
#include "app/CloseAllScreens.h"
#include "app/Tfrmmain.h"
#include "app/Turkish.h"
#include "app/WindowPlacement.h"
#include "db/Connection.h"
#include "session/EndOnSignal.h"
#include "session/Settings.h"
#include "session/Tdm.h"
#include "ui/BoxMessages.h"

#include <QApplication>

int main(int argc, char** argv) {
    // Before the first attachment: the engine reads its lock folder once.
    db::useOwnLockFolder();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lavinta Güzellik Merkezi Programı"));
    QApplication::setOrganizationName(QStringLiteral("LavGuzellik"));
    useTurkishLanguage();
    EndOnSignal ending;
    QObject::connect(&ending, &EndOnSignal::ending, &closeAllScreens);

    Settings settings;
    WindowPlacement placement(settings);
    ui::BoxMessages messages;
    Tdm dm(settings, messages);
    QString error;
    bool created = false;
    if (!dm.open(&error, &created)) {
        if (!error.isEmpty() && !ending.endedBy())
            messages.error(error);
        // An ending requested by a signal while the database opens counts as a normal exit,
        // without a message; another failure returns 1.
        return ending.endedBy() ? 0 : 1;
    }
    if (created)
        messages.information(
            QStringLiteral("Veritabanı bulunamadığı için yeni ve boş bir veritabanı oluşturuldu:\n%1")
                .arg(dm.localPath()));
    if (ending.endedBy())
        return 0;
    Tfrmmain window(dm);
    window.show();
    return app.exec();
}
