/*
 * Reads and writes the rows of RANDEVU as Appointment values and turns stored series into the
 * occurrences a calendar shows. Reads of days fetch stored rows first and pass them through expand
 * where occurrences are wanted. Adding or changing one event runs as a single unit in a fixed
 * order: claim the practitioners, lock and compare the row the edit started from, check for
 * overlaps, write, then record the trail. A failure thrown at any step undoes the unit, and the
 * caller's event is replaced only after success. The import follows the same claim and check, but
 * skips a colliding event and goes on with the next.
 */
#include "appointments/AppointmentStore.h"

#include "appointments/CalendarRules.h"
#include "appointments/Exports.h"
#include "appointments/Recurrence.h"
#include "audit/Trail.h"
#include "db/DbError.h"
#include "db/NextNumber.h"
#include "session/Settings.h"

#include <QHash>
#include <QSet>
#include <QUuid>

#include <algorithm>

namespace appointments {

namespace {
// Column names quoted: START is a keyword of the server's SQL.
QString quoted(const QString& column) {
    return QLatin1Char('"') + column + QLatin1Char('"');
}
// What is read of a row: the storage map and the entry form's session label, which the calendar
// shows in its lists but never writes.
QStringList readColumns() {
    // The extra column goes last, so the storage columns keep the same positions in a read row as
    // in storageColumns().
    return storageColumns() << QStringLiteral("SEANS");
}
// Rows carry their values by position, so a SELECT whose rows go to toEvents must use this list
// and no other order.
QString selectList() {
    QStringList out;
    for (const QString& c : readColumns())
        out.append(quoted(c));
    return out.join(QStringLiteral(", "));
}
// The column list of the INSERT, in the order in which values() lays out its parameters.
QString storageList() {
    QStringList out;
    for (const QString& c : storageColumns())
        out.append(quoted(c));
    return out.join(QStringLiteral(", "));
}

QList<Appointment> toEvents(const QList<db::Row>& rows) {
    QList<Appointment> out;
    out.reserve(rows.size());
    for (const db::Row& r : rows)
        out.append(fromValues(r));
    return out;
}

// The rows whose actual range meets the days (a row without ACTUALFINISH by its ACTUALSTART alone),
// and the exceptions of the series among them that lie elsewhere (a changed occurrence moved out
// of the days would otherwise leave its original in them), found by PARENTID. Days without a
// series cost the one read they always did.
QList<Appointment> readStored(db::Work& w, const QDate& first, const QDate& last) {
    // Two ranges meet when each starts no later than the other ends: for days 10 to 12, a row of 8
    // to 10 is found, since 8 <= 12 and 10 >= 10. A comparison with a NULL finish is never true in
    // SQL, hence the second branch. The parameters follow the marks: last, first, then first,
    // last.
    QList<Appointment> out = toEvents(
        w.rows(QStringLiteral("SELECT %1 FROM RANDEVU WHERE (ACTUALSTART <= ? AND ACTUALFINISH >= ?) "
                              "OR (ACTUALFINISH IS NULL AND ACTUALSTART BETWEEN ? AND ?)")
                   .arg(selectList()),
               {last, first, first, last}));
    // Keys already in the result. An exception inside the days comes from the first read and again
    // by its PARENTID; without this set it would be listed twice.
    QSet<qint64> seen;
    QList<qint64> series;
    for (const Appointment& e : std::as_const(out)) {
        seen.insert(e.id);
        if (e.type == EventType::Pattern)
            series.append(e.id);
    }
    constexpr qsizetype kPerRead = 200; // well under the server's limit of a list of values
    // Reads the exceptions in parts: 450 series take three reads, of 200, 200 and 50 keys, because
    // mid() stops at the end of the list.
    for (qsizetype from = 0; from < series.size(); from += kPerRead) {
        const QList<qint64> part = series.mid(from, kPerRead);
        QStringList marks;
        db::Params ids;
        // One mark and one parameter are added per key, so the IN list and the bound values stay
        // the same length.
        for (const qint64 id : part) {
            marks.append(QStringLiteral("?"));
            ids.append(id);
        }
        const QList<Appointment> exceptions =
            toEvents(w.rows(QStringLiteral("SELECT %1 FROM RANDEVU WHERE PARENTID IN (%2)")
                                .arg(selectList(), marks.join(QStringLiteral(", "))),
                            ids));
        for (const Appointment& x : exceptions)
            if (!seen.contains(x.id)) {
                seen.insert(x.id);
                out.append(x);
            }
    }
    return out;
}

// Fills the actual range, which readStored searches by. It has to run before values() is taken for
// a write, otherwise the row is stored with a stale range and day reads may miss it. The special
// case of a removed occurrence comes after setActualRange because it replaces what that call set.
void prepareForStore(Appointment& e) {
    setActualRange(e, e.type == EventType::Pattern ? seriesEnd(e) : QDate());
    if (e.type == EventType::DeletedOccurrence) {
        // Read with the range of the occurrence it removes.
        e.actualStart = e.start.date();
        e.actualFinish = e.finish.date();
    }
}

// Parameters in the order of storageColumns(), shared by the INSERT, the UPDATE and the trail. A
// column that toColumns does not supply becomes a null value, so a new storage column must be
// added there too.
db::Params values(const Appointment& e) {
    const QVariantMap m = toColumns(e);
    db::Params p;
    for (const QString& c : storageColumns())
        p.append(m.value(c));
    return p;
}

QString insertSql() {
    QStringList marks;
    for (qsizetype i = 0; i < storageColumns().size(); ++i)
        marks.append(QStringLiteral("?"));
    return QStringLiteral("INSERT INTO RANDEVU (%1) VALUES (%2)")
        .arg(storageList(), marks.join(QStringLiteral(", ")));
}

// Leaves out the first storage column, the key, which appears only in the WHERE. For columns ID,
// A, B the text has three marks: A, B and then the key.
QString updateSql() {
    QStringList sets;
    for (const QString& c : storageColumns().mid(1))
        sets.append(quoted(c) + QStringLiteral(" = ?"));
    return QStringLiteral("UPDATE RANDEVU SET %1 WHERE ID = ?").arg(sets.join(QStringLiteral(", ")));
}

// Who booked, moved or removed an appointment: its columns before and after, in the unit.
void recordTrail(db::Work& w, qint64 id, audit::Kind kind, const db::Params& before,
                 const db::Params& after) {
    // A new row has an empty before and a deleted row an empty after; otherwise both lists must
    // follow storageColumns().
    audit::record(w,
                  audit::changeOf(QStringLiteral("RANDEVU"), id, kind, {}, storageColumns(), before, after));
}

// Matches updateSql(): the key is dropped from the front of the parameters and appended for the
// WHERE. Nothing is compared with the stored row here; writeOver calls lockAsShown first for that.
void writeRow(db::Work& w, const Appointment& e) {
    db::Params p = values(e).mid(1);
    p.append(e.id);
    w.exec(updateSql(), p);
}

// Claims the practitioners the event is with, in name order (so that two units claiming the same
// two never wait for each other). A claim another unit wrote after this one began means that unit
// may have booked the same hours: this unit runs again from the start, on a snapshot that sees them.
void claimPractitioners(db::Work& w, const Appointment& e) {
    // A removed occurrence takes up no hours, so there is nothing to claim.
    if (e.type == EventType::DeletedOccurrence)
        return;
    QStringList names = practitionersOf(e);
    // Sorting also serves the next step, since unique drops only neighbouring duplicates: B, A, B
    // becomes A, B, B and then A, B.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    for (const QString& name : names) {
        try {
            // Keeps one row per practitioner, made at the first claim and rewritten at later ones.
            // The write is what makes two units meet: the row stays theirs until the unit ends.
            w.exec(QStringLiteral("UPDATE OR INSERT INTO LAV_RANDEVU_KILIT (KAYNAK, ZAMAN) "
                                  "VALUES (?, CURRENT_TIMESTAMP) MATCHING (KAYNAK)"),
                   {name.left(200)});
        } catch (const db::DbFailure& f) {
            // A claim can be lost in two ways: the other unit rewrote an existing row, or both
            // inserted the first row for that practitioner and the server names the key in its
            // text.
            const bool claimedMeanwhile = f.fault() == db::Fault::RowChanged ||
                                          f.serverText().contains(QLatin1String("LAV_RANDEVU_KILIT_KAYNAK"));
            if (!claimedMeanwhile)
                throw;
            // Passed on as Collision, the fault that stands for running the unit again, while
            // other failures leave this function unchanged.
            throw db::DbFailure(f.userText(), f.serverText(), db::Fault::Collision);
        }
    }
}

// Locks the stored row and checks that every column is as it was shown: another workstation's
// change or delete since then is never written over.
void lockAsShown(db::Work& w, const Appointment& shown) {
    // The lock is held to the end of the unit, so the row cannot change between this comparison
    // and the write that follows.
    const QList<Appointment> now = toEvents(w.rows(
        QStringLiteral("SELECT %1 FROM RANDEVU WHERE ID = ? WITH LOCK").arg(selectList()), {shown.id}));
    // A row that is gone and a row that changed carry different faults, so a caller can tell
    // whether there is still something to show again.
    if (now.isEmpty())
        throw db::DbFailure(db::rowGoneText(), {}, db::Fault::RowGone);
    if (toColumns(now.first()) != toColumns(shown))
        throw db::DbFailure(db::rowChangedText(), {}, db::Fault::RowChanged);
}

// The last day the series' occurrences are checked to: its end, or for a series without end a
// year ahead and at least as far as the last appointment that ends.
QDate checkedUntil(db::Work& w, const Appointment& pattern) {
    // A series with an end is checked to that end, however far away it lies.
    if (const QDate end = seriesEnd(pattern); end.isValid())
        return end;
    // Rows finishing on 9999-12-31 are left out; one of them would stretch the check, and the
    // expansion of the series, to that year.
    const QDate last =
        w.scalar(QStringLiteral("SELECT MAX(ACTUALFINISH) FROM RANDEVU WHERE ACTUALFINISH < ?"),
                 {QDate(9999, 12, 31)})
            .toDate();
    // For a start of 2024-03-01 and a last finish of 2024-09-15 the result is 2025-03-01; with a
    // last finish of 2026-01-10 it is that day. With no row found the date is invalid, which sorts
    // before a valid one, so the year ahead wins.
    return std::max(pattern.start.date().addYears(1), last);
}

// What the event would show as: itself, or every occurrence of a series with the exceptions given.
QList<Appointment> candidatesOf(db::Work& w, const Appointment& e, const QList<Appointment>& exceptions,
                                QDate* first, QDate* last) {
    *first = e.start.date();
    // A single event needs no expansion; the days handed back are its own and bound the read of
    // the other appointments.
    if (e.type != EventType::Pattern) {
        *last = e.finish.date();
        return {e};
    }
    *last = checkedUntil(w, e);
    QList<Appointment> rows{e};
    // Works on copies that are given the key of this pattern, so the exceptions belong to it even
    // while a new series still has key 0.
    for (Appointment x : exceptions) {
        x.parentId = e.id;
        rows.append(x);
    }
    // A changed occurrence may lie outside the series' own days. If a series ends on 31 March and
    // one occurrence was moved to 3 April, the range grows to 3 April, so that the appointments
    // there are read and compared too.
    for (const Appointment& x : exceptions)
        if (x.type == EventType::ChangedOccurrence) {
            *first = std::min(*first, x.start.date());
            *last = std::max(*last, x.finish.date());
        }
    return expand(rows, *first, *last);
}

// Refuses the event when it collides with another appointment of one of its practitioners. The
// event's own stored row (and, for a series, everything of the series) is not another one.
void checkOverlap(db::Work& w, const Appointment& e, const WriteRules& rules,
                  const QList<Appointment>& exceptions = {}) {
    // Nothing is checked when the workstation allows overlaps, or when the event takes no hours,
    // has no start or has no practitioner who could be booked twice.
    if (rules.allowOverlap || e.type == EventType::DeletedOccurrence || !e.start.isValid() ||
        practitionersOf(e).isEmpty())
        return;
    QDate first;
    QDate last;
    QList<Appointment> candidates = candidatesOf(w, e, exceptions, &first, &last);
    if (e.type == EventType::Pattern)
        for (Appointment& c : candidates)
            c.id = 0; // an occurrence of the new pattern is not the old one of the same number
    // Read within the same unit, so rows written earlier in it count as well; stored series are
    // compared by their occurrences.
    QList<Appointment> others = readShown(w, first, last);
    // A new event has key 0 and no stored row. Without this test, the appointments whose parentId
    // is 0 would be taken for its own exceptions and dropped.
    if (e.id != 0)
        others.erase(std::remove_if(others.begin(), others.end(),
                                    [&](const Appointment& o) { return o.id == e.id || o.parentId == e.id; }),
                     others.end());
    // The notice text is more than a message: importCalendar recognizes a collision by it and
    // skips the event instead of failing.
    if (const auto c = findConflict(candidates, others))
        throw db::DbFailure(conflictNotice(*c));
}

// The stored exceptions of a series.
QList<Appointment> exceptionsOf(db::Work& w, qint64 patternId) {
    return toEvents(
        w.rows(QStringLiteral("SELECT %1 FROM RANDEVU WHERE PARENTID = ?").arg(selectList()), {patternId}));
}
} // namespace

// Only the exact text "true" allows overlaps; with any other stored value they are refused.
WriteRules workstationRules(const Settings& settings) {
    return {.allowOverlap = settings.value(QStringLiteral("randevu/kesisim")) == QLatin1String("true")};
}

void setWorkstationOverlap(Settings& settings, bool allowed) {
    settings.setValue(QStringLiteral("randevu/kesisim"),
                      allowed ? QStringLiteral("true") : QStringLiteral("false"));
}

// For callers that write inside a unit of their own. The claim comes before the check, so a rival
// booking is noticed, and the caller's write must follow in the same unit, because the claim lasts
// no longer.
void checkBooking(db::Work& work, const Appointment& event, const WriteRules& rules) {
    claimPractitioners(work, event);
    checkOverlap(work, event, rules);
}

// Gives expand the patterns together with their exceptions; it needs both to leave out removed
// occurrences and to show moved ones in their new place.
QList<Appointment> readShown(db::Work& work, const QDate& first, const QDate& last) {
    return expand(readStored(work, first, last), first, last);
}

// An appointment counts for the day it starts on. One from 23:00 on the 10th to 01:00 on the 11th
// meets both days in readShown, but is dropped here when only the 11th is asked for.
QList<Appointment> readOccurrences(db::Work& work, const QDate& first, const QDate& last) {
    QList<Appointment> out = readShown(work, first, last);
    out.erase(std::remove_if(out.begin(), out.end(),
                             [&](const Appointment& e) {
                                 const QDate d = e.start.date();
                                 return d < first || d > last;
                             }),
              out.end());
    // Equal starts are ordered by key, so the list comes out the same on each read.
    std::stable_sort(out.begin(), out.end(), [](const Appointment& a, const Appointment& b) {
        const qint64 sa = wallSeconds(a.start);
        const qint64 sb = wallSeconds(b.start);
        return sa != sb ? sa < sb : a.id < b.id;
    });
    return out;
}

db::Outcome AppointmentStore::resources(QStringList* out) const {
    QList<db::Row> rows;
    const db::Outcome o =
        db::readRows(m_db, QStringLiteral("SELECT AD FROM DOKTORTANIM WHERE HESAPNO = ? ORDER BY SIRA"),
                     {QStringLiteral("True")}, rows);
    // The old list is dropped even when the read fails. Empty names are left out, and a repeated
    // name keeps its first place in the order of SIRA.
    out->clear();
    for (const db::Row& r : rows)
        if (!r.value(0).toString().isEmpty() && !out->contains(r.value(0).toString()))
            out->append(r.value(0).toString());
    return o;
}

// Works as resources() does, but without the HESAPNO condition, so it also gives the names which
// that list leaves out.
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

db::Outcome AppointmentStore::customer(qint64 sira, QString* fullName, QString* mobile, bool* found) const {
    QList<db::Row> rows;
    const db::Outcome o = db::readRows(
        m_db, QStringLiteral("SELECT ADI, SOYADI, EVCEP FROM KART WHERE SIRA = ?"), {double(sira)}, rows);
    *found = o && !rows.isEmpty();
    // Name and mobile are written only when a row was found; a failed read and an unknown number
    // both leave them as they were, and the outcome tells the two apart.
    if (*found) {
        *fullName = rows[0][0].toString() + QLatin1Char(' ') + rows[0][1].toString();
        *mobile = rows[0][2].toString();
    }
    return o;
}

// Gives the rows as stored: a series comes as its pattern plus exceptions, not as occurrences. The
// caller's list is replaced only on success.
db::Outcome AppointmentStore::readRange(const QDate& first, const QDate& last,
                                        QList<Appointment>* out) const {
    QList<Appointment> rows;
    const db::Outcome o = db::runUnit(m_db, [&](db::Work& w) { rows = readStored(w, first, last); });
    if (o)
        *out = rows;
    return o;
}

db::Outcome AppointmentStore::occurrences(const QDate& first, const QDate& last,
                                          QList<Appointment>* out) const {
    QList<Appointment> rows;
    const db::Outcome o = db::runUnit(m_db, [&](db::Work& w) { rows = readOccurrences(w, first, last); });
    if (o)
        *out = rows;
    return o;
}

db::Outcome AppointmentStore::span(QDate* first, QDate* last) const {
    QList<db::Row> rows;
    // RDB$DATABASE has exactly one row, which lets both subqueries come back as a single row.
    const db::Outcome o = db::readRows(
        m_db,
        QStringLiteral("SELECT (SELECT MIN(ACTUALSTART) FROM RANDEVU), "
                       "(SELECT MAX(ACTUALFINISH) FROM RANDEVU WHERE ACTUALFINISH < ?) FROM RDB$DATABASE"),
        {QDate(9999, 12, 31)}, rows);
    *first = {};
    *last = {};
    // An empty book leaves both dates invalid, which list() takes as nothing to show. Otherwise
    // the end reaches at least a year past today, so series without end still show coming
    // occurrences.
    if (o && !rows.isEmpty() && !rows[0][0].isNull()) {
        *first = rows[0][0].toDate();
        *last = std::max(rows[0][1].toDate(), QDate::currentDate().addYears(1));
    }
    return o;
}

// A missing row is not a failure: the outcome is good and found is false.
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
    const db::Outcome o = db::readRows(
        m_db, QStringLiteral("SELECT %1 FROM RANDEVU ORDER BY \"START\", ID").arg(selectList()), {}, rows);
    *out = toEvents(rows);
    return o;
}

db::Outcome AppointmentStore::insert(Appointment* event, const WriteRules& rules) const {
    // Works on a copy, so a refused insert gives the caller's event neither a key nor a changed
    // range.
    Appointment e = *event;
    prepareForStore(e);
    const db::Outcome o = db::runUnit(m_db, [&](db::Work& w) {
        // The unit may run again, and the run before may have set a number already; the overlap
        // check has to see a new event with key 0.
        e.id = 0;
        claimPractitioners(w, e);
        checkOverlap(w, e, rules);
        // The number is taken after the check, so a refused event does not ask for one.
        e.id = db::NextNumber(w, {QStringLiteral("RANDEVU"), QStringLiteral("ID")});
        w.exec(insertSql(), values(e));
        recordTrail(w, e.id, audit::Kind::New, {}, values(e));
    });
    if (o)
        *event = e;
    return o;
}

// Keeps the exceptions of a series; they are checked for overlaps together with the changed
// pattern.
db::Outcome AppointmentStore::update(const Appointment& before, Appointment* after,
                                     const WriteRules& rules) const {
    return writeOver(before, after, rules, false);
}

// Also deletes the exceptions of the series, whose RECURRENCEINDEX values were given for the old
// pattern.
db::Outcome AppointmentStore::updateSeries(const Appointment& before, Appointment* after,
                                           const WriteRules& rules) const {
    return writeOver(before, after, rules, true);
}

db::Outcome AppointmentStore::writeOver(const Appointment& before, Appointment* after,
                                        const WriteRules& rules, bool dropExceptions) const {
    Appointment e = *after;
    // The key comes from the event as shown, so the row that is locked is also the row that is
    // written.
    e.id = before.id;
    prepareForStore(e);
    const db::Outcome o = db::runUnit(m_db, [&](db::Work& w) {
        // Claims come before the row lock here as in insertException, so two units take what they
        // share in the same order.
        claimPractitioners(w, e);
        lockAsShown(w, before);
        // Comes after the lock, so nothing is deleted for a stale edit, and before the check, so
        // exceptionsOf no longer finds the dropped rows.
        if (dropExceptions)
            w.exec(QStringLiteral("DELETE FROM RANDEVU WHERE PARENTID = ?"), {before.id});
        checkOverlap(w, e, rules,
                     e.type == EventType::Pattern ? exceptionsOf(w, e.id) : QList<Appointment>());
        writeRow(w, e);
        // The shown values can serve as the before side because lockAsShown proved them equal to
        // the stored ones.
        recordTrail(w, e.id, audit::Kind::Change, values(before), values(e));
    });
    if (o)
        *after = e;
    return o;
}

// Serves both changed and removed occurrences; for a removed one the claim and the overlap check
// return at once.
db::Outcome AppointmentStore::insertException(const Appointment& pattern, Appointment* exception,
                                              const WriteRules& rules) const {
    Appointment x = *exception;
    x.id = 0;
    x.parentId = pattern.id;
    // The rule stays with the pattern; an exception points to it by parentId and to its occurrence
    // by recurrenceIndex.
    x.recurrence.clear();
    prepareForStore(x);
    const db::Outcome o = db::runUnit(m_db, [&](db::Work& w) {
        x.id = 0;
        claimPractitioners(w, x);
        // The pattern is not changed, but its lock makes units that add exceptions to the same
        // series take turns, so two of them cannot both find a count of 0 below.
        lockAsShown(w, pattern);
        // Another workstation changed or removed this occurrence already.
        if (w.scalar(
                 QStringLiteral("SELECT COUNT(*) FROM RANDEVU WHERE PARENTID = ? AND RECURRENCEINDEX = ?"),
                 {pattern.id, x.recurrenceIndex})
                .toInt() > 0)
            throw db::DbFailure(db::rowChangedText(), {}, db::Fault::RowChanged);
        checkOverlap(w, x, rules);
        x.id = db::NextNumber(w, {QStringLiteral("RANDEVU"), QStringLiteral("ID")});
        w.exec(insertSql(), values(x));
        recordTrail(w, x.id, audit::Kind::New, {}, values(x));
    });
    if (o)
        *exception = x;
    return o;
}

// Removing only frees hours, so no practitioner is claimed and no overlap checked. A pattern takes
// its exceptions with it, since their PARENTID would point to no row.
db::Outcome AppointmentStore::remove(const Appointment& before) const {
    return db::runUnit(m_db, [&](db::Work& w) {
        lockAsShown(w, before);
        w.exec(QStringLiteral("DELETE FROM RANDEVU WHERE ID = ?"), {before.id});
        recordTrail(w, before.id, audit::Kind::Delete, values(before), {});
        if (before.type == EventType::Pattern)
            w.exec(QStringLiteral("DELETE FROM RANDEVU WHERE PARENTID = ?"), {before.id});
    });
}

// The order has to match the values list() appends to each row; RESOURCEID holds the practitioner
// text of the line.
QStringList AppointmentStore::listColumns() {
    return {QStringLiteral("TARIH"),     QStringLiteral("CAPTION"),  QStringLiteral("START"),
            QStringLiteral("FINISH"),    QStringLiteral("LOCATION"), QStringLiteral("MESSAGE"),
            QStringLiteral("RESOURCEID")};
}

// If either end of the range is missing, both are taken from the whole book. Sorting by
// practitioner goes before the other orders and keeps start order within a name, as the sort is
// stable.
db::Outcome AppointmentStore::list(const ListQuery& query, QList<db::Row>* out) const {
    QDate first = query.from;
    QDate last = query.to;
    if (!first.isValid() || !last.isValid()) {
        // Without a range: the whole book.
        if (const db::Outcome o = span(&first, &last); !o)
            return o;
        // A good span without a first day means an empty book, so the result is an empty list and
        // success.
        if (!first.isValid()) {
            out->clear();
            return {};
        }
    }
    QList<Appointment> events;
    if (const db::Outcome o = occurrences(first, last, &events); !o)
        return o;
    struct Line {
        Appointment e;
        QString practitioner;
    };
    QList<Line> lines;
    for (const Appointment& e : events) {
        const QStringList names = practitionersOf(e);
        // Without a practitioner asked for, an event with A and B gives one line reading "A, B".
        // Asked for B, it gives one line reading "B", and events without B are left out.
        if (query.practitioner.isEmpty())
            lines.append({e, names.join(QStringLiteral(", "))});
        else if (names.contains(query.practitioner))
            lines.append({e, query.practitioner});
    }
    // The events come in start order; without ordering they stay in the book's order (by key).
    if (query.byPractitioner)
        std::stable_sort(lines.begin(), lines.end(),
                         [](const Line& a, const Line& b) { return a.practitioner < b.practitioner; });
    else if (!query.orderByDate)
        std::stable_sort(lines.begin(), lines.end(),
                         [](const Line& a, const Line& b) { return a.e.id < b.e.id; });
    // A time that is not valid becomes a null value, not an empty text.
    auto clock = [](const QDateTime& t) {
        return t.isValid() ? QVariant(t.time().toString(QStringLiteral("HH:mm:ss"))) : QVariant();
    };
    out->clear();
    for (const Line& l : lines)
        out->append({l.e.start.date(), l.e.caption, clock(l.e.start), clock(l.e.finish), l.e.location,
                     l.e.message, l.practitioner});
    return {};
}

db::Outcome AppointmentStore::ensureSyncIds(QList<Appointment>* events) const {
    QList<Appointment> all = *events;
    const db::Outcome o = db::runUnit(m_db, [&](db::Work& w) {
        for (Appointment& e : all) {
            // An id given earlier is kept, because importCalendar finds a stored event by it.
            // Exceptions get none, as they belong to their pattern.
            if (!e.syncId.isEmpty() || (e.type != EventType::Plain && e.type != EventType::Pattern))
                continue;
            e.syncId = QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral("@lavinta");
            w.exec(QStringLiteral("UPDATE RANDEVU SET SYNCIDFIELD = ? WHERE ID = ?"), {e.syncId, e.id});
        }
    });
    if (o)
        *events = all;
    return o;
}

db::Outcome AppointmentStore::importCalendar(const ImportedCalendar& calendar, const WriteRules& rules,
                                             ImportCounts* counts, QStringList* notes) const {
    ImportCounts n;
    QStringList said;
    const db::Outcome o = db::runUnit(m_db, [&](db::Work& w) {
        // Counts and notes start over with each run of the unit; otherwise a repeated run would
        // count the same events twice.
        n = {};
        said.clear();
        // The file ties exceptions to their series by sync id, so they are grouped under it before
        // the events are walked.
        QHash<QString, QList<Appointment>> fileExceptions;
        for (const Appointment& x : calendar.exceptions)
            fileExceptions[x.syncId].append(x);
        for (Appointment e : calendar.events) {
            prepareForStore(e);
            // Looks for the event from an earlier import or export. Of several rows with the same
            // id the lowest key is taken, and no row gives key 0, which means insert.
            const QVariant id = w.scalar(
                QStringLiteral(
                    "SELECT FIRST 1 ID FROM RANDEVU WHERE SYNCIDFIELD = ? AND TYPE IN (0, 1) ORDER BY ID"),
                {e.syncId});
            e.id = id.isNull() ? 0 : id.toLongLong();
            const QList<Appointment> exceptions = fileExceptions.value(e.syncId);
            claimPractitioners(w, e);
            try {
                checkOverlap(w, e, rules, exceptions);
            } catch (const db::DbFailure& f) {
                // Only a collision skips the event, before anything of it is written; another
                // failure ends the unit and undoes the whole import. Rows stored earlier in this
                // loop count too: if two events of the file collide, the first is inserted and the
                // second skipped.
                if (!isConflictNotice(f.userText()))
                    throw;
                ++n.skipped;
                said.append(importedName(e) + QStringLiteral(": alınmadı. ") + f.userText());
                continue;
            }
            if (e.id == 0) {
                e.id = db::NextNumber(w, {QStringLiteral("RANDEVU"), QStringLiteral("ID")});
                w.exec(insertSql(), values(e));
                ++n.inserted;
            } else {
                writeRow(w, e);
                // The stored exceptions go, since those of the file are inserted below; keeping
                // them would leave both sets under one series.
                w.exec(QStringLiteral("DELETE FROM RANDEVU WHERE PARENTID = ?"), {e.id});
                ++n.updated;
            }
            // Has to follow the write of the event, because a new series gets the key for parentId
            // only there. The sync id is cleared so that it stays on the series' own row.
            for (Appointment x : exceptions) {
                x.parentId = e.id;
                x.syncId.clear();
                prepareForStore(x);
                x.id = db::NextNumber(w, {QStringLiteral("RANDEVU"), QStringLiteral("ID")});
                w.exec(insertSql(), values(x));
            }
        }
    });
    // On failure nothing was stored, so the caller's counts and notes stay untouched.
    if (o) {
        *counts = n;
        *notes = said;
    }
    return o;
}

} // namespace appointments
