/*
 * Checks the calendar rules on appointments built in memory, without a database or a window: the
 * mapping to table columns, the days an appointment covers, practitioners and collisions,
 * recurring series, and the texts and lanes a calendar shows. Rules that depend on text width get
 * a made-up measure instead of a font, so the expected cuts can be worked out by hand. The tests
 * share no state; at() and ev() give them their times and appointments, nearly all of them in
 * March 2025.
 */
#include "appointments/Appointment.h"
#include "appointments/CalendarRules.h"
#include "appointments/Recurrence.h"

#include <QtTest>

using namespace appointments;

// Qt Test calls a slot ending in _data first and then runs the slot of the same name once for each
// row it added. The names and types in QFETCH must match the addColumn calls, or the row fails at
// run time.
class AppointmentRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void storageMapRoundTrip();
    void storageMapReadsStoredForms();
    void actualRange_data();
    void actualRange();
    void resourceRule();
    void visibleRange_data();
    void visibleRange();
    void dayHeaderText_data();
    void dayHeaderText();
    void cutToWidth_data();
    void cutToWidth();
    void layout_data();
    void layout();
    void overlap_data();
    void overlap();
    void seriesCollidesAfterItsFirstMonth();
    void rangeEnds_data();
    void rangeEnds();
    void eventLines_data();
    void eventLines();
    void eventToolTip();
    void weeklyRecurrenceWithExceptions();
    void seriesEnds_data();
    void seriesEnds();
    void labelColours();
};

namespace {
// A local time in March 2025, where the 3rd is a Monday; many expected dates rest on that weekday.
// QTime takes hours 0 to 23, so the midnight that ends the 3rd is written at(4, 0), not at(3, 24).
QDateTime at(int day, int h, int m = 0) {
    return QDateTime(QDate(2025, 3, day), QTime(h, m));
}
// Type, state and options stay at the defaults of Appointment. The caption contains the id, so a
// notice can be matched to the appointment it names. Several practitioners go into one text,
// separated by line breaks.
Appointment ev(qint64 id, const QDateTime& s, const QDateTime& f,
               const QString& who = QStringLiteral("Ayşe")) {
    Appointment e;
    e.id = id;
    e.start = s;
    e.finish = f;
    e.resource = who;
    e.caption = QStringLiteral("Müşteri %1").arg(id);
    return e;
}
} // namespace

// Fills the fields with values a plain appointment does not have, so that a column lost on the way
// out or back shows in the comparison of the whole object.
void AppointmentRules::storageMapRoundTrip() {
    Appointment e;
    e.id = 42;
    e.parentId = 7;
    e.type = EventType::ChangedOccurrence;
    e.start = at(3, 10, 30);
    e.finish = at(3, 11, 15);
    e.options = AllDay | Reminder;
    e.caption = QStringLiteral("Çağla Kılıç");
    e.recurrenceIndex = 4;
    e.recurrence = QStringLiteral("FREQ=WEEKLY;COUNT=5");
    e.resource = QStringLiteral("Şule");
    e.location = QStringLiteral("5321234567");
    e.message = QStringLiteral("İlk seans");
    e.reminderDate = QDate(2025, 3, 3);
    e.reminderMinutes = 30;
    e.state = ShowTimeAs::Tentative;
    e.labelColor = QStringLiteral("255");
    e.actualStart = QDate(2025, 3, 3);
    e.actualFinish = QDate(2025, 3, 3);
    e.syncId = QStringLiteral("uid-1@lavinta");
    const QVariantMap m = toColumns(e);
    // The equal count and the search for each name belong together: the first catches a column too
    // many in the map, the second one that is missing or misspelt.
    QCOMPARE(m.keys().size(), storageColumns().size());
    for (const QString& c : storageColumns())
        QVERIFY2(m.contains(c), qPrintable(c));
    QCOMPARE(m.value("CAPTION").toString(), e.caption);
    QCOMPARE(m.value("RESOURCEID").toString(), QStringLiteral("Şule"));
    // The raw numbers are pinned because the round trip alone would still pass after an enum was
    // renumbered, while rows already in the table would change their meaning. OPTIONS is a set of
    // bits: AllDay and Reminder together give 3.
    QCOMPARE(m.value("TYPE").toInt(), 3);
    QCOMPARE(m.value("OPTIONS").toInt(), 3);
    QCOMPARE(m.value("STATE").toInt(), 1);
    QCOMPARE(fromColumns(m), e);
    // Empty texts and a missing parent are stored as NULL, not as empty strings or 0.
    Appointment plain;
    const QVariantMap p = toColumns(plain);
    QVERIFY(p.value("PARENTID").isNull());
    QVERIFY(p.value("CAPTION").isNull());
    QVERIFY(p.value("RECURRENCEINFO").isNull());
    // The label colour is the exception among the unset texts: it is written as a number, the same
    // one that labelColours() expects to be read back as no colour.
    QCOMPARE(p.value("LABELCOLOR").toString(), QStringLiteral("536870912"));
}

// The row holds NULL in some columns and lacks others, such as CAPTION, altogether; fromColumns()
// has to build an appointment from it all the same.
void AppointmentRules::storageMapReadsStoredForms() {
    // Text blobs arrive as UTF-8 bytes; NULL numbers take the plain-event defaults.
    QVariantMap row;
    row.insert("ID", 5);
    row.insert("RESOURCEID", QByteArray("Gülşen"));
    row.insert("RECURRENCEINFO", QByteArray("FREQ=DAILY"));
    row.insert("TYPE", QVariant());
    row.insert("RECURRENCEINDEX", QVariant());
    row.insert("STATE", QVariant());
    const Appointment e = fromColumns(row);
    QCOMPARE(e.resource, QStringLiteral("Gülşen"));
    QCOMPARE(e.recurrence, QStringLiteral("FREQ=DAILY"));
    QCOMPARE(e.type, EventType::Plain);
    // A NULL converted with toInt() would give 0, which is the index of the first occurrence of a
    // series, so the -1 has to be supplied on purpose.
    QCOMPARE(e.recurrenceIndex, -1);
    QCOMPARE(e.state, ShowTimeAs::Busy);
}

// Both expected days are inclusive, while the finish is the moment the appointment is over.
void AppointmentRules::actualRange_data() {
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("finish");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::newRow("within a day") << at(3, 10) << at(3, 11) << QDate(2025, 3, 3) << QDate(2025, 3, 3);
    QTest::newRow("over midnight") << at(3, 23) << at(4, 1) << QDate(2025, 3, 3) << QDate(2025, 3, 4);
    // A finish at exactly midnight takes nothing from the new day: from 3 March 00:00 to 4 March
    // 00:00 only the 3rd is covered. One hour more, as in the row above, brings the 4th in.
    QTest::newRow("ends at midnight") << at(3, 0) << at(4, 0) << QDate(2025, 3, 3) << QDate(2025, 3, 3);
    QTest::newRow("two whole days") << at(3, 0) << at(5, 0) << QDate(2025, 3, 3) << QDate(2025, 3, 4);
}

void AppointmentRules::actualRange() {
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, finish);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    Appointment e = ev(1, start, finish);
    // With the reminder option set, setActualRange() also has to fill the reminder date, with the
    // first day of the range.
    e.options = Reminder;
    setActualRange(e);
    QCOMPARE(e.actualStart, first);
    QCOMPARE(e.actualFinish, last);
    QCOMPARE(e.reminderDate, first);
}

// The flag is compared letter for letter, so "true" in small letters makes no resource.
// resourceOf() gives an empty text for a name outside the list. ownersIn() drops such names and
// keeps the order of the appointment, not that of the list: Fatma comes before Ayşe here.
void AppointmentRules::resourceRule() {
    QVERIFY(isResourceFlag("True"));
    QVERIFY(!isResourceFlag("False"));
    QVERIFY(!isResourceFlag(""));
    QVERIFY(!isResourceFlag("true"));
    const QStringList resources{"Ayşe", "Fatma"};
    QCOMPARE(resourceOf(ev(1, at(3, 9), at(3, 10), "Fatma"), resources), QStringLiteral("Fatma"));
    QCOMPARE(resourceOf(ev(1, at(3, 9), at(3, 10), "Zehra"), resources), QString());
    QCOMPARE(resourceOf(ev(1, at(3, 9), at(3, 10), ""), resources), QString());
    // A shared appointment stands under each of its practitioners of the list.
    QCOMPARE(ownersIn(ev(1, at(3, 9), at(3, 10), "Fatma\nZehra\nAyşe"), resources),
             (QStringList{"Fatma", "Ayşe"}));
    QCOMPARE(ownersIn(ev(1, at(3, 9), at(3, 10), "Zehra"), resources), QStringList());
}

// The view travels through the table as an int and is cast back in the test. 5 March 2025 is a
// Wednesday, and weeks run from Monday to Sunday.
void AppointmentRules::visibleRange_data() {
    QTest::addColumn<int>("view");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    const QDate wed(2025, 3, 5);
    QTest::newRow("day") << int(View::Day) << wed << wed << wed;
    QTest::newRow("work week") << int(View::WorkWeek) << wed << QDate(2025, 3, 3) << QDate(2025, 3, 7);
    QTest::newRow("week") << int(View::Week) << wed << QDate(2025, 3, 3) << QDate(2025, 3, 9);
    // Sunday closes its week: 9 March belongs to the week from Monday the 3rd, not to the one that
    // starts the day after.
    QTest::newRow("week from sunday")
        << int(View::Week) << QDate(2025, 3, 9) << QDate(2025, 3, 3) << QDate(2025, 3, 9);
    // The month is filled up to whole weeks. 1 March 2025 is a Saturday, so the range goes back to
    // Monday 24 February; the 31st is a Monday, so it runs on to Sunday 6 April, 42 days in all.
    QTest::newRow("month") << int(View::Month) << wed << QDate(2025, 2, 24) << QDate(2025, 4, 6);
    // Seven days counted from the date itself, without going back to Monday: 5 to 11 March.
    QTest::newRow("time grid") << int(View::TimeGrid) << wed << wed << QDate(2025, 3, 11);
    QTest::newRow("year") << int(View::Year) << wed << QDate(2025, 1, 1) << QDate(2025, 12, 31);
}

void AppointmentRules::visibleRange() {
    QFETCH(int, view);
    QFETCH(QDate, date);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    // The namespace has to be written out in spite of the using directive: inside the class the
    // plain name finds the test slot, which takes no arguments. The same goes for the other slots
    // named after the function they test.
    const DateRange r = appointments::visibleRange(View(view), date);
    QCOMPARE(r.first, first);
    QCOMPARE(r.last, last);
}

void AppointmentRules::dayHeaderText_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("text");
    // Measured at 7 pixels a character; 1 December 2026 is a Tuesday.
    QTest::newRow("wide") << 400 << QStringLiteral("1 Aralık 2026 Salı");
    // A text exactly as wide as the column still fits: 18 characters at 7 pixels are 126. At 125
    // the next shorter form is taken, 12 characters or 84 pixels; the forms after it need 56, 28
    // and 7 pixels.
    QTest::newRow("exactly the long text") << 18 * 7 << QStringLiteral("1 Aralık 2026 Salı");
    QTest::newRow("one pixel short of it") << 18 * 7 - 1 << QStringLiteral("1 Aralık Sal");
    QTest::newRow("day and month name") << 90 << QStringLiteral("1 Aralık Sal");
    QTest::newRow("numbers and day") << 60 << QStringLiteral("1.12 Sal");
    QTest::newRow("numbers alone") << 30 << QStringLiteral("1.12");
    QTest::newRow("day alone") << 10 << QStringLiteral("1");
    QTest::newRow("nothing fits") << 6 << QString();
}

void AppointmentRules::dayHeaderText() {
    QFETCH(int, width);
    QFETCH(QString, text);
    const auto advance = [](const QString& s) { return int(s.size()) * 7; };
    const QString shown = appointments::dayHeaderText(QDate(2026, 12, 1), width, advance);
    QCOMPARE(shown, text);
    // Also holds when nothing fits, since the empty text measures 0.
    QVERIFY(advance(shown) <= width);
}

void AppointmentRules::cutToWidth_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("shown");
    // Measured at 7 pixels a character, the ellipsis too, and 3 for an "i".
    const QString name = QStringLiteral("MÜŞTERİ 12");
    QTest::newRow("fits exactly") << name << 70 << name;
    // The ellipsis takes 7 of the 69 pixels, and the 62 left hold eight characters (56). The
    // eighth is the space after the name, which stays in the result.
    QTest::newRow("one pixel short") << name << 69 << QStringLiteral("MÜŞTERİ …");
    QTest::newRow("one letter") << name << 20 << QStringLiteral("M…");
    QTest::newRow("the ellipsis alone") << name << 7 << QStringLiteral("…");
    QTest::newRow("not even the ellipsis") << name << 6 << QString();
    QTest::newRow("empty") << QString() << 0 << QString();
    // Four times 3 pixels are exactly 12, so nothing is cut. Counting each letter as 7 would give
    // 28 and cut the text for no reason.
    QTest::newRow("narrow letters counted as such") << QStringLiteral("iiii") << 12 << QStringLiteral("iiii");
    // A character outside the basic plane is two halves: never cut between them.
    QTest::newRow("no half character") << QStringLiteral("A\U0001F600B") << 27 << QStringLiteral("A…");
}

void AppointmentRules::cutToWidth() {
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, shown);
    // The measure gets one UTF-16 unit at a time, so the emoji counts as two units of 7 pixels.
    // With it "A", emoji, "B" needs 28 pixels and has 27. Beside the ellipsis 20 remain, enough
    // for "A" and half of the emoji, so the cut must step back to "A".
    const auto advance = [](QChar c) { return c == QLatin1Char('i') ? 3 : 7; };
    QCOMPARE(appointments::cutToWidth(text, width, advance), shown);
}

void AppointmentRules::layout_data() {
    QTest::addColumn<QList<int>>("spans"); // pairs of start and finish hours
    QTest::addColumn<QList<int>>("lanes"); // lane of each event
    QTest::addColumn<QList<int>>("counts");
    QTest::newRow("apart") << QList<int>{9, 10, 11, 12} << QList<int>{0, 0} << QList<int>{1, 1};
    // An appointment that starts when another finishes does not overlap it, so both keep the full
    // width.
    QTest::newRow("touching") << QList<int>{9, 10, 10, 11} << QList<int>{0, 0} << QList<int>{1, 1};
    QTest::newRow("overlapping") << QList<int>{9, 11, 10, 12} << QList<int>{0, 1} << QList<int>{2, 2};
    // The third starts at 11, just as the first ends, and takes over lane 0. It never meets the
    // first, but the second links the two, so the three share one count of lanes and get equal
    // widths.
    QTest::newRow("chain reuses the freed lane")
        << QList<int>{9, 11, 10, 12, 11, 13} << QList<int>{0, 1, 0} << QList<int>{2, 2, 2};
    // At most two of these run at the same time: 10 to 11 follows 9 to 10 in lane 1 beside the
    // long one. The event at 14 touches none of them and starts a new group with a single lane.
    QTest::newRow("three at once, then alone")
        << QList<int>{9, 12, 9, 10, 10, 11, 14, 15} << QList<int>{0, 1, 1, 0} << QList<int>{2, 2, 2, 1};
}

void AppointmentRules::layout() {
    QFETCH(QList<int>, spans);
    QFETCH(QList<int>, lanes);
    QFETCH(QList<int>, counts);
    QList<QPair<QDateTime, QDateTime>> in;
    for (int i = 0; i + 1 < spans.size(); i += 2)
        in.append({at(3, spans[i]), at(3, spans[i + 1])});
    const QList<Lane> out = layoutColumn(in);
    // A failed QCOMPARE leaves the function, so the loop below cannot read past the end of the
    // expected lists. Each result belongs to the input span at the same position.
    QCOMPARE(out.size(), lanes.size());
    for (int i = 0; i < out.size(); ++i) {
        QCOMPARE(out[i].lane, lanes[i]);
        QCOMPARE(out[i].lanes, counts[i]);
    }
}

// The rows are tried against the four appointments set up in overlap(): Ayşe from 10 to 11, a free
// one of hers from 13 to 14, one shared by Ayşe and Fatma from 15 to 16, and one without a
// practitioner from 17 to 18.
void AppointmentRules::overlap_data() {
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("finish");
    QTest::addColumn<QString>("who");
    QTest::addColumn<bool>("refused");
    QTest::newRow("inside") << at(3, 10, 15) << at(3, 10, 45) << "Ayşe" << true;
    QTest::newRow("overlaps the start") << at(3, 9, 30) << at(3, 10, 30) << "Ayşe" << true;
    QTest::newRow("touches the end") << at(3, 11) << at(3, 12) << "Ayşe" << false;
    QTest::newRow("touches the start") << at(3, 9) << at(3, 10) << "Ayşe" << false;
    QTest::newRow("other practitioner") << at(3, 10) << at(3, 11) << "Fatma" << false;
    QTest::newRow("free time of another event") << at(3, 13) << at(3, 14) << "Ayşe" << false;
    // Shared appointments are checked for each of their practitioners.
    QTest::newRow("shared, one of them busy") << at(3, 10) << at(3, 11) << "Fatma\nAyşe" << true;
    QTest::newRow("with one of a shared one") << at(3, 15) << at(3, 16) << "Fatma" << true;
    QTest::newRow("shared, neither busy") << at(3, 10) << at(3, 11) << "Fatma\nZehra" << false;
    // An appointment without a practitioner books nobody.
    QTest::newRow("no practitioner") << at(3, 10) << at(3, 11) << "" << false;
    QTest::newRow("over one without practitioner") << at(3, 17) << at(3, 18) << "Ayşe" << false;
}

void AppointmentRules::overlap() {
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, finish);
    QFETCH(QString, who);
    QFETCH(bool, refused);
    Appointment freeTime = ev(2, at(3, 13), at(3, 14));
    freeTime.state = ShowTimeAs::Free;
    const QList<Appointment> others{ev(1, at(3, 10), at(3, 11)), freeTime,
                                    ev(3, at(3, 15), at(3, 16), "Ayşe\nFatma"),
                                    ev(4, at(3, 17), at(3, 18), "")};
    // Id 9 belongs to none of the others, so no row can pass just because an appointment is left
    // out as itself. The last check uses id 1 for the opposite case: 10:30 to 11:30 overlaps its
    // own stored time from 10 to 11.
    const auto c = findConflict(ev(9, start, finish, who), others);
    QCOMPARE(c.has_value(), refused);
    if (c) {
        // The notice names the other appointment and the practitioner the two share.
        const QString notice = conflictNotice(*c);
        QVERIFY(isConflictNotice(notice));
        QVERIFY2(notice.contains(c->other.caption) && notice.contains(c->practitioner), qPrintable(notice));
        // For a shared appointment the notice must name the one who is busy: with "Fatma\nAyşe" at
        // 10 that is Ayşe, though Fatma comes first.
        QVERIFY(who.split('\n').contains(c->practitioner));
    }
    // An event never collides with itself when it is moved.
    QVERIFY(!conflicts(ev(1, at(3, 10, 30), at(3, 11, 30)), others));
}

void AppointmentRules::seriesCollidesAfterItsFirstMonth() {
    // A weekly series on Mondays at 10:00 for three months; the practitioner is free on the first
    // four Mondays and busy on the sixth.
    Appointment pattern = ev(20, at(3, 10), at(3, 11));
    pattern.type = EventType::Pattern;
    pattern.recurrence = QStringLiteral("FREQ=WEEKLY;BYDAY=MO;COUNT=12");
    // The twelfth Monday is 19 May, inside the range, so it is COUNT that ends the series here and
    // not the range.
    const QList<Appointment> series = expand({pattern}, QDate(2025, 3, 3), QDate(2025, 5, 31));
    QCOMPARE(series.size(), 12);
    // 7 April is the sixth Monday after 3, 10, 17, 24 and 31 March. From 10:30 to 11:30 it
    // overlaps the second half of the occurrence at 10.
    const Appointment later =
        ev(5, QDateTime(QDate(2025, 4, 7), QTime(10, 30)), QDateTime(QDate(2025, 4, 7), QTime(11, 30)));
    // The appointment at 12 on the first Monday is there to be passed over: the search has to go
    // on to the later one and report id 5.
    const auto c = findConflict(series, {ev(4, at(3, 12), at(3, 13)), later});
    QVERIFY(c.has_value());
    QCOMPARE(c->other.id, qint64(5));
    QVERIFY(!findConflict(series, {ev(4, at(3, 12), at(3, 13))}).has_value());
    // One occurrence of a series moved by half an hour does not collide with the one it replaces
    // (nor with the rest of its series a week away).
    Appointment moved = series[2];
    // The copy is the occurrence of 17 March. With the id cleared, what still ties it to its place
    // in the series are the parent id and recurrence index it was copied with. Picking it by
    // position relies on the occurrences coming in date order.
    moved.id = 0;
    moved.type = EventType::ChangedOccurrence;
    // 10:30 to 11:30 on 17 March overlaps only the occurrence of that day, the very one it stands
    // for.
    moved.start = moved.start.addSecs(1800);
    moved.finish = moved.finish.addSecs(1800);
    QVERIFY(!findConflict(moved, series).has_value());
    // Moved onto the next occurrence of its own series, it does.
    moved.start = series[3].start.addSecs(1800);
    // The times are now those of 24 March, but the index is still that of the 17th. The occurrence
    // it runs into is therefore not the one it replaces, and the clash counts.
    moved.finish = series[3].finish.addSecs(1800);
    QVERIFY(findConflict(moved, series).has_value());
}

void AppointmentRules::rangeEnds_data() {
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QList<QDateTime>>("starts");
    // A daily series at midnight from 3 March, five of them, and a plain event from 23:30 on 5 March
    // into the 6th: what the calendar shows over the days.
    QTest::newRow("one day") << QDate(2025, 3, 4) << QDate(2025, 3, 4) << QList<QDateTime>{at(4, 0)};
    // The occurrence starting exactly at the range's end (midnight after its last day) is not in it.
    QTest::newRow("two days") << QDate(2025, 3, 3) << QDate(2025, 3, 4)
                              << QList<QDateTime>{at(3, 0), at(4, 0)};
    QTest::newRow("the evening's day")
        << QDate(2025, 3, 5) << QDate(2025, 3, 5) << QList<QDateTime>{at(5, 0), at(5, 23, 30)};
    // Running into the next day, the evening shows there too.
    QTest::newRow("the day after the evening")
        << QDate(2025, 3, 6) << QDate(2025, 3, 6) << QList<QDateTime>{at(5, 23, 30), at(6, 0)};
    // Five daily occurrences from the 3rd end on the 7th, so the range from the 8th finds nothing.
    QTest::newRow("after the series") << QDate(2025, 3, 8) << QDate(2025, 3, 9) << QList<QDateTime>{};
}

void AppointmentRules::rangeEnds() {
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(QList<QDateTime>, starts);
    // The second number of at() is the hour: each occurrence lasts from midnight to 01:00.
    Appointment pattern = ev(30, at(3, 0), at(3, 1));
    pattern.type = EventType::Pattern;
    pattern.recurrence = QStringLiteral("FREQ=DAILY;COUNT=5");
    const Appointment evening = ev(31, at(5, 23, 30), at(6, 0, 30));
    QList<QDateTime> got;
    for (const Appointment& e : expand({pattern, evening}, first, last))
        got.append(e.start);
    // The comparison is about which appointments are in the range, not about their order, so the
    // expected lists are written in ascending order.
    std::sort(got.begin(), got.end());
    QCOMPARE(got, starts);
}

void AppointmentRules::eventLines_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("timeFirst");
    QTest::addColumn<QStringList>("shown");
    // Measured at 7 pixels a character; "09:00-10:00 AYŞE YILMAZ" is 23 characters.
    QTest::newRow("wide: times and name") << 200 << 1 << false << QStringList{"09:00-10:00 AYŞE YILMAZ"};
    // "09:00 AYŞE YILMAZ" has 17 characters and fits exactly; the finish is the first thing to be
    // given up.
    QTest::newRow("start and name") << 17 * 7 << 1 << false << QStringList{"09:00 AYŞE YILMAZ"};
    QTest::newRow("narrow: the name first") << 8 * 7 << 1 << false << QStringList{"AYŞE YI…"};
    // The same cut with the start kept in front: "09:00 " leaves four characters, three letters
    // and the ellipsis. At seven characters only one would be left, so the row below shows the
    // start alone.
    QTest::newRow("month: the start before the name") << 10 * 7 << 1 << true << QStringList{"09:00 AYŞ…"};
    QTest::newRow("month, narrower: the start alone") << 7 * 7 << 1 << true << QStringList{"09:00"};
    // Never a lone sign: two letters and an ellipsis tell nothing.
    QTest::newRow("four letters of the name") << 5 * 7 << 1 << false << QStringList{"AYŞE…"};
    // Three characters would hold "AY…", which is held back, so the list is empty rather than
    // containing an empty line.
    QTest::newRow("nothing readable fits") << 3 * 7 << 1 << false << QStringList{};
    QTest::newRow("tall: times, name, telephone")
        << 12 * 7 << 3 << false << QStringList{"09:00-10:00", "AYŞE YILMAZ", "5321112233"};
    // With several lines each one is fitted by itself. "09:00-10:00" needs 11 characters and falls
    // back to the start, while name and telephone are cut to five characters and the ellipsis.
    QTest::newRow("tall and narrow") << 6 * 7 << 3 << false << QStringList{"09:00", "AYŞE …", "53211…"};
}

void AppointmentRules::eventLines() {
    QFETCH(int, width);
    QFETCH(int, lines);
    QFETCH(bool, timeFirst);
    QFETCH(QStringList, shown);
    Appointment e = ev(1, at(3, 9), at(3, 10));
    e.caption = QStringLiteral("AYŞE YILMAZ");
    e.location = QStringLiteral("5321112233");
    const auto advance = [](QChar) { return 7; };
    const QStringList got = appointments::eventLines(e, true, true, timeFirst, width, lines, advance);
    QCOMPARE(got, shown);
    // Checks the width again without the expected texts: a line that ran over would be drawn past
    // the edge of its box.
    for (const QString& line : got)
        QVERIFY(int(line.size()) * 7 <= width);
}

// The tooltip is plain text: the angle brackets of the name come through unchanged, "\r\n" in the
// note becomes a single line break, and the practitioners are joined with commas. The closing line
// appears for the occurrence of a series.
void AppointmentRules::eventToolTip() {
    Appointment e = ev(1, at(3, 9), at(3, 10, 30), "Ayşe\nFatma");
    e.caption = QStringLiteral("AYŞE <YILMAZ>");
    e.location = QStringLiteral("5321112233");
    e.message = QStringLiteral("Lazer\r\n3. seans");
    e.type = EventType::Occurrence;
    QCOMPARE(appointments::eventToolTip(e),
             QStringLiteral(
                 "AYŞE <YILMAZ>\n03.03.2025 09:00 - 10:30\nUygulayan: Ayşe, Fatma\nTelefon: 5321112233\n"
                 "Not: Lazer\n3. seans\nTekrarlanan randevu"));
    // From 3 March 00:00 to 5 March 00:00 the last day shown is the 4th, by the same midnight rule
    // as in actualRange(). The missing name gets a placeholder, while the empty practitioner,
    // telephone and note leave no line behind.
    Appointment day = ev(2, at(3, 0), at(5, 0));
    day.options = AllDay;
    day.caption.clear();
    day.resource.clear();
    QCOMPARE(appointments::eventToolTip(day),
             QStringLiteral("(Adı girilmemiş randevu)\n03.03.2025 - 04.03.2025, tüm gün"));
}

void AppointmentRules::weeklyRecurrenceWithExceptions() {
    Appointment pattern = ev(10, at(3, 10), at(3, 11)); // Monday
    pattern.type = EventType::Pattern;
    pattern.recurrence = QStringLiteral("FREQ=WEEKLY;BYDAY=MO;COUNT=4");
    QVERIFY(validRule(pattern.recurrence));
    QVERIFY(!validRule(QStringLiteral("HAFTALIK")));
    QCOMPARE(seriesEnd(pattern), QDate(2025, 3, 24));
    // Exceptions point to their pattern by parentId and to the occurrence by an index counted from
    // 0. Index 1 is Monday 10 March, here moved to Tuesday the 11th at 15:00; index 2, the 17th,
    // is removed below.
    Appointment moved = ev(11, at(11, 15), at(11, 16));
    moved.type = EventType::ChangedOccurrence;
    moved.parentId = 10;
    moved.recurrenceIndex = 1;
    Appointment removed = ev(12, at(17, 10), at(17, 11));
    removed.type = EventType::DeletedOccurrence;
    removed.parentId = 10;
    removed.recurrenceIndex = 2;
    const QList<Appointment> shown = expand({pattern, moved, removed}, QDate(2025, 3, 1), QDate(2025, 3, 31));
    QList<QDateTime> starts;
    for (const Appointment& e : shown)
        starts.append(e.start);
    std::sort(starts.begin(), starts.end());
    // Of the four Mondays, the 3rd and 24th stay, the 10th appears only at its new time and the
    // 17th not at all.
    QCOMPARE(starts, (QList<QDateTime>{at(3, 10), at(11, 15), at(24, 10)}));
    for (const Appointment& e : shown)
        if (e.start == at(24, 10)) {
            QCOMPARE(e.type, EventType::Occurrence);
            // The index counts places in the rule, not the appointments shown: the 24th stays
            // number 3 although the 17th is gone. Renumbering would attach stored exceptions to
            // the wrong dates.
            QCOMPARE(e.recurrenceIndex, 3);
            QCOMPARE(e.parentId, qint64(10));
            QCOMPARE(e.finish, at(24, 11));
        }
    // Only the occurrences inside the range are produced.
    QCOMPARE(expand({pattern}, QDate(2025, 3, 10), QDate(2025, 3, 16)).size(), 1);
    // Only the pattern is passed in, so the date is the one the rule gives, whatever exceptions
    // exist. COUNT=4 allows indexes 0 to 3; beyond them the start comes back invalid, which
    // callers have to check.
    QCOMPARE(occurrence(pattern, 2).start, at(17, 10));
    QVERIFY(!occurrence(pattern, 9).start.isValid());
    QCOMPARE(describeRule(pattern.recurrence), QStringLiteral("Her hafta Pazartesi, 4 kez"));
}

void AppointmentRules::seriesEnds_data() {
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QDate>("end");
    QTest::newRow("count") << "FREQ=DAILY;COUNT=3" << QDate(2025, 3, 5);
    // The end is the day of the last occurrence, not the UNTIL date: after the 3rd, 10th and 17th
    // the next would be the 24th, past the 20th.
    QTest::newRow("until") << "FREQ=WEEKLY;UNTIL=20250320T235959" << QDate(2025, 3, 17);
    QTest::newRow("unbounded") << "FREQ=MONTHLY" << QDate();
}

void AppointmentRules::seriesEnds() {
    QFETCH(QString, rule);
    QFETCH(QDate, end);
    Appointment p = ev(1, at(3, 10), at(3, 11));
    p.type = EventType::Pattern;
    p.recurrence = rule;
    QCOMPARE(seriesEnd(p), end);
    setActualRange(p, seriesEnd(p));
    // A rule with neither COUNT nor UNTIL has no last day, and seriesEnd() gives an invalid date.
    // setActualRange() turns that into 31 December 9999, so an endless series still has a finish
    // day.
    QCOMPARE(p.actualFinish, end.isValid() ? end : QDate(9999, 12, 31));
}

void AppointmentRules::labelColours() {
    QCOMPARE(labelColorName("536870912"), QString());
    QCOMPARE(labelColorName(""), QString());
    QCOMPARE(labelColorName("255"), QStringLiteral("#ff0000")); // Windows colours keep red in the low byte
    // Red 0 goes into the low byte, green 128 (80 hex) into the middle and blue 255 (FF) into the
    // high one, giving FF8000 hex, stored as the decimal text 16744448. Reading it back must swap
    // the order again to #0080ff.
    QCOMPARE(storedLabelColor(0, 128, 255), QString::number(0xFF8000));
    QCOMPARE(labelColorName(storedLabelColor(0, 128, 255)), QStringLiteral("#0080ff"));
}

// Starts a QCoreApplication only, so the functions tested here must not need fonts or widgets. The
// moc file is included below because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(AppointmentRules)
#include "tst_appointmentrules.moc"
