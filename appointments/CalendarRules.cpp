/*
 * Works out the calendar's answers from plain values, with no widget or database: which
 * practitioners an event belongs to, which days a view covers, how texts shrink to a width, where
 * overlapping events stand and whether appointments collide. Practitioners travel as one
 * newline-separated string, which practitionersOf splits for ownersIn, the collision search and
 * the tooltip. The collision search and the column layout turn times into wall-clock seconds first
 * and compare only numbers after that. findFreeTime joins the slot grid with the collision search.
 * No state is kept between calls.
 */
#include "appointments/CalendarRules.h"

#include <QLocale>

#include <algorithm>
#include <numeric>
#include <vector>

namespace appointments {

namespace {
// conflictNotice writes this lead and isConflictNotice looks for it, so both take it from here;
// wording changed in only one of them would leave the notices unrecognised.
QString conflictLead() {
    return QStringLiteral("Randevu çakışıyor: ");
}
} // namespace

QString conflictNotice(const Conflict& c) {
    const Appointment& o = c.other;
    const QString caption = o.caption.isEmpty() ? QStringLiteral("adı girilmemiş bir randevu") : o.caption;
    // An all-day event shows its start date only, one within a single day shows the date once, and
    // one that runs past midnight shows both dates, as in "03.05.2026 23:00 - 04.05.2026 01:00".
    const QString when =
        o.allDay() ? o.start.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" tüm gün")
        : o.start.date() == o.finish.date()
            ? QStringLiteral("%1 %2 - %3")
                  .arg(o.start.toString(QStringLiteral("dd.MM.yyyy")),
                       o.start.toString(QStringLiteral("HH:mm")), o.finish.toString(QStringLiteral("HH:mm")))
            : QStringLiteral("%1 - %2").arg(o.start.toString(QStringLiteral("dd.MM.yyyy HH:mm")),
                                            o.finish.toString(QStringLiteral("dd.MM.yyyy HH:mm")));
    // The arg call with several strings fills all the places in one pass, so a "%2" typed inside a
    // caption stays as typed and is not filled in again.
    return conflictLead() +
           QStringLiteral("%1 bu saatte başka bir randevuda (%2, %3).").arg(c.practitioner, caption, when);
}

bool isConflictNotice(const QString& text) {
    return text.startsWith(conflictLead());
}

// Compared exactly, case included: "true", "1" and an empty flag all give false.
bool isResourceFlag(const QString& flag) {
    return flag == QLatin1String("True");
}

// Empty lines are dropped, so an empty resource gives an empty list and not one empty name. Names
// are not trimmed: a stray space makes a different practitioner.
QStringList practitionersOf(const Appointment& event) {
    return event.resource.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// For a shared event each name is looked up by itself and kept once: A, B, A on three lines, with
// both in the list, gives A, B.
QStringList ownersIn(const Appointment& event, const QStringList& resources) {
    if (resources.contains(event.resource))
        return {event.resource}; // the common case, without splitting
    QStringList out;
    for (const QString& r : practitionersOf(event))
        if (resources.contains(r) && !out.contains(r))
            out.append(r);
    return out;
}

QString resourceOf(const Appointment& event, const QStringList& resources) {
    const QStringList owners = ownersIn(event, resources);
    return owners.isEmpty() ? QString() : owners.first();
}

DateRange visibleRange(View view, const QDate& date) {
    // Qt numbers the weekdays from 1 for Monday to 7 for Sunday, so a Monday moves by 0 days and a
    // Sunday by 1 - 7 = -6, back to the Monday of its own week.
    const QDate monday = date.addDays(1 - date.dayOfWeek());
    switch (view) {
    case View::Day:
        return {date, date};
    case View::TimeGrid:
        return {date, date.addDays(kTimeGridDays - 1)};
    case View::WorkWeek:
        return {monday, monday.addDays(4)};
    case View::Week:
        return {monday, monday.addDays(6)};
    case View::Month: {
        // The grid has 42 days whatever the month, enough for the longest case of 6 leading days
        // and 31 of its own. December 2026 begins on a Tuesday, so it runs from Monday 30 November
        // to Sunday 10 January.
        const QDate firstOfMonth(date.year(), date.month(), 1);
        const QDate start = firstOfMonth.addDays(1 - firstOfMonth.dayOfWeek());
        return {start, start.addDays(41)};
    }
    case View::Year:
        return {QDate(date.year(), 1, 1), QDate(date.year(), 12, 31)};
    }
    return {date, date};
}

QString dayHeaderText(const QDate& date, int width, const std::function<int(const QString&)>& advance) {
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    // The formats run from longest to shortest and the first that fits wins, so their order is
    // what makes the result the longest one. The language is Turkish whatever the system's locale
    // is.
    for (const char* format : {"d MMMM yyyy dddd", "d MMMM ddd", "d.M ddd", "d.M", "d"}) {
        const QString text = tr.toString(date, QString::fromLatin1(format));
        if (advance(text) <= width)
            return text;
    }
    return {};
}

QString cutToWidth(const QString& text, int width, const std::function<int(QChar)>& advance) {
    int total = 0;
    for (const QChar c : text)
        total += advance(c);
    if (total <= width)
        return text;
    const QChar ellipsis(0x2026);
    // The ellipsis gets its place before any character is counted. With 5 pixels a character and a
    // width of 30, "Randevu" (35) leaves room for 25, which gives "Rande" and the ellipsis.
    const int room = width - advance(ellipsis);
    if (room < 0)
        return {};
    int used = 0;
    qsizetype n = 0;
    while (n < text.size() && used + advance(text[n]) <= room)
        used += advance(text[n++]);
    if (n > 0 && text[n - 1].isHighSurrogate())
        --n; // never half a character
    return text.left(n) + ellipsis;
}

namespace {
int widthOf(const QString& text, const std::function<int(QChar)>& advance) {
    int w = 0;
    for (const QChar c : text)
        w += advance(c);
    return w;
}
// The text cut to the width, or nothing when fewer than three of its characters would stay.
QString cutKeeping(const QString& text, int width, const std::function<int(QChar)>& advance) {
    const QString cut = cutToWidth(text, width, advance);
    if (cut == text)
        return text;
    // The 1 taken off is the ellipsis. Four letters cut to two are dropped, cut to three they
    // stay; a text of three characters or fewer is therefore shown whole or not at all.
    return cut.size() - 1 >= std::min<qsizetype>(3, text.size()) ? cut : QString();
}
} // namespace

QStringList eventLines(const Appointment& e, bool showTimes, bool showLocation, bool timeFirst, int width,
                       int lines, const std::function<int(QChar)>& advance) {
    if (lines <= 0 || width <= 0)
        return {};
    const bool times = showTimes && !e.allDay();
    const QString range = times ? e.start.toString(QStringLiteral("HH:mm")) + QLatin1Char('-') +
                                      e.finish.toString(QStringLiteral("HH:mm"))
                                : QString();
    const QString start = times ? e.start.toString(QStringLiteral("HH:mm")) : QString();
    QString name = e.caption;
    // The sign of a series is put on before the name is measured, so it takes part in the width
    // and counts, with its space, among the three characters a cut has to keep.
    if (e.type == EventType::Occurrence || e.type == EventType::ChangedOccurrence)
        name = QStringLiteral("↻ ") + name;
    auto fits = [&](const QString& t) { return widthOf(t, advance) <= width; };
    auto joined = [](const QString& a, const QString& b) {
        return a.isEmpty() ? b : b.isEmpty() ? a : a + QLatin1Char(' ') + b;
    };
    QStringList out;
    if (lines == 1) {
        // Tried from most to least: the whole range with the whole name, then the start with the
        // whole name. Only when neither fits is the name cut. Without times both are the bare
        // name.
        for (const QString& whole : {joined(range, name), joined(start, name)})
            if (fits(whole))
                return {whole};
        if (timeFirst && !start.isEmpty()) {
            // The start and as much of the name as fits.
            const QString prefix = start + QLatin1Char(' ');
            if (const QString cut = cutKeeping(name, width - widthOf(prefix, advance), advance);
                !cut.isEmpty())
                return {prefix + cut};
            if (fits(start))
                return {start};
        }
        // Here the name goes before the time: a cut name is preferred, and the bare start stands
        // in only when too little of the name would be left.
        if (const QString cut = cutKeeping(name, width, advance); !cut.isEmpty())
            return {cut};
        if (!start.isEmpty() && fits(start))
            return {start};
        return {};
    }
    // Several lines: the times on one (or with the name, when both fit), the name, the location.
    if (fits(joined(range, name))) {
        out << joined(range, name);
    } else {
        // The name did not fit beside the range, so the range gets a line of its own, or the start
        // alone in a narrower box. When neither fits, the name moves up to the first line.
        if (!range.isEmpty() && fits(range))
            out << range;
        else if (!start.isEmpty() && fits(start))
            out << start;
        if (out.size() < lines)
            if (const QString cut = cutKeeping(name, width, advance); !cut.isEmpty())
                out << cut;
    }
    if (showLocation && !e.location.isEmpty() && out.size() < lines)
        if (const QString cut = cutKeeping(e.location, width, advance); !cut.isEmpty())
            out << cut;
    return out.mid(0, lines);
}

QString eventToolTip(const Appointment& e) {
    QStringList out;
    out << (e.caption.isEmpty() ? QStringLiteral("(Adı girilmemiş randevu)") : e.caption);
    const QString day = e.start.toString(QStringLiteral("dd.MM.yyyy"));
    if (e.allDay()) {
        // An all-day event ends at midnight after its last day, and one second less falls on that
        // day: from 3 May 00:00 to 5 May 00:00 shows 3 to 4 May, to 4 May 00:00 shows 3 May alone.
        const QDate last = e.finish.addSecs(-1).date();
        out << (last > e.start.date()
                    ? QStringLiteral("%1 - %2, tüm gün").arg(day, last.toString(QStringLiteral("dd.MM.yyyy")))
                    : day + QStringLiteral(", tüm gün"));
    } else if (e.finish.date() == e.start.date()) {
        out << QStringLiteral("%1 %2 - %3")
                   .arg(day, e.start.toString(QStringLiteral("HH:mm")),
                        e.finish.toString(QStringLiteral("HH:mm")));
    } else {
        out << QStringLiteral("%1 - %2").arg(e.start.toString(QStringLiteral("dd.MM.yyyy HH:mm")),
                                             e.finish.toString(QStringLiteral("dd.MM.yyyy HH:mm")));
    }
    if (const QStringList who = practitionersOf(e); !who.isEmpty())
        out << QStringLiteral("Uygulayan: ") + who.join(QStringLiteral(", "));
    // The location field stands under the caption "Telefon" in the tooltip.
    if (!e.location.isEmpty())
        out << QStringLiteral("Telefon: ") + e.location;
    // Line ends are brought to a single newline, the one character CalendarView turns into a line
    // break when it shows the tooltip.
    if (!e.message.isEmpty())
        out << QStringLiteral("Not: ") +
                   QString(e.message).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (e.type == EventType::Occurrence || e.type == EventType::ChangedOccurrence)
        out << QStringLiteral("Tekrarlanan randevu");
    return out.join(QLatin1Char('\n'));
}

// Both comparisons are strict, so 09:00-10:00 and 10:00-11:00 do not intersect: 10:00 is not
// before 10:00.
bool intersects(const QDateTime& aStart, const QDateTime& aFinish, const QDateTime& bStart,
                const QDateTime& bFinish) {
    return aStart < bFinish && bStart < aFinish;
}

namespace {
// The practitioner the two share, or empty.
QString shared(const QStringList& mine, const Appointment& o) {
    // Most cheaply decided case first: one name on each side needs no splitting.
    if (mine.size() == 1 && o.resource == mine.first())
        return o.resource;
    for (const QString& r : practitionersOf(o))
        if (mine.contains(r))
            return r;
    return {};
}

// The occurrences of a series carry its id, so the id alone would excuse all of them; the
// recurrence index narrows it to the one that is meant. An id or parent id of 0 matches nothing,
// which keeps a new appointment from being taken for a stored one.
bool isSelf(const Appointment& candidate, const Appointment& o) {
    // The candidate's own stored row, or the occurrence it replaces, is no collision.
    const bool sameRow = candidate.id != 0 && o.id == candidate.id &&
                         (o.type != EventType::Occurrence || o.recurrenceIndex == candidate.recurrenceIndex);
    const bool replaced = candidate.parentId != 0 && o.type == EventType::Occurrence &&
                          o.id == candidate.parentId && o.recurrenceIndex == candidate.recurrenceIndex;
    return sameRow || replaced;
}

// A series pattern does not count by itself, since its occurrences are among the events compared.
// An event of no practitioner, one marked free and a deleted occurrence hold nobody's time.
bool blocks(const Appointment& o) {
    return o.type != EventType::DeletedOccurrence && o.type != EventType::Pattern &&
           o.state != ShowTimeAs::Free && !o.resource.isEmpty();
}
} // namespace

std::optional<Conflict> findConflict(const Appointment& candidate, const QList<Appointment>& others) {
    return findConflict(QList<Appointment>{candidate}, others);
}

std::optional<Conflict> findConflict(const QList<Appointment>& candidates, const QList<Appointment>& others) {
    // The others that can block anybody, by start; a candidate looks only at those that start
    // before its end and no longer ago than the longest of them lasts.
    struct Span {
        qint64 start;
        qint64 finish;
        int index;
    };
    std::vector<Span> spans;
    // The longest span bounds how far back a search must look. With a longest of 2 hours, a
    // candidate at 10:00 starts its search at 08:00, because whatever began earlier ended before
    // 10:00.
    qint64 longest = 0;
    for (int i = 0; i < others.size(); ++i) {
        const Appointment& o = others[i];
        if (!blocks(o) || !o.start.isValid() || !o.finish.isValid())
            continue;
        const qint64 s = wallSeconds(o.start);
        const qint64 f = wallSeconds(o.finish);
        spans.push_back({s, f, i});
        longest = std::max(longest, f - s);
    }
    // The binary search and the early stop at the candidate's end below both depend on this order
    // by start.
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
    for (const Appointment& c : candidates) {
        const QStringList mine = practitionersOf(c);
        if (mine.isEmpty() || c.state == ShowTimeAs::Free || !c.start.isValid() || !c.finish.isValid())
            continue;
        const qint64 s = wallSeconds(c.start);
        const qint64 f = wallSeconds(c.finish);
        auto it = std::lower_bound(spans.begin(), spans.end(), s - longest,
                                   [](const Span& a, qint64 v) { return a.start < v; });
        for (; it != spans.end() && it->start < f; ++it) {
            if (!(it->finish > s))
                continue;
            const Appointment& o = others[it->index];
            if (isSelf(c, o))
                continue;
            // Candidates are taken in the order given and the others by start, so the answer is
            // the earliest-starting collision of the first candidate that has one.
            if (const QString who = shared(mine, o); !who.isEmpty())
                return Conflict{o, who};
        }
    }
    return std::nullopt;
}

QList<Lane> layoutColumn(const QList<QPair<QDateTime, QDateTime>>& spans) {
    QList<QPair<qint64, qint64>> keys;
    keys.reserve(spans.size());
    for (const auto& [s, f] : spans)
        keys.append({wallSeconds(s), wallSeconds(f)});
    return layoutColumn(keys);
}

QList<Lane> layoutColumn(const QList<QPair<qint64, qint64>>& spans) {
    QList<Lane> out(spans.size());
    QList<int> order(spans.size());
    std::iota(order.begin(), order.end(), 0);
    // On equal starts the longer event goes first and takes the lower lane; equal spans keep the
    // order they came in, so the layout does not jump between calls.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (spans[a].first != spans[b].first)
            return spans[a].first < spans[b].first;
        return spans[a].second > spans[b].second;
    });
    // Walk the events by start; a cluster ends when no lane's event runs past the next start.
    QList<qint64> laneEnds;
    QList<int> cluster;
    qint64 clusterEnd = 0;
    // The number of lanes is known only when the cluster is complete, so it is written back to all
    // its events here. The call after the loop closes the last cluster.
    auto closeCluster = [&] {
        for (int i : cluster)
            out[i].lanes = int(laneEnds.size());
        cluster.clear();
        laneEnds.clear();
    };
    for (int i : order) {
        const auto& [start, finish] = spans[i];
        // An event that ends at or before its start counts as one minute, so that it still takes
        // up a lane.
        const qint64 end = finish > start ? finish : start + 60;
        if (!cluster.isEmpty() && start >= clusterEnd)
            closeCluster();
        int lane = 0;
        // The first lane already free is used again. For 09:00-10:00, 09:30-10:30 and 10:00-11:00
        // the lanes are 0, 1 and 0 of two, since the third starts as the first ends but while the
        // second still runs.
        while (lane < laneEnds.size() && laneEnds[lane] > start)
            ++lane;
        if (lane == laneEnds.size())
            laneEnds.append(end);
        else
            laneEnds[lane] = end;
        out[i].lane = lane;
        cluster.append(i);
        clusterEnd = cluster.size() == 1 ? end : std::max(clusterEnd, end);
    }
    closeCluster();
    return out;
}

QDateTime snapToSlot(const QDateTime& t, int slotMinutes) {
    const int minutes = t.time().hour() * 60 + t.time().minute();
    // With slots of 30 minutes 09:50 is minute 590, less 590 % 30 = 20, which gives 09:30. Seconds
    // are dropped, and slotMinutes must be above zero.
    const int snapped = minutes - minutes % slotMinutes;
    return QDateTime(t.date(), QTime(snapped / 60, snapped % 60));
}

} // namespace appointments

namespace appointments {

// The first entry stores the same constant that entryFormValues writes for a new appointment.
QList<LabelChoice> labelChoices() {
    return {{QStringLiteral("Yok"), QString::fromLatin1(kNoLabelColor)},
            {QStringLiteral("Önemli"), storedLabelColor(255, 128, 128)},
            {QStringLiteral("İş"), storedLabelColor(128, 160, 255)},
            {QStringLiteral("Kişisel"), storedLabelColor(150, 220, 150)},
            {QStringLiteral("Tatil"), storedLabelColor(200, 200, 200)},
            {QStringLiteral("Katılmalı"), storedLabelColor(255, 190, 110)},
            {QStringLiteral("Seyahat Gerekli"), storedLabelColor(150, 220, 240)},
            {QStringLiteral("Hazırlık Gerekli"), storedLabelColor(210, 210, 140)},
            {QStringLiteral("Doğum Günü"), storedLabelColor(200, 160, 230)},
            {QStringLiteral("Yıldönümü"), storedLabelColor(140, 210, 200)},
            {QStringLiteral("Telefon Görüşmesi"), storedLabelColor(255, 240, 140)}};
}

QDateTime findFreeTime(const Appointment& event, const QList<Appointment>& others, const QDateTime& from,
                       const QDateTime& limit, int slotMinutes, const QTime& workStart,
                       const QTime& workEnd) {
    // An event shorter than a slot, or with its end before its start, is searched for as a whole
    // slot.
    const qint64 length = std::max<qint64>(event.start.secsTo(event.finish), slotMinutes * 60);
    // Rounding down can land before from, so one slot is added then: 09:10 becomes 09:00 and then
    // 09:30, while 09:00 stays.
    QDateTime t = snapToSlot(from, slotMinutes);
    if (t < from)
        t = t.addSecs(slotMinutes * 60);
    Appointment candidate = event;
    for (; t < limit; t = t.addSecs(slotMinutes * 60)) {
        // One slot is taken off because the loop's step adds it again before the next test, which
        // then falls exactly on workStart. The jump to the next day below does the same.
        if (t.time() < workStart) {
            t = QDateTime(t.date(), workStart).addSecs(-slotMinutes * 60);
            continue;
        }
        const QDateTime end = t.addSecs(length);
        // The whole event must end on its day and within working hours: an hour from 17:30 with
        // workEnd at 18:00 goes on to the next morning. An event longer than the working day runs
        // through to the limit and gives an invalid time.
        if (end.date() != t.date() || end.time() > workEnd) {
            t = QDateTime(t.date().addDays(1), workStart).addSecs(-slotMinutes * 60);
            continue;
        }
        candidate.start = t;
        candidate.finish = end;
        if (!conflicts(candidate, others))
            return t;
    }
    return {};
}

} // namespace appointments

namespace appointments {

// A start at 22:30 gives 23:30; from 23:00 on the end is 23:59, because an hour more would wrap
// round to the early morning in a QTime.
QTime proposedFinish(const QTime& start) {
    const QTime s(start.hour(), start.minute());
    return s.hour() >= 23 ? QTime(23, 59) : s.addSecs(3600);
}

// Both times are put on the same day with their seconds dropped, so finish must not lie before
// start; proposedFinish keeps to that.
QVariantMap entryFormValues(const QDate& day, const QTime& start, const QTime& finish) {
    QVariantMap m;
    m.insert(QStringLiteral("START"), QDateTime(day, QTime(start.hour(), start.minute())));
    m.insert(QStringLiteral("FINISH"), QDateTime(day, QTime(finish.hour(), finish.minute())));
    m.insert(QStringLiteral("OPTIONS"), int(Reminder));
    m.insert(QStringLiteral("TYPE"), int(EventType::Plain));
    m.insert(QStringLiteral("RECURRENCEINDEX"), -1);
    m.insert(QStringLiteral("STATE"), int(ShowTimeAs::Busy));
    m.insert(QStringLiteral("REMINDERMINUTES"), 15);
    m.insert(QStringLiteral("REMINDERDATE"), day);
    m.insert(QStringLiteral("ACTUALSTART"), day);
    m.insert(QStringLiteral("ACTUALFINISH"), day);
    m.insert(QStringLiteral("LABELCOLOR"), QString::fromLatin1(kNoLabelColor));
    return m;
}

QString containsPattern(const QString& text) {
    QString escaped = text;
    // The backslash has to be escaped first, or those added for the wildcards would be doubled as
    // well. The text 50% becomes %50\%%, where only the outer signs are wildcards.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    escaped.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

} // namespace appointments
