// A program start in a process of its own, for the tests that signal or kill it.
// Usage: lav-start-worker start SETTINGS   opens the database as the program does (a question about
//                                          a missing file is answered yes), prints "opened"
//        lav-start-worker card SETTINGS    opens the database, saves one change on a record screen,
//                                          leaves a second change pending in a modal run of the
//                                          screen and prints "ready"; after the event loops end it
//                                          prints "closed" when the screen was closed with its edit
//                                          discarded, and "attached" when the connection still reads
#include "app/CloseAllScreens.h"
#include "session/EndOnSignal.h"
#include "session/Settings.h"
#include "session/Tdm.h"
#include "tests/support/RecordingMessages.h"
#include "ui/RecordScreen.h"

#include <QApplication>
#include <QSqlQuery>
#include <QTimer>
#include <cstdio>

namespace {
void say(const char* text) {
    std::printf("%s\n", text);
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3)
        return 2;
    EndOnSignal ending;
    QObject::connect(&ending, &EndOnSignal::ending, &closeAllScreens);
    const QByteArray mode = argv[1];
    Settings settings(QString::fromLocal8Bit(argv[2]));
    testsupport::RecordingMessages messages;
    messages.answerNext(true);
    Tdm dm(settings, messages);
    QString error;
    if (!dm.open(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    if (mode == "start") {
        say("opened");
        return 0;
    }
    if (mode != "card")
        return 2;

    ui::RecordScreen screen(
        dm.database(), messages,
        {.table = QStringLiteral("GRUPTANIM"),
         .keyColumn = QStringLiteral("SIRA"),
         .columns = {QStringLiteral("SIRA"), QStringLiteral("GRUPAD"), QStringLiteral("ACIKLAMA")},
         .orderBy = QStringLiteral("SIRA")});
    if (!screen.load() || !screen.dataset().locate(1))
        return 3;
    screen.dataset().setValue(QStringLiteral("GRUPAD"), QStringLiteral("KAYDEDİLDİ"));
    if (!screen.save())
        return 3;
    screen.dataset().setValue(QStringLiteral("GRUPAD"), QStringLiteral("KAYDEDİLMEDİ"));
    screen.dataset().setValue(QStringLiteral("ACIKLAMA"), QStringLiteral("yarım"));
    QTimer::singleShot(0, &screen, [&] {
        QTimer::singleShot(0, [] { say("ready"); });
        screen.exec();
    });
    const int code = app.exec();
    // The screen was closed as the user closes it: the pending edit discarded.
    if (!screen.isVisible() && screen.dataset().state() == ui::Dataset::State::Browse &&
        screen.dataset().value(QStringLiteral("GRUPAD")).toString() == QStringLiteral("KAYDEDİLDİ"))
        say("closed");
    // The engine must not have dropped the attachment on the signal.
    QSqlQuery q(dm.database());
    if (q.exec(QStringLiteral("SELECT COUNT(*) FROM GRUPTANIM")) && q.next())
        say("attached");
    return code;
}
