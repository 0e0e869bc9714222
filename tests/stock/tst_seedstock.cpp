/*
 * Fills one database with demo data, checks that its stock rows follow the rules the stock code
 * applies, and prints the stock lists from it. The setup slot seeds the fixture once and the later
 * slots only read it, so they depend on that setup. The group, card and line checks recompute
 * codes, names and amounts through the stock and rules functions and compare them with what was
 * stored. The printing test picks a list through ReportMode, lets a screen build it and searches
 * the text read back from the PDF.
 */
#include "reports/ReportRenderer.h"
#include "rules/LineAmount.h"
#include "stock/StockRules.h"
#include "stock/StockStore.h"
#include "stock/Tfrmstokkartrapor.h"
#include "stock/Tfrmstoksorgula.h"
#include "tests/reports/PdfText.h"
#include "tests/stock/StockFixture.h"
#include "tools/DemoData.h"

#include <QTemporaryDir>
#include <QtTest>

// The demo data's stock part, and every stock list printed from it.
class SeedStock : public QObject {
    Q_OBJECT
    std::unique_ptr<StockFixture> m_f;

private slots:
    // Qt Test runs this slot once before the others and skips them when it fails, so they need no
    // check of their own that the data exists.
    void initTestCase() {
        m_f = std::make_unique<StockFixture>();
        tools::DemoOptions o;
        o.customers = 30;
        o.linesPerCustomer = 1;
        o.stockCards = 60;
        o.stockLines = 400;
        tools::DemoSummary summary;
        const db::Outcome out = tools::fillDemoData(m_f->dm->database(), o, &summary);
        QVERIFY2(out.ok, qPrintable(out.error + ' ' + out.serverError));
        QCOMPARE(summary.rows.value("STOKKART"), 60);
        QVERIFY(summary.rows.value("TANIMLAR") > 0);
        // Asked of the table as well as of the summary, so that rows counted but not stored are
        // noticed.
        QCOMPARE(m_f->scalar("SELECT COUNT(*) FROM STOKKART").toInt(), 60);
    }
    void cleanupTestCase() { m_f.reset(); }

    // Every card names a group of the tree by number and keeps its name as a card does; every
    // sub-group's code follows its parent's.
    void groupsAsTheScreensKeepThem() {
        const QList<db::Row> groups = m_f->rows("SELECT SIRANO, TANIMNO, TANIM, KOD FROM TANIMLAR");
        // Keyed by the number's text, since TANIMNO and GRUP_KOD are looked up as text too. The
        // map is complete before the check starts, so a parent is found wherever it stands in the
        // result.
        QHash<QString, db::Row> byNumber;
        for (const db::Row& g : groups)
            byNumber.insert(g.value(0).toString(), g);
        for (const db::Row& g : groups) {
            const QString parent = g.value(1).toString();
            // A group whose TANIMNO is its own SIRANO is a top group and gets an empty parent
            // code. Any other takes the KOD of the row it points to.
            const QString parentCode =
                parent == g.value(0).toString() ? QString() : byNumber.value(parent).value(3).toString();
            QCOMPARE(g.value(3).toString(), stock::GroupCode(parentCode, g.value(0).toLongLong()));
        }
        for (const db::Row& c : m_f->rows("SELECT GRUP_KOD, DEPOADI FROM STOKKART")) {
            // Checked first because QHash::value answers an unknown number with a default row, and
            // the name would then be compared with that.
            QVERIFY(byNumber.contains(c.value(0).toString()));
            QCOMPARE(c.value(1).toString(),
                     stock::cardGroupName(byNumber.value(c.value(0).toString()).value(2).toString()));
        }
    }

    void linesNameCardsAndCarryTheirAmount() {
        QCOMPARE(m_f->scalar("SELECT COUNT(*) FROM STOKHAREKETLERI h WHERE NOT EXISTS "
                             "(SELECT 1 FROM STOKKART k WHERE k.SNO = h.URUNID)")
                     .toInt(),
                 0);
        // The query has no order, so the sample is whichever 50 lines the database returns first.
        for (const db::Row& r :
             m_f->rows("SELECT FIRST 50 FIYATI, KDV, ISKONTO, MIKTAR, TUTAR FROM STOKHAREKETLERI")) {
            const double amount =
                rules::LineAmount({r.value(0), r.value(1), r.value(2), "TL", {}, r.value(3)}).total;
            // Both sides are floating-point, so a tiny difference is allowed instead of asking for
            // equality.
            QVERIFY(qAbs(r.value(4).toDouble() - amount) < 1e-6);
        }
        QVERIFY(m_f->scalar("SELECT COUNT(*) FROM STOKHAREKETLERI WHERE ISLEMTIPI = 'Giriş'").toInt() > 100);
    }

    // Modes 1 and 2 exist on both screens, so the flag chooses the screen and the row names carry
    // a prefix that keeps them unique.
    void everyListPrints_data() {
        QTest::addColumn<bool>("cards");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("title");
        for (const auto& [mode, title] :
             QList<std::pair<int, QString>>{{1, "KRİTİK SEVİYEDEKİ ÜRÜNLER LİSTESİ"},
                                            {2, "ÜRÜN DURUM LİSTESİ"},
                                            {11, "ÜRÜN HAREKET DETAY LİSTESİ"},
                                            {12, "ÜRÜN HAREKET DETAY LİSTESİ"},
                                            {13, "SON KULLANMA TARİHİ GEÇEN VE YAKLAŞAN ÜRÜNLER LİSTESİ"},
                                            {30, "STOK ALIM LİSTESİ"},
                                            {31, "STOK ÇIKIŞ LİSTESİ"},
                                            {41, "FİRMA ADINA STOK ALIM LİSTESİ"},
                                            {42, "MÜŞTERİLERE GÖRE ÜRÜN SATIŞ LİSTESİ"},
                                            {43, "ÜRÜNLERE GÖRE ÜRÜN ALIM LİSTESİ"},
                                            {44, "ÜRÜNLERE GÖRE ÜRÜN SATIŞ LİSTESİ"}})
            QTest::addRow("lines %d", mode) << false << mode << title;
        for (const auto& [mode, title] : QList<std::pair<int, QString>>{{1, "STOK KARTI"},
                                                                        {2, "STOK LİSTESİ"},
                                                                        {3, "MARKALARINA GÖRE STOK LİSTESİ"},
                                                                        {4, "MODELİNE GÖRE STOK LİSTESİ"},
                                                                        {5, "CİNSİNE GÖRE STOK LİSTESİ"},
                                                                        {6, "GRUBUNA GÖRE STOK LİSTESİ"},
                                                                        {7, "Stok Kartı"}})
            QTest::addRow("cards %d", mode) << true << mode << title;
    }
    void everyListPrints() {
        QFETCH(bool, cards);
        QFETCH(int, mode);
        QFETCH(QString, title);
        // The screens are given no mode of their own but share this data module, so each row sets
        // it before building one.
        m_f->dm->ReportMode = mode;
        QTemporaryDir dir;
        QString text;
        // Stays 0 when the screen never reaches the previewer, and the check below then fails with
        // the messages shown to the user.
        int pages = 0;
        const reports::Previewer toPdf = [&](const reports::ReportTemplate& tpl,
                                             const reports::ReportData& data,
                                             const reports::ReportContext& context, QWidget*) {
            const QString file = dir.filePath("liste.pdf");
            const bool ok = reports::exportPdf(tpl, data, context, file, &pages);
            text = pdftest::text(file);
            return ok;
        };
        if (cards) {
            Tfrmstokkartrapor s(*m_f->dm);
            s.setPreviewer(toPdf);
            s.RaporAl();
        } else {
            Tfrmstoksorgula s(*m_f->dm);
            s.setPreviewer(toPdf);
            s.RaporAl();
        }
        QVERIFY2(pages > 0, qPrintable(m_f->messages.texts().join('\n')));
        QVERIFY(pdftest::has(text, title));
        QVERIFY(pdftest::has(text, "Sayfa No : 1"));
    }
};

QTEST_MAIN(SeedStock)
#include "tst_seedstock.moc"
