/*
 * Turns database values into the texts the trail shows, and moves lists of changed columns to and
 * from one compact JSON text. Whether a text is null matters throughout: valueText() gives a null
 * QString for NULL, packColumns() then leaves the key out, and unpackColumns() leaves the field
 * null again. columnChange() sets none of the three flags and does not consult isSecretColumn(),
 * so its caller has to ask that first and keep passwords away from it. blankValues() works on the
 * unpacked list, which has to be packed again to be stored.
 */
#include "audit/TrailValues.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <cmath>

namespace audit {

QString kindText(Kind kind) {
    switch (kind) {
    case Kind::New:
        return QStringLiteral("yeni");
    case Kind::Change:
        return QStringLiteral("değişiklik");
    case Kind::Delete:
        return QStringLiteral("silme");
    case Kind::Read:
        return QStringLiteral("okuma");
    case Kind::Statement:
        return QStringLiteral("konsol");
    }
    // Reached only by a number that is no Kind. With no default label, the compiler can warn when
    // a new Kind has no case.
    return {};
}

QString valueText(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // Whole numbers go out without decimals or grouping: 1500.0 gives "1500", while 1234.5
        // falls through and gives "1.234,5". The finite test and the 1e15 limit keep the cast to
        // qint64 within its range.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        QLocale turkish(QLocale::Turkish, QLocale::Turkey);
        return turkish.toString(d, 'f', QLocale::FloatingPointShortest);
    }
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        return value.toString();
    }
}

ColumnChange columnChange(const QString& column, const QVariant& before, const QVariant& after) {
    // Nothing is compared here: equal values give a ColumnChange too.
    return {column, valueText(before), valueText(after)};
}

bool isSecretColumn(const QString& table, const QString& column) {
    static const QStringList secrets = {QStringLiteral("PAROLA"), QStringLiteral("SIFRE"),
                                        QStringLiteral("WEBPAROLA")};
    // These names count in whatever table they occur, whereas FAX below counts in one table alone.
    if (secrets.contains(column, Qt::CaseInsensitive))
        return true;
    // KOOPERATIF.FAX holds an institution's mail password as older versions stored it.
    return table.compare(QLatin1String("KOOPERATIF"), Qt::CaseInsensitive) == 0 &&
           column.compare(QLatin1String("FAX"), Qt::CaseInsensitive) == 0;
}

// Flags that are false and texts that are null are left out. TUTAR going from NULL to 150 becomes
// [{"c":"TUTAR","n":"150"}].
QString packColumns(const QList<ColumnChange>& columns) {
    QJsonArray list;
    for (const ColumnChange& c : columns) {
        QJsonObject o{{QStringLiteral("c"), c.column}};
        if (c.binary)
            o.insert(QStringLiteral("b"), true);
        if (c.blanked)
            o.insert(QStringLiteral("x"), true);
        if (c.secret)
            o.insert(QStringLiteral("s"), true);
        if (!c.before.isNull())
            o.insert(QStringLiteral("o"), c.before);
        if (!c.after.isNull())
            o.insert(QStringLiteral("n"), c.after);
        list.append(o);
    }
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

QList<ColumnChange> unpackColumns(const QString& packed) {
    QList<ColumnChange> out;
    const QJsonDocument doc = QJsonDocument::fromJson(packed.toUtf8());
    // Text that cannot be parsed, an empty one included, gives a null document and ends here as
    // well.
    if (!doc.isArray())
        return out;
    for (const QJsonValue& v : doc.array()) {
        const QJsonObject o = v.toObject();
        ColumnChange c;
        c.column = o.value(QStringLiteral("c")).toString();
        c.binary = o.value(QStringLiteral("b")).toBool();
        c.blanked = o.value(QStringLiteral("x")).toBool();
        c.secret = o.value(QStringLiteral("s")).toBool();
        // A missing key leaves the text null, so NULL survives the round trip. A value that is not
        // a string becomes an empty text, not a null one.
        if (o.contains(QStringLiteral("o")))
            c.before = o.value(QStringLiteral("o")).toString(QStringLiteral(""));
        if (o.contains(QStringLiteral("n")))
            c.after = o.value(QStringLiteral("n")).toString(QStringLiteral(""));
        out.append(c);
    }
    return out;
}

bool blankValues(QList<ColumnChange>& columns, const std::function<bool(const QString& column)>& personal) {
    bool any = false;
    for (ColumnChange& c : columns) {
        // Columns with nothing to blank are passed over, so a second run over the same list
        // returns false and changes nothing.
        if (!personal(c.column) || (c.before.isNull() && c.after.isNull()))
            continue;
        c.before = QString();
        c.after = QString();
        c.blanked = true;
        any = true;
    }
    return any;
}

} // namespace audit
