/*
 * Checks the stores that write with their own SQL instead of a dataset: plan lines of a treatment,
 * the charges of a deleted card, and appointments. Each test calls the store on the fixture's
 * connection, then reads the trail and compares kind, table, key and chosen columns. Entries come
 * newest first, so expected lists run against the order of the calls. Rows put in with f.exec are
 * not recorded and serve as a starting point.
 */
#include "appointments/AppointmentStore.h"
#include "customers/CustomerStore.h"
#include "tests/audit/TrailFixture.h"
#include "treatments/TreatmentStore.h"

#include <QtTest>

using audit::HistoryEntry;

// The stores that write with SQL of their own record their user changes too, in their units.
class TrailStores : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void planLinesAreRecordedAsNew();
    void theLinesOfADeletedCardAreRecorded();
    void appointmentsBookedMovedAndRemoved();
};

namespace {
// Gives before|after for one column, with a dash for a null side, so a new amount of 80 reads
// "-|80". A column that the entry does not list gives a null string, which differs from "-|-" and
// lets a test check that a column was left out.
QString columnOf(const HistoryEntry& e, const QString& column) {
    for (const audit::ColumnChange& c : e.columns)
        if (c.column == column)
            return (c.before.isNull() ? QStringLiteral("-") : c.before) + QLatin1Char('|') +
                   (c.after.isNull() ? QStringLiteral("-") : c.after);
    return {};
}
} // namespace

void TrailStores::planLinesAreRecordedAsNew() {
    TrailFixture f;
    // Neither line carries a SIRA. The store has to assign the keys, and the entries must show the
    // ones it assigned.
    const QList<treatments::LineValues> plan = {{{QStringLiteral("KARTID"), 7},
                                                 {QStringLiteral("ODEMEAD"), QStringLiteral("Seans 1")},
                                                 {QStringLiteral("TUTAR"), 80.0}},
                                                {{QStringLiteral("KARTID"), 7},
                                                 {QStringLiteral("ODEMEAD"), QStringLiteral("Seans 2")},
                                                 {QStringLiteral("TUTAR"), 80.0}}};
    QString error;
    QVERIFY2(treatments::createPlanLines(f.dm->database(), 7, plan, &error), qPrintable(error));
    const QList<HistoryEntry> trail = f.trail();
    QCOMPARE(trail.size(), 2);
    QStringList services;
    for (const HistoryEntry& e : trail) {
        QCOMPARE(e.kind, QStringLiteral("yeni"));
        QCOMPARE(e.table, QStringLiteral("BORC"));
        QCOMPARE(e.customer.toInt(), 7);
        QCOMPARE(columnOf(e, QStringLiteral("TUTAR")), QStringLiteral("-|80"));
        // The key in the header of the entry and the SIRA among its columns must be the same
        // number, whatever the store chose.
        QCOMPARE(columnOf(e, QStringLiteral("SIRA")), QStringLiteral("-|") + e.key);
        services << columnOf(e, QStringLiteral("ODEMEAD"));
    }
    // Both lines are made by one call, yet each has its own entry. Seans 2 comes first because it
    // was written last.
    QCOMPARE(services, (QStringList{"-|Seans 2", "-|Seans 1"}));
}

void TrailStores::theLinesOfADeletedCardAreRecorded() {
    TrailFixture f;
    f.exec(QStringLiteral("INSERT INTO BORC (SIRA, KARTID, ODEMEAD, TUTAR) VALUES (2, 7, 'Yüz', 40)"));
    // A charge of customer 8 guards against deleting too much: it must have no entry and be the
    // one row left in BORC at the end.
    f.exec(QStringLiteral("INSERT INTO BORC (SIRA, KARTID, ODEMEAD, TUTAR) VALUES (3, 8, 'Kol', 10)"));
    QVERIFY(db::runUnit(f.dm->database(), [](db::Work& w) { customers::deleteCharges(w, 7.0); }));
    const QList<HistoryEntry> trail = f.trail();
    QCOMPARE(trail.size(), 2);
    QStringList gone;
    for (const HistoryEntry& e : trail) {
        QCOMPARE(e.kind, QStringLiteral("silme"));
        QCOMPARE(e.customer.toInt(), 7);
        gone << e.key + QLatin1Char(' ') + columnOf(e, QStringLiteral("TUTAR"));
    }
    // The order in which the charges are deleted is not fixed, so the texts are sorted before
    // comparing. Each begins with the key, which puts charge 1 before charge 2.
    gone.sort();
    QCOMPARE(gone, (QStringList{"1 100|-", "2 40|-"}));
    QCOMPARE(f.scalar(QStringLiteral("SELECT COUNT(*) FROM BORC")).toInt(), 1);
}

void TrailStores::appointmentsBookedMovedAndRemoved() {
    TrailFixture f;
    appointments::AppointmentStore store(f.dm->database());
    appointments::Appointment a;
    a.start = QDateTime(QDate(2026, 4, 2), QTime(10, 0));
    a.finish = QDateTime(QDate(2026, 4, 2), QTime(10, 30));
    a.caption = QStringLiteral("AYŞE KAYA");
    a.location = QStringLiteral("05321234567");
    // Takes a pointer because insert fills in the id. The copy made next carries that id, and the
    // last loop expects it as the key of all three entries.
    QVERIFY(store.insert(&a));
    appointments::Appointment moved = a;
    moved.start = a.start.addSecs(3600);
    moved.finish = a.finish.addSecs(3600);
    // Gets the appointment as it was and as it should become. The later remove is given moved, the
    // state last saved, and not the outdated a.
    QVERIFY(store.update(a, &moved));
    QVERIFY(store.remove(moved));
    const QList<HistoryEntry> trail = f.trail();
    QCOMPARE(trail.size(), 3);
    QCOMPARE(trail.at(2).kind, QStringLiteral("yeni"));
    QCOMPARE(columnOf(trail.at(2), QStringLiteral("CAPTION")), QStringLiteral("-|AYŞE KAYA"));
    QCOMPARE(trail.at(1).kind, QStringLiteral("değişiklik"));
    // Start moves by 3600 seconds, from 10:00 to 11:00. Times are kept in the entry as text with
    // day, month, year and seconds.
    QCOMPARE(columnOf(trail.at(1), QStringLiteral("START")),
             QStringLiteral("02.04.2026 10:00:00|02.04.2026 11:00:00"));
    QCOMPARE(columnOf(trail.at(1), QStringLiteral("CAPTION")), QString()); // unchanged: not listed
    QCOMPARE(trail.at(0).kind, QStringLiteral("silme"));
    QCOMPARE(columnOf(trail.at(0), QStringLiteral("LOCATION")), QStringLiteral("05321234567|-"));
    for (const HistoryEntry& e : trail) {
        QCOMPARE(e.table, QStringLiteral("RANDEVU"));
        QCOMPARE(e.key, QString::number(a.id));
    }
}

QTEST_GUILESS_MAIN(TrailStores)
#include "tst_trailstores.moc"
