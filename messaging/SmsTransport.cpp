/*
 * Sends one HTTP/1.1 request over a fresh socket and turns whatever follows into a PostOutcome.
 * The three request calls of HttpPoster meet in post(), which wires the socket's signals to a
 * local event loop and hands the incoming bytes to an HttpAnswer. HttpAnswer knows nothing of
 * sockets: feed() takes bytes until the state leaves Incomplete, and closed() must come after the
 * last of them, because the end of the connection can itself complete a body. The cancel flag is
 * held by pointer and must outlive its use here.
 */
#include "messaging/SmsTransport.h"

#include "db/Win1254.h"
#include "messaging/SmsRequests.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>
#include <memory>

namespace messaging {

namespace {
const QString kCancelled = QStringLiteral("İptal edildi");

// An explicit port wins: https without one gives 443, with 8443 in the address 8443; any other
// scheme defaults to 80.
quint16 portOf(const QUrl& url) {
    const bool tls = url.scheme() == QLatin1String("https");
    return quint16(url.port(tls ? 443 : 80));
}
} // namespace

// Complete and NotHttp are final: later bytes are dropped, so a late socket signal can't change a
// result.
HttpAnswer::State HttpAnswer::feed(const QByteArray& bytes) {
    if (m_state != State::Incomplete)
        return m_state;
    m_in += bytes;
    return m_state = parse();
}

// Settles an answer that is still Incomplete when the connection ends. With neither a length nor
// chunks, the rest of m_in is the body and the answer becomes Complete. Otherwise the state stays
// Incomplete, and m_cut tells a broken answer from none at all; an interim 100 alone counts as
// broken, since it has set m_status.
HttpAnswer::State HttpAnswer::closed() {
    if (m_state != State::Incomplete)
        return m_state;
    if (!m_headersDone) {
        m_cut = hasStatus() || !m_in.isEmpty(); // part of an answer came, then the connection ended
        return m_state;
    }
    if (m_length < 0 && !m_chunked) {
        m_body += m_in;
        m_in.clear();
        return m_state = State::Complete;
    }
    m_cut = true;
    return m_state;
}

// Each pass takes one header block or one chunk off m_in. Incomplete leaves the unread rest there,
// and m_headersDone, m_chunked and m_length let the next feed() go on from that point.
HttpAnswer::State HttpAnswer::parse() {
    for (;;) {
        if (!m_headersDone) {
            if (m_status == 0) {
                // Anything but "HTTP/" at the start is no HTTP answer; wait only for that much.
                const QByteArray start = m_in.left(5);
                if (!QByteArray("HTTP/").startsWith(start))
                    return State::NotHttp;
            }
            const qsizetype end = m_in.indexOf("\r\n\r\n");
            // Headers that haven't ended after 64 KiB are given up, so m_in can't grow without
            // limit while waiting for the blank line.
            if (end < 0)
                return m_in.size() > 64 * 1024 ? State::NotHttp : State::Incomplete;
            const QList<QByteArray> lines = m_in.left(end).split('\n');
            m_in.remove(0, end + 4);
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            bool number = false;
            const int status = first.value(1).toInt(&number);
            if (!first.value(0).startsWith("HTTP/1.") || !number || status < 100 || status > 999)
                return State::NotHttp;
            m_status = status;
            if (status < 200)
                continue; // an interim answer; the real one follows
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines.at(i).indexOf(':');
                if (colon <= 0)
                    continue;
                const QByteArray name = lines.at(i).left(colon).trimmed().toLower();
                const QByteArray value = lines.at(i).mid(colon + 1).trimmed();
                if (name == "content-length") {
                    bool ok = false;
                    m_length = value.toLongLong(&ok);
                    if (!ok || m_length < 0)
                        return State::NotHttp;
                } else if (name == "transfer-encoding" && value.toLower().contains("chunked")) {
                    m_chunked = true;
                }
            }
            m_headersDone = true;
            // These statuses carry no body; without the 0 the answer would wait for the connection
            // to end.
            if (status == 204 || status == 304)
                m_length = 0;
        }
        // Tested before the length, so an answer with both headers is read by its chunks.
        if (m_chunked) {
            const qsizetype lineEnd = m_in.indexOf("\r\n");
            if (lineEnd < 0)
                return State::Incomplete;
            bool ok = false;
            // The size is hexadecimal and may have an extension behind it: "1A;x" gives 26.
            const qint64 size = m_in.left(lineEnd).split(';').value(0).trimmed().toLongLong(&ok, 16);
            if (!ok || size < 0)
                return State::NotHttp;
            if (size == 0)
                return State::Complete; // trailers are of no interest
            // A chunk is taken only when it is whole with its closing line break: a size line "5"
            // needs 1 + 2 + 5 + 2 = 10 bytes. Until then nothing is removed, and the next call
            // reads the size line again.
            if (m_in.size() < lineEnd + 2 + size + 2)
                return State::Incomplete;
            m_body += m_in.mid(lineEnd + 2, size);
            m_in.remove(0, lineEnd + 2 + size + 2);
            continue;
        }
        if (m_length >= 0) {
            if (m_in.size() < m_length)
                return State::Incomplete;
            m_body = m_in.left(m_length);
            return State::Complete;
        }
        return State::Incomplete; // the body runs to the end of the connection
    }
}

HttpPoster::HttpPoster(int timeoutMs, QList<QSslCertificate> extraCertificates)
    : m_timeoutMs(timeoutMs > 0 ? timeoutMs : 15000), m_extra(std::move(extraCertificates)) {}

PostOutcome HttpPoster::PostXmlRequest(const QUrl& url, const QString& request) {
    // Labelled as XML: the gateways read it so.
    return post("POST", url, QByteArrayLiteral("text/xml; charset=utf-8"), request.toUtf8());
}

PostOutcome HttpPoster::PostFormRequest(const QUrl& url, const QString& request) {
    return post("POST", url, QByteArrayLiteral("application/x-www-form-urlencoded"),
                db::toWin1254(trimBlanks(request)));
}

PostOutcome HttpPoster::send(const HttpRequest& request) {
    return post(request.method, request.url, request.contentType, request.body, request.headers);
}

// The caller owns the socket. The extra certificates go into a copy of the default configuration,
// so other TLS connections of the program don't get them.
QAbstractSocket* HttpPoster::newSocket(bool tls) {
    if (!tls)
        return new QTcpSocket;
    auto* s = new QSslSocket;
    QSslConfiguration c = QSslConfiguration::defaultConfiguration();
    if (!m_extra.isEmpty())
        c.addCaCertificates(m_extra);
    s->setSslConfiguration(c);
    return s;
}

// Certificate errors end the wait as a failure, because nothing here ignores them. The wait is
// capped at 5 seconds: a time-out of 15000 gives 5000, one of 2000 stays 2000.
bool HttpPoster::answersTls(const QString& host, quint16 port) {
    if (!QSslSocket::supportsSsl() || host.isEmpty())
        return false;
    std::unique_ptr<QAbstractSocket> socket(newSocket(true));
    auto* ssl = static_cast<QSslSocket*>(socket.get());
    QEventLoop loop;
    bool encrypted = false;
    QObject::connect(ssl, &QSslSocket::encrypted, &loop, [&] {
        encrypted = true;
        loop.quit();
    });
    QObject::connect(ssl, &QAbstractSocket::errorOccurred, &loop, &QEventLoop::quit);
    QObject::connect(ssl, &QSslSocket::sslErrors, &loop, &QEventLoop::quit);
    QTimer timeout, watch;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&watch, &QTimer::timeout, &loop, [&] {
        if (m_cancel && m_cancel->load())
            loop.quit();
    });
    timeout.start(qMin(m_timeoutMs, 5000));
    watch.start(50);
    ssl->connectToHostEncrypted(host, port);
    if (!encrypted && !(m_cancel && m_cancel->load()))
        loop.exec();
    ssl->abort();
    return encrypted;
}

// Runs one exchange from the address check to the outcome. The early returns come before a socket
// exists, so requestSent is false in them. Redirects aren't followed: a 302 ends with ok false,
// status 302 and fault None, like other complete answers outside 200 to 299, so fault None alone
// doesn't mean success.
PostOutcome HttpPoster::post(const QByteArray& method, const QUrl& url, const QByteArray& contentType,
                             const QByteArray& body, const QList<QPair<QByteArray, QByteArray>>& headers) {
    PostOutcome out;
    if (m_cancel && m_cancel->load())
        return {false, 0, {}, kCancelled, PostFault::Cancelled, false};
    const bool tls = url.scheme() == QLatin1String("https");
    if (!url.isValid() || url.host().isEmpty() || !(tls || url.scheme() == QLatin1String("http")))
        return {false, 0, {}, QStringLiteral("Sms sunucusunun adresi ayarlanmamış"), PostFault::NotConfigured,
                false};
    if (tls && !QSslSocket::supportsSsl())
        return {false,
                0,
                {},
                QStringLiteral("Bu bilgisayarda HTTPS bağlantısı kurulamıyor (TLS kitaplığı yok)"),
                PostFault::NoConnection,
                false};

    const quint16 port = portOf(url);
    QByteArray path = url.path(QUrl::FullyEncoded).toLatin1();
    if (path.isEmpty())
        path = "/";
    QByteArray head = method + ' ' + path;
    if (url.hasQuery())
        head += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    // The Host header names the port only when it isn't the scheme's own: http on port 443 gets
    // ":443" added.
    const bool defaultPort = port == (tls ? 443 : 80);
    QByteArray hostName = url.host(QUrl::FullyEncoded).toLatin1();
    if (hostName.contains(':'))
        hostName = '[' + hostName + ']'; // an IPv6 address
    head += " HTTP/1.1\r\nHost: " + hostName + (defaultPort ? QByteArray() : ':' + QByteArray::number(port));
    if (!contentType.isEmpty() || !body.isEmpty())
        head += "\r\nContent-Type: " + contentType + "\r\nContent-Length: " + QByteArray::number(body.size());
    for (const auto& [name, value] : headers)
        head += "\r\n" + name + ": " + value;
    head += "\r\nConnection: close\r\nUser-Agent: Lavinta\r\n\r\n";
    const QByteArray request = head + body;

    std::unique_ptr<QAbstractSocket> socket(newSocket(tls));
    HttpAnswer answer;
    qint64 written = 0;
    bool timedOut = false, cancelled = false, ended = false;
    QString connectError;
    QEventLoop loop;
    auto finish = [&] {
        ended = true;
        loop.quit();
    };
    auto sendRequest = [&] { socket->write(request); };
    // With TLS the request waits for the finished handshake, so a refused certificate means that
    // no byte of it leaves.
    if (tls)
        QObject::connect(static_cast<QSslSocket*>(socket.get()), &QSslSocket::encrypted, &loop, sendRequest);
    else
        QObject::connect(socket.get(), &QAbstractSocket::connected, &loop, sendRequest);
    QObject::connect(socket.get(), &QAbstractSocket::bytesWritten, &loop, [&](qint64 n) { written += n; });
    QObject::connect(socket.get(), &QIODevice::readyRead, &loop, [&] {
        if (answer.feed(socket->readAll()) != HttpAnswer::State::Incomplete)
            finish();
    });
    QObject::connect(socket.get(), &QAbstractSocket::disconnected, &loop, [&] {
        // Drain the socket before closed(); bytes left unread would make a full answer look cut
        // short.
        answer.feed(socket->readAll());
        answer.closed();
        finish();
    });
    QObject::connect(socket.get(), &QAbstractSocket::errorOccurred, &loop,
                     [&](QAbstractSocket::SocketError e) {
                         if (e == QAbstractSocket::RemoteHostClosedError)
                             return; // disconnected() follows and reads what came
                         if (connectError.isEmpty())
                             connectError = socket->errorString();
                         answer.feed(socket->readAll());
                         answer.closed();
                         finish();
                     });
    QTimer timeout, watch;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        finish();
    });
    // The flag raises no signal of its own, so it is polled every 50 ms.
    QObject::connect(&watch, &QTimer::timeout, &loop, [&] {
        if (m_cancel && m_cancel->load()) {
            cancelled = true;
            finish();
        }
    });
    timeout.start(m_timeoutMs);
    watch.start(50);
    if (tls)
        static_cast<QSslSocket*>(socket.get())->connectToHostEncrypted(url.host(), port);
    else
        socket->connectToHost(url.host(), port);
    // A handler may already have run while connecting. quit() has no effect on a loop not yet
    // started, so exec() would then wait for a signal that has passed.
    if (!ended)
        loop.exec();
    timeout.stop();
    watch.stop();
    // Must come before abort(), which can emit disconnected(). That handler would call closed(),
    // and after a time-out or a cancel a half-received body without a length would turn into a
    // Complete answer.
    socket->disconnect(&loop);
    socket->abort();

    // Counts what the socket reported as written: 899 of 900 bytes is not sent. True means the
    // request left here, not that the gateway acted on it.
    out.requestSent = written >= request.size();
    out.reply = QString::fromUtf8(answer.body());
    out.status = answer.state() == HttpAnswer::State::Complete ? answer.status() : 0;
    // The order decides: a complete answer wins over a cancel or time-out that came with it, and
    // requestSent is asked last to tell a silent close from a connection that was never made.
    if (answer.state() == HttpAnswer::State::Complete) {
        if (out.status >= 200 && out.status <= 299) {
            out.ok = true;
        } else {
            out.fault = PostFault::None;
            out.failure = QStringLiteral("Sms sunucusu hata bildirdi (HTTP %1)").arg(out.status);
        }
    } else if (answer.state() == HttpAnswer::State::NotHttp) {
        out.fault = PostFault::NotHttp;
        out.failure = QStringLiteral("Sms sunucusunun cevabı bir HTTP cevabı değil");
    } else if (cancelled) {
        out.fault = PostFault::Cancelled;
        out.failure = kCancelled;
    } else if (timedOut) {
        out.fault = PostFault::Timeout;
        out.failure = QStringLiteral("Sms sunucusu %1 saniye içinde cevap vermedi").arg(m_timeoutMs / 1000.0);
    } else if (answer.cutShort()) {
        out.fault = PostFault::CutShort;
        out.failure = QStringLiteral("Sms sunucusunun cevabı yarıda kesildi");
    } else if (out.requestSent) {
        out.fault = PostFault::ClosedUnanswered;
        out.failure = QStringLiteral("Sms sunucusu bağlantıyı cevap vermeden kapattı");
    } else {
        out.fault = PostFault::NoConnection;
        out.failure = QStringLiteral("Sms sunucusuna bağlanılamadı (%1)")
                          .arg(connectError.isEmpty() ? QStringLiteral("bağlantı kapandı") : connectError);
    }
    return out;
}

} // namespace messaging
