/*
 * Fills one fixture with three groups, two cards and two lines, then opens seven stock screens on
 * it in turn and saves each as a PNG named after its class. The screens share the fixture's data
 * module, so the rows have to be written first. A picture is only checked for having been saved,
 * not compared with another.
 */
#include "stock/StockLineScreen.h"
#include "stock/Tfrmdurumekrani.h"
#include "stock/Tfrmstokkart.h"
#include "stock/Tfrmstokkartrapor.h"
#include "stock/Tfrmstoksorgula.h"
#include "stock/Tfrmzimmet.h"
#include "tests/stock/StockFixture.h"
#include "ui/Screenshot.h"

#include <QDir>
#include <QtTest>

// Pictures of the stock screens on a few rows, for looking at the layout.
class StockShots : public QObject {
    Q_OBJECT
private slots:
    void screenshots() {
        StockFixture f;
        f.writeTogether([&] {
            f.group(1, "1", "Yüz Bakım", "1");
            f.group(2, "1", "Serumlar", "1.2");
            f.group(3, "3", "Vücut Bakım", "3");
            f.card({.sno = 1,
                    .code = "K1",
                    .name = "Hyaluronik Serum",
                    .minimum = 6,
                    .brand = "Derma",
                    .model = "30 ml",
                    .barcode = "8690001",
                    .kind = "Serum",
                    .expiry = QDate(2027, 5, 31),
                    .buy = 100,
                    .sell = 150});
            // Fields left out keep their defaults, which shows a sparse card beside a full one.
            // The named fields have to follow their order of declaration.
            f.card({.sno = 2, .code = "K2", .name = "Nemlendirici Krem", .brand = "Derma", .model = "50 ml"});
            // The amount is written as given, so it is worked out here: 10 x 100 plus 18 percent
            // is 1180, and the sale below is 4 x 150 plus 18 percent, 708. The 6 pieces left equal
            // the card's minimum.
            f.line({.product = 1,
                    .movement = QStringLiteral("Giriş"),
                    .quantity = 10,
                    .price = 100,
                    .amount = 1180,
                    .firm = "Güzellik Ürünleri A.Ş.",
                    .name = "Hyaluronik Serum",
                    .vat = 18,
                    .brand = "Derma"});
            f.line({.product = 1,
                    .movement = QStringLiteral("Çıkış"),
                    .quantity = 4,
                    .price = 150,
                    .amount = 708,
                    .customer = "AYŞE YILMAZ",
                    .name = "Hyaluronik Serum",
                    .vat = 18,
                    .brand = "Derma"});
        });
        // SCREENSHOT_DIR has to be a macro holding a string literal, because QStringLiteral builds
        // its text at compile time.
        const QString dir = QStringLiteral(SCREENSHOT_DIR);
        // Creates missing parent folders too and also succeeds when the folder is already there.
        QVERIFY(QDir().mkpath(dir));
        Tfrmstokkart cards(*f.dm);
        QVERIFY(cards.load());
        QVERIFY(ui::saveScreenshot(&cards, QDir(dir).filePath(QStringLiteral("Tfrmstokkart.png"))));
        Tfrmzimmet groups(*f.dm);
        groups.show();
        QVERIFY(ui::saveScreenshot(&groups, QDir(dir).filePath(QStringLiteral("Tfrmzimmet.png"))));
        Tfrmstokgiris purchase(*f.dm);
        purchase.show();
        QVERIFY(ui::saveScreenshot(&purchase, QDir(dir).filePath(QStringLiteral("Tfrmstokgiris.png"))));
        Tfrmstokcikis sale(*f.dm);
        sale.show();
        QVERIFY(ui::saveScreenshot(&sale, QDir(dir).filePath(QStringLiteral("Tfrmstokcikis.png"))));
        // The mode lives in the shared data module, so it is set before the list screen is
        // constructed.
        f.dm->ReportMode = 13;
        Tfrmstoksorgula lists(*f.dm);
        QVERIFY(ui::saveScreenshot(&lists, QDir(dir).filePath(QStringLiteral("Tfrmstoksorgula.png"))));
        f.dm->ReportMode = 2;
        Tfrmstokkartrapor cardLists(*f.dm);
        QVERIFY(ui::saveScreenshot(&cardLists, QDir(dir).filePath(QStringLiteral("Tfrmstokkartrapor.png"))));
        Tfrmdurumekrani status(*f.dm);
        QVERIFY(status.rebuild());
        QVERIFY(ui::saveScreenshot(&status, QDir(dir).filePath(QStringLiteral("Tfrmdurumekrani.png"))));
    }
};

// Widgets need a full GUI application, unlike the rule and store tests.
QTEST_MAIN(StockShots)
#include "tst_stockshots.moc"
