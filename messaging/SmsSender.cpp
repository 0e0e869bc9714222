/*
 * Sends a plan of messages one after another over HTTP and turns the outcome into the text the
 * user reads. A pass takes each job through request building, the gateway's URL and the post, and
 * collects the results in a report. One poster and one set of gateway settings serve the whole
 * pass, and a shared cancel flag can end it between jobs or during a post. The summary is then
 * derived from the report alone.
 */
#include "messaging/SmsSender.h"

#include "messaging/SmsTransport.h"
#include "session/Settings.h"
#include "ui/Texts.h"

#include <QThread>

namespace messaging {

QUrl GatewaySettings::url(Gateway gateway) const {
    QString host = hosts.value(gateway).trimmed();
    // A gateway missing from hosts gives an empty string too, so both cases end in an empty URL.
    if (host.isEmpty())
        return {};
    // The setting names the host ("sms.example.com" or "host:port"); a written-out scheme is taken as given.
    if (!host.contains(QLatin1String("://")))
        host.prepend(QStringLiteral("http://"));
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    return QUrl(host + gatewayPath(gateway));
}

// today is left at its default, the date on which this object is made, so a pass that runs past
// midnight keeps one date for its requests.
GatewaySettings gatewaySettings(const Settings& settings) {
    GatewaySettings g;
    for (Gateway gw : {Gateway::Cmfcell, Gateway::Mobilus, Gateway::Netgsm})
        g.hosts.insert(gw, settings.smsHost(gatewayKey(gw)));
    g.timeoutMs = settings.httpTimeoutMs();
    return g;
}

namespace {
SmsResult send(HttpPoster& http, const GatewaySettings& gateways, const SmsAccount& account,
               const SmsJob& job) {
    // The result carries its own copy of the job, so number and row stay at hand for the summary
    // and the callback.
    SmsResult r{job};
    const QString request = buildRequest(job.gateway, account, job.text, job.number, gateways.today);
    const QUrl url = gateways.url(job.gateway);
    const PostOutcome o = job.gateway == Gateway::Netgsm ? http.PostFormRequest(url, request)
                                                         : http.PostXmlRequest(url, request);
    r.ok = o.ok;
    r.failure = o.failure;
    if (job.gateway == Gateway::Cmfcell) {
        r.reply = o.reply;
        // Only a post that went through has its reply examined; a failed post keeps the failure
        // text of the transport.
        if (r.ok && cmfcellReplyIsError(o.reply)) {
            r.ok = false;
            r.failure = QStringLiteral("Sms sunucusu hata bildirdi: %1").arg(o.reply.trimmed().left(200));
        }
    }
    return r;
}
} // namespace

SmsResult SendSmsCmfcell(HttpPoster& http, const GatewaySettings& gateways, const SmsAccount& account,
                         const QString& text, const QString& number) {
    return send(http, gateways, account, {Gateway::Cmfcell, text, number});
}
SmsResult SendSmsMobilus(HttpPoster& http, const GatewaySettings& gateways, const SmsAccount& account,
                         const QString& text, const QString& number) {
    return send(http, gateways, account, {Gateway::Mobilus, text, number});
}
SmsResult SendSmsNetgsm(HttpPoster& http, const GatewaySettings& gateways, const SmsAccount& account,
                        const QString& text, const QString& number) {
    return send(http, gateways, account, {Gateway::Netgsm, text, number});
}
SmsResult sendJob(HttpPoster& http, const GatewaySettings& gateways, const SmsAccount& account,
                  const SmsJob& job) {
    return send(http, gateways, account, job);
}

int PassReport::failedCount() const {
    int n = 0;
    for (const SmsResult& r : results)
        n += r.ok ? 0 : 1;
    return n;
}

// A pass without results is no success: an empty plan has zero failures and still gives false.
bool PassReport::allWentThrough() const {
    return !noAccount && !cancelled && notSent.isEmpty() && skipped.isEmpty() && failedCount() == 0 &&
           !results.isEmpty();
}

// results and notSent together cover the plan's jobs exactly: with 5 jobs and a cancel seen at i =
// 2, results holds 2 and notSent the other 3.
PassReport sendPlan(const SmsAccount& account, const GatewaySettings& gateways, const SmsPlan& plan,
                    const std::atomic<bool>* cancel, const std::function<void(const SmsResult&)>& onResult) {
    PassReport report;
    report.skipped = plan.skipped;
    HttpPoster http(gateways.timeoutMs);
    http.setCancelFlag(cancel);
    for (qsizetype i = 0; i < plan.jobs.size(); ++i) {
        if (cancel && cancel->load()) {
            report.cancelled = true;
            report.notSent = plan.jobs.mid(i);
            break;
        }
        SmsResult r = send(http, gateways, account, plan.jobs.at(i));
        // A job that succeeded despite the cancel is kept, and the check at the top of the loop
        // stops the next one. After the last job there is no next round, so the report is not
        // marked cancelled.
        if (cancel && cancel->load() && !r.ok) {
            // Abandoned while waiting: whether it reached the gateway is unknown, so it counts
            // as not sent rather than as a gateway failure.
            report.cancelled = true;
            report.notSent = plan.jobs.mid(i);
            break;
        }
        report.results.append(r);
        if (onResult)
            onResult(r);
        // The pause blocks the calling thread, and a cancel during it is noticed only when it
        // ends.
        if (plan.pauseMs > 0 && i + 1 < plan.jobs.size())
            QThread::msleep(plan.pauseMs);
    }
    return report;
}

QString noAccountMessage() {
    return QStringLiteral("Tanımlı bir Sms hesabı yok; hiçbir mesaj gönderilmedi.\r"
                          "Hesabı \"Sms Hesap Tanım\" ekranından tanımlayınız.");
}

QString noRecipientMessage() {
    return QStringLiteral("Mesaj gönderilecek numara yok; hiçbir mesaj gönderilmedi.");
}

QString passSummary(const PassReport& report) {
    // This flag has to come from the caller, as sendPlan leaves it false, and it outranks the
    // other fields.
    if (report.noAccount)
        return noAccountMessage();
    if (report.allWentThrough())
        return ui::texts::smsDone();
    if (report.results.isEmpty() && report.notSent.isEmpty() && report.skipped.isEmpty())
        return noRecipientMessage();

    const int failed = report.failedCount();
    const int sent = int(report.results.size()) - failed;
    QStringList lines;
    lines << QStringLiteral("Mesaj Atma İşlemi tamamlanamadı.");
    lines << QStringLiteral("Gönderilen: %1   Gönderilemeyen: %2").arg(sent).arg(failed);
    if (!report.skipped.isEmpty())
        lines << QStringLiteral("Numarası boş olduğu için atlanan: %1").arg(report.skipped.size());
    if (report.cancelled)
        lines << QStringLiteral("İptal edildiği için gönderilmeyen: %1").arg(report.notSent.size());

    QStringList numbers;
    QString reason;
    for (const SmsResult& r : report.results)
        if (!r.ok) {
            numbers << r.job.number;
            if (reason.isEmpty())
                reason = r.failure;
        }
    constexpr int kShown = 20;
    if (!numbers.isEmpty()) {
        QString list = QStringList(numbers.mid(0, kShown)).join(QStringLiteral(", "));
        // With 23 failed numbers, 20 are listed and "ve 3 numara daha" follows.
        if (numbers.size() > kShown)
            list += QStringLiteral(" ve %1 numara daha").arg(numbers.size() - kShown);
        lines << QStringLiteral("Gönderilemeyen numaralar: %1").arg(list);
        lines << QStringLiteral("Sebep: %1").arg(reason);
    }
    return lines.join(QLatin1Char('\r'));
}

} // namespace messaging
