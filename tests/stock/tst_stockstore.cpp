/*
 * Checks the work table TEMPSTOK that RebuildStockWorkTable fills for one workstation in one of
 * two forms. The fixture writes cards and lines, a rebuild turns them into rows, and workRows
 * reads these back to be compared with fixed figures or with ProductBalance, which answers for a
 * single product. The first tests share one fixture filled in initTestCase, so a test that changes
 * it has to restore it. The later ones build their own.
 */
#include "schema/Creation.h"
#include "stock/StockRules.h"
#include "stock/StockStore.h"
#include "tests/stock/StockFixture.h"

#include <QRandomGenerator>
#include <QtTest>
#include <memory>

using namespace stock;

namespace {
// The two movement texts that count in a balance; lines with another text are left out of both
// sides.
const QString kIn = QStringLiteral("Giriş");
const QString kOut = QStringLiteral("Çıkış");

// The tests read these columns by position: 0 product, 1 in, 2 out, 3 remaining, 4 and 5 the
// amounts in and out, 6 critical level, 8 card code. Add new columns at the end, or the numbers
// shift.
QList<db::Row> workRows(StockFixture& f, const QString& workstation) {
    return f.rows(
        QStringLiteral("SELECT URUNID, GIRISMIKTAR, CIKISMIKTAR, KALANMIKTAR, GIRFIYAT, CIKFIYAT, KRITIK, "
                       "SIRA, STOKKODU FROM TEMPSTOK WHERE LAV_MASA = ? ORDER BY SIRA"),
        {workstation});
}

// Gives an empty row when the workstation has none for the product.
db::Row workRow(StockFixture& f, const QString& workstation, qint64 product) {
    for (const db::Row& r : workRows(f, workstation))
        if (r.value(0).toLongLong() == product)
            return r;
    return {};
}
} // namespace

// Qt Test runs initTestCase first, the cases in order of declaration and cleanupTestCase last, so
// m_shared exists for every case.
class TestStockStore : public QObject {
    Q_OBJECT
    std::unique_ptr<StockFixture> m_shared;

private slots:
    // One centre's shelf: each case is one card with its lines.
    void initTestCase() {
        m_shared = std::make_unique<StockFixture>();
        StockFixture& f = *m_shared;
        f.writeTogether([&] {
            // Leaves 10 - 4 = 6, exactly the minimum, which is the edge of the critical test.
            f.card({.sno = 1, .code = "A1", .name = "Bought 10 sold 4", .minimum = 6});
            f.line({.product = 1, .movement = kIn, .quantity = 10, .amount = 100});
            f.line({.product = 1, .movement = kOut, .quantity = 4, .amount = 60});
            f.card({.sno = 2, .code = "A2", .name = "No lines", .minimum = 0});
            f.card({.sno = 3, .code = "A3", .name = "Two and a half", .minimum = 5});
            f.line({.product = 3, .movement = kIn, .quantity = 2.5, .amount = 25});
            f.card({.sno = 4, .code = "A4", .name = "Sold on a treatment screen", .minimum = 5.5});
            f.line({.product = 4, .movement = kIn, .quantity = 3, .amount = 30});
            f.line({.product = 4,
                    .movement = kOut,
                    .quantity = 1,
                    .amount = 15,
                    .customer = "AYŞE YILMAZ",
                    .kind = "Lazer Epilasyon"});
            f.card({.sno = 5, .code = "A5", .name = "Other directions count nowhere", .minimum = 6.5});
            f.line({.product = 5, .movement = kIn, .quantity = 2, .amount = 20});
            // If this line counted on either side, the balance of 2 would move by 7.
            f.line({.product = 5, .movement = QStringLiteral("İade"), .quantity = 7, .amount = 70});
            // Lines of a deleted card and lines without a product.
            f.line({.product = 99, .movement = kIn, .quantity = 50, .amount = 500});
            f.line({.product = QVariant(), .movement = kOut, .quantity = 3, .amount = 30});
        });
        // Each form goes under its own workstation name, so both sets of rows stay side by side
        // for the cases below.
        for (WorkForm form : {WorkForm::Status, WorkForm::List}) {
            int rows = 0;
            const db::Outcome o = RebuildStockWorkTable(
                f.dm->database(), form == WorkForm::Status ? "status" : "list", form, {}, &rows);
            QVERIFY2(o.ok, qPrintable(o.serverError));
            // One row per card: the card without lines gets one, while the lines for product 99
            // and for no product add none.
            QCOMPARE(rows, 5);
        }
    }
    void cleanupTestCase() { m_shared.reset(); }

    void balances_data() {
        QTest::addColumn<qint64>("product");
        QTest::addColumn<int>("in");
        QTest::addColumn<int>("out");
        QTest::addColumn<double>("remaining");
        QTest::addColumn<double>("inAmount");
        QTest::addColumn<double>("critical");
        QTest::addColumn<bool>("listedCritical");
        QTest::newRow("bought 10 sold 4, minimum 6") << qint64(1) << 10 << 4 << 6.0 << 100.0 << 6.0 << true;
        QTest::newRow("no lines, minimum 0") << qint64(2) << 0 << 0 << 0.0 << 0.0 << 0.0 << true;
        // The in column holds a whole number, and 2.5 goes to the even 2. The remaining quantity
        // keeps its fraction.
        QTest::newRow("2.5 pieces: 2 in, 2.5 left, minimum 5")
            << qint64(3) << 2 << 0 << 2.5 << 25.0 << 5.0 << true;
        // The critical level is rounded to even as well: 5.5 becomes 6, and 6.5 in the next row
        // also becomes 6.
        QTest::newRow("treatment-screen sale, minimum 5.5 is 6")
            << qint64(4) << 3 << 1 << 2.0 << 30.0 << 6.0 << true;
        QTest::newRow("a return line counts nowhere, 6.5 is 6")
            << qint64(5) << 2 << 0 << 2.0 << 20.0 << 6.0 << true;
    }
    void balances() {
        QFETCH(qint64, product);
        QFETCH(int, in);
        QFETCH(int, out);
        QFETCH(double, remaining);
        QFETCH(double, inAmount);
        QFETCH(double, critical);
        QFETCH(bool, listedCritical);
        StockFixture& f = *m_shared;
        const db::Row status = workRow(f, "status", product);
        QCOMPARE(status.value(1).toInt(), in);
        QCOMPARE(status.value(2).toInt(), out);
        QCOMPARE(status.value(3).toDouble(), remaining);
        QCOMPARE(status.value(4).toDouble(), inAmount);
        QVERIFY(status.value(6).isNull()); // no critical level on the status screen
        const db::Row list = workRow(f, "list", product);
        QCOMPARE(list.value(1).toInt(), in);
        QCOMPARE(list.value(3).toDouble(), remaining);
        QVERIFY(list.value(4).isNull() && list.value(5).isNull()); // no amounts in the lists
        QCOMPARE(list.value(6).toDouble(), critical);
        // The critical test sets the rounded level against the unrounded balance, for product 3 a
        // level of 5 against 2.5.
        QCOMPARE(isCritical(list.value(6).toDouble(), list.value(3).toDouble()), listedCritical);
        // The single-product query has to reach the same figures as the table.
        Balance b;
        QVERIFY(ProductBalance(f.dm->database(), product, &b).ok);
        QCOMPARE(b.remaining(), remaining);
        QCOMPARE(b.inAmount, inAmount);
    }

    void criticalLevelAgainstBalance() {
        StockFixture& f = *m_shared;
        // 10 bought and 4 sold leave 6: a minimum of 5 no longer lists it.
        f.exec(QStringLiteral("UPDATE STOKKART SET MINIMUM = 5 WHERE SNO = 1"));
        // The work table is a copy, so a new minimum shows only after a rebuild. Then 5 is below
        // the balance of 6 and the card is not listed.
        QVERIFY(RebuildStockWorkTable(f.dm->database(), "list", WorkForm::List).ok);
        const db::Row r = workRow(f, "list", 1);
        QVERIFY(!isCritical(r.value(6).toDouble(), r.value(3).toDouble()));
        // Puts the minimum and the rows back, because the fixture is shared.
        f.exec(QStringLiteral("UPDATE STOKKART SET MINIMUM = 6 WHERE SNO = 1"));
        QVERIFY(RebuildStockWorkTable(f.dm->database(), "list", WorkForm::List).ok);
    }

    void rowOrderOfTheTwoForms() {
        StockFixture& f = *m_shared;
        QStringList codes;
        for (const db::Row& r : workRows(f, "status"))
            codes << r.value(8).toString();
        QCOMPARE(codes, (QStringList{"A1", "A2", "A3", "A4", "A5"}));
        // Counts over all workstations, so neither form may have made a row for the deleted card.
        QCOMPARE(f.scalar(QStringLiteral("SELECT COUNT(*) FROM TEMPSTOK WHERE URUNID = 99")).toInt(), 0);
    }

    // The grouped query gives what the balance of each product gives, on lines of every shape.
    void groupedEqualsPerProduct() {
        StockFixture f;
        // The fixed seed gives the same rows on every run, so a failure can be repeated.
        QRandomGenerator random(23);
        f.writeTogether([&] {
            for (int c = 1; c <= 40; ++c)
                f.card({.sno = c,
                        .code = QStringLiteral("K%1").arg(41 - c, 2, 10, QLatin1Char('0')),
                        .name = QStringLiteral("Ürün %1").arg(c),
                        .minimum = random.bounded(0, 20) / 2.0});
            for (int i = 0; i < 400; ++i) {
                const int product = random.bounded(1, 46); // some name no card
                const int kind = random.bounded(0, 10);
                // Of the ten values, 0 to 4 buy, 5 to 8 sell and 9 is a movement that must not
                // count.
                const QString movement = kind < 5 ? kIn : kind < 9 ? kOut : QStringLiteral("Transfer");
                f.line({.product = product,
                        .movement = movement,
                        .quantity = random.bounded(1, 40) / 4.0,
                        .amount = random.bounded(0, 10000) / 100.0});
            }
            // A line that names no quantity, only an amount; both ways of adding up have to treat
            // it alike.
            f.exec(
                QStringLiteral("INSERT INTO STOKHAREKETLERI (URUNID, ISLEMTIPI, TUTAR) VALUES (7, ?, 12.5)"),
                {kIn});
        });
        for (WorkForm form : {WorkForm::Status, WorkForm::List}) {
            QVERIFY(RebuildStockWorkTable(f.dm->database(), "desk", form).ok);
            const QList<db::Row> rows = workRows(f, "desk");
            // Both forms use the same desk, so the second rebuild has to replace the first one's
            // rows: still 40, not 80.
            QCOMPARE(rows.size(), 40);
            for (const db::Row& r : rows) {
                Balance b;
                QVERIFY(ProductBalance(f.dm->database(), r.value(0).toLongLong(), &b).ok);
                // Rounding comes after adding up. Two purchases of 2.5 make 5, whereas rounding
                // each line first would make 4.
                QCOMPARE(r.value(1).toLongLong(), wholeQuantity(b.inQuantity));
                QCOMPARE(r.value(2).toLongLong(), wholeQuantity(b.outQuantity));
                QVERIFY(qAbs(r.value(3).toDouble() - b.remaining()) < 1e-9);
                if (form == WorkForm::Status) {
                    // Amounts in hundredths are not exact in binary, and the order of adding may
                    // differ, hence the tolerance.
                    QVERIFY(qAbs(r.value(4).toDouble() - b.inAmount) < 1e-9);
                    QVERIFY(qAbs(r.value(5).toDouble() - b.outAmount) < 1e-9);
                }
            }
        }
    }

    // Two desks preparing lists at once each keep their own rows.
    void workstationsKeepTheirOwnRows() {
        StockFixture f;
        f.card({.sno = 1, .code = "1", .name = "Krem"});
        f.card({.sno = 2, .code = "2", .name = "Serum"});
        QVERIFY(RebuildStockWorkTable(f.dm->database(), "MASA-1", WorkForm::Status).ok);
        // Deleting a card between the rebuilds makes the two desks differ: MASA-1 keeps its 2 rows
        // until its own rebuild, while MASA-2 starts with 1.
        f.exec(QStringLiteral("DELETE FROM STOKKART WHERE SNO = 2"));
        QVERIFY(RebuildStockWorkTable(f.dm->database(), "MASA-2", WorkForm::List).ok);
        QCOMPARE(workRows(f, "MASA-1").size(), 2);
        QCOMPARE(workRows(f, "MASA-2").size(), 1);
        QVERIFY(RebuildStockWorkTable(f.dm->database(), "MASA-1", WorkForm::Status).ok);
        QCOMPARE(workRows(f, "MASA-1").size(), 1);
        QCOMPARE(workRows(f, "MASA-2").size(), 1);
    }

    // A file from before the workstation column gets it at open.
    void olderFileGetsTheWorkstationColumn() {
        StockFixture f;
        // The index goes first, since a column cannot be dropped while an index uses it.
        f.exec(QStringLiteral("DROP INDEX LAV_TEMPSTOK_MASA"));
        f.exec(QStringLiteral("ALTER TABLE TEMPSTOK DROP LAV_MASA"));
        QString error;
        int created = 0;
        QVERIFY2(schema::ensureOwnObjects(f.dm->database(), &error, &created), qPrintable(error));
        // Counts the two objects dropped above, the column and its index.
        QCOMPARE(created, 2);
        f.card({.sno = 1, .code = "1", .name = "Krem"});
        // A rebuild writes and selects by the workstation, so it shows that the restored column is
        // usable.
        QVERIFY(RebuildStockWorkTable(f.dm->database(), "MASA-1", WorkForm::Status).ok);
        QCOMPARE(workRows(f, "MASA-1").size(), 1);
    }
};

// The store is tested without any screen, so no display is needed.
QTEST_GUILESS_MAIN(TestStockStore)
#include "tst_stockstore.moc"
