/*
 * Turns variant values into Turkish display text, reads typed Turkish numbers back into doubles,
 * and builds the Turkish messages that explain refused input. Display goes through formatValue,
 * which picks a helper by the requested Format or, for Auto, by the type stored in the variant.
 * Typing goes through readTypedNumber, which reports empty, unreadable and valid input as separate
 * results. The only state is constant: a date pattern and two locale objects built on first use.
 */
#include "ui/Formats.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>
#include <algorithm>
#include <cmath>

namespace ui {

namespace {
const QLocale& turkish() {
    static const QLocale locale(QLocale::Turkish, QLocale::Turkey);
    return locale;
}

// Same decimal comma as turkish() but no thousands dots: 1250.5 with two decimals gives "1250,50"
// here and "1.250,50" there.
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
    // Integers never pass through double, which would lose digits above 2^53. Unsigned 64-bit
    // values get their own branch because their upper half does not fit in a signed one.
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
    // Six fixed decimals guarantee a comma in the text, so trimming zeros stops there and cannot
    // eat into the whole part: 2.5 goes from "2,500000" to "2,5". When nothing is left after the
    // comma, the comma goes too, so 0.0000001 ends as "0".
    QString text = ungrouped().toString(d, 'f', 6);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(ungrouped().decimalPoint()))
        text.chop(1);
    return text;
}

// Drops the time of a date-time. Text that converts to no valid date is shown as it stands instead
// of vanishing.
QString date(const QVariant& value) {
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date().toString(kDate);
    const QDate d = value.toDate();
    return d.isValid() ? d.toString(kDate) : plainText(value);
}
} // namespace

// Goes by the stored type, not the content: text such as "12" is not numeric, and neither is a
// bool, which isChecked therefore tests separately.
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
    const QString shown = turkish().toString(roundedToKurus(amount), 'f', 2);
    return currency.isEmpty() ? shown : shown + QLatin1Char(' ') + currency;
}

QString moneyEditText(double amount) {
    return ungrouped().toString(roundedToKurus(amount), 'f', 2);
}

namespace {
// True for empty text as well, which lets readTypedNumber accept a missing whole part or fraction.
// Only ASCII digits pass; QChar::isDigit would also let in digits of other scripts.
bool allDigits(const QString& text) {
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}
} // namespace

// Writes *value only when it returns Number, so callers must check the result first. The comma is
// the decimal sign and dots may only group thousands: "1.250,5" gives 1250.5, while "1.25" is
// refused rather than taken as 1.25 or 125.
TypedNumber readTypedNumber(const QString& text, double* value) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return TypedNumber::Empty;
    const bool negative = t.startsWith(QLatin1Char('-'));
    const QString body = negative ? t.mid(1) : t;
    const qsizetype comma = body.indexOf(QLatin1Char(','));
    if (comma != body.lastIndexOf(QLatin1Char(',')))
        return TypedNumber::NotANumber;
    const QString whole = comma < 0 ? body : body.left(comma);
    const QString fraction = comma < 0 ? QString() : body.mid(comma + 1);
    QString digits = whole;
    if (whole.contains(QLatin1Char('.'))) {
        // Thousands in groups of three after a first group of one to three digits ("1.250").
        const QStringList groups = whole.split(QLatin1Char('.'));
        const QString& lead = groups.first();
        // A leading zero is refused only when dots are present: "0.250" looks like a decimal
        // fraction and must not become 250, but "0250" is read as 250.
        if (lead.isEmpty() || lead.size() > 3 || lead.startsWith(QLatin1Char('0')))
            return TypedNumber::NotANumber;
        for (qsizetype i = 1; i < groups.size(); ++i)
            if (groups.at(i).size() != 3)
                return TypedNumber::NotANumber;
        digits = groups.join(QString());
    }
    // One side of the comma may be empty, not both: ",5" is 0.5 and "5," is 5, but "," and a lone
    // "-" are refused. Letters inside a group, as in "1.abc", pass the size check above and are
    // caught here.
    if ((digits.isEmpty() && fraction.isEmpty()) || !allDigits(digits) || !allDigits(fraction))
        return TypedNumber::NotANumber;
    bool ok = false;
    // The C locale expects a point, so the number is reassembled from the checked digits. A run of
    // digits too long for a double fails the test below. The sign is applied last, and "-0" yields
    // plain 0.
    const double v = QLocale::c().toDouble((digits.isEmpty() ? QStringLiteral("0") : digits) +
                                               (fraction.isEmpty() ? QString() : QLatin1Char('.') + fraction),
                                           &ok);
    if (!ok || !std::isfinite(v))
        return TypedNumber::NotANumber;
    *value = negative && v != 0 ? -v : v;
    return TypedNumber::Number;
}

QString quotedStart(const QString& text, int length) {
    if (text.size() <= length)
        return text;
    // If the last kept unit is the first half of a surrogate pair, the cut moves back by one. The
    // ellipsis comes on top, so the result can be length + 1 units long.
    qsizetype cut = length;
    if (cut > 0 && text.at(cut - 1).isHighSurrogate())
        --cut; // never half a character
    return text.left(cut) + QChar(0x2026);
}

QString notANumberText(const QString& caption, const QString& typed, bool decimals) {
    const QString how = decimals ? QStringLiteral("Sayıyı rakamlarla, kesirini virgülle ayırarak yazınız "
                                                  "(örneğin 1250,50).")
                                 : QStringLiteral("Sayıyı yalnızca rakamlarla yazınız (örneğin 18).");
    // Passing all texts in one arg call replaces the markers in a single pass, so a "%3" typed by
    // the user stays as typed.
    return QStringLiteral("\"%1\" alanına yazılan \"%2\" bir sayı değil. %3")
        .arg(caption, quotedStart(typed), how);
}

QString notWholeText(const QString& caption, const QString& typed) {
    return QStringLiteral("\"%1\" alanına tam sayı yazılır; yazılan \"%2\" kaydedilemez.")
        .arg(caption, quotedStart(typed));
}

// The limit is shown as a grouped whole number and used for both ends: 32767 reads "32.767" and
// "-32.767". It must fit in a qlonglong, and any fraction is dropped.
QString tooLargeText(const QString& caption, const QString& typed, double limit) {
    return QStringLiteral("\"%1\" alanına yazılan \"%2\" bu alana sığmaz: en çok %3, en az -%3 "
                          "yazılabilir.")
        .arg(caption, quotedStart(typed), turkish().toString(qlonglong(limit)));
}

// Numbers count as checked when nonzero, text only when it is "true" in any letter case, so the
// text "1" is unchecked.
bool isChecked(const QVariant& value) {
    if (value.typeId() == QMetaType::Bool || isNumeric(value))
        return value.toDouble() != 0;
    return plainText(value).trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

// Null gives empty text before any conversion, so an empty column does not show as 0. An explicit
// format converts where Auto does not: the text "007" shows as "7" under Number and stays "007"
// under Auto.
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
        // A check value has no text form; its state comes from isChecked.
        return {};
    case Format::Auto:
        break;
    }
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(kDate);
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm"));
    case QMetaType::QDateTime:
        // Auto keeps the time of a date-time, unlike Format::Date.
        return value.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    default:
        return isNumeric(value) ? number(value) : plainText(value);
    }
}

// The typed text is inserted last, so percent signs in it are not taken for markers. The length
// reported is that of the full text, although only its start is quoted.
QString tooLongText(const QString& caption, int limit, const QString& text) {
    return QStringLiteral("\"%1\" alanına en fazla %2 karakter girilebilir; girilen metin %3 karakter "
                          "(\"%4\").")
        .arg(caption)
        .arg(limit)
        .arg(text.size())
        .arg(quotedStart(text));
}

} // namespace ui
