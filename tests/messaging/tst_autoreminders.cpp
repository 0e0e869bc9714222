#include "MessagingFixture.h"
#include "app/Tfrmmain.h"
#include "appointments/AppointmentStore.h"
#include "messaging/AutoReminders.h"
#include "messaging/OccasionRules.h"
#include "messaging/Outbox.h"
#include "messaging/OutboxStore.h"
#include "messaging/SmsStore.h"
#include "messaging/Tfrmtaksitsms.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

using namespace messaging;
using namespace messaging::outbox;

namespace {
QString u(const char* s) {
    return QString::fromUtf8(s);
}

// Runs one look of the reminders at the given time and waits for its note (none: it did not run).
std::optional<QString> lookAt(AutoReminders& r, const QDateTime& at) {
    r.now = [at] { return at; };
    QSignalSpy noted(&r, &AutoReminders::noted);
    r.check();
    if (noted.isEmpty() && !noted.wait(10000))
        return std::nullopt;
    return noted.first().first().toString();
}

// Waits until nothing of the automatic passes waits or is in flight.
bool allSent(MessagingFixture& f) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 15000) {
        if (f.scalar(u("SELECT COUNT(*) FROM LAV_SMS WHERE DURUM IN (?, ?)"),
                     {stateText(State::Waiting), stateText(State::Sending)})
                .toInt() == 0)
            return true;
        QTest::qWait(20);
    }
    return false;
}

// The requests to the number.
int postsTo(MessagingFixture& f, const QString& number) {
    int n = 0;
    for (const auto& r : f.gateway.requests())
        n += r.body.contains("<Number>" + number.toLatin1() + "</Number>") ? 1 : 0;
    return n;
}

// A second workstation's data module on the same database file.
struct OtherDesk {
    explicit OtherDesk(MessagingFixture& f)
        : settings(testsupport::scratchDir() + u("/otomatik-masa2.ini")), dm(settings, messages) {
        settings.setDatabasePath(f.path);
        settings.setValue(u("istasyon/ad"), u("MASA-2"));
        settings.setValue(u("sms/cmfcell"), f.gateway.host());
        settings.setValue(u("hatirlatma/otomatik"), u("true"));
        QString error;
        if (!dm.open(&error))
            qFatal("%s", qPrintable(error));
        dm.InstitutionCode = u("7");
        dm.refreshInstitution();
    }
    Settings settings;
    testsupport::RecordingMessages messages;
    Tdm dm;
};
} // namespace

// The reminders that send themselves: at the set hour, the next day's appointments as the calendar
// shows them (a series' occurrence included), once per appointment and day, whichever run or
// workstation queued them first.
class AutoRemindersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void atTheirHourOnce();
    void notTwiceAfterTheDesk();
    void offUnlessTurnedOn();
    void mainWindowShowsTheNote();
};

void AutoRemindersTest::atTheirHourOnce() {
    MessagingFixture f;
    f.addAccount(u("CMFCELL"));
    f.settings->setValue(u("hatirlatma/otomatik"), u("true"));
    const QDate today = QDate::currentDate();
    const QDate tomorrow = reminderDate(today);
    f.addAppointment(1, tomorrow, u("AYŞE ÇELİK"), u("0542 111 11 11"), u("255"));
    f.addAppointment(2, tomorrow, u("ETİKETSİZ"), u("5422222222"), QString());
    f.addAppointment(3, tomorrow, u("SABİT HAT"), u("0312 444 55 66"), u("255"));
    f.addAppointment(4, today, u("BUGÜNKÜ"), u("5424444444"), u("255"));
    // A weekly series whose occurrence falls on tomorrow.
    appointments::AppointmentStore calendar(f.dm->database());
    appointments::Appointment series;
    series.type = appointments::EventType::Pattern;
    series.caption = u("HAFTALIK BAKIM");
    series.location = u("5423333333");
    series.labelColor = u("255");
    series.start = QDateTime(tomorrow.addDays(-14), QTime(11, 0));
    series.finish = series.start.addSecs(3600);
    series.recurrence = u("FREQ=WEEKLY;COUNT=5");
    QVERIFY(calendar.insert(&series));

    AutoReminders reminders(*f.dm);
    // Before the hour: nothing.
    reminders.now = [&] { return QDateTime(today, QTime(17, 59)); };
    reminders.check();
    QTest::qWait(300);
    QCOMPARE(f.scalar(u("SELECT COUNT(*) FROM LAV_SMS_GONDERIM")).toInt(), 0);
    // At the hour: tomorrow's two reminders; the landline is named.
    const std::optional<QString> note = lookAt(reminders, QDateTime(today, QTime(18, 0)));
    QVERIFY(note);
    QCOMPARE(*note, AutoReminders::queuedNote(tomorrow, 2, 1, QTime(18, 0)));
    QVERIFY(allSent(f));
    QCOMPARE(f.gateway.count(), 2);
    QCOMPARE(postsTo(f, u("5421111111")), 1);
    QCOMPARE(postsTo(f, u("5423333333")), 1);
    const QByteArray text =
        reminderText(u("AYŞE ÇELİK"), tomorrow, u("Lavinta Güzellik")).toUtf8(); // as it goes, unfolded
    QVERIFY(f.gateway.requests().first().body.contains(text) ||
            f.gateway.requests().last().body.contains(text));
    QCOMPARE(f.scalar(u("SELECT EKRAN FROM LAV_SMS_GONDERIM")).toString(), automaticScreen());
    // Later the same day: not again.
    reminders.now = [&] { return QDateTime(today, QTime(18, 5)); };
    reminders.check();
    QTest::qWait(300);
    QCOMPARE(f.scalar(u("SELECT COUNT(*) FROM LAV_SMS_GONDERIM")).toInt(), 1);

    // The program started again in the evening: only the appointment booked since goes.
    f.addAppointment(10, tomorrow, u("YENİ RANDEVU"), u("5425555555"), u("255"));
    AutoReminders again(*f.dm);
    QCOMPARE(lookAt(again, QDateTime(today, QTime(19, 30))).value_or(QString()),
             AutoReminders::queuedNote(tomorrow, 1, 1, QTime(18, 0)));
    QVERIFY(allSent(f));
    QCOMPARE(f.gateway.count(), 3);
    QCOMPARE(postsTo(f, u("5425555555")), 1);

    // Another workstation set the same way (it was given the password once): nothing left to remind.
    OtherDesk other(f);
    std::optional<SmsAccount> account;
    bool calledOff = false;
    QVERIFY(readFirstAccount(other.dm.database(), account));
    QVERIFY(accountPassword(
        other.dm.database(), other.dm.secrets(), *account,
        [](const QString&) { return std::optional<QString>(u("gizli")); }, &calledOff));
    QVERIFY(!calledOff);
    AutoReminders theirs(other.dm);
    QCOMPARE(lookAt(theirs, QDateTime(today, QTime(18, 0))).value_or(QString()),
             AutoReminders::queuedNote(tomorrow, 0, 1, QTime(18, 0)));
    QTest::qWait(200);
    QCOMPARE(f.gateway.count(), 3);
    QCOMPARE(f.scalar(u("SELECT COUNT(*) FROM LAV_SMS_HATIRLATMA")).toInt(), 3);
}

// Reminders the desk sent from the reminder list are not sent again by the automatic run.
void AutoRemindersTest::notTwiceAfterTheDesk() {
    MessagingFixture f;
    f.addAccount(u("CMFCELL"));
    f.settings->setValue(u("hatirlatma/otomatik"), u("true"));
    const QDate today = QDate::currentDate();
    const QDate tomorrow = reminderDate(today);
    f.addAppointment(1, tomorrow, u("AYŞE ÇELİK"), u("5421111111"), u("255"));
    f.addAppointment(2, tomorrow, u("ŞULE ÖZ"), u("5422222222"), u("255"));
    {
        Tfrmtaksitsms screen(*f.dm);
        screen.today = today;
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QVERIFY(screen.model()->setData(screen.model()->index(1, 0), Qt::Unchecked, Qt::CheckStateRole));
        f.messages.answerNext(true);
        screen.send();
    }
    QCOMPARE(f.gateway.count(), 1);
    AutoReminders reminders(*f.dm);
    QCOMPARE(lookAt(reminders, QDateTime(today, QTime(18, 0))).value_or(QString()),
             AutoReminders::queuedNote(tomorrow, 1, 0, QTime(18, 0)));
    QVERIFY(allSent(f));
    QCOMPARE(postsTo(f, u("5421111111")), 1);
    QCOMPARE(postsTo(f, u("5422222222")), 1);
}

// Off by default; the reminder list's box turns it on for this workstation.
void AutoRemindersTest::offUnlessTurnedOn() {
    MessagingFixture f;
    f.addAccount(u("CMFCELL"));
    const QDate today = QDate::currentDate();
    f.addAppointment(1, reminderDate(today), u("AYŞE ÇELİK"), u("5421111111"), u("255"));
    AutoReminders reminders(*f.dm);
    reminders.now = [&] { return QDateTime(today, QTime(20, 0)); };
    reminders.check();
    QTest::qWait(300);
    QCOMPARE(f.scalar(u("SELECT COUNT(*) FROM LAV_SMS_GONDERIM")).toInt(), 0);
    {
        Tfrmtaksitsms screen(*f.dm);
        QVERIFY(!screen.automatic()->isChecked());
        QVERIFY(screen.automatic()->text().contains(u("18:00")));
        screen.automatic()->setChecked(true);
    }
    QVERIFY(f.settings->autoReminders());
    QVERIFY(lookAt(reminders, QDateTime(today, QTime(20, 0))));
    QVERIFY(allSent(f));
    QCOMPARE(f.gateway.count(), 1);
    // Without a password on this workstation nothing is queued, and the note says why.
    MessagingFixture g;
    g.settings->setValue(u("hatirlatma/otomatik"), u("true"));
    g.exec(u(
        "INSERT INTO SMSCONNECT (SIRA, KULLANICI, CLIENT, ORGIN) VALUES (1, 'lavuser', 'BAYI9', 'CMFCELL')"));
    AutoReminders none(*g.dm);
    QVERIFY(lookAt(none, QDateTime(today, QTime(18, 0))).value_or(QString()).contains(u("parolası")));
    QCOMPARE(g.scalar(u("SELECT COUNT(*) FROM LAV_SMS_GONDERIM")).toInt(), 0);
}

// The main window starts the outbox after the login and shows in its status bar what the automatic
// reminders queued.
void AutoRemindersTest::mainWindowShowsTheNote() {
    MessagingFixture f;
    f.addAccount(u("CMFCELL"));
    f.settings->setValue(u("hatirlatma/otomatik"), u("true"));
    f.settings->setValue(u("hatirlatma/saat"), u("00:00")); // the hour has come whenever this runs
    const QDate tomorrow = reminderDate(QDate::currentDate());
    f.addAppointment(1, tomorrow, u("AYŞE ÇELİK"), u("5421111111"), u("255"));
    Tfrmmain window(*f.dm);
    window.setLoginRunner([](Tdm& dm, QWidget*) { dm.InstitutionCode = u("7"); });
    window.show();
    QTRY_VERIFY(!window.smsNote()->text().isEmpty());
    QCOMPARE(window.smsNote()->text(), AutoReminders::queuedNote(tomorrow, 1, 0, QTime(0, 0)));
    QVERIFY(allSent(f));
    QCOMPARE(postsTo(f, u("5421111111")), 1);
}

QTEST_MAIN(AutoRemindersTest)
#include "tst_autoreminders.moc"
