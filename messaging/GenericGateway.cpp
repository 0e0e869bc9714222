#include "messaging/GenericGateway.h"

#include "db/Win1254.h"

#include <QRegularExpression>

namespace messaging {

QString genericSettingsGroup() {
    return QStringLiteral("sms_genel");
}

QString numberInForm(const QString& mobile, GenericGateway::NumberForm form) {
    switch (form) {
    case GenericGateway::NumberForm::Ten:
        return mobile;
    case GenericGateway::NumberForm::CountryCode:
        return QStringLiteral("90") + mobile;
    case GenericGateway::NumberForm::TrunkZero:
        return QStringLiteral("0") + mobile;
    case GenericGateway::NumberForm::Plus:
        return QStringLiteral("+90") + mobile;
    }
    return mobile;
}

QStringList messagePlaceholders() {
    return {QStringLiteral("kullanici"), QStringLiteral("parola"), QStringLiteral("gonderen"),
            QStringLiteral("numara"),    QStringLiteral("metin"),  QStringLiteral("kodlama")};
}

QStringList reportPlaceholders() {
    return {QStringLiteral("kullanici"), QStringLiteral("parola"), QStringLiteral("gonderen"),
            QStringLiteral("numara"), QStringLiteral("referans")};
}

namespace {

// The text's bytes in the character set; in the Turkish code page a character it lacks is one "?"
// (also one written with two UTF-16 units, an emoji).
QByteArray encoded(QStringView text, HttpTemplate::Charset charset) {
    if (charset == HttpTemplate::Charset::Utf8)
        return text.toUtf8();
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair =
            text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const QStringView one = text.mid(i, pair ? 2 : 1);
        out += db::fitsWin1254(one) ? db::toWin1254(one) : QByteArray("?");
        if (pair)
            ++i;
    }
    return out;
}

QByteArray percentEncoded(const QString& value, HttpTemplate::Charset charset, bool form) {
    QByteArray out;
    for (const char c : encoded(value, charset)) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' ||
            b == '.' || b == '_' || b == '~')
            out += char(b);
        else if (form && b == ' ')
            out += '+';
        else
            out += '%' + QByteArray::number(b, 16).rightJustified(2, '0').toUpper();
    }
    return out;
}

QByteArray xmlEscaped(const QString& value, HttpTemplate::Charset charset) {
    QByteArray out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('&'))
            out += "&amp;";
        else if (c == QLatin1Char('<'))
            out += "&lt;";
        else if (c == QLatin1Char('>'))
            out += "&gt;";
        else if (c == QLatin1Char('"'))
            out += "&quot;";
        else if (c == QLatin1Char('\''))
            out += "&apos;";
        else {
            const bool pair = c.isHighSurrogate() && i + 1 < value.size() && value.at(i + 1).isLowSurrogate();
            const QString one = pair ? value.mid(i, 2) : QString(c);
            if (pair)
                ++i;
            if (charset == HttpTemplate::Charset::Utf8)
                out += one.toUtf8();
            else if (db::fitsWin1254(one))
                out += db::toWin1254(one);
            else // a character the code page lacks travels as a character reference, not as "?"
                out += "&#" + QByteArray::number(one.toUcs4().value(0)) + ';';
        }
    }
    return out;
}

QByteArray jsonEscaped(const QString& value) {
    QString out;
    for (const QChar c : value) {
        switch (c.unicode()) {
        case u'"':
            out += QStringLiteral("\\\"");
            break;
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        case u'\t':
            out += QStringLiteral("\\t");
            break;
        case u'\b':
            out += QStringLiteral("\\b");
            break;
        case u'\f':
            out += QStringLiteral("\\f");
            break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out.toUtf8();
}

} // namespace

QByteArray fillTemplate(const QString& text, const QHash<QString, QString>& values, Escape escape,
                        HttpTemplate::Charset charset, QString* problem) {
    static const QRegularExpression placeholder(QStringLiteral("\\{([a-z_]+)\\}"));
    const HttpTemplate::Charset literal =
        escape == Escape::Json ? HttpTemplate::Charset::Utf8 : charset; // JSON text is UTF-8
    QByteArray out;
    qsizetype from = 0;
    for (auto it = placeholder.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += encoded(QStringView(text).mid(from, m.capturedStart() - from), literal);
        from = m.capturedEnd();
        const QString name = m.captured(1);
        if (!values.contains(name)) {
            if (problem && problem->isEmpty())
                *problem = QStringLiteral("bilinmeyen yer tutucu {%1}").arg(name);
            continue;
        }
        const QString value = values.value(name);
        switch (escape) {
        case Escape::Url:
            out += percentEncoded(value, charset, false);
            break;
        case Escape::Form:
            out += percentEncoded(value, charset, true);
            break;
        case Escape::Xml:
            out += xmlEscaped(value, charset);
            break;
        case Escape::Json:
            out += jsonEscaped(value);
            break;
        }
    }
    out += encoded(QStringView(text).mid(from), literal);
    return out;
}

namespace {
QByteArray charsetName(HttpTemplate::Charset c) {
    return c == HttpTemplate::Charset::Win1254 ? QByteArrayLiteral("windows-1254")
                                               : QByteArrayLiteral("utf-8");
}

QString methodOf(const HttpTemplate& t) {
    return t.method.trimmed().toUpper();
}
} // namespace

QString templateProblem(const HttpTemplate& t, const QStringList& placeholders) {
    QHash<QString, QString> probe;
    for (const QString& p : placeholders)
        probe.insert(p, QStringLiteral("x"));
    QString problem;
    buildHttpRequest(t, probe, &problem);
    return problem;
}

std::optional<HttpRequest> buildHttpRequest(const HttpTemplate& t, const QHash<QString, QString>& values,
                                            QString* problem) {
    QString found;
    const QString method = methodOf(t);
    if (method != QLatin1String("POST") && method != QLatin1String("GET"))
        found = QStringLiteral("yöntem POST ya da GET olmalı (\"%1\")").arg(t.method);
    const QByteArray url = fillTemplate(t.url.trimmed(), values, Escape::Url, t.charset, &found);
    const QUrl parsed = QUrl::fromEncoded(url, QUrl::TolerantMode);
    if (found.isEmpty() &&
        (!parsed.isValid() || parsed.host().isEmpty() ||
         !(parsed.scheme() == QLatin1String("http") || parsed.scheme() == QLatin1String("https"))))
        found = QStringLiteral("adres bir http(s) adresi değil (\"%1\")").arg(t.url);
    HttpRequest r{method.toLatin1(), parsed, {}, {}};
    if (method == QLatin1String("POST")) {
        switch (t.body) {
        case HttpTemplate::Body::Form:
            r.body = fillTemplate(t.bodyTemplate, values, Escape::Form, t.charset, &found);
            r.contentType = "application/x-www-form-urlencoded; charset=" + charsetName(t.charset);
            break;
        case HttpTemplate::Body::Xml:
            r.body = fillTemplate(t.bodyTemplate, values, Escape::Xml, t.charset, &found);
            r.contentType = "text/xml; charset=" + charsetName(t.charset);
            break;
        case HttpTemplate::Body::Json:
            r.body = fillTemplate(t.bodyTemplate, values, Escape::Json, t.charset, &found);
            r.contentType = "application/json; charset=utf-8";
            break;
        }
    }
    if (t.basicAuth)
        r.headers.append({QByteArrayLiteral("Authorization"),
                          "Basic " + (values.value(QStringLiteral("kullanici")) + QLatin1Char(':') +
                                      values.value(QStringLiteral("parola")))
                                         .toUtf8()
                                         .toBase64()});
    if (!found.isEmpty()) {
        if (problem)
            *problem = found;
        return std::nullopt;
    }
    return r;
}

} // namespace messaging
