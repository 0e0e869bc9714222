#pragma once
#include "ui/Dataset.h"

#include <QString>
#include <QStringList>

// The statement a table dataset (ui::Dataset) runs to read its rows: the declared columns and each
// row's record identity, FIRST n rows (0: all) of the condition in the dataset's order. The
// benchmarks run it alone, through plain QtSql, beside the screen that runs it.
inline QString datasetSelect(const ui::DatasetSpec& s, int first, const QString& where) {
    QStringList columns;
    for (const QString& c : s.columns)
        columns << QLatin1Char('"') + c + QLatin1Char('"');
    // What the dataset reads after the columns: RDB$DB_KEY as text and RDB$RECORD_VERSION.
    columns << QStringLiteral("CAST(LEFT(UUID_TO_CHAR(RDB$DB_KEY || X'0000000000000000'), 18) AS "
                              "VARCHAR(18) CHARACTER SET ASCII)")
            << QStringLiteral("RDB$RECORD_VERSION");
    QString sql = QStringLiteral("SELECT ");
    if (first > 0)
        sql += QStringLiteral("FIRST %1 ").arg(first);
    sql += columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM \"") + s.table + QLatin1Char('"');
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    if (!s.orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + s.orderBy;
    return sql;
}
