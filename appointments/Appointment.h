#pragma once
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

// One calendar event as the calendar holds it, and its storage in RANDEVU.
namespace appointments {

// Event kinds stored in TYPE: a plain event, the pattern of a recurring series, and the two kinds
// of rows that record how one occurrence differs from its pattern.
enum class EventType { Plain = 0, Pattern = 1, Occurrence = 2, ChangedOccurrence = 3, DeletedOccurrence = 4 };

// Bits of OPTIONS. The entry form's 2 is a plain event with its reminder on.
enum OptionBit { AllDay = 1, Reminder = 2 };

// Show-time-as states of STATE; busy is what the entry form writes.
enum class ShowTimeAs { Free = 0, Tentative = 1, Busy = 2, OutOfOffice = 3 };

// LABELCOLOR for an event without a label colour.
inline constexpr const char* kNoLabelColor = "536870912";

struct Appointment {
    qint64 id = 0;
    qint64 parentId = 0; // the pattern of an occurrence or exception; 0 for none
    EventType type = EventType::Plain;
    QDateTime start;
    QDateTime finish;
    int options = 0;
    QString caption;
    int recurrenceIndex = -1;
    QString recurrence; // RRULE text of a pattern (RFC 5545), empty otherwise
    QString resource;   // the practitioner's AD; empty for none
    QString location;
    QString message;
    QDate reminderDate;
    int reminderMinutes = 15;
    ShowTimeAs state = ShowTimeAs::Busy;
    QString labelColor = QString::fromLatin1(kNoLabelColor);
    QDate actualStart;
    QDate actualFinish;
    QString syncId; // the iCalendar UID of the outside calendar's copy
    // The entry form's session label (SEANS): read for the lists, never written by the calendar.
    QString session;

    bool allDay() const { return options & AllDay; }
    bool reminder() const { return options & Reminder; }
    bool operator==(const Appointment&) const = default;
};

// The columns of the storage map, in the order the store reads them.
QStringList storageColumns();

// Column values of a row read from RANDEVU (keyed by column name) as an event, and back. A text
// blob may come as UTF-8 bytes; NULL numbers take the defaults of a plain event.
Appointment fromColumns(const QVariantMap& row);
// The same from a row's values in the order of storageColumns(), followed by SEANS when it was
// read (what the store reads: no column name is looked up per row).
Appointment fromValues(const QVariantList& values);
QVariantMap toColumns(const Appointment& event);

// The date range the calendar finds the event by: the days of its start and its finish; a
// recurring pattern runs to the last day of its series (unbounded series to the last date the
// column holds). Also sets REMINDERDATE to the start's day when the reminder is on.
void setActualRange(Appointment& event, const QDate& seriesEnd = {});

// The label colour as a Qt colour name; empty for "no label colour" or a text that is no number.
// The stored number is a Windows colour, blue in the high byte.
QString labelColorName(const QString& stored);
QString storedLabelColor(unsigned red, unsigned green, unsigned blue);

} // namespace appointments
