#include "db/Connection.h"
#include "db/DbError.h"
#include "db/UnitOfWork.h"
#include "schema/Creation.h"
#include "tests/support/FirebirdServer.h"
#include "tests/support/TestDatabase.h"

#include <QtTest>

// The shared server going away under a workstation (its machine restarted, the cable pulled): what
// the units say meanwhile, that an interrupted unit stores nothing, and that the next unit once the
// server is back attaches again by itself, on the same connection.
class ServerLoss : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void nextUnitAttachesAgain();
    void interruptedUnitStoresNothing();

private:
    bool insertPerson(int sira);
    int people();

    testsupport::FirebirdServer m_server;
    QSqlDatabase m_db;
};

void ServerLoss::initTestCase() {
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
    const QString remote =
        m_server.host() + QLatin1Char(':') + m_server.root() + QStringLiteral("/shared.gdb");
    QVERIFY2(schema::createDatabase(testsupport::specFor(remote), &error), qPrintable(error));
    QVERIFY2(db::openConnection(QStringLiteral("desk"), testsupport::specFor(remote), &error),
             qPrintable(error));
    m_db = QSqlDatabase::database(QStringLiteral("desk"));
}

void ServerLoss::cleanupTestCase() {
    m_db = QSqlDatabase();
    db::closeConnection(QStringLiteral("desk"));
    m_server.stop();
}

bool ServerLoss::insertPerson(int sira) {
    return bool(db::runUnit(m_db, [&](db::Work& w) {
        w.exec(QStringLiteral("INSERT INTO PERSONEL (SIRA, AD) VALUES (?, 'Ali')"), {sira});
    }));
}

int ServerLoss::people() {
    QList<db::Row> rows;
    if (!db::readRows(m_db, QStringLiteral("SELECT COUNT(*) FROM PERSONEL"), {}, rows))
        return -1;
    return rows.value(0).value(0).toInt();
}

void ServerLoss::nextUnitAttachesAgain() {
    QVERIFY(insertPerson(1));
    const int before = people();
    m_server.kill();
    // While the server is away every unit says so, each trying once more to reach it.
    for (int i = 0; i < 2; ++i) {
        const db::Outcome o = db::runUnit(m_db, [](db::Work& w) {
            w.exec(QStringLiteral("INSERT INTO PERSONEL (SIRA, AD) VALUES (2, 'Veli')"));
        });
        QVERIFY(!o);
        QCOMPARE(o.fault, db::Fault::ConnectionLost);
        QCOMPARE(o.error, db::serverUnreachableText());
    }
    QString error;
    QVERIFY2(m_server.restart(&error), qPrintable(error));
    // Nobody opened the connection again: the unit did.
    QVERIFY(insertPerson(3));
    QCOMPARE(people(), before + 1);
}

void ServerLoss::interruptedUnitStoresNothing() {
    const int before = people();
    bool reachedTheEnd = false;
    const db::Outcome o = db::runUnit(m_db, [&](db::Work& w) {
        w.exec(QStringLiteral("INSERT INTO PERSONEL (SIRA, AD) VALUES (10, 'Yarım')"));
        m_server.kill(); // between two statements of the unit
        w.exec(QStringLiteral("INSERT INTO PERSONEL (SIRA, AD) VALUES (11, 'Yarım')"));
        reachedTheEnd = true;
    });
    QVERIFY(!o);
    QVERIFY(!reachedTheEnd);
    QCOMPARE(o.fault, db::Fault::ConnectionLost);
    QCOMPARE(o.error, db::connectionLostText());
    QString error;
    QVERIFY2(m_server.restart(&error), qPrintable(error));
    QCOMPARE(people(), before); // neither of the two rows
    QVERIFY(insertPerson(12));
    QCOMPARE(people(), before + 1);
}

QTEST_GUILESS_MAIN(ServerLoss)
#include "tst_server_loss.moc"
