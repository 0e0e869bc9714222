/*
 * Starts a database server, creates a shared database on it and lets four worker processes insert
 * 250 numbered rows each at the same time. One query at the end then checks that the numbers run
 * from 1 to 1000 without repeats or gaps. Separate processes are used so that each writer has its
 * own connection and competes as a workstation would.
 */
#include "db/Connection.h"
#include "db/UnitOfWork.h"
#include "schema/Creation.h"
#include "tests/support/FirebirdServer.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QProcess>
#include <QtTest>

// Several workstations numbering rows of one table through the shared server at the same time.
class NumbersOnServer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void concurrentWritersGetEveryNumberOnce();
};

void NumbersOnServer::concurrentWritersGetEveryNumberOnce() {
    testsupport::FirebirdServer server;
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    // The host in front of the path sends every connection through the server, which lets several
    // processes share the file.
    const QString remote = server.host() + QLatin1Char(':') + server.root() + QStringLiteral("/shared.gdb");
    QVERIFY2(schema::createDatabase(testsupport::specFor(remote), &error), qPrintable(error));

    constexpr int kWriters = 4;
    constexpr int kRows = 250;
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int i = 0; i < kWriters; ++i) {
        auto p = std::make_unique<QProcess>();
        // Passes the worker's error text on to the test's own output, where a failing row can be
        // read.
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QStringLiteral(NUMBERS_WORKER),
                 {remote, QString::number(kRows), QStringLiteral("W%1").arg(i)});
        QVERIFY(p->waitForStarted());
        writers.push_back(std::move(p));
    }
    // The waits start only after all writers are running, so they overlap. Each may take up to ten
    // minutes.
    for (auto& p : writers) {
        QVERIFY(p->waitForFinished(600000));
        QCOMPARE(p->exitCode(), 0);
    }

    QVERIFY2(db::openConnection(QStringLiteral("check"), testsupport::specFor(remote), &error),
             qPrintable(error));
    QList<db::Row> rows;
    QVERIFY(db::readRows(QSqlDatabase::database(QStringLiteral("check")),
                         QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT SIRA), MIN(SIRA), MAX(SIRA), "
                                        "COUNT(DISTINCT AD) FROM PERSONEL"),
                         {}, rows));
    // With 1000 rows, 1000 distinct numbers, a minimum of 1 and a maximum of 1000, every number
    // from 1 to 1000 occurs exactly once.
    const db::Row r = rows.value(0);
    QCOMPARE(r.value(0).toInt(), kWriters * kRows);
    QCOMPARE(r.value(1).toInt(), kWriters * kRows); // no number repeats
    QCOMPARE(r.value(2).toInt(), 1);
    QCOMPARE(r.value(3).toInt(), kWriters * kRows); // none is skipped
    QCOMPARE(r.value(4).toInt(), kWriters);         // every writer really took part
    db::closeConnection(QStringLiteral("check"));
}

QTEST_GUILESS_MAIN(NumbersOnServer)
#include "tst_numbers_server.moc"
