#pragma once
#include <QString>
#include <QUrl>
#include <atomic>
#include <memory>

class QNetworkAccessManager;
class QNetworkRequest;

namespace messaging {

// How one POST ended. ok only when the gateway answered with a 2xx status; failure is the Turkish
// reason otherwise (no connection, timeout, the status the gateway gave).
struct PostOutcome {
    bool ok = false;
    int status = 0; // HTTP status, 0 when there was no answer
    QString reply;  // the reply body as text
    QString failure;
};

// The two HTTP posts of the gateways, synchronous from the caller's view: each waits in a local
// event loop for the answer, at most timeoutMs. One instance belongs to one thread (it owns its
// QNetworkAccessManager), so a sending pass on a worker thread has its own.
class HttpPoster {
public:
    explicit HttpPoster(int timeoutMs);
    ~HttpPoster();
    HttpPoster(const HttpPoster&) = delete;
    HttpPoster& operator=(const HttpPoster&) = delete;

    // The request text as the body in UTF-8 (labelled as XML); the reply body is returned.
    PostOutcome PostXmlRequest(const QUrl& url, const QString& request);
    // Content type "application/x-www-form-urlencoded"; the body is the request text trimmed, not
    // percent-encoded, in the Windows Turkish code page.
    PostOutcome PostFormRequest(const QUrl& url, const QString& request);

    // A set flag abandons the request in progress (checked while waiting) and every later one.
    void setCancelFlag(const std::atomic<bool>* cancel) { m_cancel = cancel; }

private:
    PostOutcome post(QNetworkRequest& request, const QByteArray& body);
    int m_timeoutMs;
    std::unique_ptr<QNetworkAccessManager> m_network;
    const std::atomic<bool>* m_cancel = nullptr;
};

} // namespace messaging
