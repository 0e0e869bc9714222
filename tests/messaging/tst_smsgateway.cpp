/*
 * Sends SMS messages to a fake HTTP gateway on this machine and checks both the recorded requests
 * and the results handed back. The tests climb from a single post, through sendJob and its failure
 * texts, to sendPlan with its report and its callback for each result. A test sets the fake's
 * answers first, sends, and then reads g.requests(). All gateways share one fake host, so the
 * request path is what tells them apart.
 */
#include "messaging/SmsSender.h"
#include "messaging/SmsTransport.h"
#include "tests/support/FakeGateway.h"
#include "ui/Texts.h"

#include <QTcpServer>
#include <QtTest>

using namespace messaging;
using testsupport::FakeGateway;

namespace {
// The literals hold Turkish letters as UTF-8, so they are decoded explicitly.
QString u(const char* s) {
    return QString::fromUtf8(s);
}
const SmsAccount kAccount{1, u("lavuser"), u("gizli"), u("BAYI9"), u("CMFCELL")};

// The fixed date keeps anything built from today independent of the clock. The timeout can be
// lowered for tests that have to sit it out.
GatewaySettings toFake(const FakeGateway& g, int timeoutMs = 2000) {
    GatewaySettings s;
    for (Gateway gw : {Gateway::Cmfcell, Gateway::Mobilus, Gateway::Netgsm})
        s.hosts.insert(gw, g.host());
    s.timeoutMs = timeoutMs;
    s.today = QDate(2025, 5, 6);
    return s;
}

// Port 0 lets the system pick a free port. The number is of use only as long as no other program
// takes that port before the test connects to it.
quint16 closedPort() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort(); // closed again when s goes
}
} // namespace

class SmsGateway : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void xmlPost();
    void formPost();
    void outcomes_data();
    void outcomes();
    void endpoints();
    void passInOrder();
    void passStopsOnCancel();
};

void SmsGateway::xmlPost() {
    FakeGateway g;
    g.answer("/httppost/requestxml.aspx", 200, "00 4711");
    const SmsResult r = SendSmsCmfcell(*std::make_unique<HttpPoster>(2000), toFake(g), kAccount,
                                       u("Gün & <ışık>"), u("5421234567"));
    QVERIFY(r.ok);
    QCOMPARE(r.reply, u("00 4711"));
    QCOMPARE(g.requests().size(), 1);
    const FakeGateway::Request& req = g.requests().first();
    QCOMPARE(req.method, QByteArray("POST"));
    QCOMPARE(req.path, QByteArray("/httppost/requestxml.aspx"));
    // The expected body comes from cmfcellRequest itself, so this line proves that the request
    // crosses the wire unchanged as UTF-8. It does not pin the markup.
    QCOMPARE(QString::fromUtf8(req.body), cmfcellRequest(kAccount, u("Gün & <ışık>"), u("5421234567")));

    // No answer was set for /com.mobilus, so this send relies on the fake's default answer
    // counting as success.
    const SmsResult m =
        SendSmsMobilus(*std::make_unique<HttpPoster>(2000), toFake(g), kAccount, u("x"), u("5"));
    QVERIFY(m.ok);
    QVERIFY(m.reply.isEmpty()); // only the CMFCell reply reaches the screen
    QCOMPARE(g.requests().last().path, QByteArray("/com.mobilus"));
}

void SmsGateway::formPost() {
    FakeGateway g;
    HttpPoster http(2000);
    // The input has blanks and a line end around the markup to show the trimming. In the expected
    // body Ş is the byte DE, ı is FD, ğ is F0 and € is 80.
    const PostOutcome o =
        http.PostFormRequest(QUrl(QStringLiteral("http://%1/xmlbulkhttppost.asp").arg(g.host())),
                             u("  <msg>Şule ığ €</msg> \r\n"));
    QVERIFY(o.ok);
    const FakeGateway::Request& req = g.requests().first();
    QCOMPARE(req.headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
    // Trimmed, not percent-encoded, one byte per letter in the Turkish code page.
    QCOMPARE(req.body, QByteArray("<msg>\xDE"
                                  "ule \xFD\xF0 \x80</msg>"));
}

void SmsGateway::outcomes_data() {
    QTest::addColumn<int>("gateway");
    QTest::addColumn<int>("status"); // 0: silent, -1: nobody listening
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("failure");
    const int c = int(Gateway::Cmfcell), n = int(Gateway::Netgsm);
    QTest::newRow("CMFCell 200") << c << 200 << QByteArray("00 1") << true << QString();
    QTest::newRow("CMFCell 500") << c << 500 << QByteArray("boom") << false << u("HTTP 500");
    // Status 200 is not enough for this gateway, because its reply text is judged too. The next
    // row sends a similar word through Netgsm, where the status alone decides.
    QTest::newRow("CMFCell error reply")
        << c << 200 << QByteArray("Error 30: bad login") << false << u("Error 30");
    QTest::newRow("NetGSM 200, reply not judged") << n << 200 << QByteArray("Error") << true << QString();
    QTest::newRow("NetGSM 404") << n << 404 << QByteArray() << false << u("HTTP 404");
    QTest::newRow("NetGSM silent: timeout") << n << 0 << QByteArray() << false << u("cevap vermedi");
    QTest::newRow("CMFCell nobody listening") << c << -1 << QByteArray() << false << u("bağlanılamadı");
}

void SmsGateway::outcomes() {
    QFETCH(int, gateway);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, ok);
    QFETCH(QString, failure);
    FakeGateway g;
    const QByteArray path = gatewayPath(Gateway(gateway)).toLatin1();
    if (status == 0)
        g.stayAliveSilently(path);
    else
        g.answer(path, status, body);
    // The silent row ends only when the timeout has run out, so 400 ms keeps it short.
    GatewaySettings s = toFake(g, 400);
    if (status == -1)
        s.hosts[Gateway(gateway)] = QStringLiteral("127.0.0.1:%1").arg(closedPort());
    HttpPoster http(s.timeoutMs);
    const SmsResult r = sendJob(http, s, kAccount, {Gateway(gateway), u("x"), u("5421234567")});
    QCOMPARE(r.ok, ok);
    QVERIFY2(r.failure.contains(failure), qPrintable(r.failure));
    QVERIFY(!r.failure.contains(kAccount.password));
}

void SmsGateway::endpoints() {
    GatewaySettings s;
    s.hosts = {{Gateway::Cmfcell, u(" sms.ornek.com.tr ")},
               {Gateway::Mobilus, u("http://10.0.0.5:8080/")},
               {Gateway::Netgsm, QString()}};
    QCOMPARE(s.url(Gateway::Cmfcell).toString(), u("http://sms.ornek.com.tr/httppost/requestxml.aspx"));
    QCOMPARE(s.url(Gateway::Mobilus).toString(), u("http://10.0.0.5:8080/com.mobilus"));
    QVERIFY(s.url(Gateway::Netgsm).isEmpty());
    // No host set: the message fails with a reason, nothing is sent anywhere.
    HttpPoster http(500);
    const SmsResult r = sendJob(http, s, kAccount, {Gateway::Netgsm, u("x"), u("5421234567")});
    QVERIFY(!r.ok);
    QVERIFY(r.failure.contains(u("ayarlanmamış")));
}

void SmsGateway::passInOrder() {
    FakeGateway g;
    g.answer("/xmlbulkhttppost.asp", 200);
    const SmsPlan plan = singleSmsPlan(u("Kaynak Sms"), u("Doğum günün kutlu olsun"),
                                       {u("5421111111"), u("5422222222"), u("5423333333")});
    QList<QString> seen;
    const PassReport report =
        sendPlan(kAccount, toFake(g), plan, nullptr, [&](const SmsResult& r) { seen << r.job.number; });
    QVERIFY(report.allWentThrough());
    QCOMPARE(passSummary(report), ui::texts::smsDone());
    QCOMPARE(seen, (QList<QString>{u("5421111111"), u("5422222222"), u("5423333333")}));
    QCOMPARE(g.requests().size(), 3);
    // The number 5421111111 must appear as <no>905421111111</no>, and request i must belong to the
    // callback's result i.
    for (int i = 0; i < 3; ++i)
        QVERIFY(QString::fromLatin1(g.requests().at(i).body).contains(u("<no>90%1</no>").arg(seen.at(i))));
    QVERIFY(g.requests().first().body.contains("Dogum gunun kutlu olsun"));
}

void SmsGateway::passStopsOnCancel() {
    FakeGateway g;
    g.answer("/httppost/requestxml.aspx", 200, "00 1");
    const SmsPlan plan = singleSmsPlan(u("CMFCELL"), u("x"), {u("1"), u("2"), u("3"), u("4")});
    std::atomic<bool> cancel = false;
    // The flag goes up in the callback for the second number. Of four numbers, two then have
    // results and two are listed as not sent.
    const PassReport report = sendPlan(kAccount, toFake(g), plan, &cancel, [&](const SmsResult& r) {
        if (r.job.number == u("2"))
            cancel = true;
    });
    QVERIFY(report.cancelled);
    QCOMPARE(report.results.size(), 2);
    QCOMPARE(report.notSent.size(), 2);
    QCOMPARE(g.requests().size(), 2);
    QVERIFY(passSummary(report) != ui::texts::smsDone());
}

// The network code needs an event loop but no widgets, hence the main without a GUI. The moc file
// is included because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(SmsGateway)
#include "tst_smsgateway.moc"
