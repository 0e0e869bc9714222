/*
 * Checks the stock rules on plain values and opens neither a database nor a window. Most cases are
 * data-driven: Qt Test runs the function ending in _data to fill a table, then calls the function
 * of the same name once per row, where QFETCH reads the columns by name. Names and types of the
 * columns have to agree in both halves. The remaining cases call a rule directly with fixed
 * values.
 */
#include "stock/StockRules.h"

#include <QtTest>

using namespace stock;

// Qt Test finds the cases through the meta-object, so a case has to be a private slot. Since the
// class sits in a .cpp file, its moc output is included at the very end.
class TestStockRules : public QObject {
    Q_OBJECT
private slots:
    void groupCode_data() {
        QTest::addColumn<QString>("parent");
        QTest::addColumn<qint64>("node");
        QTest::addColumn<QString>("code");
        // The casts to qint64 matter: a row value has to have exactly the type its column was
        // declared with.
        QTest::newRow("top group: no parent row yet") << QString() << qint64(3) << "3";
        QTest::newRow("sub-group of 3") << "3" << qint64(7) << "3.7";
        QTest::newRow("sub-group of 3.7") << "3.7" << qint64(9) << "3.7.9";
        QTest::newRow("parent code 0 counts as none") << "0" << qint64(4) << "4";
        QTest::newRow("blanks around the parent's code") << " 3.7 " << qint64(12) << "3.7.12";
    }
    void groupCode() {
        QFETCH(QString, parent);
        QFETCH(qint64, node);
        QFETCH(QString, code);
        // The code is the parent's code, a dot and the node: "3.7" and 9 give "3.7.9". Without a
        // usable parent it is the node alone.
        QCOMPARE(GroupCode(parent, node), code);
    }

    void cardGroupNameIsCutToTheColumn() {
        // The cut counts characters, not bytes: 31 characters become 20, even in the middle of a
        // word.
        QCOMPARE(cardGroupName(QStringLiteral("Yüz Bakım Ürünleri ve Serumları")),
                 QStringLiteral("Yüz Bakım Ürünleri v"));
        QCOMPARE(cardGroupName(QStringLiteral("Şampuan")), QStringLiteral("Şampuan"));
    }

    void wholeQuantity_data() {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<qint64>("whole");
        // Halves go to the even neighbour. Rounding them away from zero would give 3 here and -3
        // for -2.5.
        QTest::newRow("2.5 to the even 2") << 2.5 << qint64(2);
        QTest::newRow("3.5 to the even 4") << 3.5 << qint64(4);
        QTest::newRow("-2.5 to -2") << -2.5 << qint64(-2);
        QTest::newRow("2.6 up") << 2.6 << qint64(3);
        QTest::newRow("2.4 down") << 2.4 << qint64(2);
        QTest::newRow("whole stays") << 6.0 << qint64(6);
    }
    void wholeQuantity() {
        QFETCH(double, quantity);
        QFETCH(qint64, whole);
        // The qualifier is needed because the slot of the same name hides the function from the
        // namespace.
        QCOMPARE(stock::wholeQuantity(quantity), whole);
    }

    void critical_data() {
        QTest::addColumn<double>("level");
        QTest::addColumn<double>("balance");
        QTest::addColumn<bool>("listed");
        // A card is listed when its level is at or above the balance, so equality counts and 0
        // against -1 does too.
        QTest::newRow("level equals balance") << 6.0 << 6.0 << true;
        QTest::newRow("level below balance") << 5.0 << 6.0 << false;
        QTest::newRow("no lines, level 0") << 0.0 << 0.0 << true;
        QTest::newRow("below zero") << 0.0 << -1.0 << true;
    }
    void critical() {
        QFETCH(double, level);
        QFETCH(double, balance);
        QFETCH(bool, listed);
        QCOMPARE(isCritical(level, balance), listed);
    }

    void expiry_data() {
        // The rows are built around this date, and expiry() passes the same one as today; change
        // both together.
        const QDate today(2026, 3, 10);
        QTest::addColumn<QDate>("expiry");
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("state");
        QTest::newRow("yesterday: passed") << today.addDays(-1) << 30 << int(Expiry::Passed);
        QTest::newRow("today: due") << today << 30 << int(Expiry::Due);
        // The window includes both ends: with 30 days, 10 March to 9 April 2026 is due.
        QTest::newRow("the last day of the window") << today.addDays(30) << 30 << int(Expiry::Due);
        QTest::newRow("the day after the window") << today.addDays(31) << 30 << int(Expiry::None);
        QTest::newRow("no date") << QDate() << 30 << int(Expiry::None);
        QTest::newRow("window of 0 days: today only") << today.addDays(1) << 0 << int(Expiry::None);
    }
    void expiry() {
        QFETCH(QDate, expiry);
        QFETCH(int, days);
        QFETCH(int, state);
        QCOMPARE(int(expiryOf(expiry, QDate(2026, 3, 10), days)), state);
    }

    void statusLine() {
        const CardStatus s = cardStatus(6, QStringLiteral("8690001"), QStringLiteral("6"),
                                        QStringLiteral("Serum"), QDate(2027, 1, 31));
        QCOMPARE(s.barcode, QStringLiteral("Barkodu : 8690001"));
        QCOMPARE(s.code, QStringLiteral("Ürün Kodu : 6"));
        QCOMPARE(s.name, QStringLiteral("Ürün Adı : Serum"));
        // The trailing blanks belong to the text, and the comparison is exact.
        QCOMPARE(s.expiry, QStringLiteral("Son Kul. Tarihi : 31.01.2027      "));
        // A null first argument empties all four texts, although a barcode and a code are passed.
        const CardStatus none = cardStatus(QVariant(), QStringLiteral("1"), QStringLiteral("1"), {}, {});
        QVERIFY(none.barcode.isEmpty() && none.code.isEmpty() && none.name.isEmpty() &&
                none.expiry.isEmpty());
    }

    // The lists print what the line screens store: the quantity counts, the discount and the rate too.
    void lineListAmount_data() {
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("vat");
        QTest::addColumn<double>("discount");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("amount");
        // 100 plus 18 VAT is 118, less 10 is 108, times 3 is 324. Taking ten percent off after
        // adding VAT would give 318.6.
        QTest::newRow("3 at 100, VAT 18, discount 10")
            << 100.0 << 18.0 << 10.0 << "TL" << 0.0 << 3.0 << 324.0;
        QTest::newRow("3 at 10, VAT 18") << 10.0 << 18.0 << 0.0 << "TL" << 0.0 << 3.0 << 35.4;
        QTest::newRow("euro at a rate of 30") << 10.0 << 0.0 << 0.0 << "€" << 30.0 << 2.0 << 600.0;
        // The TL rows ignore their rate of 0, but an empty currency does not count as TL: 10 times
        // 0 is 0.
        QTest::newRow("empty currency without a rate") << 10.0 << 0.0 << 0.0 << "" << 0.0 << 1.0 << 0.0;
    }
    void lineListAmount() {
        QFETCH(double, price);
        QFETCH(double, vat);
        QFETCH(double, discount);
        QFETCH(QString, currency);
        QFETCH(double, rate);
        QFETCH(double, quantity);
        QFETCH(double, amount);
        QCOMPARE(stock::lineListAmount(price, vat, discount, currency, rate, quantity), amount);
    }

    void directionsDifferOnlyInData() {
        const StockDirection& in = purchaseDirection();
        const StockDirection& out = saleDirection();
        QCOMPARE(in.movement, QStringLiteral("Giriş"));
        QCOMPARE(out.movement, QStringLiteral("Çıkış"));
        QCOMPARE(in.priceColumn, QStringLiteral("FIYAT_ALIS"));
        QCOMPARE(out.priceColumn, QStringLiteral("FIYAT_SATIS1"));
        QVERIFY(in.barcodeTakesKind && !out.barcodeTakesKind);
        QVERIFY(!in.asksBelowZero && out.asksBelowZero);
        QCOMPARE(in.reports.size(), 8);
        QCOMPARE(out.reports.size(), 8);
    }
};

// No case needs a window, so the program runs without a display.
QTEST_GUILESS_MAIN(TestStockRules)
#include "tst_stockrules.moc"
