/*
 * Checks how a line's paid amount, remainder, unit price and total are worked out, and how a date
 * becomes a month. QtTest runs each _data slot first and then the slot of the same name once per
 * row, so the two must agree on column names and types. The price rows share one rule: the VAT and
 * discount percentages are netted before they touch the price, and a currency other than TL is
 * then multiplied by the rate.
 */
#include "rules/LineAmount.h"
#include "rules/ServiceLine.h"

#include <QtTest>

using namespace rules;

class LineRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lineCharge_data();
    void lineCharge();
    void lineAmount_data();
    void lineAmount();
    void month_data();
    void month();
};

namespace {
// An invalid QVariant, the value for a field that holds nothing; a row that passes QVariant(0)
// tests a real zero instead.
const QVariant empty;
} // namespace

void LineRules::lineCharge_data() {
    QTest::addColumn<QVariant>("price");
    QTest::addColumn<QVariant>("vat");
    QTest::addColumn<QVariant>("discount");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QVariant>("rate");
    QTest::addColumn<QVariant>("debt");
    QTest::addColumn<double>("paid");
    QTest::addColumn<double>("remainder");
    QTest::addColumn<QString>("state"); // ODEME

    // 18 - 8 leaves 10 %, so 200 becomes 220 and 250 - 220 leaves 30. Taking the percentages one
    // after the other would give 200 * 1.18 * 0.92 = 217.12 and fail here.
    QTest::newRow("TL 200 +18 -8, debt 250") << QVariant(200.0) << QVariant(18) << QVariant(8) << "TL"
                                             << empty << QVariant(250.0) << 220.0 << 30.0 << "Ödendi";
    QTest::newRow("debt lowered to 220 clears the remainder")
        << QVariant(200.0) << QVariant(18) << QVariant(8) << "TL" << empty << QVariant(220.0) << 220.0 << 0.0
        << "Ödendi";
    // 220 * 35 = 7700 is paid while the debt stays as given, so the remainder goes below zero: 250
    // - 7700 = -7450. It is not cut off at 0.
    QTest::newRow("euro at 35") << QVariant(200.0) << QVariant(18) << QVariant(8) << "€" << QVariant(35.0)
                                << QVariant(250.0) << 7700.0 << -7450.0 << "Ödendi";
    // A missing rate counts as 0, not 1, so the whole debt remains.
    QTest::newRow("euro without a rate pays nothing") << QVariant(200.0) << QVariant(18) << QVariant(8) << "€"
                                                      << empty << QVariant(250.0) << 0.0 << 250.0 << "Ödendi";
    QTest::newRow("empty currency takes the rate")
        << QVariant(100.0) << empty << empty << "" << QVariant(2.0) << empty << 200.0 << -200.0 << "Ödendi";
    QTest::newRow("TL ignores a rate") << QVariant(100.0) << empty << empty << "TL" << QVariant(35.0)
                                       << QVariant(100.0) << 100.0 << 0.0 << "Ödendi";
    QTest::newRow("catalogue 100 +18 -10") << QVariant(100.0) << QVariant(18) << QVariant(10) << "TL" << empty
                                           << QVariant(108.0) << 108.0 << 0.0 << "Ödendi";
    QTest::newRow("discount above the VAT lowers the price")
        << QVariant(50.0) << QVariant(0) << QVariant(20) << "TL" << empty << QVariant(40.0) << 40.0 << 0.0
        << "Ödendi";
    QTest::newRow("every number empty")
        << empty << empty << empty << "TL" << empty << empty << 0.0 << 0.0 << "Ödendi";
    QTest::newRow("text where a number belongs counts 0")
        << QVariant("abc") << QVariant(18) << empty << "TL" << empty << QVariant(10.0) << 0.0 << 10.0
        << "Ödendi";
    QTest::newRow("VAT 18.5 counts as 18") << QVariant(100.0) << QVariant(18.5) << empty << "TL" << empty
                                           << QVariant(118.0) << 118.0 << 0.0 << "Ödendi";
    // Together with the row before it this pins rounding of halves to the even neighbour: 18.5
    // goes to 18 and 19.5 to 20. Cutting off the fraction would give 19 here, and rounding halves
    // up would give 19 there.
    QTest::newRow("VAT 19.5 counts as 20") << QVariant(100.0) << QVariant(19.5) << empty << "TL" << empty
                                           << QVariant(120.0) << 120.0 << 0.0 << "Ödendi";
    // A float residue of a line paid in full is no remainder.
    QTest::newRow("99,99 +8 paid in full leaves nothing")
        << QVariant(99.99) << QVariant(8) << empty << "TL" << empty << QVariant(107.9892) << 107.9892 << 0.0
        << "Ödendi";
    // The state alone turns the paid amount to 0; the price would still come to 108, and the debt
    // is returned untouched.
    QTest::newRow("unpaid: nothing paid, the debt remains")
        << QVariant(100.0) << QVariant(18) << QVariant(10) << "TL" << empty << QVariant(108.0) << 0.0 << 108.0
        << "Ödenmedi";
    QTest::newRow("unpaid euro") << QVariant(100.0) << QVariant(8) << empty << "€" << QVariant(35.0)
                                 << QVariant(3780.0) << 0.0 << 3780.0 << "Ödenmedi";
    QTest::newRow("no payment state counts as paid")
        << QVariant(100.0) << empty << empty << "TL" << empty << QVariant(100.0) << 100.0 << 0.0 << "";
}

void LineRules::lineCharge() {
    QFETCH(QVariant, price);
    QFETCH(QVariant, vat);
    QFETCH(QVariant, discount);
    QFETCH(QString, currency);
    QFETCH(QVariant, rate);
    QFETCH(QVariant, debt);
    QFETCH(double, paid);
    QFETCH(double, remainder);
    QFETCH(QString, state);
    // The braces fill the argument by position, and price, vat and discount share a type, so a
    // swapped pair would compile and only show up as wrong numbers.
    const Charge c = LineCharge({price, vat, discount, currency, rate, debt, state});
    QVERIFY2(qAbs(c.paid - paid) < 1e-9, qPrintable(QString::number(c.paid, 'f', 10)));
    // QCOMPARE compares doubles relative to their size, so an expected 0.0 accepts nothing but
    // zero itself. A leftover such as 1e-14 has to be removed by LineCharge, not by this check.
    QCOMPARE(c.remainder, remainder);
}

void LineRules::lineAmount_data() {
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
    QTest::newRow("empty quantity") << QVariant(10.0) << empty << empty << "TL" << empty << empty << 10.0
                                    << 0.0;
    QTest::newRow("half a piece") << QVariant(8.0) << empty << empty << "TL" << empty << QVariant(0.5) << 8.0
                                  << 4.0;
}

void LineRules::lineAmount() {
    QFETCH(QVariant, price);
    QFETCH(QVariant, vat);
    QFETCH(QVariant, discount);
    QFETCH(QString, currency);
    QFETCH(QVariant, rate);
    QFETCH(QVariant, quantity);
    const ProductAmount a = LineAmount({price, vat, discount, currency, rate, quantity});
    // QTEST reads the expected value from the named column itself, which is why unit and total are
    // not fetched above.
    QTEST(a.unit, "unit");
    QTEST(a.total, "total");
}

void LineRules::month_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");
    const QStringList names = {"Ocak",   "Şubat",   "Mart",  "Nisan", "Mayıs", "Haziran",
                               "Temmuz", "Ağustos", "Eylül", "Ekim",  "Kasım", "Aralık"};
    // The day is 28 in February because QDate(2026, 2, 30) is invalid and would test the missing
    // date instead of the month.
    for (int m = 1; m <= 12; ++m)
        QTest::newRow(qPrintable(names.at(m - 1)))
            << QDate(2026, m, m == 2 ? 28 : 30) << m << names.at(m - 1);
    QTest::newRow("no date") << QDate() << 0 << QString();
}

void LineRules::month() {
    QFETCH(QDate, date);
    const LineMonth m = lineMonth(date);
    QTEST(m.number, "number");
    QTEST(m.name, "name");
    // The number must lead back to the same name, also for 0, where both names are empty.
    QCOMPARE(monthName(m.number), m.name);
}

QTEST_GUILESS_MAIN(LineRules)
#include "tst_linerules.moc"
