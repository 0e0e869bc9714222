#include "db/Connection.h"
#include "messaging/OutboxStore.h"
#include "messaging/SmsStore.h"
#include "session/SecretStore.h"
#include "session/Settings.h"
#include "tests/support/FakeGateway.h"
#include "tests/support/FirebirdServer.h"
#include "tests/support/TestDatabase.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>
#include <csignal>

#ifndef OUTBOX_WORKER
#error "OUTBOX_WORKER names the worker program"
#endif

using namespace messaging;
using namespace messaging::outbox;
using testsupport::FakeGateway;

namespace {
QString u(const char* s) {
    return QString::fromUtf8(s);
}
const QByteArray kCmfcell = "/httppost/requestxml.aspx";

QString numberOf(int i) {
    return u("54200000%1").arg(i, 2, 10, QLatin1Char('0'));
}

// A program with a sender of its own: started, and ended by its PID.
struct Worker {
    Worker(const QString& database, const QString& settings, const QStringList& extra = {}) {
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(OUTBOX_WORKER),
                      QStringList{u("--database"), database, u("--settings"), settings} + extra);
        if (!process.waitForStarted(10000))
            qFatal("the worker did not start");
        QElapsedTimer t;
        t.start();
        while (!process.canReadLine() && t.elapsed() < 30000)
            process.waitForReadyRead(100);
        const QStringList ready = QString::fromUtf8(process.readLine()).trimmed().split(QLatin1Char(' '));
        if (ready.value(0) != u("ready"))
            qFatal("the worker did not get ready");
        sender = ready.value(1);
        pass = ready.value(2).toLongLong();
        pid = process.processId();
    }
    ~Worker() { end(SIGTERM); }
    void end(int signal) {
        if (process.state() == QProcess::NotRunning)
            return;
        ::kill(pid_t(pid), signal);
        if (!process.waitForFinished(20000))
            qFatal("the worker did not end");
    }
    QProcess process;
    QString sender;
    qint64 pass = 0;
    qint64 pid = 0;
};
} // namespace

// Senders in programs of their own on one outbox, through a Firebird server: two of them send each
// message once; a program killed while a message is in flight leaves it "durumu bilinmiyor" for the
// next one, which never sends it on its own.
class OutboxServers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void twoSendersEachMessageOnce();
    void killedWhileSending_data();
    void killedWhileSending();
    void cleanupTestCase();

private:
    QSqlDatabase db() const { return QSqlDatabase::database(u("outbox-test"), false); }
    void exec(const QString& sql, const db::Params& params = {}) {
        const db::Outcome o = db::runUnit(db(), [&](db::Work& w) { w.exec(sql, params); });
        if (!o)
            qFatal("%s", qPrintable(o.serverError));
    }
    QVariant scalar(const QString& sql, const db::Params& params = {}) {
        QVariant v;
        const db::Outcome o = db::runUnit(db(), [&](db::Work& w) { v = w.scalar(sql, params); });
        if (!o)
            qFatal("%s", qPrintable(o.serverError));
        return v;
    }
    // Waits until nothing of the passes waits or is in flight; false on time-out.
    bool waitFinal(const QList<qint64>& passes, int timeoutMs = 30000) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < timeoutMs) {
            bool open = false;
            for (qint64 p : passes) {
                PassView v;
                open = open || !readPassView(db(), p, {}, v) || passIsLive(v.state) || v.inFlight;
            }
            if (!open)
                return true;
            QTest::qWait(50);
        }
        return false;
    }
    // How often the gateway got a message to the number.
    int postsTo(const QString& number) const {
        int n = 0;
        for (const auto& r : m_gateway->requests(kCmfcell))
            n += r.body.contains("<Number>" + number.toLatin1() + "</Number>") ? 1 : 0;
        return n;
    }
    std::unique_ptr<testsupport::FirebirdServer> m_server;
    std::unique_ptr<FakeGateway> m_gateway;
    std::unique_ptr<Settings> m_settings;
    QString m_database;
    QString m_settingsFile;
};

void OutboxServers::initTestCase() {
    m_gateway = std::make_unique<FakeGateway>();
    m_server = std::make_unique<testsupport::FirebirdServer>();
    QString error;
    QVERIFY2(m_server->start(&error), qPrintable(error));
    m_database = m_server->host() + QLatin1Char(':') + testsupport::freshDatabaseFile();
    QVERIFY2(db::openConnection(u("outbox-test"), {m_database, u("SYSDBA"), u("masterkey")}, &error),
             qPrintable(error));
    m_settingsFile = testsupport::scratchDir() + u("/outbox-workers.ini");
    m_settings = std::make_unique<Settings>(m_settingsFile);
    m_settings->setValue(u("sms/cmfcell"), m_gateway->host());
    m_settings->setValue(u("sms/zaman_asimi_ms"), u("5000"));
    m_settings->setValue(u("istasyon/ad"), u("MASA-SUNUCU"));
    exec(u("INSERT INTO SMSCONNECT (SIRA, KULLANICI, SIFRE, CLIENT, ORGIN) VALUES (1, 'lavuser', 'gizli', "
           "'BAYI9', "
           "'CMFCELL')"));
    // The workers share this workstation's key: the password is sealed for it once, here.
    SodiumSecretStore secrets(*m_settings);
    std::optional<SmsAccount> account;
    bool calledOff = false;
    QVERIFY(readFirstAccount(db(), account));
    QVERIFY(accountPassword(db(), secrets, *account, {}, &calledOff));
    QCOMPARE(account->password, u("gizli"));
}

void OutboxServers::cleanupTestCase() {
    db::closeConnection(u("outbox-test"));
    m_server.reset();
}

// Three passes of nobody's, worked off by two programs at once: every message went once, and both
// sent some of them.
void OutboxServers::twoSendersEachMessageOnce() {
    m_gateway->clear();
    m_gateway->answer(kCmfcell, FakeGateway::reply(200, "ID:1"));
    // Both programs run before anything is queued, so that both find the work at once.
    Worker a(m_database, m_settingsFile);
    Worker b(m_database, m_settingsFile);
    QList<qint64> passes;
    for (int k = 1; k <= 3; ++k) {
        NewPass p{bulkScreen(), u("Test"), u("MASA-1"), 1, Gateway::Cmfcell, 0};
        for (int i = 1; i <= 30; ++i)
            p.jobs.append(
                {Gateway::Cmfcell, u("Kampanya"), u("5%1%2").arg(k).arg(i, 8, 10, QLatin1Char('0')), i});
        qint64 pass = 0;
        QVERIFY(queuePass(db(), p, &pass));
        passes << pass;
    }
    QVERIFY(waitFinal(passes, 60000));
    a.end(SIGTERM);
    b.end(SIGTERM);
    QCOMPARE(m_gateway->count(), 90);
    for (int k = 1; k <= 3; ++k)
        for (int i = 1; i <= 30; ++i)
            QCOMPARE(postsTo(u("5%1%2").arg(k).arg(i, 8, 10, QLatin1Char('0'))), 1);
    for (qint64 pass : passes)
        QCOMPARE(scalar(u("SELECT COUNT(*) FROM LAV_SMS WHERE GONDERIM = ? AND DURUM = ?"),
                        {pass, stateText(State::Sent)})
                     .toInt(),
                 30);
    const QList<qint64> all = passes;
    QCOMPARE(scalar(u("SELECT COUNT(DISTINCT GONDERICI) FROM LAV_SMS WHERE GONDERIM BETWEEN ? AND ?"),
                    {all.first(), all.last()})
                 .toInt(),
             2);
    // Each claim is in the delivery log once: no message was taken by both.
    QCOMPARE(scalar(u("SELECT COUNT(*) FROM LAV_SMS_CEVAP WHERE GONDERIM BETWEEN ? AND ?"),
                    {all.first(), all.last()})
                 .toInt(),
             90);
}

// A program killed (kill -9) while its fourth message waits for the gateway's answer; then another
// program starts. The message in flight is "durumu bilinmiyor" and is not sent again on its own; a
// pass the killed program watched (a screen's) ends there, its rest cancelled, while the rest of a
// pass of nobody's (the automatic reminders) is sent by the new program. Only the user's word sends
// the unknown one again.
void OutboxServers::killedWhileSending_data() {
    QTest::addColumn<bool>("watched");
    QTest::newRow("a screen's pass") << true;
    QTest::newRow("a pass of nobody's") << false;
}

void OutboxServers::killedWhileSending() {
    QFETCH(bool, watched);
    m_gateway->clear();
    m_gateway->clearFailures();
    m_gateway->answer(kCmfcell, FakeGateway::reply(200, "ID:1"));
    m_gateway->answerWhenBodyHolds(numberOf(4).toLatin1(), FakeGateway::hang());
    QStringList extra{u("--queue"), u("10")};
    if (watched)
        extra << u("--watched");
    auto first = std::make_unique<Worker>(m_database, m_settingsFile, extra);
    const qint64 pass = first->pass;
    const QString killed = first->sender;
    QVERIFY(m_gateway->waitForRequests(4, 20000));
    QTest::qWait(100);
    first->end(SIGKILL);
    first.reset();
    QCOMPARE(scalar(u("SELECT DURUM FROM LAV_SMS WHERE GONDERIM = ? AND SIRA = 4"), {pass}).toString(),
             stateText(State::Sending));
    QCOMPARE(scalar(u("SELECT GONDERICI FROM LAV_SMS WHERE GONDERIM = ? AND SIRA = 4"), {pass}).toString(),
             killed);

    // The restart.
    Worker second(m_database, m_settingsFile);
    QVERIFY(waitFinal({pass}));
    QTest::qWait(500); // and nothing more goes out on its own
    QList<MessageRow> rows;
    QVERIFY(readPassMessages(db(), pass, rows));
    for (int i = 1; i <= 10; ++i) {
        const State expected = i < 4     ? State::Sent
                               : i == 4  ? State::Unknown
                               : watched ? State::Cancelled
                                         : State::Sent;
        QCOMPARE(rows.at(i - 1).state, expected);
        QCOMPARE(postsTo(numberOf(i)), i < 4 || i == 4 || !watched ? 1 : 0);
    }
    QCOMPARE(rows.at(3).failure, unknownAfterSenderGone());

    // Sent again as the user says: the failed and cancelled ones first, the unknown one only on Yes.
    QList<MessageKey> failed, unknown;
    QVERIFY(failuresOf(db(), {pass}, failed, unknown));
    QCOMPARE(unknown, (QList<MessageKey>{{pass, 4}}));
    QCOMPARE(failed.size(), watched ? 6 : 0);
    const NewPass again{resendScreen(), u("Test"), u("MASA-1"), 1, Gateway::Cmfcell, 0};
    if (watched) {
        qint64 resent = 0;
        int count = 0;
        QVERIFY(queueAgain(db(), failed, again, &resent, &count));
        QCOMPARE(count, 6);
        QVERIFY(waitFinal({resent}));
        for (int i = 5; i <= 10; ++i)
            QCOMPARE(postsTo(numberOf(i)), 1);
    }
    QCOMPARE(postsTo(numberOf(4)), 1);
    m_gateway->clearFailures();
    qint64 resent = 0;
    QVERIFY(queueAgain(db(), unknown, again, &resent, nullptr));
    QVERIFY(waitFinal({resent}));
    QCOMPARE(postsTo(numberOf(4)), 2);
}

QTEST_GUILESS_MAIN(OutboxServers)
#include "tst_outboxservers.moc"
