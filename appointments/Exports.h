#pragma once
#include "appointments/Appointment.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The exports of "Dışarı Aktar" and the iCalendar exchange that stands in for the desktop mail
// program's calendar: rows in, file bytes out, no database.
namespace appointments {

// The caption an exported event without subject gets: "Event 1", "Event 2", … by its place.
QString exportCaption(const Appointment& event, int place);

// The table the file exports write: captions and one row of texts per event.
QStringList exportHeaders();
QList<QStringList> exportRows(const QList<Appointment>& events);

QByteArray toCsv(const QList<Appointment>& events);
QByteArray toHtml(const QList<Appointment>& events);
QByteArray toXml(const QList<Appointment>& events);
// Writes an Excel workbook; false with *error on failure.
bool writeXlsx(const QList<Appointment>& events, const QString& path, QString* error);

// iCalendar: every plain event and pattern becomes a VEVENT whose UID is its SYNCIDFIELD (the
// caller fills missing ones first); a pattern carries its RRULE and an EXDATE per deleted
// occurrence; a changed occurrence is a VEVENT with the pattern's UID and RECURRENCE-ID.
QByteArray toICalendar(const QList<Appointment>& stored);

// What an iCalendar file holds: events and patterns (syncId = UID) and the changed or deleted
// occurrences of patterns (syncId = the pattern's UID, recurrenceIndex = the occurrence).
struct ImportedCalendar {
    QList<Appointment> events;
    QList<Appointment> exceptions;
};
bool fromICalendar(const QByteArray& text, ImportedCalendar* out, QString* error);

} // namespace appointments
