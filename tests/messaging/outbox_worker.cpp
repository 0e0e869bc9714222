// A program with an outbox sender, as each workstation's program has one, for the tests that need
// senders in processes of their own (two workstations on one outbox, a program killed while it
// sends). It attaches to the database, unlocks the first account with this workstation's password,
// optionally queues a pass of its own, prints "ready <sender id> <pass number>" and sends until it
// is ended by a signal.
//
//   outbox_worker --database host/port:/path --settings file [--queue N [--watched] [--pause ms]]

#include "db/Connection.h"
#include "messaging/OutboxSender.h"
#include "messaging/OutboxStore.h"
#include "messaging/SmsStore.h"
#include "session/EndOnSignal.h"
#include "session/SecretStore.h"
#include "session/Settings.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

using namespace messaging;

namespace {

// What the command line asks for beyond plain sending. With queued at 0 the worker adds no pass of
// its own and sends only what it finds in the outbox; watched and pauseMs then have no effect.
struct Options {
    int queued = 0;
    bool watched = false;
    int pauseMs = 0;
};

// Needs the named connection to be open already, and leaves it to the caller to close. Returns 1
// with a line on stderr when there is no usable account, the sender does not start or the pass
// cannot be queued, and 0 once the event loop has ended.
int sendUntilEnded(QCoreApplication& app, Settings& settings, SecretStore& secrets, const QString& connection,
                   const Options& options) {
    // With false, Qt hands back the existing connection without trying to open it again.
    const QSqlDatabase db = QSqlDatabase::database(connection, false);
    std::optional<SmsAccount> account;
    bool calledOff = false;
    // The order matters: the account is dereferenced only after it was read and found present.
    // Nobody sits at this process to type a password, so the prompt is left empty and a called-off
    // unlock counts as a failure.
    if (!readFirstAccount(db, account) || !account ||
        !accountPassword(db, secrets, *account, {}, &calledOff) || calledOff) {
        std::fprintf(stderr, "no account to send with\n");
        return 1;
    }
    OutboxSender sender(connection, settings.workstation(), {.idlePollMs = 100});
    sender.setGateways(gatewaySettings(settings), {settings.smsRetries(), settings.smsRetryPauseMs()});
    sender.unlock(*account);
    QString error;
    if (!sender.start(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // Stays 0 when nothing is queued, and the ready line then prints 0 as the pass number.
    qint64 pass = 0;
    if (options.queued > 0) {
        // A watched pass carries this sender's id, an unwatched one an empty string, so the sender
        // must exist before the pass is built.
        outbox::NewPass p{outbox::bulkScreen(),
                          QStringLiteral("Sınama"),
                          settings.workstation(),
                          account->number,
                          Gateway::Cmfcell,
                          options.pauseMs,
                          options.watched ? sender.id() : QString()};
        // The counter is padded to two digits to make ten-digit numbers: 1 gives 5420000001 and 12
        // gives 5420000012. From 100 on the number would have eleven digits.
        for (int i = 1; i <= options.queued; ++i)
            p.jobs.append({Gateway::Cmfcell, QStringLiteral("Merhaba"),
                           QStringLiteral("54200000%1").arg(i, 2, 10, QLatin1Char('0')), i});
        if (const db::Outcome o = outbox::queuePass(db, p, &pass); !o) {
            std::fprintf(stderr, "%s\n", qPrintable(o.error));
            return 1;
        }
        sender.wake();
    }
    // Printed only after the sender has started and the pass is stored, so whoever reads the line
    // can rely on both. The flush is needed because stdout to a pipe is buffered and the process
    // now stays in its event loop.
    std::printf("ready %s %lld\n", qPrintable(sender.id()), qlonglong(pass));
    std::fflush(stdout);
    EndOnSignal ending;
    app.exec();
    sender.stop();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    db::useOwnLockFolder();
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption database(QStringLiteral("database"), QStringLiteral("database"),
                                      QStringLiteral("path"));
    const QCommandLineOption settingsFile(QStringLiteral("settings"), QStringLiteral("settings"),
                                          QStringLiteral("file"));
    const QCommandLineOption queued(QStringLiteral("queue"), QStringLiteral("messages to queue"),
                                    QStringLiteral("n"), QStringLiteral("0"));
    const QCommandLineOption watched(QStringLiteral("watched"),
                                     QStringLiteral("the pass is this program's own"));
    const QCommandLineOption pause(QStringLiteral("pause"), QStringLiteral("pause between messages"),
                                   QStringLiteral("ms"), QStringLiteral("0"));
    parser.addOptions({database, settingsFile, queued, watched, pause});
    // Ends the program itself with an error on an unknown option.
    parser.process(app);

    Settings settings(parser.value(settingsFile));
    SodiumSecretStore secrets(settings);
    const QString connection = QStringLiteral("worker");
    QString error;
    if (!db::openConnection(connection,
                            {parser.value(database), QStringLiteral("SYSDBA"), QStringLiteral("masterkey")},
                            &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // The sender and the database handle live inside this call, so both are gone before the
    // connection is closed below. A count or pause that is not a number becomes 0 through toInt().
    const int status =
        sendUntilEnded(app, settings, secrets, connection,
                       {parser.value(queued).toInt(), parser.isSet(watched), parser.value(pause).toInt()});
    db::closeConnection(connection);
    return status;
}
