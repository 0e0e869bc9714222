/*
 * Turns an RRULE text into dated occurrences through libical's iterator, and into a Turkish
 * phrase. The private walk() counts a series from its first start; seriesEnd(), occurrence() and
 * expand() hand it a callback that can stop it early. The number it passes on is the position in
 * the bare rule, before exceptions are taken out, so it can be compared with the recurrenceIndex
 * of changed and deleted rows. Nothing is kept between calls: the rule text is parsed anew each
 * time.
 */
#include "appointments/Recurrence.h"

#include "appointments/CalendarRules.h"

#include <QHash>
#include <QSet>
#include <libical/ical.h>

namespace appointments {

namespace {
// Guard against rules that would run for ever inside the visible range (FREQ=SECONDLY).
constexpr int kMaxOccurrences = 100000;

// No time zone is set, so libical steps in plain wall-clock time: a weekly series at 09:00 yields
// 09:00 throughout.
icaltimetype toIcal(const QDateTime& t) {
    icaltimetype it = icaltime_null_time();
    it.year = t.date().year();
    it.month = t.date().month();
    it.day = t.date().day();
    it.hour = t.time().hour();
    it.minute = t.time().minute();
    it.second = t.time().second();
    it.is_date = 0;
    return it;
}

QDateTime fromIcal(const icaltimetype& it) {
    return QDateTime(QDate(it.year, it.month, it.day), QTime(it.hour, it.minute, it.second));
}

// Walks the occurrences of the pattern from the first one, calling f(index, start) until f returns
// false or the series ends.
template <class F> void walk(const Appointment& pattern, F f) {
    const QByteArray rule = pattern.recurrence.toUtf8();
    icalrecurrencetype r = icalrecurrencetype_from_string(rule.constData());
    if (r.freq == ICAL_NO_RECURRENCE)
        return;
    icalrecur_iterator* it = icalrecur_iterator_new(r, toIcal(pattern.start));
    if (!it)
        return;
    int index = 0;
    for (icaltimetype t = icalrecur_iterator_next(it); !icaltime_is_null_time(t) && index < kMaxOccurrences;
         t = icalrecur_iterator_next(it), ++index) {
        if (!f(index, fromIcal(t)))
            break;
    }
    // The loop is left by break, not return, because the iterator has to be freed on that path
    // too.
    icalrecur_iterator_free(it);
}
} // namespace

bool validRule(const QString& rrule) {
    const QByteArray rule = rrule.toUtf8();
    const icalrecurrencetype r = icalrecurrencetype_from_string(rule.constData());
    return r.freq != ICAL_NO_RECURRENCE;
}

QDate seriesEnd(const Appointment& pattern) {
    const QByteArray rule = pattern.recurrence.toUtf8();
    const icalrecurrencetype r = icalrecurrencetype_from_string(rule.constData());
    if (r.freq == ICAL_NO_RECURRENCE)
        return pattern.finish.date();
    // Without COUNT and UNTIL the walk below would run on to kMaxOccurrences, so such a series is
    // answered first.
    if (r.count <= 0 && icaltime_is_null_time(r.until))
        return {};
    const qint64 length = pattern.start.secsTo(pattern.finish);
    // Preset for a walk that yields nothing. A daily pattern from 10 March 22:00 to 11 March 01:00
    // with COUNT=3 last starts on 12 March 22:00; adding its 3 hours gives 13 March.
    QDateTime lastStart = pattern.start;
    walk(pattern, [&](int, const QDateTime& s) {
        lastStart = s;
        return true;
    });
    return lastStart.addSecs(length).date();
}

Appointment occurrence(const Appointment& pattern, int index) {
    Appointment o = pattern;
    o.type = EventType::Occurrence;
    o.recurrenceIndex = index;
    o.parentId = pattern.id;
    // Cleared so that an index past the end of the series leaves invalid times instead of the
    // pattern's own.
    o.start = {};
    o.finish = {};
    const qint64 length = pattern.start.secsTo(pattern.finish);
    walk(pattern, [&](int i, const QDateTime& s) {
        if (i < index)
            return true;
        o.start = s;
        o.finish = s.addSecs(length);
        return false;
    });
    return o;
}

QList<Appointment> expand(const QList<Appointment>& stored, const QDate& first, const QDate& last) {
    // Collected before the main loop, because an exception row may stand after its pattern in the
    // list. Both kinds block their index; a changed occurrence comes in through its own row,
    // judged by its own times.
    QHash<qint64, QSet<int>> replaced;
    for (const Appointment& e : stored)
        if (e.type == EventType::ChangedOccurrence || e.type == EventType::DeletedOccurrence)
            replaced[e.parentId].insert(e.recurrenceIndex);
    QList<Appointment> out;
    const QDateTime from(first, QTime(0, 0));
    const QDateTime to(last.addDays(1), QTime(0, 0));
    const qint64 fromKey = wallSeconds(from);
    const qint64 toKey = wallSeconds(to);
    for (const Appointment& e : stored) {
        switch (e.type) {
        case EventType::Plain:
        case EventType::ChangedOccurrence:
        case EventType::Occurrence: {
            const qint64 s = wallSeconds(e.start);
            // An event that began earlier and ends exactly at the first midnight stays out; the
            // second condition lets in one of zero length starting at that midnight.
            if (s < toKey && (wallSeconds(e.finish) > fromKey || s >= fromKey))
                out.append(e);
            break;
        }
        case EventType::DeletedOccurrence:
            break;
        case EventType::Pattern: {
            const qint64 length = e.start.secsTo(e.finish);
            const QSet<int> skip = replaced.value(e.id);
            walk(e, [&](int index, const QDateTime& s) {
                // Starts only grow, so the first one past the range ends the walk, which is also
                // what stops an unbounded series.
                if (s >= to)
                    return false;
                const QDateTime f = s.addSecs(length);
                if ((f > from || s >= from) && !skip.contains(index)) {
                    Appointment o = e;
                    o.type = EventType::Occurrence;
                    o.recurrenceIndex = index;
                    o.parentId = e.id;
                    o.start = s;
                    o.finish = f;
                    out.append(o);
                }
                return true;
            });
            break;
        }
        }
    }
    return out;
}

// FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE;COUNT=10 becomes "Her 2 haftada bir Pazartesi, Çarşamba, 10
// kez". An unreadable rule, or a frequency other than these four, gives an empty text.
QString describeRule(const QString& rrule) {
    const QByteArray rule = rrule.toUtf8();
    const icalrecurrencetype r = icalrecurrencetype_from_string(rule.constData());
    QString text;
    const int every = r.interval > 1 ? r.interval : 1;
    switch (r.freq) {
    case ICAL_DAILY_RECURRENCE:
        text = every > 1 ? QStringLiteral("Her %1 günde bir").arg(every) : QStringLiteral("Her gün");
        break;
    case ICAL_WEEKLY_RECURRENCE:
        text = every > 1 ? QStringLiteral("Her %1 haftada bir").arg(every) : QStringLiteral("Her hafta");
        break;
    case ICAL_MONTHLY_RECURRENCE:
        text = every > 1 ? QStringLiteral("Her %1 ayda bir").arg(every) : QStringLiteral("Her ay");
        break;
    case ICAL_YEARLY_RECURRENCE:
        text = every > 1 ? QStringLiteral("Her %1 yılda bir").arg(every) : QStringLiteral("Her yıl");
        break;
    default:
        return {};
    }
    static const char* const days[] = {"Pazar",    "Pazartesi", "Salı",     "Çarşamba",
                                       "Perşembe", "Cuma",      "Cumartesi"};
    QStringList names;
    for (int i = 0; i < ICAL_BY_DAY_SIZE && r.by_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
        // Drops the week number of values such as 2TU, which gives weekday 3 and so days[2], Salı.
        const int weekday = icalrecurrencetype_day_day_of_week(r.by_day[i]); // 1 = Sunday
        if (weekday >= 1 && weekday <= 7)
            names.append(QString::fromUtf8(days[weekday - 1]));
    }
    if (!names.isEmpty())
        text += QLatin1Char(' ') + names.join(QStringLiteral(", "));
    if (r.count > 0)
        text += QStringLiteral(", %1 kez").arg(r.count);
    else if (!icaltime_is_null_time(r.until))
        text +=
            QStringLiteral(", %1 tarihine kadar")
                .arg(QDate(r.until.year, r.until.month, r.until.day).toString(QStringLiteral("dd.MM.yyyy")));
    return text;
}

} // namespace appointments
