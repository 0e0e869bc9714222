/*
 * Runs real backups, restores and verifications against scratch databases and checks both the
 * reported results and the files left in the folders. One sound backup is made on first use and
 * shared; tests that need damage work on altered copies of it. Progress callbacks serve as levers:
 * they hold a backup until another connection has committed more, or cancel it at a chosen table.
 * The later tests go through the job and its log, where a backup is made, verified, recorded and
 * rotated in one call. Tests that open a connection drop their handle before closing it by name.
 */
#include "BackupFixture.h"
#include "app/BackupJob.h"
#include "app/BackupStore.h"
#include "db/Gzip.h"

#include <QBuffer>
#include <QFileInfo>
#include <QtTest>
#include <cerrno>
#include <csignal>
#include <unistd.h>

using namespace backupfixture;

namespace {
// A sound compressed backup of a small database, made once for the tests that damage copies of it.
struct Made {
    QString file;
    db::BackupResult result;
    // The database the backup was taken from, still there for tests that need a source to back up
    // again.
    QString database;
};
// The static local runs its lambda on the first call only; later calls share the result. The file
// must therefore never be changed in place, which is why damagedCopy works on the bytes it has
// read.
const Made& madeOnce() {
    static const Made made = [] {
        QString path;
        QSqlDatabase db = testsupport::openFreshDatabase(QStringLiteral("made-once"), &path);
        fill(db, 300);
        // The handle is let go first, because Qt warns about a connection still in use if it is
        // removed while a copy is alive.
        db = QSqlDatabase();
        db::closeConnection(QStringLiteral("made-once"));
        const db::BackupResult r = db::backupDatabase(
            {path, newFolder(QStringLiteral("made")), QDateTime(QDate(2024, 5, 1), QTime(14, 30)), kLogin});
        // Ends the whole run, since the tests that build on this backup would have nothing to work
        // with.
        if (!r.ok)
            qFatal("%s", qPrintable(r.error));
        return Made{r.file, r, path};
    }();
    return made;
}
QString madeOncePath() {
    return madeOnce().database;
}

// A copy of the sound backup, changed by change, in a folder of its own.
QString damagedCopy(const std::function<void(QByteArray&)>& change) {
    QByteArray bytes = readAll(madeOnce().file);
    change(bytes);
    // Each copy has the same file name, so only the numbered new folder keeps one damaged copy
    // from overwriting another.
    const QString copy =
        newFolder(QStringLiteral("damaged")) + QStringLiteral("/LAVKOOP-2024-05-01-1430.fbk.gz");
    if (!writeAll(copy, bytes))
        qFatal("cannot write %s", qPrintable(copy));
    return copy;
}

// Inverts 16 bytes from the middle on, in 1000 bytes those at 500 to 515. Inverting changes every
// one of them for certain and leaves the length alone, so the damage cannot be noticed by size.
void flipMiddle(QByteArray& b) {
    for (qsizetype i = b.size() / 2; i < b.size() / 2 + 16; ++i)
        b[i] = char(~b[i]);
}
} // namespace

// Backups through the services API on the embedded engine: consistent while the database is
// written, never a file that looks complete when the work did not end, restored only into a new
// file, verified by a trial restore; and the log, the rotation and the status built on them.
class Backup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void names_data();
    void names();
    void readerTellsDamage_data();
    void readerTellsDamage();
    void backupWhileAnotherConnectionWrites();
    void cancelLeavesNoFile_data();
    void cancelLeavesNoFile();
    void failureLeavesNoFile();
    void leftoversOfAKilledRunGo();
    void restoreMakesANewFile();
    void restoreRefuses_data();
    void restoreRefuses();
    void verifyCatches_data();
    void verifyCatches();
    void rotationKeepsExactlyTheNewest();
    void jobLogsVerifiesAndRotates();
    void listShowsFilesTheLogDoesNotKnow();
    void statusText_data();
    void statusText();
};

void Backup::names_data() {
    QTest::addColumn<QString>("name");
    // An invalid stamp stands for a name that must not be taken for a backup.
    QTest::addColumn<QDateTime>("stamp");
    QTest::newRow("compressed") << "LAVKOOP-2024-05-01-1430.fbk.gz"
                                << QDateTime(QDate(2024, 5, 1), QTime(14, 30));
    // The serial before the extension tells apart backups of the same minute and is not part of
    // the stamp.
    QTest::newRow("second of a minute")
        << "LAVKOOP-2024-12-31-0905-2.fbk.gz" << QDateTime(QDate(2024, 12, 31), QTime(9, 5));
    QTest::newRow("server's plain file")
        << "LAVKOOP-2025-01-02-2359.fbk" << QDateTime(QDate(2025, 1, 2), QTime(23, 59));
    // The shape is right but February has no 30th day, so matching digits is not enough.
    QTest::newRow("no such day") << "LAVKOOP-2024-02-30-1000.fbk.gz" << QDateTime();
    QTest::newRow("another program's") << "LAVKOOP.GDB" << QDateTime();
    // A file still being written carries a full stamp in its name, yet must not count as a backup.
    QTest::newRow("half written") << ".LAVKOOP-2024-05-01-1430.fbk.gz.yaziliyor-12-ab" << QDateTime();
}

void Backup::names() {
    QFETCH(QString, name);
    QFETCH(QDateTime, stamp);
    QCOMPARE(db::backupStamp(name), stamp);
    // A valid name is also built again from its parts, so reading and making names cannot drift
    // apart.
    if (stamp.isValid()) {
        // The dot matters: -2. occurs only where the serial is 2, while the year in -2025- and the
        // time in -2359. do not match.
        const int serial = name.contains(QLatin1String("-2.")) ? 2 : 1;
        QCOMPARE(db::backupFileName(stamp, name.endsWith(QLatin1String(".gz")), serial), name);
    }
}

void Backup::readerTellsDamage_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<QString>("says");
    // Distinct words at both ends let the reading test see that nothing was lost at either side,
    // and the length of 200015 bytes forces it to read in many steps of 7000.
    const QByteArray stream = QByteArray("gbak stream ") + QByteArray(200000, 'a') + QByteArray("son");
    QByteArray compressed;
    {
        QBuffer sink(&compressed);
        sink.open(QIODevice::WriteOnly);
        db::GzipWriter gz(sink);
        // finish has to come before the bytes are used, as it completes the gzip stream; without
        // it even the row for the whole file would be cut short.
        QVERIFY(gz.write(stream.constData(), stream.size()) && gz.finish());
    }
    QByteArray altered = compressed;
    // A gzip file ends with four bytes of checksum and four of length, so the sixth byte from the
    // end is the third of the checksum. XOR with a value other than zero is sure to change it.
    altered[altered.size() - 6] = char(altered[altered.size() - 6] ^ 0x55); // inside the checksum
    QTest::newRow("compressed, whole") << compressed << false << QString();
    QTest::newRow("plain, whole") << stream << false << QString();
    // Half a stream has no end at all, which must be reported as missing data and not as a wrong
    // checksum.
    QTest::newRow("cut short") << compressed.left(compressed.size() / 2) << true << QStringLiteral("eksik");
    QTest::newRow("checksum altered") << altered << true << QStringLiteral("bozuk");
    QTest::newRow("bytes after its end")
        << compressed + QByteArray("fazla") << true << QStringLiteral("fazla");
}

void Backup::readerTellsDamage() {
    QFETCH(QByteArray, file);
    QFETCH(bool, damaged);
    QFETCH(QString, says);
    QBuffer source(&file);
    source.open(QIODevice::ReadOnly);
    db::BackupReader reader(source);
    QByteArray out;
    // The loop relies on atEnd turning true after damage as well; otherwise the damaged rows would
    // never finish.
    while (!reader.atEnd())
        out += reader.read(7000);
    // Asked only after everything was read, because the checksum and any surplus bytes come last
    // in the file.
    QCOMPARE(reader.damaged(), damaged);
    // The word fazla only labels the row; the message expected for surplus bytes is ait olmayan.
    if (damaged)
        QVERIFY2(
            reader.error().contains(says == QLatin1String("fazla") ? QStringLiteral("ait olmayan") : says),
            qPrintable(reader.error()));
    else
        QVERIFY(out.endsWith("son") && out.startsWith("gbak stream "));
}

void Backup::backupWhileAnotherConnectionWrites() {
    QString path;
    QSqlDatabase db = testsupport::openFreshDatabase(QStringLiteral("written"), &path);
    fill(db, 3000);
    Writer writer(path);
    writer.start();
    // Proves that the writer is already committing, so that the backup really starts in the middle
    // of its work.
    QVERIFY(writer.waitFor(5));
    const int beforeBackup = writer.committed();
    // More than one progress text may name KART; the flag makes the backup wait only at the first.
    bool paused = false;
    int duringBackup = 0;
    const QString folder = newFolder(QStringLiteral("concurrent"));
    // Halfway through the customers the backup waits until the writer has committed more: those
    // units are after the backup's snapshot and must not be in it.
    const db::BackupResult r = db::backupDatabase({path, folder, QDateTime::currentDateTime(), kLogin},
                                                  [&](const QString& text, qint64, qint64) {
                                                      // While this callback waits, the backup stands still
                                                      // inside its snapshot and the writer goes on. Its 20
                                                      // or more new units give the upper bound checked
                                                      // below.
                                                      if (!paused && text.contains(QLatin1String("KART"))) {
                                                          paused = true;
                                                          writer.waitFor(20);
                                                          duringBackup = writer.committed();
                                                      }
                                                      // True lets the backup go on; false would cancel it,
                                                      // as cancelLeavesNoFile does.
                                                      return true;
                                                  });
    // Five further commits after the backup show that it has not left the writer locked out.
    QVERIFY(writer.waitFor(5));
    writer.stop();
    QVERIFY(!writer.failed());
    QVERIFY2(r.ok, qPrintable(r.error));
    QVERIFY(paused);
    QVERIFY(QFileInfo(r.file).fileName().endsWith(QLatin1String(".fbk.gz")));
    QCOMPARE(QFileInfo(r.file).size(), r.size);
    // The file holds all the data of the database, so neither the group nor others may read it.
    QCOMPARE(QFileInfo(r.file).permissions() & (QFile::ReadGroup | QFile::ReadOther),
             QFileDevice::Permissions());
    // Hidden files are listed too, so a half-written one left beside the result would fail here.
    QCOMPARE(filesIn(folder), QStringList{QFileInfo(r.file).fileName()});

    // The counts the backup holds are its snapshot's, not the file's at the end.
    const qint64 liveCustomers = scalarIn(path, QStringLiteral("SELECT COUNT(*) FROM KART"));
    // With 8 units committed before the backup and 31 by the end of the wait, the count has to lie
    // from 3008 to 3030. A lower one would miss committed rows, a higher one would take in rows
    // from after the snapshot.
    QVERIFY(r.counts.value(QStringLiteral("KART")) >= 3000 + beforeBackup);
    QVERIFY(r.counts.value(QStringLiteral("KART")) < 3000 + duringBackup);
    QVERIFY(liveCustomers > r.counts.value(QStringLiteral("KART")));

    // The restored file stands beside the backup and therefore appears in the last listing of the
    // folder.
    const QString restored = folder + QStringLiteral("/restored.GDB");
    const db::RestoreResult back = db::restoreBackup(r.file, restored, kLogin);
    QVERIFY2(back.ok, qPrintable(back.error));
    QCOMPARE(scalarIn(restored, QStringLiteral("SELECT COUNT(*) FROM KART")),
             r.counts.value(QStringLiteral("KART")));
    QCOMPARE(scalarIn(restored, QStringLiteral("SELECT COUNT(*) FROM BORC")),
             r.counts.value(QStringLiteral("BORC")));
    // Whole units only: every written customer came with both of its lines.
    const qint64 written =
        scalarIn(restored, QStringLiteral("SELECT COUNT(*) FROM KART WHERE ADI = 'Yazıcı'"));
    // The writer commits a card and its two lines in one unit, so a snapshot that cut a unit apart
    // would break this ratio.
    QCOMPARE(scalarIn(restored, QStringLiteral("SELECT COUNT(*) FROM BORC WHERE ISLEMTIPI = 'Yazıcı'")),
             2 * written);

    const db::VerifyResult v = db::verifyBackup({r.file, r.counts, r.sha256, folder, kLogin});
    QVERIFY2(v.ok, qPrintable(v.problems.join(QLatin1Char('\n'))));
    // Verification counts the rows of its own trial restore, so equal counts confirm the content
    // and not merely the fingerprint.
    QCOMPARE(v.restored, r.counts);
    QVERIFY(v.summary.startsWith(QStringLiteral("Sağlam")));
    // The trial copy is gone.
    QCOMPARE(filesIn(folder), (QStringList{QFileInfo(r.file).fileName(), QStringLiteral("restored.GDB")}));
    db = QSqlDatabase();
    db::closeConnection(QStringLiteral("written"));
}

void Backup::cancelLeavesNoFile_data() {
    // A piece of the progress text at which the callback answers false, which places the cancel at
    // different stages of the backup.
    QTest::addColumn<QString>("when");
    QTest::newRow("at once") << "";
    QTest::newRow("while the customers are written") << "KART";
    QTest::newRow("while the lines are written") << "BORC";
}

void Backup::cancelLeavesNoFile() {
    QFETCH(QString, when);
    QString path;
    QSqlDatabase db = testsupport::openFreshDatabase(QStringLiteral("canceled"), &path);
    fill(db, 2000);
    const QString folder = newFolder(QStringLiteral("cancel"));
    const db::BackupResult r =
        db::backupDatabase({path, folder, QDateTime::currentDateTime(), kLogin},
                           [&](const QString& text, qint64, qint64) { return !text.contains(when); });
    QVERIFY(!r.ok);
    // A cancel is reported apart from a failure: not ok, but marked as canceled and without a file
    // name.
    QVERIFY(r.canceled);
    QVERIFY(r.file.isEmpty());
    QCOMPARE(filesIn(folder), QStringList());
    // The database is still in use and the next backup works.
    fill(db, 1, 90000);
    // Goes into the same folder as the canceled run, so anything that run still held or left
    // behind would get in its way.
    const db::BackupResult again = db::backupDatabase({path, folder, QDateTime::currentDateTime(), kLogin});
    QVERIFY2(again.ok, qPrintable(again.error));
    // These are the 2000 cards of the first fill and the one numbered 90000, whose own number and
    // line numbers lie well clear of the others.
    QCOMPARE(again.counts.value(QStringLiteral("KART")), 2001);
    db = QSqlDatabase();
    db::closeConnection(QStringLiteral("canceled"));
}

void Backup::failureLeavesNoFile() {
    const QString folder = newFolder(QStringLiteral("failure"));
    // The folder exists and only the database does not, so the failure has to come from the
    // source.
    const db::BackupResult r = db::backupDatabase({testsupport::scratchDir() + QStringLiteral("/yok.GDB"),
                                                   folder, QDateTime::currentDateTime(), kLogin});
    QVERIFY(!r.ok);
    // A failure must not pass for a cancel, or a caller could take it for the user's wish.
    QVERIFY(!r.canceled);
    QVERIFY2(r.error.startsWith(QStringLiteral("Yedek alınamadı")) &&
                 r.error.contains(QLatin1String("yok.GDB")),
             qPrintable(r.error));
    QCOMPARE(filesIn(folder), QStringList());
}

void Backup::leftoversOfAKilledRunGo() {
    qint64 gone = 4000000;
    // Signal 0 sends nothing and only asks whether the process exists. ESRCH alone means that it
    // does not; a refusal for lack of rights means that it does, so the search goes on downwards
    // to a number that is free.
    while (::kill(pid_t(gone), 0) == 0 || errno != ESRCH)
        --gone;
    const QString folder = newFolder(QStringLiteral("leftovers"));
    const QString dead = QStringLiteral(".LAVKOOP-2024-01-01-0900.fbk.gz.yaziliyor-%1-ab12cd34").arg(gone);
    // The number in the name is that of the writing process. With this test's own number the file
    // belongs to a run still alive, and the cleanup has to spare it.
    const QString alive =
        QStringLiteral(".LAVKOOP-2024-01-01-0900.fbk.gz.yaziliyor-%1-ab12cd34").arg(::getpid());
    QVERIFY(writeAll(folder + QLatin1Char('/') + dead, "yarım"));
    QVERIFY(writeAll(folder + QLatin1Char('/') + alive, "sürüyor"));
    // A killed verification leaves a folder with a full copy of the data, named after its process
    // in the same way.
    const QString trial = folder + QStringLiteral("/.LAVKOOP-dogrulama-%1-Xy12Ab").arg(gone);
    QVERIFY(QDir().mkpath(trial));
    QVERIFY(writeAll(trial + QStringLiteral("/dogrulama.GDB"), "bütün veriler"));

    // The cleanup is a side effect of an ordinary backup into the folder, with no call of its own.
    const db::BackupResult r =
        db::backupDatabase({madeOncePath(), folder, QDateTime::currentDateTime(), kLogin});
    QVERIFY2(r.ok, qPrintable(r.error));
    QVERIFY(!QFileInfo::exists(folder + QLatin1Char('/') + dead));
    QVERIFY(QFileInfo::exists(folder + QLatin1Char('/') + alive));
    QVERIFY(db::verifyBackup({r.file, r.counts, r.sha256, folder, kLogin}).ok);
    // Looked for only after both calls, so this does not settle whether the backup or the
    // verification removed the folder.
    QVERIFY(!QFileInfo::exists(trial));
}

void Backup::restoreMakesANewFile() {
    const QString folder = newFolder(QStringLiteral("restore"));
    const QString target = folder + QStringLiteral("/LAVKOOP-yedekten-2024-05-01-1430.GDB");
    QList<qint64> seen;
    const db::RestoreResult r =
        db::restoreBackup(madeOnce().file, target, kLogin, [&](const QString&, qint64 done, qint64 total) {
            seen << done;
            // Answering with the comparison makes total part of the test: progress is measured
            // against the compressed file, and any other total answers false.
            return total == QFileInfo(madeOnce().file).size();
        });
    QVERIFY2(r.ok, qPrintable(r.error));
    QVERIFY(!seen.isEmpty());
    QCOMPARE(scalarIn(target, QStringLiteral("SELECT COUNT(*) FROM KART")), 300);
    // An exact match finds card 7 but not 17 or 70, and shows that the Turkish letters survived
    // the round trip.
    QCOMPARE(scalarIn(target, QStringLiteral("SELECT COUNT(*) FROM KART WHERE ADI = 'Çağla 7'")), 1);
    QCOMPARE(filesIn(folder), QStringList{QFileInfo(target).fileName()});
}

void Backup::restoreRefuses_data() {
    // An empty path stands for the shared sound backup, so in those rows only the target can be
    // the reason for the refusal.
    QTest::addColumn<QString>("backup");
    QTest::addColumn<QString>("existing"); // what stands at the target beforehand: "", "file", "database"
    QTest::addColumn<QString>("says");
    QTest::newRow("a file at the target") << QString() << "file"
                                          << "zaten var";
    QTest::newRow("a database at the target") << QString() << "database"
                                              << "zaten var";
    // The damaged copies are made while the rows are filled, each before the test runs with it.
    QTest::newRow("cut short") << damagedCopy([](QByteArray& b) { b.truncate(b.size() / 2); }) << ""
                               << "Yedek dosyası bozuk ya da eksik";
    QTest::newRow("altered") << damagedCopy(flipMiddle) << ""
                             << "Yedek dosyası bozuk ya da eksik";
    // Unpacks the backup and keeps two thirds of the plain stream. No gzip checksum betrays this
    // cut, so it must be noticed from the stream itself. The copy still has its .gz name, which
    // must not mislead the reader.
    QTest::newRow("engine's plain file, cut short") << damagedCopy([](QByteArray& b) {
        QBuffer compressed(&b);
        compressed.open(QIODevice::ReadOnly);
        db::BackupReader reader(compressed);
        QByteArray plain;
        while (!reader.atEnd())
            plain += reader.read(1 << 20);
        // The bytes are both source and result, so they are replaced only once the reader has
        // reached the end.
        b = plain.left(plain.size() * 2 / 3);
    }) << ""
                                                    << "Yedek dosyası bozuk ya da eksik";
    // Plain text under a backup's name must be refused as damaged as well, not fail with some
    // other message.
    QTest::newRow("no backup at all")
        << damagedCopy([](QByteArray& b) { b = QByteArray("Bu bir yedek değil\n").repeated(40); }) << ""
        << "Yedek dosyası bozuk ya da eksik";
}

void Backup::restoreRefuses() {
    QFETCH(QString, backup);
    QFETCH(QString, existing);
    QFETCH(QString, says);
    if (backup.isEmpty())
        backup = madeOnce().file;
    const QString folder = newFolder(QStringLiteral("refused"));
    const QString target = folder + QStringLiteral("/LAVKOOP-yedekten.GDB");
    if (existing == QLatin1String("file"))
        QVERIFY(writeAll(target, "başka bir dosya"));
    else if (existing == QLatin1String("database"))
        QVERIFY(QFile::copy(testsupport::freshDatabaseFile(), target));
    // Without a file at the target this is empty, and the later comparison then holds as long as
    // no file has appeared there.
    const QByteArray before = readAll(target);
    const db::RestoreResult r = db::restoreBackup(backup, target, kLogin);
    QVERIFY(!r.ok);
    QVERIFY2(r.error.contains(says), qPrintable(r.error));
    QCOMPARE(r.targetExisted, !existing.isEmpty());
    // An occupied target says nothing about the backup, so it must not be reported as damage; the
    // other rows must be.
    QCOMPARE(r.damaged, existing.isEmpty());
    // Nothing at the target was touched, nothing half made is left.
    QCOMPARE(readAll(target), before);
    QCOMPARE(filesIn(folder), existing.isEmpty() ? QStringList() : QStringList{QFileInfo(target).fileName()});
}

void Backup::verifyCatches_data() {
    QTest::addColumn<QString>("file");
    // Without a fingerprint the stored hash is left empty and the damage has to be found by
    // reading the file.
    QTest::addColumn<bool>("withFingerprint");
    QTest::addColumn<QString>("countsChange"); // a table whose count the log holds one higher
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("says");
    QTest::newRow("sound") << QString() << true << QString() << true << "kayıt sayıları tutuyor";
    // The same damage gives two messages: with the hash known the fingerprint does not match,
    // without it the content is found broken.
    QTest::newRow("altered, fingerprint known")
        << damagedCopy(flipMiddle) << true << QString() << false << "parmak izi tutmuyor";
    QTest::newRow("altered, no fingerprint")
        << damagedCopy(flipMiddle) << false << QString() << false << "bozuk";
    // Forty bytes cover more than the eight-byte gzip trailer, so the end of the compressed data
    // is gone too.
    QTest::newRow("cut short") << damagedCopy([](QByteArray& b) { b.chop(40); }) << false << QString()
                               << false << "eksik";
    // The file itself is sound here. 300 cards with two lines each make 600 rows in BORC, and the
    // expected count is raised to 601.
    QTest::newRow("rows missing from it")
        << QString() << true << "BORC" << false
        << "BORC: yedekte 601 kayıt olmalıydı, geri yüklenen dosyada 600 kayıt var";
}

void Backup::verifyCatches() {
    QFETCH(QString, file);
    QFETCH(bool, withFingerprint);
    QFETCH(QString, countsChange);
    QFETCH(bool, ok);
    QFETCH(QString, says);
    if (file.isEmpty())
        file = madeOnce().file;
    db::TableCounts expected = madeOnce().result.counts;
    // Guards the fixture: with no counts in the result, the comparison of counts below would prove
    // nothing.
    QCOMPARE(expected.value(QStringLiteral("KART")), 300);
    if (!countsChange.isEmpty())
        expected[countsChange] += 1;
    const QString scratch = newFolder(QStringLiteral("verify-scratch"));
    const db::VerifyResult v = db::verifyBackup(
        {file, expected, withFingerprint ? madeOnce().result.sha256 : QByteArray(), scratch, kLogin});
    QCOMPARE(v.ok, ok);
    // The expected words may stand in the summary or among the problems, so both are searched as
    // one text.
    const QString all = v.summary + QLatin1Char('\n') + v.problems.join(QLatin1Char('\n'));
    QVERIFY2(all.contains(says), qPrintable(all));
    QVERIFY(!v.canceled);
    // The trial copy and its folder are gone.
    QCOMPARE(QDir(scratch).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

void Backup::rotationKeepsExactlyTheNewest() {
    const QString folder = newFolder(QStringLiteral("rotation"));
    QStringList made;
    for (int day = 1; day <= 20; ++day)
        made << db::backupFileName(QDateTime(QDate(2024, 3, day), QTime(9, 0)), true);
    // A second backup of the same minute brings the files to 21 and tests that the serial decides
    // between equal stamps.
    made << db::backupFileName(QDateTime(QDate(2024, 3, 20), QTime(9, 0)), true, 2);
    // A single letter is enough content, because rotation is expected to go by the name and not by
    // what the file holds.
    for (const QString& name : made)
        QVERIFY(writeAll(folder + QLatin1Char('/') + name, "x"));
    // Not backups: they stay whatever their age.
    const QStringList others = {QStringLiteral("LAVKOOP.GDB"), QStringLiteral("notlar.txt"),
                                QStringLiteral("LAVKOOP-eski.fbk.gz")};
    for (const QString& name : others)
        QVERIFY(writeAll(folder + QLatin1Char('/') + name, "x"));

    const db::Rotation r = db::keepNewestBackups(folder, 14);
    // Keeping 14 of 21 removes days 1 to 7. Left are both files of day 20 and one for each day
    // from 19 down to 8.
    QCOMPARE(r.removed.size(), 7);
    QVERIFY(r.failed.isEmpty());
    const QList<db::BackupFileInfo> left = db::backupsInFolder(folder);
    QCOMPARE(left.size(), 14);
    // The list runs from newest to oldest, and serial 2 counts as newer than the first file of its
    // minute.
    QCOMPARE(QFileInfo(left.first().path).fileName(), QStringLiteral("LAVKOOP-2024-03-20-0900-2.fbk.gz"));
    QCOMPARE(QFileInfo(left.last().path).fileName(), QStringLiteral("LAVKOOP-2024-03-08-0900.fbk.gz"));
    for (const QString& name : others)
        QVERIFY(QFileInfo::exists(folder + QLatin1Char('/') + name));
    // A setting below one still keeps the newest.
    QCOMPARE(db::keepNewestBackups(folder, 0).removed.size(), 13);
    QCOMPARE(db::backupsInFolder(folder).size(), 1);
}

void Backup::jobLogsVerifiesAndRotates() {
    QString path;
    QSqlDatabase db = testsupport::openFreshDatabase(QStringLiteral("job"), &path);
    fill(db, 50);
    const QString folder = newFolder(QStringLiteral("job"));
    // Four old files that the log knows nothing of; they still count for the rotation.
    for (int day = 1; day <= 4; ++day)
        QVERIFY(writeAll(folder + QLatin1Char('/') +
                             db::backupFileName(QDateTime(QDate(2020, 1, day), QTime(8, 0)), true),
                         "eski"));
    backupJob::BackupPlace place;
    place.folder = folder;
    place.scratchFolder = newFolder(QStringLiteral("job-scratch"));
    place.databaseFolder = QFileInfo(path).absolutePath();
    place.holdsData = true;
    backupJob::BackupOrder order{folder, true, 3, QStringLiteral("masa-1"),
                                 QDateTime(QDate(2024, 6, 1), QTime(10, 15))};

    const backupJob::BackupReport report = backupJob::makeBackup(db, path, place, kLogin, order, {});
    QVERIFY2(report.backup.ok, qPrintable(report.backup.error));
    QVERIFY(report.logged);
    // The verification is optional in the report, so its presence is tested before its result is
    // read.
    QVERIFY(report.verification && report.verification->ok);
    // The four old files and the new one make five; keeping three removes the two oldest.
    QCOMPARE(report.rotation.removed.size(), 2);
    QCOMPARE(db::backupsInFolder(folder).size(), 3);

    QList<backupStore::BackupEntry> logged;
    QVERIFY(backupStore::readBackups(db, logged));
    // Only the job's own backup is in the log; the old files that were merely found in the folder
    // have no row.
    QCOMPARE(logged.size(), 1);
    const backupStore::BackupEntry& e = logged.first();
    QCOMPARE(e.file, report.backup.file);
    // The time logged is the one given in the order, not the clock's, so the test can compare it
    // exactly.
    QCOMPARE(e.made, order.stamp);
    QCOMPARE(e.size, report.backup.size);
    QCOMPARE(e.sha256, report.backup.sha256);
    QCOMPARE(e.counts, report.backup.counts);
    QVERIFY(e.automatic);
    QCOMPARE(e.workstation, QStringLiteral("masa-1"));
    // An optional value, so a backup never verified stays apart from one that failed its
    // verification.
    QCOMPARE(e.verified, std::optional<bool>(true));
    QVERIFY(e.note.startsWith(QStringLiteral("Sağlam")));
    QDateTime last;
    QVERIFY(backupStore::lastSoundBackup(db, &last));
    QCOMPARE(last, order.stamp);

    // Keeping one, the next run removes every other file, and the log marks the row of the first.
    order.stamp = order.stamp.addDays(1);
    order.keep = 1;
    const backupJob::BackupReport next = backupJob::makeBackup(db, path, place, kLogin, order, {});
    QVERIFY(next.backup.ok);
    QCOMPARE(db::backupsInFolder(folder).size(), 1);
    QVERIFY(backupStore::readBackups(db, logged));
    // readBackups leaves out rows whose file was rotated away; the row itself stays in LAV_YEDEK
    // with SILINDI set, as the count below shows.
    QCOMPARE(logged.size(), 1);
    QCOMPARE(logged.first().file, next.backup.file);
    QCOMPARE(scalarIn(path, QStringLiteral("SELECT COUNT(*) FROM LAV_YEDEK WHERE SILINDI IS NOT NULL")), 1);

    // Newer backups that failed their verification never rotate the last sound one away.
    for (int day = 1; day <= 2; ++day)
        QVERIFY(writeAll(folder + QLatin1Char('/') +
                             db::backupFileName(QDateTime(QDate(2030, 1, day), QTime(8, 0)), true),
                         "bozuk"));
    // The list names files to keep in any case. Of three files the newest of 2030 stays by the
    // count and the sound one by the list, so only the other of 2030 goes and two remain.
    const db::Rotation kept = db::keepNewestBackups(folder, 1, {next.backup.file});
    QCOMPARE(kept.removed.size(), 1);
    QVERIFY(QFileInfo::exists(next.backup.file));
    QCOMPARE(db::backupsInFolder(folder).size(), 2);
    db = QSqlDatabase();
    db::closeConnection(QStringLiteral("job"));
}

void Backup::listShowsFilesTheLogDoesNotKnow() {
    QString path;
    QSqlDatabase db = testsupport::openFreshDatabase(QStringLiteral("listed"), &path);
    const QString folder = newFolder(QStringLiteral("listed"));
    const QString copied = folder + QStringLiteral("/LAVKOOP-2023-01-01-0800.fbk.gz");
    // A real backup under a name the log has never seen, as if someone had copied it into the
    // folder.
    QVERIFY(QFile::copy(madeOnce().file, copied));
    backupJob::BackupPlace place;
    place.folder = folder;
    place.scratchFolder = newFolder(QStringLiteral("listed-scratch"));
    place.holdsData = true;
    // This order is not automatic and keeps 0, and the older copy is still listed afterwards, so
    // no rotation took it.
    const backupJob::BackupReport report = backupJob::makeBackup(
        db, path, place, kLogin,
        {folder, false, 0, QStringLiteral("masa"), QDateTime(QDate(2024, 1, 1), QTime(9, 0))}, {});
    QVERIFY(report.backup.ok);
    QList<backupStore::BackupEntry> listed;
    QVERIFY(backupJob::listBackups(db, place, listed));
    QCOMPARE(listed.size(), 2);
    QCOMPARE(listed[0].file, report.backup.file);
    QCOMPARE(listed[1].file, copied);
    // An id of 0 marks an entry that comes from the folder and not from a row of the log.
    QCOMPARE(listed[1].id, 0);
    // The time is taken from the file's name, not from the content, which was made for another
    // date.
    QCOMPARE(listed[1].made, QDateTime(QDate(2023, 1, 1), QTime(8, 0)));
    // Empty means that nothing is known yet; it is not the same as a verification that failed.
    QVERIFY(!listed[1].verified);
    // Verified without its counts: sound, and it says what it could not compare.
    const db::VerifyResult v = backupJob::verifyEntry(db, place, listed[1], kLogin, {});
    QVERIFY(v.ok);
    QVERIFY2(v.summary.contains(QStringLiteral("karşılaştırılamadı")), qPrintable(v.summary));
    // The database of this test was never filled, so 300 cards can only come from the restored
    // copy.
    QCOMPARE(v.restored.value(QStringLiteral("KART")), 300);
    db = QSqlDatabase();
    db::closeConnection(QStringLiteral("listed"));
}

void Backup::statusText_data() {
    QTest::addColumn<QDateTime>("last");
    QTest::addColumn<int>("warnDays");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("warn");
    const QDateTime now(QDate(2024, 6, 10), QTime(9, 0));
    QTest::newRow("none") << QDateTime() << 3 << "Sağlam yedek yok!" << true;
    QTest::newRow("this morning") << QDateTime(QDate(2024, 6, 10), QTime(8, 1)) << 3
                                  << "Son sağlam yedek: 10.06.2024 08:01" << false;
    // Days are counted by date: from 23:00 on the 7th to 9:00 on the 10th is less than three full
    // days but counts as 3, which is still allowed.
    QTest::newRow("exactly the days allowed")
        << QDateTime(QDate(2024, 6, 7), QTime(23, 0)) << 3 << "Son sağlam yedek: 07.06.2024 23:00" << false;
    // By date this is 4 days, one more than allowed, though by the clock only three days and ten
    // hours have passed.
    QTest::newRow("one day more") << QDateTime(QDate(2024, 6, 6), QTime(23, 0)) << 3
                                  << "Son sağlam yedek: 06.06.2024 23:00 — 4 gündür yedek alınmadı!" << true;
}

void Backup::statusText() {
    QFETCH(QDateTime, last);
    QFETCH(int, warnDays);
    QFETCH(QString, text);
    QFETCH(bool, warn);
    // Starts as the opposite of what is expected, so the check fails if statusText leaves it
    // unset.
    bool warned = !warn;
    // The current time is passed in, which keeps the rows valid on any day; their dates are chosen
    // against 10 June 2024.
    QCOMPARE(backupStore::statusText(last, QDateTime(QDate(2024, 6, 10), QTime(9, 0)), warnDays, &warned),
             text);
    QCOMPARE(warned, warn);
}

QTEST_GUILESS_MAIN(Backup)
#include "tst_backup.moc"
