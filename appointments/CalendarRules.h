#pragma once
#include "appointments/Appointment.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The calendar's pure rules: which practitioners are resources, what the views show, how the
// events of one day column share its width, and when two events collide.
namespace appointments {

// A practitioner is a resource only when the "Randevu Verilebilsin" flag is exactly "True".
bool isResourceFlag(const QString& flag);

// The practitioners an event is with: one, or several when it is shared (one name a line).
QStringList practitionersOf(const Appointment& event);
// The practitioners of the resource list the event is with, in the event's order; empty when it
// names nobody in the list. A shared event stands under each of them.
QStringList ownersIn(const Appointment& event, const QStringList& resources);
// The first of them, or empty when it names nobody in the resource list.
QString resourceOf(const Appointment& event, const QStringList& resources);

enum class View { Day, WorkWeek, Week, Month, TimeGrid, Year };
enum class Grouping { None, Resource, Date };

// The days a view shows when it starts from the given date: one day; Monday to Friday or Monday
// to Sunday of that week; six weeks from the Monday on or before the first of its month; a week
// of days from the date for the time grid; its whole year.
struct DateRange {
    QDate first;
    QDate last;
    bool contains(const QDate& d) const { return d >= first && d <= last; }
};
DateRange visibleRange(View view, const QDate& date);
// Days the time grid lays side by side.
constexpr int kTimeGridDays = 7;

// The caption of a day header that fits the width (advance measures a text in pixels): the
// longest of "1 Aralık 2026 Pazartesi", "1 Aralık Pzt", "1.12 Pzt", "1.12", "1" that fits, or
// nothing, so that a narrow column never shows a clipped date.
QString dayHeaderText(const QDate& date, int width, const std::function<int(const QString&)>& advance);

// The text cut to the width with an ellipsis at its end, measured by the advances of its single
// characters (advance gives one in pixels): the whole text when it fits, the longest start that
// fits with the ellipsis after it, or nothing when not even the ellipsis fits.
QString cutToWidth(const QString& text, int width, const std::function<int(QChar)>& advance);

// The lines an event's box shows, each fitting the width (advance gives a character's width in
// pixels), at most lines of them: its times (when showTimes), its name and, when showLocation,
// its location. What does not fit is left out rather than cut to a sign or two: a name keeps at
// least three letters before its ellipsis, a time is shown whole or not at all. With one line,
// timeFirst (the month, where the box's place tells no time) keeps the start time before the
// name; otherwise the name comes first.
QStringList eventLines(const Appointment& event, bool showTimes, bool showLocation, bool timeFirst, int width,
                       int lines, const std::function<int(QChar)>& advance);
// The tooltip of an event: its name, day and times, practitioners, location, note and whether it
// belongs to a series, one a line.
QString eventToolTip(const Appointment& event);

// True when the two time spans share a moment (touching ends do not).
bool intersects(const QDateTime& aStart, const QDateTime& aFinish, const QDateTime& bStart,
                const QDateTime& bFinish);

// Another appointment of one of the candidate's practitioners at the same time: which one, and
// the practitioner the two share.
struct Conflict {
    Appointment other;
    QString practitioner;
};
// The first of the others that collides with the candidate (the others are the events as shown,
// occurrences included). An event collides only with events of a practitioner it is with, never
// with its own stored row or with the occurrence it replaces, and never with free time.
std::optional<Conflict> findConflict(const Appointment& candidate, const QList<Appointment>& others);
// The same for many candidates (the occurrences of a new series) against many others, sorted once.
std::optional<Conflict> findConflict(const QList<Appointment>& candidates, const QList<Appointment>& others);
inline bool conflicts(const Appointment& candidate, const QList<Appointment>& others) {
    return findConflict(candidate, others).has_value();
}

// The notice of a refused overlap, naming the other appointment and the practitioner they share.
QString conflictNotice(const Conflict& conflict);
// True when a refusal's text is such a notice.
bool isConflictNotice(const QString& text);

// Side-by-side layout of the events of one day column: every event gets a lane, and the number
// of lanes of its cluster of overlapping events; events in the same lane never overlap.
struct Lane {
    int lane = 0;
    int lanes = 1;
};
QList<Lane> layoutColumn(const QList<QPair<QDateTime, QDateTime>>& spans);
// The same over wall-clock seconds (wallSeconds), for the views' hot loops.
QList<Lane> layoutColumn(const QList<QPair<qint64, qint64>>& spans);

// A local date and time as seconds on the wall clock, without the time-zone lookup that comparing
// two local QDateTime values costs (on a full week that lookup took most of the painting time).
inline qint64 wallSeconds(const QDateTime& t) {
    return t.date().toJulianDay() * 86400 + t.time().msecsSinceStartOfDay() / 1000;
}

// A time rounded down to the slot grid of the time ruler.
QDateTime snapToSlot(const QDateTime& t, int slotMinutes);

} // namespace appointments

namespace appointments {

// The calendar's label colours: caption and stored LABELCOLOR (the first is "no label colour").
struct LabelChoice {
    QString caption;
    QString stored;
};
QList<LabelChoice> labelChoices();

// The next start at or after from, on the slot grid, where an event of the given length fits
// between workStart and workEnd of a day without colliding with the others of its practitioner;
// invalid when there is none before the limit.
QDateTime findFreeTime(const Appointment& event, const QList<Appointment>& others, const QDateTime& from,
                       const QDateTime& limit, int slotMinutes, const QTime& workStart, const QTime& workEnd);

} // namespace appointments

namespace appointments {

// The entry form's proposed end of a new appointment: one hour after the start, at the latest
// 23:59 of the same day, so that the end never falls before the start on the appointment's date.
QTime proposedFinish(const QTime& start);

// The calendar columns the entry form writes on save, for an appointment on the given day from
// start to finish: a plain busy event with its reminder 15 minutes before and no label colour,
// found by the calendar and the reminder list on its date.
QVariantMap entryFormValues(const QDate& day, const QTime& start, const QTime& finish);

// A text matched anywhere in a column with LIKE ... ESCAPE '\': the wildcards typed are plain.
QString containsPattern(const QString& text);

} // namespace appointments
