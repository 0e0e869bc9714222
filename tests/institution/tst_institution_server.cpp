#include "InstitutionFixture.h"
#include "app/Tfrmkoop.h"
#include "tests/support/FirebirdServer.h"

#include <QAction>
#include <QtTest>

// "Yeni" when the main database is on a server: the copy is made by the server, beside the file
// it serves, and a second "Yeni" aimed at an existing file there leaves it alone.
class InstitutionServer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void newInstitutionOnTheServer();
};

void InstitutionServer::newInstitutionOnTheServer() {
    DmFixture f;
    // The server serves its own file under the path this process holds open locally.
    const QString served = testsupport::freshDatabaseFile();
    testsupport::FirebirdServer server({{f.path, served}});
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    const QString remote = server.host() + QLatin1Char(':') + f.path;
    {
        QVERIFY2(db::openConnection(QStringLiteral("remote-setup"), testsupport::specFor(remote), &error),
                 qPrintable(error));
        QVERIFY(db::runUnit(QSqlDatabase::database(QStringLiteral("remote-setup")), [](db::Work& w) {
            fillInstitutionData([&](const QString& sql, const db::Params& p) { w.exec(sql, p); });
        }));
        db::closeConnection(QStringLiteral("remote-setup"));
    }
    f.exec(QStringLiteral("INSERT INTO KOOPERATIF (BLGLKODU, UNVANI, REGISTER) VALUES (1, 'Yerel', ?)"),
           {server.host()});
    QVERIFY(f.dm->SwitchToServer());

    Tfrmkoop screen(*f.dm);
    QVERIFY(screen.openTable());
    screen.newInstitution();
    QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("Yeni Database Yaratıldı.")});
    QCOMPARE(screen.dataset().key().toInt(), 4);
    const QString copy = besideMain(f.path, QStringLiteral("LavKoop4.GDB"));
    const db::ConnectionSpec copySpec = testsupport::specFor(server.host() + QLatin1Char(':') + copy);
    QCOMPARE(countIn(copySpec, QStringLiteral("KOOPERATIF")), 4);
    QCOMPARE(countIn(copySpec, QStringLiteral("TURTANIM")), 1);
    QCOMPARE(countIn(copySpec, QStringLiteral("KART")), 0);
    QCOMPARE(countIn(copySpec, QStringLiteral("BORC")), 0);
    QCOMPARE(countIn(testsupport::specFor(remote), QStringLiteral("KART")), 5);

    // Code 4 deleted and made again: LavKoop5 is new; then a file already named LavKoop6 stays.
    screen.dataset().cancel();
    f.messages.clear();
    QVERIFY(db::runUnit(f.dm->database(), [](db::Work& w) {
        w.exec(QStringLiteral("INSERT INTO KOOPERATIF (BLGLKODU, UNVANI) VALUES (5, 'Beşinci')"));
    }));
    const QString taken = besideMain(f.path, QStringLiteral("LavKoop6.GDB"));
    QVERIFY(QFile::copy(testsupport::freshDatabaseFile(), taken));
    const qint64 size = QFileInfo(taken).size();
    screen.newInstitution();
    QCOMPARE(f.messages.texts(testsupport::RecordingMessages::Kind::Warning).size(), 1);
    QCOMPARE(QFileInfo(taken).size(), size);
    QCOMPARE(countIn(testsupport::specFor(taken), QStringLiteral("KOOPERATIF")), 0);
}

QTEST_MAIN(InstitutionServer)
#include "tst_institution_server.moc"
