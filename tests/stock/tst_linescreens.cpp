/*
 * Runs the purchase and sale line screens through the same tests, with a "sale" flag choosing the
 * screen and the expected texts, prices and counterparty. Stock cards, one customer and one firm
 * are seeded first; then the tests pick, type or scan into the screen and compare its dataset, the
 * stored movement line and the recorded questions. Two tests measure the history grid on screen,
 * so they wait for the window to be exposed before reading any width.
 */
#include "stock/StockLineScreen.h"
#include "tests/stock/StockFixture.h"
#include "tests/ui/Typing.h"
#include "ui/DataGrid.h"
#include "ui/Texts.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTableView>
#include <QtTest>
#include <memory>

using ui::Command;
using Kind = testsupport::RecordingMessages::Kind;

namespace {
const QString kIn = QStringLiteral("Giriş");
const QString kOut = QStringLiteral("Çıkış");

// Both screens come back as their common base, so a test body can stay the same for either. The
// fixture must outlive the result, which is why each test declares it first.
std::unique_ptr<StockLineScreen> screenFor(StockFixture& f, bool sale) {
    if (sale)
        return std::make_unique<Tfrmstokcikis>(*f.dm);
    return std::make_unique<Tfrmstokgiris>(*f.dm);
}

// Values that could be confused are kept apart: buying and selling prices differ, the two cards
// have different VAT rates, and customer 7 has the account code 107. A screen that reads the wrong
// column therefore fails a comparison.
void seedCards(StockFixture& f) {
    f.card({.sno = 1,
            .code = "K1",
            .name = "Hyaluronik Serum",
            .brand = "Derma",
            .model = "30 ml",
            .barcode = "8690001",
            .kind = "Serum",
            .buy = 100,
            .sell = 150,
            .vat = 18});
    f.card({.sno = 2,
            .code = "K2",
            .name = "Nemlendirici",
            .barcode = "8690002",
            .kind = "Krem",
            .buy = 40,
            .sell = 65,
            .vat = 8});
    f.exec(
        QStringLiteral("INSERT INTO KART (SIRA, CARIKODU, ADI, SOYADI) VALUES (7, 107, 'AYŞE', 'YILMAZ')"));
    f.exec(QStringLiteral("INSERT INTO CARI (BLRSKODU, CARIKODU, UNVANI, ADI, SOYADI) VALUES "
                          "(3, 'F3', 'Güzellik Ürünleri A.Ş.', 'Ali', 'Demir')"));
}

// Returns the asked columns of the line with the highest SIRA, the newest one, since tests may
// have seeded older lines. The column list is pasted into the SQL text and not bound, so pass
// plain column names only. With no line stored, the result is an empty row.
db::Row storedLine(StockFixture& f, const QString& columns) {
    return f
        .rows(QStringLiteral("SELECT %1 FROM STOKHAREKETLERI WHERE SIRA IS NOT NULL ORDER BY SIRA DESC")
                  .arg(columns))
        .value(0);
}
} // namespace

class LineScreens : public QObject {
    Q_OBJECT
private slots:
    void newLineDefaults_data() {
        QTest::addColumn<bool>("sale");
        QTest::addColumn<QString>("movement");
        QTest::addColumn<QString>("operation");
        QTest::newRow("purchase") << false << kIn << QStringLiteral("Ürün Giriş İşlemi");
        QTest::newRow("sale") << true << kOut << QStringLiteral("Ürün Çıkış İşlemi");
    }
    void newLineDefaults() {
        QFETCH(bool, sale);
        QFETCH(QString, movement);
        QFETCH(QString, operation);
        StockFixture f;
        // Set before the screen is built; the new line is expected to take its ISLEMTURU from it.
        f.dm->ServiceKind = QStringLiteral("Botox");
        auto s = screenFor(f, sale);
        s->show();
        // Until the window is active, QApplication::focusWidget() can be null and the focus checks
        // below would mean nothing.
        QVERIFY(QTest::qWaitForWindowActive(s.get()));
        const ui::Dataset& d = s->dataset();
        // With no stored line to show, the screen opens straight on a new one.
        QCOMPARE(d.state(), ui::Dataset::State::Insert);
        QCOMPARE(d.value("TARIHI").toDate(), QDate::currentDate());
        QCOMPARE(d.value("ODEMESEKLI").toString(), QStringLiteral("Nakit"));
        QCOMPARE(d.value("DURUMU").toString(), QStringLiteral("Ödendi"));
        QCOMPARE(d.value("ISLEMTIPI").toString(), movement);
        QCOMPARE(d.value("ISLEMAD").toString(), operation);
        QCOMPARE(d.value("ISLEMTURU").toString(), QStringLiteral("Botox"));
        QCOMPARE(d.value("BIRIMI").toString(), QStringLiteral("TL"));
        QCOMPARE(d.value("MIKTAR").toDouble(), 1.0);
        // A sale starts at the barcode field, a purchase at the counterparty. The KARTID editor
        // may hold the focus itself or pass it to a widget inside it, so both are accepted.
        QWidget* counterparty = s->editor("KARTID");
        QWidget* focus = QApplication::focusWidget();
        if (sale)
            QCOMPARE(focus, static_cast<QWidget*>(s->barcodeEdit()));
        else
            QVERIFY(focus == counterparty || counterparty->isAncestorOf(focus));
    }

    // A purchase stores the firm's name in GEL and uses the buying price; a sale stores the
    // customer's name in CINSI and uses the selling price. KARTID takes the number of either one.
    void counterpartyAndProduct_data() {
        QTest::addColumn<bool>("sale");
        QTest::addColumn<QString>("counterparty");
        QTest::addColumn<QString>("shownColumn");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("price");
        QTest::newRow("purchase from a firm, at the buying price")
            << false << "3"
            << "GEL" << QStringLiteral("Güzellik Ürünleri A.Ş.") << 100.0;
        QTest::newRow("sale to a customer, at the selling price")
            << true << "7"
            << "CINSI" << QStringLiteral("AYŞE YILMAZ") << 150.0;
    }
    void counterpartyAndProduct() {
        QFETCH(bool, sale);
        QFETCH(QString, counterparty);
        QFETCH(QString, shownColumn);
        QFETCH(QString, shown);
        QFETCH(double, price);
        StockFixture f;
        seedCards(f);
        // Five pieces in stock let the sale of one go through without the question that
        // saleBelowZeroAsks() covers.
        f.line({.product = 1, .movement = kIn, .quantity = 5});
        auto s = screenFor(f, sale);
        s->show();
        // Needed because a stored line can make the screen open in Browse, as
        // oldLinesKeepTheirAmount() shows.
        s->action(Command::New)->trigger();
        if (sale) {
            // Stands in for the customer dialog and returns the number the user would have chosen.
            s->setCustomerChooser([] { return 7; });
            s->chooseCustomer();
        } else {
            s->pickFirm({"F3", "Güzellik Ürünleri A.Ş.", "Ali", "Demir", 3.0});
        }
        // The picked row is positional: barcode, name, brand, model, card number, serial number,
        // code, VAT, buying price, selling price, kind. A changed order would put values into the
        // wrong columns.
        s->pickProduct({"8690001", "Hyaluronik Serum", "Derma", "30 ml", 1.0, "SN-K1", "K1", 18.0, 100.0,
                        150.0, "Serum"});
        s->action(Command::Save)->trigger();
        QCOMPARE(f.messages.last(), ui::texts::saved());
        const db::Row r =
            storedLine(f, QStringLiteral("KARTID, %1, URUNID, URUNAD, URUNKODU, BARKODU, MARKA, MODEL, "
                                         "SERINO, KDV, FIYATI, MIKTAR, TUTAR")
                              .arg(shownColumn));
        QCOMPARE(r.value(0).toString(), counterparty);
        QCOMPARE(r.value(1).toString(), shown);
        QCOMPARE(r.value(2).toInt(), 1);
        QCOMPARE(r.value(3).toString(), QStringLiteral("Hyaluronik Serum"));
        QCOMPARE(r.value(4).toString(), QStringLiteral("K1"));
        QCOMPARE(r.value(5).toString(), QStringLiteral("8690001"));
        QCOMPARE(r.value(8).toString(), QStringLiteral("SN-K1"));
        QCOMPARE(r.value(9).toDouble(), 18.0);
        QCOMPARE(r.value(10).toDouble(), price);
        QCOMPARE(r.value(11).toDouble(), 1.0);
        // One piece plus 18 percent VAT: 118 for the purchase and 177 for the sale. QCOMPARE
        // compares doubles with a small tolerance, so rounding in the product does no harm.
        QCOMPARE(r.value(12).toDouble(), price * 1.18);
    }

    // CINSI has two uses. On a purchase the scanned product's kind fills it; on a sale it already
    // holds the customer's name, which the scan must not overwrite.
    void barcode_data() {
        QTest::addColumn<bool>("sale");
        QTest::addColumn<QString>("kind");
        QTest::newRow("purchase takes the product's kind") << false << QStringLiteral("Krem");
        QTest::newRow("sale keeps the customer") << true << QStringLiteral("AYŞE YILMAZ");
    }
    void barcode() {
        QFETCH(bool, sale);
        QFETCH(QString, kind);
        StockFixture f;
        seedCards(f);
        auto s = screenFor(f, sale);
        s->show();
        if (sale)
            s->pickCustomer(7);
        s->barcodeEdit()->setFocus();
        typeText(s->barcodeEdit(), QStringLiteral("8690002"));
        // Enter is what starts the lookup, as from a scanner that ends its code with Return.
        QTest::keyClick(s->barcodeEdit(), Qt::Key_Return);
        QCOMPARE(s->dataset().value("URUNID").toInt(), 2);
        QCOMPARE(s->dataset().value("CINSI").toString(), kind);
        QCOMPARE(s->dataset().value("FIYATI").toDouble(), sale ? 65.0 : 40.0);
        // A code no card carries changes nothing and says so.
        retypeText(s->barcodeEdit(), QStringLiteral("0000"));
        QTest::keyClick(s->barcodeEdit(), Qt::Key_Return);
        QCOMPARE(f.messages.texts(Kind::Warning).size(), 1);
        QCOMPARE(s->dataset().value("URUNID").toInt(), 2);
    }

    // VAT and discount are both taken from the full price: 3 x 100 = 300, plus 54, minus 30, gives
    // 324. Taking the discount first and VAT on the rest would give 318.60. A foreign currency
    // multiplies by the rate: 324 x 30 = 9720.
    void amountCountsTheQuantity_data() {
        QTest::addColumn<QString>("currency");
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("amount");
        QTest::newRow("lira: 3 at 100, VAT 18, discount 10") << "TL" << 0.0 << 324.0;
        QTest::newRow("euro at 30") << QStringLiteral("€") << 30.0 << 9720.0;
    }
    void amountCountsTheQuantity() {
        QFETCH(QString, currency);
        QFETCH(double, rate);
        QFETCH(double, amount);
        StockFixture f;
        auto s = screenFor(f, false);
        s->show();
        ui::Dataset& d = s->dataset();
        retypeText(lineEditOf(*s, "FIYATI"), QStringLiteral("100"));
        retypeText(lineEditOf(*s, "KDV"), QStringLiteral("18"));
        retypeText(lineEditOf(*s, "ISKONTO"), QStringLiteral("10"));
        retypeText(lineEditOf(*s, "KUR"), QString::number(rate));
        retypeText(lineEditOf(*s, "MIKTAR"), QStringLiteral("3"));
        // Still 324 in the euro row too: the rate of 30 is already typed, but a new line is in TL,
        // where the rate plays no part.
        QCOMPARE(d.value("TUTAR").toDouble(), 324.0);
        d.setValue(QStringLiteral("BIRIMI"), currency); // the currency alone recomputes too
        QCOMPARE(d.value("TUTAR").toDouble(), amount);
        s->action(Command::Save)->trigger();
        // The stored amount must match the one shown, so saving may not fall back to a value from
        // before the currency change.
        QCOMPARE(storedLine(f, QStringLiteral("TUTAR")).value(0).toDouble(), amount);
    }

    void oldLinesKeepTheirAmount() {
        StockFixture f;
        // The amount counts one piece only, 10 x 1.18 = 11.80, though the quantity is 3. Today's
        // calculation would give 35.40, so any recalculation on opening would show up.
        f.line({.product = 1, .movement = kIn, .quantity = 3, .price = 10, .amount = 11.8, .vat = 18});
        auto s = screenFor(f, false);
        s->show();
        // Opening an old line must not start an edit, or a mere look at it could rewrite its
        // amount.
        QCOMPARE(s->dataset().state(), ui::Dataset::State::Browse);
        QCOMPARE(s->dataset().value("TUTAR").toDouble(), 11.8);
        QCOMPARE(s->history()->cellText(0, QStringLiteral("TUTAR")), QStringLiteral("11,80 TL"));
    }

    // Every column of the history, the line's amount among them, is seen at the screen's own size
    // without scrolling sideways, on names, brands and amounts as long as a centre's.
    void historyIsSeenWithoutScrolling_data() {
        QTest::addColumn<bool>("sale");
        QTest::newRow("purchase") << false;
        QTest::newRow("sale") << true;
    }
    void historyIsSeenWithoutScrolling() {
        QFETCH(bool, sale);
        StockFixture f;
        f.writeTogether([&] {
            // Each amount agrees with its line: 12.5 x 1450.75 = 18134.375, and with 20 percent
            // VAT 21761.25.
            for (int n = 0; n < 12; ++n)
                f.line({.product = 1,
                        .movement = sale ? kOut : kIn,
                        .quantity = 12.5,
                        .price = 1450.75,
                        .amount = 21761.25,
                        .name = QStringLiteral("Selülit Karşıtı Sıkılaştırıcı Krem"),
                        .vat = 20,
                        .brand = QStringLiteral("Işık Laboratuvarı"),
                        .model = QStringLiteral("Yeşil Çay 20 Poşet")});
        });
        auto s = screenFor(f, sale);
        s->show();
        QVERIFY(QTest::qWaitForWindowExposed(s.get()));
        // Lets pending layout and resize events run, so the widths read below are final.
        QCoreApplication::processEvents();
        QTableView* view = s->history()->view();
        const QHeaderView* header = view->horizontalHeader();
        // Columns can be shown in another order than the model's, so the rightmost one is looked
        // up by its visual position.
        const int last = header->logicalIndex(header->count() - 1);
        const int right = header->sectionViewportPosition(last) + header->sectionSize(last);
        QVERIFY2(right <= view->viewport()->width(),
                 qPrintable(QStringLiteral("%1 > %2").arg(right).arg(view->viewport()->width())));
        // Section positions are relative to the scrolled viewport, so the right edge above is only
        // a fair measure while the view stands at its left end.
        QCOMPARE(view->horizontalScrollBar()->value(), 0);
    }

    // One large amount among small ones is shown whole, never cut to "1.620,00...".
    void largeAmountIsShownWhole() {
        StockFixture f;
        f.writeTogether([&] {
            // Twelve lines of 216,00 TL surround one of 162.000,00 TL, so a width taken from a
            // typical row would be too small for the large one.
            for (int n = 0; n < 12; ++n)
                f.line(
                    {.product = 1, .movement = kOut, .quantity = 1, .price = 180, .amount = 216, .vat = 20});
            f.line(
                {.product = 1, .movement = kOut, .quantity = 3, .price = 45000, .amount = 162000, .vat = 20});
        });
        auto s = screenFor(f, true);
        s->show();
        QVERIFY(QTest::qWaitForWindowExposed(s.get()));
        QTableView* view = s->history()->view();
        const QAbstractItemModel* model = view->model();
        int column = -1;
        // Found by its caption, so the test does not depend on where the column stands; -1 means
        // no such caption.
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->headerData(c, Qt::Horizontal).toString() == QStringLiteral("Tutar"))
                column = c;
        QVERIFY(column >= 0);
        QString widest;
        // Widest here means most characters; the exact comparison below makes sure it is the large
        // amount before its width is measured.
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->index(r, column).data().toString().size() > widest.size())
                widest = model->index(r, column).data().toString();
        QCOMPARE(widest, QStringLiteral("162.000,00 TL"));
        // Strictly greater, because a cell also needs margins around its text; without that room
        // Qt would cut the text with dots.
        QVERIFY(view->columnWidth(column) > view->fontMetrics().horizontalAdvance(widest));
    }

    // The two menus share several reports but order them differently, and the caption differs too,
    // so each screen has its own full list.
    void reportMenus_data() {
        QTest::addColumn<bool>("sale");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("purchase") << false << QStringLiteral("Raporlar {Dökümler}")
                                  << QStringList{"Ürün Durum Listesi",
                                                 "Kritik Ürün Listesi",
                                                 "Son Kullanma Tarihi Listesi",
                                                 "Ürün Alım Listesi",
                                                 "Ürün Alım-Satış Listesi",
                                                 "Ürün Detay Listesi",
                                                 "Firmalara Göre Ürün Alım Listesi",
                                                 "Ürünlere Göre Ürün Alım Listesi"};
        QTest::newRow("sale") << true << QStringLiteral("Raporlar")
                              << QStringList{"Ürün Durum Listesi",
                                             "Kritik Ürün Listesi",
                                             "Son Kullanma Tarihi Listesi",
                                             "Ürün Detay Listesi",
                                             "Ürün Satış Listesi",
                                             "Ürün Alım-Satış Listesi",
                                             "Müşterilere Göre Ürün Satış Listesi",
                                             "Ürünlere Göre Ürün Satış Listesi"};
    }
    void reportMenus() {
        QFETCH(bool, sale);
        QFETCH(QString, caption);
        QFETCH(QStringList, items);
        StockFixture f;
        auto s = screenFor(f, sale);
        QVERIFY(s->menu(QStringLiteral("reports")));
        QCOMPARE(s->menu(QStringLiteral("reports"))->title(), caption);
        QStringList shown;
        for (const QAction* a : s->menu(QStringLiteral("reports"))->actions())
            shown << a->text();
        QCOMPARE(shown, items);
    }

    // The first answer refuses and the line must remain; the second accepts and it goes. The
    // messages are not cleared in between, so both questions are expected in the record.
    void deleteAsksFirst() {
        StockFixture f;
        f.line({.product = 1, .movement = kOut, .quantity = 1});
        auto s = screenFor(f, true);
        s->show();
        f.messages.answerNext(false);
        s->action(Command::Delete)->trigger();
        QCOMPARE(f.scalar(QStringLiteral("SELECT COUNT(*) FROM STOKHAREKETLERI")).toInt(), 1);
        f.messages.answerNext(true);
        s->action(Command::Delete)->trigger();
        QCOMPARE(f.messages.texts(Kind::Question),
                 (QStringList{ui::texts::deleteQuestion(), ui::texts::deleteQuestion()}));
        QCOMPARE(f.scalar(QStringLiteral("SELECT COUNT(*) FROM STOKHAREKETLERI")).toInt(), 0);
    }

    // Two pieces are in stock. Selling 2 leaves zero and asks nothing; selling 3 would leave -1
    // and asks. "No" stores nothing, "yes" stores the sale all the same, so this is a warning and
    // not a limit.
    void saleBelowZeroAsks_data() {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<int>("stored");
        QTest::newRow("what is left: no question") << 2.0 << false << false << 1;
        QTest::newRow("more than is left, no: nothing stored") << 3.0 << true << false << 0;
        QTest::newRow("more than is left, yes: stored") << 3.0 << true << true << 1;
    }
    void saleBelowZeroAsks() {
        QFETCH(double, quantity);
        QFETCH(bool, asked);
        QFETCH(bool, yes);
        QFETCH(int, stored);
        StockFixture f;
        seedCards(f);
        f.line({.product = 1, .movement = kIn, .quantity = 2});
        auto s = screenFor(f, true);
        s->show();
        s->pickProduct({"8690001", "Hyaluronik Serum", "Derma", "30 ml", 1.0, "SN-K1", "K1", 18.0, 100.0,
                        150.0, "Serum"});
        // Typed after the product is picked, so the quantity under test is the last one entered.
        retypeText(lineEditOf(*s, "MIKTAR"), QString::number(quantity));
        // Queued in the first case too, where no question is expected and the answer is never
        // used.
        f.messages.answerNext(yes);
        s->action(Command::Save)->trigger();
        QCOMPARE(f.messages.texts(Kind::Question).size(), asked ? 1 : 0);
        // Counts outgoing lines only, since the seeded incoming line is in the same table.
        QCOMPARE(f.scalar(QStringLiteral("SELECT COUNT(*) FROM STOKHAREKETLERI WHERE ISLEMTIPI = ?"), {kOut})
                     .toInt(),
                 stored);
        QCOMPARE(s->dataset().isEditing(), stored == 0); // a refused sale stays as typed
    }
};

// Defines main(), so these tests need a program of their own, separate from the card screen tests.
QTEST_MAIN(LineScreens)
#include "tst_linescreens.moc"
