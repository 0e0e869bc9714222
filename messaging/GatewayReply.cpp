#include "messaging/GatewayReply.h"

#include <QRegularExpression>

namespace messaging {

namespace {

QString netgsmMeaning(const QString& code) {
    static const QHash<QString, QString> meanings = {
        {QStringLiteral("20"), QStringLiteral("mesaj metninde hata var ya da metin çok uzun")},
        {QStringLiteral("30"),
         QStringLiteral("kullanıcı adı ya da şifre geçersiz, ya da hesabın API izni yok")},
        {QStringLiteral("40"), QStringLiteral("mesaj başlığı (gönderici adı) hesapta tanımlı değil")},
        {QStringLiteral("50"), QStringLiteral("hesap İYS kontrollü gönderim yapamıyor")},
        {QStringLiteral("51"), QStringLiteral("hesaba tanımlı İYS marka bilgisi yok")},
        {QStringLiteral("70"), QStringLiteral("istekte eksik ya da hatalı bir alan var")},
        {QStringLiteral("80"), QStringLiteral("gönderim sınırı aşıldı")},
        {QStringLiteral("85"), QStringLiteral("aynı numaraya kısa sürede gönderim sınırı aşıldı")},
    };
    return meanings.value(code);
}

} // namespace

QString quotedReply(const QString& body) {
    QString one = body.simplified();
    constexpr int kShown = 120;
    if (one.size() > kShown)
        one = one.left(kShown) + QStringLiteral("…");
    return QLatin1Char('"') + one + QLatin1Char('"');
}

QString defaultSuccessPattern(Gateway gateway) {
    switch (gateway) {
    case Gateway::Cmfcell:
    case Gateway::Mobilus:
        return QStringLiteral("(?i)^ID:[ \\t]*([0-9]+)$");
    case Gateway::Netgsm:
        return QStringLiteral("^0[012][ \\t]+([0-9]+)$");
    case Gateway::Generic:
        break;
    }
    return {};
}

QString patternProblem(const QString& pattern) {
    if (pattern.trimmed().isEmpty())
        return QStringLiteral("başarı cevabının kalıbı ayarlanmamış");
    const QRegularExpression re(pattern);
    if (!re.isValid())
        return QStringLiteral("başarı cevabının kalıbı geçersiz (%1)").arg(re.errorString());
    return {};
}

ReplyVerdict readReply(Gateway gateway, const QString& body) {
    return readReply(gateway, body, defaultSuccessPattern(gateway));
}

ReplyVerdict readReply(Gateway gateway, const QString& body, const QString& successPattern) {
    const QString answer = body.trimmed();
    ReplyVerdict v;
    if (answer.isEmpty()) {
        v.failure = QStringLiteral("Sms sunucusu boş cevap verdi");
        return v;
    }
    if (const QString problem = patternProblem(successPattern); !problem.isEmpty()) {
        v.failure = QStringLiteral("Sms sunucusunun %1; cevabı: %2").arg(problem, quotedReply(answer));
        return v;
    }
    const QRegularExpression taken(successPattern);
    if (const QRegularExpressionMatch m = taken.match(answer); m.hasMatch()) {
        v.accepted = true;
        v.reference = taken.captureCount() > 0 ? m.captured(1) : QString();
        return v;
    }
    if (gateway == Gateway::Netgsm) {
        if (const QString meaning = netgsmMeaning(answer); !meaning.isEmpty()) {
            v.failure =
                QStringLiteral("Sms sunucusu mesajı kabul etmedi: %1 (%2)").arg(quotedReply(answer), meaning);
            return v;
        }
    }
    v.failure =
        QStringLiteral("Sms sunucusu mesajı kabul ettiğini bildirmedi; cevabı: %1").arg(quotedReply(answer));
    return v;
}

} // namespace messaging
