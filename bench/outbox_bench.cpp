// The SMS outbox under load. A pass of --messages messages (10,000) queued as the bulk screen
// queues one, with the bulk route's pause between its messages (--pause-ms, 100), sent to a local
// fake gateway that answers at once: the session's sender works it off on its own thread and
// attachment (two units per message: the claim before the request, the answer after it) while the
// window's thread runs the screens' watch of the pass with its progress dialog. Beside it, on a
// thread of its own, a plain loop of the same HTTP requests with the same pauses and no outbox at
// all. Printed: both times with their messages per second and ratio, the longest pause of the
// window's thread while the outbox sent, the time to queue the pass, and the first page of the SMS
// history over it. The database is a scratch
// file with the full schema and forced writes, as the program's own files are.

#include "bench/BenchLine.h"
#include "bench/BenchPauseWatch.h"
#include "bench/BenchSession.h"
#include "messaging/Outbox.h"
#include "messaging/OutboxStore.h"
#include "messaging/SendingPass.h"
#include "messaging/SmsRoutes.h"
#include "schema/Creation.h"
#include "tests/support/FakeGateway.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>

using namespace messaging;

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    db::useOwnLockFolder();
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("SMS outbox benchmark"));
    parser.addHelpOption();
    const QCommandLineOption messagesOption(QStringLiteral("messages"),
                                            QStringLiteral("Messages queued (10000)."),
                                            QStringLiteral("count"), QStringLiteral("10000"));
    const QCommandLineOption pauseOption(
        QStringLiteral("pause-ms"), QStringLiteral("Pause between two messages (100, the bulk route's)."),
        QStringLiteral("ms"), QStringLiteral("100"));
    parser.addOption(messagesOption);
    parser.addOption(pauseOption);
    parser.process(app);
    const int count = parser.value(messagesOption).toInt();
    const int pauseMs = parser.value(pauseOption).toInt();

    QTemporaryDir scratch;
    const QString path = scratch.filePath(QStringLiteral("outbox.gdb"));
    QString error;
    if (!schema::createDatabase({path, QStringLiteral("SYSDBA"), QStringLiteral("masterkey")}, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    testsupport::FakeGateway gateway;
    BenchSession session(scratch, path);
    for (const char* key : {"sms/cmfcell", "sms/mobilus", "sms/netgsm"})
        session.settings.setValue(QString::fromLatin1(key), gateway.host());
    session.settings.setValue(QStringLiteral("istasyon/ad"), QStringLiteral("BENCH"));
    if (!session.open())
        return 1;
    Tdm& dm = session.dm;
    const SmsAccount account{1, QStringLiteral("lavuser"), QStringLiteral("gizli"), QStringLiteral("BAYI9"),
                             QStringLiteral("CMFCELL")};
    if (const db::Outcome o =
            db::runUnit(dm.database(),
                        [&](db::Work& w) {
                            w.exec(QStringLiteral("INSERT INTO SMSCONNECT (SIRA, KULLANICI, CLIENT, "
                                                  "ORGIN) VALUES (1, ?, ?, ?)"),
                                   {account.user, account.client, account.type});
                        });
        !o) {
        std::fprintf(stderr, "%s\n", qPrintable(o.error));
        return 1;
    }
    QList<SmsRecipient> recipients;
    for (int i = 0; i < count; ++i)
        recipients.append({i + 1, QStringLiteral("54%1").arg(10000000 + i)});
    SmsPlan plan = bulkSmsPlan(account.type, QStringLiteral("Yaz kampanyası başladı"), recipients);
    plan.pauseMs = pauseMs;

    // The plain loop: the same requests, one after the other, with the same pause after each.
    double plainMs = 0;
    int plainFailed = 0;
    {
        std::unique_ptr<QThread> loop(QThread::create([&] {
            const GatewaySettings gateways = gatewaySettings(session.settings);
            HttpPoster http(gateways.timeoutMs);
            const Endpoint endpoint = resolveEndpoint(http, gateways, Gateway::Cmfcell);
            QElapsedTimer t;
            t.start();
            for (qsizetype i = 0; i < plan.jobs.size(); ++i) {
                plainFailed += sendJob(http, endpoint, account, plan.jobs.at(i), gateways).ok ? 0 : 1;
                if (pauseMs > 0 && i + 1 < plan.jobs.size())
                    QThread::msleep(quint64(pauseMs));
            }
            plainMs = t.nsecsElapsed() / 1e6;
        }));
        loop->start();
        loop->wait();
    }
    gateway.clear();

    // The outbox: queued as a screen queues it, then watched while the session's sender sends it.
    Outbox& box = Outbox::of(dm);
    if (!box.ensureRunning(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    box.unlock(account);
    qint64 pass = 0;
    QElapsedTimer timer;
    timer.start();
    const outbox::NewPass queued{outbox::bulkScreen(),    QStringLiteral("Bench"),
                                 QStringLiteral("BENCH"), account.number,
                                 Gateway::Cmfcell,        pauseMs,
                                 box.senderId(),          plan.jobs};
    if (const db::Outcome o = outbox::queuePass(dm.database(), queued, &pass); !o) {
        std::fprintf(stderr, "%s\n", qPrintable(o.error));
        return 1;
    }
    const double queueMs = timer.nsecsElapsed() / 1e6;
    PauseWatch pauses;
    timer.restart();
    box.wake();
    const PassReport report = watchPass(nullptr, dm, pass, plan.jobs);
    const double outboxMs = timer.nsecsElapsed() / 1e6;
    const double longest = pauses.longest();
    if (report.failedCount() > 0 || report.results.size() != plan.jobs.size() || plainFailed > 0 ||
        gateway.count() != count)
        std::fprintf(stderr, "outbox: %lld went, %d failed; plain loop: %d failed; gateway: %d requests\n",
                     qlonglong(report.results.size()), report.failedCount(), plainFailed, gateway.count());

    const auto perSecond = [&](double ms) { return ms > 0 ? count / (ms / 1000.0) : 0.0; };
    printCase(QStringLiteral("outbox: %1 SMS, %2 ms pause (plain loop / outbox)")
                  .arg(count)
                  .arg(pauseMs)
                  .toStdString(),
              "plain loop", plainMs, "outbox", outboxMs);
    std::printf("%-58s outbox %8.1f msg/s | plain loop %8.1f msg/s | throughput %6.1f %%\n",
                "outbox: messages per second", perSecond(outboxMs), perSecond(plainMs),
                plainMs > 0 ? 100.0 * plainMs / outboxMs : 0.0);
    printCase(QStringLiteral("outbox: window thread while %1 SMS went").arg(count).toStdString(),
              "longest pause", longest, "sending", outboxMs);
    printCase(QStringLiteral("outbox: queueing a pass of %1 SMS").arg(count).toStdString(), "queue", queueMs,
              "sending", outboxMs);

    // "SMS Geçmişi" over the outbox just sent: the first page of the week, and of a state no message
    // of it is in (the page's read walks the whole week then).
    for (const auto& [name, state] : {std::pair{"every message", std::optional<outbox::State>()},
                                      std::pair{"state none has", std::optional(outbox::State::Failed)}}) {
        outbox::HistoryFilter filter{QDate::currentDate().addDays(-7), QDate::currentDate()};
        filter.state = state;
        QList<outbox::HistoryRow> rows;
        timer.restart();
        if (const db::Outcome o = outbox::readHistory(dm.database(), filter, std::nullopt, 200, rows); !o)
            std::fprintf(stderr, "%s\n", qPrintable(o.error));
        std::printf("%-58s read %10.2f ms (%lld rows)\n",
                    QStringLiteral("history: first page, %1").arg(QLatin1String(name)).toStdString().c_str(),
                    timer.nsecsElapsed() / 1e6, qlonglong(rows.size()));
    }
    return 0;
}
