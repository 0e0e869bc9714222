#pragma once
#include "audit/Trail.h"
#include "db/UnitOfWork.h"
#include "ui/ListExport.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace console {

// Rows of a query shown at a time under the console's editor.
inline constexpr int kPageRows = 500;

// What a statement of the console did.
struct StatementResult {
    bool returnsRows = false; // a query: its rows are in columns / rows
    QStringList columns = {};
    QList<db::Row> rows = {}; // the page read
    qint64 skipped = 0;       // rows before the page
    bool more = false;        // the query returns rows after the page
    qint64 affected = 0;      // rows a writing statement touched
};

// Runs the statement exactly as typed, in one unit of work of its own on db, and commits it. A
// statement the server refuses rolls back with the server's text in the outcome and changes
// nothing. A query's first page of rows is read (pageRows, and whether more follow). The statement
// is entered in the trail of changes in its own unit, by actor, with the rows it touched (a query: the
// rows of its first page), so a committed statement never lacks its entry.
db::Outcome runStatement(QSqlDatabase db, const QString& text, int pageRows, const audit::Actor& actor,
                         StatementResult* out);

// The page of a query after its first `skip` rows: the query is run again, as typed, in a unit of
// its own.
db::Outcome readPage(QSqlDatabase db, const QString& text, qint64 skip, int pageRows, StatementResult* out);

// The export of every row a query returns, with its own column names as captions.
ui::ExportQuery exportQuery(const QString& text, const QStringList& columns);

} // namespace console
