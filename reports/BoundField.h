/*
 * Resolves a report field's column names to row positions once, in bind, so that BoundField::text
 * can format row after row without looking names up again.
 */
#pragma once
#include "reports/ReportTemplate.h"
#include "reports/ValueFormat.h"

#include <QList>

namespace reports {

// A field with its column names turned into positions in the rows once.
struct BoundField {
    QList<int> indexes;
    Format format = Format::Text;

    QString text(const QVariantList& row) const {
        if (indexes.size() == 1)
            return formatValue(row.value(indexes.first()), format);
        QString out;
        for (int i : indexes) {
            // Empty parts are skipped before the separator is added, so a row with only its second
            // cell filled gets no leading blank.
            const QString part = formatValue(row.value(i), format);
            if (part.isEmpty())
                continue;
            if (!out.isEmpty())
                out += QLatin1Char(' ');
            out += part;
        }
        return out;
    }
};

inline BoundField bind(const ReportData& data, const Field& field) {
    BoundField b;
    b.format = field.format;
    for (const QString& c : field.columns) {
        const int i = data.indexOf(c);
        // A missing column only warns and is left out, so a two-column field goes on printing its
        // other column.
        if (i < 0)
            qWarning("report column %s is not in the data", qPrintable(c));
        else
            b.indexes.append(i);
    }
    return b;
}

} // namespace reports
