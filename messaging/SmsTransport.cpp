/*
 * Sends one request text to a gateway by HTTP POST and blocks the caller in a local event loop
 * until the outcome is known. The two public methods set the content type and encode the body,
 * then share post. That one checks the cancel flag and the address first, then waits until the
 * reply finishes, the timeout aborts it or the flag is seen set. Failures come back as text in
 * PostOutcome.
 */
#include "messaging/SmsTransport.h"

#include "db/Win1254.h"
#include "messaging/SmsRequests.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace messaging {

HttpPoster::HttpPoster(int timeoutMs)
    : m_timeoutMs(timeoutMs > 0 ? timeoutMs : 15000), m_network(std::make_unique<QNetworkAccessManager>()) {}

// Defined here because the unique_ptr needs the complete QNetworkAccessManager to delete it, and
// the header only declares that class.
HttpPoster::~HttpPoster() = default;

PostOutcome HttpPoster::PostXmlRequest(const QUrl& url, const QString& request) {
    QNetworkRequest r(url);
    // Qt would otherwise label the body as a form; the gateways read it as XML.
    r.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/xml; charset=utf-8"));
    return post(r, request.toUtf8());
}

PostOutcome HttpPoster::PostFormRequest(const QUrl& url, const QString& request) {
    QNetworkRequest r(url);
    r.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    return post(r, db::toWin1254(trimBlanks(request)));
}

PostOutcome HttpPoster::post(QNetworkRequest& request, const QByteArray& body) {
    PostOutcome out;
    if (m_cancel && m_cancel->load())
        return {false, 0, {}, QStringLiteral("İptal edildi")};
    if (!request.url().isValid() || request.url().host().isEmpty())
        return {false, 0, {}, QStringLiteral("Sms sunucusunun adresi ayarlanmamış")};

    // Gateways answer once; a kept-alive connection would only outlive the pass.
    request.setRawHeader(QByteArrayLiteral("Connection"), QByteArrayLiteral("close"));
    QNetworkReply* reply = m_network->post(request, body);
    QEventLoop loop;
    QTimer timeout, watch;
    timeout.setSingleShot(true);
    bool timedOut = false, cancelled = false;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timeout, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        // abort makes the reply emit finished, which quits the loop, so giving up leaves by the
        // same exit as an answer.
        reply->abort();
    });
    QObject::connect(&watch, &QTimer::timeout, &loop, [&] {
        if (m_cancel && m_cancel->load()) {
            cancelled = true;
            reply->abort();
        }
    });
    timeout.start(m_timeoutMs);
    watch.start(50);
    // A reply that is already finished will not emit the signal again, so entering the loop then
    // would wait for nothing.
    if (!reply->isFinished())
        loop.exec();
    timeout.stop();
    watch.stop();

    // A missing status attribute converts to 0, which the checks below read as no answer.
    out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->isOpen())
        out.reply = QString::fromUtf8(reply->readAll());
    // The two flags are tested first: an aborted reply carries an error too and often has no
    // status, so it would otherwise be reported as a failed connection.
    if (timedOut)
        out.failure = QStringLiteral("Sms sunucusu %1 saniye içinde cevap vermedi").arg(m_timeoutMs / 1000.0);
    else if (cancelled)
        out.failure = QStringLiteral("İptal edildi");
    else if (out.status == 0)
        out.failure = QStringLiteral("Sms sunucusuna bağlanılamadı (%1)").arg(reply->errorString());
    else if (out.status < 200 || out.status > 299)
        out.failure = QStringLiteral("Sms sunucusu hata bildirdi (HTTP %1)").arg(out.status);
    else
        out.ok = true;
    delete reply;
    return out;
}

} // namespace messaging
