/*
 * Turns the filled fields of a filter into one WHERE text and its bound values. filterCondition()
 * asks valueOf for each field, drops a condition at its first unfilled one, and rewrites the marks
 * of the rest. Text and values grow side by side, so the marks and the parameters must stay equal
 * in number and order.
 */
#include "ui/FilterConditions.h"

#include "db/Win1254.h"

namespace ui {

bool isFilled(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return false;
    if (value.typeId() == QMetaType::QString)
        return !value.toString().trimmed().isEmpty();
    return true;
}

Condition filterCondition(const QList<FilterCondition>& conditions,
                          const std::function<QVariant(const QString&)>& valueOf) {
    QStringList parts;
    db::Params params;
    for (const FilterCondition& c : conditions) {
        QList<QVariant> values;
        // Stays true for a condition that names no fields, which is therefore added every time.
        bool all = true;
        for (const QString& field : c.fields) {
            const QVariant v = valueOf(field);
            if (!isFilled(v)) {
                all = false;
                break;
            }
            values.append(v.typeId() == QMetaType::QString ? QVariant(v.toString().trimmed()) : v);
        }
        if (!all)
            continue;
        // Each mark in turn takes the next value; a text's mark is cast to the text's length.
        QString sql;
        int next = 0;
        bool unfit = false;
        for (const QChar ch : c.sql) {
            if (ch != QLatin1Char('?') || next >= values.size()) {
                sql += ch;
                continue;
            }
            // BETWEEN ? AND ? with "A1" and "B200" becomes BETWEEN CAST(? AS VARCHAR(2)) AND
            // CAST(? AS VARCHAR(4)).
            const QVariant& v = values.at(next++);
            if (v.typeId() == QMetaType::QString) {
                const QString text = v.toString();
                unfit = unfit || !db::fitsWin1254(text);
                sql += QStringLiteral("CAST(? AS VARCHAR(%1))").arg(std::max<qsizetype>(1, text.size()));
            } else {
                sql += ch;
            }
            params.append(v);
        }
        if (unfit) {
            // next counts the values this condition has appended; they go, since 1 = 0 has no
            // marks.
            params.resize(params.size() - next);
            parts.append(QStringLiteral("1 = 0"));
            continue;
        }
        // Without the parentheses the joining AND would bind tighter than the condition's own OR.
        parts.append(c.fields.size() > 0 && c.sql.contains(QLatin1String(" OR "), Qt::CaseInsensitive)
                         ? QStringLiteral("(") + sql + QStringLiteral(")")
                         : sql);
    }
    return {parts.join(QStringLiteral(" AND ")), params};
}

} // namespace ui
