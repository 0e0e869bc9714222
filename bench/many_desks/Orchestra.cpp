/*
 * Runs a load test in which many client processes work against one private Firebird server on a
 * scratch copy of a database. The copy is prepared and the server started first; then, for each
 * mode and client count, the clients are launched, the server is sampled and in some runs killed,
 * and the clients' tab-separated reports are merged into one Run. Each run is printed, and for
 * desk clients what they were told about their saves is compared with the rows in the database.
 * One monitor connection serves the samples and the checks, and it has to be closed before the
 * server goes down and reopened afterwards. A summary over the runs ends the work.
 */
#include "bench/many_desks/Orchestra.h"

#include "db/Connection.h"
#include "schema/Creation.h"
#include "session/EndOnSignal.h"
#include "tests/support/FirebirdServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace manydesks {

namespace {

// One timed operation, from an R line of a client's report. readReport fills it by position, so
// the order of the fields matters.
struct Sample {
    double ms = 0;
    Status status = Status::Ok;
    double at = 0; // seconds since the client started
    QString text;
};

// One save a client attempted and what it was told about it, from a W line. The token is the text
// written into the row's notes, which is how checkUnits finds the row again.
struct Unit {
    QString kind; // line, book
    QString token;
    QString state; // stored, notstored, unknown
    qint64 key = 0;
};

// One save that the loss of the server interrupted, from a K line; also filled by position.
struct Recovery {
    bool kept = false;
    double ms = 0;
    int attempts = 0;
    QString lastText; // what the last press was told, when the save never went through
};

// Totals for one SQL text within one operation, added up over the clients of a run.
struct Statement {
    qint64 count = 0;
    double totalMs = 0;
    double maxMs = 0;
    qint64 failed = 0;
};

// What the server's monitoring tables showed during a run.
struct Monitor {
    // (server start, attachment, table) -> record waits and conflicts so far
    QMap<QString, QPair<qint64, qint64>> tableWaits;
    // statement text -> samples in which it was running for a second or more, and of them waiting
    QMap<QString, QPair<int, int>> longRunning;
    // Counts good samples alone, because it is the divisor for the average of running statements;
    // failed ones are kept apart in failedSamples.
    int samples = 0;
    qint64 activeStatements = 0;
    int failedSamples = 0;
};

// Everything known about one round of clients. runClients fills it and the printing and checking
// methods just read it, so it can be kept in m_runs until the summary.
struct Run {
    QString mode; // own, shared
    int clients = 0;
    bool raw = false;
    int seconds = 0;
    QMap<Op, QList<Sample>> ops;
    QList<Unit> units;
    QList<Recovery> recoveries;
    // A tab joins the two parts of the key because the report is split on tabs, so neither part
    // can contain one.
    QMap<QString, Statement> statements; // "op\tsql"
    QStringList problems;
    Monitor monitor;
    QList<double> kills; // seconds into the run
    double serverCpuSeconds = 0;
    double wallSeconds = 0;
};

double percentile(QList<double> v, double p) {
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    const qsizetype i = std::min(v.size() - 1, qsizetype(p * double(v.size() - 1) + 0.5));
    return v.at(i);
}

// Flushes after each line, so that progress shows at once even when stdout is a pipe or a file and
// would otherwise be buffered in blocks.
void say(const QString& text) {
    std::fputs(text.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// User and system CPU seconds of a process so far (0 when it is gone).
double cpuSeconds(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = f.readAll();
    // The process name stands in parentheses and may itself hold spaces or brackets, so counting
    // starts after the last ')'. The first field is then the process state, which puts user and
    // system time at 11 and 12.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    // Both times are in clock ticks: 250 user and 50 system ticks at 100 ticks a second make 3.0
    // seconds.
    return double(fields.at(11).toLongLong() + fields.at(12).toLongLong()) / double(::sysconf(_SC_CLK_TCK));
}

// Owns the scratch folder, the server and the monitor connection for the whole test. prepare() has
// to succeed before the other methods are of use, since it sets m_file, m_remote and m_server.
class Conductor {
public:
    explicit Conductor(const Options& options) : m_options(options) {
        // The handler just sets a flag. The waiting loop in runClients and the loops in run() look
        // at it, so the test ends by its ordinary path and still prints what it has.
        QObject::connect(&m_signals, &EndOnSignal::ending, [this] { m_stopping = true; });
    }
    int run();

private:
    bool prepare();
    Run runClients(const QString& mode, int clients, bool raw, int seconds, int kills);
    void readReport(const QByteArray& output, Run& run) const;
    void sampleMonitor(Monitor& monitor, int serverStart);
    bool openMonitor();
    void closeMonitor();
    void printRun(const Run& run) const;
    void checkUnits(const Run& run, qint64 linesBefore, qint64 booksBefore);
    void validateFile();
    void printSummary() const;
    qint64 scalar(const QString& sql, const QVariantList& params = {});
    QVariantList column(const QString& sql, const QVariantList& params);

    Options m_options;
    EndOnSignal m_signals; // Ctrl+C ends the clients and the server too
    bool m_stopping = false;
    // Declared before m_server, so it is destroyed after it: the folder with the database is
    // removed once the server object is gone.
    QTemporaryDir m_scratch;
    QString m_file;
    QString m_remote;
    std::unique_ptr<testsupport::FirebirdServer> m_server;
    QList<Run> m_runs;
    // Passed to the clients as --run and used by checkUnits to pick out the notes of the current
    // run, so it must not move on between a run and its check.
    int m_runNumber = 0;
    // Starts at 1 for the start in prepare(). It is part of the key of the record waits, so that
    // counters from before and after a restart stay apart even if an attachment number comes up
    // again.
    int m_serverStarts = 1;
    const QString m_monitorName = QStringLiteral("monitor");
};

// Copies the seed, adds the program's tables, sets the page cache if asked, then starts the server
// and opens the monitor connection. The order matters: the steps on the local file come before the
// server has it open. On false, run() gives up.
bool Conductor::prepare() {
    if (!m_scratch.isValid()) {
        say(QStringLiteral("cannot make a scratch folder"));
        return false;
    }
    QDir().mkpath(m_scratch.filePath(QStringLiteral("server")));
    m_file = m_scratch.filePath(QStringLiteral("server/LAVKOOP.GDB"));
    QElapsedTimer t;
    t.start();
    if (!QFile::copy(m_options.seed, m_file)) {
        say(QStringLiteral("cannot copy %1").arg(m_options.seed));
        return false;
    }
    // QFile::copy takes over the permissions of the source, so a read-only seed would give a copy
    // that cannot be written.
    QFile::setPermissions(m_file, QFile::ReadOwner | QFile::WriteOwner);
    // The program's own tables and indexes once, before any desk attaches: twenty desks starting
    // together would otherwise race to add them.
    QString error;
    const db::ConnectionSpec local{m_file, QStringLiteral("SYSDBA"), QStringLiteral("masterkey")};
    // The second call runs only if the connection opened, and whichever step fails leaves its
    // message in the same error string. The false argument asks for the existing handle without
    // trying to open it again.
    if (!db::openConnection(QStringLiteral("prepare"), local, &error) ||
        !schema::ensureOwnObjects(QSqlDatabase::database(QStringLiteral("prepare"), false), &error)) {
        say(QStringLiteral("cannot prepare the copy: %1").arg(error));
        db::closeConnection(QStringLiteral("prepare"));
        return false;
    }
    // Closed before gfix and the server open the same file.
    db::closeConnection(QStringLiteral("prepare"));
    if (m_options.buffers > 0) {
        // The database's own page cache size, which the server uses instead of its default.
        QProcess gfix;
        // FIREBIRD_LOCK names the folder for the engine's lock files, so gfix works with the same
        // one as this program instead of the system's.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("FIREBIRD_LOCK"), db::ownLockFolder());
        gfix.setProcessEnvironment(env);
        // Error messages join the normal output, so the one readAll below catches both.
        gfix.setProcessChannelMode(QProcess::MergedChannels);
        gfix.start(QStringLiteral("gfix"), {QStringLiteral("-buffers"), QString::number(m_options.buffers),
                                            QStringLiteral("-user"), QStringLiteral("SYSDBA"), m_file});
        gfix.waitForFinished(60000);
        say(QStringLiteral("# page buffers of the copy: %1 (gfix exit %2 %3)")
                .arg(m_options.buffers)
                .arg(gfix.exitCode())
                .arg(QString::fromLocal8Bit(gfix.readAll()).trimmed()));
    }
    m_server = std::make_unique<testsupport::FirebirdServer>();
    if (!m_server->start(&error)) {
        say(QStringLiteral("cannot start the private server: %1").arg(error));
        return false;
    }
    // With the host in front, the same path is reached through the server instead of as a local
    // file. The clients and the monitor both use this form.
    m_remote = m_server->host() + QLatin1Char(':') + m_file;
    say(QStringLiteral("# database %1 (%2 MiB, copied in %3 s), server %4, pid %5")
            .arg(m_options.seed)
            .arg(QFileInfo(m_file).size() / (1024 * 1024))
            .arg(double(t.elapsed()) / 1000.0, 0, 'f', 1)
            .arg(m_server->host())
            .arg(m_server->pid()));
    // Connecting now makes a server that takes no connections fail the preparation, before any
    // client is launched.
    return openMonitor();
}

// Opens the monitor connection, or leaves it alone when it is open. The named connection is reused
// because adding the same name again would replace it. isOpen() does not ask the server, so a
// connection whose server has gone must first be closed with closeMonitor().
bool Conductor::openMonitor() {
    QSqlDatabase db = QSqlDatabase::contains(m_monitorName)
                          ? QSqlDatabase::database(m_monitorName, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_monitorName);
    if (db.isOpen())
        return true;
    db.setDatabaseName(m_remote);
    db.setUserName(QStringLiteral("SYSDBA"));
    db.setPassword(QStringLiteral("masterkey"));
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    return db.open();
}

// Closes the connection but leaves its name registered, so the next openMonitor() can connect
// again with a fresh attachment. Does nothing if the name was never added.
void Conductor::closeMonitor() {
    if (QSqlDatabase::contains(m_monitorName)) {
        QSqlDatabase db = QSqlDatabase::database(m_monitorName, false);
        db.close();
    }
}

// Returns the first column of the first row, or -1 when there is no connection, no row or an
// error. A -1 among the printed counts therefore means that the query failed, not that something
// was counted.
qint64 Conductor::scalar(const QString& sql, const QVariantList& params) {
    if (!openMonitor())
        return -1;
    QSqlDatabase db = QSqlDatabase::database(m_monitorName, false);
    db.transaction();
    qint64 value = -1;
    {
        // The inner block destroys the query before the commit, so no open cursor outlives its
        // transaction.
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(sql);
        for (const QVariant& v : params)
            q.addBindValue(v);
        if (q.exec() && q.next())
            value = q.value(0).toLongLong();
        else
            say(QStringLiteral("# query failed: %1: %2").arg(sql, q.lastError().text()));
    }
    db.commit();
    return value;
}

// Returns the first column of each row. An empty list can mean no rows, no connection or a failed
// query; the last of these is also printed.
QVariantList Conductor::column(const QString& sql, const QVariantList& params) {
    QVariantList out;
    if (!openMonitor())
        return out;
    QSqlDatabase db = QSqlDatabase::database(m_monitorName, false);
    db.transaction();
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(sql);
        for (const QVariant& v : params)
            q.addBindValue(v);
        if (!q.exec())
            say(QStringLiteral("# query failed: %1: %2").arg(sql, q.lastError().text()));
        // After a failed exec the query is inactive and next() returns false, so the loop is
        // simply skipped.
        while (q.next())
            out.append(q.value(0));
    }
    db.commit();
    return out;
}

// Takes one look at the monitoring tables and adds it to the run's totals. A failure is counted
// and closes the connection, so that the next sample starts with a new one; it never ends the run.
void Conductor::sampleMonitor(Monitor& monitor, int serverStart) {
    if (!openMonitor()) {
        ++monitor.failedSamples;
        return;
    }
    QSqlDatabase db = QSqlDatabase::database(m_monitorName, false);
    // Each sample is its own transaction: the monitoring tables are a snapshot per transaction.
    if (!db.transaction()) {
        closeMonitor();
        ++monitor.failedSamples;
        return;
    }
    bool ok = true;
    {
        // Leaves out the monitor's own attachment and the tables without a wait or conflict, which
        // keeps the result small.
        QSqlQuery waits(db);
        waits.setForwardOnly(true);
        ok = waits.exec(QStringLiteral(
            "SELECT a.MON$ATTACHMENT_ID, TRIM(t.MON$TABLE_NAME), r.MON$RECORD_WAITS, r.MON$RECORD_CONFLICTS "
            "FROM MON$ATTACHMENTS a JOIN MON$TABLE_STATS t ON t.MON$STAT_ID = a.MON$STAT_ID "
            "JOIN MON$RECORD_STATS r ON r.MON$STAT_ID = t.MON$RECORD_STAT_ID "
            "WHERE a.MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND "
            "(r.MON$RECORD_WAITS > 0 OR r.MON$RECORD_CONFLICTS > 0)"));
        // The server's counters grow for as long as the attachment lives, so a newer value
        // replaces the older one: 3 waits and then 5 for the same key means 5, not 8. The last
        // value seen stays in the map after the client has disconnected.
        while (ok && waits.next())
            monitor.tableWaits.insert(QStringLiteral("%1/%2/%3")
                                          .arg(serverStart)
                                          .arg(waits.value(0).toLongLong())
                                          .arg(waits.value(1).toString()),
                                      {waits.value(2).toLongLong(), waits.value(3).toLongLong()});
        // State 1 marks a statement that is executing. The time since its start is computed by the
        // server, so the clock of this process does not matter.
        QSqlQuery running(db);
        running.setForwardOnly(true);
        ok =
            ok &&
            running.exec(QStringLiteral(
                "SELECT DATEDIFF(MILLISECOND FROM s.MON$TIMESTAMP TO CURRENT_TIMESTAMP), r.MON$RECORD_WAITS, "
                "CAST(SUBSTRING(s.MON$SQL_TEXT FROM 1 FOR 70) AS VARCHAR(70)) FROM MON$STATEMENTS s "
                "JOIN MON$RECORD_STATS r ON r.MON$STAT_ID = s.MON$STAT_ID "
                "WHERE s.MON$STATE = 1 AND s.MON$ATTACHMENT_ID <> CURRENT_CONNECTION"));
        while (ok && running.next()) {
            ++monitor.activeStatements;
            // Shorter statements count towards the average of running ones but are not listed by
            // text.
            if (running.value(0).toLongLong() < 1000)
                continue;
            // Line breaks and runs of spaces are folded so that the same statement always gives
            // the same key. The query cuts the text at 70 characters, so statements that differ
            // only after that share one entry.
            QPair<int, int>& seen = monitor.longRunning[running.value(2).toString().simplified()];
            ++seen.first;
            if (running.value(1).toLongLong() > 0)
                ++seen.second;
        }
    }
    // ok is false if either query failed. Rolling back and closing forces a reconnect, which is
    // what a sample needs after the server has gone away.
    if (ok) {
        ++monitor.samples;
        db.commit();
    } else {
        ++monitor.failedSamples;
        db.rollback();
        closeMonitor();
    }
}

// Adds the report of one client to the run, so it is called once per process on the same Run. The
// first field of a line gives its kind; blank lines, unknown kinds and lines with too few fields
// are passed over.
void Conductor::readReport(const QByteArray& output, Run& run) const {
    for (const QByteArray& raw : output.split('\n')) {
        const QStringList f = QString::fromUtf8(raw).split(QLatin1Char('\t'));
        if (f.isEmpty() || f.first().isEmpty())
            continue;
        const QString kind = f.first();
        if (kind == QLatin1String("R") && f.size() >= 5) {
            Op op;
            Status status;
            // A name that does not translate drops the line, since op and status would otherwise
            // be used without a value.
            if (!opFromName(f.at(1), &op) || !statusFromName(f.at(3), &status))
                continue;
            // value(5) gives an empty string when the field is missing, so the text at the end is
            // optional.
            run.ops[op].append({f.at(2).toDouble(), status, f.at(4).toDouble(), f.value(5)});
        } else if (kind == QLatin1String("W") && f.size() >= 5) {
            run.units.append({f.at(1), f.at(2), f.at(3), f.at(4).toLongLong()});
        } else if (kind == QLatin1String("K") && f.size() >= 5) {
            run.recoveries.append(
                {f.at(2) == QLatin1String("kept"), f.at(3).toDouble(), f.at(4).toInt(), f.value(5)});
        } else if (kind == QLatin1String("S") && f.size() >= 7) {
            // Each client sends totals of its own, so the same operation and SQL text are merged
            // here: 10 runs in 50 ms and 5 runs in 40 ms become 15 runs in 90 ms, while the
            // maximum is the larger of the two.
            Statement& s = run.statements[f.at(1) + QLatin1Char('\t') + f.at(6)];
            s.count += f.at(2).toLongLong();
            s.totalMs += f.at(3).toDouble();
            s.maxMs = std::max(s.maxMs, f.at(4).toDouble());
            s.failed += f.at(5).toLongLong();
        } else if (kind == QLatin1String("E")) {
            run.problems.append(f.mid(1).join(QLatin1Char(' ')));
        }
    }
}

// Launches the clients together, watches them until they end, and collects their reports.
// Meanwhile it samples the monitoring tables and kills and restarts the server as often as asked.
// It needs a running server and returns a Run even when clients failed; those end up in its
// problems.
Run Conductor::runClients(const QString& mode, int clients, bool raw, int seconds, int kills) {
    Run run;
    run.mode = mode;
    run.clients = clients;
    run.raw = raw;
    run.seconds = seconds;
    ++m_runNumber;
    QList<QProcess*> processes;
    for (int desk = 1; desk <= clients; ++desk) {
        auto* p = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The clients use Qt's offscreen platform, so many can run without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p->setProcessEnvironment(env);
        QStringList args = {QStringLiteral("--client"), QString::number(desk), QStringLiteral("--path"),
                            m_remote, QStringLiteral("--seconds"), QString::number(seconds),
                            QStringLiteral("--run"), QString::number(m_runNumber), QStringLiteral("--key-ms"),
                            QString::number(m_options.plan.keyMs), QStringLiteral("--think-ms"),
                            QString::number(m_options.plan.thinkMs), QStringLiteral("--bulk-every"),
                            QString::number(m_options.plan.bulkEvery),
                            // Units of two rows where the server is killed under them.
                            QStringLiteral("--header-every"), QString::number(kills > 0 ? 4 : 0)};
        if (mode == QLatin1String("shared"))
            args << QStringLiteral("--shared");
        if (raw)
            args << QStringLiteral("--raw");
        // start() does not wait, so the clients come up nearly at the same moment.
        p->start(m_options.self, args);
        processes.append(p);
    }
    // The server process may have served earlier runs, so its CPU time up to now is taken off
    // later. A restarted process begins at zero and needs no such deduction.
    const double cpuBefore = cpuSeconds(m_server->pid());
    QElapsedTimer clock;
    clock.start();
    // The kills are spread evenly with a stretch of work on both sides: 2 kills in 120 seconds
    // fall at 40 and 80 seconds.
    QList<double> killAt;
    for (int i = 1; i <= kills; ++i)
        killAt.append(double(seconds) * i / (kills + 1));
    double cpu = 0;
    qint64 nextSample = 2000;
    auto allDone = [&] {
        return std::all_of(processes.begin(), processes.end(),
                           [](QProcess* p) { return p->state() == QProcess::NotRunning; });
    };
    // Clients get 180 seconds beyond the planned time to finish their last work; after that, or on
    // Ctrl+C, they are ended below.
    while (!allDone() && !m_stopping && clock.elapsed() < qint64(seconds + 180) * 1000) {
        // Each client still running can take 50 ms here, so with 20 of them one pass lasts about a
        // second. Kills and samples are only as punctual as that, which is why the real time of a
        // kill is recorded and not the planned one.
        for (QProcess* p : std::as_const(processes))
            p->waitForFinished(50);
        // Read as they go, so that no pipe fills.
        QCoreApplication::processEvents();
        if (!killAt.isEmpty() && clock.elapsed() >= qint64(killAt.first() * 1000)) {
            killAt.removeFirst();
            // Has to come before the kill, because the process's entry in /proc goes with it, and
            // before the append below, because an empty list of kills marks the first process. If
            // that one went from 40 to 55 CPU seconds it adds 15, and a successor that ends at 20
            // brings the total to 35.
            cpu += cpuSeconds(m_server->pid()) - (run.kills.isEmpty() ? cpuBefore : 0);
            run.kills.append(double(clock.elapsed()) / 1000.0);
            // The connection would be dead after the kill while still counting as open.
            closeMonitor();
            m_server->kill();
            say(QStringLiteral("# %1 s: server killed (SIGKILL)").arg(run.kills.last(), 0, 'f', 1));
            // The clients meet an absent server for at least these three seconds, instead of one
            // that is back at once.
            QThread::msleep(3000);
            QString error;
            if (!m_server->restart(&error))
                say(QStringLiteral("# the server did not start again: %1").arg(error));
            ++m_serverStarts;
            say(QStringLiteral("# %1 s: server started again, pid %2")
                    .arg(double(clock.elapsed()) / 1000.0, 0, 'f', 1)
                    .arg(m_server->pid()));
        }
        // Samples stop at the end of the planned time, so the clients' winding down does not thin
        // out the averages. The next one is due two seconds after this one has finished, so slow
        // samples do not pile up.
        if (clock.elapsed() >= nextSample && clock.elapsed() < qint64(seconds) * 1000) {
            sampleMonitor(run.monitor, m_serverStarts);
            nextSample = clock.elapsed() + 2000;
        }
    }
    run.wallSeconds = double(clock.elapsed()) / 1000.0;
    // Adds the share of the last server process, by the same rule as at a kill.
    cpu += cpuSeconds(m_server->pid()) - (run.kills.isEmpty() ? cpuBefore : 0);
    run.serverCpuSeconds = cpu;
    for (QProcess* p : std::as_const(processes)) {
        if (p->state() != QProcess::NotRunning) {
            // The process number is read before the kill, since QProcess reports 0 once the
            // process has ended.
            run.problems.append(QStringLiteral("client %1 did not end; killed").arg(p->processId()));
            p->kill();
            p->waitForFinished(5000);
        }
        // Nothing has taken output from the QProcess before this, so it is the whole report, or,
        // for a killed client, as much as it had sent.
        readReport(p->readAllStandardOutput(), run);
        const QByteArray err = p->readAllStandardError().trimmed();
        if (p->exitCode() != 0 || p->exitStatus() != QProcess::NormalExit)
            run.problems.append(QStringLiteral("client ended with %1: %2")
                                    .arg(p->exitCode())
                                    .arg(QString::fromUtf8(err.right(300))));
        delete p;
    }
    return run;
}

// Prints one run: times and outcomes per operation, problems, interrupted saves, the costliest
// statements and what the monitoring tables showed. The average of cores divides by the planned
// seconds, not by the wall time: 90 CPU seconds in a run of 60 give 1.5.
void Conductor::printRun(const Run& run) const {
    const QString who = run.raw ? QStringLiteral("raw") : QStringLiteral("desks");
    say(QStringLiteral("## %1 %2, N = %3, %4 s (wall %5 s), server CPU %6 s = %7 cores on average")
            .arg(who, run.mode)
            .arg(run.clients)
            .arg(run.seconds)
            .arg(run.wallSeconds, 0, 'f', 0)
            .arg(run.serverCpuSeconds, 0, 'f', 0)
            .arg(run.serverCpuSeconds / std::max(1.0, double(run.seconds)), 0, 'f', 1));
    for (const Op op : kOps) {
        const QList<Sample> samples = run.ops.value(op);
        if (samples.isEmpty())
            continue;
        QList<double> ms;
        QMap<Status, int> byStatus;
        QMap<QString, int> texts;
        for (const Sample& s : samples) {
            ms.append(s.ms);
            ++byStatus[s.status];
            // Messages are grouped by their first 110 characters, so those that differ only
            // further on are counted together.
            if (s.status != Status::Ok)
                ++texts[s.text.left(110)];
        }
        // Successful operations have no column of their own; they are n less the five counts at
        // the end.
        say(QStringLiteral("%1 %2 N=%3 %4 n %5 p50 %6 p95 %7 max %8 | changed %9 busy %10 refused %11 lost "
                           "%12 error %13")
                .arg(who, 5)
                .arg(run.mode, 6)
                .arg(run.clients, 2)
                .arg(QLatin1String(opName(op)), -14)
                .arg(samples.size(), 5)
                .arg(percentile(ms, 0.5), 8, 'f', 1)
                .arg(percentile(ms, 0.95), 8, 'f', 1)
                .arg(percentile(ms, 1.0), 9, 'f', 1)
                .arg(byStatus.value(Status::Changed))
                .arg(byStatus.value(Status::Busy))
                .arg(byStatus.value(Status::Refused))
                .arg(byStatus.value(Status::Lost))
                .arg(byStatus.value(Status::Error)));
        for (auto it = texts.cbegin(); it != texts.cend(); ++it)
            say(QStringLiteral("      %1 × %2").arg(it.value()).arg(it.key()));
    }
    for (const QString& p : run.problems)
        say(QStringLiteral("  problem: %1").arg(p));
    if (!run.recoveries.isEmpty()) {
        int kept = 0;
        QList<double> ms;
        int attempts = 0;
        for (const Recovery& r : run.recoveries) {
            kept += r.kept ? 1 : 0;
            ms.append(r.ms);
            // The largest number of presses any one save took, not their sum.
            attempts = std::max(attempts, r.attempts);
        }
        say(QStringLiteral("  saves interrupted by the server's loss: %1, typed work kept on the screen: %2, "
                           "stored again after p50 %3 ms / max %4 ms, at most %5 presses")
                .arg(run.recoveries.size())
                .arg(kept)
                .arg(percentile(ms, 0.5), 0, 'f', 0)
                .arg(percentile(ms, 1.0), 0, 'f', 0)
                .arg(attempts));
        for (const Recovery& r : run.recoveries)
            if (!r.lastText.isEmpty())
                say(QStringLiteral("    not stored after %1 presses: %2").arg(r.attempts).arg(r.lastText));
    }
    // Where the time went: the kinds of statement by total time, and the slowest single ones.
    QList<QPair<QString, Statement>> statements;
    // The map is ordered by its key, so its entries go into a list that can be sorted by time.
    for (auto it = run.statements.cbegin(); it != run.statements.cend(); ++it)
        statements.append({it.key(), it.value()});
    if (!statements.isEmpty()) {
        std::sort(statements.begin(), statements.end(),
                  [](const auto& a, const auto& b) { return a.second.totalMs > b.second.totalMs; });
        say(QStringLiteral("  statements by total time (op, count, total ms, mean ms, max ms, failed):"));
        for (qsizetype i = 0; i < std::min<qsizetype>(12, statements.size()); ++i) {
            const Statement& s = statements.at(i).second;
            say(QStringLiteral("    %1 | %2 %3 %4 %5 %6")
                    .arg(QString(statements.at(i).first).replace(QLatin1Char('\t'), QStringLiteral(" | ")))
                    .arg(s.count)
                    .arg(s.totalMs, 0, 'f', 0)
                    .arg(s.totalMs / double(std::max<qint64>(1, s.count)), 0, 'f', 2)
                    .arg(s.maxMs, 0, 'f', 0)
                    .arg(s.failed));
        }
        // Sorts the same list again, so the table by total time must already be printed. A
        // statement can appear in both.
        std::sort(statements.begin(), statements.end(),
                  [](const auto& a, const auto& b) { return a.second.maxMs > b.second.maxMs; });
        say(QStringLiteral("  slowest single statements (op, max ms, count, failed):"));
        for (qsizetype i = 0; i < std::min<qsizetype>(6, statements.size()); ++i)
            say(QStringLiteral("    %1 | %2 ms, %3 runs, %4 failed")
                    .arg(QString(statements.at(i).first).replace(QLatin1Char('\t'), QStringLiteral(" | ")))
                    .arg(statements.at(i).second.maxMs, 0, 'f', 0)
                    .arg(statements.at(i).second.count)
                    .arg(statements.at(i).second.failed));
    }
    const Monitor& m = run.monitor;
    QMap<QString, QPair<qint64, qint64>> byTable;
    for (auto it = m.tableWaits.cbegin(); it != m.tableWaits.cend(); ++it) {
        // Drops the server start and the attachment from the key, so \"1/57/BORC\" is added up
        // under BORC across clients and restarts.
        QPair<qint64, qint64>& t = byTable[it.key().section(QLatin1Char('/'), 2)];
        t.first += it->first;
        t.second += it->second;
    }
    QStringList waits;
    for (auto it = byTable.cbegin(); it != byTable.cend(); ++it)
        waits << QStringLiteral("%1 %2 waits/%3 conflicts").arg(it.key()).arg(it->first).arg(it->second);
    say(QStringLiteral(
            "  monitoring: %1 samples (%2 failed), %3 statements running per sample; record waits by "
            "table: %4")
            .arg(m.samples)
            .arg(m.failedSamples)
            .arg(double(m.activeStatements) / std::max(1, m.samples), 0, 'f', 1)
            .arg(waits.isEmpty() ? QStringLiteral("none") : waits.join(QStringLiteral(", "))));
    QList<QPair<QString, QPair<int, int>>> longOnes;
    for (auto it = m.longRunning.cbegin(); it != m.longRunning.cend(); ++it)
        longOnes.append({it.key(), it.value()});
    // The statements seen in the most samples come first, as a measure of how long they kept
    // running.
    std::sort(longOnes.begin(), longOnes.end(),
              [](const auto& a, const auto& b) { return a.second.first > b.second.first; });
    for (qsizetype i = 0; i < std::min<qsizetype>(6, longOnes.size()); ++i)
        say(QStringLiteral("    running ≥ 1 s in %1 samples (%2 of them in a record wait): %3")
                .arg(longOnes.at(i).second.first)
                .arg(longOnes.at(i).second.second)
                .arg(longOnes.at(i).first));
}

// Compares what the clients were told with what the database holds, and prints the counts. The two
// limits are the highest numbers from before the run, so the rows above them belong to it. It
// relies on m_runNumber too, so it has to be called before the next run starts.
void Conductor::checkUnits(const Run& run, qint64 linesBefore, qint64 booksBefore) {
    int stored = 0, storedMissing = 0, storedTwice = 0, notStored = 0, notStoredFound = 0, unknown = 0;
    // The notes of the run's lines and appointments, counted here: the server has no index on them.
    QHash<QString, int> lines, books;
    for (const QVariant& v :
         column(QStringLiteral("SELECT ACIKLAMA FROM BORC WHERE SIRA > ?"), {linesBefore}))
        ++lines[v.toString()];
    for (const QVariant& v : column(
             QStringLiteral("SELECT CAST(MESSAGE AS VARCHAR(100)) FROM RANDEVU WHERE ID > ?"), {booksBefore}))
        ++books[v.toString()];
    for (const Unit& u : run.units) {
        // Any kind other than a line is looked up among the appointments. A token without a row
        // gives 0.
        const int n = (u.kind == QLatin1String("line") ? lines : books).value(u.token);
        if (u.state == QLatin1String("stored")) {
            ++stored;
            // A save reported as stored should have exactly one row: none counts as missing, two
            // or more as stored twice.
            storedMissing += n == 0 ? 1 : 0;
            storedTwice += n > 1 ? 1 : 0;
        } else if (u.state == QLatin1String("notstored")) {
            ++notStored;
            notStoredFound += n > 0 ? 1 : 0;
        } else {
            // Either outcome agrees with an unknown answer, so these are counted without looking
            // at n.
            ++unknown;
        }
    }
    // A row without its number's claim, or a card whose notes name a unit (they are saved with
    // that unit's line) whose line is not there, would be half a unit. A claim without its row is
    // a number given to a unit that did not store (the server went away under it): a gap, counted.
    const qint64 linesWithoutClaim =
        scalar(QStringLiteral("SELECT COUNT(*) FROM BORC b WHERE b.SIRA > ? AND NOT EXISTS (SELECT 1 FROM "
                              "LAV_NUMARA n WHERE n.KAPSAM = 'BORC.SIRA' AND n.NUMARA = b.SIRA)"),
               {linesBefore});
    const qint64 booksWithoutClaim =
        scalar(QStringLiteral("SELECT COUNT(*) FROM RANDEVU r WHERE r.ID > ? AND NOT EXISTS (SELECT 1 FROM "
                              "LAV_NUMARA n WHERE n.KAPSAM = 'RANDEVU.ID' AND n.NUMARA = r.ID)"),
               {booksBefore});
    // A set, so cards with the same note count once. The dash closes the run number in the prefix:
    // \"md1-\" does not match notes that begin with \"md12-\".
    QSet<QString> cards;
    for (const QVariant& v :
         column(QStringLiteral("SELECT LAZEROZGECMIS FROM KART WHERE LAZEROZGECMIS STARTING WITH ?"),
                {QStringLiteral("md%1-").arg(m_runNumber)}))
        cards.insert(v.toString());
    const qint64 cardsWithUnits = cards.size();
    qint64 cardsWithoutLine = 0;
    for (const QString& t : std::as_const(cards))
        cardsWithoutLine += lines.contains(t) ? 0 : 1;
    // The opposite of the two checks above: claims above the old limits that have no row.
    // RDB$DATABASE holds a single row, so the sum of the two counts comes back as one value.
    const qint64 gaps = scalar(
        QStringLiteral(
            "SELECT (SELECT COUNT(*) FROM LAV_NUMARA n WHERE n.KAPSAM = 'BORC.SIRA' AND n.NUMARA > ? "
            "AND NOT EXISTS (SELECT 1 FROM BORC b WHERE b.SIRA = n.NUMARA)) + (SELECT COUNT(*) FROM "
            "LAV_NUMARA n WHERE n.KAPSAM = 'RANDEVU.ID' AND n.NUMARA > ? AND NOT EXISTS (SELECT 1 FROM "
            "RANDEVU r WHERE r.ID = n.NUMARA)) FROM RDB$DATABASE"),
        {linesBefore, booksBefore});
    say(QStringLiteral(
            "  units: %1 told stored (%2 missing, %3 stored twice), %4 told not stored (%5 found "
            "stored), %6 told unknown; half units: %7 lines and %8 appointments without their number's "
            "claim, %9 of %10 cards whose notes name a unit without its line; numbers claimed by units "
            "that stored nothing: %11")
            .arg(stored)
            .arg(storedMissing)
            .arg(storedTwice)
            .arg(notStored)
            .arg(notStoredFound)
            .arg(unknown)
            .arg(linesWithoutClaim)
            .arg(booksWithoutClaim)
            .arg(cardsWithoutLine)
            .arg(cardsWithUnits)
            .arg(gaps));
}

// Checks the structure of the database file after a run with kills, and starts the server again
// for the runs that follow. The result is printed and does not change the course of the test.
void Conductor::validateFile() {
    // gfix on the file itself, on the embedded engine, with the server stopped so that nothing else
    // has it open.
    closeMonitor();
    m_server->stop();
    QProcess gfix;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD_LOCK"), db::ownLockFolder());
    gfix.setProcessEnvironment(env);
    gfix.setProcessChannelMode(QProcess::MergedChannels);
    gfix.start(QStringLiteral("gfix"), {QStringLiteral("-v"), QStringLiteral("-full"),
                                        QStringLiteral("-user"), QStringLiteral("SYSDBA"), m_file});
    // A full validation reads the whole file, so it is given up to ten minutes.
    gfix.waitForFinished(600000);
    const QString output = QString::fromLocal8Bit(gfix.readAll()).trimmed();
    say(QStringLiteral("  gfix -v -full: exit %1, %2")
            .arg(gfix.exitCode())
            .arg(output.isEmpty() ? QStringLiteral("no errors reported") : output));
    QString error;
    if (!m_server->restart(&error))
        say(QStringLiteral("# the server did not start again: %1").arg(error));
    ++m_serverStarts;
}

// Prints a table with a row per operation and run, the figures of the raw clients standing next to
// those of the desks with the same mode and count.
void Conductor::printSummary() const {
    say(QStringLiteral(
        "# summary: p50 / p95 ms (failed of n, a refused double booking not counted); desks beside "
        "raw clients"));
    for (const Op op : kOps) {
        for (const Run& r : m_runs) {
            // When desks ran, raw runs appear only in the second column. Without desks they get
            // rows of their own.
            if ((r.raw && m_options.desks) || !r.ops.contains(op))
                continue;
            // Makes one cell, such as \"12 / 80 (3 of 400)\": median, 95th percentile, failures
            // and number of samples. Changed, busy, lost and error count as failures, and their
            // times are part of the percentiles.
            auto cell = [op](const Run& run) {
                QList<double> ms;
                int failed = 0;
                for (const Sample& s : run.ops.value(op)) {
                    ms.append(s.ms);
                    // A rightly refused double booking is no failure (told apart in the run's lines).
                    failed += s.status == Status::Ok || s.status == Status::Refused ? 0 : 1;
                }
                return QStringLiteral("%1 / %2 (%3 of %4)")
                    .arg(percentile(ms, 0.5), 0, 'f', 0)
                    .arg(percentile(ms, 0.95), 0, 'f', 0)
                    .arg(failed)
                    .arg(ms.size());
            };
            // The dash stays when no raw run matches in mode, count and operation.
            QString rawCell = QStringLiteral("—");
            for (const Run& other : m_runs)
                if (other.raw && other.mode == r.mode && other.clients == r.clients && other.ops.contains(op))
                    rawCell = cell(other);
            say(QStringLiteral("| %1 | %2 | %3%4 | %5 | %6 |")
                    .arg(QLatin1String(opName(op)), r.mode)
                    .arg(r.clients)
                    .arg(r.kills.isEmpty() ? QString() : QStringLiteral(" (%1 kills)").arg(r.kills.size()))
                    .arg(cell(r), rawCell));
        }
    }
}

// Returns 1 only when the preparation failed. Problems found during the runs are printed and leave
// the result at 0.
int Conductor::run() {
    if (!prepare())
        return 1;
    QStringList modes;
    if (m_options.own)
        modes << QStringLiteral("own");
    if (m_options.shared)
        modes << QStringLiteral("shared");
    // The list of counts must not be empty, since the result of max_element is dereferenced at
    // once.
    const int largest = *std::max_element(m_options.counts.begin(), m_options.counts.end());
    for (const QString& mode : std::as_const(modes)) {
        for (const int n : m_options.counts) {
            // Leaves just the inner loop; for a further mode the same test ends it again at once,
            // and the summary of the finished runs is still printed.
            if (m_stopping)
                break;
            // The largest count can have a length of its own: with counts 5, 10 and 20, 60 seconds
            // and lastSeconds 300, the runs last 60, 60 and 300 seconds.
            const int seconds =
                n == largest && m_options.lastSeconds > 0 ? m_options.lastSeconds : m_options.seconds;
            // Kills happen in one place only, the desks of the first mode at the largest count, so
            // the other figures are free of their effect.
            const int kills = n == largest && mode == modes.first() ? m_options.kills : 0;
            if (m_options.desks) {
                // Both limits have to be read before the clients write anything. COALESCE turns
                // the NULL of an empty table into 0.
                const qint64 linesBefore = scalar(QStringLiteral("SELECT COALESCE(MAX(SIRA), 0) FROM BORC"));
                const qint64 booksBefore = scalar(QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM RANDEVU"));
                Run desks = runClients(mode, n, false, seconds, kills);
                printRun(desks);
                // Comes before the raw run, whose rows would also lie above the two limits, and
                // before validateFile, which stops the server.
                checkUnits(desks, linesBefore, booksBefore);
                if (kills > 0)
                    validateFile();
                m_runs.append(desks);
            }
            if (m_options.raw && !m_stopping) {
                Run raw = runClients(mode, n, true, seconds, 0);
                printRun(raw);
                m_runs.append(raw);
            }
        }
    }
    printSummary();
    closeMonitor();
    // The name can be removed because the handles to it were local to the methods and are gone by
    // now; Qt warns when a connection is removed while still in use.
    QSqlDatabase::removeDatabase(m_monitorName);
    m_server->stop();
    return 0;
}

} // namespace

// The scratch folder goes when the conductor is destroyed on return, so the printed lines are what
// remains of a test.
int runOrchestra(const Options& options) {
    Conductor conductor(options);
    return conductor.run();
}

} // namespace manydesks
