// The messaging screens on a large database: building the bulk SMS work list of every customer
// through the screen, beside the same INSERT ... SELECT run by isql on the same file in the same
// run; and a sending pass of 1,000 messages to a local fake gateway with no pause between them:
// messages per second, and the longest pause of the user-interface thread while the pass runs.
// The database: see BenchDatabase.h.

#include "bench/BenchDatabase.h"
#include "bench/BenchLine.h"
#include "bench/BenchSession.h"
#include "messaging/SendingPass.h"
#include "messaging/SmsStore.h"
#include "messaging/Tfrmtoplusms.h"
#include "tests/support/FakeGateway.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <future>

namespace {

const char* const kIsqlList =
    "DELETE FROM TEMPSMS WHERE LAV_MASA = 'ISQL';\n"
    "INSERT INTO TEMPSMS (SIRA, SMS, UYENO, AD, SOYAD, CEPTEL, GRUBU, LAV_MASA) SELECT ROW_NUMBER() OVER "
    "(ORDER BY k.CARIKODU), 'True', CAST(k.CARIKODU AS VARCHAR(30)), k.ADI, k.SOYADI, k.EVCEP, k.GRUBU, "
    "'ISQL' "
    "FROM KART k WHERE k.ADI <> '' AND k.SOYADI <> '';\n"
    "COMMIT;\n";
const char* const kIsqlNothing = "SELECT 1 FROM RDB$DATABASE;\n";
const char* const kIsqlCollect = "SELECT COUNT(*) FROM TEMPSMS;\n";

// Milliseconds isql takes for the script, attach and start included; -1 when it fails.
double isqlRun(const QString& isql, const QString& path, const QTemporaryDir& scratch, const char* script) {
    const QString file = scratch.filePath(QStringLiteral("bench.sql"));
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        return -1;
    f.write(script);
    f.close();
    QProcess p;
    QElapsedTimer timer;
    timer.start();
    p.start(isql, {QStringLiteral("-user"), QStringLiteral("SYSDBA"), QStringLiteral("-password"),
                   QStringLiteral("masterkey"), QStringLiteral("-q"), QStringLiteral("-i"), file, path});
    if (!p.waitForFinished(600000) || p.exitCode() != 0) {
        std::fprintf(stderr, "isql: %s\n", p.readAllStandardError().constData());
        return -1;
    }
    return timer.nsecsElapsed() / 1e6;
}

// The fake gateway on a thread of its own, as a real gateway is outside the program.
struct GatewayThread {
    GatewayThread() {
        std::promise<QString> host;
        std::future<QString> got = host.get_future();
        thread.reset(QThread::create([this, &host] {
            testsupport::FakeGateway gateway;
            host.set_value(gateway.host());
            QEventLoop loop;
            quit = [&loop] { QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection); };
            ready.set_value();
            loop.exec();
        }));
        thread->start();
        address = got.get();
        ready.get_future().wait();
    }
    ~GatewayThread() {
        quit();
        thread->wait();
    }
    std::unique_ptr<QThread> thread;
    std::promise<void> ready;
    std::function<void()> quit;
    QString address;
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir scratch;
    const QString path = prepareBenchDatabase(app, scratch, QStringLiteral("Messaging benchmark"));
    if (path.isEmpty())
        return 1;

    BenchSession session(scratch, path);
    session.settings.setValue(QStringLiteral("istasyon/ad"), QStringLiteral("BENCH"));
    if (!session.open())
        return 1;
    Tdm& dm = session.dm;

    // The bulk work list: the screen's command (delete, INSERT ... SELECT, first page read back)
    // beside isql running the same statements. Each timed run starts alike: its own list of the
    // round before in place and the garbage of earlier rounds collected (a count outside the time).
    constexpr int kRounds = 5;
    QList<double> screenRuns, isqlRuns;
    int rows = 0;
    auto collect = [&] {
        // Garbage of the rebuilt list is collected by a read, outside the timed part.
        if (const db::Outcome o = db::runUnit(
                dm.database(), [](db::Work& w) { w.scalar(QStringLiteral("SELECT COUNT(*) FROM TEMPSMS")); });
            !o)
            std::fprintf(stderr, "%s\n", qPrintable(o.error));
    };
    {
        Tfrmtoplusms screen(dm);
        screen.addAllCustomers();
        for (int round = 0; round < kRounds; ++round) {
            collect();
            QElapsedTimer timer;
            timer.start();
            screen.addAllCustomers();
            screenRuns << timer.nsecsElapsed() / 1e6;
        }
        rows = screen.model()->total();
        collect();
    }
    dm.close(); // the embedded engine lets one process at a time open the file
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    if (isql.isEmpty()) {
        std::fprintf(stderr, "isql-fb is not installed\n");
    } else {
        isqlRun(isql, path, scratch, kIsqlList);
        for (int round = 0; round < kRounds; ++round) {
            isqlRun(isql, path, scratch, kIsqlCollect);
            const double start = isqlRun(isql, path, scratch, kIsqlNothing);
            isqlRuns << isqlRun(isql, path, scratch, kIsqlList) - start; // isql's start and attach taken out
        }
    }
    std::sort(screenRuns.begin(), screenRuns.end());
    std::sort(isqlRuns.begin(), isqlRuns.end());
    const double screenMs = screenRuns.value(kRounds / 2), isqlMs = isqlRuns.value(kRounds / 2, -1);
    printCase(QStringLiteral("bulk SMS work list of %1 customers (median of %2)")
                  .arg(rows)
                  .arg(kRounds)
                  .toStdString(),
              "screen", screenMs, "isql INSERT..SELECT", isqlMs);

    // A sending pass of 1,000 messages, no pause between them.
    if (!session.open())
        return 1;

    // The birthday list: every customer's day count computed here, the row copied by the server;
    // beside reading the customers' numbers and birth dates alone.
    {
        QElapsedTimer timer;
        timer.start();
        QList<db::Row> customers;
        if (const db::Outcome o = db::readRows(
                dm.database(), QStringLiteral("SELECT SIRA, DOGUMTARIHI FROM KART ORDER BY DOGUMTARIHI DESC"),
                {}, customers);
            !o)
            std::fprintf(stderr, "%s\n", qPrintable(o.error));
        const double readMs = timer.nsecsElapsed() / 1e6;
        int count = 0;
        timer.restart();
        const db::Outcome o = messaging::rebuildOccasionList(
            dm.database(), QStringLiteral("BENCH"), messaging::occasionKind(messaging::Occasion::Birthday),
            QDate::currentDate(), {}, &count);
        if (!o)
            std::fprintf(stderr, "occasion list: %s\n", qPrintable(o.serverError));
        printCase(QStringLiteral("birthday list of %1 customers").arg(count).toStdString(), "rebuild",
                  timer.nsecsElapsed() / 1e6, "read alone", readMs);
    }
    {
        GatewayThread gateway;
        messaging::GatewaySettings gateways;
        for (messaging::Gateway g :
             {messaging::Gateway::Cmfcell, messaging::Gateway::Mobilus, messaging::Gateway::Netgsm})
            gateways.hosts.insert(g, gateway.address);
        const messaging::SmsAccount account{1, QStringLiteral("lavuser"), QStringLiteral("gizli"),
                                            QStringLiteral("BAYI9"), QStringLiteral("CMFCELL")};
        QList<messaging::SmsRecipient> recipients;
        for (int i = 0; i < 1000; ++i)
            recipients.append({i + 1, QStringLiteral("54%1").arg(10000000 + i)});
        messaging::SmsPlan plan =
            messaging::bulkSmsPlan(account.type, QStringLiteral("Yaz kampanyası başladı"), recipients);
        plan.pauseMs = 0;

        // The user-interface thread's longest pause: a 10 ms timer that notes the largest gap.
        QElapsedTimer sinceTick;
        double longestPause = 0;
        QTimer tick;
        tick.setInterval(10);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            longestPause = qMax(longestPause, sinceTick.nsecsElapsed() / 1e6);
            sinceTick.restart();
        });
        QElapsedTimer timer;
        timer.start();
        sinceTick.start();
        tick.start();
        const messaging::PassReport report = messaging::runSendingPass(nullptr, account, gateways, plan);
        tick.stop();
        const double passMs = timer.nsecsElapsed() / 1e6;
        if (report.failedCount() > 0 || report.results.size() != 1000)
            std::fprintf(stderr, "sent %lld, failed %d\n", qlonglong(report.results.size()),
                         report.failedCount());
        printCase(QStringLiteral("send 1000 SMS, no pause: %1 messages/s")
                      .arg(1000.0 / (passMs / 1000.0), 0, 'f', 0)
                      .toStdString(),
                  "pass", passMs, "longest UI pause", longestPause);
    }
    return 0;
}
