/*
 * Checks the SMS work list and the occasion list by filling cards and appointments into a
 * database, asking for a rebuild, and reading the result back through the store or by plain SQL. A
 * rebuild replaces the list of one named workstation, which is why the calls carry a name such as
 * MASA-1. Tests start from a MessagingFixture of their own, so they share no rows. The day-count
 * test is the exception: its data rows reuse one fixture, as it holds 734 cards that a rebuild
 * only reads.
 */
#include "MessagingFixture.h"
#include "appointments/AppointmentStore.h"
#include "appointments/Recurrence.h"
#include "messaging/SmsStore.h"
#include "messaging/WorkListModel.h"

#include <QAbstractItemModelTester>

#include <QtTest>

using namespace messaging;

namespace {
QString u(const char* s) {
    return QString::fromUtf8(s);
}
// Reads the list in one page of up to 100000 rows, so a longer list would come back cut. A failed
// read aborts through qFatal because QVERIFY returns without a value and cannot be used in a
// function that returns one.
QList<WorkRow> all(WorkListStore& store) {
    QList<WorkRow> rows;
    if (!store.page(0, 100000, rows))
        qFatal("page");
    return rows;
}
} // namespace

class SmsStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstAccount();
    void bulkList();
    void workstationsApart();
    void listInPages();
    void reminders();
    void remindersOfASeries_data();
    void remindersOfASeries();
    void occasionLists();
    void occasionDaysAsTheRule_data();
    void occasionDaysAsTheRule();
    // QtTest calls this once after the last test function, so the shared database is released
    // before the test object itself goes.
    void cleanupTestCase() { m_dates.reset(); }

private:
    // Stays null until the first data row of occasionDaysAsTheRule fills it; the later rows find
    // it set and skip the inserts.
    std::unique_ptr<MessagingFixture> m_dates; // customers born on every day of a leap and a plain year
};

void SmsStore::firstAccount() {
    MessagingFixture f;
    std::optional<SmsAccount> a;
    // With no account stored the call still succeeds and leaves the optional empty: the return
    // value tells of the read, the optional of whether an account was found.
    QVERIFY(readFirstAccount(f.dm->database(), a));
    QVERIFY(!a);
    // The accounts go in as 5 and then 2, so getting 2 back shows that the lowest number wins and
    // not the first one inserted.
    f.addAccount(u("Kaynak Sms"), 5);
    f.addAccount(u("CMFCELL"), 2);
    QVERIFY(readFirstAccount(f.dm->database(), a));
    QVERIFY(a);
    QCOMPARE(a->number, 2);
    QCOMPARE(a->type, u("CMFCELL"));
    QCOMPARE(a->password, u("gizli"));
}

void SmsStore::bulkList() {
    MessagingFixture f;
    // The cards are inserted out of order. The list must come back as 10, 30, 40, which is neither
    // the insertion order nor the alphabetical one (AYŞE, İPEK, ŞULE).
    f.addCustomer(30, u("ŞULE"), u("ÖZ"), u("5423333333"));
    f.addCustomer(10, u("AYŞE"), u("ÇELİK"), u("5421111111"));
    f.addCustomer(20, u("ALİ"), QString(), u("5422222222")); // no last name: not in the list
    f.addCustomer(40, u("İPEK"), u("GÜL"), QString());       // no number: in the list
    WorkListStore store(f.dm->database(), u("MASA-1"));
    int n = 0;
    QVERIFY(store.rebuildFromCustomers(&n));
    QCOMPARE(n, 3);
    const QList<WorkRow> rows = all(store);
    QCOMPARE(rows.size(), 3);
    // sira is the position in the list, counted from 1 without gaps, while uyeno carries the
    // customer's own number as text. Later calls such as setTicked take the position.
    QCOMPARE(rows.at(0).sira, 1);
    QCOMPARE(rows.at(0).uyeno, u("10"));
    QCOMPARE(rows.at(0).ad, u("AYŞE"));
    QCOMPARE(rows.at(0).soyad, u("ÇELİK"));
    QCOMPARE(rows.at(1).uyeno, u("30"));
    QCOMPARE(rows.at(2).uyeno, u("40"));
    QVERIFY(rows.at(2).ceptel.isEmpty());
    QVERIFY(rows.at(0).ticked && rows.at(1).ticked && rows.at(2).ticked);

    QVERIFY(store.setTicked({2}, false));
    QList<SmsRecipient> ticked;
    QVERIFY(store.ticked(ticked));
    // Rows 1 and 3 remain. Row 3 is the customer without a number, so ticked() does not filter on
    // the number and its callers can meet an empty one.
    QCOMPARE(ticked.size(), 2);
    QCOMPARE(ticked.at(0).number, u("5421111111"));
    QCOMPARE(ticked.at(1).row, 3);
    // The tick is stored as text: a boolean QVariant would turn into lower-case "false" and fail
    // this comparison.
    QCOMPARE(f.scalar(u("SELECT SMS FROM TEMPSMS WHERE SIRA = 2")).toString(), u("False"));

    qint64 added = 0;
    QVERIFY(store.addNumber(u("5559998877"), &added));
    // A number added by hand goes after the last row, here position 4 behind three customers, and
    // starts out ticked like the rebuilt rows.
    QCOMPARE(added, 4);
    QVERIFY(store.ticked(ticked));
    QCOMPARE(ticked.last().number, u("5559998877"));

    // Runs and gaps: exactly the rows named change, in any order and with repeats.
    for (int i = 5; i <= 9; ++i)
        QVERIFY(store.addNumber(QString::number(5550000000LL + i)));
    // Sorted and without the repeated 3, the request is 1, 3-4 and 7-9. Row 2 was unticked
    // earlier, so of the nine rows only 5 and 6, the gap between two runs, keep their tick.
    QVERIFY(store.setTicked({7, 1, 3, 4, 9, 3, 8}, false));
    // The same list variable is passed again and again; ticked() replaces its contents, or the
    // rows of earlier calls would show up in the comparison.
    QVERIFY(store.ticked(ticked));
    QList<qint64> left;
    for (const SmsRecipient& r : ticked)
        left << r.row;
    QCOMPARE(left, (QList<qint64>{5, 6}));
    // Row 6 is ticked already and must simply stay so, while 2, 4 and 8 are turned on again and 5,
    // which is not named, keeps its state.
    QVERIFY(store.setTicked({4, 2, 6, 8}, true));
    QVERIFY(store.ticked(ticked));
    left.clear();
    for (const SmsRecipient& r : ticked)
        left << r.row;
    QCOMPARE(left, (QList<qint64>{2, 4, 5, 6, 8}));

    QList<WorkRow> page;
    // The first argument is how many rows to skip and the second how many to read: skipping 1 and
    // reading 2 gives the rows at positions 2 and 3.
    QVERIFY(store.page(1, 2, page));
    QCOMPARE(page.size(), 2);
    QCOMPARE(page.first().sira, 2);
}

void SmsStore::workstationsApart() {
    MessagingFixture f;
    f.addCustomer(1, u("AYŞE"), u("ÇELİK"), u("5421111111"));
    f.addCustomer(2, u("ŞULE"), u("ÖZ"), u("5422222222"));
    // The two stores differ in workstation name and in database handle, so the checks below cover
    // rows written through one handle while the other has its own list.
    WorkListStore one(f.dm->database(), u("MASA-1"));
    WorkListStore two(f.other(), u("MASA-2"));
    QVERIFY(one.rebuildFromCustomers());
    f.addAppointment(1, QDate(2025, 6, 2), u("AYŞE ÇELİK"), u("5421111111"), u("536870912"));
    // The desks hold different kinds of list, two customers against one reminder, so a mix-up
    // shows in the counts as well as in the message text.
    QVERIFY(two.rebuildReminders(QDate(2025, 6, 2), u("Lavinta")));

    QCOMPARE(all(one).size(), 2);
    QCOMPARE(all(two).size(), 1);
    QList<SmsRecipient> t1, t2;
    QVERIFY(one.ticked(t1) && two.ticked(t2));
    QCOMPARE(t1.size(), 2);
    QCOMPARE(t2.size(), 1);
    QVERIFY(t2.first().text.startsWith(u("Sayın AYŞE ÇELİK")));

    QVERIFY(two.setTicked({1}, false)); // the other desk's row 1 stays ticked
    QVERIFY(one.ticked(t1));
    QCOMPARE(t1.size(), 2);
    QVERIFY(one.clear());
    QCOMPARE(all(one).size(), 0);
    QCOMPARE(all(two).size(), 1);

    QVERIFY(rebuildOccasionList(f.dm->database(), u("MASA-1"), occasionKind(Occasion::Birthday),
                                QDate(2025, 1, 1)));
    QVERIFY(rebuildOccasionList(f.other(), u("MASA-2"), occasionKind(Occasion::Birthday), QDate(2025, 1, 1)));
    QVERIFY(clearOccasionList(f.dm->database(), u("MASA-1")));
    // Each desk's rebuild listed both customers, four rows in all. The first count shows that the
    // rows of MASA-2 survived the clearing, the second that none of MASA-1 were left.
    QCOMPARE(f.scalar(u("SELECT COUNT(*) FROM TEMPKART WHERE LAV_MASA = 'MASA-2'")).toInt(), 2);
    QCOMPARE(f.scalar(u("SELECT COUNT(*) FROM TEMPKART")).toInt(), 2);
}

void SmsStore::listInPages() {
    MessagingFixture f;
    const db::Outcome o = db::runUnit(f.dm->database(), [](db::Work& w) {
        // The phone number is a 5 followed by the counter padded to nine digits, so card 1200 gets
        // 5000001200 and the last row can be recognised further down.
        for (int i = 1; i <= 1200; ++i)
            w.exec(u("INSERT INTO KART (SIRA, CARIKODU, ADI, SOYADI, EVCEP) VALUES (?, ?, 'AD', 'SOYAD', ?)"),
                   {double(i), i, QStringLiteral("5%1").arg(i, 9, 10, QLatin1Char('0'))});
    });
    QVERIFY(o);
    WorkListStore store(f.dm->database(), u("MASA-1"));
    int n = 0;
    QVERIFY(store.rebuildFromCustomers(&n));
    WorkListModel model(
        store, f.messages,
        {{WorkListModel::Column::Tick, QString()}, {WorkListModel::Column::Ceptel, u("Cep Tel")}});
    QVERIFY(model.reload());
    QCOMPARE(model.total(), 1200);
    QCOMPARE(model.rowCount(), WorkListModel::kPage); // read in pages as the grid scrolls
    // Attached before the remaining pages are read, so that it checks the row insertions they
    // announce. It can call fetchMore itself while probing, hence the first-page row count is
    // compared before it exists.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    while (model.canFetchMore({}))
        model.fetchMore({});
    QCOMPARE(model.rowCount(), 1200);
    QVERIFY(!model.canFetchMore({}));
    QCOMPARE(model.index(1199, 1).data().toString(), u("5000001200"));
    // Index 1100 is list position 1101. The change has to reach the store and not just the model,
    // as the store's own count below drops from 1200 to 1199.
    QVERIFY(model.setData(model.index(1100, 0), Qt::Unchecked, Qt::CheckStateRole));
    QCOMPARE(model.index(1100, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QList<SmsRecipient> ticked;
    QVERIFY(store.ticked(ticked)); // the rows not yet scrolled to are sent as well
    QCOMPARE(ticked.size(), 1199);
}

void SmsStore::reminders() {
    MessagingFixture f;
    const QDate day(2025, 6, 2);
    // The spaces around the number are deliberate: the list must hold it trimmed. The last
    // argument comes back in the row's grubu.
    f.addAppointment(1, day, u("AYŞE ÇELİK"), u(" 5421111111 "), u("536870912"), u("Lazer 3. seans"));
    f.addAppointment(2, day, u("LABELSİZ"), u("5422222222"), QString());
    f.addAppointment(3, day, u("BOŞ ETİKET"), u("5422222222"), u(""));
    f.addAppointment(4, day.addDays(1), u("ERTESİ GÜN"), u("5423333333"), u("255"));
    f.addAppointment(5, day, u("ŞULE ÖZ"), QString(), u("255"));
    WorkListStore store(f.dm->database(), u("MASA-1"));
    int n = 0;
    QVERIFY(store.rebuildReminders(day, u("Lavinta Güzellik"), &n));
    // Appointments 1 and 5 get in. Number 4 is on the next day, and 2 and 3 lack the value that
    // the others carry in the fifth argument. A missing phone number does not keep number 5 out.
    QCOMPARE(n, 2);
    const QList<WorkRow> rows = all(store);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).ad, u("AYŞE ÇELİK"));
    QCOMPARE(rows.at(0).ceptel, u("5421111111"));
    QCOMPARE(rows.at(0).grubu, u("Lazer 3. seans"));
    QCOMPARE(rows.at(0).aciklama,
             u("Sayın AYŞE ÇELİK 02.06.2025 tarihinde randevunuz bulunmaktadır. Bilginize Lavinta Güzellik"));
    QCOMPARE(rows.at(1).ad, u("ŞULE ÖZ"));
    QVERIFY(rows.at(1).ceptel.isEmpty());
}

void SmsStore::remindersOfASeries_data() {
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QStringList>("texts");
    // Builds the whole expected message, so a data row checks the date written in the text as well
    // as whether there is a reminder.
    auto text = [](const char* date) {
        return u("Sayın HAFTALIK BAKIM %1 tarihinde randevunuz bulunmaktadır. Bilginize Lavinta")
            .arg(u(date));
    };
    QTest::newRow("the first occurrence") << QDate(2025, 3, 3) << QStringList{text("03.03.2025")};
    QTest::newRow("the moved one's old day") << QDate(2025, 3, 10) << QStringList{};
    QTest::newRow("the moved one's new day") << QDate(2025, 3, 12) << QStringList{text("12.03.2025")};
    QTest::newRow("the deleted one's day") << QDate(2025, 3, 17) << QStringList{};
    QTest::newRow("a later occurrence") << QDate(2025, 3, 24) << QStringList{text("24.03.2025")};
    // Six Mondays from 3 March end on 7 April, so 14 April would be the seventh: the first day on
    // which ignoring COUNT would produce a reminder.
    QTest::newRow("after the series") << QDate(2025, 4, 14) << QStringList{};
}

void SmsStore::remindersOfASeries() {
    QFETCH(QDate, day);
    QFETCH(QStringList, texts);
    MessagingFixture f;
    // A weekly series on Mondays from 3 March, six of them, as the calendar stores it: the second
    // moved to Wednesday 12 March, the third deleted.
    appointments::AppointmentStore calendar(f.dm->database());
    appointments::Appointment p;
    p.type = appointments::EventType::Pattern;
    p.caption = u("HAFTALIK BAKIM");
    p.location = u("5321112233");
    p.labelColor = u("255");
    p.resource = u("Ayşe");
    p.start = QDateTime(QDate(2025, 3, 3), QTime(10, 0));
    p.finish = p.start.addSecs(3600);
    p.recurrence = u("FREQ=WEEKLY;BYDAY=MO;COUNT=6");
    QVERIFY(calendar.insert(&p));
    // Occurrences are counted from 0, so 1 is Monday 10 March and the 2 used below is 17 March.
    // The moved one gets a new day and a new hour, and its old day must yield nothing.
    appointments::Appointment moved = appointments::occurrence(p, 1);
    moved.type = appointments::EventType::ChangedOccurrence;
    moved.start = QDateTime(QDate(2025, 3, 12), QTime(15, 0));
    moved.finish = moved.start.addSecs(3600);
    QVERIFY(calendar.insertException(p, &moved));
    appointments::Appointment removed = appointments::occurrence(p, 2);
    removed.type = appointments::EventType::DeletedOccurrence;
    QVERIFY(calendar.insertException(p, &removed));
    WorkListStore store(f.dm->database(), u("MASA-1"));
    // Starts at -1 so that on days without a reminder the expected 0 must have been written by the
    // call.
    int n = -1;
    QVERIFY(store.rebuildReminders(day, u("Lavinta"), &n));
    QStringList got;
    for (const WorkRow& r : all(store))
        got.append(r.aciklama);
    QCOMPARE(got, texts);
    QCOMPARE(n, int(texts.size()));
}

void SmsStore::occasionLists() {
    MessagingFixture f;
    const QDate today(2025, 4, 12);
    f.addCustomer(1, u("BUGÜN"), u("DOĞAN"), u("5421111111"), QDate(1985, 4, 12), u("bugun@ornek.com"));
    f.addCustomer(2, u("DÜN"), u("DOĞAN"), u("5422222222"), QDate(1990, 4, 11));
    f.addCustomer(3, u("TARİHSİZ"), u("KİŞİ"), u("5423333333"));
    f.addCustomer(4, u("ŞUBAT"), u("YİRMİDOKUZ"), u("5424444444"), QDate(1992, 2, 29),
                  u("cok.uzun.bir.adres.kullanicisi@ornek-alan-adi.com.tr"));
    // The wedding list takes its date from KABULTARIHI. Card 3 thus has a wedding date but no
    // birth date, the reverse of the other three.
    f.exec(u("UPDATE KART SET KABULTARIHI = '2010-04-13' WHERE SIRA = 3"));
    int n = 0;
    QVERIFY(
        rebuildOccasionList(f.dm->database(), u("MASA-1"), occasionKind(Occasion::Birthday), today, {}, &n));
    QCOMPARE(n, 4);
    // Queries the table anew on each call, so the same helper serves the birthday list and the
    // wedding list that replaces it.
    const auto days = [&](int kartid) {
        return f.scalar(u("SELECT GUN FROM TEMPKART WHERE KARTID = ? AND LAV_MASA = 'MASA-1'"), {kartid});
    };
    QCOMPARE(days(1).toInt(), 0);
    // Yesterday's birthday has passed, so the count runs to 11 April 2026: 365 days less one. A
    // birthday today gives 0, not 365.
    QCOMPARE(days(2).toInt(), 364);
    QVERIFY(days(3).isNull());
    QCOMPARE(days(4).toInt(), 322); // 28 February 2026
    QCOMPARE(f.scalar(u("SELECT EMAIL FROM TEMPKART WHERE KARTID = 1")).toString(), u("bugun@ornek.com"));
    // The expected text is the first 30 characters of the address, which happen to end just before
    // the @; the shorter address above is kept whole.
    QCOMPARE(f.scalar(u("SELECT EMAIL FROM TEMPKART WHERE KARTID = 4")).toString(),
             u("cok.uzun.bir.adres.kullanicisi"));
    // Numbered in birth-date order, latest first.
    QCOMPARE(f.scalar(u("SELECT KARTID FROM TEMPKART WHERE SIRA = 1")).toInt(), 4);

    QVERIFY(
        rebuildOccasionList(f.dm->database(), u("MASA-1"), occasionKind(Occasion::Wedding), today, {}, &n));
    // Still four rows and not eight: the wedding list takes the place of the desk's birthday list.
    QCOMPARE(f.scalar(u("SELECT COUNT(*) FROM TEMPKART")).toInt(), 4);
    QCOMPARE(days(3).toInt(), 1);
    QVERIFY(days(1).isNull());
    QCOMPARE(f.scalar(u("SELECT TARIH FROM TEMPKART WHERE KARTID = 3")).toDate(), QDate(2010, 4, 13));

    // A cancelled rebuild keeps the earlier list.
    QVERIFY(db::runUnit(f.dm->database(), [](db::Work& w) {
        // Adds 1190 cards to the four, so a rebuild that went through would leave 1194 rows and
        // could not be mistaken for the kept list.
        for (int i = 10; i < 1200; ++i)
            w.exec(u("INSERT INTO KART (SIRA, CARIKODU, ADI, SOYADI) VALUES (?, ?, 'AD', 'SOYAD')"),
                   {double(i), i});
    }));
    // A progress callback that returns false cancels the rebuild, which then reports failure. The
    // four rows that must remain are those of the wedding list.
    const db::Outcome o = rebuildOccasionList(f.dm->database(), u("MASA-1"), occasionKind(Occasion::Birthday),
                                              today, [](int, int) { return false; });
    QVERIFY(!o);
    QCOMPARE(f.scalar(u("SELECT COUNT(*) FROM TEMPKART")).toInt(), 4);
}

void SmsStore::occasionDaysAsTheRule_data() {
    QTest::addColumn<QDate>("today");
    // The dates sit around month ends, year ends and leap days. From 1 March 2027 the next
    // February has a 29th; 2100 is no leap year although it divides by 4.
    for (const QDate& d : {QDate(2023, 1, 1), QDate(2023, 2, 28), QDate(2023, 3, 1), QDate(2023, 12, 31),
                           QDate(2024, 2, 28), QDate(2024, 2, 29), QDate(2024, 3, 1), QDate(2024, 12, 31),
                           QDate(2025, 1, 1), QDate(2025, 4, 30), QDate(2025, 6, 30), QDate(2027, 3, 1),
                           QDate(2027, 12, 31), QDate(2028, 2, 28), QDate(2100, 2, 28), QDate(2100, 3, 1)})
        QTest::newRow(qPrintable(d.toString(Qt::ISODate))) << d;
}

// The day counts the server computes for the list are the rule's, for every day and month of the
// year (29 February among them), a date at the end of a century, and no date at all.
void SmsStore::occasionDaysAsTheRule() {
    QFETCH(QDate, today);
    // The test function runs once per date, but the cards do not depend on the date, so they are
    // inserted the first time only.
    if (!m_dates) {
        m_dates = std::make_unique<MessagingFixture>();
        QVERIFY(db::runUnit(m_dates->dm->database(), [](db::Work& w) {
            int n = 0;
            auto add = [&](const QVariant& birth, const QVariant& wedding) {
                ++n;
                w.exec(u("INSERT INTO KART (SIRA, CARIKODU, ADI, SOYADI, DOGUMTARIHI, KABULTARIHI) "
                         "VALUES (?, ?, 'AD', 'SOYAD', ?, ?)"),
                       {double(n), n, birth, wedding});
            };
            // 1996 gives 366 days and 1997 gives 365. Twenty years on is 2016 and 2017, again a
            // leap and a plain year, so 29 February survives in the wedding dates too.
            for (QDate d(1996, 1, 1); d.year() < 1998; d = d.addDays(1))
                add(d, d.addYears(20));
            add(QDate(1900, 2, 28), QDate(2000, 2, 29));
            add(QDate(1899, 12, 31), QDate(2099, 1, 1));
            // A null that still carries the date type, for the card with neither date.
            add(QVariant(QMetaType(QMetaType::QDate)), QVariant(QMetaType(QMetaType::QDate)));
        }));
    }
    MessagingFixture& f = *m_dates;
    for (Occasion kind : {Occasion::Birthday, Occasion::Wedding}) {
        // A column name cannot be bound as a parameter, so it is put into the SQL text below.
        const QString column = occasionKind(kind).dateColumn;
        int n = 0;
        QVERIFY(rebuildOccasionList(f.dm->database(), u("MASA-1"), occasionKind(kind), today, {}, &n));
        const QList<db::Row> rows =
            f.rows(u("SELECT t.GUN, k.%1, k.SIRA FROM TEMPKART t JOIN KART k ON k.SIRA = t.KARTID "
                     "WHERE t.LAV_MASA = 'MASA-1'")
                       .arg(column));
        // 366 + 365 days plus the three extra cards; the undated card is listed as well.
        QCOMPARE(n, 734);
        QCOMPARE(rows.size(), n);
        int mismatches = 0;
        for (const db::Row& r : rows) {
            const std::optional<int> rule = daysToNextOccasion(r.value(1).toDate(), today);
            const QVariant server = r.value(0);
            // A null from the server must pair with an empty optional from the rule; the numbers
            // are compared only when the rule has one.
            if (server.isNull() != !rule || (rule && server.toInt() != *rule)) {
                // Differences are all counted but only five printed, and the check waits until the
                // loop ends, so one run shows a pattern and not a single bad date.
                if (++mismatches <= 5)
                    qWarning("%s %s: server %s, rule %s", qPrintable(column),
                             qPrintable(r.value(1).toDate().toString(Qt::ISODate)),
                             qPrintable(server.toString()),
                             rule ? qPrintable(QString::number(*rule)) : "none");
            }
        }
        QCOMPARE(mismatches, 0);

        // The shown order kept in LAV_SIRA, 1 to n: by days, equal days in SIRA order, no date last.
        auto order = [&](const char* by) {
            // LIST joins the sorted SIRA values into one string, which lets two orders be compared
            // as two strings.
            return f
                .scalar(u("SELECT LIST(SIRA, ',') FROM (SELECT SIRA FROM TEMPKART WHERE LAV_MASA = "
                          "'MASA-1' ORDER BY %1)")
                            .arg(u(by)))
                .toString();
        };
        QCOMPARE(order("LAV_SIRA"), order("GUN NULLS LAST, SIRA"));
        // With n rows in the list, n distinct values between 1 and n mean that each position is
        // used exactly once.
        QCOMPARE(f.scalar(u("SELECT COUNT(DISTINCT LAV_SIRA) FROM TEMPKART WHERE LAV_MASA = 'MASA-1' AND "
                            "LAV_SIRA BETWEEN 1 AND ?"),
                          {n})
                     .toInt(),
                 n);
    }
}

// No widgets are involved, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(SmsStore)
#include "tst_smsstore.moc"
