/*
 * Reads and sets a database's forced-writes flag through the native client API, and turns user
 * indexes off and on through SQL. The flag functions open a short attachment of their own, for
 * which attach() builds the login block. The index functions use an already open QSqlDatabase and
 * run in db::runUnit; activateInactiveIndexes looks its names up in the system tables and hands
 * them to activateIndexes.
 */
#include "tools/BulkLoad.h"

#include "db/DbError.h"
#include "db/FbClient.h"

namespace tools {

namespace {
using db::statusText;

// A DPB text item is a tag, one length byte and the bytes themselves, so a value is cut to 255
// bytes. Length and data are cut alike, or the items that follow would be misread.
void addText(QByteArray& dpb, char tag, const QByteArray& value) {
    dpb.append(tag);
    dpb.append(char(std::min<qsizetype>(value.size(), 255)));
    dpb.append(value.left(255));
}

// One short attachment of our own; extra DPB items are appended to the login.
bool attach(const db::ConnectionSpec& spec, const QByteArray& extra, isc_db_handle* handle, QString* error) {
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    addText(dpb, char(isc_dpb_user_name), spec.user.toUtf8());
    addText(dpb, char(isc_dpb_password), spec.password.toUtf8());
    dpb.append(extra);
    ISC_STATUS_ARRAY status = {};
    const QByteArray path = spec.path.toUtf8();
    if (isc_attach_database(status, 0, path.constData(), handle, short(dpb.size()), dpb.constData())) {
        if (error)
            *error = db::userTextFor(statusText(status));
        return false;
    }
    return true;
}

// System table names can come padded with blanks, hence the trim; an inner double quote is doubled
// to stay part of the name.
QString quoted(const QString& identifier) {
    QString q = identifier.trimmed();
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}
} // namespace

bool forcedWrites(const db::ConnectionSpec& spec, bool* on, QString* error) {
    isc_db_handle handle = 0;
    if (!attach(spec, {}, &handle, error))
        return false;
    ISC_STATUS_ARRAY status = {};
    const char items[] = {isc_info_forced_writes, isc_info_end};
    char result[32] = {};
    const bool ok = !isc_database_info(status, &handle, sizeof items, items, sizeof result, result);
    if (ok && result[0] == isc_info_forced_writes) {
        // The reply is the item code, a two-byte length and the value: length 1 with value 1 gives
        // true.
        const short length = short(isc_vax_integer(result + 1, 2));
        *on = isc_vax_integer(result + 3, length) != 0;
    } else if (error) {
        *error = db::userTextFor(statusText(status));
    }
    // Detaching reuses status, so the error text is taken before it.
    isc_detach_database(status, &handle);
    return ok;
}

bool setForcedWrites(const db::ConnectionSpec& spec, bool on, QString* error) {
    QByteArray extra;
    // The item is tag, length 1, value. The attachment itself applies it, so attaching and
    // detaching is all the work.
    extra.append(char(isc_dpb_force_write));
    extra.append(char(1));
    extra.append(char(on ? 1 : 0));
    isc_db_handle handle = 0;
    if (!attach(spec, extra, &handle, error))
        return false;
    ISC_STATUS_ARRAY status = {};
    isc_detach_database(status, &handle);
    return true;
}

db::Outcome deactivateIndexes(QSqlDatabase database, const QStringList& tables, QStringList* names) {
    names->clear();
    QStringList found;
    db::Outcome outcome = db::runUnit(database, [&](db::Work& w) {
        // The body can run again on a retry, so names from an earlier try are dropped.
        found.clear();
        for (const QString& table : tables) {
            // Indexes behind constraints cannot be switched off; user indexes only.
            const QList<db::Row> rows =
                w.rows(QStringLiteral(
                           "SELECT i.RDB$INDEX_NAME FROM RDB$INDICES i WHERE i.RDB$RELATION_NAME = ? "
                           "AND COALESCE(i.RDB$SYSTEM_FLAG, 0) = 0 AND COALESCE(i.RDB$INDEX_INACTIVE, 0) = 0 "
                           "AND NOT EXISTS (SELECT 1 FROM RDB$RELATION_CONSTRAINTS c "
                           "WHERE c.RDB$INDEX_NAME = i.RDB$INDEX_NAME)"),
                       {table});
            for (const db::Row& r : rows)
                found.append(r.value(0).toString().trimmed());
        }
        for (const QString& name : found)
            w.exec(QStringLiteral("ALTER INDEX %1 INACTIVE").arg(quoted(name)));
    });
    // After a failed unit the list stays empty, as cleared at the start.
    if (outcome)
        *names = found;
    return outcome;
}

db::Outcome activateInactiveIndexes(QSqlDatabase database, const QStringList& tables,
                                    QStringList* activated) {
    QStringList names;
    db::Outcome outcome = db::runUnit(database, [&](db::Work& w) {
        names.clear();
        for (const QString& table : tables)
            for (const db::Row& r : w.rows(QStringLiteral("SELECT RDB$INDEX_NAME FROM RDB$INDICES "
                                                          "WHERE RDB$RELATION_NAME = ? AND "
                                                          "COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND "
                                                          "COALESCE(RDB$INDEX_INACTIVE, 0) <> 0"),
                                           {table}))
                names.append(r.value(0).toString().trimmed());
    });
    // The rebuild is a second unit, started after the reading one has ended; without names the
    // outcome of the read stands.
    if (outcome && !names.isEmpty())
        outcome = activateIndexes(database, names);
    if (activated)
        *activated = outcome ? names : QStringList();
    return outcome;
}

db::Outcome activateIndexes(QSqlDatabase database, const QStringList& names) {
    return db::runUnit(database, [&](db::Work& w) {
        for (const QString& name : names)
            w.exec(QStringLiteral("ALTER INDEX %1 ACTIVE").arg(quoted(name)));
    });
}

} // namespace tools
