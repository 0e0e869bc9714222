/*
 * Sends prepared jobs through their gateways and words the outcome for the user. gatewaySettings
 * collects the stored settings into one GatewaySettings, which routeProblem can check before a
 * pass starts. resolveEndpoint then settles address and scheme, and sendJob posts one message and
 * turns the answer into an SmsResult. A PassReport gathers such results, and passSummary turns it
 * into the closing message.
 */
#include "messaging/SmsSender.h"

#include "messaging/GatewayReply.h"
#include "session/Settings.h"
#include "ui/Texts.h"

namespace messaging {

QString GatewaySettings::successPattern(Gateway gateway) const {
    // The presence of an entry decides, not its content. gatewaySettings stores non-empty patterns
    // only, so an empty setting leads to the default.
    return successPatterns.contains(gateway) ? successPatterns.value(gateway)
                                             : defaultSuccessPattern(gateway);
}

namespace {

// An unknown word still yields a usable kind, Form, and only *ok tells it apart from a real
// "form". The caller must therefore look at *ok to report the setting.
HttpTemplate::Body bodyKind(const QString& text, bool* ok) {
    const QString t = text.trimmed().toLower();
    *ok = true;
    if (t.isEmpty() || t == QLatin1String("form"))
        return HttpTemplate::Body::Form;
    if (t == QLatin1String("xml"))
        return HttpTemplate::Body::Xml;
    if (t == QLatin1String("json"))
        return HttpTemplate::Body::Json;
    *ok = false;
    return HttpTemplate::Body::Form;
}

HttpTemplate::Charset charsetOf(const QString& text, bool* ok) {
    // Trimming and lower-casing come first, so " CP1254 " is accepted as well. As in bodyKind, an
    // unknown name gives the default together with *ok false.
    const QString t = text.trimmed().toLower();
    *ok = true;
    if (t.isEmpty() || t == QLatin1String("utf-8") || t == QLatin1String("utf8"))
        return HttpTemplate::Charset::Utf8;
    if (t == QLatin1String("windows-1254") || t == QLatin1String("cp1254") || t == QLatin1String("win1254"))
        return HttpTemplate::Charset::Win1254;
    *ok = false;
    return HttpTemplate::Charset::Utf8;
}

// A request template of a gateway's group; prefix "" for the message request, "rapor_" for the
// report query. *problem names the first setting whose value the program does not know.
HttpTemplate readTemplate(const Settings& settings, const QString& gateway, const QString& prefix,
                          QString* problem) {
    // The prefix goes in front of the name, so with "rapor_" the name "adres" reads the setting
    // "rapor_adres".
    auto get = [&](const char* name) {
        return settings.smsGatewaySetting(gateway, prefix + QLatin1String(name));
    };
    // Keeps the first problem and ignores later ones, so *problem must be empty when readTemplate
    // is called. The value is read again to quote it as stored, before trimming and lower-casing.
    // All four values go into one arg call, so a "%1" inside a setting is not taken for a
    // placeholder.
    auto bad = [&](const char* name) {
        if (problem->isEmpty())
            *problem = QStringLiteral("sms_%1/%2%3 ayarının değeri tanınmıyor (\"%4\")")
                           .arg(gateway, prefix, QLatin1String(name), get(name));
    };
    HttpTemplate t;
    // An empty setting leaves the method that HttpTemplate starts with.
    const QString method = get("yontem").trimmed();
    if (!method.isEmpty())
        t.method = method;
    t.url = get("adres");
    bool ok = true;
    t.body = bodyKind(get("govde_turu"), &ok);
    if (!ok)
        bad("govde_turu");
    t.bodyTemplate = get("govde");
    t.charset = charsetOf(get("karakter_seti"), &ok);
    if (!ok)
        bad("karakter_seti");
    const QString auth = get("yetki").trimmed().toLower();
    // Only "basic" switches basic authentication on. Empty and "yok" mean none; any other word
    // also leaves it off but is reported.
    t.basicAuth = auth == QLatin1String("basic");
    if (!(auth.isEmpty() || auth == QLatin1String("yok") || t.basicAuth))
        bad("yetki");
    return t;
}

} // namespace

GatewaySettings gatewaySettings(const Settings& settings) {
    GatewaySettings g;
    // Only the built-in gateways have a host setting; the generic one is reached by the full URL
    // in its request template.
    for (Gateway gw : kBuiltInGateways)
        g.hosts.insert(gw, settings.smsHost(gatewayKey(gw)));
    for (Gateway gw : {Gateway::Cmfcell, Gateway::Mobilus, Gateway::Netgsm, Gateway::Generic}) {
        const QString key = gatewayKey(gw);
        if (const QString pattern = settings.smsGatewaySetting(key, QStringLiteral("basari"));
            !pattern.isEmpty())
            g.successPatterns.insert(gw, pattern);
        // A fresh problem text for each gateway keeps one gateway's bad report setting from being
        // blamed on another. It stays with the report: routeProblem does not look at it, so it
        // does not hold back messages.
        QString problem;
        ReportRequest report{readTemplate(settings, key, QStringLiteral("rapor_"), &problem),
                             settings.smsGatewaySetting(key, QStringLiteral("rapor_iletildi")),
                             settings.smsGatewaySetting(key, QStringLiteral("rapor_iletilmedi"))};
        report.settingsProblem = problem;
        if (report.configured())
            g.reports.insert(gw, report);
    }
    const QString key = gatewayKey(Gateway::Generic);
    QString problem;
    g.generic.request = readTemplate(settings, key, QString(), &problem);
    g.generic.settingsProblem = problem;
    // This must come after the loop above, which fills successPatterns. Earlier, the generic
    // gateway would get the default even when its own pattern is set.
    g.generic.successPattern = g.successPattern(Gateway::Generic);
    const QString letters =
        settings.smsGatewaySetting(key, QStringLiteral("turkce_harf")).trimmed().toLower();
    // Any value other than "true", such as "1", counts as off and is not reported.
    g.generic.turkishLetters = letters == QLatin1String("true");
    g.generic.encodingName = settings.smsGatewaySetting(key, QStringLiteral("kodlama"));
    // An empty setting or "90" leaves the form GenericGateway starts with. An unknown form is
    // reported only when readTemplate found no problem before it, so the first one found is the
    // one shown.
    const QString form = settings.smsGatewaySetting(key, QStringLiteral("numara")).trimmed();
    if (form == QLatin1String("10"))
        g.generic.numberForm = GenericGateway::NumberForm::Ten;
    else if (form == QLatin1String("0"))
        g.generic.numberForm = GenericGateway::NumberForm::TrunkZero;
    else if (form == QLatin1String("+90"))
        g.generic.numberForm = GenericGateway::NumberForm::Plus;
    else if (!(form.isEmpty() || form == QLatin1String("90")) && g.generic.settingsProblem.isEmpty())
        g.generic.settingsProblem =
            QStringLiteral("sms_genel/numara ayarının değeri tanınmıyor (\"%1\"); 10, 90, 0 ya da +90 olmalı")
                .arg(form);
    g.timeoutMs = settings.httpTimeoutMs();
    return g;
}

// Returns the first reason why the gateway cannot be used, or an empty string when there is none.
// The success pattern is checked for whichever gateway is asked about, the remaining checks
// concern the generic one alone. The host of a built-in gateway is not looked at here;
// resolveEndpoint deals with it.
QString routeProblem(const GatewaySettings& gateways, Gateway gateway) {
    const QString key = gatewayKey(gateway);
    if (const QString p = patternProblem(gateways.successPattern(gateway)); !p.isEmpty())
        return QStringLiteral("%1 sunucusunun %2 (sms_%3/basari ayarı); hiçbir mesaj gönderilmedi.")
            .arg(gatewayName(gateway), p, key);
    if (gateway != Gateway::Generic)
        return {};
    const GenericGateway& g = gateways.generic;
    if (!g.configured())
        return QStringLiteral(
            "Genel HTTP Sms sunucusunun adresi ayarlanmamış (sms_genel/adres); hiçbir mesaj "
            "gönderilmedi.");
    if (!g.settingsProblem.isEmpty())
        return g.settingsProblem + QStringLiteral("; hiçbir mesaj gönderilmedi.");
    if (const QString p = templateProblem(g.request, messagePlaceholders()); !p.isEmpty())
        return QStringLiteral("Genel HTTP Sms sunucusunun isteği kullanılamıyor: %1 (sms_genel/adres, "
                              "sms_genel/govde); hiçbir mesaj gönderilmedi.")
            .arg(p);
    return {};
}

HostSetting parseHostSetting(const QString& setting) {
    QString text = setting.trimmed();
    HostSetting h;
    // The scheme is cut off by hand so that a missing one stays recognisable as empty.
    // "host:8080/" gives an empty scheme, the host "host" and port 8080; QUrl on its own would
    // read "host" there as the scheme.
    if (const qsizetype at = text.indexOf(QLatin1String("://")); at >= 0) {
        h.scheme = text.left(at).toLower();
        text = text.mid(at + 3);
    }
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    // This "http" only helps the parser and does not end up in the result. A path is refused
    // because endpointUrl sets the gateway's own one.
    const QUrl url(QStringLiteral("http://") + text);
    if (!url.isValid() || url.host().isEmpty() || !url.path().isEmpty() ||
        !(h.scheme.isEmpty() || h.scheme == QLatin1String("http") || h.scheme == QLatin1String("https")))
        return {};
    h.host = url.host();
    // QUrl reports a missing port as -1, which is stored as 0 and means "none written" to the
    // functions below.
    h.port = url.port() > 0 ? quint16(url.port()) : 0;
    return h;
}

QUrl endpointUrl(const HostSetting& host, Gateway gateway, bool tls) {
    QUrl url;
    url.setScheme(tls ? QStringLiteral("https") : QStringLiteral("http"));
    url.setHost(host.host);
    // Without a written port none is set, so the scheme's usual one applies: 443 for https, 80 for
    // http.
    if (host.port > 0)
        url.setPort(host.port);
    url.setPath(gatewayPath(gateway));
    return url;
}

Endpoint resolveEndpoint(HttpPoster& http, const GatewaySettings& gateways, Gateway gateway) {
    if (gateway == Gateway::Generic) {
        // The generic gateway's address is a whole URL: it is reached as written.
        const QUrl url(gateways.generic.request.url.trimmed());
        if (!gateways.generic.configured() || !url.isValid())
            return {};
        // The second value is true when the connection does not use TLS. QUrl stores the scheme in
        // lower case, so "HTTPS" in the setting matches as well.
        return {url, url.scheme() != QLatin1String("https")};
    }
    const HostSetting host = parseHostSetting(gateways.hosts.value(gateway));
    if (!host.valid())
        return {};
    // A written scheme is followed without asking the server. Without one, answersTls tries the
    // written port, or 443 when there is none, and its answer decides between https and http. That
    // makes this call a possible network access.
    const bool tls = host.scheme.isEmpty() ? http.answersTls(host.host, host.port > 0 ? host.port : 443)
                                           : host.scheme == QLatin1String("https");
    return {endpointUrl(host, gateway, tls), !tls};
}

namespace {
QString masked(QString text, const QString& password) {
    // Replacing an empty string would make Qt insert the asterisks between all the characters, so
    // an empty password leaves the text alone.
    if (!password.isEmpty())
        text.replace(password, QStringLiteral("****"));
    return text;
}

} // namespace

namespace {
// The generic gateway's request for one message, from its template.
std::optional<HttpRequest> genericRequest(const GenericGateway& g, const SmsAccount& account,
                                          const SmsJob& job, QString* problem) {
    // The keys are the placeholder names a template may use. routeProblem checks templates against
    // messagePlaceholders(), so a name added or changed here has to be matched there. The number
    // is converted here because the job holds it in its ten-digit form.
    const QHash<QString, QString> values = {
        {QStringLiteral("kullanici"), account.user},
        {QStringLiteral("parola"), account.password},
        {QStringLiteral("gonderen"), account.client},
        {QStringLiteral("numara"), numberInForm(job.number, g.numberForm)},
        {QStringLiteral("metin"), job.text},
        {QStringLiteral("kodlama"), g.encodingName},
    };
    return buildHttpRequest(g.request, values, problem);
}
} // namespace

SmsResult sendJob(HttpPoster& http, const Endpoint& endpoint, const SmsAccount& account, const SmsJob& job,
                  const GatewaySettings& gateways) {
    // The result starts with a copy of the job, so passSummary can later name the recipient from
    // the result alone.
    SmsResult r{job};
    PostOutcome o;
    if (job.gateway == Gateway::Generic) {
        QString problem;
        const std::optional<HttpRequest> request = genericRequest(gateways.generic, account, job, &problem);
        // No request was built, so nothing was sent: the function returns before any reply is
        // evaluated, and NotConfigured marks the cause as the settings.
        if (!request) {
            r.failure = QStringLiteral("Genel HTTP Sms sunucusunun isteği kurulamadı: %1").arg(problem);
            r.fault = PostFault::NotConfigured;
            return r;
        }
        // The address comes from the template's request, so endpoint.url plays no part for the
        // generic gateway.
        o = http.send(*request);
    } else {
        const QString request = buildRequest(job.gateway, account, job.text, job.number, gateways.today);
        // The Netgsm body is XML too, but it is posted with PostFormRequest; the other two use
        // PostXmlRequest.
        o = job.gateway == Gateway::Netgsm ? http.PostFormRequest(endpoint.url, request)
                                           : http.PostXmlRequest(endpoint.url, request);
    }
    // A server may repeat the login data in its answer, so the password is masked in the stored
    // copy. readReply below gets the unmasked reply, because masking could change what the pattern
    // has to match: with the password "1", a reply "01" would turn into "0****".
    r.reply = masked(o.reply, account.password);
    r.fault = o.fault;
    r.status = o.status;
    // Status 0 means that no HTTP answer came. If the request had already gone out, the message
    // may still have been delivered, and mayHaveArrived keeps it apart from a definite failure.
    if (o.status == 0) {
        r.failure = o.failure;
        r.mayHaveArrived = o.requestSent;
    } else if (!o.ok) {
        // The server answered with an error, so its reply is quoted after the failure text when it
        // holds more than blanks. mayHaveArrived is not set here, and the message counts as
        // failed.
        r.failure = masked(
            o.reply.trimmed().isEmpty() ? o.failure : o.failure + QStringLiteral(": ") + quotedReply(o.reply),
            account.password);
    } else {
        // A successful HTTP exchange does not yet mean acceptance; the gateway says so in the
        // reply body, which is judged by the success pattern.
        const ReplyVerdict v = readReply(job.gateway, o.reply, gateways.successPattern(job.gateway));
        r.ok = v.accepted;
        r.reference = v.reference;
        r.failure = masked(v.failure, account.password);
    }
    return r;
}

SmsResult sendJob(HttpPoster& http, const GatewaySettings& gateways, const SmsAccount& account,
                  const SmsJob& job) {
    // Resolves the endpoint anew on each call, including the TLS trial when the host has no
    // scheme. For many messages, resolve once and use the overload that takes an Endpoint.
    return sendJob(http, resolveEndpoint(http, gateways, job.gateway), account, job, gateways);
}

SmsResult SendSmsCmfcell(HttpPoster& http, const GatewaySettings& gateways, const SmsAccount& account,
                         const QString& text, const QString& number) {
    // The text and number go into the job directly, without passing through a plan, so the caller
    // must already have cleaned the text and brought the number to ten digits. The row stays -1
    // and the name empty.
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
    // Messages that may have arrived are counted too, so this figure includes those of
    // unknownCount.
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
    // An empty result list is not a success, so a pass that had nobody to send to does not get the
    // "done" message.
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
    // With 23 entries the first 20 are listed, followed by " ve 3 kişi daha"; a shorter list is
    // shown whole.
    QString list = QStringList(entries.mid(0, kShown)).join(QStringLiteral(", "));
    if (entries.size() > kShown)
        list += QStringLiteral(" ve %1 kişi daha").arg(entries.size() - kShown);
    return list;
}

QString who(const QString& name, const QString& number) {
    const QString n = name.trimmed();
    // Without a name, or when the name is the number itself, the number appears once; otherwise
    // "Ali" and "5" give "Ali (5)".
    return n.isEmpty() || n == number.trimmed() ? number.trimmed()
                                                : QStringLiteral("%1 (%2)").arg(n, number.trimmed());
}
} // namespace

QString passSummary(const PassReport& report) {
    // The order of these checks matters: a pass without an account or with a fault may have empty
    // lists as well, and would otherwise be reported as having no recipients.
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
    // Each result falls into one of three groups. Of 10 results with 3 failed, 1 of them
    // unanswered, the lines show 7 sent, 2 not sent and 1 that may have arrived.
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
    // One cause is given for the messages not sent; if several flags are set, the end of the
    // session comes before cancelling, and cancelling before stopping.
    if (report.sessionEnded)
        lines << QStringLiteral("Program kapatıldığı için gönderilmeyen: %1").arg(report.notSent.size());
    else if (report.cancelled)
        lines << QStringLiteral("İptal edildiği için gönderilmeyen: %1").arg(report.notSent.size());
    else if (report.stopped)
        lines << QStringLiteral("Sms sunucusu cevap vermediği için gönderilmeyen: %1")
                     .arg(report.notSent.size());

    // The list takes in unanswered messages as well as failed ones. Only the first non-empty
    // failure text is shown as the reason, so later, different ones do not appear.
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
