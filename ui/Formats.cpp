/*
 * Turns stored values into the text shown to the user. formatValue() answers null and invalid
 * values with an empty text, then picks a helper by the requested format or, for Auto, by the
 * value's own type. Money goes through the grouped Turkish locale, fractions of plain numbers
 * through the ungrouped one. The number and date helpers fall back to the plain text when a value
 * does not convert, so unexpected content stays visible.
 */
#include "ui/Formats.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>
#include <cmath>

namespace ui {

namespace {
const QLocale& turkish() {
    static const QLocale locale(QLocale::Turkish, QLocale::Turkey);
    return locale;
}

const QLocale& ungrouped() {
    static const QLocale locale = [] {
        QLocale l(QLocale::Turkish, QLocale::Turkey);
        l.setNumberOptions(QLocale::OmitGroupSeparator);
        return l;
    }();
    return locale;
}

const QString kDate = QStringLiteral("dd.MM.yyyy");

QString plainText(const QVariant& value) {
    // Text blobs arrive as UTF-8 bytes.
    if (value.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(value.toByteArray());
    return value.toString();
}

QString number(const QVariant& value) {
    const bool fraction = value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
    // Integers never pass through double, which would round 64-bit values beyond 2^53.
    if (isNumeric(value) && !fraction)
        return value.typeId() == QMetaType::ULongLong ? QString::number(value.toULongLong())
                                                      : QString::number(value.toLongLong());
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (!ok)
        return plainText(value);
    // Customer numbers and counts live in float columns: they show without a fraction.
    if (std::abs(d) < 1e15 && d == std::trunc(d))
        return QString::number(static_cast<long long>(d));
    // 1234.5 becomes "1234,500000", then "1234,5". The loop stops at the decimal comma, so zeros
    // of the whole part survive; a fraction too small for six decimals leaves "0,", and the comma
    // goes next.
    QString text = ungrouped().toString(d, 'f', 6);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(ungrouped().decimalPoint()))
        text.chop(1);
    return text;
}

QString date(const QVariant& value) {
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date().toString(kDate);
    const QDate d = value.toDate();
    // A text that does not parse as a date is shown as it stands, not as a blank.
    return d.isValid() ? d.toString(kDate) : plainText(value);
}
} // namespace

bool isNumeric(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

QString formatMoney(double amount, const QString& currency) {
    const QString shown = turkish().toString(amount, 'f', 2);
    return currency.isEmpty() ? shown : shown + QLatin1Char(' ') + currency;
}

bool isChecked(const QVariant& value) {
    // Bool is tested separately because isNumeric() does not count it as a number.
    if (value.typeId() == QMetaType::Bool || isNumeric(value))
        return value.toDouble() != 0;
    return plainText(value).trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

QString formatValue(const QVariant& value, Format format) {
    if (!value.isValid() || value.isNull())
        return {};
    switch (format) {
    case Format::Money: {
        bool ok = false;
        const double d = value.toDouble(&ok);
        return ok ? formatMoney(d) : plainText(value);
    }
    case Format::Number:
        return number(value);
    case Format::Date:
        return date(value);
    case Format::Time:
        return value.toTime().toString(QStringLiteral("HH:mm"));
    case Format::Text:
        return plainText(value);
    case Format::Check:
        return {};
    case Format::Auto:
        break;
    }
    // Auto keeps the time of a date-time, which Format::Date drops, and leaves numeric text
    // unparsed, which Format::Number would convert.
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(kDate);
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    default:
        return isNumeric(value) ? number(value) : plainText(value);
    }
}

} // namespace ui
