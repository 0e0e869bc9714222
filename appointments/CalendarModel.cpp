/*
 * Keeps two lists in step: the stored rows of the visible days, read through the store, and the
 * shown events, which are expanded from those rows and sorted by start. A write goes to the store
 * first; the touched row is then read back, the shown list is rebuilt from memory and changed()
 * tells the views. Pointers handed out by the lookups point into the stored rows, so they hold
 * only until the next load or write.
 */
#include "appointments/CalendarModel.h"

#include "appointments/Recurrence.h"

#include <algorithm>

namespace appointments {

CalendarModel::CalendarModel(QSqlDatabase db, QObject* parent) : QObject(parent), m_store(db) {
    m_range = {QDate::currentDate(), QDate::currentDate()};
    m_events = db::ChangeEvents::of(db);
    if (m_events) {
        m_events->listen(QStringLiteral("RANDEVU"));
        // The signal is only passed on; nothing is read here, so the rows stay as they are until a
        // receiver calls reload().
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
    // Read into a local list, so a failed read keeps the previous rows and shown events and emits
    // nothing.
    QList<Appointment> rows;
    const db::Outcome o = m_store.readRange(m_range.first, m_range.last, &rows);
    if (o) {
        m_rows = rows;
        rebuild();
    }
    return o;
}

void CalendarModel::rebuild() {
    m_shown = expand(m_rows, m_range.first, m_range.last);
    // Stable, so events starting in the same second keep the order in which expand() gave them.
    std::stable_sort(m_shown.begin(), m_shown.end(), [](const Appointment& a, const Appointment& b) {
        return wallSeconds(a.start) < wallSeconds(b.start);
    });
    emit changed();
}

const Appointment* CalendarModel::storedById(qint64 id) const {
    for (const Appointment& r : m_rows)
        if (r.id == id)
            return &r;
    return nullptr;
}

const Appointment* CalendarModel::storedRow(const Appointment& e) const {
    return storedById(e.type == EventType::Occurrence ? e.parentId : e.id);
}

void CalendarModel::refreshRow(qint64 id) {
    Appointment row;
    bool found = false;
    // When the read itself fails, the copy in memory is kept; only a successful read may replace
    // or drop it.
    if (!m_store.readOne(id, &row, &found))
        return;
    auto it = std::find_if(m_rows.begin(), m_rows.end(), [id](const Appointment& r) { return r.id == id; });
    // Both ends count: with days 5 to 11 visible, a row running from 3 to 5 stays and one ending
    // on 4 goes.
    const bool visible = found && row.actualStart <= m_range.last && row.actualFinish >= m_range.first;
    if (it != m_rows.end()) {
        if (visible)
            *it = row;
        else
            m_rows.erase(it);
    } else if (visible) {
        m_rows.append(row);
    }
}

db::Outcome CalendarModel::create(Appointment* event) {
    const db::Outcome o = m_store.insert(event, m_rules);
    if (o) {
        refreshRow(event->id);
        rebuild();
    }
    return o;
}

db::Outcome CalendarModel::change(const Appointment& before, Appointment after) {
    db::Outcome o;
    qint64 touched = 0;
    // An occurrence has no row of its own, so the change is inserted as a new row. Key 0 and the
    // cleared recurrence make it a single event, while parentId and recurrenceIndex tie it to its
    // place in the series.
    if (before.type == EventType::Occurrence) {
        after.id = 0;
        after.type = EventType::ChangedOccurrence;
        after.parentId = before.parentId;
        after.recurrenceIndex = before.recurrenceIndex;
        after.recurrence.clear();
        o = m_store.insert(&after, m_rules);
        touched = after.id;
    } else {
        const Appointment* row = storedRow(before);
        // A copy, because refreshRow() may overwrite or erase the element that row points to. The
        // stored row is preferred to the shown event since the store compares against what was
        // read.
        const Appointment asRead = row ? *row : before;
        o = m_store.update(asRead, &after, m_rules);
        touched = asRead.id;
    }
    // Also after a refusal: what another workstation stored is what the calendar shows now.
    if (touched)
        refreshRow(touched);
    rebuild();
    return o;
}

db::Outcome CalendarModel::changeSeries(const Appointment& pattern, Appointment after) {
    const Appointment* row = storedById(pattern.id);
    const Appointment asRead = row ? *row : pattern;
    const db::Outcome o = m_store.updateSeries(asRead, &after, m_rules);
    refreshRow(asRead.id);
    // The store dropped the exceptions together with the write, so their rows leave memory too.
    // After a refusal they still exist and stay.
    if (o)
        m_rows.erase(std::remove_if(m_rows.begin(), m_rows.end(),
                                    [&](const Appointment& r) { return r.parentId == asRead.id; }),
                     m_rows.end());
    rebuild();
    return o;
}

db::Outcome CalendarModel::remove(const Appointment& before) {
    db::Outcome o;
    if (before.type == EventType::Occurrence) {
        Appointment mark = before;
        mark.id = 0;
        mark.type = EventType::DeletedOccurrence;
        mark.recurrence.clear();
        // Default rules allow overlaps, so the user's overlap setting cannot refuse a deletion
        // mark.
        WriteRules none;
        o = m_store.insert(&mark, none);
        if (o)
            refreshRow(mark.id);
    } else {
        const Appointment* row = storedRow(before);
        const Appointment asRead = row ? *row : before;
        o = m_store.remove(asRead);
        refreshRow(asRead.id);
        if (o && asRead.type == EventType::Pattern)
            m_rows.erase(std::remove_if(m_rows.begin(), m_rows.end(),
                                        [&](const Appointment& r) { return r.parentId == asRead.id; }),
                         m_rows.end());
    }
    rebuild();
    return o;
}

} // namespace appointments
