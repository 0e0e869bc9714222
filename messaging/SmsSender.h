#pragma once
#include "messaging/SmsRoutes.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QUrl>
#include <atomic>
#include <functional>

class Settings;

namespace messaging {

class HttpPoster;

// Where the gateways are and how long to wait for them.
struct GatewaySettings {
    QHash<Gateway, QString> hosts = {}; // "host" or "host:port"; plain HTTP
    int timeoutMs = 15000;
    QDate today = QDate::currentDate(); // the NetGSM validity dates start here
    QUrl url(Gateway gateway) const;
};
GatewaySettings gatewaySettings(const Settings& settings);

// How one message went. For CMFCell a 2xx answer that reports an error counts as failed.
struct SmsResult {
    SmsJob job;
    bool ok = false;
    QString reply = {}; // shown to the user for CMFCell
    QString failure = {};
};

// The three sends of the gateways: build the request and post it.
SmsResult SendSmsCmfcell(HttpPoster& http, const GatewaySettings& gateways, const SmsAccount& account,
                         const QString& text, const QString& number);
SmsResult SendSmsMobilus(HttpPoster& http, const GatewaySettings& gateways, const SmsAccount& account,
                         const QString& text, const QString& number);
SmsResult SendSmsNetgsm(HttpPoster& http, const GatewaySettings& gateways, const SmsAccount& account,
                        const QString& text, const QString& number);
SmsResult sendJob(HttpPoster& http, const GatewaySettings& gateways, const SmsAccount& account,
                  const SmsJob& job);

// What a pass did: a result per job that was tried, the jobs never tried (cancelled), and the
// recipients the plan left out for an empty number.
struct PassReport {
    QList<SmsResult> results = {};
    QList<SmsJob> notSent = {};
    QList<SmsRecipient> skipped = {};
    bool cancelled = false;
    bool noAccount = false;
    int failedCount() const;
    bool allWentThrough() const;
};

// Sends the plan's jobs in order with its pause after each; stops before the next job once cancel
// is set. onResult runs after every job on the calling thread. Needs an event loop-capable thread
// (the posts wait in a local loop), not a running one.
PassReport sendPlan(const SmsAccount& account, const GatewaySettings& gateways, const SmsPlan& plan,
                    const std::atomic<bool>* cancel, const std::function<void(const SmsResult&)>& onResult);

// The message the user gets after a pass: the completion text only when every message went
// through; otherwise how many failed, the numbers, and the first reason.
QString passSummary(const PassReport& report);
QString noAccountMessage();
QString noRecipientMessage();

} // namespace messaging
