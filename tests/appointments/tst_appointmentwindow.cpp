/*
 * Exercises the appointment calendar window, its editor and its file exchange against a test
 * database. A test seeds a fixture, opens the window or an editor over a CalendarModel, works the
 * widgets and then checks the stored rows and the recorded messages. Dialogs and questions block
 * the call that opens them, so their answers are set up beforehand with whenShown() and
 * answerNext(). Tests that read shown() on a model of their own load the resources and set a range
 * first. Calendar files are also read and written by Python scripts run as a separate process,
 * which need python3 with the icalendar package.
 */
#include "AppointmentFixture.h"
#include "appointments/AppointmentEditor.h"
#include "appointments/Exports.h"
#include "appointments/Recurrence.h"
#include "appointments/TStylesMainForm.h"
#include "customers/Tfrmkartarama.h"
#include "db/DbError.h"
#include "ui/DateEdit.h"
#include "ui/Screenshot.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStandardPaths>
#include <QTimeEdit>
#include <QtTest>

#ifndef SCREENSHOT_DIR
#error "SCREENSHOT_DIR names the folder of the screenshots"
#endif

using namespace appointments;

namespace {
// The weekly rules with BYDAY=MO start on this day, so it is itself the first occurrence and
// counts towards COUNT.
const QDate kMonday(2025, 3, 3);

// Types digits into a time field as a keyboard does (the field reads the key, not only its text).
void typeDigits(QWidget* w, const QString& digits) {
    // Takes digits only: digitValue() gives -1 for another character, which would turn into a
    // wrong key.
    for (const QChar c : digits) {
        const auto key = Qt::Key(Qt::Key_0 + c.digitValue());
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        // sendEvent() handles the event before it returns, so an event on the stack is fine. A
        // posted event would have to live on the heap.
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

// Debian's python3-icalendar, a parser no one here wrote, runs the script on the file; its output.
QByteArray python(const QString& script, const QStringList& args, QString* error) {
    // The interpreter in /usr/bin is preferred because a distribution's package is installed for
    // that one. Another python3 found earlier in the search path may not have icalendar.
    const QString program = QFileInfo::exists(QStringLiteral("/usr/bin/python3"))
                                ? QStringLiteral("/usr/bin/python3")
                                : QStandardPaths::findExecutable(QStringLiteral("python3"));
    QProcess p;
    // With -c the script is passed as text, and the further arguments start at sys.argv[1], where
    // both scripts expect the file's path.
    p.start(program, QStringList{QStringLiteral("-c"), script} + args);
    // Covers a program that did not start, one that ran longer than 60 seconds, a crash and an
    // error code from the script. In these cases the error text is set and the output is empty.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *error = program + QStringLiteral(": ") + QString::fromUtf8(p.readAllStandardError());
        return {};
    }
    // Success leaves the error text untouched. A script that prints nothing is therefore judged by
    // the error, not by its output.
    return p.readAllStandardOutput();
}

// Every VEVENT of a file as python-icalendar reads it, one JSON object each.
const char* const kReadEvents = R"py(
import json, sys
from datetime import datetime, timezone
from icalendar import Calendar
cal = Calendar.from_ical(open(sys.argv[1], 'rb').read())
def iso(d):
    if isinstance(d, datetime):
        if d.tzinfo is None:
            return 'floating ' + d.isoformat()
        return d.astimezone(timezone.utc).strftime('%Y-%m-%dT%H:%M:%SZ')
    return 'date ' + d.isoformat()
def when(prop):
    return iso(prop.dt) if prop is not None else None
out = []
for ev in cal.walk('VEVENT'):
    rrule = ev.get('RRULE')
    exdate = ev.get('EXDATE')
    exdates = [iso(d.dt) for x in (exdate if isinstance(exdate, list) else [exdate] if exdate else []) for d in x.dts]
    out.append({
        'uid': str(ev.get('UID')),
        'dtstamp': when(ev.get('DTSTAMP')),
        'start': when(ev.get('DTSTART')),
        'end': when(ev.get('DTEND')),
        'summary': str(ev.get('SUMMARY', '')),
        'description': str(ev.get('DESCRIPTION', '')),
        'rrule': rrule.to_ical().decode() if rrule else '',
        'until': iso(rrule['UNTIL'][0]) if rrule and 'UNTIL' in rrule else None,
        'exdates': exdates,
        'recurrence_id': when(ev.get('RECURRENCE-ID')),
    })
print(json.dumps(out, ensure_ascii=False))
)py";

// A file as another program writes it: times in Istanbul and New York with their VTIMEZONEs, in
// UTC and floating, a weekly series, a description longer than the book's column, a name with a
// character the book cannot store, and an appointment over one the book already has.
const char* const kWriteCalendar = R"py(
import sys
from datetime import datetime, timedelta, timezone
import pytz
from icalendar import Calendar, Event, Timezone, TimezoneStandard, TimezoneDaylight
cal = Calendar()
cal.add('prodid', '-//Baska Bir Program//TR')
cal.add('version', '2.0')
ist = Timezone(); ist.add('tzid', 'Europe/Istanbul')
st = TimezoneStandard(); st.add('dtstart', datetime(2016, 9, 7)); st.add('tzoffsetfrom', timedelta(hours=3))
st.add('tzoffsetto', timedelta(hours=3)); st.add('tzname', '+03'); ist.add_component(st); cal.add_component(ist)
ny = Timezone(); ny.add('tzid', 'America/New_York')
st = TimezoneStandard(); st.add('dtstart', datetime(1970, 11, 1, 2)); st.add('rrule', {'freq': 'yearly', 'bymonth': 11, 'byday': '1SU'})
st.add('tzoffsetfrom', timedelta(hours=-4)); st.add('tzoffsetto', timedelta(hours=-5)); st.add('tzname', 'EST'); ny.add_component(st)
dl = TimezoneDaylight(); dl.add('dtstart', datetime(1970, 3, 8, 2)); dl.add('rrule', {'freq': 'yearly', 'bymonth': 3, 'byday': '2SU'})
dl.add('tzoffsetfrom', timedelta(hours=-5)); dl.add('tzoffsetto', timedelta(hours=-4)); dl.add('tzname', 'EDT'); ny.add_component(dl)
cal.add_component(ny)
def event(uid, summary, start, end, **more):
    e = Event()
    e.add('uid', uid); e.add('dtstamp', datetime(2025, 2, 1, tzinfo=timezone.utc))
    e.add('summary', summary); e.add('dtstart', start); e.add('dtend', end)
    for k, v in more.items():
        e.add(k.replace('_', '-'), v)
    cal.add_component(e)
istanbul = pytz.timezone('Europe/Istanbul'); newyork = pytz.timezone('America/New_York')
event('uzun@baska', 'UZUN NOTLU', istanbul.localize(datetime(2025, 3, 4, 10)), istanbul.localize(datetime(2025, 3, 4, 11)),
      description='Ç' * 214)
event('ny@baska', 'NEW YORK SAATİ', newyork.localize(datetime(2025, 3, 4, 9)), newyork.localize(datetime(2025, 3, 4, 10)))
event('seri@baska', 'HAFTALIK UTC', datetime(2025, 3, 5, 7, tzinfo=timezone.utc), datetime(2025, 3, 5, 8, tzinfo=timezone.utc),
      rrule={'freq': 'weekly', 'count': 3}, description='Birinci satır\nİkinci satır')
event('seri-uzun@baska', 'UZUN SERİ', istanbul.localize(datetime(2025, 3, 10, 16)), istanbul.localize(datetime(2025, 3, 10, 17)),
      rrule={'freq': 'weekly', 'count': 3}, exdate=istanbul.localize(datetime(2025, 3, 17, 16)), description='x' * 230)
event('yerel@baska', 'YEREL SAAT', datetime(2025, 3, 6, 12), datetime(2025, 3, 6, 13))
event('emoji@baska', 'GÜLEN YÜZ \U0001F600', datetime(2025, 3, 7, 12), datetime(2025, 3, 7, 13))
event('cakisan@baska', 'ÇAKIŞAN', istanbul.localize(datetime(2025, 3, 4, 10, 30)), istanbul.localize(datetime(2025, 3, 4, 11, 30)),
      resources='Ayşe')
open(sys.argv[1], 'wb').write(cal.to_ical())
)py";

// The message a save gives when the row was changed meanwhile. It is built from the database
// layer's own text, so a new wording there does not break the test.
QString changedWarning() {
    return db::rowChangedText() + QStringLiteral(" Kaydın güncel hali yeniden okundu.");
}

// The events as shown over March, reduced to what a user sees of them.
QStringList shownOver(CalendarModel& model) {
    // Reads the stored rows, not the model's shown(), so the result does not depend on the range
    // the model stands on. A failed read gives an empty list.
    QList<Appointment> stored;
    if (!model.store().readAll(&stored))
        return {};
    QStringList out;
    // Series are expanded into their single appointments. IDs are left out of the text, so two
    // books that number their rows differently can still be compared.
    for (const Appointment& e : expand(stored, QDate(2025, 3, 1), QDate(2025, 3, 31)))
        out.append(QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                       .arg(e.caption, e.start.toString(Qt::ISODate), e.finish.toString(Qt::ISODate),
                            e.resource, e.location, e.message)
                       .arg(e.allDay()));
    // Sorted by text, since two books need not keep their rows in the same order.
    out.sort();
    return out;
}
} // namespace

// The tests share no state: each test slot opens a fixture of its own, so one can be run alone or
// moved among the others.
class AppointmentWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensWithItsDefaults();
    void noResourceHidesTheResourcesMenu();
    void doubleClickOpensTheEditor();
    void searchClosedWithoutChoice();
    void customerWithoutMobileKeepsTheLocation();
    void editorSaveRules();
    void seriesChangedFromAnOccurrence();
    void editorOnePractitionerUnlessShared();
    void editorCloseQuestion();
    void editorChangedElsewhere_data();
    void editorChangedElsewhere();
    void editorOverlapNotice();
    void editorTimesTypedWhole();
    void editorKeepsTheStoredLabel_data();
    void editorKeepsTheStoredLabel();
    void opensAtTheWorkingHours();
    void findFreeTime();
    void weeklyRecurrenceExportAndImport();
    void exportReadByAnotherParser();
    void importFromAnotherProgram();
    void fileExports();
    void screenshots();
};

// Checks the window as it opens and then works its menus one after another. The later checks build
// on the earlier clicks, so their order matters.
void AppointmentWindow::opensWithItsDefaults() {
    AppointmentFixture f;
    seedPractitioners(f);
    // Placed on today because the window opens on the current day; the status line below counts
    // this row.
    f.addEntryFormRow(1, QDate::currentDate(), QTime(10, 0), QTime(11, 0), QStringLiteral("AYŞE YILMAZ"),
                      QStringLiteral("Ayşe"));
    TStylesMainForm w(*f.dm);
    QCOMPARE(w.windowTitle(), QStringLiteral("Randevu Tanım İşlemi"));
    QCOMPARE(w.calendar().view(), View::Day);
    QCOMPARE(w.calendar().grouping(), Grouping::Date);
    QCOMPARE(w.calendar().date(), QDate::currentDate());
    QVERIFY(w.calendar().showMinutes());
    QCOMPARE(w.navigator()->selectedDate(), QDate::currentDate());
    QCOMPARE(w.statusLine()->text(), QStringLiteral("Görünen günlerde 1 randevu var"));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // isVisible() is false for a child whose window is not shown, so these checks come after the
    // window has appeared.
    QVERIFY(w.navigator()->isVisible());
    QVERIFY(!w.controlBox()->isVisible());
    QCOMPARE(w.splitter()->handleWidth(), 50);
    // Menu paths with the tick expected at the start. A path joins the menu titles and the text of
    // the entry with "/", so a renamed entry has to be renamed here as well.
    const QList<QPair<QString, bool>> checks = {
        {"Görünüm/Gün", true},
        {"Görünüm/Günü Göster", true},
        {"Görünüm/Kontrol Kutusu", false},
        {"Seçenekler/Gün/Zaman Cetveli Üzerinde Dakikayı Göster", true},
        {"Seçenekler/Gün/Sadece Çalışma Zamanı", false},
        {"Kaynaklar/Grupla/Tarih", true},
        {"Kaynaklar/Sayfa Başı Kaynağı/Hepsi", true},
        {"Stiller/İşlemler", true},
        {"Stiller/Ayırıcı", true},
        {"Olaylar/Kesişim", false},
        {"Seçenekler/Gün/Tüm Gün Konteyner İşlemleri", true},
        {"Olaylar/Kaynaklar Arasındaki Paylaşım", false},
        {"Dış Görünüm/Çeşit/Standart", true},
        {"Dış Görünüm/Çeşit/Düz", false},
        {"Dış Görünüm/Çeşit/Ultra Düz", false},
        {"Dış Görünüm/Stil/Renkli", true},
        {"Dış Görünüm/Stil/Sistem Renkleri", false}};
    for (const auto& [path, on] : checks) {
        QAction* a = w.action(path);
        // A path that is not found gives a null action. The check prints the path and stops before
        // the pointer is used.
        QVERIFY2(a, qPrintable(path));
        QCOMPARE(a->isChecked(), on);
    }
    // A path may also end at a submenu, whose own entry is returned. With at least one resource it
    // is visible; the next test covers the window without one.
    QVERIFY(w.action("Kaynaklar")->isVisible());
    QVERIFY(w.action("Olaylar/Kaynaklar Arasındaki Paylaşım")->isVisible());
    // The menus act on the calendar at once.
    w.action("Görünüm/Ay")->trigger();
    QCOMPARE(w.calendar().view(), View::Month);
    w.action("Kaynaklar/Grupla/Kaynak")->trigger();
    QCOMPARE(w.calendar().grouping(), Grouping::Resource);
    w.action("Kaynaklar/Sayfa Başı Kaynağı/1")->trigger();
    QCOMPARE(w.calendar().resourcesPerPage(), 1);
    w.action("Stiller/Ayırıcı")->trigger();
    // The wide splitter of 50 pixels belongs to the ticked "Ayırıcı" style. Without it the handle
    // is 5 pixels wide.
    QCOMPARE(w.splitter()->handleWidth(), 5);
    w.action("Görünüm/Kontrol Kutusu")->trigger();
    QVERIFY(w.controlBox()->isVisible());
    QVERIFY(!w.model().rules().allowOverlap);
    QVERIFY(w.calendar().allDayContainer());
    w.action("Olaylar/Kesişim")->trigger();
    QVERIFY(w.model().rules().allowOverlap);
    {
        // The workstation keeps its choice: the next opening allows overlaps too.
        TStylesMainForm again(*f.dm);
        // The second window is opened on the same data module while the first is still there, so
        // the choice must have been kept at the click and not when the first window closes.
        QVERIFY(again.model().rules().allowOverlap);
        QVERIFY(again.action("Olaylar/Kesişim")->isChecked());
    }
    // The look of the control: each kind and style paints it anew.
    QCOMPARE(w.calendar().look(), LookKind::Standard);
    // The pictures are compared only with each other. That proves a look repaints the control
    // differently, not that it looks right.
    const QImage standard = w.calendar().grab().toImage();
    w.action("Dış Görünüm/Çeşit/Ultra Düz")->trigger();
    QCOMPARE(w.calendar().look(), LookKind::UltraFlat);
    QVERIFY(w.action("Dış Görünüm/Çeşit/Ultra Düz")->isChecked());
    QVERIFY(!w.action("Dış Görünüm/Çeşit/Standart")->isChecked());
    const QImage ultraFlat = w.calendar().grab().toImage();
    QVERIFY(ultraFlat != standard);
    w.action("Dış Görünüm/Stil/Sistem Renkleri")->trigger();
    // The style entry works as a switch for a whole group: system colours turn the header style
    // off, and the tick in "Stiller" has to follow it. Going back to "Renkli" turns it on again.
    QVERIFY(!w.calendar().styleOn(StylePart::Headers));
    QVERIFY(!w.action("Stiller/Başlıklar")->isChecked());
    QVERIFY(w.calendar().grab().toImage() != ultraFlat);
    w.action("Dış Görünüm/Stil/Renkli")->trigger();
    QVERIFY(w.calendar().styleOn(StylePart::Headers));
    // A row another desk adds shows in the count once the calendar reads again.
    f.addEntryFormRow(2, QDate::currentDate(), QTime(12, 0), QTime(13, 0), QStringLiteral("ALİ"),
                      QStringLiteral("Ayşe"));
    QVERIFY(w.model().reload());
    // Waits for the text, because the status line may be brought up to date after reload() has
    // returned.
    QTRY_COMPARE(w.statusLine()->text(), QStringLiteral("Görünen günlerde 2 randevu var"));
}

void AppointmentWindow::noResourceHidesTheResourcesMenu() {
    AppointmentFixture f;
    // The practitioner exists, but with the flag "False" she is no calendar resource. An empty
    // resource list must therefore be possible even when the table has rows.
    f.addPractitioner(1, QStringLiteral("Zehra"), QStringLiteral("False"));
    TStylesMainForm w(*f.dm);
    QVERIFY(!w.action("Kaynaklar")->isVisible());
    QVERIFY(!w.action("Olaylar/Kaynaklar Arasındaki Paylaşım")->isVisible());
    QVERIFY(w.calendar().shownResources().isEmpty());
}

// Creates an appointment by double-clicking a free slot and opens it again by double-clicking the
// appointment, both through real mouse events on the calendar.
void AppointmentWindow::doubleClickOpensTheEditor() {
    AppointmentFixture f;
    seedPractitioners(f);
    TStylesMainForm w(*f.dm);
    CalendarView& v = w.calendar();
    // The window is not shown in this test, so the calendar gets its size by hand before a point
    // is worked out from its layout.
    v.resize(900, 1200);
    const QDate today = QDate::currentDate();
    const QPoint slot = v.slotPoint(QDateTime(today, QTime(11, 0)), QStringLiteral("Fatma"));
    // What the editor showed, read inside it and checked once it closed (a failing check there
    // would leave the dialog open).
    QTime shownStart;
    QTime shownFinish;
    Qt::CheckState fatma = Qt::Unchecked;
    // Runs while the double click below is still waiting for the dialog. The captured variables
    // outlive that call, so capturing them by reference is fine.
    whenShown<AppointmentEditor>([&](AppointmentEditor* editor) {
        shownStart = editor->startTime()->time();
        shownFinish = editor->finishTime()->time();
        // Item 1 is Fatma, whose column was clicked; item 0 is Ayşe.
        fatma = editor->resourceList()->item(1)->checkState();
        editor->nameField()->setText(QStringLiteral("YENİ MÜŞTERİ"));
        // Closes the dialog on both paths. If it stayed open after a failed save, the double click
        // would not return and the test would hang.
        if (editor->save())
            editor->accept();
        else
            editor->done(QDialog::Rejected);
    });
    // A real double click starts with a single one, which lets the calendar select the slot first.
    QTest::mouseClick(&v, Qt::LeftButton, {}, slot);
    QTest::mouseDClick(&v, Qt::LeftButton, {}, slot);
    QCOMPARE(shownStart, QTime(11, 0));
    // The finish comes from the clicked slot: it is half an hour long, so 11:00 gives 11:30.
    QCOMPARE(shownFinish, QTime(11, 30));
    QCOMPARE(fatma, Qt::Checked);
    // The practitioner is expected as bytes, because that is how the RESOURCEID column is read.
    QCOMPARE(f.rows(QStringLiteral("SELECT CAPTION, \"START\", FINISH, RESOURCEID FROM RANDEVU")),
             (QList<db::Row>{{QStringLiteral("YENİ MÜŞTERİ"), QDateTime(today, QTime(11, 0)),
                              QDateTime(today, QTime(11, 30)), QByteArray("Fatma")}}));
    // A double click on the appointment opens it again; İptal without a change asks nothing.
    QString shownName;
    whenShown<AppointmentEditor>([&](AppointmentEditor* editor) {
        shownName = editor->nameField()->text();
        editor->reject();
    });
    // The rectangle is asked for by the appointment's ID, which is 1 for the first row of an empty
    // table.
    QTest::mouseDClick(&v, Qt::LeftButton, {}, v.eventRect(1).center());
    QCOMPARE(shownName, QStringLiteral("YENİ MÜŞTERİ"));
    // No message at all: the save was silent, and closing the unchanged appointment asked no
    // question.
    QVERIFY(f.messages.entries().isEmpty());
}

// Closing the customer lookup without a choice must leave the typed fields alone and still reset
// the chosen customer.
void AppointmentWindow::searchClosedWithoutChoice() {
    AppointmentFixture f;
    seedPractitioners(f);
    f.addCustomer(5, QStringLiteral("ALİ"), QStringLiteral("VELİ"), QStringLiteral("5559998877"));
    CalendarModel model(f.dm->database());
    QVERIFY(model.loadResources());
    Appointment e;
    e.start = QDateTime(kMonday, QTime(10, 0));
    e.finish = QDateTime(kMonday, QTime(11, 0));
    AppointmentEditor editor(*f.dm, model, e);
    editor.nameField()->setText(QStringLiteral("ELLE YAZILAN"));
    editor.locationField()->setText(QStringLiteral("5320000000"));
    // An old choice is put in first. Without it the "0" below could simply be the value from the
    // start.
    f.dm->CustomerId = QStringLiteral("12");
    // Must be registered before search(), which returns only once the lookup has been closed.
    whenShown<Tfrmkartarama>([](Tfrmkartarama* d) { d->reject(); });
    editor.search();
    QCOMPARE(f.dm->CustomerId, QStringLiteral("0"));
    QCOMPARE(editor.nameField()->text(), QStringLiteral("ELLE YAZILAN"));
    QCOMPARE(editor.locationField()->text(), QStringLiteral("5320000000"));
    // A name typed by hand is saved as typed.
    QVERIFY(editor.save());
    QCOMPARE(f.rows(QStringLiteral("SELECT CAPTION, LOCATION FROM RANDEVU")),
             (QList<db::Row>{{QStringLiteral("ELLE YAZILAN"), QStringLiteral("5320000000")}}));
}

void AppointmentWindow::customerWithoutMobileKeepsTheLocation() {
    AppointmentFixture f;
    seedPractitioners(f);
    // The null is the point of this customer: there is no telephone to take over.
    f.addCustomer(5, QStringLiteral("ŞÜKRÜ"), QStringLiteral("ÇELİK"), QVariant());
    f.addEntryFormRow(1, kMonday, QTime(10, 0), QTime(11, 0), QStringLiteral("ESKİ AD"),
                      QStringLiteral("Ayşe"), QStringLiteral("5321112233"));
    CalendarModel model(f.dm->database());
    QVERIFY(model.loadResources());
    QVERIFY(model.setRange(kMonday, kMonday));
    AppointmentEditor editor(*f.dm, model, model.shown().first());
    // Enter on the lookup's empty search takes the first customer.
    whenShown<Tfrmkartarama>([](Tfrmkartarama* d) { QTest::keyClick(d->searchEdit(), Qt::Key_Return); });
    editor.search();
    QCOMPARE(f.dm->CustomerId, QStringLiteral("5"));
    QCOMPARE(editor.nameField()->text(), QStringLiteral("ŞÜKRÜ ÇELİK"));
    // The field is emptied, so the previous person's number does not stand beside the new name.
    QCOMPARE(editor.locationField()->text(), QString());
    QVERIFY(editor.save());
    // The row still holds the old number, since a field left empty at the save keeps the stored
    // value. Field and row differ here by rule.
    QCOMPARE(f.rows(QStringLiteral("SELECT CAPTION, LOCATION FROM RANDEVU WHERE ID = 1")),
             (QList<db::Row>{{QStringLiteral("ŞÜKRÜ ÇELİK"), QStringLiteral("5321112233")}}));
}

// The blocks work one after another on the row with ID 1, and each takes up what the one before
// has stored. They cannot be reordered. Every editor starts from a fresh shown(), because a save
// changes what the model holds.
void AppointmentWindow::editorSaveRules() {
    AppointmentFixture f;
    seedPractitioners(f);
    f.addEntryFormRow(1, kMonday, QTime(10, 0), QTime(11, 0), QStringLiteral("AD"), QStringLiteral("Ayşe"));
    CalendarModel model(f.dm->database());
    QVERIFY(model.loadResources());
    QVERIFY(model.setRange(kMonday, kMonday));
    {
        // Cleared subject and note keep the old values; a finish before the start is refused.
        AppointmentEditor editor(*f.dm, model, model.shown().first());
        QCOMPARE(editor.resourceList()->item(0)->checkState(), Qt::Checked);
        editor.nameField()->clear();
        editor.messageField()->clear();
        // The start is 10:00, so a finish at 9:00 on the same day is refused. The same editor is
        // then corrected and goes on.
        editor.finishTime()->setTime(QTime(9, 0));
        QVERIFY(!editor.save());
        QCOMPARE(f.messages.last(), finishBeforeStartText());
        editor.finishTime()->setTime(QTime(12, 15));
        // A note longer than its column is refused by name, and kept on screen.
        editor.messageField()->setPlainText(QString(201, QLatin1Char('x')));
        // The column takes 200 characters and the note has 201, one over the limit.
        QVERIFY(!editor.save());
        QVERIFY(
            f.messages.last().startsWith(QStringLiteral("\"Randevu Detay\" alanına en fazla 200 karakter")));
        // The refused text stays whole. Cutting it would lose the user's words without asking.
        QCOMPARE(editor.messageField()->toPlainText().size(), 201);
        editor.messageField()->clear();
        // The enum value is used as the position in the list, so the entries have to stand in the
        // order of ShowTimeAs.
        editor.stateList()->setCurrentIndex(int(ShowTimeAs::OutOfOffice));
        editor.labelList()->setCurrentIndex(1);
        editor.reminderBox()->setChecked(false);
        QVERIFY(editor.save());
        QCOMPARE(editor.outcome(), AppointmentEditor::Outcome::Saved);
    }
    // Name and note were cleared in the editor and are still the old ones in the row. Switching
    // the reminder off shows in OPTIONS, which is 0.
    QCOMPARE(
        f.rows(QStringLiteral("SELECT CAPTION, MESSAGE, FINISH, STATE, LABELCOLOR, OPTIONS FROM RANDEVU")),
        (QList<db::Row>{{QStringLiteral("AD"), QStringLiteral("Cilt bakımı"),
                         QDateTime(kMonday, QTime(12, 15)), 3, labelChoices()[1].stored, 0}}));
    {
        // All day: the finish is midnight after the end date; the times are ignored.
        AppointmentEditor editor(*f.dm, model, model.shown().first());
        editor.allDayBox()->setChecked(true);
        // The user enters the last day, here Tuesday 4 March. It counts as a whole, so the stored
        // FINISH is Wednesday at 00:00, while ACTUALFINISH keeps the Tuesday.
        editor.finishDate()->setDate(kMonday.addDays(1));
        QVERIFY(editor.save());
    }
    QCOMPARE(f.times(1), (db::Row{QDateTime(kMonday, QTime(0, 0)), QDateTime(kMonday.addDays(2), QTime(0, 0)),
                                  kMonday, kMonday.addDays(1)}));
    {
        // A weekly pattern from the recurrence rule; "Sil" on an unchanged occurrence asks which.
        AppointmentEditor editor(*f.dm, model, model.shown().first());
        // Undoes the two all-day days before the rule is set: a series of 45 minutes needs start
        // and finish on one day again.
        editor.allDayBox()->setChecked(false);
        editor.startTime()->setTime(QTime(9, 0));
        editor.finishDate()->setDate(kMonday);
        editor.finishTime()->setTime(QTime(9, 45));
        editor.setRecurrence(QStringLiteral("FREQ=WEEKLY;BYDAY=MO;COUNT=3"));
        // The rule is shown in words, so the user does not have to read its text form.
        QCOMPARE(editor.recurrenceLabel()->text(), QStringLiteral("Her hafta Pazartesi, 3 kez"));
        QVERIFY(editor.save());
    }
    // The appointment turns into the series in place. Its row keeps ID 1 and only changes its
    // type.
    QCOMPARE(f.scalar(QStringLiteral("SELECT TYPE FROM RANDEVU WHERE ID = 1")).toInt(),
             int(EventType::Pattern));
    // Three weeks from 3 March, just enough to hold the occurrences on 3, 10 and 17 March.
    QVERIFY(model.setRange(kMonday, kMonday.addDays(20)));
    QCOMPARE(model.shown().size(), 3);
    {
        AppointmentEditor editor(*f.dm, model, model.shown()[1]);
        // The answer is queued before remove() asks. Yes takes this occurrence alone, No takes the
        // whole series.
        f.messages.answerNext(Messages::Answer::Yes); // this occurrence only
        editor.remove();
        QCOMPARE(editor.outcome(), AppointmentEditor::Outcome::Deleted);
    }
    QCOMPARE(model.shown().size(), 2);
    {
        // With the second Monday gone, index 1 is now the one on 17 March.
        AppointmentEditor editor(*f.dm, model, model.shown()[1]);
        editor.nameField()->setText(QStringLiteral("DEĞİŞTİ"));
        // setText() does not send textEdited(), which Qt keeps for typing. It is sent by hand so
        // that the editor counts the appointment as changed.
        editor.nameField()->textEdited(QStringLiteral("DEĞİŞTİ"));
        f.messages.answerNext(false); // a changed event: No keeps the dialog
        editor.remove();
        QCOMPARE(f.messages.last(), deleteChangedQuestion());
        QCOMPARE(editor.outcome(), AppointmentEditor::Outcome::Unchanged);
        // Two questions come one after the other, and the queue answers them in this order: first
        // whether the changed appointment may go, then how much of the series.
        f.messages.answerNext(true);
        f.messages.answerNext(Messages::Answer::No); // the whole series
        editor.remove();
    }
    // Deleting the series also takes the row that recorded its dropped occurrence.
    QCOMPARE(f.count(), 0);
}

// A new rule renumbers the occurrences, so exceptions made under the old rule no longer fit. This
// edit starts from a later occurrence and must still change the series as a whole.
void AppointmentWindow::seriesChangedFromAnOccurrence() {
    AppointmentFixture f;
    seedPractitioners(f);
    CalendarModel model(f.dm->database());
    QVERIFY(model.loadResources());
    // Four weeks, 3 to 30 March, so the four Mondays of the series lie inside and shown() can be
    // indexed.
    QVERIFY(model.setRange(kMonday, kMonday.addDays(27)));
    Appointment p;
    p.type = EventType::Pattern;
    p.caption = QStringLiteral("SERİ");
    p.resource = QStringLiteral("Ayşe");
    p.start = QDateTime(kMonday, QTime(10, 0));
    p.finish = QDateTime(kMonday, QTime(11, 0));
    p.recurrence = QStringLiteral("FREQ=WEEKLY;BYDAY=MO;COUNT=4");
    QVERIFY(model.create(&p));
    // Drops 24 March. A deleted occurrence is stored as a row of its own, so the table now has two
    // rows.
    QVERIFY(model.remove(model.shown()[3])); // one occurrence dropped, numbered by this pattern
    QCOMPARE(model.shown().size(), 3);
    {
        // From the second occurrence: a new pattern at 14:00 for the whole series.
        AppointmentEditor editor(*f.dm, model, model.shown()[1]);
        // Opened from a single occurrence, the editor shows the rule of its series.
        QCOMPARE(editor.recurrenceLabel()->text(), QStringLiteral("Her hafta Pazartesi, 4 kez"));
        editor.startTime()->setTime(QTime(14, 0));
        editor.finishTime()->setTime(QTime(15, 0));
        editor.setRecurrence(QStringLiteral("FREQ=WEEKLY;BYDAY=MO,WE;COUNT=6"));
        QVERIFY(editor.save());
    }
    QCOMPARE(f.count(), 1); // the pattern alone: its old exceptions went with the old pattern
    QCOMPARE(model.shown().size(), 6);
    // The series still begins on 3 March, although the edit was opened on 10 March. Only the time
    // of day was taken over.
    QCOMPARE(model.shown().first().start, QDateTime(kMonday, QTime(14, 0)));
    // Mondays and Wednesdays, six times: 3, 5, 10, 12, 17 and 19 March. The last is 16 days after
    // the first.
    QCOMPARE(model.shown().last().start, QDateTime(kMonday.addDays(16), QTime(14, 0)));
}

void AppointmentWindow::editorOnePractitionerUnlessShared() {
    AppointmentFixture f;
    seedPractitioners(f);
    CalendarModel model(f.dm->database());
    QVERIFY(model.loadResources());
    Appointment e;
    e.start = QDateTime(kMonday, QTime(10, 0));
    e.finish = QDateTime(kMonday, QTime(11, 0));
    e.resource = QStringLiteral("Ayşe");
    {
        // Without the fourth argument sharing is off, and the ticks work like radio buttons:
        // ticking Fatma clears Ayşe.
        AppointmentEditor editor(*f.dm, model, e);
        QCOMPARE(editor.resourceList()->count(), 2);
        editor.resourceList()->item(1)->setCheckState(Qt::Checked);
        QCOMPARE(editor.resourceList()->item(0)->checkState(), Qt::Unchecked);
        // current() gives the appointment as the fields stand, so the choice can be checked
        // without saving.
        QCOMPARE(editor.current().resource, QStringLiteral("Fatma"));
    }
    {
        AppointmentEditor editor(*f.dm, model, e, true);
        editor.resourceList()->item(1)->setCheckState(Qt::Checked);
        // Shared practitioners are kept in one text, separated by a line break and in the order of
        // the list.
        QCOMPARE(editor.current().resource, QStringLiteral("Ayşe\nFatma"));
    }
}

// Closing asks whether to save only if something was changed, and the answer decides whether a row
// is written.
void AppointmentWindow::editorCloseQuestion() {
    AppointmentFixture f;
    seedPractitioners(f);
    CalendarModel model(f.dm->database());
    QVERIFY(model.loadResources());
    Appointment e;
    e.start = QDateTime(kMonday, QTime(10, 0));
    e.finish = QDateTime(kMonday, QTime(11, 0));
    {
        AppointmentEditor editor(*f.dm, model, e);
        editor.reject(); // unchanged: no question
        QVERIFY(f.messages.entries().isEmpty());
    }
    // No comes first on purpose. Both rounds use the same table, so a row saved by Yes would spoil
    // the count of 0 expected after No.
    for (const bool yes : {false, true}) {
        AppointmentEditor editor(*f.dm, model, e);
        // Typed by keys, so the field reports the change as it does for a user.
        QTest::keyClicks(editor.nameField(), QStringLiteral("YENI"));
        f.messages.answerNext(yes ? Messages::Answer::Yes : Messages::Answer::No);
        editor.reject();
        QCOMPARE(f.messages.last(), saveChangesQuestion());
        // After No the table is still empty; after Yes it holds the new appointment.
        QCOMPARE(f.count(), yes ? 1 : 0);
    }
}

void AppointmentWindow::editorChangedElsewhere_data() {
    // Each change touches a column that the open editor leaves alone. If the save wrote the old
    // values back, the comparison of the row would show it.
    QTest::addColumn<QString>("change"); // what another desk does while the editor is open
    QTest::newRow("moved from 10:00 to 15:00") << QStringLiteral(
        "UPDATE RANDEVU SET \"START\" = '2025-03-03 15:00', FINISH = '2025-03-03 16:00' WHERE ID = 1");
    QTest::newRow("subject") << QStringLiteral("UPDATE RANDEVU SET CAPTION = 'BAŞKA MASADA' WHERE ID = 1");
    QTest::newRow("telephone") << QStringLiteral("UPDATE RANDEVU SET LOCATION = '5550000000' WHERE ID = 1");
    QTest::newRow("practitioner") << QStringLiteral("UPDATE RANDEVU SET RESOURCEID = 'Fatma' WHERE ID = 1");
    QTest::newRow("label") << QStringLiteral("UPDATE RANDEVU SET LABELCOLOR = '255' WHERE ID = 1");
    // The deleted row takes a path of its own: there is nothing left to reload or to save again.
    QTest::newRow("deleted") << QStringLiteral("DELETE FROM RANDEVU WHERE ID = 1");
}

// Two desks work on one appointment. The later save must be refused, the editor must show the
// present row, and the repeated save must go through without undoing the other desk's change.
void AppointmentWindow::editorChangedElsewhere() {
    QFETCH(QString, change);
    AppointmentFixture f;
    seedPractitioners(f);
    f.addEntryFormRow(1, kMonday, QTime(10, 0), QTime(11, 0), QStringLiteral("AYŞE YILMAZ"),
                      QStringLiteral("Ayşe"));
    CalendarModel model(f.dm->database());
    QVERIFY(model.loadResources());
    QVERIFY(model.setRange(kMonday, kMonday));
    AppointmentEditor editor(*f.dm, model, model.shown().first());
    // The positions are used below: 0 is START, 1 CAPTION and 3 MESSAGE. The cast turns the
    // practitioner into ordinary text.
    const QString columns = QStringLiteral("SELECT \"START\", CAPTION, LOCATION, MESSAGE, LABELCOLOR, "
                                           "CAST(RESOURCEID AS VARCHAR(60)) FROM RANDEVU");
    // Another desk changes the appointment; the calendar reads the day again under the open editor.
    QVERIFY(db::runUnit(f.other(), [&](db::Work& w) { w.exec(change); }));
    // The row as the other desk left it, or an empty list if it was deleted. It is the yardstick
    // for the checks that follow.
    const QList<db::Row> stored = f.rows(columns);
    // The model now knows the new row, but the editor was opened on the old one. It has to compare
    // with what it was opened with; comparing with the model would hide the conflict.
    QVERIFY(model.reload());
    // This desk changes only the note and saves: nothing of the other desk's change is written over.
    editor.messageField()->setPlainText(QStringLiteral("Masa B'nin notu"));
    QVERIFY(!editor.save());
    const bool gone = stored.isEmpty();
    QCOMPARE(f.messages.texts(testsupport::RecordingMessages::Kind::Warning),
             QStringList{gone ? db::rowGoneText() + QStringLiteral(" Kaydın güncel hali yeniden okundu.")
                              : changedWarning()});
    // The refused save has written nothing, not even the changed note.
    QCOMPARE(f.rows(columns), stored);
    if (gone) {
        QCOMPARE(editor.result(), int(QDialog::Rejected)); // nothing left to edit
        return;
    }
    // The editor shows the appointment as it is now; saved again, the note goes in over it.
    QCOMPARE(QDateTime(editor.startDate()->typed().date, editor.startTime()->time()),
             stored[0][0].toDateTime());
    QCOMPARE(editor.nameField()->text(), stored[0][1].toString());
    // The note is typed again, because the refused save filled the fields from the present row.
    editor.messageField()->setPlainText(QStringLiteral("Masa B'nin notu"));
    QVERIFY(editor.save());
    // The expected row is the other desk's with the note alone replaced, so another changed column
    // would be noticed.
    db::Row now = stored[0];
    now[3] = QStringLiteral("Masa B'nin notu");
    QCOMPARE(f.rows(columns), QList<db::Row>{now});
}

void AppointmentWindow::editorOverlapNotice() {
    AppointmentFixture f;
    seedPractitioners(f);
    f.addEntryFormRow(1, kMonday, QTime(10, 0), QTime(11, 0), QStringLiteral("AYŞE YILMAZ"),
                      QStringLiteral("Ayşe"));
    CalendarModel model(f.dm->database());
    QVERIFY(model.loadResources());
    QVERIFY(model.setRange(kMonday, kMonday));
    // States the starting point: overlaps are off unless the workstation has turned them on.
    QVERIFY(!model.rules().allowOverlap);
    Appointment e;
    e.start = QDateTime(kMonday, QTime(10, 30));
    e.finish = QDateTime(kMonday, QTime(11, 30));
    e.resource = QStringLiteral("Ayşe");
    const QString notice = QStringLiteral(
        "Randevu çakışıyor: Ayşe bu saatte başka bir randevuda (AYŞE YILMAZ, 03.03.2025 10:00 - 11:00).");
    {
        AppointmentEditor editor(*f.dm, model, e);
        editor.nameField()->setText(QStringLiteral("İKİNCİ"));
        // The notice is there before a save is tried. isHidden() is asked because the editor is
        // not shown here, and isVisible() would be false in any case.
        QVERIFY(!editor.conflictLabel()->isHidden());
        QCOMPARE(editor.conflictLabel()->text(), notice);
        QVERIFY(!editor.save());
        // The warning repeats the text of the label, so the user reads the same reason in both
        // places.
        QCOMPARE(f.messages.texts(testsupport::RecordingMessages::Kind::Warning), QStringList{notice});
        QCOMPARE(f.count(), 1);
        // With Fatma it is no collision.
        editor.resourceList()->item(1)->setCheckState(Qt::Checked);
        // Ticking Fatma clears Ayşe, and Fatma has nothing at that time. The notice is worked out
        // again at the change, not just when the editor opens.
        QVERIFY(editor.conflictLabel()->isHidden());
    }
    // A workstation that allows overlaps still sees the notice, and the save goes through.
    model.rules().allowOverlap = true;
    AppointmentEditor editor(*f.dm, model, e);
    editor.nameField()->setText(QStringLiteral("İKİNCİ"));
    // Allowing overlaps lifts the refusal, not the information: 10:30 to 11:30 still runs into
    // 10:00 to 11:00.
    QVERIFY(!editor.conflictLabel()->isHidden());
    QCOMPARE(editor.conflictLabel()->text(), notice);
    QVERIFY(editor.save());
    QCOMPARE(f.count(), 2);
}

void AppointmentWindow::editorTimesTypedWhole() {
    AppointmentFixture f;
    seedPractitioners(f);
    CalendarModel model(f.dm->database());
    QVERIFY(model.loadResources());
    Appointment e;
    e.start = QDateTime(kMonday, QTime(10, 0));
    e.finish = QDateTime(kMonday, QTime(11, 0));
    AppointmentEditor editor(*f.dm, model, e);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    // The whole field selected and a time typed over it: hours and minutes both.
    editor.startTime()->setFocus();
    editor.startTime()->selectAll();
    // Four digits typed in one go: after "14" the field has to move on to the minutes by itself.
    typeDigits(editor.startTime(), QStringLiteral("1430"));
    QCOMPARE(editor.startTime()->time(), QTime(14, 30));
    editor.finishTime()->setFocus();
    editor.finishTime()->selectAll();
    typeDigits(editor.finishTime(), QStringLiteral("0915"));
    // 09:15 lies before the start of 14:30. The field takes it while typing, as the order of the
    // two is a matter for the save.
    QCOMPARE(editor.finishTime()->time(), QTime(9, 15));
}

void AppointmentWindow::editorKeepsTheStoredLabel_data() {
    // A QVariant column can carry a missing value as well as a text. The empty one is given the
    // type of a string to match the text column it is compared with.
    QTest::addColumn<QVariant>("label");
    // No label at all keeps the appointment out of the reminder list; a colour of another program
    // is none of the list's.
    QTest::newRow("none") << QVariant(QMetaType(QMetaType::QString));
    QTest::newRow("another program's colour") << QVariant(QStringLiteral("255"));
}

// The editor's list cannot show either of these labels. Saving another field must then leave the
// column as it was and not replace it with an entry of the list.
void AppointmentWindow::editorKeepsTheStoredLabel() {
    QFETCH(QVariant, label);
    AppointmentFixture f;
    seedPractitioners(f);
    f.addEntryFormRow(1, kMonday, QTime(10, 0), QTime(11, 0), QStringLiteral("AD"), QStringLiteral("Ayşe"));
    // Written straight to the table, because the editor offers no way to enter these values.
    f.exec(QStringLiteral("UPDATE RANDEVU SET LABELCOLOR = ? WHERE ID = 1"), {label});
    CalendarModel model(f.dm->database());
    QVERIFY(model.loadResources());
    QVERIFY(model.setRange(kMonday, kMonday));
    AppointmentEditor editor(*f.dm, model, model.shown().first());
    editor.messageField()->setPlainText(QStringLiteral("yeni not"));
    QVERIFY(editor.save());
    // A missing label has to stay missing; a default colour here would change how the appointment
    // is treated elsewhere.
    QCOMPARE(f.scalar(QStringLiteral("SELECT LABELCOLOR FROM RANDEVU")), label);
}

void AppointmentWindow::opensAtTheWorkingHours() {
    AppointmentFixture f;
    seedPractitioners(f);
    const QDate today = QDate::currentDate();
    // Runs from midnight to the next midnight and is written by SQL, so the test does not depend
    // on the editor to make an all-day appointment.
    f.exec(
        QStringLiteral("INSERT INTO RANDEVU (ID, TYPE, \"START\", FINISH, OPTIONS, CAPTION, RECURRENCEINDEX, "
                       "RESOURCEID, STATE, ACTUALSTART, ACTUALFINISH) VALUES (1, 0, ?, ?, 3, 'İZİNLİ', -1, "
                       "'Ayşe', 2, ?, ?)"),
        {QDateTime(today, QTime(0, 0)), QDateTime(today.addDays(1), QTime(0, 0)), today, today});
    TStylesMainForm w(*f.dm);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    CalendarView& v = w.calendar();
    // A QScrollArea places its widget inside a viewport, so the area is the parent's parent.
    // Another widget in between would make the cast give null, and the next check stops the test.
    auto* area = qobject_cast<QScrollArea*>(v.parentWidget()->parentWidget());
    QVERIFY(area);
    // The distance from the first hour down to 08:00. Scrolled by this much, the view has 08:00 as
    // the first hour under the fixed area at the top.
    const int working = v.timeY(QTime(8, 0)) - v.slotsTop();
    // Waits for the value, since the scrolling may follow after the window has appeared.
    QTRY_COMPARE(area->verticalScrollBar()->value(), working);
    // The all-day appointment stands in the all-day area above the hours, not over them.
    const QRect allDay = v.eventRect(1);
    QVERIFY(!allDay.isNull());
    // The rectangle is in the calendar's own coordinates, so the scroll position is added to find
    // where the visible hours begin. The appointment has to end above that line.
    QVERIFY(allDay.bottom() < area->verticalScrollBar()->value() + v.slotsTop());
    // Back to the day from the month: at the working hours again.
    w.action("Görünüm/Ay")->trigger();
    // Moves the view away first. Otherwise an old position that was merely left alone would pass
    // as the return to the working hours.
    area->verticalScrollBar()->setValue(0);
    w.action("Görünüm/Gün")->trigger();
    QTRY_COMPARE(area->verticalScrollBar()->value(), working);
}

void AppointmentWindow::findFreeTime() {
    AppointmentFixture f;
    seedPractitioners(f);
    // The two appointments join at 11:00, so no gap opens between them.
    f.addEntryFormRow(1, kMonday, QTime(10, 0), QTime(11, 0), QStringLiteral("BİR"), QStringLiteral("Ayşe"));
    f.addEntryFormRow(2, kMonday, QTime(11, 0), QTime(12, 30), QStringLiteral("İKİ"), QStringLiteral("Ayşe"));
    CalendarModel model(f.dm->database());
    QVERIFY(model.loadResources());
    Appointment e;
    e.start = QDateTime(kMonday, QTime(10, 0));
    e.finish = QDateTime(kMonday, QTime(11, 0));
    e.resource = QStringLiteral("Ayşe");
    AppointmentEditor editor(*f.dm, model, e);
    // Looks for one free hour from 10:00 on. Ayşe is busy until 11:00 and again until 12:30, so
    // the result is 12:30 to 13:30, with the length unchanged.
    editor.findFreeTime();
    QCOMPARE(editor.startTime()->time(), QTime(12, 30));
    QCOMPARE(editor.finishTime()->time(), QTime(13, 30));
    // Rules: the working day ends at 18:00; a long event goes to the next morning.
    Appointment longOne = e;
    // Nine hours from 10:00 would end at 19:00, after the end of the working day. From 08:00 they
    // end at 17:00, so the next morning is the first fit.
    longOne.finish = e.start.addSecs(9 * 3600);
    // Left empty, so the working hours alone decide the results below.
    QList<Appointment> others;
    QCOMPARE(appointments::findFreeTime(longOne, others, QDateTime(kMonday, QTime(10, 0)),
                                        QDateTime(kMonday.addDays(5), QTime(0, 0)), 30, QTime(8, 0),
                                        QTime(18, 0)),
             QDateTime(kMonday.addDays(1), QTime(8, 0)));
    // Eleven hours do not fit between 08:00 and 18:00 on any day. An invalid time is the answer
    // for "none found", and callers have to check for it.
    longOne.finish = e.start.addSecs(11 * 3600);
    QVERIFY(!appointments::findFreeTime(longOne, others, e.start, QDateTime(kMonday.addDays(5), QTime(0, 0)),
                                        30, QTime(8, 0), QTime(18, 0))
                 .isValid());
}

// Sends a book through a calendar file and back: into an empty book, where the same appointments
// must appear, and into the book it came from, where nothing may double.
void AppointmentWindow::weeklyRecurrenceExportAndImport() {
    AppointmentFixture f;
    seedPractitioners(f);
    f.addEntryFormRow(1, kMonday.addDays(1), QTime(14, 0), QTime(15, 0), QStringLiteral("TEK SEFERLİK"),
                      QStringLiteral("Fatma"));
    TStylesMainForm w(*f.dm);
    CalendarModel& model = w.model();
    QVERIFY(model.setRange(QDate(2025, 3, 1), QDate(2025, 3, 31)));
    Appointment p;
    p.type = EventType::Pattern;
    p.caption = QStringLiteral("HAFTALIK ÇİLT BAKIMI");
    p.location = QStringLiteral("5321234567");
    p.message = QStringLiteral("Her pazartesi");
    p.resource = QStringLiteral("Ayşe");
    p.options = Reminder;
    p.start = QDateTime(kMonday, QTime(10, 0));
    p.finish = QDateTime(kMonday, QTime(11, 0));
    p.recurrence = QStringLiteral("FREQ=WEEKLY;BYDAY=MO;COUNT=4");
    QVERIFY(model.create(&p));
    // Four Mondays of the series and the single appointment on Tuesday 4 March.
    QCOMPARE(model.shown().size(), 5);
    // Exceptions: the second Monday moves to 15:00, the third is dropped.
    Appointment second = model.shown()[2];
    // Sorted by start, the list is 3 March, 4 March, 10 March, so position 2 holds the occurrence
    // numbered 1. The check guards against working on the wrong one.
    QCOMPARE(second.recurrenceIndex, 1);
    Appointment moved = second;
    // Five hours on both ends: 10:00 to 11:00 becomes 15:00 to 16:00.
    moved.start = second.start.addSecs(5 * 3600);
    moved.finish = second.finish.addSecs(5 * 3600);
    QVERIFY(model.change(second, moved));
    for (const Appointment& e : model.shown())
        if (e.type == EventType::Occurrence && e.recurrenceIndex == 2)
            QVERIFY(model.remove(e));
    const QStringList before = shownOver(model);
    // Left over March are 3 March, 4 March, 10 March at its new time, and 24 March.
    QCOMPARE(before.size(), 4);

    const QString path = shotPath(QStringLiteral("roundtrip.ics"));
    w.exportTo(QStringLiteral("iCalendar"), path);
    QVERIFY(f.messages.entries().isEmpty());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray ics = file.readAll();
    // The parts of the rule stand in another order than when it was entered, with COUNT before
    // BYDAY. The meaning is the same, but the check is on the bytes of the file.
    QVERIFY(ics.contains("RRULE:FREQ=WEEKLY;COUNT=4;BYDAY=MO"));
    // In UTC: 10:00 in Istanbul is 07:00 UTC.
    QVERIFY(ics.contains("EXDATE:20250317T070000Z"));
    // Names the moment the rule had given, 10 March at 10:00, and not the new 15:00. A reader
    // needs it to know which occurrence is replaced.
    QVERIFY(ics.contains("RECURRENCE-ID:20250310T070000Z"));
    // The UIDs are kept in SYNCIDFIELD, which links the file's events to the rows.
    QCOMPARE(f.count(QStringLiteral("SYNCIDFIELD IS NOT NULL")), 2);

    // Into an empty book: the same events.
    AppointmentFixture g;
    seedPractitioners(g);
    TStylesMainForm other(*g.dm);
    other.importCalendar(path);
    // The series counts as one appointment; its moved and its deleted occurrence are not counted
    // apart.
    QCOMPARE(g.messages.last(), QStringLiteral("2 randevu eklendi, 0 randevu güncellendi."));
    // The second book has its own IDs, which shownOver() leaves out, so equal texts mean equal
    // appointments.
    QCOMPARE(shownOver(other.model()), before);
    // Into the same book again: the rows are found by their UID and written over, nothing doubles.
    w.importCalendar(path);
    QCOMPARE(f.messages.last(), QStringLiteral("0 randevu eklendi, 2 randevu güncellendi."));
    QCOMPARE(shownOver(model), before);
    // The single appointment, the series, the moved occurrence and the deleted one, four rows as
    // before the import.
    QCOMPARE(f.count(), 4);
    // A file that is no calendar is refused with a message.
    QFile bad(shotPath(QStringLiteral("bad.ics")));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("bu bir takvim değil");
    bad.close();
    // Clears the message of the first import, so the next check sees what the bad file causes.
    g.messages.clear();
    other.importCalendar(bad.fileName());
    QCOMPARE(g.messages.texts(testsupport::RecordingMessages::Kind::Error).size(), 1);
}

// Has the exported file read by a separate parser, so a mistake shared by the program's own export
// and import does not go unnoticed.
void AppointmentWindow::exportReadByAnotherParser() {
    AppointmentFixture f;
    seedPractitioners(f);
    TStylesMainForm w(*f.dm);
    CalendarModel& model = w.model();
    QVERIFY(model.setRange(QDate(2025, 3, 1), QDate(2025, 3, 31)));
    Appointment plain;
    plain.caption = QStringLiteral("AYŞE YILMAZ");
    // Holds a line break as the database keeps it, with carriage return and line feed, to follow
    // it through the file and back.
    plain.message = QStringLiteral("Lazer 3. seans\r\nBir sonraki: bacak");
    plain.resource = QStringLiteral("Ayşe");
    plain.start = QDateTime(kMonday, QTime(10, 0));
    plain.finish = QDateTime(kMonday, QTime(11, 0));
    QVERIFY(model.create(&plain));
    Appointment series;
    series.type = EventType::Pattern;
    series.caption = QStringLiteral("HAFTALIK");
    series.resource = QStringLiteral("Fatma");
    series.start = QDateTime(kMonday, QTime(14, 0));
    series.finish = QDateTime(kMonday, QTime(15, 0));
    // Ends by date and not by count. The limit is written in local time at the last second of 24
    // March, so the Monday of that day still belongs to the series.
    series.recurrence = QStringLiteral("FREQ=WEEKLY;BYDAY=MO;UNTIL=20250324T235959");
    QVERIFY(model.create(&series));
    // Drops the occurrence on 10 March, which the file has to name as an excluded date.
    for (const Appointment& e : QList<Appointment>(model.shown()))
        if (e.type == EventType::Occurrence && e.recurrenceIndex == 1)
            QVERIFY(model.remove(e));
    Appointment day;
    day.caption = QStringLiteral("İZİN");
    day.options = AllDay;
    // Friday 7 March as a whole day: it ends at the midnight that begins 8 March.
    day.start = QDateTime(kMonday.addDays(4), QTime(0, 0));
    day.finish = QDateTime(kMonday.addDays(5), QTime(0, 0));
    QVERIFY(model.create(&day));
    const QString path = shotPath(QStringLiteral("export-for-python.ics"));
    w.exportTo(QStringLiteral("iCalendar"), path);
    QVERIFY(f.messages.entries().isEmpty());

    QString error;
    const QByteArray out = python(QString::fromUtf8(kReadEvents), {path}, &error);
    // Empty output means the script failed; the error text then says why, for instance a package
    // that is not installed.
    QVERIFY2(!out.isEmpty(), qPrintable(error));
    const QJsonArray events = QJsonDocument::fromJson(out).array();
    // One event each for the single appointment, the series and the whole day. The deleted
    // occurrence is part of the series and not an event of its own.
    QCOMPARE(events.size(), 3);
    // Looked up by caption, so the order of the events in the file does not matter.
    QHash<QString, QJsonObject> bySummary;
    for (const QJsonValue& v : events) {
        const QJsonObject e = v.toObject();
        // DTSTAMP is there in every one (RFC 5545 requires it), in UTC.
        QVERIFY2(e.value("dtstamp").toString().endsWith(QLatin1Char('Z')),
                 qPrintable(e.value("uid").toString()));
        bySummary.insert(e.value("summary").toString(), e);
    }
    // 10:00 in Istanbul is 07:00 UTC: no floating times.
    QCOMPARE(bySummary["AYŞE YILMAZ"].value("start").toString(), QStringLiteral("2025-03-03T07:00:00Z"));
    QCOMPARE(bySummary["AYŞE YILMAZ"].value("end").toString(), QStringLiteral("2025-03-03T08:00:00Z"));
    // The parser gives a plain line feed where the note had carriage return and line feed.
    QCOMPARE(bySummary["AYŞE YILMAZ"].value("description").toString(),
             QStringLiteral("Lazer 3. seans\nBir sonraki: bacak"));
    const QJsonObject weekly = bySummary["HAFTALIK"];
    QCOMPARE(weekly.value("start").toString(), QStringLiteral("2025-03-03T11:00:00Z"));
    QVERIFY2(weekly.value("rrule").toString().contains(QStringLiteral("FREQ=WEEKLY")),
             qPrintable(weekly.value("rrule").toString()));
    // The limit is converted like the other times: 23:59:59 less three hours is 20:59:59 UTC. Left
    // unconverted, it would lie three hours too late for other programs.
    QCOMPARE(weekly.value("until").toString(), QStringLiteral("2025-03-24T20:59:59Z"));
    // The excluded moment has to match the start of the occurrence exactly, 14:00 in Istanbul,
    // which is 11:00 UTC.
    QCOMPARE(weekly.value("exdates").toArray(), (QJsonArray{QStringLiteral("2025-03-10T11:00:00Z")}));
    // The script puts "date" before values without a time. A whole day is written so, and its end
    // is the day after, which does not belong to it.
    QCOMPARE(bySummary["İZİN"].value("start").toString(), QStringLiteral("date 2025-03-07"));
    QCOMPARE(bySummary["İZİN"].value("end").toString(), QStringLiteral("date 2025-03-08"));

    // Back into an empty book: the line break of the note is the one it had.
    AppointmentFixture g;
    seedPractitioners(g);
    TStylesMainForm other(*g.dm);
    other.importCalendar(path);
    QCOMPARE(g.messages.last(), QStringLiteral("3 randevu eklendi, 0 randevu güncellendi."));
    QCOMPARE(shownOver(other.model()), shownOver(model));
    // The import has to restore the carriage return, so the note is compared with the text first
    // entered.
    QCOMPARE(g.scalar(QStringLiteral("SELECT MESSAGE FROM RANDEVU WHERE CAPTION = 'AYŞE YILMAZ'")).toString(),
             plain.message);
}

// Imports a file written by another library, with seven events that each bring a difficulty of
// their own. What cannot be taken over must not stop the rest and has to be reported.
void AppointmentWindow::importFromAnotherProgram() {
    AppointmentFixture f;
    seedPractitioners(f);
    // Occupies Ayşe from 10:00 to 11:00. The event at 10:30 that names her collides with it; the
    // one with the long note has the same hour but names nobody and is accepted.
    f.addEntryFormRow(1, QDate(2025, 3, 4), QTime(10, 0), QTime(11, 0), QStringLiteral("MEVCUT"),
                      QStringLiteral("Ayşe"));
    const QString path = shotPath(QStringLiteral("from-python.ics"));
    QString error;
    // This script writes a file and prints nothing, so its output is ignored and the error text
    // tells whether it worked.
    python(QString::fromUtf8(kWriteCalendar), {path}, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    TStylesMainForm w(*f.dm);
    w.importCalendar(path);
    // The rest comes in; the long note is cut and the two left out are named, each with its reason.
    const QString said = f.messages.last();
    // A partly successful import is reported as a warning, neither as an error nor as a plain
    // notice.
    QCOMPARE(f.messages.entries().last().kind, testsupport::RecordingMessages::Kind::Warning);
    // Of the seven events five come in. The one with the character that cannot be stored and the
    // colliding one stay out.
    QVERIFY2(said.startsWith(QStringLiteral("5 randevu eklendi, 0 randevu güncellendi.")), qPrintable(said));
    QVERIFY2(
        said.contains(QStringLiteral("\u201CUZUN SERİ\u201D (10.03.2025 16:00): Açıklama alanı 230 karakter, "
                                     "ilk 200 karakteri alındı.")),
        qPrintable(said));
    QVERIFY2(said.contains(
                 QStringLiteral("\u201CUZUN NOTLU\u201D (04.03.2025 10:00): Açıklama alanı 214 karakter, "
                                "ilk 200 karakteri alındı.")),
             qPrintable(said));
    QVERIFY2(said.contains(
                 QStringLiteral("\u201CGÜLEN YÜZ \U0001F600\u201D (07.03.2025 12:00): alınmadı, Ad Soyad "
                                "alanındaki \"\U0001F600\" karakteri kaydedilemez.")),
             qPrintable(said));
    QVERIFY2(said.contains(
                 QStringLiteral("\u201CÇAKIŞAN\u201D (04.03.2025 10:30): alınmadı. Randevu çakışıyor: Ayşe "
                                "bu saatte başka bir randevuda (MEVCUT, 04.03.2025 10:00 - 11:00).")),
             qPrintable(said));
    // The row that was there, the five imported ones and the deleted occurrence of the long series
    // make seven.
    QCOMPARE(f.count(), 7); // the long series' deleted occurrence is a row of its own
    // Every time on the book's clock, Istanbul's.
    auto at = [&](const char* caption) {
        // value(0) gives an empty row when the caption is not found, so the comparison fails
        // instead of reading past the end.
        return f
            .rows(QStringLiteral("SELECT \"START\", FINISH FROM RANDEVU WHERE CAPTION = ?"),
                  {QString::fromUtf8(caption)})
            .value(0);
    };
    const QDate tuesday(2025, 3, 4);
    QCOMPARE(at("UZUN NOTLU"), (db::Row{QDateTime(tuesday, QTime(10, 0)), QDateTime(tuesday, QTime(11, 0))}));
    // New York is still on winter time on 4 March, five hours behind UTC: 09:00 there is 14:00 UTC
    // and 17:00 in Istanbul.
    QCOMPARE(at("NEW YORK SAATİ"),
             (db::Row{QDateTime(tuesday, QTime(17, 0)), QDateTime(tuesday, QTime(18, 0))}));
    // A time without a zone is taken as the book's own clock, so 12:00 stays 12:00.
    QCOMPARE(at("YEREL SAAT"), (db::Row{QDateTime(tuesday.addDays(2), QTime(12, 0)),
                                        QDateTime(tuesday.addDays(2), QTime(13, 0))}));
    // The limit counts characters, not bytes. "Ç" takes two bytes in UTF-8, and 200 of them are
    // still kept.
    QCOMPARE(f.scalar(QStringLiteral("SELECT MESSAGE FROM RANDEVU WHERE CAPTION = 'UZUN NOTLU'")).toString(),
             QString(200, QChar(0x00C7)));
    // The file's single line feed is stored as carriage return and line feed, the form in which
    // the book keeps its notes.
    QCOMPARE(
        f.scalar(QStringLiteral("SELECT MESSAGE FROM RANDEVU WHERE CAPTION = 'HAFTALIK UTC'")).toString(),
        QStringLiteral("Birinci satır\r\nİkinci satır"));
    // The weekly series in UTC: each Wednesday at 10:00 in Istanbul.
    QList<Appointment> march;
    // Asks the store for single appointments, so both series are checked as a user sees them and
    // not by the text of their rules.
    QVERIFY(w.model().store().occurrences(QDate(2025, 3, 1), QDate(2025, 3, 31), &march));
    QList<QDateTime> weekly;
    for (const Appointment& e : march)
        if (e.caption == QLatin1String("HAFTALIK UTC"))
            weekly.append(e.start);
    QList<QDateTime> longSeries;
    for (const Appointment& e : march)
        if (e.caption == QStringLiteral("UZUN SERİ"))
            longSeries.append(e.start);
    // Three Mondays from 10 March less the excluded 17 March leave two. Cutting its note to size
    // has not disturbed the series.
    QCOMPARE(longSeries, (QList<QDateTime>{QDateTime(QDate(2025, 3, 10), QTime(16, 0)),
                                           QDateTime(QDate(2025, 3, 24), QTime(16, 0))}));
    // 07:00 UTC is 10:00 in Istanbul, three weeks running.
    QCOMPARE(weekly, (QList<QDateTime>{QDateTime(QDate(2025, 3, 5), QTime(10, 0)),
                                       QDateTime(QDate(2025, 3, 12), QTime(10, 0)),
                                       QDateTime(QDate(2025, 3, 19), QTime(10, 0))}));
}

// Writes the calendar in four file formats and looks for the spots where each can go wrong:
// quoting, a missing name and the kind of file.
void AppointmentWindow::fileExports() {
    AppointmentFixture f;
    seedPractitioners(f);
    // The name holds quotation marks and a semicolon, the two characters that would break a line
    // of the text export if written as they are.
    f.addEntryFormRow(1, kMonday, QTime(10, 0), QTime(11, 0), QStringLiteral("AYŞE \"ŞEN\"; YILMAZ"),
                      QStringLiteral("Ayşe"));
    // A row without caption, practitioner and options, as a sparse table may hold. The exports
    // name it after its ID, "Randevu 2".
    f.exec(QStringLiteral("INSERT INTO RANDEVU (ID, TYPE, \"START\", FINISH, ACTUALSTART, ACTUALFINISH) "
                          "VALUES (2, 0, ?, ?, ?, ?)"),
           {QDateTime(kMonday, QTime(12, 0)), QDateTime(kMonday, QTime(13, 0)), kMonday, kMonday});
    TStylesMainForm w(*f.dm);
    const QString dir = shotPath(QString());
    w.exportTo(QStringLiteral("Text"), dir + QStringLiteral("randevu.csv"));
    w.exportTo(QStringLiteral("Html"), dir + QStringLiteral("randevu.html"));
    w.exportTo(QStringLiteral("Xml"), dir + QStringLiteral("randevu.xml"));
    w.exportTo(QStringLiteral("Excel"), dir + QStringLiteral("randevu.xlsx"));
    QVERIFY(f.messages.entries().isEmpty());
    // Gives an empty result when a file is not there, so a missing export fails at the next
    // content check.
    auto read = [&](const QString& name) {
        QFile file(dir + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QString csv = QString::fromUtf8(read(QStringLiteral("randevu.csv")));
    // The semicolon separates the fields. A field that contains one is put in quotation marks, and
    // the marks inside it are doubled.
    QVERIFY(csv.contains(QStringLiteral("\"AYŞE \"\"ŞEN\"\"; YILMAZ\";03.03.2025 10:00;03.03.2025 11:00")));
    QVERIFY(csv.contains(QStringLiteral("\r\nRandevu 2;03.03.2025 12:00")));
    const QString html = QString::fromUtf8(read(QStringLiteral("randevu.html")));
    // The quotation marks are escaped in the HTML, while the Turkish letters stay as they are.
    QVERIFY(html.contains(QStringLiteral("<td>AYŞE &quot;ŞEN&quot;; YILMAZ</td>")));
    QVERIFY(html.contains(QStringLiteral("<td>Randevu 2</td>")));
    const QString xml = QString::fromUtf8(read(QStringLiteral("randevu.xml")));
    QVERIFY(xml.contains(QStringLiteral("<Konu>Randevu 2</Konu>")));
    // An xlsx file is a ZIP archive, and those begin with the letters PK. The check covers the
    // container, not the sheet inside.
    QVERIFY(read(QStringLiteral("randevu.xlsx")).startsWith("PK"));
    // An unwritable place says so.
    w.exportTo(QStringLiteral("Text"), QStringLiteral("/nonexistent/dir/x.csv"));
    // The failure reaches the user as one error message, and the window goes on working.
    QCOMPARE(f.messages.texts(testsupport::RecordingMessages::Kind::Error).size(), 1);
}

void AppointmentWindow::screenshots() {
    AppointmentFixture f;
    seedPractitioners(f);
    f.addCustomer(5, QStringLiteral("ŞÜKRÜ"), QStringLiteral("ÇELİK"), QStringLiteral("5551112233"));
    const QStringList names{"AYŞE YILMAZ", "MEHMET ÖZTÜRK", "ŞÜKRÜ ÇELİK", "İSMAİL GÜNEŞ", "ÇAĞLA KILIÇ"};
    const QDate today = QDate::currentDate();
    int id = 1;
    // Alternates between the practitioners: k = 0 gives Ayşe 09:00 to 10:00, k = 1 gives Fatma
    // 10:30 to 11:00. There are five names for six rows, so the last one starts the names again.
    for (int k = 0; k < 6; ++k)
        f.addEntryFormRow(id++, today, QTime(9 + k, k % 2 ? 30 : 0), QTime(10 + k, 0),
                          names[k % names.size()], k % 2 ? QStringLiteral("Fatma") : QStringLiteral("Ayşe"));
    TStylesMainForm w(*f.dm);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(ui::saveScreenshot(&w, shotPath(QStringLiteral("TStylesMainForm-day.png"))));
    w.action("Görünüm/Hafta")->trigger();
    w.action("Kaynaklar/Grupla/Kaynak")->trigger();
    w.action("Görünüm/Kontrol Kutusu")->trigger();
    QVERIFY(ui::saveScreenshot(&w, shotPath(QStringLiteral("TStylesMainForm-week-by-practitioner.png"))));
    // The calendar stands on the week by now. Narrowing the range to today makes the first
    // appointment shown one of those added above.
    QVERIFY(w.model().setRange(today, today));
    AppointmentEditor editor(*f.dm, w.model(), w.model().shown().first(), false, &w);
    // Set for the picture only; this editor is not saved, so the stored appointment stays a single
    // one.
    editor.setRecurrence(QStringLiteral("FREQ=WEEKLY;BYDAY=MO,TH;COUNT=10"));
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QVERIFY(ui::saveScreenshot(&editor, shotPath(QStringLiteral("AppointmentEditor.png"))));
    RecurrenceDialog recurrence(QStringLiteral("FREQ=WEEKLY;BYDAY=MO,TH;COUNT=10"), today);
    recurrence.show();
    // A rule handed to the dialog comes back word for word when nothing was changed, so opening
    // and confirming it cannot alter a series.
    QCOMPARE(recurrence.rule(), QStringLiteral("FREQ=WEEKLY;BYDAY=MO,TH;COUNT=10"));
    QVERIFY(ui::saveScreenshot(&recurrence, shotPath(QStringLiteral("RecurrenceDialog.png"))));
}

QTEST_MAIN(AppointmentWindow)
#include "tst_appointmentwindow.moc"
