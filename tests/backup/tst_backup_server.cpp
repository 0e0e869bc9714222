/*
 * Exercises backup, verification, restore, the backup screen, the automatic backup and the export
 * against a private Firebird server, addressing its database as host:path. The setup maps the
 * workstation's path to a different file on the server and fills that one with 2000 cards, so a
 * case that read the local copy by mistake would find other counts. Server and data are shared by
 * the cases, and rows one of them commits stay for the next; counts are therefore compared with
 * the backup's own or a fresh query. Each case makes its own folder, so file lists can be checked
 * exactly.
 */
#include "BackupFixture.h"
#include "app/AutoBackup.h"
#include "app/BackupScreen.h"
#include "tests/support/DmFixture.h"
#include "tests/support/FirebirdServer.h"

#include <QFileInfo>
#include <QLabel>
#include <QTableWidget>
#include <QtTest>

using namespace backupfixture;

// The same on a server installation: the server writes the backup into a folder of its own machine
// (here the private test server on this machine), restores and verifies it there, and the screen
// says where the files are.
class BackupServer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void backupWhileAnotherConnectionWrites();
    void cancelLeavesNoFile();
    void restoreOnTheServer();
    void screenSaysWhere();
    void automaticBackupOnTheServersMachine();
    void exportReadsTheServersDatabase();

private:
    // A data module on the workstation's local file whose first institution names the server.
    void onServer(DmFixture& f);
    QString m_local;  // the path the workstation names
    QString m_served; // the file the server really opens under that path
    // The host, a colon and m_local: the form in which the database functions are told to go
    // through the server.
    QString m_remote;
    // Lives from initTestCase to cleanupTestCase; the cases and onServer use its host() to build
    // server paths.
    std::unique_ptr<testsupport::FirebirdServer> m_server;
};

// Opens the local file first, because the institution row that names the server is written there,
// and only then switches. On return the data module works on the served database while the
// settings still name m_local.
void BackupServer::onServer(DmFixture& f) {
    f.settings->setDatabasePath(m_local);
    f.dm = std::make_unique<Tdm>(*f.settings, f.messages);
    QString error;
    QVERIFY2(f.dm->open(&error), qPrintable(error));
    // With the table emptied, the row inserted next is the only institution and so surely the
    // first.
    f.exec(QStringLiteral("DELETE FROM KOOPERATIF"));
    f.exec(QStringLiteral("INSERT INTO KOOPERATIF (BLGLKODU, UNVANI, REGISTER) VALUES (1, 'Merkez', ?)"),
           {m_server->host()});
    QVERIFY(f.dm->SwitchToServer());
}

void BackupServer::initTestCase() {
    // Beside the local file, as a server installation names it: the folder exists on both sides.
    const QString folder = newFolder(QStringLiteral("server"));
    m_local = folder + QStringLiteral("/LAVKOOP.GDB");
    QVERIFY(QFile::copy(testsupport::freshDatabaseFile(), m_local));
    m_served = testsupport::freshDatabaseFile();
    // Clients ask for m_local and the server opens m_served. The two are separate files although
    // their names resolve to one path for the workstation.
    m_server =
        std::make_unique<testsupport::FirebirdServer>(QList<QPair<QString, QString>>{{m_local, m_served}});
    QString error;
    QVERIFY2(m_server->start(&error), qPrintable(error));
    m_remote = m_server->host() + QLatin1Char(':') + m_local;
    // This named connection fills the served file, not the local one, and stays open until
    // cleanupTestCase.
    QVERIFY2(db::openConnection(QStringLiteral("served"), testsupport::specFor(m_remote), &error),
             qPrintable(error));
    fill(QSqlDatabase::database(QStringLiteral("served")), 2000);
}

void BackupServer::cleanupTestCase() {
    // Closed while the server still runs; the reset after it destroys the server.
    db::closeConnection(QStringLiteral("served"));
    m_server.reset();
}

// Shows that a backup is one consistent view while another connection commits. Had the writer
// committed 5 units before the start and 15 by the pause, the KART count would have to lie between
// 2005 and 2014: everything committed before is in, and the last ones made during the pause are
// not.
void BackupServer::backupWhileAnotherConnectionWrites() {
    Writer writer(m_remote);
    writer.start();
    QVERIFY(writer.waitFor(5));
    const int beforeBackup = writer.committed();
    int duringBackup = 0;
    bool paused = false;
    const QString folder = newFolder(QStringLiteral("server-backups"));
    const QDateTime stamp(QDate(2024, 7, 1), QTime(11, 45));
    const db::BackupResult r =
        db::backupDatabase({m_remote, folder, stamp, kLogin}, [&](const QString& text, qint64, qint64) {
            // Holds the backup at the first progress text that names KART until the writer has
            // moved on, so that commits surely fall inside the backup. The flag makes it happen
            // once and later proves that the callback was reached.
            if (!paused && text.contains(QLatin1String("KART"))) {
                paused = true;
                writer.waitFor(10);
                duringBackup = writer.committed();
            }
            return true;
        });
    // The writer is stopped before the results are checked, since a failing check leaves the case
    // at once.
    writer.stop();
    QVERIFY(!writer.failed());
    QVERIFY2(r.ok, qPrintable(r.error));
    QVERIFY(paused);
    // On the server's machine, under the folder asked for, as the server's own plain backup.
    QCOMPARE(r.file,
             m_server->host() + QLatin1Char(':') + folder + QStringLiteral("/LAVKOOP-2024-07-01-1145.fbk"));
    // Drops the host from the name; the rest can be opened here because the server runs on this
    // machine.
    const QString onDisk = db::servicePathFor(r.file).file;
    QVERIFY(QFileInfo(onDisk).size() > 0);
    // 1f 8b are the first bytes of a gzip stream: a backup written by the server is not
    // compressed.
    QVERIFY(!readAll(onDisk).startsWith("\x1f\x8b"));
    // For a file on the server's side the result carries no size (-1) and no checksum, so callers
    // must not take either for granted.
    QCOMPARE(r.size, -1);
    QVERIFY(r.sha256.isEmpty());
    QVERIFY(r.counts.value(QStringLiteral("KART")) >= 2000 + beforeBackup);
    QVERIFY(r.counts.value(QStringLiteral("KART")) < 2000 + duringBackup);

    // A second backup in the same minute takes the next name, never the first's file.
    const db::BackupResult second = db::backupDatabase({m_remote, folder, stamp, kLogin});
    QVERIFY2(second.ok, qPrintable(second.error));
    QVERIFY(second.file.endsWith(QLatin1String("LAVKOOP-2024-07-01-1145-2.fbk")));

    const db::VerifyResult v = db::verifyBackup({r.file, r.counts, {}, folder, kLogin});
    QVERIFY2(v.ok, qPrintable(v.problems.join(QLatin1Char('\n'))));
    // The restored trial copy has to match table by table. With 12 units in the backup it would
    // hold 2012 KART and 4024 BORC rows, and the next check asks for just that step of two to one.
    QCOMPARE(v.restored, r.counts);
    // Whole units only, and the trial copy is gone from the server's folder.
    QCOMPARE(v.restored.value(QStringLiteral("BORC")) - 4000,
             2 * (v.restored.value(QStringLiteral("KART")) - 2000));
    // The "-2" file is listed first because '-' sorts before '.'.
    QCOMPARE(filesIn(folder), (QStringList{QStringLiteral("LAVKOOP-2024-07-01-1145-2.fbk"),
                                           QStringLiteral("LAVKOOP-2024-07-01-1145.fbk")}));
}

// Returning false from the progress callback asks the backup to stop, here at the first text
// naming KART. A stopped backup is reported as canceled and not ok, and its folder must be empty
// afterwards.
void BackupServer::cancelLeavesNoFile() {
    const QString folder = newFolder(QStringLiteral("server-cancel"));
    const db::BackupResult r = db::backupDatabase(
        {m_remote, folder, QDateTime::currentDateTime(), kLogin},
        [](const QString& text, qint64, qint64) { return !text.contains(QLatin1String("KART")); });
    QVERIFY(r.canceled);
    QVERIFY(!r.ok);
    QCOMPARE(filesIn(folder), QStringList());
}

// Three restores through the server: into a new file, onto the same file again, and from a backup
// cut in half. The second and third must fail, each with its own flag, targetExisted or damaged,
// so the caller can tell them apart.
void BackupServer::restoreOnTheServer() {
    const QString folder = newFolder(QStringLiteral("server-restore"));
    const db::BackupResult r =
        db::backupDatabase({m_remote, folder, QDateTime(QDate(2024, 7, 2), QTime(8, 0)), kLogin});
    QVERIFY2(r.ok, qPrintable(r.error));
    const QString target =
        m_server->host() + QLatin1Char(':') + folder + QStringLiteral("/LAVKOOP-yedekten.GDB");
    const db::RestoreResult back = db::restoreBackup(r.file, target, kLogin);
    QVERIFY2(back.ok, qPrintable(back.error));
    QCOMPARE(scalarIn(target, QStringLiteral("SELECT COUNT(*) FROM KART")),
             r.counts.value(QStringLiteral("KART")));

    // An existing database there is never replaced (looking whether one is there attaches to it,
    // which moves only its header's counters).
    QString error;
    QVERIFY(db::openConnection(QStringLiteral("restored"), testsupport::specFor(target), &error));
    // Ten rows fewer mark the restored file. If the second restore replaced it, the full count
    // would come back and the comparison below would fail.
    QVERIFY(db::runUnit(QSqlDatabase::database(QStringLiteral("restored")),
                        [](db::Work& w) { w.exec(QStringLiteral("DELETE FROM KART WHERE SIRA <= 10")); }));
    // Closed before the next restore, so that an open connection of the test cannot be the reason
    // for the refusal.
    db::closeConnection(QStringLiteral("restored"));
    const db::RestoreResult again = db::restoreBackup(r.file, target, kLogin);
    QVERIFY(!again.ok);
    QVERIFY(again.targetExisted);
    QVERIFY2(again.error.contains(QStringLiteral("zaten var")), qPrintable(again.error));
    QCOMPARE(scalarIn(target, QStringLiteral("SELECT COUNT(*) FROM KART")),
             r.counts.value(QStringLiteral("KART")) - 10);

    // A backup cut short is refused, and nothing half made stays on the server.
    const QString cut = folder + QStringLiteral("/LAVKOOP-2024-07-02-0800-kesik.fbk");
    const QByteArray whole = readAll(db::servicePathFor(r.file).file);
    // The half file is written straight to disk by its local path, then named to the server with
    // the host in front.
    QVERIFY(writeAll(cut, whole.left(whole.size() / 2)));
    const QString cutTarget =
        m_server->host() + QLatin1Char(':') + folder + QStringLiteral("/LAVKOOP-kesik.GDB");
    const db::RestoreResult damaged =
        db::restoreBackup(m_server->host() + QLatin1Char(':') + cut, cutTarget, kLogin);
    QVERIFY(!damaged.ok);
    QVERIFY(damaged.damaged);
    QVERIFY2(damaged.error.startsWith(QStringLiteral("Yedek dosyası bozuk ya da eksik")),
             qPrintable(damaged.error));
    QVERIFY(!QFileInfo::exists(db::servicePathFor(cutTarget).file));
    // Verification of the same half file gives a verdict in its summary instead of restoring
    // anything for use.
    const db::VerifyResult v =
        db::verifyBackup({m_server->host() + QLatin1Char(':') + cut, r.counts, {}, folder, kLogin});
    QVERIFY(!v.ok);
    QVERIFY2(v.summary.startsWith(QStringLiteral("Hatalı")), qPrintable(v.summary));
}

void BackupServer::screenSaysWhere() {
    DmFixture f;
    onServer(f);
    Settings& s = *f.settings;
    const QString folder = newFolder(QStringLiteral("server-screen"));
    // Set before the screen is built, as the label is checked without any refresh in between.
    s.setServerBackupFolder(folder);

    BackupScreen screen(*f.dm);
    QVERIFY(screen.place().onServer);
    QVERIFY(screen.place().holdsData); // the private server runs on this machine
    QVERIFY2(screen.whereLabel()->text().contains(m_server->host()) &&
                 screen.whereLabel()->text().contains(folder),
             qPrintable(screen.whereLabel()->text()));
    // One command both backs up and verifies: a single message reports the two, and the list gains
    // one entry with its verdict.
    screen.backupNow();
    const QStringList said = f.messages.texts(testsupport::RecordingMessages::Kind::Information);
    QCOMPARE(said.size(), 1);
    QVERIFY2(said.first().startsWith(QStringLiteral("Yedek alındı:\r") + m_server->host() + QLatin1Char(':') +
                                     folder),
             qPrintable(said.first()));
    QVERIFY2(said.first().contains(QStringLiteral("Doğrulandı")), qPrintable(said.first()));
    QCOMPARE(screen.entryCount(), 1);
    QCOMPARE(screen.list()->item(0, 3)->text(), QStringLiteral("Sağlam"));

    f.messages.clear();
    // The answer to the confirmation has to be queued before restoreSelected asks for it.
    f.messages.answerNext(true);
    screen.list()->selectRow(0);
    screen.restoreSelected();
    const QString target = backupJob::restoreTarget(screen.place(), screen.entry(0));
    QVERIFY(target.startsWith(m_server->host() + QLatin1Char(':') + QFileInfo(m_local).absolutePath()));
    // The confirmation and the result. A restore of a local database asks a further question,
    // whether to work with the new file; here that question does not come.
    QCOMPARE(f.messages.texts().size(), 2);
    QVERIFY2(f.messages.last().startsWith(QStringLiteral("Yedek sunucuda şu yeni dosyaya geri yüklendi:\r") +
                                          target),
             qPrintable(f.messages.last()));
    // The settings keep naming the same path: the server's file is the administrator's to swap.
    QCOMPARE(s.databasePath(), m_local);
    // Equal only because nothing writes to the served database between the backup and this check.
    QCOMPARE(scalarIn(target, QStringLiteral("SELECT COUNT(*) FROM KART")),
             scalarIn(m_remote, QStringLiteral("SELECT COUNT(*) FROM KART")));
}

// Rotation in the server's folder with two files kept: three old ones and two new ones make five,
// and the three from 2021 have to go.
void BackupServer::automaticBackupOnTheServersMachine() {
    DmFixture f;
    onServer(f);
    const QString folder = newFolder(QStringLiteral("server-rotation"));
    f.settings->setServerBackupFolder(folder);
    f.settings->setBackupKeep(2);
    for (int day = 1; day <= 3; ++day)
        QVERIFY(writeAll(folder + QLatin1Char('/') +
                             db::backupFileName(QDateTime(QDate(2021, 1, day), QTime(7, 0)), false),
                         "eski"));
    // After the backups the other cases made today.
    QDateTime now(QDate::currentDate().addDays(10), QTime(9, 0));
    AutoBackup autoBackup(*f.dm);
    // The clock reads the variable by reference, so advancing it moves the day the automatic
    // backup sees.
    autoBackup.setClock([&] { return now; });
    for (int day = 0; day < 2; ++day) {
        now = now.addDays(1);
        autoBackup.startIfDue();
        QVERIFY(autoBackup.running());
        autoBackup.waitForEnd();
    }
    const QList<db::BackupFileInfo> left = db::backupsInFolder(folder);
    QCOMPARE(left.size(), 2);
    // The list runs from newest to oldest: the last run's stamp first, the day before it last.
    QCOMPARE(left.first().stamp, now);
    QCOMPARE(left.last().stamp, now.addDays(-1));
    QCOMPARE(autoBackup.statusLabel()->text(),
             QStringLiteral("Son sağlam yedek: ") + now.toString(QStringLiteral("dd.MM.yyyy HH:mm")));
}

void BackupServer::exportReadsTheServersDatabase() {
    DmFixture f;
    onServer(f);
    const QString parent = newFolder(QStringLiteral("server-export"));
    f.messages.answerFile(parent);
    QVERIFY(runExportCommand(*f.dm, nullptr));
    const QString folder =
        QDir(parent).filePath(QDir(parent).entryList(QDir::Dirs | QDir::NoDotAndDotDot).value(0));
    // Splitting at line feeds yields the header and an empty piece after the last line besides the
    // rows, hence the 2 taken off: 2000 rows give 2002 pieces. The counts come from the server, so
    // an export of the local file would not match.
    for (const QString& table : {QStringLiteral("KART"), QStringLiteral("BORC")}) {
        const QList<QByteArray> lines =
            readAll(folder + QStringLiteral("/csv/%1.csv").arg(table)).split('\n');
        QCOMPARE(lines.size() - 2, scalarIn(m_remote, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)));
    }
}

QTEST_MAIN(BackupServer)
#include "tst_backup_server.moc"
