/*
 * Reads and writes the consent options through the Settings object the caller passes, with a
 * built-in fallback text for each read, and keeps no state of its own.
 */
#include "consent/ConsentSettings.h"

#include "session/Settings.h"

namespace consent {

// Only the word true counts, in any case and with spaces around it: " True " gives true, while "1"
// or "evet" gives false.
bool unknownIncluded(const Settings& s) {
    return s.value(QString::fromLatin1(kUnknownIncludedKey), QStringLiteral("false")).trimmed().toLower() ==
           QStringLiteral("true");
}

void setUnknownIncluded(Settings& s, bool included) {
    s.setValue(QString::fromLatin1(kUnknownIncludedKey),
               included ? QStringLiteral("true") : QStringLiteral("false"));
}

QString defaultRefusalText() {
    return QStringLiteral("Ticari ileti almak istemiyorsanız merkezimizi arayarak RET bildirebilirsiniz.");
}

QString refusalText(const Settings& s) {
    return s.value(QString::fromLatin1(kRefusalTextKey), defaultRefusalText());
}

QString healthFormVersion(const Settings& s) {
    return s.value(QString::fromLatin1(kHealthFormVersionKey), QStringLiteral("1.0"));
}

QString retentionPeriod(const Settings& s) {
    return s.value(QString::fromLatin1(kRetentionKey),
                   QStringLiteral("hizmet ilişkimizin sona ermesinden itibaren 10 (on) yıl"));
}

} // namespace consent
