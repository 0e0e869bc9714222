#include "reports/ValueFormat.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>

namespace reports {

namespace {
const QLocale& turkish() {
    static const QLocale locale(QLocale::Turkish, QLocale::Turkey);
    return locale;
}

QString plainText(const QVariant& value) {
    // Text blobs arrive as UTF-8 bytes.
    if (value.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(value.toByteArray());
    return value.toString();
}

QString number(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return QString::number(value.toLongLong());
    default:
        break;
    }
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (!ok)
        return plainText(value);
    // Customer numbers and counts live in float columns: print them without a fraction.
    if (std::abs(d) < 1e15 && d == std::trunc(d))
        return QString::number(static_cast<long long>(d));
    QString text = turkish().toString(d, 'f', 6);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(turkish().decimalPoint()))
        text.chop(1);
    return text;
}

QString date(const QVariant& value) {
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date().toString(QStringLiteral("dd.MM.yyyy"));
    const QDate d = value.toDate();
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : plainText(value);
}
} // namespace

QString formatMoney(double amount) {
    return turkish().toString(amount, 'f', 2) + QStringLiteral(" TL");
}

QString formatValue(const QVariant& value, Format format) {
    if (value.isNull() || !value.isValid())
        return {};
    switch (format) {
    case Format::Text:
        return plainText(value);
    case Format::Number:
        return number(value);
    case Format::Money: {
        bool ok = false;
        const double d = value.toDouble(&ok);
        return ok ? formatMoney(d) : plainText(value);
    }
    case Format::Date:
        return date(value);
    }
    return plainText(value);
}

} // namespace reports
