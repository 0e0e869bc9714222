/*
 * Reads and writes appointments in the RANDEVU table, along with the practitioner and customer
 * lookups the calendar needs. Rows and events are converted by position: storageColumns gives one
 * column order that the SELECT lists, the INSERT and UPDATE texts and the bound values share.
 * Before a write, prepareForStore sets the date range by which rangeSql later finds the row.
 * Inserts and updates then check for overlaps and write within one db::runUnit, and hand the
 * finished event back only on success. Updates and deletes match the row as it was read, so a
 * change made elsewhere is refused instead of overwritten.
 */
#include "appointments/AppointmentStore.h"

#include "appointments/CalendarRules.h"
#include "appointments/Exports.h"
#include "appointments/Recurrence.h"
#include "db/DbError.h"
#include "db/NextNumber.h"

#include <QSqlRecord>
#include <QUuid>

namespace appointments {

namespace {
// Column names quoted: START is a keyword of the server's SQL.
QString quoted(const QString& column) {
    return QLatin1Char('"') + column + QLatin1Char('"');
}
QString selectList() {
    QStringList out;
    // The order here decides which value toEvents puts under which name, so every SELECT that
    // feeds it must use this list.
    for (const QString& c : storageColumns())
        out.append(quoted(c));
    return out.join(QStringLiteral(", "));
}

// Pairs each value with the column name at the same position and lets fromColumns build the event;
// a shorter row simply leaves the last columns out.
QList<Appointment> toEvents(const QList<db::Row>& rows) {
    const QStringList columns = storageColumns();
    QList<Appointment> out;
    out.reserve(rows.size());
    for (const db::Row& r : rows) {
        QVariantMap m;
        for (int i = 0; i < columns.size() && i < r.size(); ++i)
            m.insert(columns[i], r[i]);
        out.append(fromColumns(m));
    }
    return out;
}

// Two ranges meet when each begins no later than the other ends. The parameters are therefore the
// last day first, then the first day: for Tuesday to Thursday, an event from Monday to Wednesday
// passes, as Monday <= Thursday and Wednesday >= Tuesday.
QString rangeSql() {
    return QStringLiteral("SELECT %1 FROM RANDEVU WHERE ACTUALSTART <= ? AND ACTUALFINISH >= ?")
        .arg(selectList());
}

// Must run before a row is written: range reads look only at these two dates. A series gets its
// end from seriesEnd so that it is also found for days long after its first occurrence.
void prepareForStore(Appointment& e) {
    setActualRange(e, e.type == EventType::Pattern ? seriesEnd(e) : QDate());
    if (e.type == EventType::DeletedOccurrence) {
        // Read with the range of the occurrence it removes.
        e.actualStart = e.start.date();
        e.actualFinish = e.finish.date();
    }
}

// Refuses an event that collides with another of the same practitioner, reading the rows that
// can meet it inside the writing unit.
void checkOverlap(db::Work& w, const Appointment& e, const WriteRules& rules) {
    // Nothing to compare when overlaps are allowed, when the row only removes an occurrence, or
    // when there is no valid start.
    if (rules.allowOverlap || e.type == EventType::DeletedOccurrence || !e.start.isValid())
        return;
    const QDate first = e.start.date();
    const QDate last = e.finish.date();
    const QList<Appointment> near = toEvents(w.rows(rangeSql(), {last, first}));
    if (e.type == EventType::Pattern) {
        // Every occurrence of the new series within a year is checked.
        QList<Appointment> self{e};
        // Both sides are expanded over the same year, because two series can begin on different
        // days and still meet weeks later. The rows are read again for this, as the first read
        // covers only the event's own days.
        const QList<Appointment> mine = expand(self, first, first.addYears(1));
        const QList<Appointment> around = toEvents(w.rows(rangeSql(), {first.addYears(1), first}));
        const QList<Appointment> others = expand(around, first, first.addYears(1));
        for (Appointment o : mine) {
            o.id = 0;
            if (conflicts(o, others))
                throw db::DbFailure(conflictNotice());
        }
        return;
    }
    // Stored series count by their occurrences on these days and not by their first day, hence the
    // expansion before the comparison.
    if (conflicts(e, expand(near, first, last)))
        throw db::DbFailure(conflictNotice());
}

// Values in the order of storageColumns, which makes them fit the placeholders of both the INSERT
// and the UPDATE text.
db::Params values(const Appointment& e) {
    const QVariantMap m = toColumns(e);
    db::Params p;
    for (const QString& c : storageColumns())
        p.append(m.value(c));
    return p;
}

// The row as it was read: key, times and practitioner. Any of them changed elsewhere means the
// row is not the one the user acted on.
QString guard() {
    // IS NOT DISTINCT FROM treats two NULLs as equal; with a plain "=" a row without a
    // practitioner would never match and could be neither changed nor deleted.
    return QStringLiteral("ID = ? AND \"START\" IS NOT DISTINCT FROM ? AND FINISH IS NOT DISTINCT FROM ? AND "
                          "CAST(RESOURCEID AS VARCHAR(200)) IS NOT DISTINCT FROM ?");
}
// Four values in the order of the placeholders in guard. They pass through toColumns, like the
// values that were written, so both sides are compared in the same form.
db::Params guardValues(const Appointment& e) {
    const QVariantMap m = toColumns(e);
    return {e.id, m.value(QStringLiteral("START")), m.value(QStringLiteral("FINISH")),
            m.value(QStringLiteral("RESOURCEID"))};
}
} // namespace

QString changedElsewhereText() {
    return QStringLiteral(
        "Bu randevu başka bir bilgisayarda değiştirilmiş veya silinmiş; değişiklik kaydedilmedi.");
}

// Lists only the practitioners whose HESAPNO is "True", in SIRA order. Empty names are dropped and
// a repeated name keeps its first place. The list is cleared even when the read fails.
db::Outcome AppointmentStore::resources(QStringList* out) const {
    QList<db::Row> rows;
    const db::Outcome o =
        db::readRows(m_db, QStringLiteral("SELECT AD FROM DOKTORTANIM WHERE HESAPNO = ? ORDER BY SIRA"),
                     {QStringLiteral("True")}, rows);
    out->clear();
    for (const db::Row& r : rows)
        if (!r.value(0).toString().isEmpty() && !out->contains(r.value(0).toString()))
            out->append(r.value(0).toString());
    return o;
}

// The same list without the HESAPNO condition, so it also holds practitioners that resources
// leaves out.
db::Outcome AppointmentStore::practitioners(QStringList* out) const {
    QList<db::Row> rows;
    const db::Outcome o =
        db::readRows(m_db, QStringLiteral("SELECT AD FROM DOKTORTANIM ORDER BY SIRA"), {}, rows);
    out->clear();
    for (const db::Row& r : rows)
        if (!r.value(0).toString().isEmpty() && !out->contains(r.value(0).toString()))
            out->append(r.value(0).toString());
    return o;
}

// A missing card is no error: the outcome is good and found is false. The two texts are written
// only when a row came back.
db::Outcome AppointmentStore::customer(qint64 sira, QString* fullName, QString* mobile, bool* found) const {
    QList<db::Row> rows;
    const db::Outcome o = db::readRows(
        m_db, QStringLiteral("SELECT ADI, SOYADI, EVCEP FROM KART WHERE SIRA = ?"), {double(sira)}, rows);
    *found = o && !rows.isEmpty();
    if (*found) {
        *fullName = rows[0][0].toString() + QLatin1Char(' ') + rows[0][1].toString();
        *mobile = rows[0][2].toString();
    }
    return o;
}

// Gives stored rows, with a series as one event; a caller that needs single occurrences has to
// expand them, as the editor's free-time search does.
db::Outcome AppointmentStore::readRange(const QDate& first, const QDate& last,
                                        QList<Appointment>* out) const {
    QList<db::Row> rows;
    const db::Outcome o = db::readRows(m_db, rangeSql(), {last, first}, rows);
    *out = toEvents(rows);
    return o;
}

// As with customer, an unknown key is reported through found and not as an error, and the event
// passed in then stays as it was.
db::Outcome AppointmentStore::readOne(qint64 id, Appointment* out, bool* found) const {
    QList<db::Row> rows;
    const db::Outcome o = db::readRows(
        m_db, QStringLiteral("SELECT %1 FROM RANDEVU WHERE ID = ?").arg(selectList()), {id}, rows);
    const QList<Appointment> events = toEvents(rows);
    *found = !events.isEmpty();
    if (*found)
        *out = events.first();
    return o;
}

db::Outcome AppointmentStore::readAll(QList<Appointment>* out) const {
    QList<db::Row> rows;
    // The key as second sort column gives events with the same start a fixed order.
    const db::Outcome o = db::readRows(
        m_db, QStringLiteral("SELECT %1 FROM RANDEVU ORDER BY \"START\", ID").arg(selectList()), {}, rows);
    *out = toEvents(rows);
    return o;
}

db::Outcome AppointmentStore::count(int* out) const {
    return db::runUnit(
        m_db, [&](db::Work& w) { *out = w.scalar(QStringLiteral("SELECT COUNT(*) FROM RANDEVU")).toInt(); });
}

// Works on a copy, so a refused or failed insert leaves the caller's event with its old key.
db::Outcome AppointmentStore::insert(Appointment* event, const WriteRules& rules) const {
    Appointment e = *event;
    prepareForStore(e);
    const db::Outcome o = db::runUnit(m_db, [&](db::Work& w) {
        checkOverlap(w, e, rules);
        // The key is drawn after the overlap check and inside the writing unit, so a refused event
        // never gets as far as asking for one.
        e.id = db::NextNumber(w, {QStringLiteral("RANDEVU"), QStringLiteral("ID")});
        QStringList marks;
        for (int i = 0; i < storageColumns().size(); ++i)
            marks.append(QStringLiteral("?"));
        w.exec(QStringLiteral("INSERT INTO RANDEVU (%1) VALUES (%2)")
                   .arg(selectList(), marks.join(QStringLiteral(", "))),
               values(e));
    });
    if (o)
        *event = e;
    return o;
}

namespace {
// Writes e over the row as it was read; refused when another workstation changed or deleted it.
void writeRow(db::Work& w, const Appointment& before, const Appointment& e) {
    QStringList sets;
    // The first column is left out here and in the values below alike; dropping it on one side
    // only would shift each value to the wrong column.
    for (const QString& c : storageColumns().mid(1))
        sets.append(quoted(c) + QStringLiteral(" = ?"));
    db::Params p = values(e).mid(1);
    // The guard's values go last because its placeholders stand in the WHERE part, after those of
    // SET.
    p.append(guardValues(before));
    QSqlQuery q = w.exec(
        QStringLiteral("UPDATE RANDEVU SET %1 WHERE %2").arg(sets.join(QStringLiteral(", ")), guard()), p);
    // No row matched, so its key is gone or its times or practitioner differ from what the user
    // saw.
    if (q.numRowsAffected() < 1)
        throw db::DbFailure(changedElsewhereText());
}
} // namespace

// Leaves the stored exceptions of a series in place; updateSeries removes them.
db::Outcome AppointmentStore::update(const Appointment& before, Appointment* after,
                                     const WriteRules& rules) const {
    return writeOver(before, after, rules, false);
}

// For a new pattern: rows that point to this series belong to occurrences of the old one and go
// with it.
db::Outcome AppointmentStore::updateSeries(const Appointment& before, Appointment* after,
                                           const WriteRules& rules) const {
    return writeOver(before, after, rules, true);
}

db::Outcome AppointmentStore::writeOver(const Appointment& before, Appointment* after,
                                        const WriteRules& rules, bool dropExceptions) const {
    Appointment e = *after;
    // The key comes from the row that was read, whatever the changed event carries.
    e.id = before.id;
    prepareForStore(e);
    const db::Outcome o = db::runUnit(m_db, [&](db::Work& w) {
        // Deleted before the check, so that exceptions about to disappear cannot count as
        // collisions.
        if (dropExceptions)
            w.exec(QStringLiteral("DELETE FROM RANDEVU WHERE PARENTID = ?"), {before.id});
        checkOverlap(w, e, rules);
        writeRow(w, before, e);
    });
    if (o)
        *after = e;
    return o;
}

// The guarded delete comes first: when it matches nothing, the throw ends the unit before the
// exceptions of the series are touched.
db::Outcome AppointmentStore::remove(const Appointment& before) const {
    return db::runUnit(m_db, [&](db::Work& w) {
        QSqlQuery q =
            w.exec(QStringLiteral("DELETE FROM RANDEVU WHERE %1").arg(guard()), guardValues(before));
        if (q.numRowsAffected() < 1)
            throw db::DbFailure(changedElsewhereText());
        if (before.type == EventType::Pattern)
            w.exec(QStringLiteral("DELETE FROM RANDEVU WHERE PARENTID = ?"), {before.id});
    });
}

// The same order as the SELECT in list, which reaches START and FINISH by position and sorts by
// the seventh column.
QStringList AppointmentStore::listColumns() {
    return {QStringLiteral("REMINDERDATE"), QStringLiteral("CAPTION"),  QStringLiteral("START"),
            QStringLiteral("FINISH"),       QStringLiteral("LOCATION"), QStringLiteral("MESSAGE"),
            QStringLiteral("RESOURCEID")};
}

// Conditions and parameters are added in pairs, so their order always agrees. With neither a date
// range nor a practitioner, the whole table is listed.
db::Outcome AppointmentStore::list(const ListQuery& query, QList<db::Row>* out) const {
    const QString resource = QStringLiteral("CAST(RESOURCEID AS VARCHAR(200))");
    QStringList where;
    db::Params params;
    // The range applies only when both ends are valid; a single date is ignored.
    if (query.from.isValid() && query.to.isValid()) {
        where.append(QStringLiteral("REMINDERDATE BETWEEN ? AND ?"));
        params << query.from << query.to;
    }
    if (!query.practitioner.isEmpty()) {
        // The chosen name exactly: a "%" or "_" in it is a plain character.
        where.append(resource + QStringLiteral(" = CAST(? AS VARCHAR(200))"));
        params << query.practitioner;
    }
    QString sql =
        QStringLiteral("SELECT REMINDERDATE, CAPTION, \"START\", FINISH, LOCATION, MESSAGE, %1 FROM RANDEVU")
            .arg(resource);
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    // Column 7 is the converted practitioner text, so rows are grouped by name and then run by
    // date and start within each.
    if (query.byPractitioner)
        sql += QStringLiteral(" ORDER BY 7, REMINDERDATE, \"START\"");
    else if (query.orderByDate)
        sql += QStringLiteral(" ORDER BY REMINDERDATE, \"START\"");
    QList<db::Row> rows;
    const db::Outcome o = db::readRows(m_db, sql, params, rows);
    for (db::Row& r : rows) {
        // Positions 2 and 3 are START and FINISH; the list receives only their time of day, such
        // as "09:30:00", and a NULL stays empty instead of becoming a time.
        r[2] = r[2].isNull() ? QVariant()
                             : QVariant(r[2].toDateTime().time().toString(QStringLiteral("HH:mm:ss")));
        r[3] = r[3].isNull() ? QVariant()
                             : QVariant(r[3].toDateTime().time().toString(QStringLiteral("HH:mm:ss")));
    }
    *out = rows;
    return o;
}

// Gives an id to each plain event or series that lacks one and stores it, so a later import can
// find the same row. Events that have an id keep it, and occurrences are skipped.
db::Outcome AppointmentStore::ensureSyncIds(QList<Appointment>* events) const {
    QList<Appointment> all = *events;
    const db::Outcome o = db::runUnit(m_db, [&](db::Work& w) {
        for (Appointment& e : all) {
            if (!e.syncId.isEmpty() || (e.type != EventType::Plain && e.type != EventType::Pattern))
                continue;
            e.syncId = QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral("@lavinta");
            w.exec(QStringLiteral("UPDATE RANDEVU SET SYNCIDFIELD = ? WHERE ID = ?"), {e.syncId, e.id});
        }
    });
    // The caller sees the new ids only after they are stored; otherwise it could pass on ids that
    // no row has.
    if (o)
        *events = all;
    return o;
}

// Events go first and exceptions second, because an exception needs the key its series received in
// this run; keys carries it from sync id to row. Neither the overlap check nor the guard is
// applied here: the calendar's version replaces the stored one.
db::Outcome AppointmentStore::importCalendar(const ImportedCalendar& calendar, int* inserted,
                                             int* updated) const {
    int added = 0;
    int changed = 0;
    const db::Outcome o = db::runUnit(m_db, [&](db::Work& w) {
        // Reset inside the unit, so the counts start from zero whenever this body runs.
        added = 0;
        changed = 0;
        QHash<QString, qint64> keys;
        QStringList marks;
        for (int i = 0; i < storageColumns().size(); ++i)
            marks.append(QStringLiteral("?"));
        const QString insertSql = QStringLiteral("INSERT INTO RANDEVU (%1) VALUES (%2)")
                                      .arg(selectList(), marks.join(QStringLiteral(", ")));
        QStringList sets;
        for (const QString& c : storageColumns().mid(1))
            sets.append(quoted(c) + QStringLiteral(" = ?"));
        const QString updateSql =
            QStringLiteral("UPDATE RANDEVU SET %1 WHERE ID = ?").arg(sets.join(QStringLiteral(", ")));
        for (Appointment e : calendar.events) {
            prepareForStore(e);
            // If several rows share the sync id, the lowest key is taken, so repeated imports
            // update the same row.
            const QVariant id = w.scalar(
                QStringLiteral(
                    "SELECT FIRST 1 ID FROM RANDEVU WHERE SYNCIDFIELD = ? AND TYPE IN (0, 1) ORDER BY ID"),
                {e.syncId});
            if (id.isNull()) {
                e.id = db::NextNumber(w, {QStringLiteral("RANDEVU"), QStringLiteral("ID")});
                w.exec(insertSql, values(e));
                ++added;
            } else {
                e.id = id.toLongLong();
                db::Params p = values(e).mid(1);
                p.append(e.id);
                w.exec(updateSql, p);
                // The old exceptions are cleared because the second loop inserts those of the
                // imported calendar; kept, they would pile up with each import.
                w.exec(QStringLiteral("DELETE FROM RANDEVU WHERE PARENTID = ?"), {e.id});
                ++changed;
            }
            keys.insert(e.syncId, e.id);
        }
        for (Appointment x : calendar.exceptions) {
            // An exception whose series is not among the imported events has no parent to hang on
            // and is left out.
            if (!keys.contains(x.syncId))
                continue;
            x.parentId = keys.value(x.syncId);
            // Read for the parent first, then cleared: the sync id stays with the series row,
            // which the search above is meant to find.
            x.syncId.clear();
            prepareForStore(x);
            x.id = db::NextNumber(w, {QStringLiteral("RANDEVU"), QStringLiteral("ID")});
            w.exec(insertSql, values(x));
        }
    });
    // On failure the caller's counters are not touched.
    if (o) {
        *inserted = added;
        *updated = changed;
    }
    return o;
}

} // namespace appointments
