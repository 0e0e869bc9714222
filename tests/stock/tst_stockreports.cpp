/*
 * Prints the stock line lists and card lists from a small set of cards and movements, and checks
 * the text read back from the PDF. Each test makes its own fixture, sets ReportMode, gives the
 * screen a previewer from toPdf, fills in fields where it needs them and calls RaporAl(). The
 * previewer leaves the page count and text in a Rendered that the test holds, and a count still at
 * 0 shows that nothing was printed. Refused input is recognised by that, by the message shown and
 * by the screen not being accepted.
 */
#include "reports/ReportRenderer.h"
#include "stock/Tfrmstokkartrapor.h"
#include "stock/Tfrmstoksorgula.h"
#include "tests/reports/PdfText.h"
#include "tests/stock/StockFixture.h"
#include "tests/ui/Typing.h"
#include "ui/DateEdit.h"
#include "ui/PopupPicker.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

using Kind = testsupport::RecordingMessages::Kind;

namespace {
const QString kIn = QStringLiteral("Giriş");
const QString kOut = QStringLiteral("Çıkış");
const QString kFirm = QStringLiteral("Güzellik Ürünleri A.Ş.");

// A small shelf: three cards in two brands and groups, bought from one firm and sold to two
// customers, one card of another type, lines of a deleted card.
void seed(StockFixture& f) {
    // The expiry dates are counted from the current day, so the window tests give the same answer
    // whenever they run.
    const QDate today = QDate::currentDate();
    f.writeTogether([&] {
        // Its expiry lies exactly on the last day of a 30-day window, and its remaining quantity,
        // 10 - 4 = 6, exactly at its minimum of 6. Both put the limits themselves to the test.
        f.card({.sno = 1,
                .code = "K1",
                .name = "Hyaluronik Serum",
                .minimum = 6,
                .brand = "Derma",
                .model = "30 ml",
                .barcode = "8690001",
                .kind = "Serum",
                .expiry = today.addDays(30),
                .group = "Yüz"});
        // Expires one day after card 1, so it is just outside a 30-day window and just inside one
        // of 31.
        f.card({.sno = 2,
                .code = "K2",
                .name = "Nemlendirici Krem",
                .minimum = 5,
                .brand = "Derma",
                .model = "50 ml",
                .barcode = "8690002",
                .kind = "Krem",
                .expiry = today.addDays(31),
                .group = "Yüz"});
        // Expired yesterday, so it belongs to the passed products whatever the window. It has a
        // sale but no purchase, which the purchase filters rely on.
        f.card({.sno = 3,
                .code = "K3",
                .name = "Masaj Yağı",
                .minimum = 2,
                .brand = "Aroma",
                .model = "1 lt",
                .barcode = "8690003",
                .kind = "Yağ",
                .expiry = today.addDays(-1),
                .group = "Vücut"});
        // The type is emptied on purpose; the other cards keep the fixture's default. That is what
        // the card screen's preset type must leave out. It also has no movements at all.
        f.card({.sno = 4, .code = "K4", .name = "Demirbaş Cihaz", .brand = "Aroma", .cardType = QString()});
        // 10 at 100 make 1000, and 18 percent VAT brings the stored amount to 1180.
        f.line({.product = 1,
                .movement = kIn,
                .quantity = 10,
                .price = 100,
                .amount = 1180,
                .firm = kFirm,
                .name = "Hyaluronik Serum",
                .vat = 18,
                .brand = "Derma",
                .model = "30 ml"});
        // 4 at 150 make 600, and 18 percent VAT brings the amount to 708.
        f.line({.product = 1,
                .movement = kOut,
                .quantity = 4,
                .price = 150,
                .amount = 708,
                .customer = "AYŞE YILMAZ",
                .name = "Hyaluronik Serum",
                .vat = 18,
                .brand = "Derma",
                .model = "30 ml"});
        // 3 at 100 with VAT 18 and discount 10: the lists print 324, whatever was stored.
        f.line({.product = 2,
                .movement = kIn,
                .quantity = 3,
                .price = 100,
                .amount = 11,
                .firm = kFirm,
                .name = "Nemlendirici Krem",
                .vat = 18,
                .discount = 10});
        // This customer's name begins with the whole of the other one's, so a search by beginning
        // would wrongly return both.
        f.line({.product = 3,
                .movement = kOut,
                .quantity = 1,
                .price = 80,
                .amount = 80,
                .customer = "AYŞE YILMAZER",
                .name = "Masaj Yağı",
                .brand = "Aroma",
                .model = "1 lt"});
        // No card has number 99. The line carries its own product name, so lists of movements can
        // still show it while lists of cards can't.
        f.line({.product = 99,
                .movement = kIn,
                .quantity = 7,
                .price = 5,
                .amount = 35,
                .firm = kFirm,
                .name = "Silinmiş Ürün"});
    });
}

struct Rendered {
    // Both members keep their initial values when a screen refuses its input or finds nothing,
    // since the previewer isn't called then. Tests read 0 pages as "nothing printed".
    QString text;
    int pages = 0;
};

// The report a screen previews, written to a PDF and read back.
reports::Previewer toPdf(QTemporaryDir& dir, Rendered& out) {
    // Both objects are captured by reference, so they must outlive the screen that keeps the
    // previewer. The tests declare them before the screen, which makes them go after it.
    return [&dir, &out](const reports::ReportTemplate& tpl, const reports::ReportData& data,
                        const reports::ReportContext& context, QWidget*) {
        const QString file = dir.filePath(QStringLiteral("liste.pdf"));
        // A failed export leaves the text empty and reports the failure to the screen that asked
        // for the preview.
        if (!reports::exportPdf(tpl, data, context, file, &out.pages))
            return false;
        out.text = pdftest::text(file);
        return true;
    };
}
} // namespace

// Test methods with a _data partner run once for each row it adds, and each run seeds a new
// database, so no row sees the mode, filters or messages of another.
class StockReports : public QObject {
    Q_OBJECT
private slots:
    // The two lists hold texts that must be found in the printed report and texts that must not
    // be, so a row can show both what a list is made of and what it leaves out.
    void lineLists_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        // Counts all four cards: Hyaluronik Serum stands exactly at its minimum of 6 and still
        // belongs here, and Demirbaş Cihaz is listed without a single movement. The line of
        // product 99 has no card and so adds nothing.
        QTest::newRow("1 critical") << 1
                                    << QStringList{"KRİTİK SEVİYEDEKİ ÜRÜNLER LİSTESİ", "Kritik Seviye",
                                                   "Toplam Listelenen Ürün : 4", "Hyaluronik Serum",
                                                   "Demirbaş Cihaz"}
                                    << QStringList{"Silinmiş Ürün"};
        QTest::newRow("2 status") << 2
                                  << QStringList{"ÜRÜN DURUM LİSTESİ",
                                                 "Tarih :", "Sayfa No :", "Giren Miktar",
                                                 "Toplam Listelenen Ürün : 4"}
                                  << QStringList{"Silinmiş Ürün"};
        // Goes by movements, so the deleted card's line is expected here. The 324,00 TL is 3 x 100
        // = 300 plus 54 VAT less 30 discount, both percentages taken from the 300; the stored 11
        // is not used.
        QTest::newRow("11 movement detail")
            << 11
            << QStringList{"ÜRÜN HAREKET DETAY LİSTESİ", "Giriş İşlemi", "Çıkış İşlemi",  "Alındığı Firma",
                           "Satıldığı Müşteri",          "Tutar :",      "Silinmiş Ürün", "324,00 TL"}
            << QStringList{};
        QTest::newRow("12 side by side") << 12
                                         << QStringList{"ÜRÜN HAREKET DETAY LİSTESİ", "Giriş İşlemi",
                                                        "Çıkış İşlemi", "Müşteri Ad Soyad", "Toplam :"}
                                         << QStringList{};
        // With no window typed, 30 days apply: the card that expired yesterday and the one due on
        // day 30 make the total of 2, and the one due on day 31 is left out.
        QTest::newRow("13 expiry") << 13
                                   << QStringList{"SON KULLANMA TARİHİ GEÇEN VE YAKLAŞAN ÜRÜNLER LİSTESİ",
                                                  "Süresi Geçti",
                                                  "Süresi Yaklaşıyor",
                                                  "Hyaluronik Serum",
                                                  "Masaj Yağı",
                                                  "Toplam Listelenen Ürün : 2"}
                                   << QStringList{"Nemlendirici Krem"};
        // A purchase list must not name a customer, and the sale list below must not name the
        // firm. Together they show that each takes its own kind of movement.
        QTest::newRow("30 purchases")
            << 30 << QStringList{"STOK ALIM LİSTESİ", "Firma Adı", kFirm, "324,00 TL", "Tutar :"}
            << QStringList{"AYŞE YILMAZ"};
        QTest::newRow("31 sales") << 31
                                  << QStringList{"STOK ÇIKIŞ LİSTESİ", "Müşeri Adı Soyadı", "AYŞE YILMAZ"}
                                  << QStringList{kFirm};
        // "AYŞE" alone is enough for the absent text, as both customers' names begin with it.
        QTest::newRow("41 purchases by firm")
            << 41 << QStringList{"FİRMA ADINA STOK ALIM LİSTESİ", "Firma Adı : " + kFirm, "Tutar :"}
            << QStringList{"AYŞE"};
        QTest::newRow("42 sales by customer")
            << 42
            << QStringList{"MÜŞTERİLERE GÖRE ÜRÜN SATIŞ LİSTESİ", "Müşteri Adı : AYŞE YILMAZ",
                           "Müşteri Adı : AYŞE YILMAZER"}
            << QStringList{kFirm};
        // The heading of each product joins its name, brand and model, so the three are searched
        // as one text.
        QTest::newRow("43 purchases by product")
            << 43
            << QStringList{"ÜRÜNLERE GÖRE ÜRÜN ALIM LİSTESİ", "Alınan Firma", "Hyaluronik Serum Derma 30 ml",
                           "Tutar :"}
            << QStringList{"AYŞE"};
        QTest::newRow("44 sales by product")
            << 44
            << QStringList{"ÜRÜNLERE GÖRE ÜRÜN SATIŞ LİSTESİ", "Satılan Müşteri", "Masaj Yağı Aroma 1 lt"}
            << QStringList{kFirm};
    }
    void lineLists() {
        QFETCH(int, mode);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        StockFixture f;
        seed(f);
        // The screen gets its list from the data module, so the mode is set before the screen is
        // made.
        f.dm->ReportMode = mode;
        QTemporaryDir dir;
        Rendered r;
        Tfrmstoksorgula s(*f.dm);
        s.setPreviewer(toPdf(dir, r));
        s.RaporAl();
        // Stops here with the messages shown to the user when nothing was printed, which tells
        // more than a list of missing texts would.
        QVERIFY2(r.pages > 0, qPrintable(f.messages.texts().join('\n')));
        for (const QString& p : present)
            QVERIFY2(pdftest::has(r.text, p), qPrintable(p + QStringLiteral(" missing in:\n") + r.text));
        // Reached only after pages were counted and the expected texts found, so an empty report
        // can't pass for one that leaves the right things out.
        for (const QString& a : absent)
            QVERIFY2(!pdftest::has(r.text, a),
                     qPrintable(a + QStringLiteral(" should not be in:\n") + r.text));
        // A dialog that was never closed has the result Rejected, so this shows that RaporAl()
        // itself closed the screen after printing.
        QCOMPARE(s.result(), int(QDialog::Accepted));
    }

    // A centre's purchases of devices run into millions: every line list prints such an amount and its
    // sum whole, also in the narrow halves of the side-by-side list.
    void largeAmountsPrintWhole_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("movement detail") << 11;
        QTest::newRow("purchases and sales side by side") << 12;
        QTest::newRow("purchase list") << 30;
        QTest::newRow("sale list") << 31;
        QTest::newRow("purchases by firm") << 41;
    }
    void largeAmountsPrintWhole() {
        QFETCH(int, mode);
        StockFixture f;
        f.writeTogether([&] {
            f.card({.sno = 1, .code = "K1", .name = "Lazer Başlığı"});
            // Two lines for each movement. 10 x 999.999,99 is 9.999.999,90, with 20 percent VAT
            // 11.999.999,88, and two of those sum to 23.999.999,76. Firm and customer are set on
            // both kinds, so the same lines serve the purchase and the sale lists.
            for (const QString& movement : {kIn, kOut})
                for (int n = 0; n < 2; ++n)
                    f.line({.product = 1,
                            .movement = movement,
                            .quantity = 10,
                            .price = 999999.99,
                            .amount = 11999999.88,
                            .customer = QStringLiteral("AYŞE YILMAZ"),
                            .firm = kFirm,
                            .name = "Lazer Başlığı",
                            .vat = 20});
        });
        f.dm->ReportMode = mode;
        QTemporaryDir dir;
        Rendered r;
        Tfrmstoksorgula s(*f.dm);
        s.setPreviewer(toPdf(dir, r));
        s.RaporAl();
        QVERIFY2(r.pages > 0, qPrintable(f.messages.texts().join('\n')));
        for (const QString amount : {"11.999.999,88 TL", "23.999.999,76 TL"})
            QVERIFY2(pdftest::has(r.text, amount),
                     qPrintable(amount + QStringLiteral(" missing in:\n") + r.text));
        // Text cut to fit its column ends in an ellipsis, written either as three dots or as the
        // single character U+2026, so neither may appear anywhere.
        QVERIFY2(!r.text.contains(QStringLiteral("...")) && !r.text.contains(QChar(0x2026)),
                 qPrintable(r.text));
    }

    // The customer's sales alone: the name matches exactly, as no wildcard is added.
    void oneCustomersSales() {
        StockFixture f;
        seed(f);
        f.dm->ReportMode = 42;
        QTemporaryDir dir;
        Rendered r;
        Tfrmstoksorgula s(*f.dm);
        s.setPreviewer(toPdf(dir, r));
        // Typed without a percent sign, so the longer name, which begins with this one, must not
        // match.
        s.setValue(QStringLiteral("MUSTERI"), QStringLiteral("AYŞE YILMAZ"));
        s.RaporAl();
        QVERIFY(pdftest::has(r.text, QStringLiteral("Müşteri Adı : AYŞE YILMAZ")));
        QVERIFY(!pdftest::has(r.text, QStringLiteral("YILMAZER")));
    }

    // The rows are tried on the purchase list, and the flag says whether Hyaluronik Serum, bought
    // once from the firm, is still printed under the filter.
    void filtersNarrowTheLines_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("listed");
        QTest::newRow("brand equal") << "MARKA"
                                     << "Derma" << true;
        // "Der" is the beginning of a brand in use but no brand itself, so it must not be
        // completed to Derma.
        QTest::newRow("brand of nothing") << "MARKA"
                                          << "Der" << false;
        // The percent sign comes from the user and is honoured as a wildcard: it covers the rest
        // of the firm's name.
        QTest::newRow("firm as a pattern") << "GEL"
                                           << "Güzellik%" << true;
        QTest::newRow("product by number") << "URUNID"
                                           << "1" << true;
        // Card 3 exists but was only sold, so the purchase list has no line for it.
        QTest::newRow("another product") << "URUNID"
                                         << "3" << false;
    }
    void filtersNarrowTheLines() {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(bool, listed);
        StockFixture f;
        seed(f);
        f.dm->ReportMode = 30;
        QTemporaryDir dir;
        Rendered r;
        Tfrmstoksorgula s(*f.dm);
        s.setPreviewer(toPdf(dir, r));
        s.setValue(field, value);
        s.RaporAl();
        QCOMPARE(pdftest::has(r.text, QStringLiteral("Hyaluronik Serum")), listed);
        // When the filter leaves nothing to print, the user must be told so instead of seeing the
        // request pass in silence.
        if (!listed && r.pages == 0)
            QVERIFY(!f.messages.texts(Kind::Information).isEmpty());
    }

    void dateThatIsNoDateIsRefused() {
        StockFixture f;
        seed(f);
        f.dm->ReportMode = 30;
        Rendered r;
        QTemporaryDir dir;
        Tfrmstoksorgula s(*f.dm);
        s.setPreviewer(toPdf(dir, r));
        s.show();
        auto* from = qobject_cast<ui::DateEdit*>(s.editor(QStringLiteral("TARIH1")));
        QVERIFY(from);
        // The text is typed into the line edit inside the date field, as a user would. setValue()
        // with a QDate could not carry a day that doesn't exist.
        from->editor()->setFocus();
        // Has the form of a date, but February has no 31st day, so a check of the form alone would
        // let it through.
        typeText(from->editor(), QStringLiteral("31.02.2026"));
        // The other end is a real date, so the range is complete and the refusal can come only
        // from the first end.
        s.setValue(QStringLiteral("TARIH2"), QDate(2026, 12, 31));
        s.RaporAl();
        QCOMPARE(r.pages, 0);
        QVERIFY(!f.messages.texts(Kind::Warning).isEmpty());
        QVERIFY(s.result() != int(QDialog::Accepted)); // the screen stays for a correction
    }

    // The expiry list's window is a whole number of days; what is not is refused, never read as
    // another window.
    void expiryWindowAsTyped_data() {
        QTest::addColumn<QString>("typed");
        // An empty list means that the typed text must be refused. The rows that are accepted name
        // at least one product, so the two cases can't be confused.
        QTest::addColumn<QStringList>("listed");
        // An empty field is not an error but stands for 30 days, which takes in the card due on
        // day 30 and not the one due on day 31.
        QTest::newRow("left empty: 30 days") << QString() << QStringList{"Hyaluronik Serum", "Masaj Yağı"};
        QTest::newRow("31 days") << QStringLiteral("31")
                                 << QStringList{"Hyaluronik Serum", "Nemlendirici Krem", "Masaj Yağı"};
        // Zero is a valid window and not the same as an empty field: it leaves the card that
        // expired yesterday and drops those still to come.
        QTest::newRow("0: passed only") << QStringLiteral("0") << QStringList{"Masaj Yağı"};
        QTest::newRow("negative") << QStringLiteral("-5") << QStringList();
        // Must be refused whole, not cut to 2 or rounded to 3.
        QTest::newRow("fraction") << QStringLiteral("2,5") << QStringList();
        // Does not fit a 32-bit integer, whose largest value is 2147483647. It must be refused,
        // not turned into some other number of days.
        QTest::newRow("beyond any shelf life") << QStringLiteral("99999999999") << QStringList();
    }
    void expiryWindowAsTyped() {
        QFETCH(QString, typed);
        QFETCH(QStringList, listed);
        StockFixture f;
        seed(f);
        f.dm->ReportMode = 13;
        QTemporaryDir dir;
        Rendered r;
        Tfrmstoksorgula s(*f.dm);
        s.setPreviewer(toPdf(dir, r));
        s.show();
        auto* days = qobject_cast<QLineEdit*>(s.editor(QStringLiteral("GUN")));
        QVERIFY(days);
        days->setFocus();
        // Goes in by the keyboard, since the rule is about the text a user leaves in the field.
        retypeText(days, typed);
        s.RaporAl();
        if (listed.isEmpty()) {
            QCOMPARE(r.pages, 0);
            // The message has to name the field by its caption, which ties the refusal to this
            // value and not to something else on the screen.
            QVERIFY(f.messages.last().contains(QStringLiteral("Son Kullanma Tarihine Kalan Gün")));
            QVERIFY(s.result() != int(QDialog::Accepted));
            return;
        }
        QVERIFY(r.pages > 0);
        // Compares in both directions: a listed product must be printed and an unlisted one must
        // be missing.
        for (const QString name : {"Hyaluronik Serum", "Nemlendirici Krem", "Masaj Yağı"})
            QVERIFY2(pdftest::has(r.text, name) == listed.contains(name), qPrintable(name));
    }

    void cardLists_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("present");
        QTest::newRow("1 card") << 1 << QStringList{"STOK KARTI", "Son Kullanma Tarihi", "Ürün Grubu", "Yüz"};
        // Three of the four cards, as the preset card type leaves out the one with an empty type.
        QTest::newRow("2 list") << 2 << QStringList{"STOK LİSTESİ", "Toplam Listelenen Ürün : 3"};
        // The grouped lists print a heading for each value they group by, so finding the headings
        // shows that the cards were split by brand and not just listed.
        QTest::newRow("3 by brand") << 3
                                    << QStringList{"MARKALARINA GÖRE STOK LİSTESİ", "Marka --> Derma",
                                                   "Marka --> Aroma"};
        QTest::newRow("4 by model") << 4 << QStringList{"MODELİNE GÖRE STOK LİSTESİ", "Model --> 30 ml"};
        QTest::newRow("5 by kind") << 5 << QStringList{"CİNSİNE GÖRE STOK LİSTESİ", "Cinsi --> Serum"};
        QTest::newRow("6 by group") << 6
                                    << QStringList{"GRUBUNA GÖRE STOK LİSTESİ", "Grubu--> Vücut",
                                                   "Grubu--> Yüz"};
        QTest::newRow("7 labels") << 7 << QStringList{"Stok Kartı", "Son Kul Tar", "Kayıt Tar."};
    }
    void cardLists() {
        QFETCH(int, mode);
        QFETCH(QStringList, present);
        StockFixture f;
        seed(f);
        f.dm->ReportMode = mode;
        QTemporaryDir dir;
        Rendered r;
        Tfrmstokkartrapor s(*f.dm);
        s.setPreviewer(toPdf(dir, r));
        // The preset type is checked before printing, because the last check of this test depends
        // on it.
        QCOMPARE(s.cardTypeCombo()->currentText(), QStringLiteral("Ürün Kartı"));
        s.RaporAl();
        QVERIFY2(r.pages > 0, qPrintable(f.messages.texts().join('\n')));
        for (const QString& p : present)
            QVERIFY2(pdftest::has(r.text, p), qPrintable(p + QStringLiteral(" missing in:\n") + r.text));
        // The card of another type is left out while "Kart Tipi" stays at "Ürün Kartı".
        QVERIFY(!pdftest::has(r.text, QStringLiteral("Demirbaş Cihaz")));
    }

    void cardFilters_data() {
        const QDate today = QDate::currentDate();
        QTest::addColumn<QVariantMap>("fields");
        QTest::addColumn<QStringList>("listed");
        // Both ends belong to the range: cards 2 and 3 are listed and card 1 is not.
        QTest::newRow("numbers 2 to 3")
            << QVariantMap{{"NO1", 2}, {"NO2", 3}} << QStringList{"Nemlendirici Krem", "Masaj Yağı"};
        // A lone start is ignored. If it were applied, card 1 would be missing.
        QTest::newRow("one end of the numbers: no condition")
            << QVariantMap{{"NO1", 2}} << QStringList{"Hyaluronik Serum", "Nemlendirici Krem", "Masaj Yağı"};
        // The range starts today, so the card that expired yesterday is out, while the one due on
        // day 30 is in because the end counts too.
        QTest::newRow("expiring up to 30 days from today")
            << QVariantMap{{"TARIH1", today}, {"TARIH2", today.addDays(30)}}
            << QStringList{"Hyaluronik Serum"};
        QTest::newRow("brand equal") << QVariantMap{{"MARKA", "Aroma"}} << QStringList{"Masaj Yağı"};
        QTest::newRow("the group a card keeps")
            << QVariantMap{{"GRUP", "Yüz"}} << QStringList{"Hyaluronik Serum", "Nemlendirici Krem"};
    }
    void cardFilters() {
        QFETCH(QVariantMap, fields);
        QFETCH(QStringList, listed);
        StockFixture f;
        seed(f);
        // Mode 2 is the plain list that prints a total, which the last check compares with the
        // number of expected names.
        f.dm->ReportMode = 2;
        QTemporaryDir dir;
        Rendered r;
        Tfrmstokkartrapor s(*f.dm);
        s.setPreviewer(toPdf(dir, r));
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            s.setValue(it.key(), it.value());
        s.RaporAl();
        for (const QString& name : {QStringLiteral("Hyaluronik Serum"), QStringLiteral("Nemlendirici Krem"),
                                    QStringLiteral("Masaj Yağı")})
            QVERIFY2(pdftest::has(r.text, name) == listed.contains(name), qPrintable(name));
        // The total catches what the names can't: a card beyond these three, such as the one of
        // another type, would raise it.
        QVERIFY(pdftest::has(r.text, QStringLiteral("Toplam Listelenen Ürün : %1").arg(listed.size())));
    }

    void emptiedCardTypeListsEveryCard() {
        StockFixture f;
        seed(f);
        f.dm->ReportMode = 2;
        QTemporaryDir dir;
        Rendered r;
        Tfrmstokkartrapor s(*f.dm);
        s.setPreviewer(toPdf(dir, r));
        // The card type is the field called FIRMA here. Emptying it lifts the condition, so cards
        // of any type are listed, including the one with an empty type.
        s.setValue(QStringLiteral("FIRMA"), QString());
        s.RaporAl();
        QVERIFY(pdftest::has(r.text, QStringLiteral("Demirbaş Cihaz")));
        // One more than the 3 that the same list counts while the preset type is in force.
        QVERIFY(pdftest::has(r.text, QStringLiteral("Toplam Listelenen Ürün : 4")));
    }
};

QTEST_MAIN(StockReports)
#include "tst_stockreports.moc"
