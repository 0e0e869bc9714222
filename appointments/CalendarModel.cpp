/*
 * Keeps the stored rows of the visible days in memory and derives from them the sorted events the
 * calendar shows. A write goes to the store first; the cached rows are then brought in line by
 * key, or by reading the days again when the row was changed or deleted elsewhere. The shown list
 * is built only from the cached rows, so code that alters m_rows has to end in rebuild, which also
 * emits changed. Commits reported by the server are only announced through changedElsewhere;
 * reading them takes a call to reload.
 */
#include "appointments/CalendarModel.h"

#include "appointments/Recurrence.h"
#include "db/DbError.h"
#include "session/Messages.h"

#include <algorithm>

namespace appointments {

// The sentence added to the first warning tells the user the record was read again, so this
// belongs after a write of the model, which attempts that read before it returns.
void tellRefusal(Messages& messages, const db::Outcome& o) {
    if (o.fault == db::Fault::RowChanged || o.fault == db::Fault::RowGone)
        messages.warning(o.error + QStringLiteral(" Kaydın güncel hali yeniden okundu."));
    else if (isConflictNotice(o.error))
        messages.warning(o.error);
    else
        messages.error(o.error);
}

CalendarModel::CalendarModel(QSqlDatabase db, QObject* parent) : QObject(parent), m_store(db) {
    m_range = {QDate::currentDate(), QDate::currentDate()};
    m_events = db::ChangeEvents::of(db);
    if (m_events) {
        m_events->listen(QStringLiteral("RANDEVU"));
        connect(m_events, &db::ChangeEvents::changed, this, [this](const QString& table) {
            if (table.compare(QLatin1String("RANDEVU"), Qt::CaseInsensitive) == 0)
                emit changedElsewhere();
        });
    }
}

CalendarModel::~CalendarModel() {
    if (m_events)
        m_events->unlisten(QStringLiteral("RANDEVU"));
}

db::Outcome CalendarModel::loadResources() {
    return m_store.resources(&m_resources);
}

void CalendarModel::setResources(const QStringList& shown) {
    m_resources = shown;
    emit changed();
}

db::Outcome CalendarModel::setRange(const QDate& first, const QDate& last) {
    m_range = {first, last};
    return reload();
}

db::Outcome CalendarModel::reload() {
    QList<Appointment> rows;
    // Reads into a local list, so a failed read leaves the rows and shown events as they were and
    // emits nothing.
    const db::Outcome o = m_store.readRange(m_range.first, m_range.last, &rows);
    if (o) {
        m_rows = rows;
        rebuild();
    }
    return o;
}

void CalendarModel::rebuild() {
    m_shown = expand(m_rows, m_range.first, m_range.last);
    // The stable sort keeps events with equal starts in the order expand gave them.
    std::stable_sort(m_shown.begin(), m_shown.end(), [](const Appointment& a, const Appointment& b) {
        return wallSeconds(a.start) < wallSeconds(b.start);
    });
    emit changed();
}

// The pointer leads into m_rows and holds only until that list is next changed or replaced.
const Appointment* CalendarModel::storedById(qint64 id) const {
    for (const Appointment& r : m_rows)
        if (r.id == id)
            return &r;
    return nullptr;
}

void CalendarModel::refreshRow(qint64 id) {
    Appointment row;
    bool found = false;
    // A failed read keeps the cached copy; a row that no longer exists reads well with found false
    // and is erased below.
    if (!m_store.readOne(id, &row, &found))
        return;
    auto it = std::find_if(m_rows.begin(), m_rows.end(), [id](const Appointment& r) { return r.id == id; });
    // An exception of a series the days show belongs to them wherever it was moved to: without it
    // the occurrence it replaces or removes would show again.
    const bool inRange = found && row.actualStart <= m_range.last && row.actualFinish >= m_range.first;
    // With days 1 to 7 shown, an exception moved to day 20 fails inRange but stays as long as its
    // pattern is in m_rows.
    const bool visible = inRange || (found && row.parentId != 0 && storedById(row.parentId));
    if (it != m_rows.end()) {
        if (visible)
            *it = row;
        else
            m_rows.erase(it);
    } else if (visible) {
        m_rows.append(row);
    }
}

void CalendarModel::refreshAfter(const db::Outcome& o, qint64 id) {
    if (o.fault == db::Fault::RowChanged || o.fault == db::Fault::RowGone) {
        // Whatever else of the series changed too (its exceptions) is read with the days.
        if (const db::Outcome read = reload(); !read)
            refreshRow(id);
        return;
    }
    // Also the path after success: an updated row is read anew, a deleted one is not found and
    // leaves the cache.
    refreshRow(id);
}

void CalendarModel::dropExceptionsOf(qint64 patternId) {
    m_rows.erase(std::remove_if(m_rows.begin(), m_rows.end(),
                                [&](const Appointment& r) { return r.parentId == patternId; }),
                 m_rows.end());
}

db::Outcome CalendarModel::create(Appointment* event) {
    const db::Outcome o = m_store.insert(event, m_rules);
    if (o) {
        refreshRow(event->id);
        rebuild();
    }
    return o;
}

db::Outcome CalendarModel::change(const Appointment& before, Appointment after, const Appointment* pattern) {
    db::Outcome o;
    if (before.type == EventType::Occurrence) {
        const Appointment* seen = pattern ? pattern : storedById(before.parentId);
        const Appointment series = seen ? *seen : Appointment{};
        // Type and index are set here whatever the caller left in after, so the new row stands for
        // exactly the occurrence that was shown.
        after.type = EventType::ChangedOccurrence;
        after.recurrenceIndex = before.recurrenceIndex;
        o = seen ? m_store.insertException(series, &after, m_rules)
                 : db::Outcome{false, db::rowGoneText(), {}, db::Fault::RowGone};
        if (o)
            refreshRow(after.id);
        else
            refreshAfter(o, before.parentId);
    } else {
        o = m_store.update(before, &after, m_rules);
        refreshAfter(o, before.id);
    }
    rebuild();
    return o;
}

db::Outcome CalendarModel::changeSeries(const Appointment& pattern, Appointment after) {
    const db::Outcome o = m_store.updateSeries(pattern, &after, m_rules);
    // The store dropped the exceptions with the update, but refreshRow reads only the pattern;
    // left in m_rows, they would still go into expand.
    if (o)
        dropExceptionsOf(pattern.id);
    refreshAfter(o, pattern.id);
    rebuild();
    return o;
}

db::Outcome CalendarModel::remove(const Appointment& before, const Appointment* pattern) {
    db::Outcome o;
    if (before.type == EventType::Occurrence) {
        const Appointment* seen = pattern ? pattern : storedById(before.parentId);
        const Appointment series = seen ? *seen : Appointment{};
        // The mark is a full copy of the occurrence, so it keeps the parentId and recurrenceIndex
        // that tell which one is removed.
        Appointment mark = before;
        mark.type = EventType::DeletedOccurrence;
        o = seen ? m_store.insertException(series, &mark, m_rules)
                 : db::Outcome{false, db::rowGoneText(), {}, db::Fault::RowGone};
        if (o)
            refreshRow(mark.id);
        else
            refreshAfter(o, before.parentId);
    } else {
        o = m_store.remove(before);
        if (o && before.type == EventType::Pattern)
            dropExceptionsOf(before.id);
        refreshAfter(o, before.id);
    }
    rebuild();
    return o;
}

} // namespace appointments
