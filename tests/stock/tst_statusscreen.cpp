/*
 * Drives the stock status screen, which shows quantities in, out and remaining for each product,
 * and then the card lookup. Each test has its own fixture, and the status tests call rebuild()
 * before they look at rows. Filter values go in through setValue() or the keyboard, filter()
 * narrows the rows and showAll() brings them back. Cells and the printed report are compared as
 * displayed text, so decimal commas and dropped decimals are part of what is tested.
 */
#include "reports/ReportRenderer.h"
#include "stock/Tfrmdurumekrani.h"
#include "stock/Tfrmstokarama.h"
#include "stock/Tfrmstokkart.h"
#include "tests/reports/PdfText.h"
#include "tests/stock/StockFixture.h"
#include "tests/ui/Typing.h"
#include "ui/DataGrid.h"
#include "ui/Dataset.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using Kind = testsupport::RecordingMessages::Kind;

namespace {
const QString kIn = QStringLiteral("Giriş");
const QString kOut = QStringLiteral("Çıkış");

// Gives three cards whose order differs by number (Serum, Krem, Yağ), by code (Krem, Yağ, Serum)
// and by name (Krem, Serum, Yağ), so a list in the wrong order can't pass by chance.
void seed(StockFixture& f) {
    f.writeTogether([&] {
        f.card({.sno = 1, .code = "K3", .name = "Serum", .brand = "Derma", .barcode = "8690001"});
        f.card({.sno = 2, .code = "K1", .name = "Krem", .brand = "Derma", .barcode = "8690002"});
        f.card({.sno = 3, .code = "K2", .name = "Yağ", .brand = "Aroma", .barcode = "8690003"});
        // The remaining quantities come to 10 - 4 = 6 for Serum, 2.5 for Krem and 0 - 1 = -1 for
        // Yağ, which has a sale but no purchase.
        f.line({.product = 1, .movement = kIn, .quantity = 10});
        f.line({.product = 1, .movement = kOut, .quantity = 4});
        f.line({.product = 2, .movement = kIn, .quantity = 2.5});
        f.line({.product = 3, .movement = kOut, .quantity = 1});
    });
}

// Reads the names in the order of the view's rows, so one comparison covers both which products
// are shown and how they are sorted.
QStringList shownNames(Tfrmdurumekrani& s) {
    QStringList names;
    for (int r = 0; r < s.grid()->view()->model()->rowCount(); ++r)
        names << s.grid()->cellText(r, QStringLiteral("URUNAD"));
    return names;
}
} // namespace

class StatusScreen : public QObject {
    Q_OBJECT
private slots:
    void rebuildShowsEveryProductByName() {
        StockFixture f;
        seed(f);
        Tfrmdurumekrani s(*f.dm);
        QVERIFY(s.rebuild());
        QCOMPARE(shownNames(s), (QStringList{"Krem", "Serum", "Yağ"}));
        QCOMPARE(s.grid()->cellText(1, QStringLiteral("GIRISMIKTAR")), QStringLiteral("10"));
        QCOMPARE(s.grid()->cellText(1, QStringLiteral("CIKISMIKTAR")), QStringLiteral("4"));
        QCOMPARE(s.grid()->cellText(1, QStringLiteral("KALANMIKTAR")), QStringLiteral("6"));
        // Krem's 2.5 is expected without its decimals in this column, but as 2,5 in the remaining
        // one.
        QCOMPARE(s.grid()->cellText(0, QStringLiteral("GIRISMIKTAR")), QStringLiteral("2"));
        QCOMPARE(s.grid()->cellText(0, QStringLiteral("KALANMIKTAR")), QStringLiteral("2,5"));
        // More went out than came in, and the negative remainder is shown as it is, not raised to
        // zero.
        QCOMPARE(s.grid()->cellText(2, QStringLiteral("KALANMIKTAR")), QStringLiteral("-1"));
        // Without the order by name the rows keep the rebuild's order, by product code.
        s.orderCombo()->setCurrentIndex(1);
        s.showAll();
        QCOMPARE(shownNames(s), (QStringList{"Krem", "Yağ", "Serum"}));
    }

    // The remaining quantity, the column the screen is for, is seen at the screen's own size
    // without scrolling sideways, on names, brands and barcodes as long as a centre's.
    void remainingIsSeenWithoutScrolling() {
        StockFixture f;
        f.writeTogether([&] {
            for (int n = 1; n <= 8; ++n) {
                f.card({.sno = n,
                        .code = QStringLiteral("URN-00%1").arg(n),
                        .name = QStringLiteral("Selülit Karşıtı Sıkılaştırıcı Krem %1").arg(n),
                        .brand = "Işık Laboratuvarı",
                        .model = "Yeşil Çay 20 Poşet",
                        .barcode = QStringLiteral("869000000004%1").arg(n)});
                // Leaves 4122 - 4098.5 = 23.5, so the quantity columns hold four-digit figures
                // while their widths are measured.
                f.line({.product = n, .movement = kIn, .quantity = 4122});
                f.line({.product = n, .movement = kOut, .quantity = 4098.5});
            }
        });
        Tfrmdurumekrani s(*f.dm);
        s.show();
        // Column and viewport widths are meaningful only once the window is on screen, so the test
        // waits for that before measuring.
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        QVERIFY(s.rebuild());
        // Lets pending layout work finish after the rows arrive, as the sizes read below could
        // otherwise be stale.
        QCoreApplication::processEvents();
        QTableView* view = s.grid()->view();
        const int last = view->model()->columnCount() - 1;
        // Makes sure the last column is the remaining quantity before its position is used.
        QCOMPARE(view->model()->headerData(last, Qt::Horizontal).toString(), QStringLiteral("Kalan Miktar"));
        // The right edge in viewport coordinates: where the section starts plus its width. It must
        // not pass the viewport's own width.
        const int right = view->horizontalHeader()->sectionViewportPosition(last) +
                          view->horizontalHeader()->sectionSize(last);
        QVERIFY2(right <= view->viewport()->width(),
                 qPrintable(QStringLiteral("%1 > %2").arg(right).arg(view->viewport()->width())));
        // Viewport positions shift with scrolling, so the edge check proves something only while
        // the view is still at its left end.
        QCOMPARE(view->horizontalScrollBar()->value(), 0);
    }

    void filters_data() {
        QTest::addColumn<QVariantMap>("fields");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("code equal") << QVariantMap{{"STOKKODU", "K2"}} << QStringList{"Yağ"};
        // A bare "Ser" finds nothing although Serum begins with it; the next row finds it because
        // the user typed the percent sign.
        QTest::newRow("name as typed: no wildcard added") << QVariantMap{{"URUNAD", "Ser"}} << QStringList{};
        QTest::newRow("name pattern") << QVariantMap{{"URUNAD", "Ser%"}} << QStringList{"Serum"};
        QTest::newRow("brand pattern") << QVariantMap{{"MARKA", "Derma"}} << QStringList{"Krem", "Serum"};
        // The bounds equal the remainders of Krem and Serum exactly, so a comparison that left out
        // either end would lose a row.
        QTest::newRow("remaining between, both ends in")
            << QVariantMap{{"KALAN1", 2.5}, {"KALAN2", 6}} << QStringList{"Krem", "Serum"};
        // If the lone lower bound of 3 were applied, Krem with 2.5 and Yağ with -1 would drop out.
        QTest::newRow("remaining with one end: no condition")
            << QVariantMap{{"KALAN1", 3}} << QStringList{"Krem", "Serum", "Yağ"};
    }
    void filters() {
        QFETCH(QVariantMap, fields);
        QFETCH(QStringList, shown);
        StockFixture f;
        seed(f);
        Tfrmdurumekrani s(*f.dm);
        QVERIFY(s.rebuild());
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            s.setValue(it.key(), it.value());
        QVERIFY(s.filter());
        QCOMPARE(shownNames(s), shown);
        // Brings back the three products without another rebuild, whatever the filter left.
        QVERIFY(s.showAll());
        QCOMPARE(shownNames(s).size(), 3);
    }

    void remainingThatIsNoNumberIsRefused() {
        StockFixture f;
        seed(f);
        Tfrmdurumekrani s(*f.dm);
        s.show();
        QVERIFY(s.rebuild());
        auto* from = qobject_cast<QLineEdit*>(s.editor(QStringLiteral("KALAN1")));
        QVERIFY(from);
        from->setFocus();
        typeText(from, QStringLiteral("on"));
        // A valid second end completes the range. With one end alone the condition would be
        // skipped, and the bad text might go by without a refusal.
        s.setValue(QStringLiteral("KALAN2"), 5);
        QVERIFY(!s.filter());
        QVERIFY(!f.messages.texts(Kind::Warning).isEmpty());
        // A refused filter leaves the rows that were shown before it.
        QCOMPARE(shownNames(s).size(), 3);
    }

    void reportPrintsTheRowsShownWithSums() {
        StockFixture f;
        seed(f);
        Tfrmdurumekrani s(*f.dm);
        QVERIFY(s.rebuild());
        s.setValue(QStringLiteral("MARKA"), QStringLiteral("Derma"));
        QVERIFY(s.filter());
        QTemporaryDir dir;
        QString text;
        s.setPreviewer([&](const reports::ReportTemplate& tpl, const reports::ReportData& data,
                           const reports::ReportContext& context, QWidget*) {
            const QString file = dir.filePath(QStringLiteral("durum.pdf"));
            const bool ok = reports::exportPdf(tpl, data, context, file);
            text = pdftest::text(file);
            return ok;
        });
        s.report();
        QVERIFY(pdftest::has(text, QStringLiteral("Ürün Durum İşlemi")));
        QVERIFY(pdftest::has(text, QStringLiteral("Tarih :")));
        QVERIFY(pdftest::has(text, QStringLiteral("Derma")));
        QVERIFY(!pdftest::has(text, QStringLiteral("Yağ")));
        QVERIFY(pdftest::has(text, QStringLiteral("Toplam :")));
        // Serum and Krem are left: 10 + 2.5 in, printed as 12, then 4 out, then 6 + 2.5 = 8,5
        // remaining.
        QVERIFY2(pdftest::has(text, QStringLiteral("12 4 8,5")), qPrintable(text)); // the three sums
    }

    void lookupFindsTheCardByCode() {
        StockFixture f;
        seed(f);
        Tfrmstokarama lookup(*f.dm);
        lookup.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lookup));
        // The search starts on column 1, so the K2 typed next is looked up among the codes without
        // choosing a column first.
        QCOMPARE(lookup.searchColumn(), 1);
        typeText(lookup.grid()->view(), QStringLiteral("K2"));
        QTest::keyClick(lookup.grid()->view(), Qt::Key_Return);
        // The lookup answers with the card's number, 3, not with the code that was typed.
        QCOMPARE(lookup.chosen(), 3);

        Tfrmstokkart cards(*f.dm);
        QVERIFY(cards.load());
        // Stands in for the lookup window, so the command gets card 3 at once and the test doesn't
        // wait for a user.
        cards.setProductChooser([] { return qint64(3); });
        cards.command(QStringLiteral("lookup"))->trigger();
        QCOMPARE(cards.dataset().value("STOKADI").toString(), QStringLiteral("Yağ"));
    }
};

QTEST_MAIN(StatusScreen)
#include "tst_statusscreen.moc"
