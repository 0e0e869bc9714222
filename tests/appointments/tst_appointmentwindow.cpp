#include "AppointmentFixture.h"
#include "appointments/AppointmentEditor.h"
#include "appointments/Exports.h"
#include "appointments/Recurrence.h"
#include "appointments/TStylesMainForm.h"
#include "customers/Tfrmkartarama.h"
#include "ui/DateEdit.h"
#include "ui/Screenshot.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTimeEdit>
#include <QtTest>

#ifndef SCREENSHOT_DIR
#error "SCREENSHOT_DIR names the folder of the screenshots"
#endif

using namespace appointments;

namespace {
const QDate kMonday(2025, 3, 3);

// The events as shown over March, reduced to what a user sees of them.
QStringList shownOver(CalendarModel& model) {
    QList<Appointment> stored;
    if (!model.store().readAll(&stored))
        return {};
    QStringList out;
    for (const Appointment& e : expand(stored, QDate(2025, 3, 1), QDate(2025, 3, 31)))
        out.append(QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                       .arg(e.caption, e.start.toString(Qt::ISODate), e.finish.toString(Qt::ISODate),
                            e.resource, e.location, e.message)
                       .arg(e.allDay()));
    out.sort();
    return out;
}
} // namespace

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
    void findFreeTime();
    void weeklyRecurrenceExportAndImport();
    void fileExports();
    void screenshots();
};

void AppointmentWindow::opensWithItsDefaults() {
    AppointmentFixture f;
    seedPractitioners(f);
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
    QVERIFY(w.navigator()->isVisible());
    QVERIFY(!w.controlBox()->isVisible());
    QCOMPARE(w.splitter()->handleWidth(), 50);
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
        QVERIFY2(a, qPrintable(path));
        QCOMPARE(a->isChecked(), on);
    }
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
        QVERIFY(again.model().rules().allowOverlap);
        QVERIFY(again.action("Olaylar/Kesişim")->isChecked());
    }
    // The look of the control: each kind and style paints it anew.
    QCOMPARE(w.calendar().look(), LookKind::Standard);
    const QImage standard = w.calendar().grab().toImage();
    w.action("Dış Görünüm/Çeşit/Ultra Düz")->trigger();
    QCOMPARE(w.calendar().look(), LookKind::UltraFlat);
    QVERIFY(w.action("Dış Görünüm/Çeşit/Ultra Düz")->isChecked());
    QVERIFY(!w.action("Dış Görünüm/Çeşit/Standart")->isChecked());
    const QImage ultraFlat = w.calendar().grab().toImage();
    QVERIFY(ultraFlat != standard);
    w.action("Dış Görünüm/Stil/Sistem Renkleri")->trigger();
    QVERIFY(!w.calendar().styleOn(StylePart::Headers));
    QVERIFY(!w.action("Stiller/Başlıklar")->isChecked());
    QVERIFY(w.calendar().grab().toImage() != ultraFlat);
    w.action("Dış Görünüm/Stil/Renkli")->trigger();
    QVERIFY(w.calendar().styleOn(StylePart::Headers));
    // A row another desk adds shows in the count once the calendar reads again.
    f.addEntryFormRow(2, QDate::currentDate(), QTime(12, 0), QTime(13, 0), QStringLiteral("ALİ"),
                      QStringLiteral("Ayşe"));
    QVERIFY(w.model().reload());
    QTRY_COMPARE(w.statusLine()->text(), QStringLiteral("Görünen günlerde 2 randevu var"));
}

void AppointmentWindow::noResourceHidesTheResourcesMenu() {
    AppointmentFixture f;
    f.addPractitioner(1, QStringLiteral("Zehra"), QStringLiteral("False"));
    TStylesMainForm w(*f.dm);
    QVERIFY(!w.action("Kaynaklar")->isVisible());
    QVERIFY(!w.action("Olaylar/Kaynaklar Arasındaki Paylaşım")->isVisible());
    QVERIFY(w.calendar().shownResources().isEmpty());
}

void AppointmentWindow::doubleClickOpensTheEditor() {
    AppointmentFixture f;
    seedPractitioners(f);
    TStylesMainForm w(*f.dm);
    CalendarView& v = w.calendar();
    v.resize(900, 1200);
    const QDate today = QDate::currentDate();
    const QPoint slot = v.slotPoint(QDateTime(today, QTime(11, 0)), QStringLiteral("Fatma"));
    // What the editor showed, read inside it and checked once it closed (a failing check there
    // would leave the dialog open).
    QTime shownStart;
    QTime shownFinish;
    Qt::CheckState fatma = Qt::Unchecked;
    whenShown<AppointmentEditor>([&](AppointmentEditor* editor) {
        shownStart = editor->startTime()->time();
        shownFinish = editor->finishTime()->time();
        fatma = editor->resourceList()->item(1)->checkState();
        editor->nameField()->setText(QStringLiteral("YENİ MÜŞTERİ"));
        if (editor->save())
            editor->accept();
        else
            editor->done(QDialog::Rejected);
    });
    QTest::mouseClick(&v, Qt::LeftButton, {}, slot);
    QTest::mouseDClick(&v, Qt::LeftButton, {}, slot);
    QCOMPARE(shownStart, QTime(11, 0));
    QCOMPARE(shownFinish, QTime(11, 30));
    QCOMPARE(fatma, Qt::Checked);
    QCOMPARE(f.rows(QStringLiteral("SELECT CAPTION, \"START\", FINISH, RESOURCEID FROM RANDEVU")),
             (QList<db::Row>{{QStringLiteral("YENİ MÜŞTERİ"), QDateTime(today, QTime(11, 0)),
                              QDateTime(today, QTime(11, 30)), QByteArray("Fatma")}}));
    // A double click on the appointment opens it again; İptal without a change asks nothing.
    QString shownName;
    whenShown<AppointmentEditor>([&](AppointmentEditor* editor) {
        shownName = editor->nameField()->text();
        editor->reject();
    });
    QTest::mouseDClick(&v, Qt::LeftButton, {}, v.eventRect(1).center());
    QCOMPARE(shownName, QStringLiteral("YENİ MÜŞTERİ"));
    QVERIFY(f.messages.entries().isEmpty());
}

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
    f.dm->CustomerId = QStringLiteral("12");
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
    QCOMPARE(editor.locationField()->text(), QString());
    QVERIFY(editor.save());
    QCOMPARE(f.rows(QStringLiteral("SELECT CAPTION, LOCATION FROM RANDEVU WHERE ID = 1")),
             (QList<db::Row>{{QStringLiteral("ŞÜKRÜ ÇELİK"), QStringLiteral("5321112233")}}));
}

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
        editor.finishTime()->setTime(QTime(9, 0));
        QVERIFY(!editor.save());
        QCOMPARE(f.messages.last(), finishBeforeStartText());
        editor.finishTime()->setTime(QTime(12, 15));
        // A note longer than its column is refused by name, and kept on screen.
        editor.messageField()->setPlainText(QString(201, QLatin1Char('x')));
        QVERIFY(!editor.save());
        QVERIFY(
            f.messages.last().startsWith(QStringLiteral("\"Randevu Detay\" alanına en fazla 200 karakter")));
        QCOMPARE(editor.messageField()->toPlainText().size(), 201);
        editor.messageField()->clear();
        editor.stateList()->setCurrentIndex(int(ShowTimeAs::OutOfOffice));
        editor.labelList()->setCurrentIndex(1);
        editor.reminderBox()->setChecked(false);
        QVERIFY(editor.save());
        QCOMPARE(editor.outcome(), AppointmentEditor::Outcome::Saved);
    }
    QCOMPARE(
        f.rows(QStringLiteral("SELECT CAPTION, MESSAGE, FINISH, STATE, LABELCOLOR, OPTIONS FROM RANDEVU")),
        (QList<db::Row>{{QStringLiteral("AD"), QStringLiteral("Cilt bakımı"),
                         QDateTime(kMonday, QTime(12, 15)), 3, labelChoices()[1].stored, 0}}));
    {
        // All day: the finish is midnight after the end date; the times are ignored.
        AppointmentEditor editor(*f.dm, model, model.shown().first());
        editor.allDayBox()->setChecked(true);
        editor.finishDate()->setDate(kMonday.addDays(1));
        QVERIFY(editor.save());
    }
    QCOMPARE(f.times(1), (db::Row{QDateTime(kMonday, QTime(0, 0)), QDateTime(kMonday.addDays(2), QTime(0, 0)),
                                  kMonday, kMonday.addDays(1)}));
    {
        // A weekly pattern from the recurrence rule; "Sil" on an unchanged occurrence asks which.
        AppointmentEditor editor(*f.dm, model, model.shown().first());
        editor.allDayBox()->setChecked(false);
        editor.startTime()->setTime(QTime(9, 0));
        editor.finishDate()->setDate(kMonday);
        editor.finishTime()->setTime(QTime(9, 45));
        editor.setRecurrence(QStringLiteral("FREQ=WEEKLY;BYDAY=MO;COUNT=3"));
        QCOMPARE(editor.recurrenceLabel()->text(), QStringLiteral("Her hafta Pazartesi, 3 kez"));
        QVERIFY(editor.save());
    }
    QCOMPARE(f.scalar(QStringLiteral("SELECT TYPE FROM RANDEVU WHERE ID = 1")).toInt(),
             int(EventType::Pattern));
    QVERIFY(model.setRange(kMonday, kMonday.addDays(20)));
    QCOMPARE(model.shown().size(), 3);
    {
        AppointmentEditor editor(*f.dm, model, model.shown()[1]);
        f.messages.answerNext(Messages::Answer::Yes); // this occurrence only
        editor.remove();
        QCOMPARE(editor.outcome(), AppointmentEditor::Outcome::Deleted);
    }
    QCOMPARE(model.shown().size(), 2);
    {
        AppointmentEditor editor(*f.dm, model, model.shown()[1]);
        editor.nameField()->setText(QStringLiteral("DEĞİŞTİ"));
        editor.nameField()->textEdited(QStringLiteral("DEĞİŞTİ"));
        f.messages.answerNext(false); // a changed event: No keeps the dialog
        editor.remove();
        QCOMPARE(f.messages.last(), deleteChangedQuestion());
        QCOMPARE(editor.outcome(), AppointmentEditor::Outcome::Unchanged);
        f.messages.answerNext(true);
        f.messages.answerNext(Messages::Answer::No); // the whole series
        editor.remove();
    }
    QCOMPARE(f.count(), 0);
}

void AppointmentWindow::seriesChangedFromAnOccurrence() {
    AppointmentFixture f;
    seedPractitioners(f);
    CalendarModel model(f.dm->database());
    QVERIFY(model.loadResources());
    QVERIFY(model.setRange(kMonday, kMonday.addDays(27)));
    Appointment p;
    p.type = EventType::Pattern;
    p.caption = QStringLiteral("SERİ");
    p.resource = QStringLiteral("Ayşe");
    p.start = QDateTime(kMonday, QTime(10, 0));
    p.finish = QDateTime(kMonday, QTime(11, 0));
    p.recurrence = QStringLiteral("FREQ=WEEKLY;BYDAY=MO;COUNT=4");
    QVERIFY(model.create(&p));
    QVERIFY(model.remove(model.shown()[3])); // one occurrence dropped, numbered by this pattern
    QCOMPARE(model.shown().size(), 3);
    {
        // From the second occurrence: a new pattern at 14:00 for the whole series.
        AppointmentEditor editor(*f.dm, model, model.shown()[1]);
        QCOMPARE(editor.recurrenceLabel()->text(), QStringLiteral("Her hafta Pazartesi, 4 kez"));
        editor.startTime()->setTime(QTime(14, 0));
        editor.finishTime()->setTime(QTime(15, 0));
        editor.setRecurrence(QStringLiteral("FREQ=WEEKLY;BYDAY=MO,WE;COUNT=6"));
        QVERIFY(editor.save());
    }
    QCOMPARE(f.count(), 1); // the pattern alone: its old exceptions went with the old pattern
    QCOMPARE(model.shown().size(), 6);
    QCOMPARE(model.shown().first().start, QDateTime(kMonday, QTime(14, 0)));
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
        AppointmentEditor editor(*f.dm, model, e);
        QCOMPARE(editor.resourceList()->count(), 2);
        editor.resourceList()->item(1)->setCheckState(Qt::Checked);
        QCOMPARE(editor.resourceList()->item(0)->checkState(), Qt::Unchecked);
        QCOMPARE(editor.current().resource, QStringLiteral("Fatma"));
    }
    {
        AppointmentEditor editor(*f.dm, model, e, true);
        editor.resourceList()->item(1)->setCheckState(Qt::Checked);
        QCOMPARE(editor.current().resource, QStringLiteral("Ayşe\nFatma"));
    }
}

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
    for (const bool yes : {false, true}) {
        AppointmentEditor editor(*f.dm, model, e);
        QTest::keyClicks(editor.nameField(), QStringLiteral("YENI"));
        f.messages.answerNext(yes ? Messages::Answer::Yes : Messages::Answer::No);
        editor.reject();
        QCOMPARE(f.messages.last(), saveChangesQuestion());
        QCOMPARE(f.count(), yes ? 1 : 0);
    }
}

void AppointmentWindow::findFreeTime() {
    AppointmentFixture f;
    seedPractitioners(f);
    f.addEntryFormRow(1, kMonday, QTime(10, 0), QTime(11, 0), QStringLiteral("BİR"), QStringLiteral("Ayşe"));
    f.addEntryFormRow(2, kMonday, QTime(11, 0), QTime(12, 30), QStringLiteral("İKİ"), QStringLiteral("Ayşe"));
    CalendarModel model(f.dm->database());
    QVERIFY(model.loadResources());
    Appointment e;
    e.start = QDateTime(kMonday, QTime(10, 0));
    e.finish = QDateTime(kMonday, QTime(11, 0));
    e.resource = QStringLiteral("Ayşe");
    AppointmentEditor editor(*f.dm, model, e);
    editor.findFreeTime();
    QCOMPARE(editor.startTime()->time(), QTime(12, 30));
    QCOMPARE(editor.finishTime()->time(), QTime(13, 30));
    // Rules: the working day ends at 18:00; a long event goes to the next morning.
    Appointment longOne = e;
    longOne.finish = e.start.addSecs(9 * 3600);
    QList<Appointment> others;
    QCOMPARE(appointments::findFreeTime(longOne, others, QDateTime(kMonday, QTime(10, 0)),
                                        QDateTime(kMonday.addDays(5), QTime(0, 0)), 30, QTime(8, 0),
                                        QTime(18, 0)),
             QDateTime(kMonday.addDays(1), QTime(8, 0)));
    longOne.finish = e.start.addSecs(11 * 3600);
    QVERIFY(!appointments::findFreeTime(longOne, others, e.start, QDateTime(kMonday.addDays(5), QTime(0, 0)),
                                        30, QTime(8, 0), QTime(18, 0))
                 .isValid());
}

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
    QCOMPARE(model.shown().size(), 5);
    // Exceptions: the second Monday moves to 15:00, the third is dropped.
    Appointment second = model.shown()[2];
    QCOMPARE(second.recurrenceIndex, 1);
    Appointment moved = second;
    moved.start = second.start.addSecs(5 * 3600);
    moved.finish = second.finish.addSecs(5 * 3600);
    QVERIFY(model.change(second, moved));
    for (const Appointment& e : model.shown())
        if (e.type == EventType::Occurrence && e.recurrenceIndex == 2)
            QVERIFY(model.remove(e));
    const QStringList before = shownOver(model);
    QCOMPARE(before.size(), 4);

    const QString path = shotPath(QStringLiteral("roundtrip.ics"));
    w.exportTo(QStringLiteral("iCalendar"), path);
    QVERIFY(f.messages.entries().isEmpty());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray ics = file.readAll();
    QVERIFY(ics.contains("RRULE:FREQ=WEEKLY;COUNT=4;BYDAY=MO"));
    // In UTC: 10:00 in Istanbul is 07:00 UTC.
    QVERIFY(ics.contains("EXDATE:20250317T070000Z"));
    QVERIFY(ics.contains("RECURRENCE-ID:20250310T070000Z"));
    // The UIDs are kept in SYNCIDFIELD, which links the file's events to the rows.
    QCOMPARE(f.count(QStringLiteral("SYNCIDFIELD IS NOT NULL")), 2);

    // Into an empty book: the same events.
    AppointmentFixture g;
    seedPractitioners(g);
    TStylesMainForm other(*g.dm);
    other.importCalendar(path);
    QCOMPARE(g.messages.last(), QStringLiteral("2 randevu eklendi, 0 randevu güncellendi."));
    QCOMPARE(shownOver(other.model()), before);
    // Into the same book again: the rows are found by their UID and written over, nothing doubles.
    w.importCalendar(path);
    QCOMPARE(f.messages.last(), QStringLiteral("0 randevu eklendi, 2 randevu güncellendi."));
    QCOMPARE(shownOver(model), before);
    QCOMPARE(f.count(), 4);
    // A file that is no calendar is refused with a message.
    QFile bad(shotPath(QStringLiteral("bad.ics")));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("bu bir takvim değil");
    bad.close();
    g.messages.clear();
    other.importCalendar(bad.fileName());
    QCOMPARE(g.messages.texts(testsupport::RecordingMessages::Kind::Error).size(), 1);
}

void AppointmentWindow::fileExports() {
    AppointmentFixture f;
    seedPractitioners(f);
    f.addEntryFormRow(1, kMonday, QTime(10, 0), QTime(11, 0), QStringLiteral("AYŞE \"ŞEN\"; YILMAZ"),
                      QStringLiteral("Ayşe"));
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
    auto read = [&](const QString& name) {
        QFile file(dir + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QString csv = QString::fromUtf8(read(QStringLiteral("randevu.csv")));
    QVERIFY(csv.contains(QStringLiteral("\"AYŞE \"\"ŞEN\"\"; YILMAZ\";03.03.2025 10:00;03.03.2025 11:00")));
    QVERIFY(csv.contains(QStringLiteral("\r\nRandevu 2;03.03.2025 12:00")));
    const QString html = QString::fromUtf8(read(QStringLiteral("randevu.html")));
    QVERIFY(html.contains(QStringLiteral("<td>AYŞE &quot;ŞEN&quot;; YILMAZ</td>")));
    QVERIFY(html.contains(QStringLiteral("<td>Randevu 2</td>")));
    const QString xml = QString::fromUtf8(read(QStringLiteral("randevu.xml")));
    QVERIFY(xml.contains(QStringLiteral("<Konu>Randevu 2</Konu>")));
    QVERIFY(read(QStringLiteral("randevu.xlsx")).startsWith("PK"));
    // An unwritable place says so.
    w.exportTo(QStringLiteral("Text"), QStringLiteral("/nonexistent/dir/x.csv"));
    QCOMPARE(f.messages.texts(testsupport::RecordingMessages::Kind::Error).size(), 1);
}

void AppointmentWindow::screenshots() {
    AppointmentFixture f;
    seedPractitioners(f);
    f.addCustomer(5, QStringLiteral("ŞÜKRÜ"), QStringLiteral("ÇELİK"), QStringLiteral("5551112233"));
    const QStringList names{"AYŞE YILMAZ", "MEHMET ÖZTÜRK", "ŞÜKRÜ ÇELİK", "İSMAİL GÜNEŞ", "ÇAĞLA KILIÇ"};
    const QDate today = QDate::currentDate();
    int id = 1;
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
    QVERIFY(w.model().setRange(today, today));
    AppointmentEditor editor(*f.dm, w.model(), w.model().shown().first(), false, &w);
    editor.setRecurrence(QStringLiteral("FREQ=WEEKLY;BYDAY=MO,TH;COUNT=10"));
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QVERIFY(ui::saveScreenshot(&editor, shotPath(QStringLiteral("AppointmentEditor.png"))));
    RecurrenceDialog recurrence(QStringLiteral("FREQ=WEEKLY;BYDAY=MO,TH;COUNT=10"), today);
    recurrence.show();
    QCOMPARE(recurrence.rule(), QStringLiteral("FREQ=WEEKLY;BYDAY=MO,TH;COUNT=10"));
    QVERIFY(ui::saveScreenshot(&recurrence, shotPath(QStringLiteral("RecurrenceDialog.png"))));
}

QTEST_MAIN(AppointmentWindow)
#include "tst_appointmentwindow.moc"
