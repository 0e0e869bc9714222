/*
 * Drives a calendar widget with synthetic mouse and keyboard input and checks what it draws,
 * selects, asks and stores. A test fills a database through its fixture, builds the model and the
 * view over it, and finds pixels through the view's own geometry calls, so positions follow the
 * layout instead of being written down. A gesture on the view goes through the model to the
 * database, and the result is read back from the view, from the model or straight from the table.
 * Resources have to be loaded before a date is set, and a rectangle has to be asked for again
 * after a change of layout, view or scroll position. Other tests call the model directly for
 * series and shared bookings, or render the view into an image and compare pixels.
 */
#include "AppointmentFixture.h"
#include "appointments/CalendarRules.h"
#include "appointments/CalendarView.h"
#include "db/DbError.h"
#include "ui/Screenshot.h"
#include "ui/Texts.h"

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#ifndef SCREENSHOT_DIR
#error "SCREENSHOT_DIR names the folder of the screenshots"
#endif

using namespace appointments;

namespace {
// The anchor of the dates in these tests, and really a Monday: offsets count from it, so
// addDays(2) is Wednesday 5 March 2025 and addDays(5) is Saturday. Moving it to another weekday
// would break the work week, weekend and series tests, and another date would break the captions
// and message texts written out in full.
const QDate kMonday(2025, 3, 3);

// A calendar over the fixture's database, sized like the window's calendar area.
struct Calendar {
    // The view is built from the model, so the model has to be declared first: members are
    // constructed in the order of their declaration and destroyed in reverse, which lets the view
    // go before the model it was given.
    explicit Calendar(AppointmentFixture& f) : model(f.dm->database()), view(model, f.messages) {
        const db::Outcome o = model.loadResources();
        // A constructor cannot report a failed load to Qt Test, and a QVERIFY here would only
        // leave the constructor and let the test run on without resources. qFatal ends the whole
        // run instead, with the server's text.
        if (!o)
            qFatal("%s", qPrintable(o.serverError));
        // The widget is not shown here, so it gets its size by hand. Without one the rectangles
        // and slot points that the tests ask for would depend on the default size.
        view.resize(900, 700);
        view.setDate(kMonday);
    }
    CalendarModel model;
    CalendarView view;
};

// A calendar in a scroll area, as the window holds it: for the views scrolled under their headers.
struct ScrolledCalendar {
    // The fixture has to outlive this object, because the model works on the fixture's database
    // and the view reports to its messages. In the tests the fixture is declared first, which
    // ensures that.
    ScrolledCalendar(AppointmentFixture& f, const QSize& size) : model(f.dm->database()) {
        const db::Outcome o = model.loadResources();
        if (!o)
            qFatal("%s", qPrintable(o.serverError));
        view = new CalendarView(model, f.messages);
        area.setWidgetResizable(true);
        // The scroll area takes ownership of the view, so the plain pointer is never deleted here.
        // As the area is declared after the model, it is destroyed before it and takes the view
        // along while the model still exists.
        area.setWidget(view);
        // With a resizable widget the area stretches the view to the viewport but not below the
        // view's minimum size. Scroll bars therefore get a range when the minimum size is larger
        // than the size given here.
        area.resize(size);
        view->setDate(kMonday);
    }
    CalendarModel model;
    QScrollArea area;
    CalendarView* view;
};

// An all-day appointment of one day, as the calendar stores it.
void addAllDay(AppointmentFixture& f, int id, const QDate& day, const QString& caption,
               const QString& practitioner) {
    // FINISH is the midnight after the day, while ACTUALFINISH is the day itself: for 3 March the
    // row runs from 3 March 00:00 to 4 March 00:00, with 3 March in both ACTUAL columns. The seven
    // placeholders are filled in the order of the column list, past the constants standing between
    // them, so a new column needs its value at the matching place.
    f.exec(QStringLiteral(
               "INSERT INTO RANDEVU (ID, TYPE, \"START\", FINISH, OPTIONS, CAPTION, RECURRENCEINDEX, "
               "RESOURCEID, STATE, ACTUALSTART, ACTUALFINISH) VALUES (?, 0, ?, ?, 3, ?, -1, ?, 2, ?, ?)"),
           {id, QDateTime(day, QTime(0, 0)), QDateTime(day.addDays(1), QTime(0, 0)), caption, practitioner,
            day, day});
}

// Presses at one point, moves once and releases at the other, both in the widget's own
// coordinates. There are no steps in between, so the widget has to work out the whole gesture from
// a single move.
void drag(QWidget* w, const QPoint& from, const QPoint& to) {
    QTest::mousePress(w, Qt::LeftButton, {}, from);
    // The move is built by hand so that it says the left button is held: the changed button is
    // NoButton, as in a real move, and the held buttons contain the left one. A widget that looks
    // at the held buttons would take a move without them for mere hovering.
    QMouseEvent move(QEvent::MouseMove, to, w->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers at once, so the move has been handled before the release below. A posted
    // event would wait for the event loop and could arrive after it.
    QApplication::sendEvent(w, &move);
    QTest::mouseRelease(w, Qt::LeftButton, {}, to);
}
} // namespace

// Qt Test runs the private slots in the order of their declaration. A slot whose name ends in
// _data is not a test: it runs before the slot of the same name and fills the table, whose rows
// then each run that test once. The class has no members, so nothing is carried from one test to
// the next through it.
class CalendarTests : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void entryFormRowShowsOnItsDateAndTime();
    void resourceRule();
    void noFlaggedPractitioner();
    void dragMovesAndResizes();
    void dragToAnotherPractitioner();
    void overlapRefusedWhenNotAllowed();
    void typingCreates();
    void deleteKeyAsks();
    void keyboardSelectsAndOpens();
    void weekAsOneColumn();
    void allDayContainer();
    void allDayContainerScrollBar_data();
    void allDayContainerScrollBar();
    void stickyStripHitsWhatItShows();
    void timeGridShowsSeveralDays();
    void timeGridKeepsPractitionersAtLeft();
    void dayHeadersFitTheirWidth_data();
    void dayHeadersFitTheirWidth();
    void monthAndYearSplitByPractitioner_data();
    void monthAndYearSplitByPractitioner();
    void monthCellsOfTheDaysAnEventMeets_data();
    void monthCellsOfTheDaysAnEventMeets();
    void looksPaintDifferently_data();
    void looksPaintDifferently();
    void changedElsewhereIsNotOverwritten();
    void occurrenceMovedAlone();
    void occurrenceMovedSlightlyWithOverlapsRefused();
    void seriesRefusedForALaterCollision();
    void sharedUnderEachPractitioner();
    void readableWithEightPractitioners_data();
    void readableWithEightPractitioners();
    void screenshots_data();
    void screenshots();
};

void CalendarTests::entryFormRowShowsOnItsDateAndTime() {
    AppointmentFixture f;
    seedPractitioners(f);
    f.addEntryFormRow(1, kMonday, QTime(10, 0), QTime(11, 0), QStringLiteral("AYŞE YILMAZ"),
                      QStringLiteral("Ayşe"));
    f.addEntryFormRow(2, kMonday.addDays(1), QTime(10, 0), QTime(11, 0), QStringLiteral("ALİ"),
                      QStringLiteral("Ayşe"));
    Calendar c(f);
    // No view was set, so this also fixes that a new calendar starts with the day. For the same
    // reason the model shows one appointment although two are stored: Tuesday's lies outside the
    // day shown.
    QCOMPARE(c.view.view(), View::Day);
    QCOMPARE(c.model.shown().size(), 1);
    const Appointment& e = c.model.shown().first();
    QCOMPARE(e.caption, QStringLiteral("AYŞE YILMAZ"));
    QCOMPARE(e.start, QDateTime(kMonday, QTime(10, 0)));
    QCOMPARE(e.type, EventType::Plain);
    QCOMPARE(e.state, ShowTimeAs::Busy);
    QVERIFY(e.reminder());
    // Drawn in Ayşe's column from 10:00 to 11:00.
    const QRect r = c.view.eventRect(1);
    QVERIFY(!r.isNull());
    QVERIFY(r.contains(c.view.slotPoint(QDateTime(kMonday, QTime(10, 0)), QStringLiteral("Ayşe"))));
    QVERIFY(r.contains(c.view.slotPoint(QDateTime(kMonday, QTime(10, 30)), QStringLiteral("Ayşe"))));
    // The finish is exclusive: the slot that begins at 11:00 is already free, while those at 10:00
    // and 10:30 are covered. Two appointments that follow each other directly thus do not touch.
    QVERIFY(!r.contains(c.view.slotPoint(QDateTime(kMonday, QTime(11, 0)), QStringLiteral("Ayşe"))));
    QVERIFY(!r.contains(c.view.slotPoint(QDateTime(kMonday, QTime(10, 0)), QStringLiteral("Fatma"))));
    // The next day's appointment appears when the view moves there.
    c.view.setDate(kMonday.addDays(1));
    QVERIFY(!c.view.eventRect(2).isNull());
    // An appointment outside the days shown has a null rectangle. Other tests rely on this to tell
    // whether something is on view, so it must not turn into an empty rectangle at some position.
    QVERIFY(c.view.eventRect(1).isNull());
}

void CalendarTests::resourceRule() {
    AppointmentFixture f;
    seedPractitioners(f);
    // The flag that makes a practitioner a resource is null here, a case apart from the "False" in
    // noFlaggedPractitioner. Both have to keep the name out of the resources.
    f.addPractitioner(4, QStringLiteral("Gül"), QVariant()); // never set: no resource either
    f.addEntryFormRow(1, kMonday, QTime(9, 0), QTime(10, 0), QStringLiteral("KİMSESİZ"),
                      QStringLiteral("Zehra"));
    Calendar c(f);
    QCOMPARE(c.model.resources(), (QStringList{"Ayşe", "Fatma"}));
    // Zehra is no resource: her appointment stands in the column without practitioner.
    QCOMPARE(c.view.shownResources(), (QStringList{"Ayşe", "Fatma", ""}));
    const QRect r = c.view.eventRect(1);
    QVERIFY(r.contains(c.view.slotPoint(QDateTime(kMonday, QTime(9, 0)), QString())));
    QVERIFY(!r.contains(c.view.slotPoint(QDateTime(kMonday, QTime(9, 0)), QStringLiteral("Ayşe"))));
    // Without grouping there are no columns by practitioner, so the list is empty, yet the
    // appointment is still drawn. Grouping must change where things stand, not whether they are
    // shown.
    c.view.setGrouping(Grouping::None);
    QVERIFY(c.view.shownResources().isEmpty());
    QVERIFY(!c.view.eventRect(1).isNull());
    // Resources per page: one practitioner a page.
    c.view.setGrouping(Grouping::Resource);
    c.view.setResourcesPerPage(1);
    // The pages count the practitioners, not the columns: three columns were shown above, the last
    // without a practitioner, but at one practitioner a page there are two pages.
    QCOMPARE(c.view.resourcePages(), 2);
    QCOMPARE(c.view.shownResources().first(), QStringLiteral("Ayşe"));
    // Pages count from 0, so 1 is the second page and starts with Fatma.
    c.view.setResourcePage(1);
    QCOMPARE(c.view.shownResources().first(), QStringLiteral("Fatma"));
}

void CalendarTests::noFlaggedPractitioner() {
    AppointmentFixture f;
    f.addPractitioner(1, QStringLiteral("Zehra"), QStringLiteral("False"));
    f.addEntryFormRow(1, kMonday, QTime(9, 0), QTime(10, 0), QStringLiteral("X"), QStringLiteral("Zehra"));
    Calendar c(f);
    // With no flagged practitioner there is nothing to group by. The view then has no columns at
    // all, not even the one without practitioner, and the appointment must still be drawn rather
    // than vanish with its column.
    QVERIFY(c.model.resources().isEmpty());
    QVERIFY(c.view.shownResources().isEmpty());
    QVERIFY(!c.view.eventRect(1).isNull());
}

void CalendarTests::dragMovesAndResizes() {
    AppointmentFixture f;
    seedPractitioners(f);
    f.addEntryFormRow(1, kMonday, QTime(10, 0), QTime(11, 0), QStringLiteral("AYŞE YILMAZ"),
                      QStringLiteral("Ayşe"));
    Calendar c(f);
    // The week puts Monday and Wednesday on view together; in the day view the drop point on
    // Wednesday would not exist.
    c.view.setView(View::Week);
    const QString ayse = QStringLiteral("Ayşe");
    // Move: grab at 10:00 on Monday, drop at 14:00 on Wednesday.
    drag(&c.view, c.view.slotPoint(QDateTime(kMonday, QTime(10, 0)), ayse),
         c.view.slotPoint(QDateTime(kMonday.addDays(2), QTime(14, 0)), ayse));
    const QDate wed = kMonday.addDays(2);
    // The length stays one hour, so 10:00 to 11:00 becomes 14:00 to 15:00, and both ACTUAL dates
    // follow to Wednesday. The row is read from the table, while the next line checks that the
    // model holds the new start as well.
    QCOMPARE(f.times(1), (db::Row{QDateTime(wed, QTime(14, 0)), QDateTime(wed, QTime(15, 0)), wed, wed}));
    QCOMPARE(c.model.shown().first().start, QDateTime(wed, QTime(14, 0)));
    // Resize: the bottom edge down to 16:30.
    const QRect r = c.view.eventRect(1);
    // A grab one pixel above the bottom edge takes the edge and not the whole appointment. The
    // slot dropped on is included: dropping on the one that starts at 16:00 gives a finish of
    // 16:30, since a slot lasts half an hour.
    drag(&c.view, QPoint(r.center().x(), r.bottom() - 1),
         c.view.slotPoint(QDateTime(wed, QTime(16, 0)), ayse));
    QCOMPARE(f.times(1), (db::Row{QDateTime(wed, QTime(14, 0)), QDateTime(wed, QTime(16, 30)), wed, wed}));
    // Resize over midnight: the finish moves to the next day and so does ACTUALFINISH.
    const QRect r2 = c.view.eventRect(1);
    // The rectangle was asked for again because the appointment has grown since r was taken. One
    // pixel below the top edge the grab takes the start, which goes to the beginning of the slot
    // dropped on: 13:00, with the finish left at 16:30.
    drag(&c.view, QPoint(r2.center().x(), r2.top() + 1),
         c.view.slotPoint(QDateTime(wed, QTime(13, 0)), ayse));
    QCOMPARE(f.times(1), (db::Row{QDateTime(wed, QTime(13, 0)), QDateTime(wed, QTime(16, 30)), wed, wed}));
    QVERIFY(f.messages.entries().isEmpty());
}

void CalendarTests::dragToAnotherPractitioner() {
    AppointmentFixture f;
    seedPractitioners(f);
    f.addEntryFormRow(1, kMonday, QTime(10, 0), QTime(11, 0), QStringLiteral("AYŞE YILMAZ"),
                      QStringLiteral("Ayşe"));
    // The default day view already has a column for each practitioner, so the drag needs no setup.
    // Both points have the same time and differ in the column alone, which makes the gesture a
    // pure change of practitioner.
    Calendar c(f);
    drag(&c.view, c.view.slotPoint(QDateTime(kMonday, QTime(10, 0)), QStringLiteral("Ayşe")),
         c.view.slotPoint(QDateTime(kMonday, QTime(10, 0)), QStringLiteral("Fatma")));
    // The value is taken as bytes and decoded as UTF-8 by hand, because the name has a letter
    // outside ASCII in other rows and must not depend on how the driver hands out the column.
    QCOMPARE(QString::fromUtf8(
                 f.scalar(QStringLiteral("SELECT RESOURCEID FROM RANDEVU WHERE ID = 1")).toByteArray()),
             QStringLiteral("Fatma"));
}

void CalendarTests::overlapRefusedWhenNotAllowed() {
    AppointmentFixture f;
    seedPractitioners(f);
    f.addEntryFormRow(1, kMonday, QTime(10, 0), QTime(11, 0), QStringLiteral("BİR"), QStringLiteral("Ayşe"));
    f.addEntryFormRow(2, kMonday, QTime(12, 0), QTime(13, 0), QStringLiteral("İKİ"), QStringLiteral("Ayşe"));
    Calendar c(f);
    QVERIFY(!c.model.rules().allowOverlap); // refused unless the workstation allows it
    const QString ayse = QStringLiteral("Ayşe");
    drag(&c.view, c.view.slotPoint(QDateTime(kMonday, QTime(12, 0)), ayse),
         c.view.slotPoint(QDateTime(kMonday, QTime(10, 30)), ayse));
    // Moved to 10:30, the second appointment would run to 11:30 and share 10:30 to 11:00 with the
    // first. The warning has to name the practitioner and the appointment in the way with its
    // times, not the one being moved.
    QCOMPARE(f.messages.texts(testsupport::RecordingMessages::Kind::Warning),
             QStringList{QStringLiteral(
                 "Randevu çakışıyor: Ayşe bu saatte başka bir randevuda (BİR, 03.03.2025 10:00 - 11:00).")});
    // A refusal must leave both sides alone: the row keeps 12:00 and so does the model, so the
    // view does not go on showing a place that was never stored.
    QCOMPARE(f.times(2).value(0).toDateTime(), QDateTime(kMonday, QTime(12, 0)));
    QCOMPARE(c.model.shown().last().start, QDateTime(kMonday, QTime(12, 0)));
    // Beside another practitioner's appointment it is no collision.
    f.messages.clear();
    // The warning was cleared before this drag, so an empty list afterwards proves that the move
    // raised nothing. The appointment now is Fatma's at 10:00, which is where the last drag of
    // this test has to pick it up.
    drag(&c.view, c.view.slotPoint(QDateTime(kMonday, QTime(12, 0)), ayse),
         c.view.slotPoint(QDateTime(kMonday, QTime(10, 0)), QStringLiteral("Fatma")));
    QVERIFY(f.messages.entries().isEmpty());
    QCOMPARE(f.times(2).value(0).toDateTime(), QDateTime(kMonday, QTime(10, 0)));
    // With "Kesişim" on, the same overlap is stored.
    c.model.rules().allowOverlap = true;
    drag(&c.view, c.view.slotPoint(QDateTime(kMonday, QTime(10, 0)), QStringLiteral("Fatma")),
         c.view.slotPoint(QDateTime(kMonday, QTime(10, 0)), ayse));
    QVERIFY(f.messages.entries().isEmpty());
    // Both appointments now start at 10:00 under Ayşe. Counting rows in the table shows that the
    // overlap was really stored and not just drawn.
    QCOMPARE(f.count(QStringLiteral("\"START\" = ?"), {QDateTime(kMonday, QTime(10, 0))}), 2);
}

void CalendarTests::typingCreates() {
    AppointmentFixture f;
    seedPractitioners(f);
    Calendar c(f);
    const QString fatma = QStringLiteral("Fatma");
    // Select 09:00 to 10:30 by dragging over the empty slots, then type a name.
    drag(&c.view, c.view.slotPoint(QDateTime(kMonday, QTime(9, 0)), fatma),
         c.view.slotPoint(QDateTime(kMonday, QTime(10, 0)), fatma));
    // The selection includes the slot where the drag ended. From 09:00 to the slot starting at
    // 10:00 makes three half-hour slots, hence the finish at 10:30.
    QCOMPARE(c.view.selectionStart(), QDateTime(kMonday, QTime(9, 0)));
    QCOMPARE(c.view.selectionFinish(), QDateTime(kMonday, QTime(10, 30)));
    // The key goes to the calendar, which opens the editor. The stored caption below begins with
    // this letter, so the key that opens the editor must also be passed on into it; otherwise the
    // name would start with "eynep".
    QTest::keyClick(&c.view, 'Z');
    auto* inlineEdit = c.view.findChild<QLineEdit*>(QStringLiteral("inlineCaption"));
    // The calendar was never shown as a window, so isVisible() would be false for its children
    // whatever they do. isHidden() tells whether the editor itself was hidden and works without a
    // window.
    QVERIFY(inlineEdit && !inlineEdit->isHidden());
    QTest::keyClicks(inlineEdit, QStringLiteral("eynep "));
    inlineEdit->insert(QStringLiteral("Şahin")); // the test keyboard types ASCII only
    QTest::keyClick(inlineEdit, Qt::Key_Return);
    const QList<db::Row> rows = f.rows(QStringLiteral("SELECT ID, CAPTION, \"START\", FINISH, RESOURCEID, "
                                                      "TYPE, STATE, ACTUALSTART, ACTUALFINISH FROM RANDEVU"));
    QCOMPARE(rows.size(), 1);
    // The table was empty, so the first appointment gets ID 1, and the eventRect(1) check at the
    // end of this part depends on it.
    QCOMPARE(rows[0][0].toInt(), 1);
    QCOMPARE(rows[0][1].toString(), QStringLiteral("Zeynep Şahin"));
    QCOMPARE(rows[0][2].toDateTime(), QDateTime(kMonday, QTime(9, 0)));
    QCOMPARE(rows[0][3].toDateTime(), QDateTime(kMonday, QTime(10, 30)));
    QCOMPARE(QString::fromUtf8(rows[0][4].toByteArray()), fatma);
    QCOMPARE(rows[0][5].toInt(), 0);
    QCOMPARE(rows[0][6].toInt(), 2);
    QCOMPARE(rows[0][7].toDate(), kMonday);
    QVERIFY(!c.view.eventRect(1).isNull());
    // Escape leaves the typed text without an appointment.
    c.view.select(QDateTime(kMonday, QTime(15, 0)), QDateTime(kMonday, QTime(15, 30)), fatma);
    QTest::keyClick(&c.view, Qt::Key_A);
    // The editor found earlier is used again, so the view has to keep one editor and reuse it. If
    // it were deleted after Return, this pointer would dangle.
    QTest::keyClick(inlineEdit, Qt::Key_Escape);
    // The count is still the single row from the first part: neither the letter typed after the
    // second selection nor closing the editor by Escape has stored anything.
    QCOMPARE(f.count(), 1);
}

void CalendarTests::deleteKeyAsks() {
    AppointmentFixture f;
    seedPractitioners(f);
    f.addEntryFormRow(1, kMonday, QTime(10, 0), QTime(11, 0), QStringLiteral("BİR"), QStringLiteral("Ayşe"));
    Calendar c(f);
    QTest::mouseClick(&c.view, Qt::LeftButton, {}, c.view.eventRect(1).center());
    QVERIFY(c.view.selectedEvent());
    // The answer has to be queued before the key is pressed, because the question is asked and
    // answered while the key event is handled.
    f.messages.answerNext(false);
    QTest::keyClick(&c.view, Qt::Key_Delete);
    QCOMPARE(f.messages.last(), ui::texts::deleteQuestion());
    QCOMPARE(f.count(), 1);
    // Nothing is clicked again before the second Delete, so a refused question must also leave the
    // appointment selected. Otherwise this key would find nothing to delete and the row would
    // stay.
    f.messages.answerNext(true);
    QTest::keyClick(&c.view, Qt::Key_Delete);
    QCOMPARE(f.count(), 0);
    QVERIFY(c.model.shown().isEmpty());
}

void CalendarTests::keyboardSelectsAndOpens() {
    AppointmentFixture f;
    seedPractitioners(f);
    Calendar c(f);
    c.view.select(QDateTime(kMonday, QTime(9, 0)), QDateTime(kMonday, QTime(9, 30)), QStringLiteral("Fatma"));
    QTest::keyClick(&c.view, Qt::Key_Down);
    QTest::keyClick(&c.view, Qt::Key_Down);
    // From 09:00 to 09:30 each Down moves the selection by one slot, to 09:30 and then to 10:00 to
    // 10:30. With Shift the start stays and the finish moves on, giving 10:00 to 11:00.
    QTest::keyClick(&c.view, Qt::Key_Down, Qt::ShiftModifier);
    // In the day view Right goes to the next day and keeps both the hours and the practitioner,
    // which is why the request below asks for Tuesday 10:00 to 11:00 under Fatma.
    QTest::keyClick(&c.view, Qt::Key_Right);
    QCOMPARE(c.view.date(), kMonday.addDays(1));
    // The spy starts after the navigation, so it does not tell whether the arrow keys ask for
    // something; it checks that Return asks exactly once.
    QSignalSpy opened(&c.view, &CalendarView::newEventRequested);
    QTest::keyClick(&c.view, Qt::Key_Return);
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened[0][0].toDateTime(), QDateTime(kMonday.addDays(1), QTime(10, 0)));
    QCOMPARE(opened[0][1].toDateTime(), QDateTime(kMonday.addDays(1), QTime(11, 0)));
    QCOMPARE(opened[0][2].toString(), QStringLiteral("Fatma"));
}

void CalendarTests::weekAsOneColumn() {
    AppointmentFixture f;
    seedPractitioners(f);
    const QDate wed = kMonday.addDays(2);
    f.addEntryFormRow(1, wed, QTime(10, 0), QTime(11, 0), QStringLiteral("ÇARŞAMBA"), QStringLiteral("Ayşe"));
    Calendar c(f);
    // In this form of the week the days stand for themselves and have no slots for hours. The
    // points below therefore use midnight merely to name a day.
    c.view.setWeekSingleColumn(true);
    c.view.setView(View::Week);
    const QRect r = c.view.eventRect(1);
    QVERIFY(!r.isNull());
    // The slot point is a place inside the day and not its upper edge, so the appointment may lie
    // a little above it; the 60 pixels leave room for that. The lower limit is the next day's
    // point, which keeps the rectangle out of Thursday.
    QVERIFY(r.top() > c.view.slotPoint(QDateTime(wed, QTime(0, 0))).y() - 60);
    QVERIFY(r.bottom() < c.view.slotPoint(QDateTime(wed.addDays(1), QTime(0, 0))).y());
    // A double click on a free day opens a whole-day event there.
    QSignalSpy opened(&c.view, &CalendarView::newEventRequested);
    const QPoint friday = c.view.slotPoint(QDateTime(kMonday.addDays(4), QTime(0, 0)));
    // A real double click begins with a single one, so both are sent. The count of one below shows
    // that the first click alone does not ask for a new event.
    QTest::mouseClick(&c.view, Qt::LeftButton, {}, friday);
    QTest::mouseDClick(&c.view, Qt::LeftButton, {}, friday);
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened[0][0].toDateTime(), QDateTime(kMonday.addDays(4), QTime(0, 0)));
    // A whole day ends at the next midnight: Friday is day 4, so the request runs from day 4 at
    // 00:00 to day 5 at 00:00.
    QCOMPARE(opened[0][1].toDateTime(), QDateTime(kMonday.addDays(5), QTime(0, 0)));
    // Dragging the appointment to Thursday keeps its times.
    drag(&c.view, r.center(), c.view.slotPoint(QDateTime(wed.addDays(1), QTime(0, 0))));
    // The drop point carries midnight, but only its day may count in this view: the appointment
    // goes from Wednesday to Thursday and stays at 10:00.
    QCOMPARE(f.times(1).value(0).toDateTime(), QDateTime(wed.addDays(1), QTime(10, 0)));
}

void CalendarTests::allDayContainer() {
    AppointmentFixture f;
    seedPractitioners(f);
    addAllDay(f, 1, kMonday, QStringLiteral("KONGRE"), QStringLiteral("Ayşe"));
    f.addEntryFormRow(2, kMonday, QTime(10, 0), QTime(11, 0), QStringLiteral("ALİ"), QStringLiteral("Ayşe"));
    Calendar c(f);
    c.view.setView(View::Week);
    const QString ayse = QStringLiteral("Ayşe");
    // Taken while the container is off. Its x is still used after the container is switched on,
    // since that moves the slots down but not sideways; the y is asked for again, as the strip
    // pushes the slots down.
    const QPoint midnight = c.view.slotPoint(QDateTime(kMonday, QTime(0, 0)), ayse);
    // Off at start: the all-day event stands over its whole day, beside the timed one.
    QVERIFY(!c.view.allDayContainer());
    QCOMPARE(c.view.allDayRows(), 0);
    QRect r = c.view.eventRect(1);
    QVERIFY(r.top() < midnight.y() &&
            r.bottom() > c.view.slotPoint(QDateTime(kMonday, QTime(23, 30)), ayse).y());
    // The two share the day's width because they overlap in time. Which of them stands left is
    // left open, so either order passes.
    QVERIFY(c.view.eventRect(2).right() < r.left() || c.view.eventRect(2).left() > r.right());
    // On: in the container above the slots, in Ayşe's column of Monday; the timed event gets the width.
    c.view.setAllDayContainer(true);
    QCOMPARE(c.view.allDayRows(), 1);
    r = c.view.eventRect(1);
    QVERIFY(r.bottom() < c.view.slotPoint(QDateTime(kMonday, QTime(0, 0)), ayse).y() - 11);
    QVERIFY(r.left() <= midnight.x() && r.right() >= midnight.x());
    QVERIFY(!r.contains(c.view.slotPoint(QDateTime(kMonday, QTime(0, 0)), QStringLiteral("Fatma"))));
    QVERIFY(c.view.eventRect(2).contains(c.view.slotPoint(QDateTime(kMonday, QTime(10, 0)), ayse)));
    // Once the all-day event has left the slots, the timed one no longer shares its column. Before
    // that it had about half the width, so being clearly wider than half of the strip's event
    // proves that the layout was worked out anew.
    QVERIFY(c.view.eventRect(2).width() > r.width() / 2 + 8);
    // Dragged to Wednesday in the container it stays a whole day.
    const QPoint wed = c.view.slotPoint(QDateTime(kMonday.addDays(2), QTime(0, 0)), ayse);
    // The drop point takes its x from Wednesday and its y from the strip. With the slot point's
    // own y the drop would land among the timed slots, which is a different gesture.
    drag(&c.view, r.center(), QPoint(wed.x(), r.center().y()));
    QCOMPARE(f.times(1).mid(0, 2), (db::Row{QDateTime(kMonday.addDays(2), QTime(0, 0)),
                                            QDateTime(kMonday.addDays(3), QTime(0, 0))}));
    // A click in the empty container selects the whole day; Enter asks for an all-day event there.
    QSignalSpy asked(&c.view, &CalendarView::newEventRequested);
    // The point combines Fatma's column with the height of Ayşe's event in the strip. Fatma has no
    // all-day event on Monday, so the click falls on an empty part of the container.
    QTest::mouseClick(&c.view, Qt::LeftButton, {},
                      QPoint(c.view.slotPoint(QDateTime(kMonday, QTime(0, 0)), QStringLiteral("Fatma")).x(),
                             c.view.eventRect(1).center().y()));
    QVERIFY(c.view.selectionAllDay());
    QCOMPARE(c.view.selectionResource(), QStringLiteral("Fatma"));
    QTest::keyClick(&c.view, Qt::Key_Return);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0][0].toDateTime(), QDateTime(kMonday, QTime(0, 0)));
    QCOMPARE(asked[0][1].toDateTime(), QDateTime(kMonday.addDays(1), QTime(0, 0)));
    // Events not shown in the container: it stays for selecting days, the event goes over its day.
    c.view.setAllDayShowEvents(false);
    // The container keeps one row although it shows no events, because days are still selected
    // there. The event goes back over the slots, so its rectangle contains noon of Wednesday, the
    // day it was dragged to before.
    QCOMPARE(c.view.allDayRows(), 1);
    QVERIFY(
        c.view.eventRect(1).contains(c.view.slotPoint(QDateTime(kMonday.addDays(2), QTime(12, 0)), ayse)));
    c.view.setAllDayContainer(false);
    QCOMPARE(c.view.allDayRows(), 0);
}

void CalendarTests::allDayContainerScrollBar_data() {
    // A height of 0 means the default, which gives three rows here. By default the bar appears
    // when there are more events than rows: five in three rows need it, five in five do not, while
    // Always shows it even then. The modes travel as int and are cast back in the test, so the
    // enum needs no registration as a column type.
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("bar");
    // Five all-day events on Monday.
    QTest::newRow("default height, default bar") << 0 << int(AllDayScroll::Default) << 3 << true;
    QTest::newRow("default height, never") << 0 << int(AllDayScroll::Never) << 3 << false;
    QTest::newRow("three, always") << 3 << int(AllDayScroll::Always) << 3 << true;
    QTest::newRow("five, default bar: nothing to scroll") << 5 << int(AllDayScroll::Default) << 5 << false;
    QTest::newRow("five, always") << 5 << int(AllDayScroll::Always) << 5 << true;
}

void CalendarTests::allDayContainerScrollBar() {
    QFETCH(int, height);
    QFETCH(int, mode);
    QFETCH(int, rows);
    QFETCH(bool, bar);
    AppointmentFixture f;
    seedPractitioners(f);
    // The five inserts go into the database as one unit before the calendar is built, so the
    // calendar reads them together and not one by one.
    f.inOneUnit([&] {
        for (int id = 1; id <= 5; ++id)
            addAllDay(f, id, kMonday, QStringLiteral("GÜN %1").arg(id), QStringLiteral("Ayşe"));
    });
    Calendar c(f);
    c.view.setAllDayContainer(true);
    c.view.setAllDayHeight(height);
    c.view.setAllDayScrollBar(AllDayScroll(mode));
    QCOMPARE(c.view.allDayRows(), rows);
    // The calendar is not on screen, so isVisible() would report false in either case. isHidden()
    // gives the state that the view set on the bar.
    QCOMPARE(!c.view.allDayScrollBar()->isHidden(), bar);
    auto shownIds = [&] {
        // Collects the events that have a rectangle. One scrolled out of the strip must have none,
        // as its size is compared with the number of rows: five events in three rows leave two
        // without.
        QList<int> out;
        for (int id = 1; id <= 5; ++id)
            if (!c.view.eventRect(id).isNull())
                out.append(id);
        return out;
    };
    QCOMPARE(shownIds().size(), rows);
    if (rows == 3 && bar) {
        // Scrolled to the end, the last three stand in the rows, the first one in the top row.
        c.view.allDayScrollBar()->setValue(c.view.allDayScrollBar()->maximum());
        // The bar counts rows: with five events and three rows its end is at 5 - 3 = 2, so the
        // rows show events 3, 4 and 5. The click that follows shows that hitting uses the same
        // offset as drawing.
        QCOMPARE(c.view.allDayFirstRow(), 2);
        QCOMPARE(shownIds(), (QList<int>{3, 4, 5}));
        QTest::mouseClick(&c.view, Qt::LeftButton, {}, c.view.eventRect(3).center());
        QCOMPARE(c.view.selectedEvent()->id, 3);
    }
    if (!bar && rows == 3)
        QCOMPARE(c.view.allDayFirstRow(), 0); // the two beyond are counted, not reachable by scrolling
}

void CalendarTests::stickyStripHitsWhatItShows() {
    AppointmentFixture f;
    seedPractitioners(f);
    addAllDay(f, 1, kMonday, QStringLiteral("KONGRE"), QStringLiteral("Ayşe"));
    addAllDay(f, 2, kMonday, QStringLiteral("İZİN"), QStringLiteral("Ayşe"));
    addAllDay(f, 3, kMonday, QStringLiteral("EĞİTİM"), QStringLiteral("Fatma"));
    f.addEntryFormRow(4, kMonday, QTime(14, 0), QTime(16, 0), QStringLiteral("ALİ"), QStringLiteral("Ayşe"));
    // The area is much lower than a whole day, so the view can be scrolled down. That is what
    // makes the strip and the headers stay at the top while the slots move beneath them.
    ScrolledCalendar scrolled(f, QSize(700, 400));
    QScrollArea& area = scrolled.area;
    CalendarView* view = scrolled.view;
    view->setAllDayContainer(true);
    area.show();
    // Until the window is exposed the layout may not be final, and the scroll bars have no
    // reliable range. Positions taken earlier could be wrong.
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    // Where the second row of Ayşe's strip is seen, unscrolled; then scrolled so that the timed
    // event lies right under that place.
    const QPoint seen = view->mapTo(area.viewport(), view->eventRect(2).center());
    const QRect timed = view->eventRect(4);
    // Scrolled by v, the content at height v + seen.y() stands at seen.y() in the viewport.
    // Solving for the middle of the timed event gives its y less seen.y(): were it at 800 and the
    // strip's row at 60, the value would be 740.
    area.verticalScrollBar()->setValue(timed.center().y() - seen.y());
    QTRY_VERIFY(view->y() < 0);
    // The same place on screen in the view's coordinates after scrolling. The view's own y becomes
    // negative as it scrolls, so the point has to be mapped again; the old one would lie far above
    // what is in sight.
    const QPoint at = view->mapFrom(area.viewport(), seen);
    QVERIFY(timed.contains(at));
    // The strip draws and hits the same place: the click takes the all-day event, not the timed one.
    QCOMPARE(view->eventRect(2).center(), at);
    QTest::mouseClick(view, Qt::LeftButton, {}, at);
    QVERIFY(view->selectedEvent());
    QCOMPARE(view->selectedEvent()->id, 2);
    QSignalSpy opened(view, &CalendarView::editEventRequested);
    // Twenty pixels higher is the first row of the strip, so the double click has to open event 1
    // and not the selected event 2. This catches a hit test that is right for one row by chance.
    QTest::mouseDClick(view, Qt::LeftButton, {}, view->mapFrom(area.viewport(), seen - QPoint(0, 20)));
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened[0][0].value<Appointment>().id, 1);
    // Fatma's empty second row selects her whole day; below the strip the timed event is hit.
    const QPoint fatma(view->eventRect(3).center().x(), at.y());
    QTest::mouseClick(view, Qt::LeftButton, {}, fatma);
    QVERIFY(view->selectionAllDay());
    QCOMPARE(view->selectionResource(), QStringLiteral("Fatma"));
    QCOMPARE(view->selectionStart(), QDateTime(kMonday, QTime(0, 0)));
    // Forty pixels lower is past the strip, where the slots are in sight again. The timed event
    // has to be reachable there, or the strip would take more clicks than it covers.
    const QPoint below = view->mapFrom(area.viewport(), QPoint(seen.x(), seen.y() + 40));
    QTest::mouseClick(view, Qt::LeftButton, {}, below);
    QVERIFY(view->selectedEvent());
    QCOMPARE(view->selectedEvent()->id, 4);
    QVERIFY(ui::saveScreenshot(&area, shotPath(QStringLiteral("calendar-day-scrolled-container.png"))));

    // Scrolled further, the timed event runs under the headers: they are drawn at the top of what is
    // seen and a click on them takes neither the event nor a slot beneath them.
    area.verticalScrollBar()->setValue(view->eventRect(4).top() + 5);
    // The scroll bar's value and the view's offset are compared with patience, as the move may
    // need a turn of the event loop. The checks below use -view->y() as the top of what is seen.
    QTRY_COMPARE(-view->y(), area.verticalScrollBar()->value());
    const QList<QPair<QRect, QString>> headers = view->dayHeaders();
    QCOMPARE(headers.size(), 1);
    // The header's rectangle is given in the view's coordinates and has to move along with the
    // scrolling: its top equals the first line in sight and not 0.
    QCOMPARE(headers.first().first.top(), -view->y());
    const QPoint onHeader(view->eventRect(4).center().x(), headers.first().first.center().y());
    QVERIFY(view->eventRect(4).contains(onHeader));
    // A known selection is set first, so that a click on the header can be shown to change
    // nothing. Without it, an empty selection before and after would prove little.
    view->select(QDateTime(kMonday, QTime(9, 0)), QDateTime(kMonday, QTime(9, 30)), QStringLiteral("Fatma"));
    QTest::mouseClick(view, Qt::LeftButton, {}, onHeader);
    QVERIFY(!view->selectedEvent());
    QCOMPARE(view->selectionStart(), QDateTime(kMonday, QTime(9, 0)));
    QCOMPARE(view->selectionResource(), QStringLiteral("Fatma"));
    view->setLook(LookKind::Flat); // plain fills: the header's colour is exact
    QImage seenImage(view->size(), QImage::Format_ARGB32);
    // render() draws the whole widget in its own coordinates and not just the part in the
    // viewport. onHeader can therefore be used on the image as it is; the extra eight pixels
    // downwards keep clear of the middle line, where the caption stands.
    view->render(&seenImage);
    QCOMPARE(seenImage.pixelColor(onHeader + QPoint(0, 8)), QColor(205, 220, 240)); // the header's colour
    QVERIFY(ui::saveScreenshot(&area, shotPath(QStringLiteral("calendar-day-scrolled-under-headers.png"))));
}

void CalendarTests::timeGridKeepsPractitionersAtLeft() {
    AppointmentFixture f;
    seedPractitioners(f);
    const QString ayse = QStringLiteral("Ayşe");
    f.addEntryFormRow(1, kMonday.addDays(2), QTime(14, 0), QTime(17, 0), QStringLiteral("ÇARŞAMBA"), ayse);
    // A low and narrow area: the time grid is wider than 900 pixels, which gives the horizontal
    // scrolling this test needs.
    ScrolledCalendar scrolled(f, QSize(900, 300));
    QScrollArea& area = scrolled.area;
    CalendarView* view = scrolled.view;
    view->setGrouping(Grouping::Resource);
    view->setView(View::TimeGrid);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    // Scrolled so that Wednesday's event lies under the practitioners' column.
    const QRect event = view->eventRect(1);
    // Puts the event's left edge ten pixels beyond the left side of what is seen. A point 50
    // pixels into the viewport is then 60 pixels into the event, and it lies under the
    // practitioners' column, which is 110 pixels wide.
    area.horizontalScrollBar()->setValue(event.left() + 10);
    QTRY_COMPARE(-view->x(), area.horizontalScrollBar()->value());
    const QPoint under(-view->x() + 50, event.center().y());
    QVERIFY(event.contains(under));
    // Wednesday's caption stands in the part of its header in sight, right of the column.
    const QList<QPair<QRect, QString>> headers = view->dayHeaders();
    QVERIFY(!headers.isEmpty());
    // The header is cut to the part in sight: it begins where the practitioners' column ends, 110
    // pixels from the left, although Wednesday itself begins further left. Centred in the uncut
    // width, its caption could stand out of sight.
    QCOMPARE(headers.first().first.left(), -view->x() + 110);
    QVERIFY(headers.first().first.right() < -view->x() + area.viewport()->width());
    QCOMPARE(headers.first().second, QStringLiteral("5 Mart 2025 Çarşamba"));
    // The column is drawn there with Ayşe's row, and a click on it selects nothing beneath it.
    view->setLook(LookKind::Flat); // plain fills: the practitioners' colour is exact
    QImage image(view->size(), QImage::Format_ARGB32);
    view->render(&image);
    // One pixel below the event's top is inside Ayşe's row and away from her name. Finding the
    // column's colour there shows that the column is painted over the event and not beneath it.
    QCOMPARE(image.pixelColor(under.x(), event.top() + 1),
             QColor(225, 210, 240)); // the practitioners' colour
    view->select(QDateTime(kMonday, QTime(9, 0)), QDateTime(kMonday, QTime(9, 30)), ayse);
    QTest::mouseClick(view, Qt::LeftButton, {}, under);
    QVERIFY(!view->selectedEvent());
    QCOMPARE(view->selectionStart(), QDateTime(kMonday, QTime(9, 0)));
    // Right of the column the event is hit where it is seen.
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(-view->x() + 130, event.center().y()));
    // The click went 130 pixels from the left edge, 20 past the column, and still meets the event,
    // which shows that the column blocks clicks over its own width and no further.
    QVERIFY(view->selectedEvent());
    QCOMPARE(view->selectedEvent()->id, 1);
    QVERIFY(ui::saveScreenshot(&area, shotPath(QStringLiteral("calendar-timegrid-scrolled.png"))));
}

void CalendarTests::timeGridShowsSeveralDays() {
    AppointmentFixture f;
    seedPractitioners(f);
    const QString ayse = QStringLiteral("Ayşe");
    // The rows are placed so that each answers one question: Monday and Wednesday for the columns,
    // Saturday for the weekend, Fatma's on Tuesday for the rows, and two on the following Monday,
    // at 07:00 and at noon, for the hours and for moving on.
    f.addEntryFormRow(1, kMonday, QTime(10, 0), QTime(11, 0), QStringLiteral("PAZARTESİ"), ayse);
    f.addEntryFormRow(2, kMonday.addDays(2), QTime(14, 0), QTime(15, 0), QStringLiteral("ÇARŞAMBA"), ayse);
    f.addEntryFormRow(3, kMonday.addDays(5), QTime(10, 0), QTime(11, 0), QStringLiteral("CUMARTESİ"), ayse);
    f.addEntryFormRow(4, kMonday.addDays(1), QTime(9, 0), QTime(10, 0), QStringLiteral("SALI"),
                      QStringLiteral("Fatma"));
    f.addEntryFormRow(5, kMonday.addDays(7), QTime(7, 0), QTime(7, 30), QStringLiteral("ERKEN"), ayse);
    f.addEntryFormRow(6, kMonday.addDays(7), QTime(12, 0), QTime(13, 0), QStringLiteral("ÖĞLE"), ayse);
    Calendar c(f);
    c.view.setGrouping(Grouping::Resource);
    c.view.setView(View::TimeGrid);
    // A week of days side by side, each under its own header; wider than the window: it scrolls.
    // At 900 pixels only the first day is in sight, at its full size all seven.
    QList<QPair<QRect, QString>> headers = c.view.dayHeaders();
    QCOMPARE(headers.size(), 1);
    QVERIFY(c.view.minimumSizeHint().width() > 2000);
    // dayHeaders() lists the days in sight, so a view 900 pixels wide gives one. Enlarged to its
    // minimum size the view has all seven within its bounds, and the day offsets can be used as
    // indexes into the list.
    c.view.resize(c.view.minimumSizeHint().expandedTo(QSize(900, 400)));
    headers = c.view.dayHeaders();
    QCOMPARE(headers.size(), 7);
    QCOMPARE(headers.first().second, QStringLiteral("3 Mart 2025 Pazartesi"));
    // Pairs of an appointment's ID and its day counted from Monday, which is also the index of its
    // header. Appointment 3 on Saturday, for instance, has to stand between the edges of header 5.
    for (const auto& [id, day] : QList<QPair<int, int>>{{1, 0}, {2, 2}, {3, 5}, {4, 1}}) {
        const QRect r = c.view.eventRect(id);
        QVERIFY2(!r.isNull(), qPrintable(QString::number(id)));
        QVERIFY(headers[day].first.left() <= r.left() && r.right() <= headers[day].first.right());
    }
    QVERIFY(
        c.view.eventRect(2).contains(c.view.slotPoint(QDateTime(kMonday.addDays(2), QTime(14, 0)), ayse)));
    // Fatma's row lies below Ayşe's.
    QVERIFY(c.view.eventRect(4).top() > c.view.eventRect(1).bottom());
    // Dragged from Monday 10:00 to Tuesday 11:00 in the grid.
    drag(&c.view, c.view.slotPoint(QDateTime(kMonday, QTime(10, 0)), ayse),
         c.view.slotPoint(QDateTime(kMonday.addDays(1), QTime(11, 0)), ayse));
    const QDate tue = kMonday.addDays(1);
    // Both the day and the hour change in a single drag: Monday 10:00 to 11:00 becomes Tuesday
    // 11:00 to 12:00. In this view time runs sideways, so both come from the x of the drop point.
    QCOMPARE(f.times(1), (db::Row{QDateTime(tue, QTime(11, 0)), QDateTime(tue, QTime(12, 0)), tue, tue}));
    // Work time only: the weekend and the hours outside 08:00-18:00 leave the grid.
    c.view.setTimeGridWorkTimeOnly(true);
    headers = c.view.dayHeaders();
    // Five working days are left of the seven. Saturday's appointment loses its rectangle and
    // Wednesday's at 14:00 keeps one, so hiding goes by day and hour and does not empty the grid.
    QCOMPARE(headers.size(), 5);
    QVERIFY(c.view.eventRect(3).isNull());
    QVERIFY(!c.view.eventRect(2).isNull());
    // The navigator moves the grid: a week later the first days are gone, the next ones are read.
    c.view.setDate(kMonday.addDays(7));
    QVERIFY(c.view.eventRect(2).isNull());
    QVERIFY(c.view.eventRect(5).isNull()); // 07:00 is before the work time
    QVERIFY(!c.view.eventRect(6).isNull());
    c.view.setTimeGridWorkTimeOnly(false);
    // The appointment at 07:00 comes back without a new date being set, so it was left out of the
    // drawing and not lost: switching the option has to bring it up again.
    QVERIFY(!c.view.eventRect(5).isNull());
    QCOMPARE(c.view.dayHeaders().first().second, QStringLiteral("10 Mart 2025 Pazartesi"));
}

void CalendarTests::dayHeadersFitTheirWidth_data() {
    QTest::addColumn<int>("view");
    QTest::addColumn<int>("grouping");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("first"); // the first header's caption when it is known
    // A caption is written out where there is plenty of width for the longest form. In the narrow
    // rows the form depends on the font, so the column stays empty and the test works out by
    // itself which form is right.
    QTest::newRow("day, wide") << int(View::Day) << int(Grouping::None) << 900
                               << QStringLiteral("3 Mart 2025 Pazartesi");
    QTest::newRow("day by date: one header over the practitioners")
        << int(View::Day) << int(Grouping::Date) << 900 << QStringLiteral("3 Mart 2025 Pazartesi");
    QTest::newRow("week by practitioner, narrow")
        << int(View::Week) << int(Grouping::Resource) << 900 << QString();
    QTest::newRow("week by practitioner, very narrow")
        << int(View::Week) << int(Grouping::Resource) << 400 << QString();
    QTest::newRow("work week by date") << int(View::WorkWeek) << int(Grouping::Date) << 1200 << QString();
    QTest::newRow("day by practitioner") << int(View::Day) << int(Grouping::Resource) << 700 << QString();
    QTest::newRow("time grid") << int(View::TimeGrid) << int(Grouping::Resource) << 900 << QString();
}

void CalendarTests::dayHeadersFitTheirWidth() {
    QFETCH(int, view);
    QFETCH(int, grouping);
    QFETCH(int, width);
    QFETCH(QString, first);
    AppointmentFixture f;
    // Eight practitioners make the columns narrow when grouped by practitioner, which is what
    // forces the shorter captions.
    f.inOneUnit([&] {
        for (int k = 1; k <= 8; ++k)
            f.addPractitioner(k, QStringLiteral("Uzman %1").arg(k), QStringLiteral("True"));
    });
    Calendar c(f);
    c.view.setGrouping(Grouping(grouping));
    c.view.setView(View(view));
    c.view.resize(width, 700);
    const QList<QPair<QRect, QString>> headers = c.view.dayHeaders();
    QVERIFY(!headers.isEmpty());
    if (!first.isEmpty())
        QCOMPARE(headers.first().second, first);
    const QFontMetrics fm = c.view.fontMetrics();
    // The locale is named outright, so the test compares with Turkish month and day names whatever
    // the machine is set to.
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    // Ordered from the longest form to the shortest. The check below depends on this order: the
    // forms before the one found are the ones that must not have fitted.
    const QStringList formats{"d MMMM yyyy dddd", "d MMMM ddd", "d.M ddd", "d.M", "d"};
    for (const auto& [rect, text] : headers) {
        // Never clipped: the caption fits, and it is the longest form of its date that fits.
        QVERIFY2(!text.isEmpty() && fm.horizontalAdvance(text) <= rect.width() - 6, qPrintable(text));
        int form = -1;
        QDate date;
        // Finds which day and which form produced the caption by trying the seven days in the five
        // forms. No two days of this week give the same text, so the match is unique; a caption
        // cut short would match none and fail the check on form.
        for (QDate d = kMonday; d < kMonday.addDays(7) && form < 0; d = d.addDays(1))
            for (int k = 0; k < formats.size() && form < 0; ++k)
                if (tr.toString(d, formats[k]) == text) {
                    form = k;
                    date = d;
                }
        QVERIFY2(form >= 0, qPrintable(text));
        // If the caption is the third form, "d.M ddd", the two longer ones have to be wider than
        // the header less its six pixels of margin. For the longest form the loop has nothing to
        // do, as there is nothing longer to prefer.
        for (int k = 0; k < form; ++k)
            QVERIFY2(fm.horizontalAdvance(tr.toString(date, formats[k])) > rect.width() - 6,
                     qPrintable(text));
    }
}

void CalendarTests::monthAndYearSplitByPractitioner_data() {
    QTest::addColumn<int>("view");
    QTest::addColumn<int>("grouping");
    // Two views by three groupings make six rows, named like "month by practitioner". addRow
    // formats the name, which newRow does not do.
    for (const auto& [name, view] : {std::pair{"month", View::Month}, std::pair{"year", View::Year}})
        for (const auto& [by, grouping] :
             {std::pair{"by practitioner", Grouping::Resource}, std::pair{"by date", Grouping::Date},
              std::pair{"not grouped", Grouping::None}})
            QTest::addRow("%s %s", name, by) << int(view) << int(grouping);
}

void CalendarTests::monthAndYearSplitByPractitioner() {
    QFETCH(int, view);
    QFETCH(int, grouping);
    AppointmentFixture f;
    seedPractitioners(f);
    const QString ayse = QStringLiteral("Ayşe");
    const QString fatma = QStringLiteral("Fatma");
    // Ayşe's on Monday, Fatma's on Tuesday, and on Wednesday one naming Zehra, who is no resource.
    const QList<std::pair<QDate, QString>> events{
        {kMonday, ayse}, {kMonday.addDays(1), fatma}, {kMonday.addDays(2), QString()}};
    f.addEntryFormRow(1, kMonday, QTime(10, 0), QTime(11, 0), QStringLiteral("BİR"), ayse);
    f.addEntryFormRow(2, kMonday.addDays(1), QTime(10, 0), QTime(11, 0), QStringLiteral("İKİ"), fatma);
    f.addEntryFormRow(3, kMonday.addDays(2), QTime(10, 0), QTime(11, 0), QStringLiteral("ÜÇ"),
                      QStringLiteral("Zehra"));
    Calendar c(f);
    c.view.setGrouping(Grouping(grouping));
    c.view.setView(View(view));
    // At least the minimum size, so that the cells are not squeezed and the pixels sampled further
    // down lie inside them.
    c.view.resize(c.view.minimumSizeHint().expandedTo(QSize(900, 700)));
    const bool grouped = Grouping(grouping) != Grouping::None;
    // Ungrouped there is a single lane with an empty name, so that the loops below run once per
    // day and dayCell() is asked without a practitioner. The view itself reports an empty list in
    // that case, hence the separate value in the comparison.
    const QStringList lanes = grouped ? QStringList{ayse, fatma, QString()} : QStringList{QString()};
    QCOMPARE(c.view.shownResources(), grouped ? lanes : QStringList{});

    // Grouped by practitioner each has a month (a band of the year) of their own; grouped by date
    // the practitioners share each day's cell, side by side.
    const QDate sunday = kMonday.addDays(6);
    // The last weekday column of Ayşe's month is left of the first one of Fatma's, so the two
    // months stand side by side without mixing. In the year the same holds from top to bottom,
    // with 31 December of one above 1 January of the other.
    if (Grouping(grouping) == Grouping::Resource && View(view) == View::Month)
        QVERIFY(c.view.dayCell(sunday, ayse).right() < c.view.dayCell(kMonday, fatma).left());
    if (Grouping(grouping) == Grouping::Resource && View(view) == View::Year)
        QVERIFY(c.view.dayCell(QDate(2025, 12, 31), ayse).bottom() <
                c.view.dayCell(QDate(2025, 1, 1), fatma).top());
    if (Grouping(grouping) == Grouping::Date) {
        const QRect a = c.view.dayCell(kMonday, ayse);
        const QRect b = c.view.dayCell(kMonday, fatma);
        // QRect::right() is the last pixel inside the cell, so the neighbour starting one further
        // means no gap and no overlap. Tuesday's first cell comes after Monday's last, the one
        // without practitioner, so the lanes are nested within the day.
        QCOMPARE(b.left(), a.right() + 1);
        QCOMPARE(b.top(), a.top());
        QVERIFY(c.view.dayCell(kMonday.addDays(1), ayse).left() > c.view.dayCell(kMonday, QString()).right());
    }

    // Each event only in its practitioner's cell of its day (the one naming nobody in the cell
    // without practitioner): the month draws it there (its state bar near the cell's left edge),
    // the year colours that cell alone.
    c.view.select(QDateTime(kMonday.addDays(10), QTime(9, 0)), QDateTime(kMonday.addDays(10), QTime(10, 0)));
    // The selection was moved ten days on before this image is painted. Its colour would otherwise
    // lie on one of the three days tested and be taken for an event.
    QImage image(c.view.size(), QImage::Format_ARGB32);
    c.view.render(&image);
    for (int k = 0; k < events.size(); ++k)
        for (const QString& lane : lanes) {
            const QRect cell = c.view.dayCell(events[k].first, lane);
            QVERIFY(!cell.isNull());
            // Ungrouped, an event belongs to the one lane there is. Grouped, its name has to equal
            // the lane's, and the event naming Zehra is listed with an empty name because it falls
            // to the lane without practitioner.
            const bool here = !grouped || events[k].second == lane;
            const QString tag = QStringLiteral("event %1, lane '%2'").arg(k + 1).arg(lane);
            const QPoint at = View(view) == View::Month ? QPoint(cell.left() + 4, cell.top() + 23)
                                                        : QPoint(cell.center().x(), cell.top() + 2);
            const QRgb px = image.pixel(at);
            // An event shows as a pixel clearly bluer than red. White or grey has the same red and
            // blue and gives 0, well under 25. Comparing with "here" tests both directions: the
            // colour has to be in the right cell and missing from the others.
            QVERIFY2((qBlue(px) - qRed(px) > 25) == here, qPrintable(tag));
            if (View(view) == View::Month)
                QVERIFY2(cell.contains(c.view.eventRect(k + 1)) == here, qPrintable(tag));
        }

    // A click on a cell of Fatma's selects her day; on a cell without practitioner, nobody.
    const QDate thursday = kMonday.addDays(3);
    for (const QString& lane : lanes) {
        // Thursday has no event, so the click reaches the cell itself. The month answers with a
        // selection starting at midnight of that day, the year with a change of the current date.
        QTest::mouseClick(&c.view, Qt::LeftButton, {}, c.view.dayCell(thursday, lane).center());
        QCOMPARE(c.view.selectionResource(), lane);
        if (View(view) == View::Month)
            QCOMPARE(c.view.selectionStart(), QDateTime(thursday, QTime(0, 0)));
        else
            QCOMPARE(c.view.date(), thursday);
    }
}

// Each row gives the start, the finish and the days whose cells must be filled, counted from
// kMonday. Overnight from day 4 at 22:00 to day 5 at 02:00 fills two cells, while an event ending
// on day 2 at 00:00 leaves day 2 free. One without length still fills its day. The event from day
// -9 to day -6 fills -7 and -6 alone, because the month shown starts at -7.
void CalendarTests::monthCellsOfTheDaysAnEventMeets_data() {
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("finish");
    QTest::addColumn<int>("grouping");
    QTest::addColumn<bool>("compress");
    QTest::addColumn<QList<int>>("days"); // from kMonday
    const auto at = [](int day, int hour, int minute = 0) {
        return QDateTime(kMonday.addDays(day), QTime(hour, minute));
    };
    const int none = int(Grouping::None);
    QTest::newRow("overnight") << at(4, 22) << at(5, 2) << none << false << QList<int>{4, 5};
    QTest::newRow("ends at midnight") << at(1, 10) << at(2, 0) << none << false << QList<int>{1};
    QTest::newRow("no length") << at(2, 12) << at(2, 12) << none << false << QList<int>{2};
    QTest::newRow("three days, by practitioner")
        << at(7, 8) << at(9, 9) << int(Grouping::Resource) << false << QList<int>{7, 8, 9};
    QTest::newRow("three days, by date")
        << at(7, 8) << at(9, 9) << int(Grouping::Date) << false << QList<int>{7, 8, 9};
    // The month's first shown day is Monday 24 February.
    QTest::newRow("from before the first shown day")
        << at(-9, 10) << at(-6, 10) << none << false << QList<int>{-7, -6};
    QTest::newRow("over a compressed weekend") << at(5, 10) << at(6, 10) << none << true << QList<int>{5, 6};
    QTest::newRow("a compressed Sunday") << at(6, 10) << at(6, 11) << none << true << QList<int>{6};
}

// An event stands in the cell of every day it meets and of no other, under its practitioner when
// grouped; a compressed weekend's Saturday and Sunday fill their cell together.
void CalendarTests::monthCellsOfTheDaysAnEventMeets() {
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, finish);
    QFETCH(int, grouping);
    QFETCH(bool, compress);
    QFETCH(QList<int>, days);
    AppointmentFixture f;
    seedPractitioners(f);
    Calendar c(f);
    c.view.setGrouping(Grouping(grouping));
    // Set before the view changes and the size is taken, since compressing the weekend changes the
    // width and height of the cells.
    c.view.setCompressWeekends(View::Month, compress);
    c.view.setView(View::Month);
    c.view.resize(c.view.minimumSizeHint().expandedTo(QSize(900, 700)));
    const QString fatma = QStringLiteral("Fatma");
    Appointment e;
    e.caption = QStringLiteral("UZUN BAKIM");
    e.resource = fatma;
    e.start = start;
    e.finish = finish;
    // The event is created through the model after the view was laid out, so the view has to
    // notice the change by itself; nothing here tells it to read again.
    QVERIFY(c.model.create(&e));
    // The selection (a colour of its own) on a day the month does not show.
    c.view.select(QDateTime(kMonday.addDays(60), QTime(9, 0)), QDateTime(kMonday.addDays(60), QTime(10, 0)));
    QImage image(c.view.size(), QImage::Format_ARGB32);
    c.view.render(&image);
    const bool grouped = Grouping(grouping) != Grouping::None;
    const QStringList lanes = grouped ? c.view.shownResources() : QStringList{QString()};
    QCOMPARE(lanes.contains(fatma), grouped);
    // The loop runs over the whole range that the month shows, days of the neighbouring months
    // included. An event drawn on a wrong day fails the test just as a missing one does.
    const DateRange shown = visibleRange(View::Month, kMonday);
    for (QDate d = shown.first; d <= shown.last; d = d.addDays(1))
        for (const QString& lane : lanes) {
            const QRect cell = c.view.dayCell(d, lane);
            QVERIFY(!cell.isNull());
            // The distance from kMonday is negative for days before it, which is how the February
            // cells are matched. When grouped, the day alone is not enough: the lane has to be
            // Fatma's.
            const bool here = days.contains(int(kMonday.daysTo(d))) && (!grouped || lane == fatma);
            const QRgb px = image.pixel(cell.left() + 4, cell.top() + 23);
            QVERIFY2((qBlue(px) - qRed(px) > 25) == here,
                     qPrintable(QStringLiteral("%1, lane '%2'").arg(d.toString(Qt::ISODate), lane)));
        }
    if (compress) {
        const QRect saturday = c.view.dayCell(kMonday.addDays(5));
        const QRect sunday = c.view.dayCell(kMonday.addDays(6));
        // Sunday starts on the pixel after Saturday's last one, and together they are as high as
        // Friday's cell. The weekend thus shares the height of one ordinary day without losing a
        // pixel between the two.
        QCOMPARE(sunday.top(), saturday.bottom() + 1);
        QCOMPARE(saturday.united(sunday).height(), c.view.dayCell(kMonday.addDays(4)).height());
    }
}

void CalendarTests::looksPaintDifferently_data() {
    QTest::addColumn<int>("view");
    QTest::newRow("week") << int(View::Week);
    QTest::newRow("month") << int(View::Month);
    QTest::newRow("time grid") << int(View::TimeGrid);
    QTest::newRow("year") << int(View::Year);
}

void CalendarTests::looksPaintDifferently() {
    QFETCH(int, view);
    AppointmentFixture f;
    seedPractitioners(f);
    f.addEntryFormRow(1, kMonday, QTime(10, 0), QTime(12, 0), QStringLiteral("AYŞE YILMAZ"),
                      QStringLiteral("Ayşe"));
    Calendar c(f);
    c.view.setGrouping(Grouping::Resource);
    c.view.setView(View(view));
    c.view.resize(c.view.minimumSizeHint().expandedTo(QSize(900, 700)));
    // Paints the whole widget in its present look and size. The size stays the same between the
    // calls, so two images that differ do so in what is painted; images of different size would
    // count as different without proving it.
    auto paint = [&] {
        QImage image(c.view.size(), QImage::Format_ARGB32);
        c.view.render(&image);
        return image;
    };
    // Each kind of look and each colour style paints the calendar its own way.
    QList<QImage> looks;
    // The order matters, as the images are used by index below: 0 is standard, 1 flat and 2 ultra
    // flat. The fourth, at 3, is the ultra flat look with the styles switched off.
    for (const LookKind kind : {LookKind::Standard, LookKind::Flat, LookKind::UltraFlat}) {
        c.view.setLook(kind);
        looks.append(paint());
    }
    for (const StylePart part : {StylePart::Headers, StylePart::MonthHeaders, StylePart::Resources,
                                 StylePart::Events, StylePart::DayBackground, StylePart::Content})
        c.view.setStyle(part, false);
    looks.append(paint());
    // Compares each pair once: four images give six comparisons. A style or look without effect in
    // one of the views would show up as two equal images.
    for (int a = 0; a < looks.size(); ++a)
        for (int b = a + 1; b < looks.size(); ++b)
            QVERIFY2(looks[a] != looks[b], qPrintable(QStringLiteral("%1 and %2").arg(a).arg(b)));
    // The checks on single pixels that follow are laid out for the week with its practitioners'
    // row. The month, the time grid and the year are done once their images are known to differ.
    if (View(view) != View::Week)
        return;
    // The header over the practitioner: raised (lit at the top, shadowed at the bottom), framed in
    // black, or without frame.
    c.view.setStyle(StylePart::Resources, true);
    // The practitioners' row lies directly above the days' headers and is 20 pixels high, so the
    // first day's rectangle moved up by that much falls into it. The geometry is asked for now but
    // applied to images painted earlier, which works because the size was not changed since.
    const QRect h = c.view.dayHeaders().first().first.translated(0, -20); // the practitioner's row
    const int x = h.center().x() + 10; // in the practitioner's header, away from its caption and edges
    const QPoint top(x, h.top());
    const QPoint bottom(x, h.bottom());
    const QPoint inside(x, h.top() + 3);
    const QImage& standard = looks[0];
    // The standard look is tested by comparing brightness and not by exact colours, as its surface
    // is shaded: the top line has to be lighter than the inside and the bottom line clearly
    // darker.
    QVERIFY(standard.pixelColor(top).lightness() > standard.pixelColor(inside).lightness() + 10);
    QVERIFY(standard.pixelColor(bottom).lightness() < standard.pixelColor(inside).lightness() - 30);
    QCOMPARE(looks[1].pixelColor(top), QColor(Qt::black));
    QCOMPARE(looks[1].pixelColor(bottom), QColor(Qt::black));
    QCOMPARE(looks[1].pixelColor(inside), QColor(225, 210, 240));
    QCOMPARE(looks[2].pixelColor(top), QColor(225, 210, 240));
    QCOMPARE(looks[2].pixelColor(bottom), QColor(225, 210, 240));
    // The event: framed in the standard and flat looks, raised in the standard one, only its colour
    // in the ultra flat one.
    const QRect e = c.view.eventRect(1);
    QCOMPARE(looks[1].pixelColor(e.center().x(), e.top()), QColor(90, 110, 160));
    // The corner pixels carry the event's fill, so there is no frame in the ultra flat look, while
    // the flat look has a frame colour at the middle of its top edge. The points are one pixel in
    // from the right, away from the state bar at the left.
    QCOMPARE(looks[2].pixelColor(e.right() - 1, e.top()), QColor(225, 235, 255));
    QCOMPARE(looks[2].pixelColor(e.right() - 1, e.bottom()), QColor(225, 235, 255));
    QVERIFY(standard.pixelColor(e.center().x(), e.bottom() - 2).lightness() <
            looks[1].pixelColor(e.center().x(), e.bottom() - 2).lightness() - 20);
    const QStringList names{"standard", "flat", "ultra-flat", "system-colours"};
    // The names follow the order of the images, so a new look has to be added to both lists. This
    // line is reached in the week alone, so the rows of the table do not overwrite each other's
    // files.
    for (int k = 0; k < looks.size(); ++k)
        QVERIFY(looks[k].save(shotPath(QStringLiteral("calendar-look-%1.png").arg(names[k]))));
}

void CalendarTests::changedElsewhereIsNotOverwritten() {
    AppointmentFixture f;
    seedPractitioners(f);
    f.addEntryFormRow(1, kMonday, QTime(10, 0), QTime(11, 0), QStringLiteral("BİR"), QStringLiteral("Ayşe"));
    f.addEntryFormRow(2, kMonday, QTime(13, 0), QTime(14, 0), QStringLiteral("İKİ"), QStringLiteral("Ayşe"));
    Calendar c(f);
    // Writes through a second connection in a unit of its own, so the calendar's model is not
    // told. Its copy grows stale, which is the state this test needs.
    const auto otherDesk = [&](const QString& sql, const db::Params& params = {}) {
        QVERIFY(db::runUnit(f.other(), [&](db::Work& w) { w.exec(sql, params); }));
    };
    const QString changed = db::rowChangedText() + QStringLiteral(" Kaydın güncel hali yeniden okundu.");
    const QString gone = db::rowGoneText() + QStringLiteral(" Kaydın güncel hali yeniden okundu.");
    // Another desk deletes the second appointment and moves the first; this desk still shows both.
    otherDesk(QStringLiteral("DELETE FROM RANDEVU WHERE ID = 2"));
    otherDesk(QStringLiteral("UPDATE RANDEVU SET \"START\" = ?, FINISH = ? WHERE ID = 1"),
              {QDateTime(kMonday, QTime(8, 0)), QDateTime(kMonday, QTime(9, 0))});
    // The click works because the calendar still draws the appointment that is already gone from
    // the table. The question is answered with yes, so it is the deletion itself that finds the
    // row missing.
    QTest::mouseClick(&c.view, Qt::LeftButton, {}, c.view.eventRect(2).center());
    f.messages.answerNext(true);
    QTest::keyClick(&c.view, Qt::Key_Delete);
    QCOMPARE(f.messages.texts(testsupport::RecordingMessages::Kind::Warning), QStringList{gone});
    // The calendar now shows what the other desk stored.
    QVERIFY(!c.model.storedById(2));
    // The failed deletion concerned appointment 2, yet appointment 1 is up to date as well: the
    // model has read the table again and not just dropped the missing row.
    QCOMPARE(c.model.storedById(1)->start, QDateTime(kMonday, QTime(8, 0)));
    // Moved once more elsewhere, to 09:00: this desk's move from 08:00 stores nothing over it.
    otherDesk(QStringLiteral("UPDATE RANDEVU SET \"START\" = ?, FINISH = ? WHERE ID = 1"),
              {QDateTime(kMonday, QTime(9, 0)), QDateTime(kMonday, QTime(10, 0))});
    f.messages.clear();
    const QString ayse = QStringLiteral("Ayşe");
    // The grab is at 08:00, where this desk still shows the appointment, though it is stored at
    // 09:00 by now. The move must compare the row with what was last read, see the difference and
    // give way.
    drag(&c.view, c.view.slotPoint(QDateTime(kMonday, QTime(8, 0)), ayse),
         c.view.slotPoint(QDateTime(kMonday, QTime(16, 0)), ayse));
    QCOMPARE(f.messages.texts(testsupport::RecordingMessages::Kind::Warning), QStringList{changed});
    QCOMPARE(f.times(1).value(0).toDateTime(), QDateTime(kMonday, QTime(9, 0)));
    // After the refusal the model holds 09:00, neither the old 08:00 nor the wanted 16:00. The
    // next drag in this test starts from that place.
    QCOMPARE(c.model.storedById(1)->start, QDateTime(kMonday, QTime(9, 0)));
    // Any column counts, not only the times: a name changed elsewhere is not written over either.
    otherDesk(QStringLiteral("UPDATE RANDEVU SET CAPTION = 'BAŞKA MASADA' WHERE ID = 1"));
    f.messages.clear();
    drag(&c.view, c.view.slotPoint(QDateTime(kMonday, QTime(9, 0)), ayse),
         c.view.slotPoint(QDateTime(kMonday, QTime(16, 0)), ayse));
    // This time the stored times equal those on show and the caption alone differs. A check
    // limited to START and FINISH would let the move through and store a row based on an outdated
    // name.
    QCOMPARE(f.messages.texts(testsupport::RecordingMessages::Kind::Warning), QStringList{changed});
    QCOMPARE(f.times(1).value(0).toDateTime(), QDateTime(kMonday, QTime(9, 0)));
}

void CalendarTests::occurrenceMovedAlone() {
    AppointmentFixture f;
    seedPractitioners(f);
    Calendar c(f);
    Appointment p;
    p.type = EventType::Pattern;
    p.caption = QStringLiteral("HAFTALIK BAKIM");
    p.resource = QStringLiteral("Ayşe");
    p.start = QDateTime(kMonday, QTime(9, 0));
    p.finish = QDateTime(kMonday, QTime(10, 0));
    p.recurrence = QStringLiteral("FREQ=DAILY;COUNT=5");
    // create() takes a pointer and fills in the new ID, which is used below to tell the pattern's
    // row from the one that the move adds.
    QVERIFY(c.model.create(&p));
    c.view.setView(View::WorkWeek);
    // One stored row gives five appointments on view, Monday to Friday. The work week is chosen
    // because it shows exactly these five days.
    QCOMPARE(c.model.shown().size(), 5);
    const QString ayse = QStringLiteral("Ayşe");
    const QDate wed = kMonday.addDays(2);
    drag(&c.view, c.view.slotPoint(QDateTime(wed, QTime(9, 0)), ayse),
         c.view.slotPoint(QDateTime(wed, QTime(15, 0)), ayse));
    // The pattern stays as it was and the moved Wednesday becomes a row of its own: two rows, of
    // which the second points to the first by PARENTID.
    QCOMPARE(f.count(), 2);
    const QList<db::Row> ex =
        f.rows(QStringLiteral("SELECT PARENTID, RECURRENCEINDEX, TYPE, \"START\" FROM RANDEVU WHERE ID <> ?"),
               {p.id});
    QCOMPARE(ex.size(), 1);
    QCOMPARE(ex[0][0].toLongLong(), p.id);
    // The index counts occurrences from 0: Monday is 0, Tuesday 1 and Wednesday 2.
    QCOMPARE(ex[0][1].toInt(), 2);
    QCOMPARE(ex[0][2].toInt(), int(EventType::ChangedOccurrence));
    QCOMPARE(ex[0][3].toDateTime(), QDateTime(wed, QTime(15, 0)));
    // Still five: the changed Wednesday replaces the one the pattern would give. With six, it
    // would stand in both places.
    QCOMPARE(c.model.shown().size(), 5);
    // Deleting Thursday's occurrence alone leaves four.
    QTest::mouseClick(&c.view, Qt::LeftButton, {}, c.view.eventRect(p.id, 3).center());
    // The click before this used the series' ID together with index 3, Thursday. All occurrences
    // share one ID, so the index is needed to say which of them is meant.
    f.messages.answerNext(true);
    QTest::keyClick(&c.view, Qt::Key_Delete);
    QCOMPARE(c.model.shown().size(), 4);
    // Deleting an occurrence adds a row that marks it as deleted and leaves the pattern alone.
    // Without that row the pattern would bring Thursday back the next time it is read.
    QCOMPARE(f.count(QStringLiteral("TYPE = ?"), {int(EventType::DeletedOccurrence)}), 1);
}

void CalendarTests::occurrenceMovedSlightlyWithOverlapsRefused() {
    AppointmentFixture f;
    seedPractitioners(f);
    Calendar c(f);
    QVERIFY(!c.model.rules().allowOverlap);
    Appointment p;
    p.type = EventType::Pattern;
    p.caption = QStringLiteral("GÜNLÜK BAKIM");
    p.resource = QStringLiteral("Ayşe");
    p.start = QDateTime(kMonday, QTime(9, 0));
    p.finish = QDateTime(kMonday, QTime(10, 0));
    p.recurrence = QStringLiteral("FREQ=DAILY;COUNT=5");
    QVERIFY(c.model.create(&p));
    c.view.setView(View::WorkWeek);
    const QString ayse = QStringLiteral("Ayşe");
    const QDate wed = kMonday.addDays(2);
    // Half an hour later: it overlaps only the occurrence it replaces, which is no collision.
    drag(&c.view, c.view.slotPoint(QDateTime(wed, QTime(9, 0)), ayse),
         c.view.slotPoint(QDateTime(wed, QTime(9, 30)), ayse));
    // Moved to 09:30 to 10:30, Wednesday overlaps its own old place by half an hour. The collision
    // check has to leave out the occurrence being replaced, or no small move within a series would
    // ever be possible.
    QVERIFY2(f.messages.entries().isEmpty(), qPrintable(f.messages.last()));
    QCOMPARE(f.count(QStringLiteral("TYPE = ?"), {int(EventType::ChangedOccurrence)}), 1);
    QCOMPARE(f.scalar(QStringLiteral("SELECT \"START\" FROM RANDEVU WHERE TYPE = ?"),
                      {int(EventType::ChangedOccurrence)})
                 .toDateTime(),
             QDateTime(wed, QTime(9, 30)));
    // Moved again by half an hour, now as a changed occurrence of its own.
    drag(&c.view, c.view.slotPoint(QDateTime(wed, QTime(9, 30)), ayse),
         c.view.slotPoint(QDateTime(wed, QTime(10, 0)), ayse));
    QVERIFY2(f.messages.entries().isEmpty(), qPrintable(f.messages.last()));
    // The second move starts from a row that already is a changed occurrence, so that row is
    // updated. A count of two would mean that a further exception was added for the same day.
    QCOMPARE(f.count(QStringLiteral("TYPE = ?"), {int(EventType::ChangedOccurrence)}), 1);
    // Thursday's moved onto Friday's occurrence of the same series is a collision.
    const QDate thu = kMonday.addDays(3);
    // Friday's occurrence runs from 09:00 to 10:00 and the drop starts at 09:30. Leaving out the
    // whole series from the check would miss this, so only the occurrence replaced may be left
    // out.
    drag(&c.view, c.view.slotPoint(QDateTime(thu, QTime(9, 0)), ayse),
         c.view.slotPoint(QDateTime(thu.addDays(1), QTime(9, 30)), ayse));
    QCOMPARE(f.messages.texts(testsupport::RecordingMessages::Kind::Warning).size(), 1);
    QVERIFY(isConflictNotice(f.messages.last()));
    // The count is unchanged, so the refused move of Thursday has stored no exception next to
    // Wednesday's.
    QCOMPARE(f.count(QStringLiteral("TYPE = ?"), {int(EventType::ChangedOccurrence)}), 1);
}

void CalendarTests::seriesRefusedForALaterCollision() {
    AppointmentFixture f;
    seedPractitioners(f);
    // Ayşe is free on the first Mondays, busy on the Monday six weeks on.
    const QDate busy = kMonday.addDays(42);
    // Day 42 is Monday 14 April. A weekly series from 3 March meets it with its seventh occurrence
    // (0, 7, 14, 21, 28, 35, 42), where 10:00 to 11:00 overlaps this booking from 10:30.
    f.addEntryFormRow(1, busy, QTime(10, 30), QTime(11, 30), QStringLiteral("ALTINCI HAFTA"),
                      QStringLiteral("Ayşe"));
    Calendar c(f);
    Appointment p;
    p.type = EventType::Pattern;
    p.caption = QStringLiteral("HAFTALIK");
    p.resource = QStringLiteral("Ayşe");
    p.start = QDateTime(kMonday, QTime(10, 0));
    p.finish = QDateTime(kMonday, QTime(11, 0));
    p.recurrence = QStringLiteral("FREQ=WEEKLY;BYDAY=MO;COUNT=10");
    // create() may write to the object it is given, so the first attempt gets a copy and p stays
    // fresh for the attempts below.
    Appointment refused = p;
    const db::Outcome o = c.model.create(&refused);
    QVERIFY(!o);
    // The message has to name the booking in the way and its date. Otherwise a refusal for
    // something six weeks on would be hard to understand while looking at a free Monday.
    QVERIFY2(o.error.contains(QStringLiteral("ALTINCI HAFTA")) &&
                 o.error.contains(busy.toString("dd.MM.yyyy")),
             qPrintable(o.error));
    // The one row is the booking made at the start: a refused series stores nothing, not even its
    // free weeks.
    QCOMPARE(f.count(), 1);
    // A series without an end meets it as well.
    p.recurrence = QStringLiteral("FREQ=WEEKLY;BYDAY=MO");
    QVERIFY(!c.model.create(&p));
    // Ending before that Monday, it is free.
    p.recurrence = QStringLiteral("FREQ=WEEKLY;BYDAY=MO;COUNT=6");
    // Six occurrences end on day 35, a week before the busy Monday. The same series that was
    // refused twice is now accepted, so the refusals came from the later date alone.
    QVERIFY(c.model.create(&p));
    // A single booking over one of its later occurrences is refused.
    Appointment later;
    later.caption = QStringLiteral("ÜSTÜNE");
    later.resource = QStringLiteral("Ayşe");
    // Day 35 is the sixth and last occurrence. From 10:45 the booking runs half an hour to 11:15
    // and overlaps it by a quarter of an hour, so stored series have to be checked at their later
    // dates too, not just at the start of the pattern.
    later.start = QDateTime(kMonday.addDays(35), QTime(10, 45));
    later.finish = later.start.addSecs(1800);
    QVERIFY(!c.model.create(&later));
}

void CalendarTests::sharedUnderEachPractitioner() {
    AppointmentFixture f;
    seedPractitioners(f);
    Calendar c(f);
    c.view.setGrouping(Grouping::Resource);
    Appointment both;
    both.caption = QStringLiteral("ORTAK SEANS");
    // Several practitioners are kept in one value, a name on each line. The view has to split it;
    // taken whole, it would be an unknown name and get the column without practitioner.
    both.resource = QStringLiteral("Ayşe\nFatma");
    both.start = QDateTime(kMonday, QTime(10, 0));
    both.finish = QDateTime(kMonday, QTime(11, 0));
    QVERIFY(c.model.create(&both));
    // Under each of them, and in no column of its own.
    QCOMPARE(c.view.shownResources(), (QStringList{"Ayşe", "Fatma"}));
    for (const QString& who : {QStringLiteral("Ayşe"), QStringLiteral("Fatma")}) {
        // The tooltip is asked for at the same hour in both columns, so the appointment has to be
        // found under either one. Its practitioners are listed with a comma, not with the line
        // break they are stored with.
        const QString tip = c.view.toolTipAt(c.view.slotPoint(QDateTime(kMonday, QTime(10, 0)), who));
        QVERIFY2(tip.startsWith(QStringLiteral("ORTAK SEANS\n")), qPrintable(who + tip));
        QVERIFY(tip.contains(QStringLiteral("Uygulayan: Ayşe, Fatma")));
    }
    // Each of them is booked: an appointment of either at that hour is refused.
    for (const QString& who : {QStringLiteral("Ayşe"), QStringLiteral("Fatma")}) {
        Appointment e;
        e.caption = QStringLiteral("İKİNCİ");
        e.resource = who;
        // From 10:30 to 11:30 it overlaps the shared hour by half. The loop tries both names,
        // because a check that looks at the first name of the value alone would refuse Ayşe's and
        // let Fatma's through.
        e.start = QDateTime(kMonday, QTime(10, 30));
        e.finish = e.start.addSecs(3600);
        const db::Outcome o = c.model.create(&e);
        QVERIFY(!o);
        QVERIFY2(o.error.contains(who + QStringLiteral(" bu saatte")), qPrintable(o.error));
    }
}

void CalendarTests::readableWithEightPractitioners_data() {
    QTest::addColumn<int>("view");
    QTest::addColumn<int>("grouping");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("width");
    // The eight names are of different length and have letters outside ASCII, and at 1600 pixels
    // they have to share seven days. The rows with three short names test the opposite case, where
    // the name alone would allow a column too narrow for a time.
    const QStringList eight{"Derya", "Gülşen", "Zeynep", "Elif", "Nurcan", "Şebnem", "Özlem", "Hatice"};
    QTest::newRow("week") << int(View::Week) << int(Grouping::Date) << eight << 1600;
    QTest::newRow("work week") << int(View::WorkWeek) << int(Grouping::Date) << eight << 1600;
    QTest::newRow("week by practitioner") << int(View::Week) << int(Grouping::Resource) << eight << 1600;
    QTest::newRow("month") << int(View::Month) << int(Grouping::Date) << eight << 1600;
    // Names shorter than a time: the columns are still wide enough for the start of each event.
    QTest::newRow("week by practitioner, short names")
        << int(View::Week) << int(Grouping::Resource) << QStringList{"Ali", "Can", "Efe"} << 1000;
    QTest::newRow("month by date, short names")
        << int(View::Month) << int(Grouping::Date) << QStringList{"Ali", "Can", "Efe"} << 1000;
}

void CalendarTests::readableWithEightPractitioners() {
    QFETCH(int, view);
    QFETCH(int, grouping);
    QFETCH(QStringList, names);
    QFETCH(int, width);
    AppointmentFixture f;
    for (int k = 0; k < names.size(); ++k)
        f.addPractitioner(k + 1, names[k], QStringLiteral("True"));
    int id = 1;
    // Six days with one appointment for each practitioner, an hour later for each next one: the
    // first has 09:00, the eighth 16:00. Eight names give IDs 1 to 48, and id ends one past the
    // last, which the loop over the appointments uses as its limit.
    for (int d = 0; d < 6; ++d)
        for (int k = 0; k < names.size(); ++k, ++id)
            f.addEntryFormRow(id, kMonday.addDays(d), QTime(9 + k, 0), QTime(10 + k, 0),
                              QStringLiteral("MÜŞTERİ %1").arg(id), names[k]);
    ScrolledCalendar c(f, QSize(width, 1000));
    c.view->setGrouping(Grouping(grouping));
    c.view->setView(View(view));
    c.area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&c.area));
    // Every practitioner's header shows the whole name.
    QStringList captions;
    for (const auto& [rect, text] : c.view->resourceHeaders())
        captions.append(text);
    // The month is left out of the header checks, which are written for the views with day headers
    // and practitioners above the columns.
    if (View(view) != View::Month) {
        QVERIFY(!captions.isEmpty());
        for (const QString& caption : captions)
            QVERIFY2(names.contains(caption), qPrintable(caption));
        // Every day header shows its date, never a cut one.
        for (const auto& [rect, text] : c.view->dayHeaders())
            QVERIFY2(!text.isEmpty() && !text.contains(QChar(0x2026)), qPrintable(text));
    }
    // Every appointment shows its start time or at least three letters of its name, and tells the
    // rest in its tooltip.
    for (int e = 1; e < id; ++e) {
        const QRect r = c.view->eventRect(e);
        // In the work week Saturday's appointments have no rectangle, with eight names those from
        // 41 to 48. They are passed over, not failed.
        if (r.isNull())
            continue; // on a day the view does not show
        const QStringList lines = c.view->eventText(e);
        QVERIFY2(!lines.isEmpty(), qPrintable(QString::number(e)));
        const QString first = lines.first();
        // The first line has to contain a colon, which stands for the start time: the captions
        // made above have none, so a name alone does not pass.
        QVERIFY2(first.contains(QLatin1Char(':')), qPrintable(first));
        QVERIFY(c.view->toolTipAt(r.center()).contains(QStringLiteral("MÜŞTERİ %1").arg(e)));
    }
    // The file is named after the row of the table with spaces turned into hyphens, such as
    // calendar-eight-work-week.png. Row names therefore have to stay different from each other, or
    // one picture would replace another.
    const QString path = shotPath(QStringLiteral("calendar-eight-%1.png")
                                      .arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-')));
    QVERIFY(ui::saveScreenshot(&c.area, path));
}

void CalendarTests::screenshots_data() {
    QTest::addColumn<int>("view");
    QTest::addColumn<int>("grouping");
    QTest::newRow("day") << int(View::Day) << int(Grouping::Date);
    QTest::newRow("workweek") << int(View::WorkWeek) << int(Grouping::None);
    QTest::newRow("week-by-practitioner") << int(View::Week) << int(Grouping::Resource);
    QTest::newRow("month") << int(View::Month) << int(Grouping::None);
    // The week in one column is no view of its own but an option of the week, so -1 stands for it
    // in the table and is taken apart in the test before it could be cast to a view.
    QTest::newRow("week-one-column") << -1 << int(Grouping::None);
    QTest::newRow("timegrid") << int(View::TimeGrid) << int(Grouping::Resource);
    QTest::newRow("year") << int(View::Year) << int(Grouping::None);
    QTest::newRow("month-by-practitioner") << int(View::Month) << int(Grouping::Resource);
    QTest::newRow("month-by-date") << int(View::Month) << int(Grouping::Date);
    QTest::newRow("year-by-practitioner") << int(View::Year) << int(Grouping::Resource);
    QTest::newRow("year-by-date") << int(View::Year) << int(Grouping::Date);
}

void CalendarTests::screenshots() {
    QFETCH(int, view);
    QFETCH(int, grouping);
    AppointmentFixture f;
    seedPractitioners(f);
    const QStringList names{"AYŞE YILMAZ", "MEHMET ÖZTÜRK", "ŞÜKRÜ ÇELİK", "İSMAİL GÜNEŞ", "ÇAĞLA KILIÇ"};
    f.inOneUnit([&] {
        int id = 1;
        // Four weeks around kMonday without Sundays, three appointments a day. The start shifts by
        // d % 2 hours, which in C++ is -1 for negative odd days: the first begins at 09:00 on even
        // days, at 10:00 on odd days after kMonday and at 08:00 on odd days before it. This gives
        // the pictures some variety without overlaps.
        for (int d = -7; d < 21; ++d)
            for (int k = 0; k < 3; ++k) {
                const QDate day = kMonday.addDays(d);
                if (day.dayOfWeek() == 7)
                    continue;
                f.addEntryFormRow(id, day, QTime(9 + 2 * k + d % 2, 0),
                                  QTime(10 + 2 * k + d % 2, k == 1 ? 30 : 0), names[id % names.size()],
                                  k == 2 ? QStringLiteral("Fatma") : QStringLiteral("Ayşe"));
                ++id;
            }
        // Two that overlap for the side-by-side layout.
        f.addEntryFormRow(id++, kMonday, QTime(9, 30), QTime(10, 30), QStringLiteral("ZEYNEP ŞAHİN"),
                          QStringLiteral("Ayşe"));
    });
    // Built after the rows are stored, one pair of which overlaps on Monday from 09:30 to 10:00.
    // The fixture writes them to the table itself, so the calendar's rule against overlaps does
    // not stand in the way.
    Calendar c(f);
    c.view.setGrouping(Grouping(grouping));
    c.view.setWeekSingleColumn(view < 0);
    // The negative value is replaced before the cast, and the option for a single column was set
    // one line earlier. For the other rows that option is set to false.
    c.view.setView(view < 0 ? View::Week : View(view));
    c.view.resize(c.view.sizeHint().expandedTo(QSize(1000, 700)));
    c.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&c.view));
    const QString path =
        shotPath(QStringLiteral("calendar-%1.png").arg(QString::fromLatin1(QTest::currentDataTag())));
    QVERIFY(ui::saveScreenshot(&c.view, path));
    // Reading the file back shows that a picture which can be decoded was written under this name,
    // beyond what saveScreenshot() itself reports.
    QVERIFY(!QImage(path).isNull());
}

// Supplies main() with a QApplication, which widgets need before they are built, and runs the
// slots of the class. The moc file has to be included after it because the class with Q_OBJECT is
// declared in this source file and not in a header.
QTEST_MAIN(CalendarTests)
#include "tst_calendar.moc"
