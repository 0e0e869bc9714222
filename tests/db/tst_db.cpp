/*
 * Tests the database layer on a real Firebird file: the code page check, the wording of errors,
 * units of work, numbering, query plans, the lock folder and reads that run in the background.
 * Each test starts on a fresh database, opened as connection "t", with its handle in m_db and its
 * path in m_path. Tests that need the file free drop m_db and close "t" themselves, in that order.
 * The test with a second program starts the numbers worker as a separate process, since the
 * conflict arises between processes.
 */
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/NextNumber.h"
#include "db/QueryPlan.h"
#include "db/ReadBehind.h"
#include "db/UnitOfWork.h"
#include "db/Win1254.h"
#include "tests/support/TestDatabase.h"

#include <QProcess>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

// Qt Test calls init and cleanup around each test, and around each row of a test that has a _data
// table. Rows therefore do not see one another's data.
class DataLayer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void codePage_data();
    void codePage();
    void serverTextsBecomeTurkish_data();
    void serverTextsBecomeTurkish();
    void failedUnitStoresNothing_data();
    void failedUnitStoresNothing();
    void nextNumberStartsAtOneAndNeverReuses();
    void nextNumberWithCondition();
    void numberingReadsTheTopOfItsIndexes_data();
    void numberingReadsTheTopOfItsIndexes();
    void secondProgramOnSameFileGetsTurkishMessage_data();
    void secondProgramOnSameFileGetsTurkishMessage();
    void lockFolderIsTheUsersOwn_data();
    void lockFolderIsTheUsersOwn();
    void readBehindEndsWithItsSession();

private:
    // A handle to connection "t". Qt expects no live copy of a handle when its connection is
    // removed, so it is reset before "t" is closed.
    QSqlDatabase m_db;
    // Path of the current test's database file, needed to open the same file from another process
    // or again after closing.
    QString m_path;
    int count(const QString& sql, const db::Params& params = {});
};

void DataLayer::init() {
    m_db = testsupport::openFreshDatabase(QStringLiteral("t"), &m_path);
}

// The empty handle is assigned first to let go of the connection; closing it by name comes second.
void DataLayer::cleanup() {
    m_db = QSqlDatabase();
    db::closeConnection(QStringLiteral("t"));
}

// Returns the first column of the first row as an integer. With no rows the default values give 0.
// A failed read logs the server's text, so look at the log when a count is unexpectedly 0.
int DataLayer::count(const QString& sql, const db::Params& params) {
    QList<db::Row> rows;
    const db::Outcome o = db::readRows(m_db, sql, params, rows);
    if (!o)
        qWarning("%s", qPrintable(o.serverError));
    return rows.value(0).value(0).toInt();
}

// The column "bad" is the character expected back as the one that does not fit; it is empty when
// the whole text fits.
void DataLayer::codePage_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<QString>("bad");
    QTest::newRow("turkish letters") << QStringLiteral("ŞİĞÜÖÇ şiğüöçı") << true << QString();
    QTest::newRow("euro and quotes") << QStringLiteral("10 € “iyi”") << true << QString();
    // The emoji takes two UTF-16 units in a QString but must be reported whole, not as half a
    // pair.
    QTest::newRow("emoji") << QStringLiteral("Ayşe 😀") << false << QStringLiteral("😀");
    // Neither letter fits; the first one is reported.
    QTest::newRow("greek") << QStringLiteral("αβ") << false << QStringLiteral("α");
    QTest::newRow("azeri schwa") << QStringLiteral("Əli") << false << QStringLiteral("Ə");
}

void DataLayer::codePage() {
    QFETCH(QString, text);
    QFETCH(bool, fits);
    QFETCH(QString, bad);
    // Starts empty, so the rows that fit also check that nothing is written to it.
    QString found;
    QCOMPARE(db::fitsWin1254(text, &found), fits);
    QCOMPARE(found, bad);
}

// The first two server texts open with the same words about overflow and truncation, so the
// message has to be picked by what follows them.
void DataLayer::serverTextsBecomeTurkish_data() {
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("expectedPart");
    QTest::newRow("transliteration")
        << QStringLiteral(
               "arithmetic exception, numeric overflow, or string truncation - Cannot transliterate "
               "character between character sets")
        << QStringLiteral("Türkçe karakter setinde bulunmayan");
    // The 25 in the Turkish text comes from the server's "expected length"; the actual length, 30,
    // is not the limit.
    QTest::newRow("too long") << QStringLiteral(
                                     "arithmetic exception, numeric overflow, or string truncation - "
                                     "string right truncation - expected length 25, actual 30")
                              << QStringLiteral("en fazla 25 karakter");
    QTest::newRow("open elsewhere") << QStringLiteral(
                                           "Database already opened with engine instance, incompatible "
                                           "with current")
                                    << QStringLiteral("başka bir programda açık");
    // A text with no translation must keep the server's detail, here the table name, so the cause
    // is not lost.
    QTest::newRow("other errors pass through")
        << QStringLiteral("Table unknown - XYZ") << QStringLiteral("XYZ");
}

void DataLayer::serverTextsBecomeTurkish() {
    QFETCH(QString, server);
    QFETCH(QString, expectedPart);
    // The message is checked by a part of it, so its wording can change around that part. On
    // failure the whole text is printed.
    QVERIFY2(db::userTextFor(server).contains(expectedPart), qPrintable(db::userTextFor(server)));
}

void DataLayer::failedUnitStoresNothing_data() {
    QTest::addColumn<QString>("secondName");
    QTest::addColumn<QString>("expectedPart");
    // AD holds 60 characters, so 61 is the shortest text that is too long.
    QTest::newRow("too long for AD (60)")
        << QString(61, QLatin1Char('A')) << QStringLiteral("en fazla 60 karakter");
    // For a character outside the code page, the message must quote the character itself so the
    // user can find it.
    QTest::newRow("emoji") << QStringLiteral("Ayşe 😀") << QStringLiteral("\"😀\"");
    QTest::newRow("greek letter") << QStringLiteral("Ωmega") << QStringLiteral("\"Ω\"");
}

// The unit makes one good insert and then one that fails. It must report failure and take the good
// insert back as well.
void DataLayer::failedUnitStoresNothing() {
    QFETCH(QString, secondName);
    QFETCH(QString, expectedPart);
    const db::Outcome o = db::runUnit(m_db, [&](db::Work& w) {
        // This row is valid by itself; it is here to show that a later failure undoes it.
        w.exec(QStringLiteral("INSERT INTO PERSONEL (SIRA, AD) VALUES (1, ?)"), {QStringLiteral("Ayşe")});
        w.exec(QStringLiteral("INSERT INTO PERSONEL (SIRA, AD) VALUES (2, ?)"), {secondName});
    });
    QVERIFY(!o);
    // Outcome carries two texts: error is the one worded for the user, serverError the one from
    // the server.
    QVERIFY2(o.error.contains(expectedPart), qPrintable(o.error));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PERSONEL")), 0);
    // The connection stays usable after the rollback.
    QVERIFY(db::runUnit(m_db, [](db::Work& w) {
        w.exec(QStringLiteral("INSERT INTO PERSONEL (SIRA, AD) VALUES (1, ?)"),
               {QStringLiteral("ŞÜKRÜ İĞNECİ")});
    }));
    // Finding the row by the same name shows that the Turkish letters survive both as a stored
    // value and as a search parameter.
    QCOMPARE(
        count(QStringLiteral("SELECT COUNT(*) FROM PERSONEL WHERE AD = ?"), {QStringLiteral("ŞÜKRÜ İĞNECİ")}),
        1);
}

// Follows the numbers through one table: 1, 2, then 8 after a foreign row 7, then 9 although 7 and
// 8 were deleted, then 10 after a failed attempt at 10.
void DataLayer::nextNumberStartsAtOneAndNeverReuses() {
    auto insertOne = [&](qint64* number) {
        // The number is taken and the row inserted in the same unit, so both are kept or both are
        // undone.
        return db::runUnit(m_db, [&](db::Work& w) {
            *number = db::NextNumber(w, {QStringLiteral("PERSONEL"), QStringLiteral("SIRA")});
            w.exec(QStringLiteral("INSERT INTO PERSONEL (SIRA) VALUES (?)"), {*number});
        });
    };
    qint64 n = 0;
    QVERIFY(insertOne(&n));
    QCOMPARE(n, 1);
    QVERIFY(insertOne(&n));
    QCOMPARE(n, 2);
    // Rows written by other programs count: the next number follows the highest in the table.
    QVERIFY(db::runUnit(
        m_db, [](db::Work& w) { w.exec(QStringLiteral("INSERT INTO PERSONEL (SIRA) VALUES (7)")); }));
    QVERIFY(insertOne(&n));
    QCOMPARE(n, 8);
    // Deleting the highest row does not hand its number out again.
    QVERIFY(db::runUnit(m_db,
                        [](db::Work& w) { w.exec(QStringLiteral("DELETE FROM PERSONEL WHERE SIRA >= 7")); }));
    // The highest row left is 2, so the table alone would give 3. Getting 9 needs a record of the
    // numbers handed out, kept apart from the rows.
    QVERIFY(insertOne(&n));
    QCOMPARE(n, 9);
    // A unit that fails after taking a number leaves no trace: the number is taken again.
    const db::Outcome failed = db::runUnit(m_db, [&](db::Work& w) {
        n = db::NextNumber(w, {QStringLiteral("PERSONEL"), QStringLiteral("SIRA")});
        // The 80 characters exceed the 60 of AD, so the insert fails after the number has been
        // taken.
        w.exec(QStringLiteral("INSERT INTO PERSONEL (SIRA, AD) VALUES (?, ?)"),
               {n, QString(80, QLatin1Char('x'))});
    });
    QVERIFY(!failed);
    QVERIFY(insertOne(&n));
    // The failed unit had taken 10. A claim that outlived the rollback would make this 11.
    QCOMPARE(n, 10);
}

void DataLayer::nextNumberWithCondition() {
    // Numbers counted within the rows of one kind, separately for each kind.
    QVERIFY(db::runUnit(m_db, [](db::Work& w) {
        w.exec(QStringLiteral("INSERT INTO PERSONEL (SIRA, KULLANICI) VALUES (5, 'a')"));
        w.exec(QStringLiteral("INSERT INTO PERSONEL (SIRA, KULLANICI) VALUES (2, 'b')"));
    }));
    qint64 a = 0, b = 0, c = 0;
    QVERIFY(db::runUnit(m_db, [&](db::Work& w) {
        // The third and fourth values name a column and the value it must have, so only the rows
        // of that kind are counted: the highest for 'a' is 5, which gives 6.
        a = db::NextNumber(w, {QStringLiteral("PERSONEL"), QStringLiteral("SIRA"),
                               QStringLiteral("KULLANICI"), QStringLiteral("a")});
        b = db::NextNumber(w, {QStringLiteral("PERSONEL"), QStringLiteral("SIRA"),
                               QStringLiteral("KULLANICI"), QStringLiteral("b")});
        // No row has this value yet, so its numbers start at 1.
        c = db::NextNumber(w, {QStringLiteral("PERSONEL"), QStringLiteral("SIRA"),
                               QStringLiteral("KULLANICI"), QStringLiteral("yeni")});
    }));
    QCOMPARE(a, 6);
    QCOMPARE(b, 3);
    QCOMPARE(c, 1);
    // A name from outside never reaches the SQL text.
    const db::Outcome bad = db::runUnit(m_db, [&](db::Work& w) {
        // The number is of no use here, only the failure of the unit, so the result is discarded
        // explicitly.
        static_cast<void>(
            db::NextNumber(w, {QStringLiteral("PERSONEL; DROP TABLE KART"), QStringLiteral("SIRA")}));
    });
    QVERIFY(!bad);
}

// What NextNumber reads for the tables many workstations number at once: the highest number from
// the top of the program's own descending index, never a pass over the table, as the plan shows.
void DataLayer::numberingReadsTheTopOfItsIndexes_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("index");
    QTest::newRow("service lines") << QStringLiteral("SELECT MAX(\"SIRA\") FROM \"BORC\"")
                                   << QStringLiteral("LAV_BORC_SIRA");
    QTest::newRow("customers") << QStringLiteral("SELECT MAX(\"SIRA\") FROM \"KART\"")
                               << QStringLiteral("LAV_KART_SIRA");
    QTest::newRow("appointments") << QStringLiteral("SELECT MAX(\"ID\") FROM \"RANDEVU\"")
                                  << QStringLiteral("LAV_RANDEVU_ID");
    // Here the highest number is the first row in descending order, not a MAX as in the other
    // rows.
    QTest::newRow("claims of a scope")
        << QStringLiteral(
               "SELECT FIRST 1 NUMARA FROM LAV_NUMARA WHERE KAPSAM = ? ORDER BY KAPSAM DESC, NUMARA DESC")
        << QStringLiteral("LAV_NUMARA_KAPSAM");
}

// Compares the plan by the index name it contains, not by its full text. A change to the sorting
// or filtering in these statements can make the engine choose another plan.
void DataLayer::numberingReadsTheTopOfItsIndexes() {
    QFETCH(QString, sql);
    QFETCH(QString, index);
    QString error;
    // One of the statements has a parameter, but no value is passed: the plan is asked for with
    // the SQL text alone.
    const QString plan = db::queryPlan(m_db, sql, &error);
    QVERIFY2(plan.contains(index), qPrintable(plan + error));
    // NATURAL is Firebird's word for reading a table row by row without an index.
    QVERIFY2(!plan.contains(QLatin1String("NATURAL")), qPrintable(plan));
    // A statement the server refuses gives no plan, and says why.
    QVERIFY(db::queryPlan(m_db, QStringLiteral("SELECT X FROM TABLO_YOK"), &error).isEmpty());
    QVERIFY2(error.contains(QLatin1String("TABLO_YOK")), qPrintable(error));
}

void DataLayer::secondProgramOnSameFileGetsTurkishMessage_data() {
    QTest::addColumn<bool>("ownLockFolder");
    QTest::newRow("same lock folder") << false;
    // Each user, or a user with another XDG_RUNTIME_DIR, has a lock folder of its own: the engine
    // still refuses the second program, as it locks the database file itself.
    QTest::newRow("different lock folders") << true;
}

// The worker process opens the file first and holds it while this process tries to open it too.
// The attempt must fail with a message that tells the user what to do.
void DataLayer::secondProgramOnSameFileGetsTurkishMessage() {
    QFETCH(bool, ownLockFolder);
    // Another process holds the file open on the embedded engine.
    m_db = QSqlDatabase();
    // This process has to let go of the file first, or the worker would be the one refused.
    db::closeConnection(QStringLiteral("t"));
    QProcess other;
    if (ownLockFolder) {
        const QString folder = testsupport::scratchDir() + QStringLiteral("/other-lock");
        QVERIFY(QDir().mkpath(folder));
        // The row is only worth running if the two folders really differ.
        QVERIFY(folder != db::useOwnLockFolder());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Set in the worker's environment alone; this process keeps its own lock folder.
        env.insert(QStringLiteral("FIREBIRD_LOCK"), folder);
        other.setProcessEnvironment(env);
    }
    // In hold mode the worker opens the file, prints "ready" and waits for its input to close. The
    // "-" fills the third argument, which it requires but does not use in this mode.
    other.start(QStringLiteral(NUMBERS_WORKER), {m_path, QStringLiteral("hold"), QStringLiteral("-")});
    QVERIFY(other.waitForStarted());
    QByteArray said;
    // Waits until the worker has the file open, and stops early if it dies, for instance because
    // it could not open it. The output is gathered piece by piece, as "ready" may arrive split.
    QTRY_VERIFY_WITH_TIMEOUT(
        (said += other.readAll()).contains("ready") || other.state() != QProcess::Running, 20000);
    QCOMPARE(other.state(), QProcess::Running);
    QString error;
    // The result is kept and checked further down, because a failing check leaves the function at
    // once and the worker has to be ended first.
    const bool opened = db::openConnection(QStringLiteral("second"), testsupport::specFor(m_path), &error);
    // The end of its input is what makes the worker leave its loop and exit.
    other.closeWriteChannel();
    other.waitForFinished(10000);
    db::closeConnection(QStringLiteral("second"));
    QVERIFY(!opened);
    QVERIFY2(error.contains(QStringLiteral("başka bir programda açık")), qPrintable(error));
    QVERIFY(error.contains(QStringLiteral("sunucu")));
}

void DataLayer::lockFolderIsTheUsersOwn_data() {
    QTest::addColumn<QString>("runtime");  // XDG_RUNTIME_DIR: "" unset, "own", "missing"
    QTest::addColumn<QString>("planted");  // what already stands at the temporary folder's name
    QTest::addColumn<QString>("expected"); // "runtime", "temp", "unique"
    // Takes plain literals so that the table below reads as one line per case: runtime folder,
    // what is planted, expected place.
    const auto row = [](const char* name, const char* runtime, const char* planted, const char* expected) {
        QTest::newRow(name) << QString::fromLatin1(runtime) << QString::fromLatin1(planted)
                            << QString::fromLatin1(expected);
    };
    row("runtime folder", "own", "", "runtime");
    row("no runtime folder", "", "", "temp");
    row("runtime folder gone", "missing", "", "temp");
    row("earlier private folder reused", "", "private", "temp");
    row("open folder at the name", "", "open", "unique");
    row("link at the name", "", "link", "unique");
}

// Builds a private set of folders for the row, points the environment at it, asks for the lock
// folder and then checks both its place and its rights.
void DataLayer::lockFolderIsTheUsersOwn() {
    QFETCH(QString, runtime);
    QFETCH(QString, planted);
    QFETCH(QString, expected);
    // Static, so it keeps counting over the rows of the table and no row meets folders left by an
    // earlier one.
    static int n = 0;
    const QString base = testsupport::scratchDir() + QStringLiteral("/lock%1").arg(++n);
    const QString tmp = base + QStringLiteral("/tmp");
    const QString run = base + QStringLiteral("/run");
    QVERIFY(QDir().mkpath(tmp));
    if (runtime == QLatin1String("own")) {
        QVERIFY(QDir().mkpath(run));
        QVERIFY(QFile::setPermissions(run, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    // The name that the temporary folder is expected to have, with the user's number at its end.
    // Planting something here beforehand shows whether it is reused or passed over.
    const QString named = tmp + QStringLiteral("/lavinta-firebird-%1").arg(::getuid());
    if (planted == QLatin1String("private") || planted == QLatin1String("open")) {
        QVERIFY(QDir().mkpath(named));
        // 0x7777 sets read, write and execute for owner, user, group and others. The private case
        // gives them to the owner alone.
        QVERIFY(QFile::setPermissions(named, planted == QLatin1String("open")
                                                 ? QFileDevice::Permissions(0x7777)
                                                 : QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    } else if (planted == QLatin1String("link")) {
        QVERIFY(QDir().mkpath(base + QStringLiteral("/elsewhere")));
        // The link leads to a real folder, so a check that follows links would take it for an
        // ordinary one.
        QVERIFY(QFile::link(base + QStringLiteral("/elsewhere"), named));
    }
    // These variables belong to the whole process. They are saved here and put back right after
    // the call, before the checks, so that a failing check cannot leave them changed for later
    // tests.
    const QByteArray oldTmp = qgetenv("TMPDIR"), oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(tmp));
    // For "missing" the variable is set as well, but the folder it names was not created.
    if (runtime.isEmpty())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(run));
    const QString folder = db::ownLockFolder();
    oldTmp.isEmpty() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", oldTmp);
    oldRuntime.isEmpty() ? qunsetenv("XDG_RUNTIME_DIR") : qputenv("XDG_RUNTIME_DIR", oldRuntime);

    // The unique case cannot be compared in full, since its ending is not known beforehand; it
    // must start with the usual name and a dash.
    if (expected == QLatin1String("runtime"))
        QCOMPARE(folder, run + QStringLiteral("/lavinta-firebird"));
    else if (expected == QLatin1String("temp"))
        QCOMPARE(folder, named);
    else
        QVERIFY2(folder.startsWith(named + QLatin1Char('-')), qPrintable(folder));
    // lstat does not follow links, so a link to a folder would fail the directory check below.
    struct stat st = {};
    QCOMPARE(::lstat(QFile::encodeName(folder).constData(), &st), 0);
    QVERIFY(S_ISDIR(st.st_mode));
    QCOMPARE(st.st_uid, ::getuid());
    // No rights may remain for group or others: 0700 & 077 is 0, while 0755 & 077 would leave 055.
    QCOMPARE(st.st_mode & 077, 0u);
}

void DataLayer::readBehindEndsWithItsSession() {
    QVERIFY(db::runUnit(m_db, [](db::Work& w) {
        w.exec(QStringLiteral("INSERT INTO PERSONEL (SIRA, AD) VALUES (1, 'A')"));
    }));
    // A read behind runs on an attachment of its own and tells its outcome from its thread.
    std::promise<db::Outcome> quick;
    // The read names the session it belongs to, "t", and returns before the outcome is known. The
    // promise carries the outcome from the reading thread to this one.
    db::readBehind(QStringLiteral("t"), QStringLiteral("SELECT COUNT(*) FROM PERSONEL WHERE AD = ?"),
                   {QStringLiteral("A")}, [&](const db::Outcome& o) { quick.set_value(o); });
    std::future<db::Outcome> quickDone = quick.get_future();
    // The limit keeps the test from hanging if the outcome is never told.
    QCOMPARE(quickDone.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    const db::Outcome q = quickDone.get();
    QVERIFY2(q, qPrintable(q.serverError));

    // One that would run for hours is cancelled when its session closes, which then returns;
    // nothing of it is left, and the file opens again.
    std::atomic<bool> told = false;
    db::Outcome slow;
    // Joining the table with itself four times without a condition multiplies its rows: 500 rows
    // would give 62,500,000,000 combinations to count.
    db::readBehind(QStringLiteral("t"),
                   QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS a, RDB$RELATION_FIELDS b, "
                                  "RDB$RELATION_FIELDS c, RDB$RELATION_FIELDS d"),
                   {}, [&](const db::Outcome& o) {
                       // The outcome is written before the flag. As the flag is atomic, a thread
                       // that sees it set also sees the finished outcome.
                       slow = o;
                       told = true;
                   });
    QThread::msleep(200); // usually in its statement by now; a close before it starts cancels it too
    m_db = QSqlDatabase();
    db::closeConnection(QStringLiteral("t"));
    // Checked without waiting: closing the session must not return before the reader has told its
    // outcome, since the callback writes to variables of this function.
    QVERIFY(told);
    // A cancelled read must come back as a failure, not as a count.
    QVERIFY(!slow);
    QString error;
    QVERIFY2(db::openConnection(QStringLiteral("t"), testsupport::specFor(m_path), &error),
             qPrintable(error));
    // The handle was dropped above, so it is fetched again for the count below.
    m_db = QSqlDatabase::database(QStringLiteral("t"));
    // The row stored before the reads is still there, so the cancelled read and the closing did no
    // harm to committed data.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PERSONEL")), 1);
}

// No widgets are used here, so the application is created without a GUI and the tests can run with
// no display.
QTEST_GUILESS_MAIN(DataLayer)
#include "tst_db.moc"
