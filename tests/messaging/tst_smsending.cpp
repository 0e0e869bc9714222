#include "MessagingFixture.h"
#include "messaging/SmsTextEdit.h"
#include "messaging/Tfrmteksms.h"
#include "messaging/Tfrmtoplusms.h"
#include "session/EndOnSignal.h"
#include "ui/RecordScreen.h"
#include "ui/Texts.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QtTest>
#include <csignal>

using namespace messaging;
using Kind = testsupport::RecordingMessages::Kind;

namespace {
QString u(const char* s) {
    return QString::fromUtf8(s);
}

// The session's end as the program has it: the signal ends every event loop, then the open screens
// are closed as the user's close does (what closeAllScreens does for the program).
struct Session {
    explicit Session(QDialog& screen) {
        QObject::connect(&ending, &EndOnSignal::ending, &screen, [&screen] {
            screen.setProperty(ui::kClosingUnasked, true);
            screen.reject();
        });
    }
    ~Session() {
        // Every loop of this thread was told to end; a fresh application loop clears that for the
        // tests that follow.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
    EndOnSignal ending;
};

// Raises the signal as soon as the gateway holds the given number of requests (the last of them
// still waiting for its answer); *atSignal gets the count at that moment.
void signalAt(testsupport::FakeGateway& gateway, int requests, int signal, int* atSignal,
              QElapsedTimer* since) {
    auto* poll = new QTimer;
    poll->setInterval(2);
    QObject::connect(poll, &QTimer::timeout, [=, &gateway] {
        if (gateway.count() < requests)
            return;
        poll->stop();
        poll->deleteLater();
        *atSignal = gateway.count();
        since->start();
        ::raise(signal);
    });
    poll->start();
}
} // namespace

// The end of the session (SIGTERM from a kill or the desktop, SIGINT from Ctrl+C) during a pass of
// many numbers: no request leaves after it, the message in flight is abandoned, and only the rows
// the gateway answered are recorded as sent.
class SmsEnding : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void passEndsWithTheSession_data();
    void passEndsWithTheSession();
    void listBuildEndsWithTheSession();
};

void SmsEnding::passEndsWithTheSession_data() {
    QTest::addColumn<bool>("bulk");
    QTest::addColumn<int>("signal");
    QTest::newRow("bulk, SIGTERM") << true << SIGTERM;
    QTest::newRow("bulk, SIGINT") << true << SIGINT;
    QTest::newRow("single, SIGTERM") << false << SIGTERM;
}

void SmsEnding::passEndsWithTheSession() {
    QFETCH(bool, bulk);
    QFETCH(int, signal);
    MessagingFixture f;
    constexpr int kCustomers = 200;
    f.exec(u("EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN WHILE (i <= %1) DO BEGIN INSERT INTO KART (SIRA, "
             "CARIKODU, ADI, SOYADI, EVCEP) VALUES (:i, :i, 'AD', 'SOYAD', '542' || LPAD(:i, 7, '0')); i = i "
             "+ 1; "
             "END END")
               .arg(kCustomers));
    f.addAccount(u("CMFCELL"));
    // Every answer takes a while: the request the signal meets is still waiting for its answer.
    f.gateway.answer("/httppost/requestxml.aspx", testsupport::FakeGateway::reply(200, "ID:1", 300));

    std::unique_ptr<QDialog> screen;
    std::function<void()> send;
    if (bulk) {
        auto* s = new Tfrmtoplusms(*f.dm);
        screen.reset(s);
        s->show();
        QVERIFY(QTest::qWaitForWindowExposed(s));
        s->message()->setPlainText(u("KAMPANYA"));
        f.messages.answerNext(true); // "200 kişiye SMS gönderilecek."
        send = [s] { s->send(); };
    } else {
        f.dm->SmsRecipientPhone = u("5420000001");
        auto* s = new Tfrmteksms(*f.dm);
        screen.reset(s);
        s->show();
        QVERIFY(QTest::qWaitForWindowExposed(s));
        for (int i = 2; i <= 40; ++i) {
            s->numberField()->setText(u("542%1").arg(i, 7, 10, QLatin1Char('0')));
            s->addNumber();
        }
        s->message()->setPlainText(u("Merhaba"));
        send = [s] { s->send(); };
    }
    int atSignal = 0;
    QElapsedTimer since;
    {
        Session session(*screen);
        signalAt(f.gateway, 4, signal, &atSignal, &since);
        send();
        QVERIFY(atSignal >= 4);
        // The pass ended with the session, not after the remaining numbers (a minute of them).
        QVERIFY2(since.elapsed() < 5000, qPrintable(QString::number(since.elapsed())));
        QVERIFY(!screen->isVisible());
    }
    QTest::qWait(1000);
    QCOMPARE(f.gateway.count(), atSignal); // not one request after the session's end
    QVERIFY(!f.messages.texts().contains(ui::texts::smsDone()));
    QCOMPARE(f.messages.texts(Kind::Warning), QStringList()); // nobody is there to read a summary
    if (bulk) {
        // Sent: the rows the gateway answered. The one in flight stays ticked, as do the rest.
        QCOMPARE(f.scalar(u("SELECT COUNT(*) FROM TEMPSMS WHERE SMS = 'False'")).toInt(), atSignal - 1);
        QCOMPARE(f.scalar(u("SELECT MAX(SIRA) FROM TEMPSMS WHERE SMS = 'False'")).toInt(), atSignal - 1);
    }
}

// A list build waiting on the server when the session ends: it ends at once, like İptal, and the
// earlier list stays whole.
void SmsEnding::listBuildEndsWithTheSession() {
    MessagingFixture f;
    f.addCustomer(1, u("AYŞE"), u("ÇELİK"), u("5421111111"));
    f.addCustomer(2, u("ŞULE"), u("ÖZ"), u("5422222222"));
    Tfrmtoplusms screen(*f.dm);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    const QString listed =
        u("SELECT SIRA, AD, SOYAD, CEPTEL FROM TEMPSMS WHERE LAV_MASA = 'MASA-1' ORDER BY SIRA");
    const QList<db::Row> before = f.rows(listed);
    QCOMPARE(before.size(), 2);
    f.addCustomer(3, u("İPEK"), u("GÜNEŞ"), u("5423333333"));

    QSqlDatabase holder = f.other();
    QVERIFY(holder.transaction());
    {
        QSqlQuery hold(holder);
        QVERIFY(hold.exec(u("UPDATE TEMPSMS SET AD = AD WHERE LAV_MASA = 'MASA-1' AND SIRA = 1")));
    }
    QElapsedTimer since;
    {
        Session session(screen);
        QTimer::singleShot(500, [&] {
            since.start();
            ::raise(SIGTERM);
        });
        screen.addAllCustomers();
        QVERIFY(since.isValid());
        QVERIFY2(since.elapsed() < 3000, qPrintable(QString::number(since.elapsed())));
    }
    QVERIFY(holder.rollback());
    QCOMPARE(f.rows(listed), before);
    QVERIFY(f.messages.texts(Kind::Error).isEmpty()); // the session's end is no error
}

QTEST_MAIN(SmsEnding)
#include "tst_smsending.moc"
