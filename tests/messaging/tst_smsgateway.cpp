/*
 * Runs the sending code over real local sockets against FakeGateway and checks both what arrived
 * there and how the answer was judged. toFake points the host settings at the fake, so HttpPoster,
 * resolveEndpoint and sendJob take their ordinary path, and the fake's request list and count are
 * then compared with the result. The HTTP parser is tested apart from this: httpAnswers feeds
 * HttpAnswer byte pieces directly, without a socket. Each test function builds its own fake, so
 * counts start at zero for every data row.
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
// The literals hold Turkish letters as UTF-8 bytes; decoding them explicitly keeps the strings
// independent of the system's locale.
QString u(const char* s) {
    return QString::fromUtf8(s);
}
// The fields are set by position, so a new member in SmsAccount must not shift them. The password
// is also the text that outcomes() looks for in failure messages.
const SmsAccount kAccount{1, u("lavuser"), u("gizli"), u("BAYI9"), u("CMFCELL")};
const QByteArray kCmfcell = "/httppost/requestxml.aspx";
const QByteArray kNetgsm = "/xmlbulkhttppost.asp";

// The three gateways share one host and port here, so a test tells them apart only by the path of
// the request. The fixed date keeps the NetGSM body, which carries dates, the same on every day
// the tests run.
GatewaySettings toFake(const FakeGateway& g, int timeoutMs = 2000) {
    GatewaySettings s;
    for (Gateway gw : {Gateway::Cmfcell, Gateway::Mobilus, Gateway::Netgsm})
        s.hosts.insert(gw, g.host());
    s.timeoutMs = timeoutMs;
    s.today = QDate(2025, 5, 6);
    return s;
}

// Port 0 lets the system pick a free port. The number is read while the server still listens; its
// destructor then closes the port, so a connection to it is refused.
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
    void httpAnswers_data();
    void httpAnswers();
    void schemeOfAHostWithout_data();
    void schemeOfAHostWithout();
};

// Follows one XML message from the call to the bytes at the gateway, then sends a second through
// another gateway with the same poster, which shows that an HttpPoster can be used again.
void SmsGateway::xmlPost() {
    FakeGateway g;
    HttpPoster http(2000);
    // The text mixes XML signs with letters outside Latin-1, so the body comparison below covers
    // escaping and UTF-8 encoding at once.
    const SmsResult r = SendSmsCmfcell(http, toFake(g), kAccount, u("Gün & <ışık>"), u("5421234567"));
    QVERIFY2(r.ok, qPrintable(r.failure));
    QCOMPARE(r.reply, u("ID:100001"));
    // The reference is the answer without its "ID:" prefix: "ID:100001" gives "100001".
    QCOMPARE(r.reference, u("100001"));
    QCOMPARE(g.count(), 1);
    const FakeGateway::Request req = g.requests().first();
    QCOMPARE(req.method, QByteArray("POST"));
    QCOMPARE(req.path, kCmfcell);
    QCOMPARE(req.headers.value("content-type"), QByteArray("text/xml; charset=utf-8"));
    // The port belongs in the Host header too, since the fake does not listen on the default one.
    QCOMPARE(req.headers.value("host"), g.host().toLatin1());
    // Compares with the request builder's own output, so this proves only that the transport
    // changes nothing; the builder's text is pinned in the rules tests.
    QCOMPARE(QString::fromUtf8(req.body), cmfcellRequest(kAccount, u("Gün & <ışık>"), u("5421234567")));

    const SmsResult m = SendSmsMobilus(http, toFake(g), kAccount, u("x"), u("5421234567"));
    QVERIFY(m.ok);
    QCOMPARE(g.requests().last().path, QByteArray("/com.mobilus"));
}

void SmsGateway::formPost() {
    FakeGateway g;
    HttpPoster http(2000);
    // The body goes in with blanks in front and a blank and line break behind, which must be gone
    // on arrival. In the code page Ş is the byte DE, ı is FD, ğ is F0 and € is 80.
    const PostOutcome o =
        http.PostFormRequest(QUrl(QStringLiteral("http://%1/xmlbulkhttppost.asp").arg(g.host())),
                             u("  <msg>Şule ığ €</msg> \r\n"));
    QVERIFY(o.ok);
    const FakeGateway::Request req = g.requests().first();
    QCOMPARE(req.headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
    // Trimmed, not percent-encoded, one byte per letter in the Turkish code page.
    QCOMPARE(req.body, QByteArray("<msg>\xDE"
                                  "ule \xFD\xF0 \x80</msg>"));
}

// Each gateway answering as real gateways do: only its own success answer counts as sent, and
// every message is posted exactly once, whatever the answer.
void SmsGateway::outcomes_data() {
    // Enums travel through the data table as int and are cast back in the test.
    QTest::addColumn<int>("gateway");
    QTest::addColumn<int>("kind"); // FakeGateway::Kind; -1: nobody listening
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("failure");
    // True when the request had gone out but no whole HTTP answer came back. A complete answer,
    // even an error, settles the matter, and so does a connection that never opened.
    QTest::addColumn<bool>("mayHaveArrived");
    const int c = int(Gateway::Cmfcell), n = int(Gateway::Netgsm), m = int(Gateway::Mobilus);
    const int reply = int(FakeGateway::Kind::Reply);
    QTest::newRow("CMFCell success") << c << reply << 200 << QByteArray("ID:4711") << true << QString()
                                     << false;
    QTest::newRow("Mobilus success") << m << reply << 200 << QByteArray("ID:4711") << true << QString()
                                     << false;
    QTest::newRow("NetGSM success") << n << reply << 200 << QByteArray("00 98765") << true << QString()
                                    << false;
    QTest::newRow("NetGSM error 30 inside a 200") << n << reply << 200 << QByteArray("30") << false
                                                  << u("\"30\" (kullanıcı adı ya da şifre geçersiz") << false;
    // Status 200 alone is no success: the body decides, and the failure must quote it.
    QTest::newRow("CMFCell error inside a 200") << c << reply << 200 << QByteArray("Error 30: bad login")
                                                << false << u("\"Error 30: bad login\"") << false;
    QTest::newRow("CMFCell garbage inside a 200") << c << reply << 200 << QByteArray("\x07\x1b[2J??") << false
                                                  << u("kabul ettiğini bildirmedi") << false;
    QTest::newRow("NetGSM empty 200")
        << n << reply << 200 << QByteArray() << false << u("boş cevap") << false;
    // Here the failure has to name the status and quote the body, so both are in the expected
    // part.
    QTest::newRow("CMFCell 500") << c << reply << 500 << QByteArray("boom") << false
                                 << u("HTTP 500): \"boom\"") << false;
    QTest::newRow("NetGSM 404") << n << reply << 404 << QByteArray() << false << u("HTTP 404") << false;
    // "ID:47" would read as a success on its own. Because the body was cut, the number may be
    // incomplete and the message must not count as sent.
    QTest::newRow("CMFCell body cut short") << c << int(FakeGateway::Kind::CutBody) << 200
                                            << QByteArray("ID:47") << false << u("yarıda kesildi") << true;
    QTest::newRow("NetGSM connection closed without an answer")
        << n << int(FakeGateway::Kind::CloseWithoutAnswer) << 0 << QByteArray() << false
        << u("cevap vermeden kapattı") << true;
    QTest::newRow("CMFCell closed without an answer")
        << c << int(FakeGateway::Kind::CloseWithoutAnswer) << 0 << QByteArray() << false
        << u("cevap vermeden kapattı") << true;
    // This row lasts as long as the time-out, which is why outcomes() sets a short one.
    QTest::newRow("NetGSM hangs: time-out")
        << n << int(FakeGateway::Kind::Hang) << 0 << QByteArray() << false << u("cevap vermedi") << true;
    QTest::newRow("Mobilus answers no HTTP")
        << m << int(FakeGateway::Kind::NotHttp) << 0 << QByteArray("220 smtp.example ESMTP\r\n") << false
        << u("HTTP cevabı değil") << true;
    // No connection means nothing left the machine, so the message cannot have arrived.
    QTest::newRow("CMFCell nobody listening")
        << c << -1 << 0 << QByteArray() << false << u("bağlanılamadı") << false;
}

void SmsGateway::outcomes() {
    QFETCH(int, gateway);
    QFETCH(int, kind);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, ok);
    QFETCH(QString, failure);
    QFETCH(bool, mayHaveArrived);
    FakeGateway g;
    // The fake answers by path, so the row's answer is set for the path this gateway posts to.
    const QByteArray path = gatewayPath(Gateway(gateway)).toLatin1();
    // -1 is no FakeGateway::Kind and must not be cast to one.
    if (kind >= 0)
        g.answer(path, {FakeGateway::Kind(kind), status, body, 0});
    GatewaySettings s = toFake(g, 400);
    // Only the row's own gateway is moved to the closed port. The fake keeps running, so the count
    // of zero below also shows that nothing was sent to it instead.
    if (kind < 0)
        s.hosts[Gateway(gateway)] = QStringLiteral("127.0.0.1:%1").arg(closedPort());
    HttpPoster http(s.timeoutMs);
    const SmsResult r = sendJob(http, s, kAccount, {Gateway(gateway), u("x"), u("5421234567")});
    QCOMPARE(r.ok, ok);
    QVERIFY2(r.failure.contains(failure), qPrintable(r.failure));
    QCOMPARE(r.mayHaveArrived, mayHaveArrived);
    // Failure texts end up in the summary the user reads, so the password must not appear in them.
    QVERIFY(!r.failure.contains(kAccount.password));
    QTest::qWait(100); // a second post, were there one, would have arrived by now
    QCOMPARE(g.count(), kind < 0 ? 0 : 1);
}

// HTTP answers as they come off the socket, in pieces.
void SmsGateway::httpAnswers_data() {
    QTest::addColumn<QList<QByteArray>>("pieces");
    QTest::addColumn<bool>("closedAfter");
    QTest::addColumn<int>("state"); // HttpAnswer::State
    QTest::addColumn<bool>("cut");
    QTest::addColumn<QByteArray>("body");
    const int complete = int(HttpAnswer::State::Complete), incomplete = int(HttpAnswer::State::Incomplete),
              notHttp = int(HttpAnswer::State::NotHttp);
    // The pieces break inside a header name and inside the body. Joined, "ID:" and "12" make the
    // five bytes announced, so the answer is complete while the connection is still open.
    QTest::newRow("length in pieces")
        << QList<QByteArray>{"HTTP/1.1 200 OK\r\nContent-Le", "ngth: 5\r\n\r\nID:", "12"} << false << complete
        << false << QByteArray("ID:12");
    // The break falls between the CR and LF that end the first chunk. The chunks "00 " and "123"
    // give "00 123", and the zero chunk ends the body without a close.
    QTest::newRow("chunked")
        << QList<QByteArray>{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\n00 \r",
                             "\n3\r\n123\r\n0\r\n\r\n"}
        << false << complete << false << QByteArray("00 123");
    // With neither a length nor chunks, only the end of the connection marks the end of the body,
    // so this row needs closed().
    QTest::newRow("up to the end") << QList<QByteArray>{"HTTP/1.0 200 OK\r\n\r\nID:9"} << true << complete
                                   << false << QByteArray("ID:9");
    QTest::newRow("interim answer skipped")
        << QList<QByteArray>{"HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nID:1"}
        << false << complete << false << QByteArray("ID:1");
    // Four bytes of twenty arrived before the close: incomplete, and cut short.
    QTest::newRow("length not reached")
        << QList<QByteArray>{"HTTP/1.1 200 OK\r\nContent-Length: 20\r\n\r\nID:1"} << true << incomplete
        << true << QByteArray();
    QTest::newRow("chunks not all there")
        << QList<QByteArray>{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\n00 1"} << true
        << incomplete << true << QByteArray();
    QTest::newRow("headers cut") << QList<QByteArray>{"HTTP/1.1 200 OK\r\nContent-"} << true << incomplete
                                 << true << QByteArray();
    // A close before the first byte is incomplete but not cut, which keeps "closed without an
    // answer" apart from "broken off midway".
    QTest::newRow("nothing before the end")
        << QList<QByteArray>{} << true << incomplete << false << QByteArray();
    // Decided from the first bytes, without waiting for the connection to close.
    QTest::newRow("no HTTP") << QList<QByteArray>{"00 12345"} << false << notHttp << false << QByteArray();
    QTest::newRow("bad status") << QList<QByteArray>{"HTTP/1.1 OK fine\r\n\r\n"} << false << notHttp << false
                                << QByteArray();
}

void SmsGateway::httpAnswers() {
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(bool, closedAfter);
    QFETCH(int, state);
    QFETCH(bool, cut);
    QFETCH(QByteArray, body);
    HttpAnswer a;
    for (const QByteArray& p : pieces)
        a.feed(p);
    if (closedAfter)
        a.closed();
    QCOMPARE(int(a.state()), state);
    QCOMPARE(a.cutShort(), cut);
    // For the other states the body column is only a filler and is not compared.
    if (a.state() == HttpAnswer::State::Complete)
        QCOMPARE(a.body(), body);
}

// A host without a scheme is reached over HTTPS when it answers on it, else over plain HTTP; a
// scheme written out is taken as written. Here on two local gateways, one speaking TLS.
void SmsGateway::schemeOfAHostWithout_data() {
    QTest::addColumn<bool>("tlsGateway");
    QTest::addColumn<bool>("trusted");
    QTest::addColumn<QString>("scheme"); // written into the setting
    QTest::addColumn<QString>("reached");
    QTest::addColumn<bool>("sent");
    QTest::newRow("TLS gateway: https") << true << true << QString() << u("https") << true;
    QTest::newRow("plain gateway: http") << false << true << QString() << u("http") << true;
    // The fallback to plain HTTP then meets a port that speaks TLS, so the message is not sent
    // either.
    QTest::newRow("TLS gateway, certificate not trusted: not over it")
        << true << false << QString() << u("http") << false;
    // The written scheme is kept although the gateway speaks TLS, so the send fails rather than
    // switching to HTTPS.
    QTest::newRow("http written out: no TLS tried") << true << true << u("http://") << u("http") << false;
    QTest::newRow("https written out") << true << true << u("https://") << u("https") << true;
}

void SmsGateway::schemeOfAHostWithout() {
    QFETCH(bool, tlsGateway);
    QFETCH(bool, trusted);
    QFETCH(QString, scheme);
    QFETCH(QString, reached);
    QFETCH(bool, sent);
    FakeGateway g(tlsGateway ? FakeGateway::Tls::On : FakeGateway::Tls::Off);
    GatewaySettings s = toFake(g, 1500);
    // An empty scheme leaves the bare host, the case in which resolveEndpoint has to find out for
    // itself.
    s.hosts[Gateway::Netgsm] = scheme + g.host();
    // The fake's certificate is accepted only when it is handed over as an extra one.
    if (trusted)
        s.extraCertificates = {FakeGateway::certificate()};
    HttpPoster http(s.timeoutMs, s.extraCertificates);
    const Endpoint e = resolveEndpoint(http, s, Gateway::Netgsm);
    QCOMPARE(e.url.scheme(), reached);
    QCOMPARE(e.plainHttp, reached == u("http"));
    QCOMPARE(e.url.port(), int(g.port()));
    QCOMPARE(g.count(), 0); // finding the scheme sends no request
    const SmsResult r = sendJob(http, e, kAccount, {Gateway::Netgsm, u("x"), u("5421234567")}, s);
    QCOMPARE(r.ok, sent);
    // A plain request to the TLS port does not count as a request at the fake, hence zero for the
    // rows that fail.
    QCOMPARE(g.count(), sent ? 1 : 0);
    if (sent)
        QVERIFY(g.requests().first().body.contains("<no>905421234567</no>"));
}

// The guiless main gives the tests a QCoreApplication, whose event loop the sockets and timers
// need, without a display.
QTEST_GUILESS_MAIN(SmsGateway)
#include "tst_smsgateway.moc"
