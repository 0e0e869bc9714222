#pragma once
#include "appointments/Appointment.h"
#include "db/UnitOfWork.h"

#include <QSqlDatabase>
#include <QStringList>

class Settings;

// The SQL of the calendar over RANDEVU and DOKTORTANIM. Every value is bound; every write is one
// short unit of its own.
namespace appointments {

struct ImportedCalendar;

struct WriteRules {
    bool allowOverlap = false; // "Kesişim"
};

// "Kesişim" as this workstation chose it: overlaps are refused until it is turned on, and a
// workstation that turns it on keeps that choice ("randevu/kesisim" in the settings file).
WriteRules workstationRules(const Settings& settings);
void setWorkstationOverlap(Settings& settings, bool allowed);

// For a unit that writes an appointment row itself (the entry form): claims the practitioners of
// the event and refuses it when it double-books one of them (unless the rules allow it), as every
// write of the store does. The event's own row (event.id) is no other appointment.
void checkBooking(db::Work& work, const Appointment& event, const WriteRules& rules);

// The events to show or list between two days, read inside a running unit: the stored rows whose
// actual range meets the days, every changed and deleted occurrence of the series among them
// (wherever it was moved to), expanded into what the calendar shows. A series' occurrence that an
// exception replaces or removes is not among them.
QList<Appointment> readShown(db::Work& work, const QDate& first, const QDate& last);
// The same reduced to the events whose own start falls on one of the days, in start order: what
// the lists take (the reminder list, the appointment list, the entry form's list).
QList<Appointment> readOccurrences(db::Work& work, const QDate& first, const QDate& last);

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

    // The stored rows whose actual date range meets the days first..last (both included), with
    // every exception of the series among them.
    db::Outcome readRange(const QDate& first, const QDate& last, QList<Appointment>* out) const;
    // readOccurrences in a unit of its own.
    db::Outcome occurrences(const QDate& first, const QDate& last, QList<Appointment>* out) const;
    // The days every stored appointment lies in: from the first start to the last finish of an
    // appointment that ends, at least to one year after today (a series without end runs on);
    // both invalid when the book is empty.
    db::Outcome span(QDate* first, QDate* last) const;
    // One stored row by key; *found false when there is none.
    db::Outcome readOne(qint64 id, Appointment* out, bool* found) const;
    // Every stored row (for the exports), in START order.
    db::Outcome readAll(QList<Appointment>* out) const;

    // Every write below first claims the practitioners the event is with (LAV_RANDEVU_KILIT), then
    // looks for an overlap unless the rules allow one, then writes, all in one unit: of two
    // workstations booking one practitioner's hour at once, the second sees the first's booking
    // and is refused with the notice that names it (isConflictNotice).
    //
    // Inserts the event with a new key (set in event->id) and its actual range.
    db::Outcome insert(Appointment* event, const WriteRules& rules = {}) const;
    // Writes after over the row as it was shown (before). When another workstation has changed any
    // column of it or deleted it since, nothing is written and the outcome says so
    // (db::Fault::RowChanged or db::Fault::RowGone).
    db::Outcome update(const Appointment& before, Appointment* after, const WriteRules& rules = {}) const;
    // The same for a series' pattern, dropping its exceptions in the same unit.
    db::Outcome updateSeries(const Appointment& before, Appointment* after,
                             const WriteRules& rules = {}) const;
    // A changed or deleted occurrence of the series as it was shown (pattern): refused the same
    // way when the pattern changed meanwhile or the occurrence already has an exception.
    db::Outcome insertException(const Appointment& pattern, Appointment* exception,
                                const WriteRules& rules = {}) const;
    // Deletes the row as it was shown (with the exceptions of a pattern); refused the same way.
    db::Outcome remove(const Appointment& before) const;

    // The appointment list: the occurrences whose own start lies between the days (both included;
    // every appointment of the book when either day is missing), of the practitioner when given (a
    // shared appointment is listed under each of its practitioners). Columns of listColumns():
    // the occurrence's date, CAPTION, START and FINISH as times of day, LOCATION, MESSAGE and the
    // practitioners (the chosen one, when given). byPractitioner orders by practitioner, date and
    // start, otherwise orderByDate orders by date and start (else the book's order).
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
    // any other is inserted; the exceptions of a pattern are replaced by the file's. An event that
    // would double-book a practitioner (unless the rules allow it) is left out and named in *notes.
    struct ImportCounts {
        int inserted = 0;
        int updated = 0;
        int skipped = 0;
    };
    db::Outcome importCalendar(const ImportedCalendar& calendar, const WriteRules& rules,
                               ImportCounts* counts, QStringList* notes) const;

private:
    db::Outcome writeOver(const Appointment& before, Appointment* after, const WriteRules& rules,
                          bool dropExceptions) const;
    QSqlDatabase m_db;
};

} // namespace appointments
