/*
 * Turns an account, a text and a phone number into the request body of a built-in gateway, and
 * holds the text cleaning done beforehand. A loosely written account type is folded to plain
 * capitals and matched to a Gateway, which then selects the key, path, name and request layout.
 * buildRequest puts the number into the gateway's form and hands over to the matching layout
 * function, where values are escaped while the markup around them is literal. Nothing here keeps
 * state between calls or runs smsSafeText on the text, so the caller supplies the day and a text
 * that is already cleaned.
 */
#include "messaging/SmsRequests.h"

#include "messaging/MobileNumber.h"
#include "session/Tdm.h"
#include "ui/TextRules.h"

namespace messaging {

QString gatewayKey(Gateway gateway) {
    // There is no default label, so a compiler can warn when a new enumerator has no case; the
    // return after the switch serves values outside the enum.
    switch (gateway) {
    case Gateway::Cmfcell:
        return QStringLiteral("cmfcell");
    case Gateway::Mobilus:
        return QStringLiteral("mobilus");
    case Gateway::Netgsm:
        return QStringLiteral("netgsm");
    case Gateway::Generic:
        return QStringLiteral("genel");
    }
    return {};
}

QString gatewayPath(Gateway gateway) {
    switch (gateway) {
    case Gateway::Cmfcell:
        return QStringLiteral("/httppost/requestxml.aspx");
    case Gateway::Mobilus:
        return QStringLiteral("/com.mobilus");
    case Gateway::Netgsm:
        return QStringLiteral("/xmlbulkhttppost.asp");
    case Gateway::Generic:
        break;
    }
    return {};
}

QString gatewayName(Gateway gateway) {
    switch (gateway) {
    case Gateway::Cmfcell:
        return QStringLiteral("CMFCell");
    case Gateway::Mobilus:
        return QStringLiteral("Mobilus");
    case Gateway::Netgsm:
        return QStringLiteral("NetGSM");
    case Gateway::Generic:
        return QStringLiteral("Genel HTTP");
    }
    return {};
}

std::optional<Gateway> gatewayForType(const QString& accountType) {
    // Folding after upper-casing turns the dotted capital İ into I, which is why the comparisons
    // below use plain letters. "Kaynak Sms" becomes "KAYNAK SMS" and, without its blank,
    // "KAYNAKSMS".
    QString key = FoldTurkishLetters(ui::upperTurkish(accountType));
    key.remove(QLatin1Char(' '));
    if (key == QLatin1String("CMFCELL"))
        return Gateway::Cmfcell;
    if (key == QLatin1String("MOBILDEV") || key == QLatin1String("MOBILUS"))
        return Gateway::Mobilus;
    if (key == QLatin1String("KAYNAKSMS") || key == QLatin1String("NETGSM"))
        return Gateway::Netgsm;
    if (key == QLatin1String("GENELHTTP") || key == QLatin1String("GENEL") || key == QLatin1String("HTTP"))
        return Gateway::Generic;
    return std::nullopt;
}

QString unknownTypeMessage(const QString& accountType) {
    return QStringLiteral(
               "Sms hesabının tipi (\"%1\") bilinen bir Sms sunucusunu belirtmiyor; hiçbir mesaj "
               "gönderilmedi.\r\"Sms Hesap Tanım\" ekranında \"Sms Tipi\" olarak CMFCELL, MOBİLDEV, "
               "KAYNAKSMS ya da GENEL HTTP seçiniz.")
        .arg(accountType);
}

QString trimBlanks(const QString& text) {
    qsizetype from = 0, to = text.size();
    // from and to bound a half-open range. For "  ab " they stop at 2 and 4, so two characters are
    // taken; for a text of blanks only, from reaches to and the result is empty. A no-break space
    // (U+00A0) lies above the limit and stays.
    while (from < to && text.at(from).unicode() <= 0x20)
        ++from;
    while (to > from && text.at(to - 1).unicode() <= 0x20)
        --to;
    return text.mid(from, to - from);
}

QString FoldTurkishLetters(const QString& text) {
    static const char16_t kLetters[][2] = {{u'Ş', u'S'}, {u'Ç', u'C'}, {u'Ö', u'O'}, {u'Ü', u'U'},
                                           {u'Ğ', u'G'}, {u'İ', u'I'}, {u'ü', u'u'}, {u'ç', u'c'},
                                           {u'ö', u'o'}, {u'ğ', u'g'}, {u'ı', u'i'}, {u'ş', u's'}};
    QString out = trimBlanks(text);
    // The replacements are plain letters that are not themselves in the left column, so the order
    // of the pairs does not matter. Digits, punctuation and other letters stay as they are.
    for (const auto& pair : kLetters)
        out = Tdm::ReplaceAll(out, QString(QChar(pair[0])), QString(QChar(pair[1])));
    return out;
}

QString smsSafeText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        // A complete surrogate pair is copied in one step and ++i passes over its second half.
        // Otherwise the next round would see that half alone and drop it, leaving a broken
        // character in the text.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
        } else if (u == u'\n' || u == u'\r') {
            // Carriage return and line feed are copied one by one, so a CR LF pair stays two
            // characters.
            out += c;
        } else if (u == u'\t') {
            out += QLatin1Char(' ');
        } else if (u < 0x20 || (u >= 0x7F && u < 0xA0) || c.isSurrogate() || u == 0xFFFE || u == 0xFFFF) {
            continue;
        } else {
            out += c;
        }
    }
    return out;
}

QString xmlText(const QString& value) {
    QString out;
    out.reserve(value.size());
    // The value is walked once, so the "&" of a reference just written is not escaped again:
    // "a<b&c" gives "a&lt;b&amp;c". Quotation marks stay as they are, which suits element content
    // but not an attribute value.
    for (const QChar c : value) {
        if (c == QLatin1Char('&'))
            out += QStringLiteral("&amp;");
        else if (c == QLatin1Char('<'))
            out += QStringLiteral("&lt;");
        else if (c == QLatin1Char('>'))
            out += QStringLiteral("&gt;");
        else
            out += c;
    }
    return out;
}

QString cdataText(const QString& value) {
    QString out = value;
    // The first section ends after "]]" and the next one starts with ">". "a]]>b" becomes
    // "a]]]]><![CDATA[>b", which an XML reader joins back to "a]]>b".
    return out.replace(QStringLiteral("]]>"), QStringLiteral("]]]]><![CDATA[>"));
}

QString shortDate(const QDate& date) {
    // Day and month have two digits, so 5 March 2024 gives "05.03.2024"; an invalid date gives an
    // empty string.
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

namespace {
// Only the value is escaped. The name goes into both tags unchanged, so it must be a valid Latin-1
// tag name.
QString element(const char* name, const QString& value) {
    const QString n = QString::fromLatin1(name);
    return QLatin1Char('<') + n + QLatin1Char('>') + xmlText(value) + QStringLiteral("</") + n +
           QLatin1Char('>');
}
// User "ali" with client "77" logs in as "ali-77". The hyphen is written even when the client is
// empty.
QString userName(const SmsAccount& a) {
    return element("UserName", a.user + QLatin1Char('-') + a.client);
}
} // namespace

QString cmfcellRequest(const SmsAccount& account, const QString& text, const QString& number) {
    return QStringLiteral("<MainmsgBody>") + userName(account) + element("PassWord", account.password) +
           QStringLiteral("<Action>1</Action><Messages><Message>") + element("Mesgbody", text) +
           element("Number", number) +
           QStringLiteral("</Message></Messages><Originator></Originator><SDate></SDate></MainmsgBody>");
}

// Unlike the Cmfcell layout, this one has Action 0, no Messages wrapper, and the tag Numbers
// instead of Number, so the two are not interchangeable.
QString mobilusRequest(const SmsAccount& account, const QString& text, const QString& number) {
    return QStringLiteral("<MainmsgBody>") + userName(account) + element("PassWord", account.password) +
           QStringLiteral("<Action>0</Action>") + element("Mesgbody", text) + element("Numbers", number) +
           QStringLiteral("<Originator></Originator><SDate></SDate></MainmsgBody>");
}

// The client travels as msgheader here instead of being joined to the user name. The text goes
// through cdataText, not xmlText, because references are not decoded inside a CDATA section. The
// period ends on the following day, also across a month end: 31.01 is followed by 01.02.
QString netgsmRequest(const SmsAccount& account, const QString& text, const QString& number,
                      const QDate& today) {
    return QStringLiteral("<mainbody><header><company>NETGSM</company>") + element("usercode", account.user) +
           element("password", account.password) + element("startdate", shortDate(today)) +
           element("stopdate", shortDate(today.addDays(1))) + QStringLiteral("<type>1:n</type>") +
           element("msgheader", account.client) + QStringLiteral("</header><body><msg><![CDATA[") +
           cdataText(text) + QStringLiteral("]]></msg>") + element("no", number) +
           QStringLiteral("</body></mainbody>");
}

QString buildRequest(Gateway gateway, const SmsAccount& account, const QString& text, const QString& mobile,
                     const QDate& today) {
    // The layout functions write the number as they get it, so the conversion to the gateway's
    // form has to happen before them.
    const QString number = gatewayNumber(gateway, mobile);
    switch (gateway) {
    case Gateway::Cmfcell:
        return cmfcellRequest(account, text, number);
    case Gateway::Mobilus:
        return mobilusRequest(account, text, number);
    case Gateway::Netgsm:
        return netgsmRequest(account, text, number, today);
    case Gateway::Generic:
        break;
    }
    return {};
}

} // namespace messaging
