#pragma once
#include "appointments/Appointment.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The exports of "Dışarı Aktar" and the iCalendar exchange that stands in for the desktop mail
// program's calendar: rows in, file bytes out, no database.
namespace appointments {

// The caption an exported event without subject gets: "Randevu 1", "Randevu 2", … by its place.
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
// caller fills missing ones first) with the DTSTAMP of the export; a pattern carries its RRULE and
// an EXDATE per deleted occurrence; a changed occurrence is a VEVENT with the pattern's UID and
// RECURRENCE-ID. The book's times are Turkey's wall clock and go out in UTC (all-day events as
// dates); a line break of a text goes out as RFC 5545's escaped line break.
QByteArray toICalendar(const QList<Appointment>& stored);

// What an iCalendar file holds: events and patterns (syncId = UID) and the changed or deleted
// occurrences of patterns (syncId = the pattern's UID, recurrenceIndex = the occurrence).
struct ImportedCalendar {
    QList<Appointment> events;
    QList<Appointment> exceptions;
};
// Times in UTC or in a time zone of the file come to Turkey's wall clock, floating times stay as
// they are; a line break of a text becomes CR LF.
bool fromICalendar(const QByteArray& text, ImportedCalendar* out, QString* error);

// An imported event as the import's messages name it: its caption and start.
QString importedName(const Appointment& event);
// Makes the imported events fit the book's columns: a text longer than its column is cut to it, an
// event whose text holds a character the book cannot store, or whose UID is too long to link it, is
// left out with its exceptions. Every cut and every event left out is named in *notes.
void fitForStorage(ImportedCalendar* calendar, QStringList* notes);

} // namespace appointments
