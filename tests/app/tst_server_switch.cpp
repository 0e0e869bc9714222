/*
 * Checks which database file the data module reads, by giving the local and the served file
 * different titles in the same institution row and reading back the first one. The REGISTER column
 * of the local row names the host: without one the module stays local, with a reachable one it
 * moves to the server, and with a dead one it warns and stays local. Each test has its own
 * fixture, whose message list shows whether the user was told anything.
 */
#include "app/LoginStore.h"
#include "app/TLogo.h"
#include "tests/support/DmFixture.h"
#include "tests/support/FirebirdServer.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {
const QString kUnreachable = QStringLiteral("Verilen IP Adresiniz Ulaşılamıyor Network Bağlantınızı ve "
                                            "Client Makinanın IP Numaranızı Kontrol Ediniz!!!");

// A failed read returns the server's error as text, so the comparison in the test prints the
// cause. An empty table gives an empty string.
QString titleOfFirstRow(QSqlDatabase db) {
    QList<db::Row> rows;
    const db::Outcome o =
        db::readRows(db, QStringLiteral("SELECT FIRST 1 UNVANI FROM KOOPERATIF ORDER BY BLGLKODU"), {}, rows);
    return o ? rows.value(0).value(0).toString() : QStringLiteral("(okunamadı: %1)").arg(o.serverError);
}
} // namespace

// The choice between the local file and the shared server, against a real private server.
class ServerSwitch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void emptyRegisterKeepsTheLocalFile();
    void registerReachesTheServersFile();
    void unreachableHostWarnsOncePerLoginAndFallsBack();
};

void ServerSwitch::emptyRegisterKeepsTheLocalFile() {
    DmFixture f;
    f.exec(QStringLiteral("INSERT INTO KOOPERATIF (BLGLKODU, UNVANI) VALUES (1, 'Yerel')"));
    // A false result here means "stay local" and is no error, hence no message is expected.
    QVERIFY(!f.dm->SwitchToServer());
    QCOMPARE(f.dm->databasePath(), f.path);
    QCOMPARE(titleOfFirstRow(f.dm->database()), QStringLiteral("Yerel"));
    QVERIFY(f.messages.texts().isEmpty());
}

void ServerSwitch::registerReachesTheServersFile() {
    DmFixture f;
    // The server maps the local path to a file of its own, since this process holds the local one.
    const QString remoteFile = testsupport::freshDatabaseFile();
    // The first path of the pair is the one clients ask for, the second is the file that is opened
    // for them.
    testsupport::FirebirdServer server({{f.path, remoteFile}});
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    {
        const QString name = QStringLiteral("remote-setup");
        QVERIFY2(
            db::openConnection(name, testsupport::specFor(server.host() + QLatin1Char(':') + f.path), &error),
            qPrintable(error));
        QVERIFY(db::runUnit(QSqlDatabase::database(name), [](db::Work& w) {
            w.exec(QStringLiteral("INSERT INTO KOOPERATIF (BLGLKODU, UNVANI) VALUES (1, 'Sunucu')"));
        }));
        db::closeConnection(name);
    }
    // REGISTER is filled in the local file only, after the server is running, so the switch below
    // finds a live host.
    f.exec(QStringLiteral("INSERT INTO KOOPERATIF (BLGLKODU, UNVANI, REGISTER) VALUES (1, 'Yerel', ?)"),
           {server.host()});
    QVERIFY(f.dm->SwitchToServer());
    QCOMPARE(f.dm->databasePath(), server.host() + QLatin1Char(':') + f.path);
    QCOMPARE(titleOfFirstRow(f.dm->database()), QStringLiteral("Sunucu"));
    // The current institution row keeps reading the local file.
    f.dm->InstitutionCode = QStringLiteral("1");
    f.dm->refreshInstitution();
    QCOMPARE(f.dm->IBKOOP().value(QStringLiteral("UNVANI")).toString(), QStringLiteral("Yerel"));
    QCOMPARE(titleOfFirstRow(f.dm->localDatabase()), QStringLiteral("Yerel"));
    QVERIFY(f.messages.texts().isEmpty());
    // The server is declared after the fixture and so is destroyed before it. Closing here ends
    // the connection while the server still runs.
    f.dm->close();
}

void ServerSwitch::unreachableHostWarnsOncePerLoginAndFallsBack() {
    DmFixture f;
    const QString host = QStringLiteral("127.0.0.1/%1").arg(testsupport::FirebirdServer::unusedPort());
    f.exec(QStringLiteral("INSERT INTO KOOPERATIF (BLGLKODU, UNVANI, REGISTER) VALUES (1, 'Yerel', ?)"),
           {host});
    // The message list is not cleared between presses, so pass 1 expects one copy of the warning
    // and pass 2 expects two: one for each login.
    for (int press = 1; press <= 2; ++press) {
        TLogo dialog(*f.dm);
        // exec() blocks, so the click is queued beforehand and runs inside the dialog's own event
        // loop.
        QTimer::singleShot(0, &dialog, [&] {
            dialog.userEdit()->setText(QStringLiteral("kimse"));
            dialog.passwordEdit()->setText(QStringLiteral("yok"));
            dialog.loginButton()->click();
        });
        dialog.exec();
        QCOMPARE(f.messages.texts(), QStringList(press, kUnreachable));
        QCOMPARE(f.dm->databasePath(), f.path);
        QCOMPARE(titleOfFirstRow(f.dm->database()), QStringLiteral("Yerel"));
    }
}

QTEST_MAIN(ServerSwitch)
#include "tst_server_switch.moc"
