#pragma once
#include "messaging/GenericGateway.h"

#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>
#include <atomic>

class QAbstractSocket;

namespace messaging {

// Why a POST brought no usable answer.
enum class PostFault {
    None,
    NotConfigured,    // no gateway address
    NoConnection,     // the connection could not be made (nothing was sent)
    Timeout,          // no complete answer within the time-out
    ClosedUnanswered, // the gateway closed the connection without an answer
    CutShort,         // the answer ended before its announced length
    NotHttp,          // what came back is no HTTP answer
    Cancelled,        // abandoned by İptal or the session's end
};

// How one POST ended. ok only when a complete HTTP answer with a 2xx status arrived; failure is
// the Turkish reason otherwise. requestSent tells whether the request had left in full, so that a
// missing answer can say the message may have arrived.
struct PostOutcome {
    bool ok = false;
    int status = 0; // HTTP status, 0 when there was no answer
    QString reply;  // the reply body as text
    QString failure;
    PostFault fault = PostFault::None;
    bool requestSent = false;
};

// The two HTTP posts of the gateways, synchronous from the caller's view: each waits in a local
// event loop for the answer, at most timeoutMs. HTTP/1.1 is spoken here on the socket itself, one
// connection per message and closed after it, so that a request goes out exactly once: a network
// library would post it again on its own when the gateway closes the connection without an
// answer, and the customer would get the message twice. One instance belongs to one thread.
class HttpPoster {
public:
    // extraCertificates: authorities trusted for HTTPS beside the system's (tests give their own).
    explicit HttpPoster(int timeoutMs, QList<QSslCertificate> extraCertificates = {});
    HttpPoster(const HttpPoster&) = delete;
    HttpPoster& operator=(const HttpPoster&) = delete;

    // The request text as the body in UTF-8 (labelled as XML); the reply body is returned.
    PostOutcome PostXmlRequest(const QUrl& url, const QString& request);
    // Content type "application/x-www-form-urlencoded"; the body is the request text trimmed, not
    // percent-encoded, in the Windows Turkish code page.
    PostOutcome PostFormRequest(const QUrl& url, const QString& request);
    // A request of the generic gateway (or a delivery report query), as built from its template.
    PostOutcome send(const HttpRequest& request);

    // A set flag abandons the request in progress (checked while waiting) and every later one.
    void setCancelFlag(const std::atomic<bool>* cancel) { m_cancel = cancel; }
    int timeoutMs() const { return m_timeoutMs; }

    // True when host:port completes a TLS handshake with a certificate this poster trusts, within
    // the time-out. Nothing is sent over the connection.
    bool answersTls(const QString& host, quint16 port);

private:
    PostOutcome post(const QByteArray& method, const QUrl& url, const QByteArray& contentType,
                     const QByteArray& body, const QList<QPair<QByteArray, QByteArray>>& headers = {});
    QAbstractSocket* newSocket(bool tls);
    int m_timeoutMs;
    QList<QSslCertificate> m_extra;
    const std::atomic<bool>* m_cancel = nullptr;
};

// Reads one HTTP/1.1 answer from the bytes as they come: the status line, the headers and a body
// of the announced length, in chunks, or up to the connection's end. Interim 1xx answers are
// skipped.
class HttpAnswer {
public:
    enum class State { Incomplete, Complete, NotHttp };
    // Takes more bytes; the state after them.
    State feed(const QByteArray& bytes);
    // The connection has ended: a body delimited by the end is complete now; CutShort when the
    // announced length or the chunks were not all there.
    State closed();
    State state() const { return m_state; }
    bool cutShort() const { return m_cut; }
    bool hasStatus() const { return m_status > 0; }
    int status() const { return m_status; }
    const QByteArray& body() const { return m_body; }

private:
    State parse();
    QByteArray m_in;
    QByteArray m_body;
    State m_state = State::Incomplete;
    int m_status = 0;
    bool m_headersDone = false;
    bool m_chunked = false;
    bool m_cut = false;
    qint64 m_length = -1; // -1: up to the end of the connection
};

} // namespace messaging
