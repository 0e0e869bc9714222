/*
 * Measures a message text in units of the SMS alphabet and words the result for the user.
 * smsTextInfo walks the text once and fills an SmsTextInfo; smsTextInfoLine turns that into the
 * status line, and unsupportedQuestion asks about the characters it collected. Nothing is kept
 * between calls.
 */
#include "messaging/SmsText.h"

#include <QStringView>

namespace messaging {

namespace {
// The GSM 03.38 default alphabet (one unit each) and its extension table (two units each).
const QString kBasic = QStringLiteral(
    "@£$¥èéùìòÇ\nØø\rÅåΔ_ΦΓΛΩΠΨΣΘΞÆæßÉ !\"#¤%&'()*+,-./0123456789:;<=>?¡ABCDEFGHIJKLMNOPQRSTUVWXYZ"
    "ÄÖÑÜ§¿abcdefghijklmnopqrstuvwxyzäöñüà");
const QString kExtension = QStringLiteral("^{}\\[~]|€\f") + QStringLiteral("ĞğİıŞşç");
} // namespace

SmsTextInfo smsTextInfo(const QString& sent) {
    SmsTextInfo info;
    for (qsizetype i = 0; i < sent.size(); ++i) {
        const QChar c = sent.at(i);
        // An emoji takes two UTF-16 units but counts as one, since it arrives as a single "?"; a
        // lone surrogate falls through to the last branch.
        if (c.isHighSurrogate() && i + 1 < sent.size() && sent.at(i + 1).isLowSurrogate()) {
            const QString pair = sent.mid(i, 2);
            if (!info.unsupported.contains(pair))
                info.unsupported += pair;
            ++info.length;
            ++i;
        } else if (kBasic.contains(c)) {
            ++info.length;
        } else if (kExtension.contains(c)) {
            info.length += 2;
        } else {
            if (!info.unsupported.contains(c))
                info.unsupported += c;
            ++info.length;
        }
    }
    // The division rounds up: 160 units give 1 part, 161 give 313 / 153 = 2, 306 still give 2 and
    // 307 give 3.
    info.parts = info.length == 0 ? 0 : info.length <= 160 ? 1 : (info.length + 152) / 153;
    return info;
}

QString smsTextInfoLine(const SmsTextInfo& info) {
    QString line = QStringLiteral("Uzunluk: %1 karakter · %2 SMS").arg(info.length).arg(info.parts);
    if (!info.unsupported.isEmpty())
        line += QStringLiteral(" · SMS alfabesinde olmayan karakterler: %1 (alıcıya \"?\" olarak ulaşır)")
                    .arg(info.unsupported);
    return line;
}

QString unsupportedQuestion(const QString& unsupported) {
    return QStringLiteral(
               "Mesajda SMS ile taşınamayan karakterler var: %1\rBu karakterler alıcıya \"?\" olarak "
               "ulaşır. Mesaj yine de gönderilsin mi?")
        .arg(unsupported);
}

} // namespace messaging
