// "Yeni" on the institution screen in a process of its own, for the test that ends the session
// while the new centre's file is being prepared.
// Usage: lav-institution-worker SETTINGS   opens the database as the program does, runs "Yeni" on
//                                          the institution screen and prints "copying" once the
//                                          progress shows; after the event loops end it prints the
//                                          last message the screen gave and "ended".
#include "app/CloseAllScreens.h"
#include "app/Tfrmkoop.h"
#include "session/EndOnSignal.h"
#include "session/Settings.h"
#include "session/Tdm.h"
#include "tests/support/RecordingMessages.h"

#include <QAction>
#include <QApplication>
#include <QProgressDialog>
#include <QTimer>
#include <cstdio>

namespace {
void say(const QString& text) {
    std::printf("%s\n", qPrintable(text));
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2)
        return 2;
    EndOnSignal ending;
    QObject::connect(&ending, &EndOnSignal::ending, &closeAllScreens);
    Settings settings(QString::fromLocal8Bit(argv[1]));
    testsupport::RecordingMessages messages;
    Tdm dm(settings, messages);
    QString error;
    if (!dm.open(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    Tfrmkoop screen(dm);
    if (!screen.openTable())
        return 3;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<QProgressDialog*>(w); p && p->isVisible()) {
                watch.stop();
                say(QStringLiteral("copying"));
            }
    });
    QTimer::singleShot(0, &screen, [&] {
        watch.start(10);
        QTimer::singleShot(0, &screen, [&] { screen.action(ui::Command::New)->trigger(); });
        screen.exec();
    });
    const int code = app.exec();
    say(messages.texts().isEmpty() ? QStringLiteral("(no message)") : messages.last());
    say(QStringLiteral("ended"));
    return code;
}
