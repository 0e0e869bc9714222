#include "app/Tfrmkoop.h"
#include "messaging/Tfrmsmshesaptanim.h"
#include "messaging/Tfrmteksms.h"
#include "session/SmtpPassword.h"
#include "tests/support/DmFixture.h"
#include "tests/support/FakeGateway.h"
#include "tests/support/FirebirdServer.h"
#include "tests/ui/Typing.h"
#include "ui/Texts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QtTest>

namespace {
QString u(const char* s) {
    return QString::fromUtf8(s);
}

// A second workstation on the same server database: a settings file of its own (and so a key of
// its own), the same database path, switched to the server as the first one.
struct Desk {
    Desk(const QString& localPath, const QString& gatewayHost) {
        static int n = 0;
        settings =
            std::make_unique<Settings>(testsupport::scratchDir() + QStringLiteral("/masa%1.ini").arg(++n));
        settings->setDatabasePath(localPath);
        settings->setValue(QStringLiteral("istasyon/ad"), QStringLiteral("MASA-B"));
        settings->setValue(QStringLiteral("sms/cmfcell"), gatewayHost);
        settings->setValue(QStringLiteral("sms/zaman_asimi_ms"), QStringLiteral("2000"));
        dm = std::make_unique<Tdm>(*settings, messages);
        QString error;
        if (!dm->open(&error))
            qFatal("%s", qPrintable(error));
        if (!dm->SwitchToServer())
            qFatal("the second desk did not reach the server");
    }
    testsupport::RecordingMessages messages;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<Tdm> dm;
};

// Types a password on the institution screen of a desk and saves it.
void saveSmtpPassword(Tdm& dm, const QString& password) {
    Tfrmkoop screen(dm);
    QVERIFY(screen.openTable());
    screen.pages()->setCurrentIndex(Tfrmkoop::MailPage);
    typeText(screen.passwordEdit(), password);
    QVERIFY(screen.save());
}

QString smtpOf(Tdm& dm) {
    QString read;
    const db::Outcome o = smtpPassword::read(dm.database(), dm.secrets(), 1, &read);
    return o ? read : QStringLiteral("(açılamadı)");
}

// Sends one SMS from a desk, a question for the password answered through the desk's messages;
// the password the gateway got, and how often the desk was asked (a masked "Parola").
QByteArray sendOne(Tdm& dm, testsupport::RecordingMessages& messages, testsupport::FakeGateway& gateway,
                   const QString& answer, int* asked) {
    gateway.clear();
    messages.clear();
    messages.answerText(answer);
    dm.SmsRecipientPhone = u("5421111111");
    Tfrmteksms sms(dm);
    sms.message()->setPlainText(u("Merhaba"));
    sms.send();
    for (const TextQuestion& q : messages.textQuestions())
        if (q.title == u("Parola") && q.masked)
            ++*asked;
    if (gateway.count() != 1)
        return {};
    const QByteArray body = gateway.requests().first().body;
    const qsizetype from = body.indexOf("<PassWord>") + 10;
    return body.mid(from, body.indexOf("</PassWord>") - from);
}
} // namespace

// Two workstations on one server database: each keeps its own sealed copy of the institution's
// SMTP password and of the SMS account's password; one that has none is asked once; entering it
// again on one never leaves another unable to read it.
class SecretDesks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void smtpPassword();
    void smsPassword();
    void cleanupTestCase();

private:
    std::unique_ptr<DmFixture> m_a;
    std::unique_ptr<testsupport::FirebirdServer> m_server;
    std::unique_ptr<testsupport::FakeGateway> m_gateway;
    std::unique_ptr<Desk> m_b;
};

void SecretDesks::initTestCase() {
    m_a = std::make_unique<DmFixture>();
    m_gateway = std::make_unique<testsupport::FakeGateway>();
    const QString served = testsupport::freshDatabaseFile();
    m_server =
        std::make_unique<testsupport::FirebirdServer>(QList<QPair<QString, QString>>{{m_a->path, served}});
    QString error;
    QVERIFY2(m_server->start(&error), qPrintable(error));
    m_a->exec(QStringLiteral("INSERT INTO KOOPERATIF (BLGLKODU, UNVANI, REGISTER) VALUES (1, 'Merkez', ?)"),
              {m_server->host()});
    m_a->settings->setValue(QStringLiteral("istasyon/ad"), QStringLiteral("MASA-A"));
    m_a->settings->setValue(QStringLiteral("sms/cmfcell"), m_gateway->host());
    QVERIFY(m_a->dm->SwitchToServer());
    QVERIFY(db::runUnit(m_a->dm->database(), [](db::Work& w) {
        w.exec(QStringLiteral("INSERT INTO KOOPERATIF (BLGLKODU, UNVANI) VALUES (1, 'Merkez')"));
    }));
    m_b = std::make_unique<Desk>(m_a->path, m_gateway->host());
    QVERIFY(m_a->dm->secrets().deskId() != m_b->dm->secrets().deskId());
}

void SecretDesks::smtpPassword() {
    Tdm& a = *m_a->dm;
    Tdm& b = *m_b->dm;
    saveSmtpPassword(a, u("Şifre-A1"));
    QCOMPARE(smtpOf(a), u("Şifre-A1"));
    // B was not known when A saved it: it has no copy, its screen says so, and it is asked once.
    {
        Tfrmkoop screen(b);
        QVERIFY(screen.openTable());
        QVERIFY(screen.passwordState()->text().startsWith(u("Parola başka bir bilgisayarda kaydedildi")));
    }
    QCOMPARE(smtpOf(b), u("(açılamadı)"));
    int asked = 0;
    const deskSecrets::Ask ask = [&](const QString& question) {
        ++asked;
        [&] { QVERIFY(question.contains(u("bir kez giriniz"))); }();
        return std::optional<QString>(u("Şifre-A1"));
    };
    std::optional<QString> got;
    QVERIFY(smtpPassword::obtain(b.database(), b.secrets(), 1, ask, &got));
    QCOMPARE(got.value_or(QString()), u("Şifre-A1"));
    QVERIFY(smtpPassword::obtain(b.database(), b.secrets(), 1, ask, &got));
    QCOMPARE(asked, 1); // once
    QCOMPARE(smtpOf(a), u("Şifre-A1"));
    QCOMPARE(smtpOf(b), u("Şifre-A1"));

    // Entered again on B (a new password): A reads the new one, nobody is asked.
    saveSmtpPassword(b, u("Şifre-B2"));
    QCOMPARE(smtpOf(a), u("Şifre-B2"));
    QCOMPARE(smtpOf(b), u("Şifre-B2"));
    // And again on A: B still opens it.
    saveSmtpPassword(a, u("Şifre-A3"));
    QCOMPARE(smtpOf(b), u("Şifre-A3"));
    QCOMPARE(smtpOf(a), u("Şifre-A3"));
    // One sealed copy per desk, none in clear, nothing for one desk alone.
    QList<db::Row> remote;
    QVERIFY(db::readRows(a.database(),
                         QStringLiteral("SELECT KIMLIK, DEGER FROM LAV_GIZLI WHERE KAPSAM = 'SMTP 1'"), {},
                         remote));
    QCOMPARE(remote.size(), 2);
    for (const db::Row& r : remote)
        QVERIFY(!r.value(1).toString().contains(u("Şifre")));
    QList<db::Row> fax;
    QVERIFY(
        db::readRows(a.database(), QStringLiteral("SELECT FAX FROM KOOPERATIF WHERE BLGLKODU = 1"), {}, fax));
    QVERIFY(fax.first().value(0).isNull());
}

void SecretDesks::smsPassword() {
    Tdm& a = *m_a->dm;
    Tdm& b = *m_b->dm;
    // A forgets B for a moment: B's key is dropped from the known ones, so A's save seals for A only.
    QVERIFY(db::runUnit(a.database(), [&](db::Work& w) {
        w.exec(QStringLiteral("DELETE FROM LAV_MASA_ANAHTAR WHERE KIMLIK = ?"), {b.secrets().deskId()});
    }));
    {
        Tfrmsmshesaptanim screen(a);
        QVERIFY(screen.load());
        screen.dataset().setValue(u("KULLANICI"), u("lavuser"));
        screen.dataset().setValue(u("ORGIN"), u("CMFCELL"));
        typeText(screen.passwordEdit(), u("sms-A1"));
        QVERIFY(screen.save());
    }
    int askedA = 0, askedB = 0;
    QCOMPARE(sendOne(a, m_a->messages, *m_gateway, u("yanlış"), &askedA), QByteArray("sms-A1"));
    QCOMPARE(askedA, 0);
    // B has no copy: asked once, sends, and is not asked again.
    QCOMPARE(sendOne(b, m_b->messages, *m_gateway, u("sms-A1"), &askedB), QByteArray("sms-A1"));
    QCOMPARE(sendOne(b, m_b->messages, *m_gateway, u("yanlış"), &askedB), QByteArray("sms-A1"));
    QCOMPARE(askedB, 1);
    QCOMPARE(m_b->messages.last(), ui::texts::smsDone());
    // A's copy is untouched by B's.
    QCOMPARE(sendOne(a, m_a->messages, *m_gateway, u("yanlış"), &askedA), QByteArray("sms-A1"));
    // Entered again on B's account screen: A sends with the new one, unasked.
    {
        Tfrmsmshesaptanim screen(b);
        QVERIFY(screen.load());
        typeText(screen.passwordEdit(), u("sms-B2"));
        QVERIFY(screen.save());
    }
    QCOMPARE(sendOne(a, m_a->messages, *m_gateway, u("yanlış"), &askedA), QByteArray("sms-B2"));
    QCOMPARE(sendOne(b, m_b->messages, *m_gateway, u("yanlış"), &askedB), QByteArray("sms-B2"));
    QCOMPARE(askedA, 0);
    QCOMPARE(askedB, 1);
    // Called off on a desk without a copy: nothing is sent.
    Desk c(m_a->path, m_gateway->host());
    m_gateway->clear();
    c.dm->SmsRecipientPhone = u("5421111111");
    Tfrmteksms sms(*c.dm);
    sms.message()->setPlainText(u("Merhaba"));
    sms.send();
    QCOMPARE(m_gateway->count(), 0);
    QCOMPARE(c.messages.textQuestions().size(), 1);
    QVERIFY(c.messages.textQuestions().first().masked);
    QVERIFY(c.messages.last().contains(u("parolası bu bilgisayarda girilmediği için")));
}

void SecretDesks::cleanupTestCase() {
    m_b.reset();
    m_a.reset();
    m_server.reset();
}

QTEST_MAIN(SecretDesks)
#include "tst_secretdesks.moc"
