#include "tests/support/FakeGateway.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QMutex>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <future>

namespace testsupport {

namespace {

// A self-signed certificate for 127.0.0.1 and localhost, valid for a hundred years, with its key:
// test material only, made for the fake gateway's HTTPS.
const char kCertificate[] = "-----BEGIN CERTIFICATE-----\n"
                            "MIIByDCCAW+gAwIBAgIUaaz5LDtdQKIMfliZD6DJFA2NFccwCgYIKoZIzj0EAwIw\n"
                            "KzESMBAGA1UEAwwJMTI3LjAuMC4xMRUwEwYDVQQKDAxMYXZpbnRhIHRlc3QwIBcN\n"
                            "MjYxMjMxMTQ0NDM5WhgPMjEyNjEyMDcxNDQ0MzlaMCsxEjAQBgNVBAMMCTEyNy4w\n"
                            "LjAuMTEVMBMGA1UECgwMTGF2aW50YSB0ZXN0MFkwEwYHKoZIzj0CAQYIKoZIzj0D\n"
                            "AQcDQgAEP375u1tBQdWYukMXur6mJYgFALicWd+j5TNgAPzjJIvcKnonKl1ORX8N\n"
                            "OwRVjVe8vTds1EkFmwcfPP+Ii+1qhKNvMG0wHQYDVR0OBBYEFPEIhhbc7/vuFIVz\n"
                            "MzXHo7jlid8hMB8GA1UdIwQYMBaAFPEIhhbc7/vuFIVzMzXHo7jlid8hMBoGA1Ud\n"
                            "EQQTMBGHBH8AAAGCCWxvY2FsaG9zdDAPBgNVHRMBAf8EBTADAQH/MAoGCCqGSM49\n"
                            "BAMCA0cAMEQCIGlwo7J5gTRNX3D614Rk5kjm/Zsswrd334Cdmiu3njQ1AiBjO/wb\n"
                            "mgTxr+4bQG01m/EbPQhX0bcEERKL2y2siTVuMw==\n"
                            "-----END CERTIFICATE-----\n";
const char kKey[] = "-----BEGIN PRIVATE KEY-----\n"
                    "MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQg+tMaRTGMYCjGxw5x\n"
                    "F0MPrnCrxCVsrhtRrJYrObqWxNWhRANCAAQ/fvm7W0FB1Zi6Qxe6vqYliAUAuJxZ\n"
                    "36PlM2AA/OMki9wqeicqXU5Ffw07BFWNV7y9N2zUSQWbBx88/4iL7WqE\n"
                    "-----END PRIVATE KEY-----\n";

const QByteArray kCmfcellPath = "/httppost/requestxml.aspx";
const QByteArray kMobilusPath = "/com.mobilus";
const QByteArray kNetgsmPath = "/xmlbulkhttppost.asp";

// Hands each accepted connection over as a socket, encrypted first when TLS is on.
class Listener : public QTcpServer {
public:
    explicit Listener(bool tls) : m_tls(tls) {}

protected:
    void incomingConnection(qintptr descriptor) override {
        if (!m_tls) {
            QTcpServer::incomingConnection(descriptor);
            return;
        }
        auto* socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        socket->setLocalCertificate(QSslCertificate(QByteArray(kCertificate)));
        socket->setPrivateKey(QSslKey(QByteArray(kKey), QSsl::Ec));
        socket->setPeerVerifyMode(QSslSocket::VerifyNone);
        // A client that only probes or gives up on the handshake just goes away.
        connect(socket, &QSslSocket::sslErrors, socket, [socket] { socket->abort(); });
        socket->startServerEncryption();
        addPendingConnection(socket);
    }

private:
    bool m_tls;
};

} // namespace

class FakeGateway::Server {
public:
    explicit Server(bool tls) {
        m_clock.start();
        std::promise<quint16> port;
        std::future<quint16> got = port.get_future();
        m_thread.reset(QThread::create([this, tls, &port] {
            Listener listener(tls);
            if (!listener.listen(QHostAddress::LocalHost, 0))
                qFatal("fake gateway cannot listen: %s", qPrintable(listener.errorString()));
            QObject::connect(&listener, &QTcpServer::newConnection, &listener, [this, &listener] {
                while (QTcpSocket* s = listener.nextPendingConnection())
                    accept(s);
            });
            QEventLoop loop;
            m_loop = &loop;
            port.set_value(listener.serverPort());
            loop.exec();
            m_loop = nullptr;
        }));
        m_thread->start();
        m_port = got.get();
    }
    ~Server() {
        QMetaObject::invokeMethod(m_loop, &QEventLoop::quit, Qt::QueuedConnection);
        m_thread->wait();
    }

    void accept(QTcpSocket* s) {
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, buffer] { serve(s, *buffer); });
        QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    }

    void serve(QTcpSocket* socket, QByteArray& buffer) {
        buffer += socket->readAll();
        // What no HTTP request starts with (a TLS handshake offered to the plain server) gets the
        // at-once "400" of a real web server, which then closes.
        if (!buffer.isEmpty() && !(buffer.at(0) >= 'A' && buffer.at(0) <= 'Z')) {
            buffer.clear();
            respond(socket, reply(400, "Bad Request"));
            return;
        }
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        Request r;
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        r.method = first.value(0);
        r.path = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines.at(i).indexOf(':');
            if (colon > 0)
                r.headers.insert(lines.at(i).left(colon).trimmed().toLower(),
                                 lines.at(i).mid(colon + 1).trimmed());
        }
        const qsizetype length = r.headers.value("content-length").toLongLong();
        if (buffer.size() < headerEnd + 4 + length)
            return; // the body is still coming
        r.body = buffer.mid(headerEnd + 4, length);
        buffer.clear();

        Answer a;
        int n = 0;
        {
            QMutexLocker lock(&m_mutex);
            r.atMs = m_clock.elapsed();
            m_requests.append(r);
            n = int(m_requests.size());
            a = standing(r.path, n);
            if (QList<Answer>& turn = m_inTurn[r.path]; !turn.isEmpty())
                a = turn.takeFirst();
            for (auto it = m_byBody.cbegin(); it != m_byBody.cend(); ++it)
                if (r.body.contains(it.key()))
                    a = it.value();
        }
        if (a.delayMs > 0)
            QTimer::singleShot(a.delayMs, socket, [socket, a] { respond(socket, a); });
        else
            respond(socket, a);
    }

    static void respond(QTcpSocket* socket, const Answer& a) {
        switch (a.kind) {
        case Kind::Hang:
            return;
        case Kind::CloseWithoutAnswer:
            socket->disconnectFromHost();
            return;
        case Kind::NotHttp:
            socket->write(a.body);
            socket->disconnectFromHost();
            return;
        case Kind::Reply:
        case Kind::CutBody:
            break;
        }
        const qsizetype announced = a.kind == Kind::CutBody ? a.body.size() + 40 : a.body.size();
        socket->write("HTTP/1.1 " + QByteArray::number(a.status) +
                      " Durum\r\nContent-Type: text/plain; charset=utf-8\r\nConnection: close\r\n"
                      "Content-Length: " +
                      QByteArray::number(announced) + "\r\n\r\n" + a.body);
        socket->disconnectFromHost();
    }

    Answer standing(const QByteArray& path, int n) const {
        if (m_answers.contains(path))
            return m_answers.value(path);
        if (path == kCmfcellPath || path == kMobilusPath || path == kNetgsmPath)
            return reply(200, success(path, n));
        return reply(404, "Not Found");
    }

    mutable QMutex m_mutex;
    QHash<QByteArray, Answer> m_answers;
    QHash<QByteArray, QList<Answer>> m_inTurn;
    QHash<QByteArray, Answer> m_byBody;
    QList<Request> m_requests;
    QElapsedTimer m_clock;
    std::unique_ptr<QThread> m_thread;
    QEventLoop* m_loop = nullptr;
    quint16 m_port = 0;
};

FakeGateway::Answer FakeGateway::reply(int status, const QByteArray& body, int delayMs) {
    return {Kind::Reply, status, body, delayMs};
}
FakeGateway::Answer FakeGateway::cutBody(const QByteArray& body) {
    return {Kind::CutBody, 200, body, 0};
}
FakeGateway::Answer FakeGateway::closeWithoutAnswer() {
    return {Kind::CloseWithoutAnswer, 0, {}, 0};
}
FakeGateway::Answer FakeGateway::hang() {
    return {Kind::Hang, 0, {}, 0};
}
FakeGateway::Answer FakeGateway::notHttp(const QByteArray& bytes) {
    return {Kind::NotHttp, 0, bytes, 0};
}

QByteArray FakeGateway::success(const QByteArray& path, int n) {
    return (path == kNetgsmPath ? "00 " : "ID:") + QByteArray::number(100000 + n);
}

FakeGateway::FakeGateway(Tls tls) : m_server(std::make_unique<Server>(tls == Tls::On)) {}

FakeGateway::~FakeGateway() = default;

quint16 FakeGateway::port() const {
    return m_server->m_port;
}

QString FakeGateway::host() const {
    return QStringLiteral("127.0.0.1:%1").arg(port());
}

QSslCertificate FakeGateway::certificate() {
    return QSslCertificate(QByteArray(kCertificate));
}

void FakeGateway::answer(const QByteArray& path, const Answer& a) {
    QMutexLocker lock(&m_server->m_mutex);
    m_server->m_answers[path] = a;
}

void FakeGateway::answer(const QByteArray& path, int status, const QByteArray& body) {
    answer(path, reply(status, body));
}

void FakeGateway::answerInTurn(const QByteArray& path, const QList<Answer>& answers) {
    QMutexLocker lock(&m_server->m_mutex);
    m_server->m_inTurn[path] = answers;
}

void FakeGateway::answerWhenBodyHolds(const QByteArray& text, const Answer& a) {
    QMutexLocker lock(&m_server->m_mutex);
    m_server->m_byBody.insert(text, a);
}

void FakeGateway::clearFailures() {
    QMutexLocker lock(&m_server->m_mutex);
    m_server->m_byBody.clear();
}

QList<FakeGateway::Request> FakeGateway::requests() const {
    QMutexLocker lock(&m_server->m_mutex);
    return m_server->m_requests;
}

QList<FakeGateway::Request> FakeGateway::requests(const QByteArray& path) const {
    QList<Request> out;
    for (const Request& r : requests())
        if (r.path == path)
            out.append(r);
    return out;
}

int FakeGateway::count() const {
    QMutexLocker lock(&m_server->m_mutex);
    return int(m_server->m_requests.size());
}

void FakeGateway::clear() {
    QMutexLocker lock(&m_server->m_mutex);
    m_server->m_requests.clear();
}

bool FakeGateway::waitForRequests(int n, int timeoutMs) const {
    QElapsedTimer t;
    t.start();
    while (count() < n) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

qint64 FakeGateway::now() const {
    return m_server->m_clock.elapsed();
}

} // namespace testsupport
