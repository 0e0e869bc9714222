/*
 * Asks the Firebird client library for a statement's plan over the attachment Qt already holds:
 * the statement is prepared, its plan read back, and the statement and transaction are released
 * again. A failure ends as an empty string, with the text in *error when the caller passed one.
 */
#include "db/QueryPlan.h"

#include "db/FbClient.h"

#include <QSqlDriver>
#include <QVariant>
#include <ibase.h>

namespace db {

QString queryPlan(const QSqlDatabase& db, const QString& sql, QString* error) {
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return QString();
    };
    // A missing driver, or one whose handle is of another type, fails the same check as a closed
    // connection.
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    if (!db.isOpen() || v.metaType() != QMetaType::fromType<isc_db_handle>())
        return fail(QStringLiteral("connection is not open"));
    isc_db_handle handle = *static_cast<const isc_db_handle*>(v.constData());
    ISC_STATUS_ARRAY status = {};
    isc_tr_handle tr = 0;
    if (isc_start_transaction(status, &tr, 1, &handle, 0, nullptr))
        return fail(statusText(status));
    isc_stmt_handle stmt = 0;
    QString plan;
    QString problem;
    const QByteArray text = sql.toUtf8();
    if (isc_dsql_allocate_statement(status, &handle, &stmt) ||
        isc_dsql_prepare(status, &tr, &stmt, 0, text.constData(), SQL_DIALECT_V6, nullptr)) {
        // The text is taken now, as the cleanup calls below write into the same status vector.
        problem = statusText(status);
    } else {
        // The reply is the item's tag, a two-byte length with the low byte first, then the text,
        // hence the + 3 below.
        const char items[] = {isc_info_sql_get_plan};
        QByteArray buffer(32768, '\0');
        if (isc_dsql_sql_info(status, &stmt, sizeof items, items, short(buffer.size()), buffer.data()))
            problem = statusText(status);
        else if (buffer.at(0) == isc_info_sql_get_plan)
            plan = QString::fromUtf8(buffer.constData() + 3, isc_vax_integer(buffer.constData() + 1, 2))
                       .trimmed();
        else
            problem = QStringLiteral("the server gave no plan");
    }
    if (stmt)
        isc_dsql_free_statement(status, &stmt, DSQL_drop);
    isc_rollback_transaction(status, &tr);
    return problem.isEmpty() ? plan : fail(problem);
}

} // namespace db
