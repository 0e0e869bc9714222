/*
 * Opens two connections to one database on a Firebird server, as two desks with different users,
 * and lets them change and delete charges of the same customer. Each connection is followed with
 * its own actor, and the writes go through a dataset bound to that connection. The trail is then
 * read over one of them and must show the three changes in order, each with the user and
 * workstation that made it. The charges are seeded before following starts, so they leave no
 * entries.
 */
#include "audit/Trail.h"
#include "audit/TrailStore.h"
#include "db/Connection.h"
#include "schema/Creation.h"
#include "tests/support/FirebirdServer.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/TestDatabase.h"
#include "ui/Dataset.h"

#include <QtTest>

// Two workstations on one database through the server: each change carries its own user and
// workstation.
class TrailOnServer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void eachChangeIsAttributedToItsUser();
};

namespace {
// Gives an open dataset with the charges of customer 7 on the named connection; the caller owns
// it. Just three columns are read, and the entry of a delete lists these three.
std::unique_ptr<ui::Dataset> linesOn(const QString& connection, Messages& messages) {
    auto d = std::make_unique<ui::Dataset>(
        QSqlDatabase::database(connection, false), messages,
        ui::DatasetSpec{
            .table = QStringLiteral("BORC"),
            .keyColumn = QStringLiteral("SIRA"),
            .columns = {QStringLiteral("SIRA"), QStringLiteral("KARTID"), QStringLiteral("TUTAR")},
            .where = QStringLiteral("KARTID = ?"),
            .whereParams = {7},
            .orderBy = QStringLiteral("SIRA")});
    // QVERIFY returns without a value on failure and can't be used in a function that returns one,
    // so a failed opening ends the whole run here.
    if (!d->open())
        qFatal("lines not read");
    return d;
}
} // namespace

void TrailOnServer::eachChangeIsAttributedToItsUser() {
    testsupport::FirebirdServer server;
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    // The host:path form makes Firebird connect through the server instead of opening the file
    // directly, which is what lets both desks share the database.
    const QString remote = server.host() + QLatin1Char(':') + server.root() + QStringLiteral("/shared.gdb");
    QVERIFY2(schema::createDatabase(testsupport::specFor(remote), &error), qPrintable(error));
    const QStringList desks = {QStringLiteral("desk-reception"), QStringLiteral("desk-room2")};
    for (const QString& desk : desks)
        QVERIFY2(db::openConnection(desk, testsupport::specFor(remote), &error), qPrintable(error));
    const QSqlDatabase reception = QSqlDatabase::database(desks.at(0), false);
    const QSqlDatabase room = QSqlDatabase::database(desks.at(1), false);
    QVERIFY(db::runUnit(reception, [](db::Work& w) {
        w.exec(QStringLiteral("INSERT INTO BORC (SIRA, KARTID, TUTAR) VALUES (1, 7, 100)"));
        w.exec(QStringLiteral("INSERT INTO BORC (SIRA, KARTID, TUTAR) VALUES (2, 7, 200)"));
    }));
    // The actor belongs to the connection, not to the process: both desks live in this one test
    // program, and a shared actor would give all changes to the same user.
    audit::follow(reception, [] {
        return audit::Actor{QStringLiteral("Deniz Yılmaz"), 1, QStringLiteral("RESEPSIYON"), "1"};
    });
    audit::follow(room, [] {
        return audit::Actor{QStringLiteral("Selin Kara"), 2, QStringLiteral("ODA-2"), "1"};
    });

    testsupport::RecordingMessages messages;
    // Both datasets are read before the first change, so the room's copy of charge 1 still has
    // TUTAR 100 after the reception has stored 150.
    auto atReception = linesOn(desks.at(0), messages);
    auto inRoom = linesOn(desks.at(1), messages);
    QVERIFY(atReception->locate(1));
    atReception->setValue(QStringLiteral("TUTAR"), 150.0);
    QVERIFY(atReception->post());
    QVERIFY(inRoom->locate(2));
    QVERIFY(inRoom->remove());
    // Reads the reception's 150 before charge 1 is changed here. Writing from the old copy would
    // run into the check for rows changed elsewhere; the expected entry TUTAR=150→175 shows that
    // the fresh value was used.
    QVERIFY(inRoom->refresh());
    QVERIFY(inRoom->locate(1));
    inRoom->setValue(QStringLiteral("TUTAR"), 175.0); // after the reception's change, seen on re-read
    QVERIFY(inRoom->post());
    QVERIFY2(messages.entries().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));

    QList<audit::HistoryEntry> trail;
    bool more = false;
    QVERIFY(audit::readHistory(reception, {}, 0, 10, &trail, &more));
    QStringList got;
    // Builds one line of text per entry, oldest first. A missing value becomes empty text, so the
    // deleted charge reads SIRA=2→ with nothing after the arrow.
    for (auto it = trail.crbegin(); it != trail.crend(); ++it) {
        QStringList values;
        for (const audit::ColumnChange& c : it->columns)
            values << c.column + QLatin1Char('=') + c.before + QStringLiteral("→") + c.after;
        got << QStringList{it->user, it->workstation, it->personelRow.toString(),
                           it->kind, it->key,         values.join(QLatin1Char(','))}
                   .join(QLatin1Char(' '));
    }
    QCOMPARE(got, (QStringList{"Deniz Yılmaz RESEPSIYON 1 değişiklik 1 TUTAR=100→150",
                               "Selin Kara ODA-2 2 silme 2 SIRA=2→,KARTID=7→,TUTAR=200→",
                               "Selin Kara ODA-2 2 değişiklik 1 TUTAR=150→175"}));
    // The datasets work on these connections, so they are released before the connections are
    // forgotten and closed.
    atReception.reset();
    inRoom.reset();
    for (const QString& desk : desks) {
        audit::forget(QSqlDatabase::database(desk, false));
        db::closeConnection(desk);
    }
}

QTEST_GUILESS_MAIN(TrailOnServer)
#include "tst_trail_server.moc"
