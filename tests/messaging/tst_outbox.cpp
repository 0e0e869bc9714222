#include "MessagingFixture.h"
#include "consent/PersonalData.h"
#include "messaging/Outbox.h"
#include "messaging/OutboxSender.h"
#include "messaging/OutboxStore.h"
#include "messaging/SendingPass.h"
#include "messaging/SmsRoutes.h"
#include "tests/support/FirebirdServer.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QtTest>

using namespace messaging;
using namespace messaging::outbox;
using testsupport::FakeGateway;

namespace {
QString u(const char* s) {
    return QString::fromUtf8(s);
}
const QByteArray kCmfcell = "/httppost/requestxml.aspx";
const QByteArray kNetgsm = "/xmlbulkhttppost.asp";
const SmsAccount kCmfcellAccount{1, u("lavuser"), u("gizli"), u("BAYI9"), u("CMFCELL")};

QString numberOf(int i) {
    return u("54200000%1").arg(i, 2, 10, QLatin1Char('0'));
}

QList<SmsJob> jobsTo(int count, Gateway gateway = Gateway::Cmfcell, const QString& text = u("Merhaba")) {
    QList<SmsJob> jobs;
    for (int i = 1; i <= count; ++i)
        jobs.append({gateway, text, numberOf(i), i, u("MÜŞTERİ %1").arg(i)});
    return jobs;
}

// A sender of the test on the fixture's database, with the fixture's settings and account.
struct TestSender {
    explicit TestSender(MessagingFixture& f, SenderOptions options = {},
                        const QString& workstation = u("MASA-1"))
        : sender(f.dm->database().connectionName(), workstation, options) {
        sender.setGateways(gatewaySettings(*f.settings),
                           {f.settings->smsRetries(), f.settings->smsRetryPauseMs()});
        sender.unlock(kCmfcellAccount);
        QString error;
        if (!sender.start(&error))
            qFatal("%s", qPrintable(error));
    }
    OutboxSender sender;
};

qint64 queue(MessagingFixture& f, const QList<SmsJob>& jobs, int pauseMs = 0, const QString& owner = {},
             Gateway gateway = Gateway::Cmfcell) {
    qint64 pass = 0;
    const NewPass p{bulkScreen(), u("Test"), u("MASA-1"), 1, gateway, pauseMs, owner, jobs};
    const db::Outcome o = queuePass(f.dm->database(), p, &pass);
    if (!o)
        qFatal("%s", qPrintable(o.serverError.isEmpty() ? o.error : o.serverError));
    return pass;
}

// Waits until every message of the pass is final; false on time-out.
bool waitDone(MessagingFixture& f, qint64 pass, int timeoutMs = 15000) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        PassView v;
        if (readPassView(f.other(), pass, {}, v) && !passIsLive(v.state) && !v.inFlight)
            return true;
        QTest::qWait(20);
    }
    return false;
}

QList<MessageRow> messagesOf(MessagingFixture& f, qint64 pass) {
    QList<MessageRow> rows;
    if (!readPassMessages(f.other(), pass, rows))
        qFatal("cannot read the pass");
    return rows;
}

quint16 closedPort() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}
} // namespace

// The outbox's sender on the fake gateway: what each answer leads to, retries with their growing
// pauses, the pass's order and pause, the question after unanswered messages, the senders that are
// gone, the generic gateway, delivery reports and the dump of a customer's messages.
class OutboxTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void answers_data();
    void answers();
    void inOrderWithThePause();
    void aRetryDoesNotHoldUpOtherPasses();
    void asksWhenTheGatewayStopsAnswering_data();
    void asksWhenTheGatewayStopsAnswering();
    void goneSenders_data();
    void goneSenders();
    void pastItsTimeNotSent();
    void sentAgainOnce();
    void genericGateway_data();
    void genericGateway();
    void deliveryReports();
    void dumpListsTheMessagesSent();
};

// One message, the gateway answering in turn as listed, then with its standing answer: the state it
// ends in, how often it was posted, and the attempts counted. Retries follow only what may pass
// later (5xx, 429, no connection), each after twice the pause before it; an answer the gateway will
// not change (a refusal, 404) fails at once; a request that left without a whole answer is unknown
// and never posted again.
void OutboxTest::answers_data() {
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QList<int>>("turns"); // HTTP statuses answered first, in turn (0: hang up)
    QTest::addColumn<int>("standing");     // FakeGateway::Kind of the standing answer; -1: nobody listens
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("posts");
    const int reply = int(FakeGateway::Kind::Reply);
    const int sent = int(State::Sent), failed = int(State::Failed), unknown = int(State::Unknown);
    QTest::newRow("success") << kCmfcell << QList<int>{} << reply << 200 << QByteArray("ID:77") << sent << 1;
    QTest::newRow("NetGSM refuses the password (30)")
        << kNetgsm << QList<int>{} << reply << 200 << QByteArray("30") << failed << 1;
    QTest::newRow("refusal in a 200")
        << kCmfcell << QList<int>{} << reply << 200 << QByteArray("HATA: numara engelli") << failed << 1;
    QTest::newRow("404: no retry") << kCmfcell << QList<int>{} << reply << 404 << QByteArray() << failed << 1;
    QTest::newRow("500 every time: retried, then failed")
        << kCmfcell << QList<int>{} << reply << 500 << QByteArray() << failed << 4;
    QTest::newRow("503 twice, then taken")
        << kCmfcell << QList<int>{503, 503} << reply << 200 << QByteArray("ID:9") << sent << 3;
    QTest::newRow("429 once, then taken")
        << kCmfcell << QList<int>{429} << reply << 200 << QByteArray("ID:9") << sent << 2;
    QTest::newRow("hang: unknown, never again")
        << kCmfcell << QList<int>{} << int(FakeGateway::Kind::Hang) << 0 << QByteArray() << unknown << 1;
    QTest::newRow("closed connection: unknown")
        << kCmfcell << QList<int>{} << int(FakeGateway::Kind::CloseWithoutAnswer) << 0 << QByteArray()
        << unknown << 1;
    QTest::newRow("answer cut short: unknown") << kNetgsm << QList<int>{} << int(FakeGateway::Kind::CutBody)
                                               << 200 << QByteArray("00 1") << unknown << 1;
    QTest::newRow("nobody listens: retried, then failed")
        << kCmfcell << QList<int>{} << -1 << 0 << QByteArray() << failed << 0;
}

void OutboxTest::answers() {
    QFETCH(QByteArray, path);
    QFETCH(QList<int>, turns);
    QFETCH(int, standing);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(int, state);
    QFETCH(int, posts);
    MessagingFixture f;
    f.settings->setValue(u("sms/zaman_asimi_ms"), u("300"));
    f.settings->setValue(u("sms/deneme_araligi_ms"), u("100"));
    if (standing < 0)
        f.settings->setValue(u("sms/cmfcell"), u("127.0.0.1:%1").arg(closedPort()));
    else
        f.gateway.answer(path, {FakeGateway::Kind(standing), status, body, 0});
    QList<FakeGateway::Answer> inTurn;
    for (int s : turns)
        inTurn << FakeGateway::reply(s, "Hata");
    f.gateway.answerInTurn(path, inTurn);
    TestSender s(f);
    const Gateway gateway = path == kNetgsm ? Gateway::Netgsm : Gateway::Cmfcell;
    const qint64 pass = queue(f, jobsTo(1, gateway), 0, {}, gateway);
    s.sender.wake();
    QVERIFY(waitDone(f, pass));
    const MessageRow m = messagesOf(f, pass).first();
    QCOMPARE(int(m.state), state);
    QTest::qWait(150); // nothing more goes out on its own
    QCOMPARE(f.gateway.count(), posts);
    const int attempts = standing < 0 ? 4 : posts;
    QCOMPARE(m.attempts, attempts);
    // Every attempt's answer is in the delivery log, with the state it led to.
    QCOMPARE(f.scalar(u("SELECT COUNT(*) FROM LAV_SMS_CEVAP WHERE GONDERIM = ?"), {pass}).toInt(), attempts);
    QCOMPARE(
        f.scalar(u("SELECT SONUC FROM LAV_SMS_CEVAP WHERE GONDERIM = ? AND DENEME = ?"), {pass, attempts})
            .toString(),
        stateText(State(state)));
    if (state == int(State::Sent))
        QCOMPARE(m.reference, QString::fromLatin1(body.mid(3)));
    else
        QVERIFY(!m.failure.isEmpty());
    QVERIFY(!m.failure.contains(u("gizli"))); // the password never shows
    // The retries wait longer each time: 100, 200, 400 ms.
    const auto requests = f.gateway.requests();
    for (int i = 1; i < requests.size(); ++i)
        QVERIFY2(requests.at(i).atMs - requests.at(i - 1).atMs >= 100 << (i - 1),
                 qPrintable(QString::number(requests.at(i).atMs - requests.at(i - 1).atMs)));
}

// A pass goes in its order, one request at a time, with its pause from each answer to the next
// request; each message names its row of the list it came from.
void OutboxTest::inOrderWithThePause() {
    MessagingFixture f;
    TestSender s(f);
    const qint64 pass = queue(f, jobsTo(6), 60);
    s.sender.wake();
    QVERIFY(waitDone(f, pass));
    const auto requests = f.gateway.requests();
    QCOMPARE(requests.size(), 6);
    for (int i = 0; i < 6; ++i) {
        QVERIFY(requests.at(i).body.contains("<Number>" + numberOf(i + 1).toLatin1() + "</Number>"));
        if (i > 0)
            QVERIFY2(requests.at(i).atMs - requests.at(i - 1).atMs >= 58,
                     qPrintable(QString::number(requests.at(i).atMs - requests.at(i - 1).atMs)));
    }
    const QList<MessageRow> rows = messagesOf(f, pass);
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(rows.at(i).state, State::Sent);
        QCOMPARE(rows.at(i).source, i + 1);
    }
    PassView v;
    QVERIFY(readPassView(f.other(), pass, {}, v));
    QCOMPARE(v.state, PassState::Done);
}

// A message waiting for its retry does not keep the sender from the other passes meanwhile.
void OutboxTest::aRetryDoesNotHoldUpOtherPasses() {
    MessagingFixture f;
    f.settings->setValue(u("sms/deneme_araligi_ms"), u("1500"));
    f.gateway.answerWhenBodyHolds(numberOf(1).toLatin1(), FakeGateway::reply(503, "Meşgul"));
    TestSender s(f);
    const qint64 first = queue(f, jobsTo(1));
    s.sender.wake();
    QVERIFY(f.gateway.waitForRequests(1));
    f.gateway.clearFailures();
    QList<SmsJob> others = jobsTo(4).mid(1);
    const qint64 second = queue(f, others);
    s.sender.wake();
    QVERIFY(waitDone(f, second, 1200));
    QVERIFY(waitDone(f, first));
    const auto requests = f.gateway.requests();
    QCOMPARE(requests.size(), 5);
    QVERIFY(requests.last().body.contains(numberOf(1).toLatin1())); // the retry came last
}

// A gateway that hangs, watched by a screen: after three unanswered messages in a row the pass asks;
// "Hayır" stops it there (the rest cancelled), "Evet" goes on and asks again after three more. An
// answer in between starts the count again.
void OutboxTest::asksWhenTheGatewayStopsAnswering_data() {
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<int>("requests");
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("stopped");
    QTest::newRow("stop at the first question") << QList<bool>{false} << 3 << 1 << true;
    QTest::newRow("go on once, then stop") << QList<bool>{true, false} << 6 << 2 << true;
    QTest::newRow("go on to the end") << QList<bool>{true, true, true} << 10 << 3 << false;
}

void OutboxTest::asksWhenTheGatewayStopsAnswering() {
    QFETCH(QList<bool>, answers);
    QFETCH(int, requests);
    QFETCH(int, questions);
    QFETCH(bool, stopped);
    MessagingFixture f;
    f.settings->setValue(u("sms/zaman_asimi_ms"), u("100"));
    f.gateway.answer(kCmfcell, FakeGateway::hang());
    f.addAccount(u("CMFCELL"));
    Outbox& box = Outbox::of(*f.dm);
    QString error;
    QVERIFY2(box.ensureRunning(&error), qPrintable(error));
    box.unlock(kCmfcellAccount);
    const QList<SmsJob> jobs = jobsTo(10);
    const qint64 pass = queue(f, jobs, 0, box.senderId());
    box.wake();
    QStringList asked;
    const PassReport report = watchPass(nullptr, *f.dm, pass, jobs, {}, [&](const QString& q) {
        asked << q;
        return answers.value(int(asked.size()) - 1, true);
    });
    QCOMPARE(asked.size(), questions);
    QVERIFY2(asked.first().contains(u("art arda 3 mesaja cevap vermedi")), qPrintable(asked.first()));
    QVERIFY(asked.first().contains(u("Kalan 7 mesajın")));
    QCOMPARE(report.stopped, stopped);
    QCOMPARE(int(report.results.size()), requests);
    QCOMPARE(int(report.notSent.size()), 10 - requests);
    QCOMPARE(f.gateway.count(), requests);
    if (stopped)
        QVERIFY(passSummary(report).contains(u("cevap vermediği için gönderilmeyen: %1").arg(10 - requests)));

    // One answer among the time-outs starts the count again: the first two unanswered, the third
    // answered, then three more unanswered: asked after the sixth.
    f.gateway.answerWhenBodyHolds(numberOf(3).toLatin1(), FakeGateway::reply(200, "ID:1"));
    asked.clear();
    const QList<SmsJob> seven = jobsTo(7);
    const qint64 again = queue(f, seven, 0, box.senderId());
    box.wake();
    const PassReport second = watchPass(nullptr, *f.dm, again, seven, {}, [&](const QString& q) {
        asked << q;
        return false;
    });
    QCOMPARE(asked.size(), 1);
    QCOMPARE(second.results.size(), 6);
    QCOMPARE(second.notSent.size(), 1);
}

// The senders that are gone, and what becomes of their work: a sender of this machine whose process
// has ended is gone at once, one of another machine once it has been silent for too long; its
// message in flight is "durumu bilinmiyor" and the passes it watched are closed, their waiting
// messages cancelled. A pass of nobody's stays for the next sender.
void OutboxTest::goneSenders_data() {
    QTest::addColumn<bool>("sameMachine");
    QTest::addColumn<bool>("processAlive");
    QTest::addColumn<int>("silentSeconds");
    QTest::addColumn<bool>("gone");
    QTest::newRow("this machine, process ended") << true << false << 0 << true;
    QTest::newRow("this machine, process running") << true << true << 0 << false;
    QTest::newRow("another machine, heard of lately") << false << false << 10 << false;
    QTest::newRow("another machine, silent too long") << false << true << 120 << true;
}

void OutboxTest::goneSenders() {
    QFETCH(bool, sameMachine);
    QFETCH(bool, processAlive);
    QFETCH(int, silentSeconds);
    QFETCH(bool, gone);
    MessagingFixture f;
    const SenderRow me{u("BEN"), u("MASA-1"), thisMachine(), 1};
    const SenderRow other{u("O"), u("MASA-2"), sameMachine ? thisMachine() : u("baska/makine"), 4242};
    QVERIFY(heartbeat(f.dm->database(), other));
    f.exec(u("UPDATE LAV_SMS_GONDERICI SET NABIZ = DATEADD(CAST(? AS INTEGER) SECOND TO CURRENT_TIMESTAMP) "
             "WHERE KIMLIK = 'O'"),
           {-silentSeconds});
    const qint64 watched = queue(f, jobsTo(3), 0, u("O"));
    const qint64 nobodys = queue(f, jobsTo(2));
    // The other sender has the first message of its pass in flight.
    f.exec(u("UPDATE LAV_SMS SET DURUM = ?, GONDERICI = 'O' WHERE GONDERIM = ? AND SIRA = 1"),
           {stateText(State::Sending), watched});
    int marked = 0;
    QVERIFY(collectGoneSenders(
        f.dm->database(), me, 60, [&](qint64 pid) { return pid == 4242 && processAlive; }, &marked));
    QCOMPARE(marked, gone ? 1 : 0);
    const QList<MessageRow> rows = messagesOf(f, watched);
    QCOMPARE(rows.at(0).state, gone ? State::Unknown : State::Sending);
    QCOMPARE(rows.at(1).state, gone ? State::Cancelled : State::Waiting);
    QCOMPARE(rows.at(2).state, gone ? State::Cancelled : State::Waiting);
    if (gone) {
        QCOMPARE(rows.at(0).failure, unknownAfterSenderGone());
        QCOMPARE(rows.at(1).failure, cancelReason(PassState::Closed));
    }
    QCOMPARE(f.scalar(u("SELECT COUNT(*) FROM LAV_SMS_GONDERICI WHERE KIMLIK = 'O'")).toInt(), gone ? 0 : 1);
    for (const MessageRow& m : messagesOf(f, nobodys))
        QCOMPARE(m.state, State::Waiting);
}

// A reminder not sent by the appointment's start is not sent late.
void OutboxTest::pastItsTimeNotSent() {
    MessagingFixture f;
    QList<SmsJob> jobs = jobsTo(2);
    jobs[0].origin = {0, 11, QDate::currentDate()};
    jobs[1].origin = {0, 12, QDate::currentDate()};
    NewPass p{automaticScreen(), u("Otomatik"), u("MASA-1"), 1, Gateway::Cmfcell, 0, {}, jobs, true};
    p.appointmentStarts = {{11, QDateTime::currentDateTime().addSecs(-60)},
                           {12, QDateTime::currentDateTime().addSecs(3600)}};
    qint64 pass = 0;
    QVERIFY(queuePass(f.dm->database(), p, &pass));
    TestSender s(f);
    s.sender.wake();
    QVERIFY(waitDone(f, pass));
    const QList<MessageRow> rows = messagesOf(f, pass);
    QCOMPARE(rows.at(0).state, State::Cancelled);
    QCOMPARE(rows.at(0).failure, expiredText());
    QCOMPARE(rows.at(1).state, State::Sent);
    QCOMPARE(f.gateway.count(), 1);
    QCOMPARE(f.scalar(u("SELECT COUNT(*) FROM LAV_SMS_HATIRLATMA WHERE GONDERIM = ?"), {pass}).toInt(), 2);
}

// The failures of a pass go again as a new pass, each as it was, and are marked as sent again: a
// second try with the same messages queues nothing.
void OutboxTest::sentAgainOnce() {
    MessagingFixture f;
    f.gateway.failWhenBodyHolds(numberOf(2).toLatin1(), 404);
    f.gateway.answerWhenBodyHolds(numberOf(3).toLatin1(), FakeGateway::closeWithoutAnswer());
    TestSender s(f);
    const qint64 pass = queue(f, jobsTo(3));
    s.sender.wake();
    QVERIFY(waitDone(f, pass));
    QList<MessageKey> failed, unknown;
    QVERIFY(failuresOf(f.dm->database(), {pass}, failed, unknown));
    QCOMPARE(failed, (QList<MessageKey>{{pass, 2}}));
    QCOMPARE(unknown, (QList<MessageKey>{{pass, 3}}));
    f.gateway.clearFailures();
    f.gateway.clear();
    const NewPass again{resendScreen(), u("Test"), u("MASA-1"), 1, Gateway::Cmfcell, 0};
    qint64 second = 0;
    int count = 0;
    QList<SmsJob> jobs;
    QVERIFY(queueAgain(f.dm->database(), failed, again, &second, &count, &jobs));
    QCOMPARE(count, 1);
    QCOMPARE(jobs.first().number, numberOf(2));
    QCOMPARE(jobs.first().row, 2);
    s.sender.wake();
    QVERIFY(waitDone(f, second));
    QCOMPARE(f.gateway.count(), 1);
    QVERIFY(f.gateway.requests().first().body.contains(numberOf(2).toLatin1()));
    QCOMPARE(f.scalar(u("SELECT YENIDEN FROM LAV_SMS WHERE GONDERIM = ? AND SIRA = 2"), {pass}).toLongLong(),
             second);
    qint64 third = 0;
    QVERIFY(queueAgain(f.dm->database(), failed, again, &third, &count));
    QCOMPARE(count, 0);
    QVERIFY(failuresOf(f.dm->database(), {pass}, failed, unknown));
    QVERIFY(failed.isEmpty());
    QCOMPARE(unknown.size(), 1); // the unknown one waits for the user's word
}

// The generic gateway described in the settings, end to end: the request as its template says, the
// text as the settings want it, the success answer by its pattern.
void OutboxTest::genericGateway_data() {
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("url"); // after the host
    QTest::addColumn<QString>("body");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QByteArray>("contentType");
    QTest::newRow("JSON with basic authentication")
        << u("POST") << u("json") << u("/api/v1/sms")
        << u(R"({"from":"{gonderen}","to":["{numara}"],"text":"{metin}"})") << QByteArray("/api/v1/sms")
        << QByteArray(R"({"from":"BAYI9","to":["905420000001"],"text":"Iyi gunler \"Sule\" & <ailesi>"})")
        << QByteArray("application/json; charset=utf-8");
    QTest::newRow("GET with the values in the address")
        << u("GET") << u("form") << u("/gonder?usr={kullanici}&msg={metin}&gsm={numara}") << QString()
        << QByteArray(
               "/gonder?usr=lavuser&msg=Iyi%20gunler%20%22Sule%22%20%26%20%3Cailesi%3E&gsm=905420000001")
        << QByteArray() << QByteArray();
}

void OutboxTest::genericGateway() {
    QFETCH(QString, method);
    QFETCH(QString, kind);
    QFETCH(QString, url);
    QFETCH(QString, body);
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, sent);
    QFETCH(QByteArray, contentType);
    MessagingFixture f;
    const QString group = u("sms_genel/");
    f.settings->setValue(group + u("adres"), u("http://%1%2").arg(f.gateway.host(), url));
    f.settings->setValue(group + u("yontem"), method);
    f.settings->setValue(group + u("govde_turu"), kind);
    f.settings->setValue(group + u("govde"), body);
    f.settings->setValue(group + u("yetki"), method == u("POST") ? u("basic") : u("yok"));
    // Without a success pattern nothing the gateway says counts as sent: no pass is queued.
    GatewaySettings g = gatewaySettings(*f.settings);
    QVERIFY(routeProblem(g, Gateway::Generic).contains(u("sms_genel/basari")));
    f.settings->setValue(group + u("basari"), u(R"(^\{"durum":"tamam","no":(\d+)\}$)"));
    g = gatewaySettings(*f.settings);
    QCOMPARE(routeProblem(g, Gateway::Generic), QString());
    f.gateway.answer(path.left(path.indexOf('?') < 0 ? path.size() : path.indexOf('?')),
                     FakeGateway::reply(200, R"({"durum":"tamam","no":5150})"));
    f.gateway.answer(path, FakeGateway::reply(200, R"({"durum":"tamam","no":5150})"));
    const SmsAccount generic{1, u("lavuser"), u("gizli"), u("BAYI9"), u("GENEL HTTP")};
    OutboxSender sender(f.dm->database().connectionName(), u("MASA-1"));
    sender.setGateways(g, {});
    sender.unlock(generic);
    QString error;
    QVERIFY(sender.start(&error));
    const SmsPlan plan = singleSmsPlan(generic.type, u("İyi günler \"Şule\" & <ailesi>"), {numberOf(1)});
    QCOMPARE(plan.jobs.first().gateway, Gateway::Generic);
    const qint64 pass = queue(f, plan.jobs, 0, {}, Gateway::Generic);
    sender.wake();
    QVERIFY(waitDone(f, pass));
    const MessageRow m = messagesOf(f, pass).first();
    QCOMPARE(m.state, State::Sent);
    QCOMPARE(m.reference, u("5150"));
    QCOMPARE(f.gateway.count(), 1);
    const FakeGateway::Request r = f.gateway.requests().first();
    QCOMPARE(r.method, method.toLatin1());
    QCOMPARE(r.path, path);
    QCOMPARE(r.body, method == u("POST") ? sent : QByteArray());
    QCOMPARE(r.headers.value("content-type"), contentType);
    if (method == u("POST"))
        QCOMPARE(r.headers.value("authorization"), "Basic " + QByteArray("lavuser:gizli").toBase64());
}

// A gateway whose report query the settings describe: the report of each message sent is asked for
// and kept with the message and in the delivery log.
void OutboxTest::deliveryReports() {
    MessagingFixture f;
    f.settings->setValue(u("sms_cmfcell/rapor_adres"), u("http://%1/rapor").arg(f.gateway.host()));
    f.settings->setValue(u("sms_cmfcell/rapor_govde"), u("kullanici={kullanici}&no={referans}"));
    f.settings->setValue(u("sms_cmfcell/rapor_iletildi"), u("^DELIVRD$"));
    f.settings->setValue(u("sms_cmfcell/rapor_iletilmedi"), u("^(UNDELIV|REJECTD)$"));
    f.gateway.answer("/rapor", FakeGateway::reply(200, "DELIVRD"));
    f.gateway.answerWhenBodyHolds("no=100002", FakeGateway::reply(200, "UNDELIV"));
    SenderOptions fast;
    fast.reportPollMs = 50;
    fast.idlePollMs = 50;
    fast.reports = {0, 3600, 3600};
    TestSender s(f, fast);
    const qint64 pass = queue(f, jobsTo(3));
    f.gateway.answerWhenBodyHolds("no=100003", FakeGateway::reply(200, "ACCEPTD"));
    s.sender.wake();
    QVERIFY(waitDone(f, pass));
    QElapsedTimer t;
    t.start();
    while (f.gateway.requests("/rapor").size() < 3 && t.elapsed() < 5000)
        QTest::qWait(20);
    QTest::qWait(200);
    QCOMPARE(f.gateway.requests("/rapor").size(), 3); // each asked once, the pending one not yet again
    const QList<db::Row> reports =
        f.rows(u("SELECT SIRA, RAPOR FROM LAV_SMS WHERE GONDERIM = ? ORDER BY SIRA"), {pass});
    QCOMPARE(reports.at(0).value(1).toString(), deliveryText(Delivery::Delivered));
    QCOMPARE(reports.at(1).value(1).toString(), deliveryText(Delivery::NotDelivered));
    QCOMPARE(reports.at(2).value(1).toString(), deliveryText(Delivery::Pending));
    QCOMPARE(f.gateway.requests("/rapor").first().body, QByteArray("kullanici=lavuser&no=100001"));
    QCOMPARE(f.scalar(u("SELECT COUNT(*) FROM LAV_SMS_CEVAP WHERE GONDERIM = ? AND TUR = 'rapor'"), {pass})
                 .toInt(),
             3);
}

// The personal-data dump lists the messages sent to the customer (by the card, and to the card's
// mobile from a screen that knew no card) with the gateway's answers; the anonymisation empties them.
void OutboxTest::dumpListsTheMessagesSent() {
    MessagingFixture f;
    f.addCustomer(7, u("SELİN"), u("AKSOY"), u("0532 123 45 67"));
    f.addCustomer(8, u("ALİ"), u("KAYA"), u("5559998877"));
    QList<SmsJob> jobs = {{Gateway::Cmfcell, u("Kampanya"), u("5321234567"), 1, u("SELİN AKSOY"), {7}},
                          {Gateway::Cmfcell, u("Randevunuz var"), u("5321234567"), 0, u("SELİN AKSOY")},
                          {Gateway::Cmfcell, u("Kampanya"), u("5559998877"), 2, u("ALİ KAYA"), {8}}};
    TestSender s(f);
    const qint64 pass = queue(f, jobs);
    s.sender.wake();
    QVERIFY(waitDone(f, pass));
    consent::PersonalDataDump dump;
    QVERIFY(consent::readPersonalData(f.other(), 7, dump));
    const consent::DumpSection* sent = dump.section(u("LAV_SMS"));
    QVERIFY(sent);
    QCOMPARE(sent->caption, u("Gönderilen Mesajlar"));
    QCOMPARE(sent->rows.size(), 2);
    const qsizetype text = sent->columns.indexOf(u("METIN")), state = sent->columns.indexOf(u("DURUM"));
    QCOMPARE(sent->rows.at(0).value(text).toString(), u("Kampanya"));
    QCOMPARE(sent->rows.at(1).value(text).toString(), u("Randevunuz var"));
    QCOMPARE(sent->rows.at(1).value(state).toString(), stateText(State::Sent));
    QCOMPARE(dump.section(u("LAV_SMS_CEVAP"))->rows.size(), 2);
    QVERIFY(consent::dumpJson(dump).contains("Randevunuz var"));

    QVERIFY(db::runUnit(f.dm->database(), [](db::Work& w) { consent::anonymise(w, 7, u("Test")); }));
    QCOMPARE(
        f.scalar(u("SELECT COUNT(*) FROM LAV_SMS WHERE GONDERIM = ? AND NUMARA IS NULL AND METIN IS NULL "
                   "AND AD IS NULL"),
                 {pass})
            .toInt(),
        2);
    QCOMPARE(f.scalar(u("SELECT METIN FROM LAV_SMS WHERE GONDERIM = ? AND SIRA = 3"), {pass}).toString(),
             u("Kampanya"));
}

QTEST_MAIN(OutboxTest)
#include "tst_outbox.moc"
