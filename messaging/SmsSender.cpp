#include "messaging/SmsSender.h"

#include "messaging/GatewayReply.h"
#include "session/Settings.h"
#include "ui/Texts.h"

#include <QThread>

namespace messaging {

GatewaySettings gatewaySettings(const Settings& settings) {
    GatewaySettings g;
    for (Gateway gw : {Gateway::Cmfcell, Gateway::Mobilus, Gateway::Netgsm})
        g.hosts.insert(gw, settings.smsHost(gatewayKey(gw)));
    g.timeoutMs = settings.httpTimeoutMs();
    return g;
}

HostSetting parseHostSetting(const QString& setting) {
    QString text = setting.trimmed();
    HostSetting h;
    if (const qsizetype at = text.indexOf(QLatin1String("://")); at >= 0) {
        h.scheme = text.left(at).toLower();
        text = text.mid(at + 3);
    }
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    const QUrl url(QStringLiteral("http://") + text);
    if (!url.isValid() || url.host().isEmpty() || !url.path().isEmpty() ||
        !(h.scheme.isEmpty() || h.scheme == QLatin1String("http") || h.scheme == QLatin1String("https")))
        return {};
    h.host = url.host();
    h.port = url.port() > 0 ? quint16(url.port()) : 0;
    return h;
}

QUrl endpointUrl(const HostSetting& host, Gateway gateway, bool tls) {
    QUrl url;
    url.setScheme(tls ? QStringLiteral("https") : QStringLiteral("http"));
    url.setHost(host.host);
    if (host.port > 0)
        url.setPort(host.port);
    url.setPath(gatewayPath(gateway));
    return url;
}

Endpoint resolveEndpoint(HttpPoster& http, const GatewaySettings& gateways, Gateway gateway) {
    const HostSetting host = parseHostSetting(gateways.hosts.value(gateway));
    if (!host.valid())
        return {};
    const bool tls = host.scheme.isEmpty() ? http.answersTls(host.host, host.port > 0 ? host.port : 443)
                                           : host.scheme == QLatin1String("https");
    return {endpointUrl(host, gateway, tls), !tls};
}

namespace {
QString masked(QString text, const QString& password) {
    if (!password.isEmpty())
        text.replace(password, QStringLiteral("****"));
    return text;
}

bool unanswered(PostFault f) {
    return f == PostFault::Timeout || f == PostFault::NoConnection;
}
} // namespace

SmsResult sendJob(HttpPoster& http, const Endpoint& endpoint, const SmsAccount& account, const SmsJob& job,
                  const QDate& today) {
    SmsResult r{job};
    const QString request = buildRequest(job.gateway, account, job.text, job.number, today);
    const PostOutcome o = job.gateway == Gateway::Netgsm ? http.PostFormRequest(endpoint.url, request)
                                                         : http.PostXmlRequest(endpoint.url, request);
    r.reply = masked(o.reply, account.password);
    r.fault = o.fault;
    if (o.status == 0) {
        r.failure = o.failure;
        r.mayHaveArrived = o.requestSent;
    } else if (!o.ok) {
        r.failure = masked(
            o.reply.trimmed().isEmpty() ? o.failure : o.failure + QStringLiteral(": ") + quotedReply(o.reply),
            account.password);
    } else {
        const ReplyVerdict v = readReply(job.gateway, o.reply);
        r.ok = v.accepted;
        r.reference = v.reference;
        r.failure = masked(v.failure, account.password);
    }
    return r;
}

SmsResult sendJob(HttpPoster& http, const GatewaySettings& gateways, const SmsAccount& account,
                  const SmsJob& job) {
    return sendJob(http, resolveEndpoint(http, gateways, job.gateway), account, job, gateways.today);
}

SmsResult SendSmsCmfcell(HttpPoster& http, const GatewaySettings& gateways, const SmsAccount& account,
                         const QString& text, const QString& number) {
    return sendJob(http, gateways, account, {Gateway::Cmfcell, text, number});
}
SmsResult SendSmsMobilus(HttpPoster& http, const GatewaySettings& gateways, const SmsAccount& account,
                         const QString& text, const QString& number) {
    return sendJob(http, gateways, account, {Gateway::Mobilus, text, number});
}
SmsResult SendSmsNetgsm(HttpPoster& http, const GatewaySettings& gateways, const SmsAccount& account,
                        const QString& text, const QString& number) {
    return sendJob(http, gateways, account, {Gateway::Netgsm, text, number});
}

int PassReport::failedCount() const {
    int n = 0;
    for (const SmsResult& r : results)
        n += r.ok ? 0 : 1;
    return n;
}

int PassReport::unknownCount() const {
    int n = 0;
    for (const SmsResult& r : results)
        n += !r.ok && r.mayHaveArrived ? 1 : 0;
    return n;
}

bool PassReport::allWentThrough() const {
    return !noAccount && fault.isEmpty() && !cancelled && !stopped && !sessionEnded && notSent.isEmpty() &&
           skipped.isEmpty() && refused.isEmpty() && failedCount() == 0 && !results.isEmpty();
}

QString unansweredQuestion(int unanswered, const QString& reason, int left) {
    return QStringLiteral("Sms sunucusu art arda %1 mesaja cevap vermedi (%2).\rKalan %3 mesajın gönderimine "
                          "devam edilsin mi?\r\"Hayır\" gönderimi burada durdurur.")
        .arg(unanswered)
        .arg(reason)
        .arg(left);
}

PassReport sendPlan(const SmsAccount& account, const GatewaySettings& gateways, const SmsPlan& plan,
                    const std::atomic<bool>* cancel, const std::function<void(const SmsResult&)>& onResult,
                    const std::function<bool(const QString& question)>& goOn) {
    PassReport report;
    report.skipped = plan.skipped;
    report.refused = plan.refused;
    if (plan.fault) {
        report.fault = *plan.fault;
        return report;
    }
    HttpPoster http(gateways.timeoutMs, gateways.extraCertificates);
    http.setCancelFlag(cancel);
    QHash<Gateway, Endpoint> endpoints; // found once per pass
    int inARow = 0;
    for (qsizetype i = 0; i < plan.jobs.size(); ++i) {
        const SmsJob& job = plan.jobs.at(i);
        if (cancel && cancel->load()) {
            report.cancelled = true;
            report.notSent = plan.jobs.mid(i);
            break;
        }
        if (!endpoints.contains(job.gateway))
            endpoints.insert(job.gateway, resolveEndpoint(http, gateways, job.gateway));
        const SmsResult r = sendJob(http, endpoints.value(job.gateway), account, job, gateways.today);
        if (r.fault == PostFault::Cancelled) {
            // Abandoned while waiting: whether it reached the gateway is unknown, so it is no
            // gateway failure; it is told as a message that may have arrived.
            report.cancelled = true;
            if (r.mayHaveArrived) {
                report.results.append(r);
                if (onResult)
                    onResult(r);
            }
            report.notSent = plan.jobs.mid(r.mayHaveArrived ? i + 1 : i);
            break;
        }
        report.results.append(r);
        if (onResult)
            onResult(r);
        inARow = unanswered(r.fault) ? inARow + 1 : 0;
        const int left = int(plan.jobs.size() - i - 1);
        if (inARow >= kUnansweredBeforeAsking && left > 0 && goOn) {
            inARow = 0;
            if (!goOn(unansweredQuestion(kUnansweredBeforeAsking, r.failure, left))) {
                report.stopped = true;
                report.notSent = plan.jobs.mid(i + 1);
                break;
            }
        }
        if (plan.pauseMs > 0 && left > 0)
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

namespace {
// "name (number)" entries, the first ones only.
QString listed(const QStringList& entries) {
    constexpr int kShown = 20;
    QString list = QStringList(entries.mid(0, kShown)).join(QStringLiteral(", "));
    if (entries.size() > kShown)
        list += QStringLiteral(" ve %1 kişi daha").arg(entries.size() - kShown);
    return list;
}

QString who(const QString& name, const QString& number) {
    const QString n = name.trimmed();
    return n.isEmpty() || n == number.trimmed() ? number.trimmed()
                                                : QStringLiteral("%1 (%2)").arg(n, number.trimmed());
}
} // namespace

QString passSummary(const PassReport& report) {
    if (report.noAccount)
        return noAccountMessage();
    if (!report.fault.isEmpty())
        return report.fault;
    if (report.allWentThrough())
        return ui::texts::smsDone();
    if (report.results.isEmpty() && report.notSent.isEmpty() && report.skipped.isEmpty() &&
        report.refused.isEmpty())
        return noRecipientMessage();

    const int failed = report.failedCount();
    const int unknown = report.unknownCount();
    const int sent = int(report.results.size()) - failed;
    QStringList lines;
    lines << QStringLiteral("Mesaj Atma İşlemi tamamlanamadı.");
    lines << QStringLiteral("Gönderilen: %1   Gönderilemeyen: %2").arg(sent).arg(failed - unknown);
    if (unknown > 0)
        lines << QStringLiteral("Cevap alınamayan (ulaşmış olabilir): %1").arg(unknown);
    if (!report.skipped.isEmpty())
        lines << QStringLiteral("Numarası boş olduğu için atlanan: %1").arg(report.skipped.size());
    if (!report.refused.isEmpty()) {
        QStringList names;
        for (const SmsRecipient& r : report.refused)
            names << who(r.name, r.number);
        lines << QStringLiteral("Cep telefonu numarası geçersiz olduğu için gönderilmeyen: %1 (%2)")
                     .arg(report.refused.size())
                     .arg(listed(names));
    }
    if (report.sessionEnded)
        lines << QStringLiteral("Program kapatıldığı için gönderilmeyen: %1").arg(report.notSent.size());
    else if (report.cancelled)
        lines << QStringLiteral("İptal edildiği için gönderilmeyen: %1").arg(report.notSent.size());
    else if (report.stopped)
        lines << QStringLiteral("Sms sunucusu cevap vermediği için gönderilmeyen: %1")
                     .arg(report.notSent.size());

    QStringList numbers;
    QString reason;
    for (const SmsResult& r : report.results)
        if (!r.ok) {
            numbers << who(r.job.name, r.job.number);
            if (reason.isEmpty())
                reason = r.failure;
        }
    if (!numbers.isEmpty()) {
        lines << QStringLiteral("Gönderilemeyen numaralar: %1").arg(listed(numbers));
        lines << QStringLiteral("Sebep: %1").arg(reason);
    }
    return lines.join(QLatin1Char('\r'));
}

} // namespace messaging
