/*
 * Runs console text in a unit of work and collects what came back: a statement's result with its
 * trail entry, or a later page of a query without one. Both use the same row reader, and a page is
 * fetched from the query's start because no cursor outlives its unit. The result is filled before
 * the unit commits, so it counts only when the outcome is a success.
 */
#include "console/ConsoleStore.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace console {

namespace {
void readRows(QSqlQuery& q, qint64 skip, int pageRows, StatementResult* out) {
    out->returnsRows = true;
    out->skipped = skip;
    const QSqlRecord record = q.record();
    const int width = record.count();
    out->columns.clear();
    for (int i = 0; i < width; ++i)
        out->columns.append(record.fieldName(i));
    for (qint64 i = 0; i < skip && q.next(); ++i) {
    }
    while (out->rows.size() < pageRows && q.next()) {
        db::Row row;
        row.reserve(width);
        for (int i = 0; i < width; ++i)
            row.append(q.value(i));
        out->rows.append(std::move(row));
    }
    // One row past a full page is fetched to learn whether more follow: with pages of 500, a query
    // of 500 rows gives false and one of 501 gives true.
    out->more = out->rows.size() == pageRows && q.next();
    // A fetch that fails ends the rows early; it must not pass for the whole answer.
    if (q.lastError().type() != QSqlError::NoError)
        throw db::failureFor(q.lastError());
}
} // namespace

db::Outcome runStatement(QSqlDatabase db, const QString& text, int pageRows, const audit::Actor& actor,
                         StatementResult* out) {
    return db::runUnit(db, [&](db::Work& w) {
        *out = {};
        QSqlQuery q = w.exec(text);
        // numRowsAffected() is -1 when the driver cannot tell the number; that is stored as 0.
        if (q.isSelect())
            readRows(q, 0, pageRows, out);
        else
            out->affected = std::max(0, q.numRowsAffected());
        audit::recordStatement(w, actor, text, int(out->returnsRows ? out->rows.size() : out->affected));
    });
}

db::Outcome readPage(QSqlDatabase db, const QString& text, qint64 skip, int pageRows, StatementResult* out) {
    return db::runUnit(db, [&](db::Work& w) {
        *out = {};
        QSqlQuery q = w.exec(text);
        readRows(q, skip, pageRows, out);
    });
}

ui::ExportQuery exportQuery(const QString& text, const QStringList& columns) {
    ui::ExportQuery q;
    q.sql = text;
    // As a derived table the query is counted by the rows it returns, after its own grouping.
    q.countSql = QStringLiteral("SELECT COUNT(*) FROM (") + text + QStringLiteral(") d");
    for (const QString& c : columns)
        q.columns.append({c});
    return q;
}

} // namespace console
