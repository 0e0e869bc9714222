/*
 * These tests copy databases through the engine's service interface and check the result by
 * opening the copy. A copy runs in two phases, backup and then restore, and reports its progress
 * to a callback that can stop it by returning false. Each test starts with a fresh source of 200
 * rows that this process keeps open during the copy. Targets get new names, so a file at the
 * target is there only if the test or the copy put it there.
 */
#include "db/Services.h"
#include "db/UnitOfWork.h"
#include "tests/support/FirebirdServer.h"
#include "tests/support/TestDatabase.h"

#include <QFile>
#include <QFileInfo>
#include <QtTest>

namespace {
const db::ServiceLogin kLogin{QStringLiteral("SYSDBA"), QStringLiteral("masterkey")};

// Only makes a path, without creating the file. The counter keeps names apart between tests and
// data rows, as copy-1 and cancel-2.
QString newTarget(const QString& name) {
    static int n = 0;
    return testsupport::scratchDir() + QStringLiteral("/%1-%2.GDB").arg(name).arg(++n);
}

// Opens the file on a connection of its own, reads one number and closes again before looking at
// the outcome. Failures abort the whole run through qFatal, because a helper that returns int
// cannot use QVERIFY.
int countIn(const QString& path, const QString& sql) {
    static int n = 0;
    const QString name = QStringLiteral("services-check%1").arg(++n);
    QString error;
    if (!db::openConnection(name, testsupport::specFor(path), &error))
        qFatal("%s", qPrintable(error));
    QList<db::Row> rows;
    // The temporary QSqlDatabase is gone at the end of this statement, so no handle is left when
    // the connection is closed below.
    const db::Outcome read = db::readRows(QSqlDatabase::database(name), sql, {}, rows);
    db::closeConnection(name);
    if (!read)
        qFatal("%s", qPrintable(read.error));
    return rows.value(0).value(0).toInt();
}
} // namespace

// Consistent copies through the services API: of a database this process holds open, never over
// an existing file, cancelled without leaving a half-made file; and the same through a server.
class Services : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void servicePaths_data();
    void servicePaths();
    void copiesAnOpenDatabase();
    void existingTargetIsLeftUntouched_data();
    void existingTargetIsLeftUntouched();
    void cancelLeavesNoFile_data();
    void cancelLeavesNoFile();
    void missingSourceShowsTheEnginesText();
    void copiesThroughAServer();

private:
    QSqlDatabase m_db;
    QString m_path;
};

// Stores rows 1 to 200 in one unit. The names hold Turkish letters, so a copy can be checked for
// its text as well as its row count.
void Services::init() {
    m_db = testsupport::openFreshDatabase(QStringLiteral("source"), &m_path);
    QVERIFY(db::runUnit(m_db, [](db::Work& w) {
        for (int i = 1; i <= 200; ++i)
            w.exec(QStringLiteral("INSERT INTO KART (SIRA, ADI, SOYADI) VALUES (?, ?, 'Öztürk')"),
                   {i, QStringLiteral("Çağla %1").arg(i)});
    }));
}

void Services::cleanup() {
    m_db = QSqlDatabase();
    db::closeConnection(QStringLiteral("source"));
}

// The part before the colon names the server and is put in front of service_mgr, and the rest is
// the file as the server sees it. A single letter before the colon is a drive, so "C:/..." stays a
// local path.
void Services::servicePaths_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("service");
    QTest::addColumn<QString>("file");
    QTest::newRow("local") << "/veri/LAVKOOP.GDB"
                           << "service_mgr"
                           << "/veri/LAVKOOP.GDB";
    QTest::newRow("server") << "sunucu:/veri/LAVKOOP.GDB"
                            << "sunucu:service_mgr"
                            << "/veri/LAVKOOP.GDB";
    QTest::newRow("server and port") << "10.0.0.5/3051:/veri/A.GDB"
                                     << "10.0.0.5/3051:service_mgr"
                                     << "/veri/A.GDB";
    QTest::newRow("drive letter") << "C:/LavGuzellik/LAVKOOP.GDB"
                                  << "service_mgr"
                                  << "C:/LavGuzellik/LAVKOOP.GDB";
}

void Services::servicePaths() {
    QFETCH(QString, path);
    QFETCH(QString, service);
    QFETCH(QString, file);
    const db::ServicePath p = db::servicePathFor(path);
    QCOMPARE(p.service, service);
    QCOMPARE(p.file, file);
}

// Records what the progress callback is told during a full copy, then compares source and copy.
// The delete at the end is made in the source only, so the copy must still count 200.
void Services::copiesAnOpenDatabase() {
    const QString target = newTarget(QStringLiteral("copy"));
    QList<db::CopyPhase> phases;
    qint64 streamed = 0;
    const db::ServiceOutcome o =
        db::copyDatabase(m_path, target, kLogin, [&](db::CopyPhase phase, qint64 done, qint64 total) {
            // The callback comes many times per phase; only changes are noted, so the list also
            // shows that no phase comes back after the other has begun.
            if (phases.isEmpty() || phases.last() != phase)
                phases.append(phase);
            if (phase == db::CopyPhase::Restore) {
                // The restore knows its total in advance. Progress beyond it stops the copy, which
                // then fails the check on o.ok.
                streamed = total;
                if (done > total)
                    return false;
            }
            return true;
        });
    QVERIFY2(o.ok, qPrintable(o.error));
    QCOMPARE(phases, (QList<db::CopyPhase>{db::CopyPhase::Backup, db::CopyPhase::Restore}));
    QVERIFY(streamed > 0);
    QCOMPARE(countIn(target, QStringLiteral("SELECT COUNT(*) FROM KART")), 200);
    QCOMPARE(countIn(target, QStringLiteral("SELECT COUNT(*) FROM KART WHERE ADI = 'Çağla 7'")), 1);
    // The source stays open and usable.
    QVERIFY(
        db::runUnit(m_db, [](db::Work& w) { w.exec(QStringLiteral("DELETE FROM KART WHERE SIRA = 1")); }));
    QCOMPARE(countIn(target, QStringLiteral("SELECT COUNT(*) FROM KART")), 200);
}

void Services::existingTargetIsLeftUntouched_data() {
    QTest::addColumn<bool>("database");
    QTest::newRow("other file") << false;
    QTest::newRow("another database") << true;
}

// Both kinds of file must be refused alike: one that is no database at all and one that a restore
// could have replaced. The bytes are compared before and after, and the message has to name the
// target.
void Services::existingTargetIsLeftUntouched() {
    QFETCH(bool, database);
    const QString target = newTarget(QStringLiteral("existing"));
    if (database) {
        QVERIFY(QFile::copy(testsupport::freshDatabaseFile(), target));
    } else {
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a database");
    }
    QFile before(target);
    QVERIFY(before.open(QIODevice::ReadOnly));
    const QByteArray bytes = before.readAll();
    before.close();
    const db::ServiceOutcome o = db::copyDatabase(m_path, target, kLogin);
    QVERIFY(!o.ok);
    QVERIFY(o.targetExisted);
    QVERIFY(o.error.contains(target));
    QFile after(target);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), bytes);
}

void Services::cancelLeavesNoFile_data() {
    QTest::addColumn<int>("phase");
    QTest::newRow("during the backup") << int(db::CopyPhase::Backup);
    QTest::newRow("during the restore") << int(db::CopyPhase::Restore);
}

// The callback answers false as soon as the chosen phase reports, so the first row stops before
// any restore and the second while the target is being written. Neither may leave a file, and the
// outcome must say cancelled, not that the target existed.
void Services::cancelLeavesNoFile() {
    QFETCH(int, phase);
    const QString target = newTarget(QStringLiteral("cancel"));
    const db::ServiceOutcome o = db::copyDatabase(
        m_path, target, kLogin, [&](db::CopyPhase p, qint64, qint64) { return int(p) != phase; });
    QVERIFY(!o.ok);
    QVERIFY(o.canceled);
    QVERIFY(!o.targetExisted);
    QVERIFY(!QFileInfo::exists(target));
}

void Services::missingSourceShowsTheEnginesText() {
    const QString target = newTarget(QStringLiteral("nosource"));
    const db::ServiceOutcome o =
        db::copyDatabase(testsupport::scratchDir() + QStringLiteral("/yok.GDB"), target, kLogin);
    QVERIFY(!o.ok);
    QVERIFY2(o.error.contains(QStringLiteral("yok.GDB")), qPrintable(o.error));
    QVERIFY(!QFileInfo::exists(target));
}

// Local and served databases share one path but differ in content: the local one has the 200 rows
// from init, the served one a single row 'Sunucu'. A count of 1 in the copy therefore shows that
// the server's file was read.
void Services::copiesThroughAServer() {
    // The server serves a file of its own under the path this process holds open locally.
    const QString served = testsupport::freshDatabaseFile();
    // Maps the path that clients ask for to the file that the server really opens.
    testsupport::FirebirdServer server({{m_path, served}});
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    const QString remote = server.host() + QLatin1Char(':') + m_path;
    {
        QVERIFY2(db::openConnection(QStringLiteral("remote"), testsupport::specFor(remote), &error),
                 qPrintable(error));
        QVERIFY(db::runUnit(QSqlDatabase::database(QStringLiteral("remote")), [](db::Work& w) {
            w.exec(QStringLiteral("INSERT INTO KART (SIRA, ADI) VALUES (1, 'Sunucu')"));
        }));
    }
    const QString target = newTarget(QStringLiteral("served"));
    const QString remoteTarget = server.host() + QLatin1Char(':') + target;
    // The "remote" connection is still open during this copy, so the served database is copied
    // while in use.
    db::ServiceOutcome o = db::copyDatabase(remote, remoteTarget, kLogin);
    db::closeConnection(QStringLiteral("remote"));
    QVERIFY2(o.ok, qPrintable(o.error));
    // A second copy to the same place refuses and leaves the first.
    o = db::copyDatabase(remote, remoteTarget, kLogin);
    QVERIFY(!o.ok);
    QVERIFY(o.targetExisted);
    // The server is stopped before countIn opens the copy directly by its path, so that the two do
    // not meet on the same file.
    server.stop();
    QCOMPARE(countIn(target, QStringLiteral("SELECT COUNT(*) FROM KART WHERE ADI = 'Sunucu'")), 1);
    QCOMPARE(countIn(target, QStringLiteral("SELECT COUNT(*) FROM KART")), 1);
}

QTEST_GUILESS_MAIN(Services)
#include "tst_services.moc"
