#include "tests/support/DmFixture.h"
#include "tests/support/FirebirdServer.h"
#include "tests/ui/Typing.h"
#include "treatments/TreatmentKindScreens.h"
#include "treatments/TreatmentStore.h"
#include "ui/PopupPicker.h"

#include <QLineEdit>
#include <QtTest>

using treatments::TreatmentScreen;
using Kind = testsupport::RecordingMessages::Kind;

namespace {
const int kCustomer = 7;
} // namespace

// Two desks on one database through the private server: desk B deletes a customer's card while
// desk A has that customer's treatment screen open. What A then stores for the customer is
// refused in the same unit, with the changed-elsewhere warning, and nothing without a card is left
// behind.
class TreatmentScreenOnServer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void lineForADeletedCustomer_data();
    void lineForADeletedCustomer();
    void openedWhileTheServerIsGone();

private:
    std::unique_ptr<DmFixture> m_desk; // desk A: the data module on the server
    std::unique_ptr<testsupport::FirebirdServer> m_server;
    QString m_remote;
    QSqlDatabase deskB() const { return QSqlDatabase::database(QStringLiteral("deskB")); }
    void onDeskB(const QString& sql, const db::Params& params = {}) {
        QVERIFY(db::runUnit(deskB(), [&](db::Work& w) { w.exec(sql, params); }));
    }
    int countOnDeskB(const QString& sql) {
        QVariant n;
        const db::Outcome o = db::runUnit(deskB(), [&](db::Work& w) { n = w.scalar(sql); });
        return o ? n.toInt() : -1;
    }
};

void TreatmentScreenOnServer::initTestCase() {
    m_desk = std::make_unique<DmFixture>();
    // The server serves its own file under the path desk A holds open locally.
    m_server = std::make_unique<testsupport::FirebirdServer>(
        QList<QPair<QString, QString>>{{m_desk->path, testsupport::freshDatabaseFile()}});
    QString error;
    QVERIFY2(m_server->start(&error), qPrintable(error));
    m_remote = m_server->host() + QLatin1Char(':') + m_desk->path;
    QVERIFY2(db::openConnection(QStringLiteral("deskB"), testsupport::specFor(m_remote), &error),
             qPrintable(error));
    m_desk->exec(
        QStringLiteral("INSERT INTO KOOPERATIF (BLGLKODU, UNVANI, REGISTER) VALUES (1, 'Merkez', ?)"),
        {m_server->host()});
    QVERIFY(m_desk->dm->SwitchToServer());
    QCOMPARE(m_desk->dm->databasePath(), m_remote);
    m_desk->dm->UserFullName = QStringLiteral("Yönetici");
}

void TreatmentScreenOnServer::cleanupTestCase() {
    m_desk.reset();
    db::closeConnection(QStringLiteral("deskB"));
    m_server.reset();
}

void TreatmentScreenOnServer::init() {
    onDeskB(QStringLiteral("DELETE FROM BORC"));
    onDeskB(QStringLiteral("DELETE FROM STOKHAREKETLERI"));
    onDeskB(QStringLiteral("DELETE FROM TURTANIM"));
    onDeskB(QStringLiteral("DELETE FROM KART"));
    onDeskB(QStringLiteral("INSERT INTO KART (SIRA, CARIKODU, ADI, SOYADI) VALUES (?, 107, 'AYŞE', 'KAYA')"),
            {kCustomer});
    onDeskB(
        QStringLiteral("INSERT INTO TURTANIM (SIRA, GRUPAD, TURAD, ACIKLAMA, FIYATI, KDV, INDIRIM, SEANSI) "
                       "VALUES (1, 'Lazer Epilasyon', 'H-1', 'Tam Paket', 100, 18, 10, 6)"));
    m_desk->messages.clear();
}

void TreatmentScreenOnServer::lineForADeletedCustomer_data() {
    QTest::addColumn<QString>("what"); // what desk A stores after desk B's delete
    QTest::newRow("a new line") << "line";
    QTest::newRow("a new line with the card's pages") << "line and card";
    QTest::newRow("a course of sessions") << "plan";
    QTest::newRow("a product sale") << "product";
}

void TreatmentScreenOnServer::lineForADeletedCustomer() {
    QFETCH(QString, what);
    Tdm& dm = *m_desk->dm;
    dm.CustomerId = QString::number(kCustomer);
    dm.ServiceKind = treatments::laserKind().serviceKind;
    TreatmentScreen screen(dm, treatments::laserKind());
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    auto* service = qobject_cast<ui::PopupPicker*>(screen.lineEditor(QStringLiteral("ODEMETURU")));
    QVERIFY(service);
    service->showPopup();
    service->pickRow(0);

    onDeskB(QStringLiteral("DELETE FROM KART WHERE SIRA = ?"), {kCustomer});

    bool stored = true;
    if (what == QLatin1String("line")) {
        stored = screen.save();
    } else if (what == QLatin1String("line and card")) {
        typeText(screen.cardEditor(QStringLiteral("L2")), QStringLiteral("Diyot"));
        QCOMPARE(screen.header().value(QStringLiteral("L2")).toString(), QStringLiteral("Diyot"));
        stored = screen.save();
    } else if (what == QLatin1String("plan")) {
        screen.setPlanDialog([](Tdm&, QWidget*) {
            treatments::Plan plan;
            plan.sessionCount = 3;
            plan.firstDate = QDate(2026, 3, 2);
            plan.dayInterval = 7;
            plan.total = 120;
            plan.sessions = 1;
            plan.paymentState = QStringLiteral("Ödendi");
            plan.currency = QStringLiteral("TL");
            return plan;
        });
        m_desk->messages.answerNext(Messages::Answer::No); // the picked line is not kept
        screen.createSessions();
        stored = false;
    } else {
        screen.products().setValue(QStringLiteral("URUNAD"), QStringLiteral("Krem"));
        stored = screen.productCommands()->save();
    }
    QVERIFY(!stored);
    const QStringList warned = m_desk->messages.texts(Kind::Warning);
    QCOMPARE(warned.size(), 1);
    QVERIFY2(warned.first().contains(treatments::customerGoneText()), qPrintable(warned.first()));
    QVERIFY(m_desk->messages.texts(Kind::Information).isEmpty()); // no "Bilgiler Kayıt Edildi"
    QCOMPARE(countOnDeskB(QStringLiteral("SELECT COUNT(*) FROM BORC")), 0);
    QCOMPARE(countOnDeskB(QStringLiteral("SELECT COUNT(*) FROM STOKHAREKETLERI")), 0);
    QCOMPARE(countOnDeskB(QStringLiteral("SELECT COUNT(*) FROM KART")), 0);
    screen.closeDiscardingEdits();
}

// The screen opened while the server was gone: its reading fails, says so and the screen closes
// again, so that no half-read screen stores an empty card. Once the server is back, opening it again
// reads the customer, and the answers typed on the card's pages and the line are stored on the
// customer's own card (no new card is made).
void TreatmentScreenOnServer::openedWhileTheServerIsGone() {
    Tdm& dm = *m_desk->dm;
    dm.CustomerId = QString::number(kCustomer);
    dm.ServiceKind = treatments::laserKind().serviceKind;
    m_server->kill();
    {
        TreatmentScreen screen(dm, treatments::laserKind());
        screen.show();
        QTRY_VERIFY(!screen.isVisible());
        QCOMPARE(screen.result(), int(QDialog::Rejected));
        QVERIFY(!m_desk->messages.texts(Kind::Error).isEmpty());
    }
    QString error;
    QVERIFY2(m_server->restart(&error), qPrintable(error));
    m_desk->messages.clear();

    TreatmentScreen screen(dm, treatments::laserKind());
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    QVERIFY(screen.isVisible());
    QCOMPARE(screen.header().value(QStringLiteral("ADI")).toString(), QStringLiteral("AYŞE"));
    typeText(screen.cardEditor(QStringLiteral("L2")), QStringLiteral("Diyot"));
    auto* service = qobject_cast<ui::PopupPicker*>(screen.lineEditor(QStringLiteral("ODEMETURU")));
    QVERIFY(service);
    service->showPopup();
    service->pickRow(0);
    QVERIFY2(screen.save(), qPrintable(m_desk->messages.texts().join(QLatin1Char('|'))));
    QVERIFY(m_desk->messages.texts(Kind::Error).isEmpty());
    QCOMPARE(countOnDeskB(QStringLiteral("SELECT COUNT(*) FROM KART")), 1);
    QCOMPARE(countOnDeskB(QStringLiteral("SELECT COUNT(*) FROM KART WHERE SIRA = 7 AND L2 = 'Diyot'")), 1);
    QCOMPARE(countOnDeskB(QStringLiteral("SELECT COUNT(*) FROM BORC WHERE KARTID = 7")), 1);
    screen.closeDiscardingEdits();
}

QTEST_MAIN(TreatmentScreenOnServer)
#include "tst_treatmentscreen_server.moc"
