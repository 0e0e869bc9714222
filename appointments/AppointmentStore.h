#pragma once
#include "appointments/Appointment.h"
#include "db/UnitOfWork.h"

#include <QSqlDatabase>
#include <QStringList>

// The SQL of the calendar over RANDEVU and DOKTORTANIM. Every value is bound; every write is one
// short unit of its own.
namespace appointments {

// The message of a write that finds its appointment moved or deleted by another workstation.
QString changedElsewhereText();

struct WriteRules {
    bool allowOverlap = true; // "Kesişim"
};

class AppointmentStore {
public:
    explicit AppointmentStore(QSqlDatabase db) : m_db(std::move(db)) {}

    // AD of the practitioners who may take appointments (HESAPNO "True"), in SIRA order.
    db::Outcome resources(QStringList* out) const;
    // AD of every practitioner, in SIRA order (the entry form's and the list's choice).
    db::Outcome practitioners(QStringList* out) const;

    // The customer card chosen with the lookup: "ADI SOYADI" and EVCEP; *found false when no card
    // has the number.
    db::Outcome customer(qint64 sira, QString* fullName, QString* mobile, bool* found) const;

    // The stored rows whose actual date range meets the days first..last (both included).
    db::Outcome readRange(const QDate& first, const QDate& last, QList<Appointment>* out) const;
    // One stored row by key; *found false when there is none.
    db::Outcome readOne(qint64 id, Appointment* out, bool* found) const;
    // Every stored row (for the exports), in START order.
    db::Outcome readAll(QList<Appointment>* out) const;
    db::Outcome count(int* out) const;

    // Inserts the event with a new key (set in event->id) and its actual range.
    db::Outcome insert(Appointment* event, const WriteRules& rules = {}) const;
    // Writes after over the row as it was read (before). When another workstation has moved or
    // deleted the row since, nothing is written and the outcome says so.
    db::Outcome update(const Appointment& before, Appointment* after, const WriteRules& rules = {}) const;
    // The same for a series' pattern, dropping its exceptions in the same unit.
    db::Outcome updateSeries(const Appointment& before, Appointment* after,
                             const WriteRules& rules = {}) const;
    // Deletes the row as it was read (with the exceptions of a pattern); refused the same way.
    db::Outcome remove(const Appointment& before) const;

    // The appointment list: REMINDERDATE, CAPTION, START and FINISH as times of day, LOCATION,
    // MESSAGE, RESOURCEID. A date range only when both days are given (both included); a
    // practitioner only when given. byPractitioner orders by practitioner and date, otherwise
    // orderByDate orders by date and start.
    struct ListQuery {
        QDate from;
        QDate to;
        QString practitioner;
        bool byPractitioner = false;
        bool orderByDate = true;
    };
    static QStringList listColumns();
    db::Outcome list(const ListQuery& query, QList<db::Row>* out) const;

    // Gives every plain event and pattern without SYNCIDFIELD a new iCalendar UID and stores it, so
    // that an exported event is found again when the file comes back.
    db::Outcome ensureSyncIds(QList<Appointment>* events) const;
    // Stores an imported calendar in one unit: an event whose UID is in SYNCIDFIELD is written over,
    // any other is inserted; the exceptions of a pattern are replaced by the file's.
    db::Outcome importCalendar(const struct ImportedCalendar& calendar, int* inserted, int* updated) const;

private:
    db::Outcome writeOver(const Appointment& before, Appointment* after, const WriteRules& rules,
                          bool dropExceptions) const;
    QSqlDatabase m_db;
};

} // namespace appointments
