#include "ui/Formats.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

namespace ui {

namespace {
const QLocale& turkish() {
    static const QLocale locale(QLocale::Turkish, QLocale::Turkey);
    return locale;
}

QString plainNumber(const QVariant& v) {
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return turkish().toString(v.toDouble(), 'f', QLocale::FloatingPointShortest);
    return turkish().toString(v.toLongLong());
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

QString formatValue(const QVariant& value, Format format) {
    if (!value.isValid() || value.isNull())
        return {};
    switch (format) {
    case Format::Money:
        return turkish().toString(value.toDouble(), 'f', 2) + QStringLiteral(" TL");
    case Format::Number:
        return plainNumber(value);
    case Format::Date:
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case Format::Time:
        return value.toTime().toString(QStringLiteral("HH:mm"));
    case Format::Text:
        return value.toString();
    case Format::Auto:
        break;
    }
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    default:
        return isNumeric(value) ? plainNumber(value) : value.toString();
    }
}

double parseNumber(const QString& text, bool* ok) {
    QString t = text.trimmed();
    if (t.endsWith(QStringLiteral("TL")))
        t = t.chopped(2).trimmed();
    return turkish().toDouble(t, ok);
}

} // namespace ui
