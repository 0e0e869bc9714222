/*
 * Drives the appointment entry form and the list screen against a seeded test database and
 * compares what they show, store and print. Tests that need data build their own fixture and call
 * seed() before opening a screen, so no row passes from one test to the next. The list screen
 * would open a report preview; CaughtReport takes its place and keeps the report for the checks.
 * seedSeries() writes a weekly series through the calendar's own model, and the last test reads
 * that series through three views and expects the same starts from each.
 */
#include "AppointmentFixture.h"
#include "appointments/AppointmentStore.h"
#include "appointments/CalendarModel.h"
#include "appointments/CalendarRules.h"
#include "appointments/Tfrmrandevu.h"
#include "appointments/Tfrmrandevusorgu.h"
#include "customers/Tfrmkartarama.h"
#include "reports/ReportRenderer.h"
#include "tests/reports/PdfText.h"
#include "ui/DateEdit.h"
#include "ui/FormView.h"
#include "ui/Screenshot.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTimeEdit>
#include <QtTest>

#ifndef SCREENSHOT_DIR
#error "SCREENSHOT_DIR names the folder of the screenshots"
#endif

using namespace appointments;

namespace {
// A Wednesday. The date is fixed so that texts holding it, such as "05.03.2025 10:00 - 11:00", can
// be compared word for word.
const QDate kDay(2025, 3, 5);

// Gives a fixture two practitioners and a single customer. Tests that press Enter in the customer
// lookup without typing rely on there being one customer, so a second one here could change whom
// they get.
void seed(AppointmentFixture& f) {
    f.addPractitioner(1, QStringLiteral("Ayşe"), QStringLiteral("True"));
    // The last argument is a text, not a bool. Fatma has "False" and the list tests still select
    // her appointments by name.
    f.addPractitioner(2, QStringLiteral("Fatma"), QStringLiteral("False"));
    f.addCustomer(7, QStringLiteral("ÇAĞLA"), QStringLiteral("KILIÇ"), QStringLiteral("5327654321"));
}

// The report a screen would preview, caught instead of shown.
struct CaughtReport {
    // Stays false until the screen hands over a report. The tests use it to tell a refused or
    // empty listing, which previews nothing, from a finished one.
    bool shown = false;
    reports::ReportTemplate tpl;
    reports::ReportData data;
    // The returned function holds this, so the object must stay at its address while the screen
    // may still call it. Template and data are copied because they arrive as references that
    // belong to the caller, and the tests read them after the listing has ended.
    Tfrmrandevusorgu::Previewer previewer() {
        return [this](const reports::ReportTemplate& t, const reports::ReportData& d,
                      const reports::ReportContext&, QWidget*) {
            shown = true;
            tpl = t;
            data = d;
            return true;
        };
    }
    // Takes the captions in the order of the report's rows, so a comparison with a fixed list also
    // checks the sorting. The column is found by its name, so moving it within the report does no
    // harm.
    QStringList captions() const {
        QStringList out;
        for (const QVariantList& r : data.rows)
            out.append(r.value(data.indexOf(QStringLiteral("CAPTION"))).toString());
        return out;
    }
    // Puts each row's moment together from two columns: TARIH is read as a date, START as a text.
    // 12 March with "15:00:00" becomes 12 March 15:00. A START in another format gives an invalid
    // time, and the comparison fails.
    QList<QDateTime> starts() const {
        QList<QDateTime> out;
        for (const QVariantList& r : data.rows)
            out.append(QDateTime(r.value(data.indexOf(QStringLiteral("TARIH"))).toDate(),
                                 QTime::fromString(r.value(data.indexOf(QStringLiteral("START"))).toString(),
                                                   QStringLiteral("HH:mm:ss"))));
        return out;
    }
};

// A weekly series on Mondays 10:00 to 11:00 from 3 March, six of them, as the calendar stores it:
// the second (10 March) moved to Wednesday 12 March at 15:00, the third (17 March) deleted.
void seedSeries(AppointmentFixture& f) {
    // The rows are written through CalendarModel, not by SQL, so the series and its exceptions are
    // stored just as the program stores them. The range must be set first, because shown() is read
    // below. It ends on 23 March and so holds the first three Mondays: 3, 10 and 17 March.
    CalendarModel model(f.dm->database());
    if (!model.loadResources() || !model.setRange(QDate(2025, 3, 3), QDate(2025, 3, 23)))
        qFatal("calendar");
    Appointment p;
    p.type = EventType::Pattern;
    p.caption = QStringLiteral("HAFTALIK BAKIM");
    p.resource = QStringLiteral("Ayşe");
    p.location = QStringLiteral("5321112233");
    p.labelColor = QStringLiteral("255");
    p.start = QDateTime(QDate(2025, 3, 3), QTime(10, 0));
    p.finish = QDateTime(QDate(2025, 3, 3), QTime(11, 0));
    // Six Mondays counted from the start: 3, 10, 17, 24 and 31 March and 7 April. The last three
    // lie outside the range loaded above but belong to the series all the same.
    p.recurrence = QStringLiteral("FREQ=WEEKLY;BYDAY=MO;COUNT=6");
    // A failed step ends the whole program. A check macro would only leave this helper, and the
    // calling test would go on with half a series.
    if (!model.create(&p))
        qFatal("series");
    // The loop walks over a copy, since a successful change updates what shown() holds while the
    // loop is still running.
    for (const Appointment& e : QList<Appointment>(model.shown())) {
        // Occurrences are numbered from 0: index 0 is 3 March, 1 is 10 March and 2 is 17 March.
        if (e.recurrenceIndex == 1) {
            Appointment moved = e;
            moved.start = QDateTime(QDate(2025, 3, 12), QTime(15, 0));
            moved.finish = moved.start.addSecs(3600);
            if (!model.change(e, moved))
                qFatal("move");
        }
    }
    // Reads shown() afresh after the move. The type check keeps to occurrences still produced by
    // the rule, so the moved one, now an exception, cannot be taken by mistake.
    for (const Appointment& e : QList<Appointment>(model.shown()))
        if (e.type == EventType::Occurrence && e.recurrenceIndex == 2 && !model.remove(e))
            qFatal("delete");
}

// Shortens the expected values below: march(12, 15) is 12 March 2025 at 15:00.
QDateTime march(int day, int hour) {
    return QDateTime(QDate(2025, 3, day), QTime(hour, 0));
}
} // namespace

// Qt Test finds the tests through the private slots and runs one that has a partner ending in
// _data once for each row of that partner. A new test has to be declared among these slots, or it
// is not run.
class AppointmentScreens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void proposedFinish_data();
    void proposedFinish();
    void entryFormSavesACalendarRow();
    void entryFormRefusals();
    void entryFormSearch();
    void entryFormRefusesOverlap();
    void entryFormList();
    void entryFormTimesTypedWhole();
    void listFilters_data();
    void listFilters();
    void listByPractitioner();
    void seriesThroughEveryView_data();
    void seriesThroughEveryView();
};

// The proposal is one hour after the start in whole minutes: 13:05:42 gives 14:05, not 14:05:42.
// An hour after 23:30 would be 00:30, which as a time of day lies before the start, so 23:59 is
// expected there.
void AppointmentScreens::proposedFinish_data() {
    QTest::addColumn<QTime>("start");
    QTest::addColumn<QTime>("finish");
    QTest::newRow("morning") << QTime(9, 15) << QTime(10, 15);
    QTest::newRow("afternoon") << QTime(14, 40) << QTime(15, 40);
    QTest::newRow("seconds dropped") << QTime(13, 5, 42) << QTime(14, 5);
    QTest::newRow("late evening") << QTime(23, 30) << QTime(23, 59);
}

void AppointmentScreens::proposedFinish() {
    QFETCH(QTime, start);
    QFETCH(QTime, finish);
    QCOMPARE(appointments::proposedFinish(start), finish);
    // The start is cut to minutes before comparing, because the proposal is counted from that
    // value. This keeps the rule that the form's own proposal passes its check of start against
    // finish.
    QVERIFY(appointments::proposedFinish(start) > QTime(start.hour(), start.minute()));
}

// Follows one appointment from an empty table through the form into the row, and from the row into
// the calendar. The fields are filled in several ways, by lookup, combo box, time editors and
// dataset, and the save has to bring them together.
void AppointmentScreens::entryFormSavesACalendarRow() {
    AppointmentFixture f;
    seed(f);
    Tfrmrandevu form(*f.dm);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTRY_VERIFY(form.dataset().state() == ui::Dataset::State::Insert); // empty table: a new record at once
    // The proposed start is read back, not assumed; the finish is then checked against it by the
    // same rule the form uses.
    const QTime start = form.dataset().value("START").toDateTime().time();
    QCOMPARE(form.dataset().value("FINISH").toDateTime().time(), appointments::proposedFinish(start));
    QCOMPARE(form.dataset().value("SEANS").toString(), QStringLiteral("1. Seans"));
    // Has to be set up before chooseCustomer(), which returns only after the lookup has closed.
    // Enter in the empty search takes the one seeded customer.
    whenShown<Tfrmkartarama>([](Tfrmkartarama* d) { QTest::keyClick(d->searchEdit(), Qt::Key_Return); });
    form.chooseCustomer();
    QCOMPARE(f.dm->CustomerId, QStringLiteral("7"));
    QCOMPARE(form.dataset().value("CAPTION").toString(), QStringLiteral("ÇAĞLA KILIÇ"));
    QCOMPARE(form.dataset().value("LOCATION").toString(), QStringLiteral("5327654321"));
    auto* practitioner = qobject_cast<QComboBox*>(form.form()->editor("RESOURCEID"));
    practitioner->setCurrentText(QStringLiteral("Ayşe")); // as picked from the list
    // setCurrentText() changes the choice but does not send activated(), which Qt keeps for a
    // choice made by the user. It is sent by hand here so that the form reacts as it would to a
    // click.
    emit practitioner->activated(practitioner->currentIndex());
    // The day comes from ACTUALSTART, the two editors give the time of day. The save joins them: 5
    // March and 10:30 become the START checked below.
    form.dataset().setValue("ACTUALSTART", kDay);
    qobject_cast<QTimeEdit*>(form.form()->editor("START"))->setTime(QTime(10, 30));
    qobject_cast<QTimeEdit*>(form.form()->editor("FINISH"))->setTime(QTime(11, 15));
    form.dataset().setValue("MESSAGE", QStringLiteral("Cilt bakımı 2. seans"));
    QVERIFY(form.save());
    QCOMPARE(f.messages.last(), QStringLiteral("Randevu Bilgileri Kayıt Edildi"));
    // The order of these columns fixes the indexes r[0] to r[17] below. A column put in between
    // shifts those after it.
    const QList<db::Row> rows =
        f.rows(QStringLiteral("SELECT ID, TYPE, OPTIONS, STATE, RECURRENCEINDEX, REMINDERMINUTES, "
                              "LABELCOLOR, ACTUALSTART, ACTUALFINISH, "
                              "REMINDERDATE, \"START\", FINISH, CAPTION, LOCATION, RESOURCEID, SEANS, "
                              "ISLEMDURUM, MESSAGE FROM RANDEVU"));
    QCOMPARE(rows.size(), 1);
    const db::Row& r = rows[0];
    QCOMPARE(r[0].toInt(), 1);
    // From here to r[6] the values were not entered by the test. They are the defaults the form
    // adds to a new appointment.
    QCOMPARE(r[1].toInt(), 0);
    QCOMPARE(r[2].toInt(), 2);
    QCOMPARE(r[3].toInt(), 2);
    QCOMPARE(r[4].toInt(), -1);
    QCOMPARE(r[5].toInt(), 15);
    QCOMPARE(r[6].toString(), QStringLiteral("536870912"));
    // Only ACTUALSTART was set; ACTUALFINISH and REMINDERDATE have to follow the same day.
    QCOMPARE(r[7].toDate(), kDay);
    QCOMPARE(r[8].toDate(), kDay);
    QCOMPARE(r[9].toDate(), kDay);
    QCOMPARE(r[10].toDateTime(), QDateTime(kDay, QTime(10, 30)));
    QCOMPARE(r[11].toDateTime(), QDateTime(kDay, QTime(11, 15)));
    QCOMPARE(r[12].toString(), QStringLiteral("ÇAĞLA KILIÇ"));
    QCOMPARE(r[13].toString(), QStringLiteral("5327654321"));
    // RESOURCEID comes back as bytes in UTF-8, unlike the text columns around it, and is decoded
    // before the comparison.
    QCOMPARE(QString::fromUtf8(r[14].toByteArray()), QStringLiteral("Ayşe"));
    QCOMPARE(r[15].toString(), QStringLiteral("1. Seans"));
    QCOMPARE(r[16].toString(), QStringLiteral("İşlem Tamamlandı"));
    QCOMPARE(r[17].toString(), QStringLiteral("Cilt bakımı 2. seans"));
    QVERIFY(ui::saveScreenshot(&form, shotPath(QStringLiteral("Tfrmrandevu.png"))));
    // The calendar shows it on its date and time, in Ayşe's column.
    CalendarModel model(f.dm->database());
    QVERIFY(model.loadResources());
    // Both ends of the range belong to it, so the same day twice means that one day.
    QVERIFY(model.setRange(kDay, kDay));
    QCOMPARE(model.shown().size(), 1);
    QCOMPARE(model.shown()[0].start, QDateTime(kDay, QTime(10, 30)));
    QCOMPARE(model.shown()[0].finish, QDateTime(kDay, QTime(11, 15)));
    QCOMPARE(resourceOf(model.shown()[0], model.resources()), QStringLiteral("Ayşe"));
    // The next appointment gets the next number.
    form.newRecord();
    // The caption is all this record is given. The save still succeeds, so a new record brings its
    // own date and times, and a practitioner is not required.
    form.dataset().setValue("CAPTION", QStringLiteral("İKİNCİ"));
    QVERIFY(form.save());
    QCOMPARE(f.scalar(QStringLiteral("SELECT MAX(ID) FROM RANDEVU")).toInt(), 2);
}

// Takes one record through three refusals to a save. A refusal leaves the record in place, so
// every step mends or breaks just the field it is about.
void AppointmentScreens::entryFormRefusals() {
    AppointmentFixture f;
    seed(f);
    Tfrmrandevu form(*f.dm);
    QVERIFY(form.load());
    QCOMPARE(form.dataset().state(), ui::Dataset::State::Insert);
    QVERIFY(!form.save());
    QCOMPARE(f.messages.last(), QStringLiteral("Lütfen Tarih, Adı ve Soyadı Alanını Boş Geçmeyiniz!"));
    form.dataset().setValue("CAPTION", QStringLiteral("AD SOYAD"));
    // An empty date is refused with the same message as an empty name, although the name is filled
    // by now.
    form.dataset().setValue("ACTUALSTART", QVariant());
    QVERIFY(!form.save());
    QCOMPARE(f.messages.last(), QStringLiteral("Lütfen Tarih, Adı ve Soyadı Alanını Boş Geçmeyiniz!"));
    // An end that is not after the start is refused: the calendar could not show it.
    form.dataset().setValue("ACTUALSTART", kDay);
    qobject_cast<QTimeEdit*>(form.form()->editor("START"))->setTime(QTime(15, 0));
    // Equal times are the edge of the rule: 15:00 to 15:00 is refused too, not only a finish that
    // lies earlier.
    qobject_cast<QTimeEdit*>(form.form()->editor("FINISH"))->setTime(QTime(15, 0));
    QVERIFY(!form.save());
    QCOMPARE(f.messages.last(), QStringLiteral("Bitiş Saati, Başl. Saati'nden sonra olmalıdır."));
    // None of the three refused saves may have left a row behind.
    QCOMPARE(f.count(), 0);
    qobject_cast<QTimeEdit*>(form.form()->editor("FINISH"))->setTime(QTime(16, 0));
    QVERIFY(form.save());
    QCOMPARE(f.count(), 1);
}

void AppointmentScreens::entryFormSearch() {
    AppointmentFixture f;
    seed(f);
    f.addEntryFormRow(1, kDay, QTime(9, 0), QTime(10, 0), QStringLiteral("AYŞE YILMAZ"),
                      QStringLiteral("Ayşe"));
    f.addEntryFormRow(2, kDay, QTime(10, 0), QTime(11, 0), QStringLiteral("İSMAİL GÜNEŞ"),
                      QStringLiteral("Ayşe"));
    f.addEntryFormRow(3, kDay, QTime(11, 0), QTime(12, 0), QStringLiteral("%100 MEMNUN"),
                      QStringLiteral("Ayşe"));
    Tfrmrandevu form(*f.dm);
    QVERIFY(form.load());
    // Stands on the last of the three records first, so the search below has to move the form and
    // not merely find it in the right place.
    QVERIFY(form.last());
    QCOMPARE(form.dataset().rowCount(), 3);
    QCOMPARE(form.dataset().value("ID").toInt(), 3);
    // Typed in small letters, searched in capitals by the Turkish rules: "i" is "İ".
    QTest::keyClicks(form.nameSearch(), QStringLiteral("mail"));
    // "mail" has to become "MAİL" with the dotted capital to match "İSMAİL"; the usual rules would
    // give "MAIL" and find nothing. The hit also shows that the search looks inside the name, not
    // just at its beginning.
    QCOMPARE(form.nameSearch()->text(), QStringLiteral("MAİL"));
    QCOMPARE(form.dataset().rowCount(), 1);
    QCOMPARE(form.dataset().value("CAPTION").toString(), QStringLiteral("İSMAİL GÜNEŞ"));
    form.nameSearch()->clear();
    // As an SQL wildcard a lone % would match the three names. Taken literally it finds the one
    // name that contains it.
    QTest::keyClicks(form.nameSearch(), QStringLiteral("%"));
    QCOMPARE(form.dataset().rowCount(), 1); // a typed % is a plain character
    form.nameSearch()->selectAll();
    QTest::keyClick(form.nameSearch(), Qt::Key_Backspace);
    QCOMPARE(form.dataset().rowCount(), 3);
}

// Tries the form's overlap rule at its edges: partly over another appointment, directly after it,
// moved onto it, and with overlaps allowed.
void AppointmentScreens::entryFormRefusesOverlap() {
    AppointmentFixture f;
    seed(f);
    f.addEntryFormRow(1, kDay, QTime(10, 0), QTime(11, 0), QStringLiteral("AYŞE YILMAZ"),
                      QStringLiteral("Ayşe"));
    Tfrmrandevu form(*f.dm);
    QVERIFY(form.load());
    // Fills a new record for Ayşe and returns whether it was saved. After a refusal the record is
    // still being edited, so the callers cancel it before they book again.
    auto book = [&](const QTime& start, const QTime& finish) {
        form.newRecord();
        form.dataset().setValue("CAPTION", QStringLiteral("ÇAĞLA KILIÇ"));
        form.dataset().setValue("RESOURCEID", QStringLiteral("Ayşe"));
        form.dataset().setValue("ACTUALSTART", kDay);
        qobject_cast<QTimeEdit*>(form.form()->editor("START"))->setTime(start);
        qobject_cast<QTimeEdit*>(form.form()->editor("FINISH"))->setTime(finish);
        return form.save();
    };
    // Ayşe is busy from 10:00 to 11:00: refused by default, naming the other appointment, nothing stored.
    QVERIFY(!book(QTime(10, 30), QTime(11, 30)));
    QCOMPARE(f.messages.last(), QStringLiteral("Randevu çakışıyor: Ayşe bu saatte başka bir randevuda (AYŞE "
                                               "YILMAZ, 05.03.2025 10:00 - 11:00)."));
    QCOMPARE(f.count(), 1);
    QCOMPARE(form.dataset().value("CAPTION").toString(),
             QStringLiteral("ÇAĞLA KILIÇ")); // the typed row stays
    // Right after it, free.
    form.dataset().cancel();
    // The end of an appointment does not belong to it: one that ends at 11:00 leaves 11:00 free.
    QVERIFY(book(QTime(11, 0), QTime(12, 0)));
    QCOMPARE(f.count(), 2);
    // Moving a saved one onto the other is refused as well.
    qobject_cast<QTimeEdit*>(form.form()->editor("START"))->setTime(QTime(10, 45));
    // The form still stands on the record just saved, so this is an edit. 10:45 to 12:00 runs into
    // 10:00 to 11:00.
    QVERIFY(!form.save());
    QVERIFY(isConflictNotice(f.messages.last()));
    // The stored row keeps its old start, so the refused edit did not reach the table.
    QCOMPARE(f.times(2).value(0).toDateTime(), QDateTime(kDay, QTime(11, 0)));
    form.dataset().cancel();
    // A workstation that turned "Kesişim" on books over it.
    setWorkstationOverlap(*f.settings, true);
    // The form was opened before the setting changed and books over the other appointment all the
    // same, so it does not need to be opened again.
    QVERIFY(book(QTime(10, 30), QTime(11, 30)));
    QCOMPARE(f.count(), 3);
}

void AppointmentScreens::entryFormList() {
    AppointmentFixture f;
    seed(f);
    seedSeries(f);
    // ID 50 keeps clear of the numbers the series' rows have taken.
    f.addEntryFormRow(50, QDate(2025, 3, 4), QTime(9, 0), QTime(10, 0), QStringLiteral("TEK SEFER"),
                      QStringLiteral("Ayşe"));
    Tfrmrandevu form(*f.dm);
    QVERIFY(form.load());
    // Watches the list model until the end of the test and fails it if the model breaks Qt's
    // rules, for example by changing rows without announcing it.
    QAbstractItemModelTester tester(form.listModel());
    // The form edits the plain appointment only; the list shows the series too, each on its day.
    QCOMPARE(form.dataset().rowCount(), 1);
    QCOMPARE(form.listModel()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Randevu Tarihi"));
    QStringList days;
    for (int row = 0; row < form.listModel()->rowCount(); ++row)
        days.append(form.listModel()->index(row, 1).data().toString() + QLatin1Char(' ') +
                    form.listModel()->index(row, 2).data().toString());
    // Series and single appointment are merged by time. 10 March appears as 12 March, 17 March is
    // missing, and the rows run on into April, so the list is not bound to a month.
    QCOMPARE(days, (QStringList{"03.03.2025 10:00", "04.03.2025 09:00", "12.03.2025 15:00",
                                "24.03.2025 10:00", "31.03.2025 10:00", "07.04.2025 10:00"}));
    // A series' row is changed in the calendar; a plain one takes the form to it.
    QTest::mouseClick(form.list()->viewport(), Qt::LeftButton, {},
                      form.list()->visualRect(form.listModel()->index(2, 4)).center());
    QVERIFY2(form.listNote()->text().contains(QStringLiteral("tekrarlanan")),
             qPrintable(form.listNote()->text()));
    // The click went to row 2, the moved occurrence on 12 March. The form must not follow it and
    // stays on its own record.
    QCOMPARE(form.dataset().value("ID").toInt(), 50);
    form.dataset().setValue("MESSAGE", QStringLiteral("değişti"));
    QVERIFY(form.save());
    // Row 1 is 4 March, the saved appointment itself. With nothing selected, value(0) gives an
    // empty index whose row is -1, and the check fails.
    QCOMPARE(form.list()->selectionModel()->selectedRows().value(0).row(), 1);
    QVERIFY(form.listNote()->text().isEmpty());
    // The search narrows the list as it narrows the form.
    QTest::keyClicks(form.nameSearch(), QStringLiteral("haftal"));
    // Five of the six rows belong to the series. The form finds none, because it holds plain
    // appointments only.
    QCOMPARE(form.listModel()->rowCount(), 5);
    QCOMPARE(form.dataset().rowCount(), 0);
}

void AppointmentScreens::entryFormTimesTypedWhole() {
    AppointmentFixture f;
    seed(f);
    Tfrmrandevu form(*f.dm);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTRY_VERIFY(form.dataset().state() == ui::Dataset::State::Insert);
    auto* start = qobject_cast<QTimeEdit*>(form.form()->editor("START"));
    start->setFocus();
    start->selectAll();
    // The first two digits fill the hours, and the field has to go on to the minutes by itself.
    // Each event carries both key and text: '4' gives Qt::Key_4 and "4". sendEvent() delivers at
    // once, so the time can be read right after the loop.
    for (const char digit : {'1', '4', '3', '0'}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key(Qt::Key_0 + (digit - '0')), Qt::NoModifier,
                        QString(QChar(digit)));
        QApplication::sendEvent(start, &press);
    }
    QCOMPARE(start->time(), QTime(14, 30));
    // The typed time has to reach the record as well, since that is what a save stores.
    QCOMPARE(form.dataset().value("START").toTime(), QTime(14, 30));
}

void AppointmentScreens::listFilters_data() {
    // True leaves the date the screen proposes, false empties the field.
    QTest::addColumn<bool>("from");
    QTest::addColumn<bool>("to");
    QTest::addColumn<QString>("practitioner");
    QTest::addColumn<QStringList>("captions");
    // Selected by each appointment's own start: an empty or stale REMINDERDATE does not matter.
    QTest::newRow("defaults: today in start order")
        << true << true << QString() << QStringList{"HATIRLATMASIZ", "SABAH", "ÖĞLE", "ESKİ HATIRLATMA"};
    QTest::newRow("no start date: every date")
        << false << true << QString()
        << QStringList{"DÜN", "SABAH", "ÖĞLE", "HATIRLATMASIZ", "ESKİ HATIRLATMA"};
    // One empty date lifts the limit on both sides: the start is still today here, and yesterday's
    // "DÜN" is expected all the same.
    QTest::newRow("no end date: every date")
        << true << false << QString()
        << QStringList{"DÜN", "SABAH", "ÖĞLE", "HATIRLATMASIZ", "ESKİ HATIRLATMA"};
    QTest::newRow("practitioner") << true << true << QStringLiteral("Fatma") << QStringList{"ÖĞLE"};
}

void AppointmentScreens::listFilters() {
    QFETCH(bool, from);
    QFETCH(bool, to);
    QFETCH(QString, practitioner);
    QFETCH(QStringList, captions);
    AppointmentFixture f;
    seed(f);
    // The rows are placed around today because the screen proposes today's date when it opens.
    const QDate today = QDate::currentDate();
    f.addEntryFormRow(1, today, QTime(13, 0), QTime(14, 0), QStringLiteral("ÖĞLE"), QStringLiteral("Fatma"));
    f.addEntryFormRow(2, today, QTime(9, 0), QTime(10, 0), QStringLiteral("SABAH"), QStringLiteral("Ayşe"));
    f.addEntryFormRow(3, today.addDays(-1), QTime(9, 0), QTime(10, 0), QStringLiteral("DÜN"),
                      QStringLiteral("Ayşe"));
    f.addEntryFormRow(4, today, QTime(8, 0), QTime(9, 0), QStringLiteral("HATIRLATMASIZ"),
                      QStringLiteral("Ayşe"));
    // Rows 4 and 5 get a missing and an outdated reminder date. A selection by REMINDERDATE would
    // lose both of them.
    f.exec(QStringLiteral("UPDATE RANDEVU SET REMINDERDATE = NULL WHERE ID = 4"));
    f.addEntryFormRow(5, today, QTime(15, 0), QTime(16, 0), QStringLiteral("ESKİ HATIRLATMA"),
                      QStringLiteral("Ayşe"));
    f.exec(QStringLiteral("UPDATE RANDEVU SET REMINDERDATE = ? WHERE ID = 5"), {today.addDays(-1)});
    Tfrmrandevusorgu screen(*f.dm);
    CaughtReport caught;
    // Must be set before listing, or the screen would open its real preview.
    screen.setPreviewer(caught.previewer());
    if (!from)
        screen.setValue(QStringLiteral("TARIH1"), QDate());
    if (!to)
        screen.setValue(QStringLiteral("TARIH2"), QDate());
    screen.setValue(QStringLiteral("RESOURCEID"), practitioner);
    screen.listByDate();
    QVERIFY(caught.shown);
    QCOMPARE(screen.result(), int(QDialog::Accepted)); // the screen closes after the report
    if (from && to)
        QCOMPARE(caught.captions(), captions);
    else {
        // Without both dates the order is left open, so the two lists are sorted and compared by
        // content alone.
        QStringList sorted = caught.captions();
        sorted.sort();
        // QFETCH made a local copy, so sorting it leaves the test's table as it is.
        captions.sort();
        QCOMPARE(sorted, captions);
    }
    QCOMPARE(caught.tpl.firstTable()->rowCountText, QStringLiteral("Kayıt Sayısı : "));
    QCOMPARE(caught.data.rows[0][caught.data.indexOf("START")].toString().size(), 8); // HH:mm:ss
}

void AppointmentScreens::listByPractitioner() {
    AppointmentFixture f;
    seed(f);
    // A practitioner without appointments, so a listing for this name has nothing to show.
    f.addPractitioner(3, QStringLiteral("A_e"), QStringLiteral("True"));
    const QDate today = QDate::currentDate();
    f.addEntryFormRow(1, today, QTime(13, 0), QTime(14, 0), QStringLiteral("ÖĞLE"), QStringLiteral("Ayşe"));
    f.addEntryFormRow(2, today, QTime(9, 0), QTime(10, 0), QStringLiteral("SABAH"), QStringLiteral("Ayşe"));
    f.addEntryFormRow(3, today, QTime(9, 0), QTime(10, 0), QStringLiteral("BAŞKA"), QStringLiteral("Fatma"));
    // Shared by both: listed under each.
    f.addEntryFormRow(4, today, QTime(11, 0), QTime(12, 0), QStringLiteral("ORTAK"),
                      QStringLiteral("Fatma\nAyşe"));
    Tfrmrandevusorgu screen(*f.dm);
    CaughtReport caught;
    screen.setPreviewer(caught.previewer());
    screen.listByPractitioner();
    // Without a practitioner the screen says so, previews nothing and stays as it was, with its
    // result still 0.
    QCOMPARE(f.messages.last(), QStringLiteral("Lütfen Uygulayan Kişi alanını boş geçmeyiniz."));
    QVERIFY(!caught.shown);
    QCOMPARE(screen.result(), 0);
    // A "_" in a name is a plain letter: "A_e" is not "Ayşe".
    screen.setValue(QStringLiteral("RESOURCEID"), QStringLiteral("A_e"));
    f.messages.clear();
    screen.listByPractitioner();
    QVERIFY(!caught.shown);
    screen.setValue(QStringLiteral("RESOURCEID"), QStringLiteral("Ayşe"));
    screen.listByPractitioner();
    QVERIFY(caught.shown);
    // In order of start: 09:00, 11:00, 13:00. "BAŞKA" belongs to Fatma alone and stays out.
    QCOMPARE(caught.captions(), (QStringList{"SABAH", "ORTAK", "ÖĞLE"}));
    QCOMPARE(caught.tpl.firstTable()->groups.size(), 1);
    {
        Tfrmrandevusorgu fatma(*f.dm);
        CaughtReport hers;
        fatma.setPreviewer(hers.previewer());
        fatma.setValue(QStringLiteral("RESOURCEID"), QStringLiteral("Fatma"));
        fatma.listByPractitioner();
        QCOMPARE(hers.captions(), (QStringList{"BAŞKA", "ORTAK"}));
        // Row 1 is the shared appointment. It is stored under two names separated by a line break,
        // but her listing names her alone.
        QCOMPARE(hers.data.rows[1][hers.data.indexOf("RESOURCEID")].toString(), QStringLiteral("Fatma"));
    }
    // Rendered: the group line and the count.
    const QString pdf = shotPath(QStringLiteral("randevu-uygulayan.pdf"));
    reports::ReportContext context;
    context.institutionTitle = QStringLiteral("Lale Güzellik");
    // Renders the caught template and data, so the PDF is made from just what the preview was
    // given.
    QVERIFY(reports::exportPdf(caught.tpl, caught.data, context, pdf));
    const QString text = pdftest::text(pdf);
    QVERIFY2(text.contains(QStringLiteral("Uygulayan Kişi : Ayşe")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Kayıt Sayısı : 3")));
    QVERIFY(text.contains(QStringLiteral("13:00:00")));
    // A fresh screen for the picture, because the one above closes with its report.
    Tfrmrandevusorgu shown(*f.dm);
    shown.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shown));
    QVERIFY(ui::saveScreenshot(&shown, shotPath(QStringLiteral("Tfrmrandevusorgu.png"))));
}

void AppointmentScreens::seriesThroughEveryView_data() {
    QTest::addColumn<QString>("view");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QList<QDateTime>>("starts");
    // The expected starts follow from seedSeries(). The week of 10 to 16 March holds both the old
    // and the new day of the moved appointment and must show it once. The month ends before the
    // sixth Monday, 7 April.
    const struct {
        const char* name;
        QDate first;
        QDate last;
        QList<QDateTime> starts;
    } cases[] = {
        {"only the moved one's old day", QDate(2025, 3, 10), QDate(2025, 3, 10), {}},
        {"only the moved one's new day", QDate(2025, 3, 12), QDate(2025, 3, 12), {march(12, 15)}},
        {"the week holding both", QDate(2025, 3, 10), QDate(2025, 3, 16), {march(12, 15)}},
        {"the deleted one's day", QDate(2025, 3, 17), QDate(2025, 3, 17), {}},
        {"a later occurrence", QDate(2025, 3, 24), QDate(2025, 3, 24), {march(24, 10)}},
        {"the month",
         QDate(2025, 3, 1),
         QDate(2025, 3, 31),
         {march(3, 10), march(12, 15), march(24, 10), march(31, 10)}},
    };
    // Three views times six cases make eighteen rows, named like "calendar: the month".
    for (const char* view : {"calendar", "appointment list", "entry form"})
        for (const auto& c : cases)
            QTest::addRow("%s: %s", view, c.name)
                << QString::fromLatin1(view) << c.first << c.last << c.starts;
}

// Collects the starts in the way each view offers them and compares the three results with one
// expectation, so the views cannot drift apart on how they treat exceptions.
void AppointmentScreens::seriesThroughEveryView() {
    QFETCH(QString, view);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(QList<QDateTime>, starts);
    AppointmentFixture f;
    seed(f);
    seedSeries(f);
    QList<QDateTime> shown;
    if (view == QLatin1String("calendar")) {
        CalendarModel model(f.dm->database());
        QVERIFY(model.loadResources());
        QVERIFY(model.setRange(first, last));
        for (const Appointment& e : model.shown())
            shown.append(e.start);
    } else if (view == QLatin1String("appointment list")) {
        Tfrmrandevusorgu screen(*f.dm);
        CaughtReport caught;
        screen.setPreviewer(caught.previewer());
        screen.setValue(QStringLiteral("TARIH1"), first);
        screen.setValue(QStringLiteral("TARIH2"), last);
        screen.listByDate();
        shown = caught.starts();
        // An empty period gives a message in place of a report. The caught starts stay empty then,
        // which is what the final comparison expects.
        if (starts.isEmpty())
            QCOMPARE(f.messages.last(), QStringLiteral("Seçilen ölçütlere uyan randevu yok."));
    } else {
        Tfrmrandevu form(*f.dm);
        QVERIFY(form.load());
        // The form's list has no date limits of its own, so the range is applied here, with both
        // ends included.
        for (const Appointment& e : form.listModel()->events())
            if (e.start.date() >= first && e.start.date() <= last)
                shown.append(e.start);
    }
    QCOMPARE(shown, starts);
}

// Supplies a main() with the QApplication that widgets need. The moc file has to be included
// below, because the test class is defined in this source file and not in a header.
QTEST_MAIN(AppointmentScreens)
#include "tst_appointmentscreens.moc"
