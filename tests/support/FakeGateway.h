#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <memory>

namespace testsupport {

// A small HTTP server on 127.0.0.1 standing in for the SMS gateways, serving from a thread of its
// own as a real gateway serves from outside the program. It records every request and answers as
// real gateways do: by default each known path with its gateway's success answer ("ID:<n>" for
// the two XML gateways, "00 <n>" for the bulk post, n counting the requests), or as set: any
// status and body (an error code inside a 200, garbage), a body cut short, a connection closed
// without an answer, no answer at all, bytes that are no HTTP, each after a delay when asked. With
// Tls::On it speaks HTTPS with a certificate of its own (certificate()).
class FakeGateway {
public:
    struct Request {
        QByteArray method;
        QByteArray path;
        QHash<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
        qint64 atMs = 0; // when it had fully arrived, on the gateway's own clock
    };

    enum class Kind { Reply, CutBody, CloseWithoutAnswer, Hang, NotHttp };
    struct Answer {
        Kind kind = Kind::Reply;
        int status = 200;
        QByteArray body = {};
        int delayMs = 0;
    };
    static Answer reply(int status, const QByteArray& body = {}, int delayMs = 0);
    // A 200 that announces more body than it sends before it closes.
    static Answer cutBody(const QByteArray& body);
    static Answer closeWithoutAnswer();
    static Answer hang(); // reads the request, keeps the connection, never answers
    static Answer notHttp(const QByteArray& bytes);
    // The documented success answer of the gateway behind path, for request number n.
    static QByteArray success(const QByteArray& path, int n);

    enum class Tls { Off, On };
    explicit FakeGateway(Tls tls = Tls::Off);
    ~FakeGateway();
    FakeGateway(const FakeGateway&) = delete;
    FakeGateway& operator=(const FakeGateway&) = delete;

    quint16 port() const;
    QString host() const; // "127.0.0.1:port"
    // The self-signed certificate the gateway serves with Tls::On (a client trusts it to connect).
    static QSslCertificate certificate();

    // The standing answer of every request to path.
    void answer(const QByteArray& path, const Answer& a);
    void answer(const QByteArray& path, int status, const QByteArray& body = {});
    // The next requests to path get these, one each, in order; then the standing answer again.
    void answerInTurn(const QByteArray& path, const QList<Answer>& answers);
    void stayAliveSilently(const QByteArray& path) { answer(path, hang()); }
    // A request whose body holds the text gets this answer instead (one number failing).
    void answerWhenBodyHolds(const QByteArray& text, const Answer& a);
    void failWhenBodyHolds(const QByteArray& text, int status) {
        answerWhenBodyHolds(text, reply(status, "Error"));
    }
    void clearFailures();

    QList<Request> requests() const;
    QList<Request> requests(const QByteArray& path) const;
    int count() const;
    void clear();
    // Waits (handling the calling thread's events) until at least n requests have arrived.
    bool waitForRequests(int n, int timeoutMs = 10000) const;
    // Milliseconds on the gateway's clock, to compare with Request::atMs.
    qint64 now() const;

    class Server;

private:
    std::unique_ptr<Server> m_server;
};

} // namespace testsupport
