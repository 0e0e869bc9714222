#pragma once
#include "appointments/AppointmentStore.h"
#include "appointments/CalendarRules.h"

#include "db/ChangeEvents.h"

#include <QObject>
#include <QPointer>

class Messages;

namespace appointments {

// Tells the user why a write of the calendar was refused: an overlap, or a row another workstation
// changed or deleted meanwhile (the calendar then shows it as it is now), as a warning; any other
// failure as an error.
void tellRefusal(Messages& messages, const db::Outcome& outcome);

// The calendar's own model over RANDEVU: the resources, the stored rows of the visible days and
// the events shown there (occurrences expanded). Every change is written at once in one short
// unit and re-reads only the rows it touched.
class CalendarModel : public QObject {
    Q_OBJECT
public:
    explicit CalendarModel(QSqlDatabase db, QObject* parent = nullptr);
    ~CalendarModel() override;

    // True when the server reports other workstations' commits to RANDEVU (changedElsewhere);
    // false on the embedded engine, where no other program can open the file.
    bool followsChanges() const { return m_events != nullptr; }

    db::Outcome loadResources();
    const QStringList& resources() const { return m_resources; }
    // The resource layout: which practitioners the calendar shows, in which order.
    void setResources(const QStringList& shown);

    // Reads the rows of the days first..last; reload() reads the same days again (what other
    // workstations committed in the meantime).
    db::Outcome setRange(const QDate& first, const QDate& last);
    db::Outcome reload();
    DateRange range() const { return m_range; }

    const QList<Appointment>& stored() const { return m_rows; }
    const QList<Appointment>& shown() const { return m_shown; }
    const Appointment* storedById(qint64 id) const;

    WriteRules& rules() { return m_rules; }
    AppointmentStore& store() { return m_store; }

    // Every write is checked against what the user saw: before is the event as it was shown (and
    // pattern, for an occurrence, its series' pattern as it was then; the model's own copy when
    // none is given). When another workstation changed or deleted it since, nothing is stored and
    // the model shows the row as it is now. The model's copy may have been read again meanwhile,
    // so it never stands in for what an open editor shows.
    //
    // New event (its key is set on success).
    db::Outcome create(Appointment* event);
    // The shown event before becomes after. An occurrence changed alone is kept as a
    // changed-occurrence row of its series.
    db::Outcome change(const Appointment& before, Appointment after, const Appointment* pattern = nullptr);
    // The whole series gets new values and a new pattern; its changed and deleted occurrences,
    // numbered by the old pattern, are dropped.
    db::Outcome changeSeries(const Appointment& pattern, Appointment after);
    // Deletes a shown event; an occurrence alone is marked deleted in its series.
    db::Outcome remove(const Appointment& before, const Appointment* pattern = nullptr);

signals:
    void changed();
    // A transaction, of this or another workstation, committed changes to RANDEVU.
    void changedElsewhere();

private:
    void refreshRow(qint64 id);
    // After a refusal: the rows as another workstation left them.
    void refreshAfter(const db::Outcome& o, qint64 id);
    void dropExceptionsOf(qint64 patternId);
    void rebuild();

    AppointmentStore m_store;
    QStringList m_resources;
    QList<Appointment> m_rows;
    QList<Appointment> m_shown;
    DateRange m_range;
    WriteRules m_rules;
    QPointer<db::ChangeEvents> m_events;
};

} // namespace appointments
