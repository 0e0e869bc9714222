/*
 * Looks up tables, columns, indexes, triggers and column types in Firebird's system tables,
 * through the caller's unit of work. Most checks count matching rows with counted, while hasColumn
 * fetches the table's column names and compares them itself. Names are upper-cased before they are
 * bound, so callers may pass them in either case.
 */
#include "schema/Catalogue.h"

namespace schema {

namespace {
bool counted(db::Work& w, const QString& sql, const db::Params& params) {
    return w.scalar(sql, params).toInt() > 0;
}
} // namespace

bool hasTable(db::Work& w, const QString& table) {
    return counted(w, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?"),
                   {table.toUpper()});
}

bool hasColumn(db::Work& w, const QString& table, const QString& column) {
    // Compared in any case: an old file may hold a column created with a quoted lower-case name.
    const QList<db::Row> rows = w.rows(
        QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ?"),
        {table.toUpper()});
    // The TRIM in the query matters: system names come padded with blanks, and a padded name would
    // not equal the bare one.
    for (const db::Row& r : rows)
        if (r.value(0).toString().compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool hasIndex(db::Work& w, const QString& index) {
    return counted(w, QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = ?"),
                   {index.toUpper()});
}

bool hasTrigger(db::Work& w, const QString& trigger) {
    return counted(w, QStringLiteral("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = ?"),
                   {trigger.toUpper()});
}

// The type is stored with the column's domain in RDB$FIELDS, hence the join. Unlike hasColumn,
// this finds only columns stored in upper case; a missing column also gives false.
bool isSinglePrecision(db::Work& w, const QString& table, const QString& column) {
    constexpr int kFloat = 10; // RDB$FIELD_TYPE of FLOAT
    return counted(w,
                   QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS r JOIN RDB$FIELDS f ON "
                                  "f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE WHERE r.RDB$RELATION_NAME = ? AND "
                                  "r.RDB$FIELD_NAME = ? AND f.RDB$FIELD_TYPE = ?"),
                   {table.toUpper(), column.toUpper(), kFloat});
}

} // namespace schema
