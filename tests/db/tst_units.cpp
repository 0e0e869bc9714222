#include "db/Connection.h"
#include "db/DbError.h"
#include "db/LockWatch.h"
#include "db/NextNumber.h"
#include "db/UnitOfWork.h"
#include "tests/support/TestDatabase.h"

#include <QElapsedTimer>
#include <QSqlDriver>
#include <QtTest>
#include <atomic>
#include <thread>

// Units of work: what a failure leaves behind, which failures are run again, a unit inside a unit,
// the end of a lock wait (and long work that is no wait), numbers of two workstations and the
// number preview.
class Units : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void exceptionRollsBackAndNextUnitWorks_data();
    void exceptionRollsBackAndNextUnitWorks();
    void transactionThatCannotStartGivesMessage_data();
    void transactionThatCannotStartGivesMessage();
    void unitInsideUnitJoinsIt();
    void onlyNumberCollisionsRunAgain_data();
    void onlyNumberCollisionsRunAgain();
    void lockWaitEndsWithMessage_data();
    void lockWaitEndsWithMessage();
    void lockWatchLeavesLongWorkAlone_data();
    void lockWatchLeavesLongWorkAlone();
    void numbersNeverWaitForAnotherUnit();
    void fetchErrorFailsTheUnit();
    void previewHonoursClaims();
    void conflictTextsBecomeTurkish_data();
    void conflictTextsBecomeTurkish();

private:
    QSqlDatabase m_db;
    QString m_path;
    int count(const QString& sql, const db::Params& params = {});
    bool insertPerson(int sira, const QString& name);
};

void Units::init() {
    m_db = testsupport::openFreshDatabase(QStringLiteral("u"), &m_path);
}

// Also closes "other", which only the lock wait test opens. Doing it here covers a test that stops
// at a failed check halfway.
void Units::cleanup() {
    m_db = QSqlDatabase();
    db::closeConnection(QStringLiteral("u"));
    db::closeConnection(QStringLiteral("other"));
}

// Gives 0 when the read fails, after logging the server's text, because the empty list falls back
// to default values.
int Units::count(const QString& sql, const db::Params& params) {
    QList<db::Row> rows;
    const db::Outcome o = db::readRows(m_db, sql, params, rows);
    if (!o)
        qWarning("%s", qPrintable(o.serverError));
    return rows.value(0).value(0).toInt();
}

// Stores one row in a unit of its own, so it is committed when this returns true.
bool Units::insertPerson(int sira, const QString& name) {
    const db::Outcome o = db::runUnit(m_db, [&](db::Work& w) {
        w.exec(QStringLiteral("INSERT INTO PERSONEL (SIRA, AD) VALUES (?, ?)"), {sira, name});
    });
    return bool(o);
}

void Units::exceptionRollsBackAndNextUnitWorks_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("std::runtime_error") << 0;
    QTest::newRow("an int") << 1;
    QTest::newRow("thrown in a unit joined by an inner one") << 2;
}

// The body inserts a row and then leaves by an exception that the data layer does not know.
// runUnit must roll back, pass the exception on, and no longer count a unit as running on the
// connection.
void Units::exceptionRollsBackAndNextUnitWorks() {
    QFETCH(int, kind);
    auto body = [&](db::Work& w) {
        w.exec(QStringLiteral("INSERT INTO PERSONEL (SIRA, AD) VALUES (1, 'yarım')"));
        if (kind == 0)
            throw std::runtime_error("stray");
        if (kind == 1)
            throw 42;
        // Reached only for kind 2. The inner unit has joined this one, so its exception passes
        // through both before the test catches it.
        static_cast<void>(db::runUnit(m_db, [](db::Work&) { throw std::runtime_error("inner"); }));
    };
    bool thrown = false;
    try {
        static_cast<void>(db::runUnit(m_db, body));
    } catch (...) {
        thrown = true;
    }
    QVERIFY(thrown);
    // A unit still registered here would make the next runUnit join a transaction that has already
    // been rolled back.
    QVERIFY(!db::runningUnit(m_db));
    // Nothing of the unit is stored, and the next unit on the same connection commits.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PERSONEL")), 0);
    QVERIFY(insertPerson(2, QStringLiteral("Ayşe")));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PERSONEL WHERE SIRA = 2")), 1);
}

void Units::transactionThatCannotStartGivesMessage_data() {
    QTest::addColumn<bool>("closed");
    QTest::newRow("transaction already open on the connection") << false;
    QTest::newRow("connection closed") << true;
}

// Two ways to keep a transaction from starting: one is already open on the connection, or the
// connection is closed. Both must come back as an ordinary failed outcome, without running into
// the body's statement.
void Units::transactionThatCannotStartGivesMessage() {
    QFETCH(bool, closed);
    if (closed)
        m_db.close();
    else
        QVERIFY(m_db.transaction()); // opened by hand, outside any unit
    const db::Outcome o =
        db::runUnit(m_db, [](db::Work& w) { w.exec(QStringLiteral("SELECT 1 FROM RDB$DATABASE")); });
    QVERIFY(!o);
    QVERIFY2(o.error.startsWith(QStringLiteral("Veritabanı işlemi başlatılamadı: ")), qPrintable(o.error));
    // The fixed opening checked above has 33 characters, so a length over 40 means that a reason
    // follows it.
    QVERIFY(o.error.size() > 40);
    QVERIFY(!o.serverError.isEmpty());
    // The transaction opened by hand is still the test's own. That this rollback succeeds shows
    // that the failed unit did not end it.
    if (!closed)
        QVERIFY(m_db.rollback());
}

void Units::unitInsideUnitJoinsIt() {
    // A store called from inside a unit (a dataset hook) runs in the same transaction.
    int seenInside = -1;
    QVERIFY(db::runUnit(m_db, [&](db::Work& w) {
        w.exec(QStringLiteral("INSERT INTO PERSONEL (SIRA, AD) VALUES (1, 'dış')"));
        QList<db::Row> rows;
        // Goes through m_db and not through w, yet it has to see the row that is not committed,
        // because the read joins the running unit.
        QVERIFY(db::readRows(m_db, QStringLiteral("SELECT COUNT(*) FROM PERSONEL"), {}, rows));
        seenInside = rows.value(0).value(0).toInt();
        QVERIFY(db::runUnit(m_db, [](db::Work& inner) {
            inner.exec(QStringLiteral("INSERT INTO PERSONEL (SIRA, AD) VALUES (2, 'iç')"));
        }));
    }));
    QCOMPARE(seenInside, 1); // the outer unit's uncommitted row
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PERSONEL")), 2);

    // A failure inside fails the whole unit: neither row is stored.
    bool innerReturned = false;
    const db::Outcome o = db::runUnit(m_db, [&](db::Work& w) {
        w.exec(QStringLiteral("INSERT INTO PERSONEL (SIRA, AD) VALUES (3, 'dış')"));
        // The outcome is cast away on purpose: a body that ignores an inner failure must not be
        // able to carry on and commit. The failure leaves this call as an exception, so the line
        // after it is not reached.
        static_cast<void>(db::runUnit(m_db, [](db::Work& inner) {
            inner.exec(QStringLiteral("INSERT INTO PERSONEL (SIRA, AD) VALUES (4, ?)"),
                       {QString(80, QLatin1Char('x'))});
        }));
        innerReturned = true;
    });
    QVERIFY(!o);
    QVERIFY(!innerReturned);
    QVERIFY2(o.error.contains(QStringLiteral("en fazla 60 karakter")), qPrintable(o.error));
    // The two rows of the first part are still there; 3 and 4 are not.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PERSONEL")), 2);
}

void Units::onlyNumberCollisionsRunAgain_data() {
    QTest::addColumn<QString>("failure"); // what the first attempt raises
    QTest::addColumn<int>("attempts");
    QTest::addColumn<bool>("ok");
    QTest::newRow("number collision") << QStringLiteral("collision") << 2 << true;
    QTest::newRow("row changed elsewhere") << QStringLiteral("changed") << 1 << false;
    QTest::newRow("row held elsewhere") << QStringLiteral("busy") << 1 << false;
    QTest::newRow("plain error") << QStringLiteral("error") << 1 << false;
}

// Counts how often the body runs. The first run raises the chosen failure and any later one
// returns at once, so a unit that is run again succeeds and one that is not keeps its failure.
void Units::onlyNumberCollisionsRunAgain() {
    QFETCH(QString, failure);
    QFETCH(int, attempts);
    QFETCH(bool, ok);
    int runs = 0;
    const db::Outcome o = db::runUnit(m_db, [&](db::Work& w) {
        ++runs;
        if (runs > 1)
            return;
        if (failure == QLatin1String("collision")) {
            // The claim another workstation committed first: the same (scope, number) again.
            w.exec(QStringLiteral("INSERT INTO LAV_NUMARA (KAPSAM, NUMARA) VALUES ('X.Y', 1)"));
            // The same pair a second time breaks the table's unique key, which is the real server
            // error for a collision. The other workstation's claim is played by the insert just
            // above.
            w.exec(QStringLiteral("INSERT INTO LAV_NUMARA (KAPSAM, NUMARA) VALUES ('X.Y', 1)"));
        } else if (failure == QLatin1String("changed")) {
            // This fault and the next are thrown directly, as producing them for real would take a
            // second connection. Only the kind of fault matters here.
            throw db::DbFailure(db::rowChangedText(), {}, db::Fault::RowChanged);
        } else if (failure == QLatin1String("busy")) {
            throw db::DbFailure(db::busyText(5), {}, db::Fault::Busy);
        } else {
            w.exec(QStringLiteral("SELECT * FROM TABLO_YOK"));
        }
    });
    QCOMPARE(runs, attempts);
    QCOMPARE(bool(o), ok);
    // Zero even after the collision case: the first run's good insert was rolled back before the
    // second run, which stored nothing.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM LAV_NUMARA WHERE KAPSAM = 'X.Y'")), 0);
}

void Units::lockWaitEndsWithMessage_data() {
    QTest::addColumn<QString>("waiting"); // the statement that meets the held row
    QTest::newRow("update") << QStringLiteral("UPDATE PERSONEL SET AD = 'Can' WHERE SIRA = 1");
    // Its lock is taken while the row is fetched, after the statement itself has run.
    QTest::newRow("select with lock") << QStringLiteral("SELECT AD FROM PERSONEL WHERE SIRA = 1 WITH LOCK");
}

// The second connection updates a row and keeps its transaction open while a unit with a limit of
// one second tries to reach the same row. The unit must give up with the Busy fault and leave both
// connections able to work.
void Units::lockWaitEndsWithMessage() {
    QFETCH(QString, waiting);
    QVERIFY(insertPerson(1, QStringLiteral("Ali")));
    // A second workstation's unit holds the row and does not end.
    QString error;
    QVERIFY2(db::openConnection(QStringLiteral("other"), testsupport::specFor(m_path), &error),
             qPrintable(error));
    QSqlDatabase other = QSqlDatabase::database(QStringLiteral("other"));
    // A plain transaction and not a unit, so that the test can keep it open and end it when it
    // wants.
    QVERIFY(other.transaction());
    QSqlQuery hold(other);
    QVERIFY(hold.exec(QStringLiteral("UPDATE PERSONEL SET AD = 'Veli' WHERE SIRA = 1")));

    QElapsedTimer timer;
    timer.start();
    // rows is used for both statements because the locking select meets the held row only while it
    // fetches. The limit has to cover the fetch as well as the execution.
    const db::Outcome o =
        db::runUnit(m_db, [&](db::Work& w) { static_cast<void>(w.rows(waiting)); }, {.lockWaitSeconds = 1});
    const qint64 waited = timer.elapsed();
    QVERIFY(!o);
    QCOMPARE(o.fault, db::Fault::Busy);
    QVERIFY2(o.error.contains(QStringLiteral("başka bir iş istasyonunda kaydediliyor (1 saniye beklendi)")),
             qPrintable(o.error));
    // The lower bound shows that the unit really waited for about its second; the upper one is
    // wide so that a slow machine does not fail the test.
    QVERIFY2(waited >= 900 && waited < 20000, qPrintable(QString::number(waited)));

    // The waiting connection is usable at once, and the holder's unit still commits.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PERSONEL")), 1);
    QVERIFY(other.commit());
    // The lock is free after the commit, so the same change goes through now and 'Veli' becomes
    // 'Can'.
    QVERIFY(db::runUnit(
        m_db, [](db::Work& w) { w.exec(QStringLiteral("UPDATE PERSONEL SET AD = 'Can' WHERE SIRA = 1")); }));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PERSONEL WHERE AD = 'Can'")), 1);
    // A read never waits for a row that another unit holds, and is never cancelled by the watch.
    QVERIFY(other.transaction());
    QVERIFY(hold.exec(QStringLiteral("UPDATE PERSONEL SET AD = 'Ece' WHERE SIRA = 1")));
    // The other connection has 'Ece' in its open transaction, but the reader gets the last
    // committed value, 'Can', and gets it without waiting.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PERSONEL WHERE AD = 'Can'")), 1);
    QVERIFY(other.rollback());
}

namespace {
// Another workstation's unit on a thread of its own: it holds the rows its statement wrote until
// it is told to end, then rolls back.
class Holder {
public:
    Holder(const QString& path, const QString& statement) {
        m_thread = std::thread([this, path, statement] {
            QString error;
            const QString name = QStringLiteral("holder");
            if (db::openConnection(name, testsupport::specFor(path), &error)) {
                QSqlDatabase db = QSqlDatabase::database(name, false);
                db.transaction();
                QSqlQuery q(db);
                m_holding = q.exec(statement);
                m_ready = true;
                while (!m_release && (m_releaseAt == 0 || QDateTime::currentMSecsSinceEpoch() < m_releaseAt))
                    QThread::msleep(5);
                q.finish();
                db.rollback();
            }
            m_ready = true;
            db::closeConnection(name);
        });
        while (!m_ready)
            QThread::msleep(5);
    }
    ~Holder() {
        release();
        m_thread.join();
    }
    bool holding() const { return m_holding; }
    void release() { m_release = true; }
    // The holder's thread releases the rows after a while, while this one waits for them.
    void releaseAfter(int ms) { m_releaseAt = QDateTime::currentMSecsSinceEpoch() + ms; }

private:
    std::thread m_thread;
    std::atomic<bool> m_ready = false;
    std::atomic<bool> m_holding = false;
    std::atomic<bool> m_release = false;
    std::atomic<qint64> m_releaseAt = 0;
};
} // namespace

void Units::lockWatchLeavesLongWorkAlone_data() {
    QTest::addColumn<QString>("work"); // a writing statement that runs for about 3.5 seconds (three looks of
                                       // the watch, with room for a late one)
    QTest::addColumn<int>("heldMs");   // how long another unit holds the row it first meets
    QTest::addColumn<int>("rowsWritten"); // PERSONEL rows there are afterwards, at least
    // Long work that fetches no page (as a busy server's slow statement): never waits, never ends.
    QTest::newRow("computing, no lock")
        << QStringLiteral(
               "EXECUTE BLOCK AS DECLARE t TIMESTAMP; DECLARE i INTEGER = 0; BEGIN t = CAST('NOW' AS "
               "TIMESTAMP); "
               "WHILE (DATEDIFF(MILLISECOND FROM t TO CAST('NOW' AS TIMESTAMP)) < 3500) DO i = i + 1; END")
        << 0 << 1;
    // A clear of many rows that first waits a moment for a row of another unit, then works on:
    // having waited once does not make its work a wait.
    QTest::newRow("writing after a short wait")
        << QStringLiteral("EXECUTE BLOCK AS DECLARE t TIMESTAMP; DECLARE i INTEGER = 100; BEGIN "
                          "UPDATE PERSONEL SET AD = 'Can' WHERE SIRA = 1; t = CAST('NOW' AS TIMESTAMP); "
                          "WHILE (DATEDIFF(MILLISECOND FROM t TO CAST('NOW' AS TIMESTAMP)) < 3500) DO BEGIN "
                          "INSERT INTO PERSONEL (SIRA, AD) VALUES (:i, 'Ek'); i = i + 1; END END")
        << 600 << 1000;
}

void Units::lockWatchLeavesLongWorkAlone() {
    QFETCH(QString, work);
    QFETCH(int, heldMs);
    QFETCH(int, rowsWritten);
    QVERIFY(insertPerson(1, QStringLiteral("Ali")));
    std::unique_ptr<Holder> holder;
    if (heldMs > 0) {
        holder = std::make_unique<Holder>(m_path,
                                          QStringLiteral("UPDATE PERSONEL SET AD = 'Veli' WHERE SIRA = 1"));
        QVERIFY(holder->holding());
        holder->releaseAfter(heldMs);
    }
    const db::LockWatchCounts before = db::lockWatchCounts();
    QElapsedTimer timer;
    timer.start();
    // Two seconds of watch against the 0.6 s hold: room for a busy machine to be late releasing it.
    const db::Outcome o = db::runUnit(m_db, [&](db::Work& w) { w.exec(work); }, {.lockWaitSeconds = 2});
    const qint64 ran = timer.elapsed();
    QVERIFY2(o, qPrintable(o.serverError));
    QVERIFY2(ran >= 3400, qPrintable(QString::number(ran)));
    // The watch did look at it, more than once, and let it work.
    QVERIFY(db::lockWatchCounts().examined >= before.examined + 2);
    QCOMPARE(db::lockWatchCounts().cancelled, before.cancelled);
    QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM PERSONEL")) >= rowsWritten);
}

// Two workstations numbering rows at the same moment: a unit that has taken its number and not
// ended yet makes no other unit wait, for a number of the same table or of another; the other
// takes the next number, and both rows are stored.
void Units::numbersNeverWaitForAnotherUnit() {
    const db::NumberScope people{QStringLiteral("PERSONEL"), QStringLiteral("SIRA")};
    const db::NumberScope groups{QStringLiteral("GRUPTANIM"), QStringLiteral("SIRA")};
    std::atomic<qint64> theirs = 0;
    std::atomic<bool> release = false;
    std::atomic<bool> stored = false;
    std::thread other([&] {
        const QString name = QStringLiteral("other-desk");
        QString error;
        if (db::openConnection(name, testsupport::specFor(m_path), &error)) {
            stored = bool(db::runUnit(QSqlDatabase::database(name, false), [&](db::Work& w) {
                const qint64 n = db::NextNumber(w, people);
                theirs = n;
                while (!release)
                    QThread::msleep(5);
                w.exec(QStringLiteral("INSERT INTO PERSONEL (SIRA, AD) VALUES (?, 'Öbür')"), {n});
            }));
        }
        theirs = theirs > 0 ? theirs.load() : -1;
        db::closeConnection(name);
    });
    QTRY_VERIFY(theirs != 0);
    QCOMPARE(theirs.load(), 1);
    QElapsedTimer timer;
    timer.start();
    qint64 mine = 0, group = 0;
    QVERIFY(db::runUnit(m_db, [&](db::Work& w) {
        mine = db::NextNumber(w, people);
        w.exec(QStringLiteral("INSERT INTO PERSONEL (SIRA, AD) VALUES (?, 'Bu')"), {mine});
    }));
    QVERIFY(db::runUnit(m_db, [&](db::Work& w) { group = db::NextNumber(w, groups); }));
    QVERIFY2(timer.elapsed() < 500, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(mine, 2);
    QCOMPARE(group, 1);
    release = true;
    other.join();
    QVERIFY(stored);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(DISTINCT SIRA) FROM PERSONEL WHERE SIRA IN (1, 2)")), 2);
}

// The statement itself is accepted and the error appears only at the first fetch, so a check of
// the execution alone would take it for an empty result. Both readRows and scalar are tried.
void Units::fetchErrorFailsTheUnit() {
    QVERIFY(insertPerson(1, QStringLiteral("Ali")));
    // A search text longer than its column fails only when the rows are fetched.
    const QString tooLong(61, QLatin1Char('A'));
    // Starts with a row in the list, to show that a failed read neither clears it nor adds to it.
    QList<db::Row> rows{{QStringLiteral("önceki")}};
    const db::Outcome o =
        db::readRows(m_db, QStringLiteral("SELECT SIRA FROM PERSONEL WHERE AD = ?"), {tooLong}, rows);
    QVERIFY(!o);
    QVERIFY2(o.error.contains(QStringLiteral("en fazla 60 karakter")), qPrintable(o.error));
    QCOMPARE(rows, QList<db::Row>({{QStringLiteral("önceki")}})); // the caller's rows are left as they were
    bool reached = false;
    QVERIFY(!db::runUnit(m_db, [&](db::Work& w) {
        static_cast<void>(w.scalar(QStringLiteral("SELECT SIRA FROM PERSONEL WHERE AD = ?"), {tooLong}));
        // Not reached, because scalar throws on the failed fetch instead of returning an empty
        // value that the body might go on with.
        reached = true;
    }));
    QVERIFY(!reached);
}

// The number shown follows the higher of two sources: the rows in the table and the claims in
// LAV_NUMARA. A row 4 gives 5, and a later claim of 9 gives 10 although the table still ends at 4.
void Units::previewHonoursClaims() {
    const db::NumberScope scope{QStringLiteral("PERSONEL"), QStringLiteral("SIRA")};
    qint64 shown = 0;
    QVERIFY(db::previewNextNumber(m_db, scope, &shown));
    QCOMPARE(shown, 1);
    QVERIFY(insertPerson(4, QStringLiteral("Ali")));
    QVERIFY(db::previewNextNumber(m_db, scope, &shown));
    QCOMPARE(shown, 5);
    // Numbers claimed for rows since deleted (or not yet committed by their table) are not shown.
    QVERIFY(db::runUnit(m_db, [&](db::Work& w) {
        // Writes the claim by hand under scope.key(), the text under which claims of this table
        // and column are kept, without a matching row in PERSONEL.
        w.exec(QStringLiteral("INSERT INTO LAV_NUMARA (KAPSAM, NUMARA) VALUES (?, 9)"), {scope.key()});
    }));
    QVERIFY(db::previewNextNumber(m_db, scope, &shown));
    QCOMPARE(shown, 10);
    // The preview claims nothing: asked again it shows the same, and the claim gets that number.
    QVERIFY(db::previewNextNumber(m_db, scope, &shown));
    QCOMPARE(shown, 10);
    qint64 claimed = 0;
    // No other unit came in between, so the claim gets exactly the number shown. With other
    // writers at work a preview can be overtaken.
    QVERIFY(db::runUnit(m_db, [&](db::Work& w) { claimed = db::NextNumber(w, scope); }));
    QCOMPARE(claimed, 10);
}

void Units::conflictTextsBecomeTurkish_data() {
    QTest::addColumn<QString>("server");
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("expectedPart");
    QTest::newRow("update conflict")
        << QStringLiteral(
               "deadlock - update conflicts with concurrent update - concurrent transaction number is 24")
        << int(db::Fault::RowChanged) << QStringLiteral("başka bir iş istasyonunda değiştirilmiş");
    QTest::newRow("no wait lock conflict") << QStringLiteral("lock conflict on no wait transaction")
                                           << int(db::Fault::Busy) << QStringLiteral("kaydediliyor");
    QTest::newRow("deadlock") << QStringLiteral("deadlock") << int(db::Fault::Busy)
                              << QStringLiteral("biraz sonra tekrar deneyiniz");
    QTest::newRow("server gone under a unit")
        << QStringLiteral("Error writing data to the connection.") << int(db::Fault::ConnectionLost)
        << QStringLiteral("bağlantı koptu; işlem yarıda kaldı ve hiçbir bilgi kaydedilmedi");
    QTest::newRow("server gone while reading")
        << QStringLiteral("Error reading data from the connection.") << int(db::Fault::ConnectionLost)
        << QStringLiteral("Girdiğiniz bilgiler ekranda duruyor");
    QTest::newRow("server not reachable")
        << QStringLiteral("Unable to complete network request to host \"127.0.0.1\". - Failed to establish a "
                          "connection.")
        << int(db::Fault::ConnectionLost) << QStringLiteral("bağlantı koptu");
    QTest::newRow("claims collision")
        << QStringLiteral(
               "violation of PRIMARY or UNIQUE KEY constraint \"LAV_NUMARA_KAPSAM\" on table \"LAV_NUMARA\"")
        << int(db::Fault::Collision) << QStringLiteral("LAV_NUMARA");
}

// Checks the fault kind and the user's text for the same server message, since one steers the
// program and the other is what the user reads.
void Units::conflictTextsBecomeTurkish() {
    QFETCH(QString, server);
    QFETCH(int, fault);
    QFETCH(QString, expectedPart);
    QCOMPARE(int(db::faultFor(server)), fault);
    QVERIFY2(db::userTextFor(server).contains(expectedPart), qPrintable(db::userTextFor(server)));
}

QTEST_GUILESS_MAIN(Units)
#include "tst_units.moc"
