#pragma once
#include "appointments/Appointment.h"

#include <QDate>
#include <QList>

// Recurring series: the pattern row holds an RFC 5545 RRULE text in RECURRENCEINFO, libical
// expands it; occurrence n of a pattern can be replaced by a changed-occurrence row or removed by a
// deleted-occurrence row, both with PARENTID = the pattern and RECURRENCEINDEX = n.
namespace appointments {

// True when the text is a rule libical understands (FREQ given).
bool validRule(const QString& rrule);

// The latest day an occurrence of the pattern can fall on, or an invalid date for an unbounded
// series (no COUNT, no UNTIL).
QDate seriesEnd(const Appointment& pattern);

// The events to show between the two days (both included): plain events and changed occurrences
// as they are, and every occurrence of each pattern that no exception replaces or removes. An
// occurrence is a copy of its pattern with its own times, type Occurrence and its index.
QList<Appointment> expand(const QList<Appointment>& stored, const QDate& first, const QDate& last);

// The occurrence n of the pattern (its times); invalid times when the series has no such one.
Appointment occurrence(const Appointment& pattern, int index);

// A readable description of the rule for the editor, in Turkish ("Her hafta Pazartesi, 10 kez").
QString describeRule(const QString& rrule);

} // namespace appointments
