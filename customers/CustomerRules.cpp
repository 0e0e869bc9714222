/*
 * Handles values that may be NULL, padded or not numeric before they become a header, a refusal or
 * a session number.
 */
#include "customers/CustomerRules.h"

#include "ui/TextRules.h"

namespace customers {

namespace {
bool blank(const QVariant& v) {
    // Spaces alone count as blank, so "  " is refused like NULL.
    return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty();
}
} // namespace

QString customerHeader(const QString& name, const QString& surname) {
    QStringList parts;
    for (const QString& part : {name.trimmed(), surname.trimmed()})
        if (!part.isEmpty())
            parts.append(part);
    return ui::upperTurkish(parts.join(QLatin1Char(' ')));
}

QString missingCardFields(const QVariant& number, const QString& name, const QString& surname) {
    if (blank(number) || blank(name) || blank(surname))
        return QStringLiteral("Lütfen Müşteri No, Adı ve Soyadı Alanını Boş Geçmeyiniz!");
    return {};
}

QString customerIdText(const QVariant& sira) {
    if (!sira.isValid() || sira.isNull())
        return {};
    bool ok = false;
    const double v = sira.toDouble(&ok);
    if (!ok)
        return {};
    // The cast drops any fraction and avoids exponent notation: 12.0 gives "12".
    return QString::number(qint64(v));
}

} // namespace customers
