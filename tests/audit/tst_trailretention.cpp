/*
 * Runs the daily backup with a fixed clock and a term of two years, then looks at which trail
 * entries are left. Entries are made as page readings and moved to the wanted times with SQL.
 * Where the backup fails, even the expired entry must stay, because the removal depends on a
 * finished backup.
 */
#include "app/AutoBackup.h"
#include "tests/audit/TrailFixture.h"

#include <QDir>
#include <QFile>
#include <QtTest>

// The daily backup removes the trail's entries past their term, once the backup is made.
class TrailRetention : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dailyBackupRemovesExpiredEntries_data();
    void dailyBackupRemovesExpiredEntries();
};

void TrailRetention::dailyBackupRemovesExpiredEntries_data() {
    QTest::addColumn<bool>("backupMade");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("after the backup") << true << QStringList{"yeni", "eski ama süresi dolmamış"};
    QTest::newRow("no backup, nothing removed")
        << false << QStringList{"yeni", "eski ama süresi dolmamış", "süresi dolmuş"};
}

void TrailRetention::dailyBackupRemovesExpiredEntries() {
    QFETCH(bool, backupMade);
    QFETCH(QStringList, left);
    TrailFixture f;
    // The path differs between the two data rows, so the blocking file of one can't get in the way
    // of the other's folder.
    const QString folder = testsupport::scratchDir() + QStringLiteral("/yedek-%1").arg(backupMade);
    if (backupMade) {
        QVERIFY(QDir().mkpath(folder));
    } else {
        QFile blocker(folder); // a file where the folder should be: the backup fails
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    f.settings->setBackupFolder(folder);
    f.settings->setValue(QStringLiteral("gecmis/saklama_yili"), QStringLiteral("2"));
    const QDateTime now(QDate(2026, 6, 3), QTime(8, 30));
    audit::HealthReads reads(f.dm->database(), f.messages);
    // With now at 3 June 2026, 08:30, the limit is 3 June 2024 at the same hour. The first entry
    // falls on 2 June 2024 and is expired, the second on 4 June 2024 and is kept.
    const QList<std::pair<QString, QDateTime>> entries = {
        {QStringLiteral("süresi dolmuş"), now.addYears(-2).addDays(-1)},
        {QStringLiteral("eski ama süresi dolmamış"), now.addYears(-2).addDays(1)},
        {QStringLiteral("yeni"), now}};
    for (const auto& [page, at] : entries) {
        reads.shown(7, page);
        // The entry is recorded with the real time first and moved afterwards. Each page name is
        // used once, so it picks exactly one entry.
        f.exec(QStringLiteral("UPDATE LAV_ISLEM_GECMISI SET ZAMAN = ? WHERE SAYFA = ?"), {at, page});
    }
    AutoBackup backup(*f.dm);
    backup.setClock([&] { return now; });
    backup.startIfDue();
    // Expected in the failing case too: the backup starts and fails while running. The trail may
    // be read only after waitForEnd, since the removal belongs to that run.
    QVERIFY(backup.running());
    backup.waitForEnd();
    QStringList pages;
    for (const audit::HistoryEntry& e : f.trail())
        pages << e.page;
    QCOMPARE(pages, left);
}

QTEST_MAIN(TrailRetention)
#include "tst_trailretention.moc"
