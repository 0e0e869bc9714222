/*
 * Computes the calendar's dates, texts, collisions and layout from its arguments alone, with no
 * state and no database access. The free-time search builds on the slot rounding and the collision
 * test, which in turn rests on the half-open comparison of two spans. The column layout works on
 * wall-clock seconds, and its date-time form only converts and delegates. The last functions
 * supply the entry form's defaults and the escaped search text.
 */
#include "appointments/CalendarRules.h"

#include <QLocale>

#include <algorithm>
#include <numeric>

namespace appointments {

QString conflictNotice() {
    return QStringLiteral("Conflicts with another event in your schedule.");
}

bool isResourceFlag(const QString& flag) {
    // The comparison is case-sensitive, so "true" or "TRUE" does not count.
    return flag == QLatin1String("True");
}

QString resourceOf(const Appointment& event, const QStringList& resources) {
    return resources.contains(event.resource) ? event.resource : QString();
}

DateRange visibleRange(View view, const QDate& date) {
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday, so a Sunday goes back six days and a
    // Monday stays.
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
        const QDate firstOfMonth(date.year(), date.month(), 1);
        const QDate start = firstOfMonth.addDays(1 - firstOfMonth.dayOfWeek());
        // Start plus 41 days makes 42, six full weeks whatever the month's length. December 2026
        // begins on a Tuesday, so its view runs from 30 November to 10 January.
        return {start, start.addDays(41)};
    }
    case View::Year:
        return {QDate(date.year(), 1, 1), QDate(date.year(), 12, 31)};
    }
    return {date, date};
}

QString dayHeaderText(const QDate& date, int width, const std::function<int(const QString&)>& advance) {
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    // Ordered from longest to shortest, as the first text that fits is returned. The Turkish
    // locale is fixed, so the names do not follow the system's language.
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
    // The ellipsis is paid for first. With every character 10 wide and a width of 50, six letters
    // need 60, so room is 40 and four letters plus the ellipsis are returned.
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

bool intersects(const QDateTime& aStart, const QDateTime& aFinish, const QDateTime& bStart,
                const QDateTime& bFinish) {
    // Strict on both sides, so 9:00 to 10:00 and 10:00 to 11:00 do not meet.
    return aStart < bFinish && bStart < aFinish;
}

bool conflicts(const Appointment& candidate, const QList<Appointment>& others) {
    for (const Appointment& o : others) {
        // A pattern stands for its series, whose occurrences are in the list themselves; a deleted
        // occurrence takes up no time.
        if (o.type == EventType::DeletedOccurrence || o.type == EventType::Pattern)
            continue;
        // The candidate's own stored row, or the occurrence it replaces, is no collision.
        const bool sameRow =
            candidate.id != 0 && o.id == candidate.id &&
            (o.type != EventType::Occurrence || o.recurrenceIndex == candidate.recurrenceIndex);
        const bool replaced = candidate.parentId != 0 && o.id == candidate.parentId &&
                              o.recurrenceIndex == candidate.recurrenceIndex;
        const bool self = sameRow || replaced;
        // An event shown as free never blocks another, and events of other practitioners are not
        // compared.
        if (self || o.resource != candidate.resource || o.state == ShowTimeAs::Free)
            continue;
        if (intersects(candidate.start, candidate.finish, o.start, o.finish))
            return true;
    }
    return false;
}

QList<Lane> layoutColumn(const QList<QPair<QDateTime, QDateTime>>& spans) {
    QList<QPair<qint64, qint64>> keys;
    keys.reserve(spans.size());
    for (const auto& [s, f] : spans)
        keys.append({wallSeconds(s), wallSeconds(f)});
    return layoutColumn(keys);
}

QList<Lane> layoutColumn(const QList<QPair<qint64, qint64>>& spans) {
    // Results are stored by input index; only the index list is sorted, so out[i] belongs to
    // spans[i] whatever the order of processing.
    QList<Lane> out(spans.size());
    QList<int> order(spans.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (spans[a].first != spans[b].first)
            return spans[a].first < spans[b].first;
        // Of two events with the same start the longer comes first and so takes the lower lane.
        return spans[a].second > spans[b].second;
    });
    // Walk the events by start; a cluster ends when no lane's event runs past the next start.
    QList<qint64> laneEnds;
    QList<int> cluster;
    qint64 clusterEnd = 0;
    // The lane count is known only once the cluster is complete, so it is written to all its
    // members here. The last cluster has no following event to close it, hence the call after the
    // loop.
    auto closeCluster = [&] {
        for (int i : cluster)
            out[i].lanes = int(laneEnds.size());
        cluster.clear();
        laneEnds.clear();
    };
    for (int i : order) {
        const auto& [start, finish] = spans[i];
        // An event without a positive length is treated as one minute long, so it still occupies a
        // lane.
        const qint64 end = finish > start ? finish : start + 60;
        if (!cluster.isEmpty() && start >= clusterEnd)
            closeCluster();
        int lane = 0;
        // Takes the first lane that is free at this start. For 9:00-10:00, 9:30-11:00 and
        // 10:00-10:30 the lanes are 0, 1 and 0 again, and all three get lanes = 2, because the
        // second event keeps the cluster open until 11:00.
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
    // Slots are counted from midnight and seconds are dropped: 10:47 with 30-minute slots is
    // minute 647, less 17, which gives 10:30. slotMinutes must not be zero.
    const int snapped = minutes - minutes % slotMinutes;
    return QDateTime(t.date(), QTime(snapped / 60, snapped % 60));
}

} // namespace appointments

namespace appointments {

QList<LabelChoice> labelChoices() {
    // The first entry stores the same value that entryFormValues() gives a new appointment.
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
    // An event shorter than one slot still needs a whole free slot.
    const qint64 length = std::max<qint64>(event.start.secsTo(event.finish), slotMinutes * 60);
    QDateTime t = snapToSlot(from, slotMinutes);
    // Rounding down may land before from; 10:10 becomes 10:00 and is moved on to 10:30.
    if (t < from)
        t = t.addSecs(slotMinutes * 60);
    Appointment candidate = event;
    for (; t < limit; t = t.addSecs(slotMinutes * 60)) {
        if (t.time() < workStart) {
            // One slot too early on purpose: continue still runs the loop's step, which then lands
            // exactly on workStart. The jump to the next day below does the same.
            t = QDateTime(t.date(), workStart).addSecs(-slotMinutes * 60);
            continue;
        }
        const QDateTime end = t.addSecs(length);
        // The date is checked as well, since an end past midnight, such as 0:30, would pass the
        // comparison with workEnd. An event longer than the working day fails on each day until
        // the limit ends the search.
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

QTime proposedFinish(const QTime& start) {
    const QTime s(start.hour(), start.minute());
    // Adding an hour from 23:00 on would wrap past midnight, so these starts get 23:59, while
    // 22:30 gives 23:30.
    return s.hour() >= 23 ? QTime(23, 59) : s.addSecs(3600);
}

QVariantMap entryFormValues(const QDate& day, const QTime& start, const QTime& finish) {
    QVariantMap m;
    // Seconds are cut off, so both times are stored on whole minutes.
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
    // The backslash must be escaped first; done later, it would double the ones added for % and _.
    // The text 50%_a becomes %50\%\_a%.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    escaped.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

} // namespace appointments
