#include "db/ChangeEvents.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/UnitOfWork.h"
#include "schema/Creation.h"
#include "tests/support/FirebirdServer.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/TestDatabase.h"
#include "ui/Dataset.h"

#include <QApplication>
#include <QDialog>
#include <QSignalSpy>
#include <QtTest>

using ui::Dataset;

// Two workstations on one database through the shared server: what one commits, the other's
// datasets show.
class DatasetOnServer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void followsAnotherWorkstationsChanges();
    void saveWaitingForAnotherWorkstationEnds();
    void serverLossKeepsTypedWorkAndStoresNoHalfUnit();
    void embeddedEngineFollowsNothing();

private:
    testsupport::FirebirdServer m_server;
    QSqlDatabase m_here, m_there;
    bool insertCustomer(int sira, const QString& name);
};

void DatasetOnServer::initTestCase() {
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
    const QString remote =
        m_server.host() + QLatin1Char(':') + m_server.root() + QStringLiteral("/shared.gdb");
    QVERIFY2(schema::createDatabase(testsupport::specFor(remote), &error), qPrintable(error));
    QVERIFY2(db::openConnection(QStringLiteral("here"), testsupport::specFor(remote), &error),
             qPrintable(error));
    QVERIFY2(db::openConnection(QStringLiteral("there"), testsupport::specFor(remote), &error),
             qPrintable(error));
    m_here = QSqlDatabase::database(QStringLiteral("here"));
    m_there = QSqlDatabase::database(QStringLiteral("there"));
}

void DatasetOnServer::cleanupTestCase() {
    m_here = m_there = QSqlDatabase();
    db::closeConnection(QStringLiteral("here"));
    db::closeConnection(QStringLiteral("there"));
    m_server.stop();
}

bool DatasetOnServer::insertCustomer(int sira, const QString& name) {
    const db::Outcome o = db::runUnit(m_there, [&](db::Work& w) {
        w.exec(QStringLiteral("INSERT INTO KART (SIRA, CARIKODU, ADI) VALUES (?, ?, ?)"), {sira, sira, name});
    });
    return bool(o);
}

void DatasetOnServer::followsAnotherWorkstationsChanges() {
    testsupport::RecordingMessages messages;
    Dataset ds(m_here, messages,
               {.table = "KART", .keyColumn = "SIRA", .columns = {"SIRA", "ADI"}, .orderBy = "SIRA"});
    QVERIFY(ds.open());
    QCOMPARE(ds.rowCount(), 0);
    QSignalSpy reloaded(&ds, &Dataset::reloaded);

    QVERIFY(insertCustomer(10, QStringLiteral("ALİ")));
    QVERIFY(insertCustomer(20, QStringLiteral("VELİ")));
    QTRY_COMPARE_WITH_TIMEOUT(ds.rowCount(), 2, 10000);
    QVERIFY(ds.locate(20));
    // A row committed in front of the current one: the re-read keeps the current key.
    QVERIFY(insertCustomer(5, QStringLiteral("ECE")));
    QTRY_COMPARE_WITH_TIMEOUT(ds.rowCount(), 3, 10000);
    QCOMPARE(ds.key().toInt(), 20);
    QCOMPARE(ds.value("ADI").toString(), QStringLiteral("VELİ"));

    // A pending edit is never replaced; the re-read follows when the edit ends.
    ds.setValue("ADI", QStringLiteral("VELİCAN"));
    QVERIFY(db::runUnit(m_there, [](db::Work& w) {
        w.exec(QStringLiteral("UPDATE KART SET ADI = 'ALİM' WHERE SIRA = 10"));
    }));
    QVERIFY(insertCustomer(30, QStringLiteral("CAN")));
    QTest::qWait(1500);
    QCOMPARE(ds.rowCount(), 3);
    QCOMPARE(ds.state(), Dataset::State::Edit);
    QCOMPARE(ds.value("ADI").toString(), QStringLiteral("VELİCAN"));
    ds.cancel();
    QTRY_COMPARE_WITH_TIMEOUT(ds.rowCount(), 4, 10000);
    QCOMPARE(ds.key().toInt(), 20);
    QVERIFY(ds.locate(10));
    QCOMPARE(ds.value("ADI").toString(), QStringLiteral("ALİM"));

    // Not while a dialog is open (a question about the current row must stay about that row).
    {
        QDialog question;
        question.setModal(true);
        question.show();
        QTRY_VERIFY(QApplication::activeModalWidget());
        QVERIFY(insertCustomer(1, QStringLiteral("ÖNCE")));
        QTest::qWait(1500);
        QCOMPARE(ds.rowCount(), 4);
        QCOMPARE(ds.key().toInt(), 10);
    }
    QTRY_COMPARE_WITH_TIMEOUT(ds.rowCount(), 5, 10000);
    QCOMPARE(ds.key().toInt(), 10);

    // A deletion elsewhere; then a unit that rolls back, which posts no event.
    QVERIFY(db::runUnit(m_there,
                        [](db::Work& w) { w.exec(QStringLiteral("DELETE FROM KART WHERE SIRA = 30")); }));
    QTRY_COMPARE_WITH_TIMEOUT(ds.rowCount(), 4, 10000);
    QTest::qWait(500);
    reloaded.clear();
    const db::Outcome failed = db::runUnit(m_there, [](db::Work& w) {
        w.exec(QStringLiteral("INSERT INTO KART (SIRA, ADI) VALUES (40, 'YARIM')"));
        w.exec(QStringLiteral("SELECT * FROM TABLO_YOK"));
    });
    QVERIFY(!failed);
    QTest::qWait(1500);
    QCOMPARE(reloaded.count(), 0);
    QCOMPARE(ds.rowCount(), 4);
    QVERIFY(messages.entries().isEmpty());
}

void DatasetOnServer::saveWaitingForAnotherWorkstationEnds() {
    QVERIFY(insertCustomer(50, QStringLiteral("DENİZ")));
    testsupport::RecordingMessages messages;
    Dataset ds(
        m_here, messages,
        {.table = "KART", .keyColumn = "SIRA", .columns = {"SIRA", "CARIKODU", "ADI"}, .where = "SIRA = 50"});
    QVERIFY(ds.open());
    // The other workstation's unit holds the record and has not ended.
    QVERIFY(m_there.transaction());
    QSqlQuery hold(m_there);
    QVERIFY(hold.exec(QStringLiteral("UPDATE KART SET CARIKODU = 5050 WHERE SIRA = 50")));
    ds.setValue("ADI", QStringLiteral("DENİZCAN"));
    QVERIFY(!ds.post());
    QCOMPARE(messages.texts(testsupport::RecordingMessages::Kind::Error).size(), 1);
    QVERIFY2(messages.last().contains(QStringLiteral("saniye beklendi")), qPrintable(messages.last()));
    QCOMPARE(ds.state(), Dataset::State::Edit); // the typed value waits for the next save
    QCOMPARE(ds.value("ADI").toString(), QStringLiteral("DENİZCAN"));
    // Once that unit has ended the save goes through, keeping the other workstation's change.
    QVERIFY(m_there.commit());
    QVERIFY(ds.post());
    QList<db::Row> rows;
    QVERIFY(
        db::readRows(m_there, QStringLiteral("SELECT CARIKODU, ADI FROM KART WHERE SIRA = 50"), {}, rows));
    QCOMPARE(rows.value(0).value(0).toInt(), 5050);
    QCOMPARE(rows.value(0).value(1).toString(), QStringLiteral("DENİZCAN"));
}

// The server killed while a card and its line wait to be saved together: the save says so, the
// typed rows stay on the screen, and the next save, once the server is back, stores both on the
// same connection attached again; the other workstation's changes are followed again.
void DatasetOnServer::serverLossKeepsTypedWorkAndStoresNoHalfUnit() {
    testsupport::RecordingMessages messages;
    Dataset card(
        m_here, messages,
        {.table = "KART", .keyColumn = "SIRA", .columns = {"SIRA", "CARIKODU", "ADI"}, .orderBy = "SIRA"});
    Dataset line(m_here, messages,
                 {.table = "BORC",
                  .keyColumn = "SIRA",
                  .columns = {"SIRA", "KARTID", "ACIKLAMA"},
                  .where = "KARTID = 700"});
    card.saveTogetherWith(line);
    QVERIFY(card.open());
    QVERIFY(line.open());
    card.append();
    card.setValue("SIRA", 700);
    card.setValue("CARIKODU", 700);
    card.setValue("ADI", QStringLiteral("NİLÜFER"));
    line.append();
    line.setValue("SIRA", 7001);
    line.setValue("KARTID", 700);
    line.setValue("ACIKLAMA", QStringLiteral("ilk seans"));

    m_server.kill();
    QVERIFY(!card.post());
    QCOMPARE(messages.texts(testsupport::RecordingMessages::Kind::Error).size(), 1);
    QVERIFY2(messages.last().contains(db::serverUnreachableText()), qPrintable(messages.last()));
    QCOMPARE(card.state(), Dataset::State::Insert);
    QCOMPARE(card.value("ADI").toString(), QStringLiteral("NİLÜFER"));
    QCOMPARE(line.state(), Dataset::State::Insert);
    QCOMPARE(line.value("ACIKLAMA").toString(), QStringLiteral("ilk seans"));

    QString error;
    QVERIFY2(m_server.restart(&error), qPrintable(error));
    QVERIFY(card.post());
    QCOMPARE(messages.texts(testsupport::RecordingMessages::Kind::Error).size(), 1);
    QCOMPARE(card.state(), Dataset::State::Browse);
    QList<db::Row> rows;
    QVERIFY(
        db::readRows(m_there,
                     QStringLiteral("SELECT (SELECT COUNT(*) FROM KART WHERE SIRA = 700), (SELECT COUNT(*) "
                                    "FROM BORC WHERE SIRA = 7001 AND KARTID = 700) FROM RDB$DATABASE"),
                     {}, rows));
    QCOMPARE(rows.value(0).value(0).toInt(), 1); // the card
    QCOMPARE(rows.value(0).value(1).toInt(), 1); // and its line
    // What the other workstation commits now is followed again.
    const int before = card.rowCount();
    QVERIFY(insertCustomer(701, QStringLiteral("SONRA")));
    QTRY_COMPARE_WITH_TIMEOUT(card.rowCount(), before + 1, 10000);
}

void DatasetOnServer::embeddedEngineFollowsNothing() {
    // Only this program can open a local file, so there is nothing to listen to.
    QSqlDatabase local = testsupport::openFreshDatabase(QStringLiteral("local"));
    QVERIFY(!db::ChangeEvents::of(local));
    QVERIFY(db::ChangeEvents::of(m_here));
    local = QSqlDatabase();
    db::closeConnection(QStringLiteral("local"));
}

QTEST_MAIN(DatasetOnServer)
#include "tst_dataset_server.moc"
