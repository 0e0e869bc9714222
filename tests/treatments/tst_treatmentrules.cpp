/*
 * Checks the calculation rules behind a treatment line with tables of inputs and expected results,
 * without a database or a window. PickService() turns a service into a list of column values, and
 * LineCharge() is then fed from that list; for a session plan, planSessionDates() gives the dates,
 * planTotal() the amount and planLine() the columns of one session. Debt and paid amount are in
 * lira once a rate is known, while the price stays in the line's currency. valueOf() reads a
 * single column out of such a list.
 */
#include "treatments/TreatmentRules.h"

#include <QtTest>

using namespace treatments;
using rules::Charge;
using rules::convertedDebt;
using rules::LineCharge;

// Two slots, planTotal() and planLine(), share their names with the functions they test and hide
// them inside the class, so the calls need treatments:: in front.
class TreatmentRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void planDates_data();
    void planDates();
    void pickService_data();
    void pickService();
    void pickServiceInTheLinesCurrency_data();
    void pickServiceInTheLinesCurrency();
    void debtFollowsTheRate_data();
    void debtFollowsTheRate();
    void planTotal_data();
    void planTotal();
    void planLine_data();
    void planLine();
};

namespace {
const QVariant empty;

// Gives the value a column ends up with: if it is listed more than once, the last entry wins. A
// column that is not listed gives the text <yok>, which keeps "not written" apart from "written as
// null".
QVariant valueOf(const LineValues& values, const QString& column) {
    QVariant last;
    bool found = false;
    for (const ColumnValue& v : values)
        if (v.column == column) {
            last = v.value;
            found = true;
        }
    return found ? last : QVariant(QStringLiteral("<yok>"));
}
} // namespace

void TreatmentRules::planDates_data() {
    QTest::addColumn<QDate>("first");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("interval");
    QTest::addColumn<QList<QDate>>("dates");

    // The interval counts days, not months: 15 March + 30 is 14 April, and + 60 is 14 May.
    QTest::newRow("15 March every 30 days")
        << QDate(2026, 3, 15) << 3 << 30 << QList<QDate>{{2026, 3, 15}, {2026, 4, 14}, {2026, 5, 14}};
    // 30 days from 30 January run past the 28 days of February to 1 March; the session is neither
    // dropped nor pulled back to the month's end.
    QTest::newRow("30 January every 30 days: all sessions, no 30 February")
        << QDate(2026, 1, 30) << 4 << 30
        << QList<QDate>{{2026, 1, 30}, {2026, 3, 1}, {2026, 3, 31}, {2026, 4, 30}};
    QTest::newRow("28 January + 7 is 4 February")
        << QDate(2026, 1, 28) << 2 << 7 << QList<QDate>{{2026, 1, 28}, {2026, 2, 4}};
    QTest::newRow("over the year end")
        << QDate(2026, 12, 20) << 3 << 10 << QList<QDate>{{2026, 12, 20}, {2026, 12, 30}, {2027, 1, 9}};
    QTest::newRow("month end to month end")
        << QDate(2026, 4, 30) << 2 << 1 << QList<QDate>{{2026, 4, 30}, {2026, 5, 1}};
    QTest::newRow("leap year keeps 29 February")
        << QDate(2028, 2, 22) << 3 << 7 << QList<QDate>{{2028, 2, 22}, {2028, 2, 29}, {2028, 3, 7}};
    QTest::newRow("no leap day in 2027")
        << QDate(2027, 2, 22) << 2 << 7 << QList<QDate>{{2027, 2, 22}, {2027, 3, 1}};
    QTest::newRow("one session") << QDate(2026, 6, 1) << 1 << 30 << QList<QDate>{{2026, 6, 1}};
    // A count of 0 gives an empty list, and so does an invalid first date in the next row.
    QTest::newRow("no sessions") << QDate(2026, 6, 1) << 0 << 30 << QList<QDate>{};
    QTest::newRow("no first date") << QDate() << 3 << 30 << QList<QDate>{};
    // 2026 has 365 days, so the last of the 366 sessions falls on 1 January 2027.
    QTest::newRow("every day of a long course") << QDate(2026, 1, 1) << 366 << 1 << [] {
        QList<QDate> d;
        for (int i = 0; i < 366; ++i)
            d.append(QDate(2026, 1, 1).addDays(i));
        return d;
    }();
}

void TreatmentRules::planDates() {
    QFETCH(QDate, first);
    QFETCH(int, count);
    QFETCH(int, interval);
    QTEST(planSessionDates(first, count, interval), "dates");
}

void TreatmentRules::pickService_data() {
    QTest::addColumn<int>("variant");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");
    const auto standard = int(PickVariant::Standard);
    const auto counted = int(PickVariant::SessionCount);
    // All rows use the service built in pickService(): 100 + 18 VAT - 10 discount = 108.
    QTest::newRow("price") << standard << "FIYATI" << QVariant(100.0);
    QTest::newRow("gross debt") << standard << "BORCTUTAR" << QVariant(108.0);
    QTest::newRow("gross paid") << standard << "TUTAR" << QVariant(108.0);
    QTest::newRow("discount from INDIRIM") << standard << "ISKONTO" << QVariant(10);
    QTest::newRow("sessions") << standard << "GSEANS" << QVariant(6);
    QTest::newRow("length") << standard << "SURE" << QVariant(45);
    QTest::newRow("points") << standard << "PUAN" << QVariant(3);
    QTest::newRow("code") << standard << "ODEMETURU" << QVariant("L-01");
    QTest::newRow("name") << standard << "ODEMEAD" << QVariant("Tüm Bacak");
    QTest::newRow("no TSEANS") << standard << "TSEANS" << QVariant("<yok>");
    // The counted variant puts the 6 sessions into TSEANS and sets GSEANS to 1; the standard one
    // puts the 6 into GSEANS and writes no TSEANS.
    QTest::newRow("counted: TSEANS") << counted << "TSEANS" << QVariant(6);
    QTest::newRow("counted: GSEANS 1") << counted << "GSEANS" << QVariant(1);
    // <yok> means the column is not in the list at all, so the pick writes nothing over a length
    // the line already has.
    QTest::newRow("counted: SURE untouched") << counted << "SURE" << QVariant("<yok>");
    QTest::newRow("counted: PUAN untouched") << counted << "PUAN" << QVariant("<yok>");
    QTest::newRow("counted: debt") << counted << "BORCTUTAR" << QVariant(108.0);
}

void TreatmentRules::pickService() {
    QFETCH(int, variant);
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    const ServiceRow service{"L-01", "Tüm Bacak", 6, 45, 3, 100.0, 18, 10};
    const QVariant got = valueOf(PickService(service, PickVariant(variant)), column);
    // Doubles are compared as numbers with QCOMPARE's tolerance. The rest is compared as text, so
    // a 6 matches whatever integer type holds it, and <yok> can be an expected value.
    if (value.typeId() == QMetaType::Double)
        QCOMPARE(got.toDouble(), value.toDouble());
    else
        QCOMPARE(got.toString(), value.toString());
}

// Debt and paid amount of a picked service are lira in every currency: a line paid in full
// leaves nothing. Without a rate the debt waits in the line's currency and nothing counts paid.
void TreatmentRules::pickServiceInTheLinesCurrency_data() {
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QVariant>("rate");
    QTest::addColumn<double>("debt");
    QTest::addColumn<double>("paid");
    QTest::addColumn<double>("remainder");
    QTest::newRow("TL") << "TL" << empty << 108.0 << 108.0 << 0.0;
    QTest::newRow("TL ignores a rate") << "TL" << QVariant(35.0) << 108.0 << 108.0 << 0.0;
    // Debt and payment both become 108 * 35 = 3780 lira, so nothing remains.
    QTest::newRow("€ at 35") << "€" << QVariant(35.0) << 3780.0 << 3780.0 << 0.0;
    QTest::newRow("$ at 32,75") << "$" << QVariant(32.75) << 3537.0 << 3537.0 << 0.0;
    QTest::newRow("GPD at 44,1234") << "GPD" << QVariant(44.1234) << 4765.3272 << 4765.3272 << 0.0;
    // Without a rate the 108 is still euro and cannot be set against lira, so paid is 0 and all
    // 108 remain. A rate of 0 counts as none.
    QTest::newRow("€ without a rate") << "€" << empty << 108.0 << 0.0 << 108.0;
    QTest::newRow("€ at 0") << "€" << QVariant(0.0) << 108.0 << 0.0 << 108.0;
}

void TreatmentRules::pickServiceInTheLinesCurrency() {
    QFETCH(QString, currency);
    QFETCH(QVariant, rate);
    QFETCH(double, debt);
    QFETCH(double, paid);
    QFETCH(double, remainder);
    const ServiceRow service{"L-01", "Tüm Bacak", 6, 45, 3, 100.0, 18, 10};
    const LineValues v = PickService(service, PickVariant::Standard, currency, rate);
    QVERIFY(qAbs(valueOf(v, "BORCTUTAR").toDouble() - debt) < 1e-9);
    QVERIFY(qAbs(valueOf(v, "TUTAR").toDouble() - paid) < 1e-9);
    QCOMPARE(valueOf(v, "FIYATI").toDouble(), 100.0); // the price stays in the line's currency
    // As the screen runs it after the pick: the charge of the picked line.
    const Charge c = LineCharge({valueOf(v, "FIYATI"), valueOf(v, "KDV"), valueOf(v, "ISKONTO"), currency,
                                 rate, valueOf(v, "BORCTUTAR"), QStringLiteral("Ödendi")});
    QVERIFY(qAbs(c.paid - paid) < 1e-9);
    // QCOMPARE's tolerance is relative to the smaller of the two numbers, so an expected 0 must be
    // met exactly; a rounding residue of 1e-12 would fail.
    QCOMPARE(c.remainder, remainder);
}

// A change of the line's currency or rate converts its debt with it.
void TreatmentRules::debtFollowsTheRate_data() {
    QTest::addColumn<double>("debt");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<double>("converted");
    QTest::newRow("TL to € at 35") << 108.0 << 1.0 << 35.0 << 3780.0;
    // The debt is divided by the old rate and multiplied by the new one, 3780 / 35 * 36 = 3888.
    // Lira itself has the rate 1.
    QTest::newRow("rate 35 to 36") << 3780.0 << 35.0 << 36.0 << 3888.0;
    QTest::newRow("€ back to TL") << 3780.0 << 35.0 << 1.0 << 108.0;
    // A rate of 0 means that none is known. Going to it, the debt stays 108; coming from it, the
    // 108 is taken as euro and becomes 108 * 35 = 3780.
    QTest::newRow("no rate yet: the debt waits") << 108.0 << 1.0 << 0.0 << 108.0;
    QTest::newRow("held in € until the rate comes") << 108.0 << 0.0 << 35.0 << 3780.0;
    QTest::newRow("no debt") << 0.0 << 1.0 << 35.0 << 0.0;
}

void TreatmentRules::debtFollowsTheRate() {
    QFETCH(double, debt);
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(double, converted);
    QVERIFY(qAbs(convertedDebt(debt, from, to) - converted) < 1e-9);
}

void TreatmentRules::planTotal_data() {
    QTest::addColumn<double>("price");
    QTest::addColumn<int>("vat");
    QTest::addColumn<int>("discount");
    QTest::addColumn<double>("total");
    QTest::newRow("150 +18 -8") << 150.0 << 18 << 8 << 165.0;
    QTest::newRow("99.99 +8") << 99.99 << 8 << 0 << 107.9892;
    // Totals are rounded to four decimals and a tie goes to the even digit. Rounding halves up
    // would give 0.0003 here; the next row goes up to 0.0004 either way.
    QTest::newRow("half to even down") << 0.00025 << 0 << 0 << 0.0002;
    QTest::newRow("half to even up") << 0.00035 << 0 << 0 << 0.0004;
    QTest::newRow("no price") << 0.0 << 18 << 0 << 0.0;
}

void TreatmentRules::planTotal() {
    QFETCH(double, price);
    QFETCH(int, vat);
    QFETCH(int, discount);
    QFETCH(double, total);
    QVERIFY2(qAbs(treatments::planTotal(price, vat, discount) - total) < 1e-9,
             qPrintable(QString::number(treatments::planTotal(price, vat, discount), 'f', 8)));
}

// Every generated session takes debt and paid amount from one source, its total in lira: paid in
// full leaves nothing, unpaid owes its debt, in every currency and at every rate.
void TreatmentRules::planLine_data() {
    QTest::addColumn<QString>("currency");
    QTest::addColumn<double>("rate");
    QTest::addColumn<QString>("state");
    QTest::addColumn<double>("debt");
    QTest::addColumn<double>("paid");
    QTest::addColumn<double>("remainder");
    QTest::addColumn<double>("storedRate");
    QTest::newRow("lira, paid") << "TL" << 0.0 << "Ödendi" << 165.0 << 165.0 << 0.0 << 0.0;
    QTest::newRow("lira, unpaid") << "TL" << 0.0 << "Ödenmedi" << 165.0 << 0.0 << 165.0 << 0.0;
    // Debt and payment stay 165, and the rate stored in KUR is 0 although 35 was given.
    QTest::newRow("lira ignores a rate") << "TL" << 35.0 << "Ödendi" << 165.0 << 165.0 << 0.0 << 0.0;
    QTest::newRow("euro at 35, paid") << "€" << 35.0 << "Ödendi" << 5775.0 << 5775.0 << 0.0 << 35.0;
    // The debt is 165 * 35 = 5775 lira whether paid or not; the payment state decides if it counts
    // as paid or as remainder.
    QTest::newRow("euro at 35, unpaid") << "€" << 35.0 << "Ödenmedi" << 5775.0 << 0.0 << 5775.0 << 35.0;
    QTest::newRow("dollar at 32,5, paid") << "$" << 32.5 << "Ödendi" << 5362.5 << 5362.5 << 0.0 << 32.5;
    QTest::newRow("pound at 43,21, paid") << "GDP" << 43.21 << "Ödendi" << 7129.65 << 7129.65 << 0.0 << 43.21;
    // Marked "Ödendi", yet nothing counts as paid: the 165 is still euro and all of it remains.
    QTest::newRow("euro without a rate: held in euro, nothing paid")
        << "€" << 0.0 << "Ödendi" << 165.0 << 0.0 << 165.0 << 0.0;
}

void TreatmentRules::planLine() {
    QFETCH(QString, currency);
    QFETCH(double, rate);
    QFETCH(QString, state);
    QFETCH(double, debt);
    QFETCH(double, paid);
    QFETCH(double, remainder);
    Plan plan;
    plan.sessionCount = 3;
    plan.unitPrice = 150;
    plan.vatPercent = 18;
    plan.discountPercent = 8;
    plan.sessions = 1;
    plan.total = 165;
    plan.serviceCode = "L-01";
    plan.serviceName = "Tüm Bacak";
    plan.staff = "Zeynep";
    plan.paymentState = state;
    plan.currency = currency;
    plan.rate = rate;
    // One call builds the columns of one session, here the second, so number and date are passed
    // in beside the plan.
    const LineValues v =
        treatments::planLine(plan, 2, QDate(2026, 4, 14), {7, "107", "AYŞE", "KAYA"},
                             {"Lazer Epilasyon", {{"HIZMETTUR", "Lazer Epilasyon"}}}, "Yönetici");
    QVERIFY(qAbs(valueOf(v, "BORCTUTAR").toDouble() - debt) < 1e-9);
    QVERIFY(qAbs(valueOf(v, "TUTAR").toDouble() - paid) < 1e-9);
    QCOMPARE(valueOf(v, "KALANTUTAR").toDouble(), remainder); // exactly: no residue
    QTEST(valueOf(v, "KUR").toDouble(), "storedRate");
    QCOMPARE(valueOf(v, "FIYATI").toDouble(), 150.0);
    QCOMPARE(valueOf(v, "PARABIRIMI").toString(), currency);
    QCOMPARE(valueOf(v, "ODEME").toString(), state);
    QCOMPARE(valueOf(v, "DURUMU").toString(), QStringLiteral("2. Seans"));
    QCOMPARE(valueOf(v, "SONUC").toString(), QStringLiteral("İşlem Beklemede"));
    // The session's date reaches four columns: twice as the date itself, then as month number 4
    // and as the Turkish month name.
    QCOMPARE(valueOf(v, "ISLEMTAR").toDate(), QDate(2026, 4, 14));
    QCOMPARE(valueOf(v, "VADETAR").toDate(), QDate(2026, 4, 14));
    QCOMPARE(valueOf(v, "MAY").toInt(), 4);
    QCOMPARE(valueOf(v, "OZELKOD").toString(), QStringLiteral("Nisan"));
    // Comes from the column list passed in with the service kind, which planLine() has to carry
    // over into the line.
    QCOMPARE(valueOf(v, "HIZMETTUR").toString(), QStringLiteral("Lazer Epilasyon"));
    QCOMPARE(valueOf(v, "KARTID").toInt(), 7);
    QCOMPARE(valueOf(v, "UYENO").toString(), QStringLiteral("107"));
    QCOMPARE(valueOf(v, "GSEANS").toInt(), 1);
}

// The rules touch no widgets, so a QCoreApplication is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TreatmentRules)
#include "tst_treatmentrules.moc"
