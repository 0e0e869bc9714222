#pragma once
#include "messaging/GenericGateway.h"
#include "messaging/SmsRoutes.h"
#include "messaging/SmsTransport.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSslCertificate>
#include <QUrl>
#include <atomic>

class Settings;

namespace messaging {

// A delivery report query of a gateway, described in the settings as the generic gateway's request
// is: the request (placeholders {kullanici}, {parola}, {gonderen}, {numara}, {referans}) and the
// patterns of an answer that says the message was delivered or was not. Any other answer means
// that the report is not there yet.
struct ReportRequest {
    HttpTemplate request = {};
    QString deliveredPattern = {};
    QString notDeliveredPattern = {};
    QString settingsProblem = {}; // a setting whose value the program does not know, named
    bool configured() const { return !request.url.trimmed().isEmpty(); }
};

// Where the gateways are, what their success answers look like, how the generic gateway's request
// goes, which gateways answer delivery report queries, and how long to wait for them.
struct GatewaySettings {
    QHash<Gateway, QString> hosts = {}; // "host", "host:port" or a written-out "http(s)://host[:port]"
    // The success answer of each gateway; a gateway without an entry has its default
    // (defaultSuccessPattern).
    QHash<Gateway, QString> successPatterns = {};
    GenericGateway generic = {};
    QHash<Gateway, ReportRequest> reports = {};
    int timeoutMs = 15000;
    QDate today = QDate::currentDate(); // the NetGSM validity dates start here
    // Authorities trusted for HTTPS beside the system's (a test's own gateway).
    QList<QSslCertificate> extraCertificates = {};

    QString successPattern(Gateway gateway) const;
};
// Read from the settings: the hosts (sms/<gateway>), the success patterns (sms_<gateway>/basari),
// the generic gateway (sms_genel/...) and the report queries (sms_<gateway>/rapor_...).
GatewaySettings gatewaySettings(const Settings& settings);

// Why messages cannot go through the gateway as it is set up (a success pattern that is no regular
// expression, a generic gateway without an address, a template naming an unknown placeholder),
// with the setting to mend; empty when they can. Asked before a pass is queued.
QString routeProblem(const GatewaySettings& gateways, Gateway gateway);

// A gateway host setting taken apart: the scheme when one is written out, the host, the port (0
// when none is given).
struct HostSetting {
    QString scheme;
    QString host;
    quint16 port = 0;
    bool valid() const { return !host.isEmpty(); }
};
HostSetting parseHostSetting(const QString& setting);
// The gateway's endpoint on host over HTTPS (tls) or plain HTTP: the host's own port when it has
// one, the scheme's otherwise; the gateway's fixed path.
QUrl endpointUrl(const HostSetting& host, Gateway gateway, bool tls);

// How a gateway is reached. A host written with its scheme is reached as written; a host without
// one over HTTPS when it completes a TLS handshake (on its own port, or 443), otherwise over plain
// HTTP (its port, or 80). plainHttp tells that the password travels unencrypted.
struct Endpoint {
    QUrl url;
    bool plainHttp = false;
    bool configured() const { return url.isValid() && !url.isEmpty(); }
};
Endpoint resolveEndpoint(HttpPoster& http, const GatewaySettings& gateways, Gateway gateway);

// How one message went: ok only when the gateway gave its own success answer (readReply). For a
// message without a usable answer after its request had gone out, mayHaveArrived says that the
// gateway may have taken it all the same. status is the HTTP status of the answer (0: none).
struct SmsResult {
    SmsJob job;
    bool ok = false;
    QString reply = {};     // the gateway's answer, for the reply box
    QString failure = {};   // Turkish, when not ok
    QString reference = {}; // the gateway's number of the message, when ok
    PostFault fault = PostFault::None;
    bool mayHaveArrived = false;
    int status = 0;
};

// Posts one job to the endpoint and reads the answer. The account's password never appears in
// what comes back (a gateway that quotes the request in its error would show it).
SmsResult sendJob(HttpPoster& http, const Endpoint& endpoint, const SmsAccount& account, const SmsJob& job,
                  const GatewaySettings& gateways);
// The same, finding the endpoint first.
SmsResult sendJob(HttpPoster& http, const GatewaySettings& gateways, const SmsAccount& account,
                  const SmsJob& job);

// The three sends of the gateways: build the request and post it.
SmsResult SendSmsCmfcell(HttpPoster& http, const GatewaySettings& gateways, const SmsAccount& account,
                         const QString& text, const QString& number);
SmsResult SendSmsMobilus(HttpPoster& http, const GatewaySettings& gateways, const SmsAccount& account,
                         const QString& text, const QString& number);
SmsResult SendSmsNetgsm(HttpPoster& http, const GatewaySettings& gateways, const SmsAccount& account,
                        const QString& text, const QString& number);

// What a pass did: a result per job that was tried, the jobs never tried (cancelled, stopped after
// the gateway stopped answering, or the session ended), and the recipients the plan left out.
// pass is the outbox's number of the pass (0 when nothing was queued).
struct PassReport {
    QList<SmsResult> results = {};
    QList<SmsJob> notSent = {};
    QList<SmsRecipient> skipped = {};
    QList<SmsRecipient> refused = {};
    bool cancelled = false;
    bool stopped = false;      // the user chose to stop after the gateway stopped answering
    bool sessionEnded = false; // the program was ended from outside during the pass
    bool noAccount = false;
    QString fault = {}; // why nothing was sent at all (an account type that names no gateway)
    qint64 pass = 0;
    int failedCount() const;
    int unknownCount() const; // failed, but may have arrived
    bool allWentThrough() const;
};

// After this many messages in a row that the gateway did not answer (time-outs, no connection)
// a pass that someone watches asks whether to go on.
inline constexpr int kUnansweredBeforeAsking = 3;
// The question then asked, with the reason the gateway gave last and the messages left.
QString unansweredQuestion(int unanswered, const QString& reason, int left);

// The message the user gets after a pass: the completion text only when every message went
// through; otherwise how many went, failed, may have arrived, and were left out with their names,
// and the first reason.
QString passSummary(const PassReport& report);
QString noAccountMessage();
QString noRecipientMessage();

} // namespace messaging
