/*
 * Checks the money and date rules behind treatment and product lines on plain values, with no
 * window or database. Qt Test runs each _data slot to fill a table, then runs the slot of the same
 * name once per row, where QFETCH reads a cell by column name and QTEST compares a result with
 * one. The money cases share one path: the price takes its percentages, is multiplied by the rate
 * unless the currency is TL, and is then set against a debt or multiplied by a quantity. Results
 * that are lists of columns are read one column at a time through valueOf.
 */
#include "treatments/LineAmount.h"
#include "treatments/TreatmentRules.h"

#include <QtTest>

using namespace treatments;

class TreatmentRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lineCharge_data();
    void lineCharge();
    void lineAmount_data();
    void lineAmount();
    void month_data();
    void month();
    void planDates_data();
    void planDates();
    void pickService_data();
    void pickService();
    void planTotal_data();
    void planTotal();
    void planLine_data();
    void planLine();
};

namespace {
// An invalid QVariant, used for a cell with no value. The tables below expect a blank price,
// percentage, debt or quantity to count as 0.
const QVariant empty;

// Walks the whole list and keeps the last match, so if a column occurs twice the later value
// counts. The marker comes back only when the column is absent, which keeps "not in the list"
// apart from "in the list with a null value".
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

// Cells are streamed in the order of the columns and must have exactly the column's type, or Qt
// Test stops with an assertion. That is why the double columns get 220.0 and not 220, and why the
// loose inputs are wrapped in QVariant.
void TreatmentRules::lineCharge_data() {
    QTest::addColumn<QVariant>("price");
    QTest::addColumn<QVariant>("vat");
    QTest::addColumn<QVariant>("discount");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QVariant>("rate");
    QTest::addColumn<QVariant>("debt");
    QTest::addColumn<double>("paid");
    QTest::addColumn<double>("remainder");

    // The percentages are added up before they are applied: 200 * (100 + 18 - 8) / 100 = 220, and
    // 250 - 220 leaves 30. Taking the 8 % off the price with VAT would give 217.12 instead.
    QTest::newRow("TL 200 +18 -8, debt 250") << QVariant(200.0) << QVariant(18) << QVariant(8) << "TL"
                                             << empty << QVariant(250.0) << 220.0 << 30.0;
    QTest::newRow("debt lowered to 220 clears the remainder")
        << QVariant(200.0) << QVariant(18) << QVariant(8) << "TL" << empty << QVariant(220.0) << 220.0 << 0.0;
    // Only the price is converted: 220 * 35 = 7700, while the debt of 250 stays as it is. The
    // remainder may go below zero and is not cut off at 0.
    QTest::newRow("euro at 35") << QVariant(200.0) << QVariant(18) << QVariant(8) << "€" << QVariant(35.0)
                                << QVariant(250.0) << 7700.0 << -7450.0;
    // A blank rate counts as 0 and not as 1, so nothing is paid and the whole debt stays open.
    QTest::newRow("euro without a rate pays nothing")
        << QVariant(200.0) << QVariant(18) << QVariant(8) << "€" << empty << QVariant(250.0) << 0.0 << 250.0;
    // A blank currency is not taken for lira: 100 * 2 = 200 is paid, and against a blank debt that
    // leaves 0 - 200.
    QTest::newRow("empty currency takes the rate")
        << QVariant(100.0) << empty << empty << "" << QVariant(2.0) << empty << 200.0 << -200.0;
    QTest::newRow("TL ignores a rate")
        << QVariant(100.0) << empty << empty << "TL" << QVariant(35.0) << QVariant(100.0) << 100.0 << 0.0;
    QTest::newRow("catalogue 100 +18 -10") << QVariant(100.0) << QVariant(18) << QVariant(10) << "TL" << empty
                                           << QVariant(108.0) << 108.0 << 0.0;
    // The sum of the percentages may be negative: 0 - 20 takes a fifth off 50 and gives 40.
    QTest::newRow("discount above the VAT lowers the price")
        << QVariant(50.0) << QVariant(0) << QVariant(20) << "TL" << empty << QVariant(40.0) << 40.0 << 0.0;
    QTest::newRow("every number empty") << empty << empty << empty << "TL" << empty << empty << 0.0 << 0.0;
    QTest::newRow("text where a number belongs counts 0")
        << QVariant("abc") << QVariant(18) << empty << "TL" << empty << QVariant(10.0) << 0.0 << 10.0;
    // A half percent goes to the even neighbour. This row and the next belong together: cutting
    // off the fraction would pass here but turn 19.5 into 19, and rounding halves up would pass
    // there but turn 18.5 into 19.
    QTest::newRow("VAT 18.5 counts as 18")
        << QVariant(100.0) << QVariant(18.5) << empty << "TL" << empty << QVariant(118.0) << 118.0 << 0.0;
    QTest::newRow("VAT 19.5 counts as 20")
        << QVariant(100.0) << QVariant(19.5) << empty << "TL" << empty << QVariant(120.0) << 120.0 << 0.0;
}

void TreatmentRules::lineCharge() {
    QFETCH(QVariant, price);
    QFETCH(QVariant, vat);
    QFETCH(QVariant, discount);
    QFETCH(QString, currency);
    QFETCH(QVariant, rate);
    QFETCH(QVariant, debt);
    // The braces fill the argument by position. Five of the six values are QVariant, so two of
    // them swapped would still compile and only show up as wrong amounts.
    const Charge c = LineCharge({price, vat, discount, currency, rate, debt});
    QTEST(c.paid, "paid");
    // Qt compares doubles with a relative tolerance, so an expected 0.0 is met only by an exact
    // zero, with no rounding residue left from the subtraction.
    QTEST(c.remainder, "remainder");
}

// The price rules are those of lineCharge, but here the result is a unit price and that price
// times the quantity. For example 10 with 18 % is 11.8 a piece and 35.4 for three.
void TreatmentRules::lineAmount_data() {
    QTest::addColumn<QVariant>("price");
    QTest::addColumn<QVariant>("vat");
    QTest::addColumn<QVariant>("discount");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QVariant>("rate");
    QTest::addColumn<QVariant>("quantity");
    QTest::addColumn<double>("unit");
    QTest::addColumn<double>("total");

    QTest::newRow("10 pieces at 5 TL are 50 TL")
        << QVariant(5.0) << empty << empty << "TL" << empty << QVariant(10.0) << 5.0 << 50.0;
    QTest::newRow("3 pieces at 10 with 18 %")
        << QVariant(10.0) << QVariant(18.0) << empty << "TL" << empty << QVariant(3.0) << 11.8 << 35.4;
    QTest::newRow("VAT 18.5 as 18, discount 2.5 as 2") << QVariant(100.0) << QVariant(18.5) << QVariant(2.5)
                                                       << "TL" << empty << QVariant(1.0) << 116.0 << 116.0;
    QTest::newRow("empty currency multiplied by the rate")
        << QVariant(10.0) << empty << empty << "" << QVariant(3.0) << QVariant(2.0) << 30.0 << 60.0;
    QTest::newRow("foreign currency without a rate is 0")
        << QVariant(10.0) << empty << empty << "€" << empty << QVariant(2.0) << 0.0 << 0.0;
    // The unit price does not depend on the quantity. A blank quantity means 0 pieces, not 1, so
    // the unit stays 10 while the total is 0.
    QTest::newRow("empty quantity") << QVariant(10.0) << empty << empty << "TL" << empty << empty << 10.0
                                    << 0.0;
    QTest::newRow("half a piece") << QVariant(8.0) << empty << empty << "TL" << empty << QVariant(0.5) << 8.0
                                  << 4.0;
}

void TreatmentRules::lineAmount() {
    QFETCH(QVariant, price);
    QFETCH(QVariant, vat);
    QFETCH(QVariant, discount);
    QFETCH(QString, currency);
    QFETCH(QVariant, rate);
    QFETCH(QVariant, quantity);
    const ProductAmount a = LineAmount({price, vat, discount, currency, rate, quantity});
    QTEST(a.unit, "unit");
    QTEST(a.total, "total");
}

void TreatmentRules::month_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");
    const QStringList names = {"Ocak",   "Şubat",   "Mart",  "Nisan", "Mayıs", "Haziran",
                               "Temmuz", "Ağustos", "Eylül", "Ekim",  "Kasım", "Aralık"};
    // Day 30 exists in each month except February, which gets 28. An impossible date would be an
    // invalid QDate and would behave like the "no date" row.
    for (int m = 1; m <= 12; ++m)
        QTest::newRow(qPrintable(names.at(m - 1)))
            << QDate(2026, m, m == 2 ? 28 : 30) << m << names.at(m - 1);
    QTest::newRow("no date") << QDate() << 0 << QString();
}

void TreatmentRules::month() {
    QFETCH(QDate, date);
    const LineMonth m = lineMonth(date);
    QTEST(m.number, "number");
    QTEST(m.name, "name");
    // The name must be the same whether it comes from the date or from the number, and this also
    // holds for number 0, which has no name.
    QCOMPARE(monthName(m.number), m.name);
}

void TreatmentRules::planDates_data() {
    QTest::addColumn<QDate>("first");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("interval");
    QTest::addColumn<QList<QDate>>("dates");

    QTest::newRow("15 March every 30 days")
        << QDate(2026, 3, 15) << 3 << 30 << QList<QDate>{{2026, 3, 15}, {2026, 4, 14}, {2026, 5, 14}};
    // The interval is counted in days, not months. From 30 January, 30 days lead to 1 March
    // because February 2026 has 28 days, then to 31 March and 30 April, so no session is dropped
    // or moved to a month end.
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
    // A count of 0 and, in the next row, an invalid first date both give an empty list.
    QTest::newRow("no sessions") << QDate(2026, 6, 1) << 0 << 30 << QList<QDate>{};
    QTest::newRow("no first date") << QDate() << 3 << 30 << QList<QDate>{};
    // The lambda is called on the spot to build the expected list. The first date is itself
    // session 1, so the 366th lies 365 days later, on 1 January 2027.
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
    // The variant travels through the table as an int and is cast back to PickVariant in the test.
    const auto standard = int(PickVariant::Standard);
    const auto counted = int(PickVariant::SessionCount);
    QTest::newRow("price") << standard << "FIYATI" << QVariant(100.0);
    QTest::newRow("gross debt") << standard << "BORCTUTAR" << QVariant(108.0);
    QTest::newRow("gross paid") << standard << "TUTAR" << QVariant(108.0);
    QTest::newRow("discount from INDIRIM") << standard << "ISKONTO" << QVariant(10);
    QTest::newRow("sessions") << standard << "GSEANS" << QVariant(6);
    QTest::newRow("length") << standard << "SURE" << QVariant(45);
    QTest::newRow("points") << standard << "PUAN" << QVariant(3);
    QTest::newRow("code") << standard << "ODEMETURU" << QVariant("L-01");
    QTest::newRow("name") << standard << "ODEMEAD" << QVariant("Tüm Bacak");
    // The marker from valueOf as expected value means that the pick must not put the column into
    // its list at all.
    QTest::newRow("no TSEANS") << standard << "TSEANS" << QVariant("<yok>");
    // In this variant the 6 sessions of the service go to TSEANS and GSEANS becomes 1, while the
    // standard variant puts the 6 into GSEANS.
    QTest::newRow("counted: TSEANS") << counted << "TSEANS" << QVariant(6);
    QTest::newRow("counted: GSEANS 1") << counted << "GSEANS" << QVariant(1);
    QTest::newRow("counted: SURE untouched") << counted << "SURE" << QVariant("<yok>");
    QTest::newRow("counted: PUAN untouched") << counted << "PUAN" << QVariant("<yok>");
    QTest::newRow("counted: debt") << counted << "BORCTUTAR" << QVariant(108.0);
}

void TreatmentRules::pickService() {
    QFETCH(int, variant);
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    // Price 100 with 18 % VAT and 10 % discount gives the 108 expected for both BORCTUTAR and
    // TUTAR.
    const ServiceRow service{"L-01", "Tüm Bacak", 6, 45, 3, 100.0, 18, 10};
    const QVariant got = valueOf(PickService(service, PickVariant(variant)), column);
    // Amounts are compared as doubles with Qt's tolerance. The rest is compared as text, so an int
    // and its string form match and the marker of an absent column can be an expected value too.
    if (value.typeId() == QMetaType::Double)
        QCOMPARE(got.toDouble(), value.toDouble());
    else
        QCOMPARE(got.toString(), value.toString());
}

void TreatmentRules::planTotal_data() {
    QTest::addColumn<double>("price");
    QTest::addColumn<int>("vat");
    QTest::addColumn<int>("discount");
    QTest::addColumn<double>("total");
    QTest::newRow("150 +18 -8") << 150.0 << 18 << 8 << 165.0;
    QTest::newRow("99.99 +8") << 99.99 << 8 << 0 << 107.9892;
    // The total is rounded to four decimals with halves going to the even digit: 0.00025 becomes
    // 0.0002, while 0.00035 in the next row becomes 0.0004.
    QTest::newRow("half to even down") << 0.00025 << 0 << 0 << 0.0002;
    QTest::newRow("half to even up") << 0.00035 << 0 << 0 << 0.0004;
    QTest::newRow("no price") << 0.0 << 18 << 0 << 0.0;
}

void TreatmentRules::planTotal() {
    QFETCH(double, price);
    QFETCH(int, vat);
    QFETCH(int, discount);
    QFETCH(double, total);
    // The namespace is spelled out because inside the class the plain name finds the test slot.
    // The fixed tolerance of 1e-9 lies far below the fourth decimal, so a wrongly rounded half
    // still fails.
    QVERIFY2(qAbs(treatments::planTotal(price, vat, discount) - total) < 1e-9,
             qPrintable(QString::number(treatments::planTotal(price, vat, discount), 'f', 8)));
}

void TreatmentRules::planLine_data() {
    QTest::addColumn<QString>("currency");
    QTest::addColumn<double>("paid");
    QTest::addColumn<double>("remainder");
    QTest::newRow("lira: paid in full") << "TL" << 165.0 << 0.0;
    QTest::newRow("euro, no rate: nothing paid, all owed") << "€" << 0.0 << 165.0;
    QTest::newRow("pound, no rate") << "GDP" << 0.0 << 165.0;
}

void TreatmentRules::planLine() {
    QFETCH(QString, currency);
    // The plan's total already holds the percentages: 150 * (100 + 18 - 8) / 100 = 165. The
    // session count is 3 and the sessions value 1, so the GSEANS check below can tell which of the
    // two was used.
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
    plan.paymentState = "Ödenmedi";
    plan.currency = currency;
    const LineValues v =
        treatments::planLine(plan, 2, QDate(2026, 4, 14), {7, "107", "AYŞE", "KAYA"},
                             {"Lazer Epilasyon", {{"HIZMETTUR", "Lazer Epilasyon"}}}, "Yönetici");
    // The debt is the plan's total in each currency; only the paid amount and the remainder depend
    // on whether the line is in lira, since the plan sets no rate.
    QCOMPARE(valueOf(v, "BORCTUTAR").toDouble(), 165.0);
    QTEST(valueOf(v, "TUTAR").toDouble(), "paid");
    QTEST(valueOf(v, "KALANTUTAR").toDouble(), "remainder");
    QCOMPARE(valueOf(v, "DURUMU").toString(), QStringLiteral("2. Seans"));
    QCOMPARE(valueOf(v, "SONUC").toString(), QStringLiteral("İşlem Beklemede"));
    // One session date feeds four columns: the treatment date, the due date, the month number 4
    // and the month name "Nisan".
    QCOMPARE(valueOf(v, "ISLEMTAR").toDate(), QDate(2026, 4, 14));
    QCOMPARE(valueOf(v, "VADETAR").toDate(), QDate(2026, 4, 14));
    QCOMPARE(valueOf(v, "MAY").toInt(), 4);
    QCOMPARE(valueOf(v, "OZELKOD").toString(), QStringLiteral("Nisan"));
    QCOMPARE(valueOf(v, "HIZMETTUR").toString(), QStringLiteral("Lazer Epilasyon"));
    QCOMPARE(valueOf(v, "KARTID").toInt(), 7);
    QCOMPARE(valueOf(v, "UYENO").toString(), QStringLiteral("107"));
    QCOMPARE(valueOf(v, "ODEME").toString(), QStringLiteral("Ödenmedi"));
    QCOMPARE(valueOf(v, "GSEANS").toInt(), 1);
    QCOMPARE(valueOf(v, "KUR").toDouble(), 0.0);
}

// No widgets are used, so a QCoreApplication is enough and the test needs no display.
QTEST_GUILESS_MAIN(TreatmentRules)
#include "tst_treatmentrules.moc"
