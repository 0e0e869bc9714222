#include "messaging/MobileNumber.h"

namespace messaging {

std::optional<QString> mobileNumber(QStringView typed) {
    QString digits;
    bool plus = false;
    for (const QChar c : typed) {
        if (c.isDigit() && c.unicode() < 0x80)
            digits += c;
        else if (c == QLatin1Char('+') && digits.isEmpty() && !plus)
            plus = true;
        else if (!(c.isSpace() || QStringLiteral("-.()/").contains(c)))
            return std::nullopt; // a letter or a sign no phone number holds
    }
    // The country prefix: "+90", "0090", or "90" before a full national number.
    if (plus) {
        if (!digits.startsWith(QLatin1String("90")))
            return std::nullopt; // another country's number
        digits.remove(0, 2);
    } else if (digits.startsWith(QLatin1String("0090"))) {
        digits.remove(0, 4);
    } else if ((digits.startsWith(QLatin1String("90")) && digits.size() == 12) ||
               (digits.startsWith(QLatin1String("900")) && digits.size() == 13)) {
        digits.remove(0, 2); // "90", also before the trunk "0" ("900505 …")
    }
    if (digits.size() == 11 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    if (digits.size() != 10 || !digits.startsWith(QLatin1Char('5')))
        return std::nullopt;
    return digits;
}

QString gatewayNumber(Gateway gateway, const QString& mobile) {
    return gateway == Gateway::Netgsm ? QStringLiteral("90") + mobile : mobile;
}

} // namespace messaging
