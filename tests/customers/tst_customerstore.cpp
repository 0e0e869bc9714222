/*
 * Checks that deleteCharges removes the BORC rows of one customer and nothing else. Each run
 * stores the same five charges, deletes by the key of its data row inside db::runUnit and then
 * counts what is left for KARTID 0, 1 and 2. Before the deletion these counts are 2, 1 and 2.
 */
#include "CustomerFixture.h"
#include "customers/CustomerStore.h"

#include <QtTest>

class CustomerStoreTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void deleteChargesTakesOnlyTheCustomersLines_data();
    void deleteChargesTakesOnlyTheCustomersLines();
};

void CustomerStoreTest::deleteChargesTakesOnlyTheCustomersLines_data() {
    QTest::addColumn<QVariant>("sira");
    QTest::addColumn<QList<int>>("left"); // BORC rows left with KARTID 0, 1, 2
    QTest::newRow("customer 2") << QVariant(2.0) << QList<int>{2, 1, 0};
    QTest::newRow("customer 1") << QVariant(1.0) << QList<int>{2, 0, 2};
    QTest::newRow("number 0: the general entries stay") << QVariant(0.0) << QList<int>{2, 1, 2};
    QTest::newRow("negative number") << QVariant(-1.0) << QList<int>{2, 1, 2};
    // An empty QVariant and the text "abc" both convert to the number 0, so without a check of the
    // key they would delete the general entries under KARTID 0.
    QTest::newRow("no key (a row never stored)") << QVariant() << QList<int>{2, 1, 2};
    QTest::newRow("key that is not a number") << QVariant(QStringLiteral("abc")) << QList<int>{2, 1, 2};
}

void CustomerStoreTest::deleteChargesTakesOnlyTheCustomersLines() {
    QFETCH(QVariant, sira);
    QFETCH(QList<int>, left);
    CustomerFixture f;
    f.addCustomer(1, QStringLiteral("ALİ"), QStringLiteral("KAYA"));
    f.addCustomer(2, QStringLiteral("AYŞE"), QStringLiteral("ÇELİK"));
    // KARTID 0: general income and expense entries, which belong to no customer.
    f.addCharge(0, QDate(2024, 1, 1), QStringLiteral("Kira"), 5000);
    f.addCharge(0, QDate(2024, 1, 2), QStringLiteral("Elektrik"), 800);
    f.addCharge(1, QDate(2024, 1, 3), QStringLiteral("Yüz"), 100);
    f.addCharge(2, QDate(2024, 1, 4), QStringLiteral("Bacak"), 250);
    f.addCharge(2, QDate(2024, 1, 5), QStringLiteral("Koltuk altı"), 150);
    // The unit must succeed for unusable keys as well: they delete nothing but are not an error.
    QVERIFY(db::runUnit(f.dm->database(), [&](db::Work& w) { customers::deleteCharges(w, sira); }));
    QList<int> counts;
    for (int customer = 0; customer < 3; ++customer)
        counts << f.count(QStringLiteral("BORC"), QStringLiteral("KARTID = ?"), {customer});
    QCOMPARE(counts, left);
}

QTEST_GUILESS_MAIN(CustomerStoreTest)
#include "tst_customerstore.moc"
