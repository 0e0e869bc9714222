#pragma once
#include "schema/Schema.h"

#include <QSqlDatabase>
#include <QStringList>
#include <vector>

namespace schematest {

enum class Scope {
    ListedTables,  // only the tables passed in are looked at
    WholeDatabase, // user tables of the database that are not passed in are differences too
};

enum class ColumnOrder {
    Checked, // the stored order must be the declared one (a database built by the creation)
    Ignored, // columns added later by ALTER TABLE stand at the end of their table
};

// Compares what the server's system tables hold with the declarations: for each table its columns
// (stored order, type, sub-type, character length, character set, collation, null flag), its
// indexes (names, columns in order, uniqueness, direction) and its primary and unique keys.
// extraIndexes are indexes on those tables that the declarations keep apart (the program's own).
// Returns one line of text per difference, empty when the database matches.
QStringList catalogDifferences(QSqlDatabase db, const std::vector<schema::Table>& tables,
                               const std::vector<schema::OwnIndex>& extraIndexes, Scope scope,
                               ColumnOrder order = ColumnOrder::Checked);

// The full schema: stored tables, own tables, own indexes, and nothing else in the database.
QStringList fullSchemaDifferences(QSqlDatabase db, ColumnOrder order = ColumnOrder::Checked);

// The columns of one table as the server holds them, in stored order, each with its type in the
// words the differences use ("VARCHAR(25) WIN1254 PXW_TURK", "BLOB SUB_TYPE 0", "FLOAT NOT NULL").
struct LiveColumn {
    QString name;
    QString type;
};
QList<LiveColumn> liveColumns(QSqlDatabase db, const QString& table);

// One index as the server holds it: "TABLE (COL1, COL2)" followed by " UNIQUE" and " DESCENDING"
// where they apply; empty when there is no such index.
QString liveIndex(QSqlDatabase db, const QString& name);

} // namespace schematest
