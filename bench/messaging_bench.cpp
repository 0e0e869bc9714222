// The messaging screens on a large database. The bulk SMS work list of every customer and the
// birthday list, each built through its screen's own path (on an attachment of its own off the
// window's thread, first page read back), beside the very same INSERT ... SELECT (the store's
// statement with its values written in) run by isql on the same file in the same run: rounds
// alternate between the two, the first round of each is a warm-up, and the medians are compared.
// The screen shows the new list without the read that removes the earlier list's deleted rows: that
// read runs behind the shown list on an attachment of its own. So the build is put beside isql's own
// server time (SET STATS) for the delete, the insert and the commit, without that read; then both
// with it (the screen's build plus its read behind, against isql's statements and the same read),
// then isql's wall time with its start and attachment; the read behind the shown list (from the
// shown list to its end) and the longest pause of the window's thread meanwhile are given too. Beside each
// build, the longest pause of the window's thread while it ran. Then the bulk screen's own send command on
// the list of every customer, to a local fake gateway: the read of its ticked rows, and the command with
// 100 rows ticked at the route's pacing (queued into the outbox and watched), with the longest pause of the
// window's thread from the read to the summary; the outbox's own throughput is measured by outbox_bench.
// The database: see BenchDatabase.h.

#include "bench/BenchDatabase.h"
#include "bench/BenchLine.h"
#include "bench/BenchPauseWatch.h"
#include "bench/BenchSession.h"
#include "db/ReadBehind.h"
#include "messaging/OccasionScreen.h"
#include "messaging/SmsStore.h"
#include "messaging/SmsTextEdit.h"
#include "messaging/Tfrmtaksitsms.h"
#include "messaging/Tfrmtoplusms.h"
#include "tests/support/FakeGateway.h"
#include "ui/Texts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <future>

namespace {

// A value written into a statement for isql.
QString literal(const QVariant& v) {
    if (v.typeId() == QMetaType::QDate)
        return QLatin1Char('\'') + v.toDate().toString(Qt::ISODate) + QLatin1Char('\'');
    if (v.typeId() == QMetaType::QString) {
        QString s = v.toString();
        s.replace(QLatin1Char('\''), QStringLiteral("''"));
        return QLatin1Char('\'') + s + QLatin1Char('\'');
    }
    return v.toString();
}

// The statement with its values in place of the placeholders (none of its texts holds a "?").
QString withValues(const QString& sql, const db::Params& params) {
    QString out;
    qsizetype next = 0;
    for (const QChar ch : sql)
        out += ch == QLatin1Char('?') ? literal(params.value(next++)) : QString(ch);
    return out;
}

// isql on the list build: the server's own time (SET STATS) for the delete, the INSERT ... SELECT
// and the commit, the same for the read that then removes the earlier list's deleted rows (the
// screen's build does that read too, on its own connection), and the wall time of the whole isql
// run (its start and attachment included).
struct IsqlTimes {
    double build = -1, collect = -1, wall = -1;
};

IsqlTimes isqlBuild(const QString& isql, const QString& path, const QTemporaryDir& scratch,
                    const messaging::ListStatement& s) {
    const QString file = scratch.filePath(QStringLiteral("bench.sql"));
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(QStringLiteral("SET STATS ON;\nDELETE FROM %1 WHERE LAV_MASA = 'ISQL';\n%2;\nCOMMIT;\n"
                           "SELECT COUNT(*) FROM %1 WHERE LAV_MASA = 'ISQL';\n")
                .arg(s.table, withValues(s.sql(), s.params()))
                .toUtf8());
    f.close();
    QElapsedTimer wall;
    wall.start();
    QProcess p;
    p.start(isql, {QStringLiteral("-user"), QStringLiteral("SYSDBA"), QStringLiteral("-password"),
                   QStringLiteral("masterkey"), QStringLiteral("-q"), QStringLiteral("-ch"),
                   QStringLiteral("UTF8"), QStringLiteral("-i"), file, path});
    if (!p.waitForFinished(600000) || p.exitCode() != 0) {
        std::fprintf(stderr, "isql: %s\n", p.readAllStandardError().constData());
        return {};
    }
    IsqlTimes t;
    t.wall = wall.nsecsElapsed() / 1e6;
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression elapsed(QStringLiteral("Elapsed time\\s*=\\s*([0-9.]+) sec"));
    QList<double> seconds;
    for (auto m = elapsed.globalMatch(out); m.hasNext();)
        seconds << m.next().captured(1).toDouble();
    if (seconds.size() != 4) {
        std::fprintf(stderr, "isql: %lld timed statements\n%s\n", qlonglong(seconds.size()), qPrintable(out));
        return {};
    }
    t.build = (seconds[0] + seconds[1] + seconds[2]) * 1000;
    t.collect = seconds[3] * 1000;
    return t;
}

// Both tables read through, outside the times: whatever an earlier run left to collect is gone.
void collectBoth(Tdm& dm) {
    if (const db::Outcome o = db::runUnit(dm.database(),
                                          [](db::Work& w) {
                                              w.scalar(QStringLiteral("SELECT COUNT(*) FROM TEMPSMS"));
                                              w.scalar(QStringLiteral("SELECT COUNT(*) FROM TEMPKART"));
                                          });
        !o)
        std::fprintf(stderr, "%s\n", qPrintable(o.error));
}

double median(QList<double> values) {
    if (values.isEmpty())
        return -1;
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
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
    Tdm& dm = session.dm;
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    if (isql.isEmpty())
        std::fprintf(stderr, "isql-fb is not installed\n");

    // One list, round by round: the screen's build through its own path, then (the file closed,
    // since the embedded engine lets one process at a time open it) isql on the same statement.
    struct Sides {
        QList<double> screen, isql, isqlBuildOnly, isqlWall, behind;
        double longestPause = 0, longestPauseBehind = 0;
        int rows = 0;
    };
    auto compare = [&](int rounds, const std::function<void()>& configure,
                       const std::function<void()>& screenBuild,
                       const std::function<messaging::ListStatement()>& statement) -> std::optional<Sides> {
        Sides sides;
        for (int round = 0; round <= rounds; ++round) { // round 0 warms up both
            configure();
            if (!session.open())
                return std::nullopt;
            collectBoth(dm);
            PauseWatch pauses;
            QElapsedTimer timer;
            timer.start();
            screenBuild();
            const double ms = timer.nsecsElapsed() / 1e6;
            const messaging::ListStatement s = statement();
            if (round > 0) {
                sides.screen << ms;
                sides.longestPause = qMax(sides.longestPause, pauses.longest());
            }
            // The removal of the earlier list behind the shown one, the window's loop turning.
            PauseWatch behindPauses;
            timer.restart();
            {
                QEventLoop loop;
                QTimer poll;
                QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
                    if (!db::readsBehindRunning(dm.database().connectionName()))
                        loop.quit();
                });
                poll.start(5);
                loop.exec();
            }
            if (round > 0) {
                sides.behind << timer.nsecsElapsed() / 1e6;
                sides.longestPauseBehind = qMax(sides.longestPauseBehind, behindPauses.longest());
            }
            QList<db::Row> rows;
            if (db::readRows(dm.database(),
                             QStringLiteral("SELECT COUNT(*) FROM %1 WHERE LAV_MASA = 'BENCH'").arg(s.table),
                             {}, rows))
                sides.rows = rows.value(0).value(0).toInt();
            collectBoth(dm);
            dm.close();
            if (!isql.isEmpty()) {
                const IsqlTimes t = isqlBuild(isql, path, scratch, s);
                if (round > 0 && t.build >= 0) {
                    sides.isql << t.build + t.collect;
                    sides.isqlBuildOnly << t.build;
                    sides.isqlWall << t.wall;
                }
            }
        }
        return sides;
    };
    auto report = [&](const QString& name, int rounds, const Sides& s) {
        // Like for like: the screen shows the new list and leaves the removal of the old rows
        // behind it, so isql's time is without that removal too.
        printCase(
            QStringLiteral("%1 of %2 rows (median of %3)").arg(name).arg(s.rows).arg(rounds).toStdString(),
            "screen", median(s.screen), "isql server", median(s.isqlBuildOnly));
        QList<double> whole;
        for (qsizetype i = 0; i < s.screen.size() && i < s.behind.size(); ++i)
            whole << s.screen.at(i) + s.behind.at(i);
        printCase(QStringLiteral("%1: both with the removal of the old rows").arg(name).toStdString(),
                  "screen+behind", median(whole), "isql server", median(s.isql));
        printCase(
            QStringLiteral("%1: isql wall time (start, attach, same statements)").arg(name).toStdString(),
            "screen", median(s.screen), "isql wall", median(s.isqlWall));
        printCase(QStringLiteral("%1: window thread during the build").arg(name).toStdString(),
                  "longest pause", s.longestPause, "build (median)", median(s.screen));
        printCase(QStringLiteral("%1: old rows removed behind the shown list").arg(name).toStdString(),
                  "longest pause", s.longestPauseBehind, "removal (median)", median(s.behind));
    };

    // The bulk work list: the screen's command, with customers of unknown consent taken in (every
    // customer of the seed) and, as the program is set up at first, left out (none listed, the
    // left-out customers counted).
    for (const bool unknownIn : {true, false}) {
        const int rounds = unknownIn ? 7 : 3;
        const std::optional<Sides> s = compare(
            rounds,
            [&] {
                session.settings.setValue(QStringLiteral("izin/bilinmiyor_dahil"),
                                          unknownIn ? QStringLiteral("true") : QStringLiteral("false"));
            },
            [&] {
                Tfrmtoplusms screen(dm);
                screen.addAllCustomers();
            },
            [&] {
                const messaging::ConsentFilter filter{unknownIn};
                return messaging::bulkListStatement(QStringLiteral("ISQL"), &filter);
            });
        if (!s)
            return 1;
        report(unknownIn ? QStringLiteral("bulk SMS list")
                         : QStringLiteral("bulk SMS list, unknown left out"),
               rounds, *s);
    }

    // The birthday list: the screen's rebuild (its grid then reads the nearest rows).
    {
        constexpr int kRounds = 3;
        const QDate today = QDate::currentDate();
        const std::optional<Sides> s = compare(
            kRounds,
            [&] {
                session.settings.setValue(QStringLiteral("izin/bilinmiyor_dahil"), QStringLiteral("true"));
            },
            [&] {
                Tfrmsmsdogum screen(dm);
                screen.today = today;
                screen.rebuild();
            },
            [&] {
                const messaging::ConsentFilter filter{true};
                return messaging::occasionListStatement(
                    QStringLiteral("ISQL"), messaging::occasionKind(messaging::Occasion::Birthday), today,
                    &filter);
            });
        if (!s)
            return 1;
        report(QStringLiteral("birthday list"), kRounds, *s);
    }

    // The bulk screen's send command (the outbox's own throughput is measured by outbox_bench).
    if (!session.open())
        return 1;
    {
        GatewayThread gateway;
        QElapsedTimer timer;
        // The bulk screen's own send command on the list of every customer: first the read of the
        // ticked rows before its pass when every row is ticked (here timed on its own), then the
        // command itself with 100 rows ticked and the pacing its route keeps, from that read to the
        // summary.
        for (const char* key : {"sms/cmfcell", "sms/mobilus", "sms/netgsm"})
            session.settings.setValue(QString::fromLatin1(key), gateway.address);
        session.settings.setValue(QStringLiteral("izin/bilinmiyor_dahil"), QStringLiteral("true"));
        Tfrmtoplusms screen(dm);
        screen.addAllCustomers();
        QList<messaging::SmsRecipient> ticked;
        timer.restart();
        if (const db::Outcome o = screen.store().ticked(ticked); !o)
            std::fprintf(stderr, "%s\n", qPrintable(o.error));
        const double readMs = timer.nsecsElapsed() / 1e6;
        // The command does this read on an attachment of its own under its progress dialog.
        std::printf("%-58s read %10.2f ms\n",
                    QStringLiteral("bulk screen: ticked rows read before a pass (%1)")
                        .arg(ticked.size())
                        .toStdString()
                        .c_str(),
                    readMs);

        constexpr int kTicked = 100;
        if (const db::Outcome o = db::runUnit(
                dm.database(),
                [&](db::Work& w) {
                    w.exec(QStringLiteral("UPDATE TEMPSMS SET SMS = 'False' WHERE LAV_MASA = ? AND SIRA > ?"),
                           {QStringLiteral("BENCH"), kTicked});
                });
            !o)
            std::fprintf(stderr, "%s\n", qPrintable(o.error));
        collectBoth(dm);
        screen.message()->setPlainText(QStringLiteral("Yaz kampanyası başladı"));
        session.messages.clear();
        session.messages.answerNext(true); // "100 kişiye SMS gönderilecek. Devam edilsin mi?"
        PauseWatch screenPauses;
        timer.restart();
        screen.send();
        const double sendMs = timer.nsecsElapsed() / 1e6;
        if (session.messages.texts().value(1) != ui::texts::smsDone())
            std::fprintf(stderr, "bulk screen send: %s\n", qPrintable(session.messages.texts().join(" | ")));
        printCase(QStringLiteral("bulk screen: send %1 of %2 ticked, 100 ms pacing")
                      .arg(kTicked)
                      .arg(ticked.size())
                      .toStdString(),
                  "command", sendMs, "longest UI pause", screenPauses.longest());

        // "Telefon Ekle" on the list of every customer: the number is shown at the list's end.
        session.messages.answerText(QStringLiteral("5551234567"));
        PauseWatch addPauses;
        timer.restart();
        screen.addPhone();
        const double addMs = timer.nsecsElapsed() / 1e6;
        printCase(QStringLiteral("bulk screen: add a number after %1 rows, shown at the end")
                      .arg(screen.model()->rowCount() - 1)
                      .toStdString(),
                  "command", addMs, "longest UI pause", addPauses.longest());

        // "Tüm Üyeleri Sil" on the list of every customer.
        screen.addAllCustomers();
        PauseWatch clearPauses;
        timer.restart();
        screen.clearList();
        const double clearMs = timer.nsecsElapsed() / 1e6;
        printCase(QStringLiteral("bulk screen: empty the list of %1 rows").arg(ticked.size()).toStdString(),
                  "command", clearMs, "longest UI pause", clearPauses.longest());

        // The reminder list replacing the bulk list of every customer on the same workstation.
        screen.addAllCustomers();
        PauseWatch reminderPauses;
        timer.restart();
        {
            Tfrmtaksitsms reminders(dm);
            reminders.listAppointments();
        }
        const double remindersMs = timer.nsecsElapsed() / 1e6;
        printCase(
            QStringLiteral("reminder list after a bulk list of %1 rows").arg(ticked.size()).toStdString(),
            "command", remindersMs, "longest UI pause", reminderPauses.longest());
    }
    return 0;
}
