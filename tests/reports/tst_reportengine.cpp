#include "reports/Provinces.h"
#include "reports/ReportPreview.h"
#include "reports/ReportRenderer.h"
#include "reports/ValueFormat.h"
#include "tests/reports/PdfText.h"

#include <QAction>
#include <QBuffer>
#include <QPdfWriter>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

using namespace reports;

namespace {

ReportTemplate personList() {
    ReportTemplate t;
    t.name = QStringLiteral("Kişi Listesi");
    t.titleLines = {QStringLiteral("KİŞİ LİSTESİ")};
    t.columns = {
        {QStringLiteral("Sıra No"), {{QStringLiteral("NO")}, Format::Number}, 0.6, Align::Right},
        {QStringLiteral("Adı Soyadı"), {{QStringLiteral("ADI"), QStringLiteral("SOYADI")}}, 2},
        {QStringLiteral("Kayıt Tarihi"), {{QStringLiteral("TARIH")}, Format::Date}, 1},
    };
    return t;
}

ReportData people(int count) {
    ReportData d{
        {QStringLiteral("NO"), QStringLiteral("ADI"), QStringLiteral("SOYADI"), QStringLiteral("TARIH")}, {}};
    for (int i = 1; i <= count; ++i)
        d.rows.append({i, QStringLiteral("Kişi%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("IŞIKÇI"),
                       QDate(2024, 1, 1).addDays(i)});
    return d;
}

ReportContext context(bool withLogo = false) {
    ReportContext c;
    c.institutionTitle = QStringLiteral("Lale Güzellik Merkezi");
    c.date = QDate(2024, 3, 5);
    if (withLogo) {
        c.logo = QImage(120, 60, QImage::Format_RGB32);
        c.logo.fill(Qt::darkMagenta);
    }
    return c;
}

} // namespace

class TestReportEngine : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_files = 0;
    QString nextPdf() { return m_dir.filePath(QStringLiteral("r%1.pdf").arg(++m_files)); }

    // Exports and returns the text; fails the test when no file comes out.
    QString exported(const ReportTemplate& t, const ReportData& d, const ReportContext& c,
                     QString* path = nullptr, int* pages = nullptr) {
        const QString file = nextPdf();
        int n = 0;
        QString error;
        if (!exportPdf(t, d, c, file, &n, &error))
            qWarning("export failed: %s", qPrintable(error));
        if (path)
            *path = file;
        if (pages)
            *pages = n;
        return pdftest::text(file);
    }

private slots:
    void formatValue_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("expected");
        const int money = int(Format::Money), date = int(Format::Date), number = int(Format::Number),
                  text = int(Format::Text);
        QTest::newRow("money grouping") << QVariant(1234.56) << money << QStringLiteral("1.234,56 TL");
        QTest::newRow("money millions")
            << QVariant(1234567.891) << money << QStringLiteral("1.234.567,89 TL");
        QTest::newRow("money rounds") << QVariant(0.005) << money << QStringLiteral("0,01 TL");
        QTest::newRow("money zero") << QVariant(0.0) << money << QStringLiteral("0,00 TL");
        QTest::newRow("money negative") << QVariant(-5) << money << QStringLiteral("-5,00 TL");
        QTest::newRow("money null") << QVariant(QMetaType(QMetaType::Double)) << money << QString();
        QTest::newRow("date") << QVariant(QDate(2024, 3, 5)) << date << QStringLiteral("05.03.2024");
        QTest::newRow("date from timestamp") << QVariant(QDateTime(QDate(1999, 12, 31), QTime(23, 59)))
                                             << date << QStringLiteral("31.12.1999");
        QTest::newRow("date null") << QVariant(QDate()) << date << QString();
        QTest::newRow("whole float number") << QVariant(1042.0) << number << QStringLiteral("1042");
        QTest::newRow("fraction") << QVariant(3.25) << number << QStringLiteral("3,25");
        QTest::newRow("integer") << QVariant(7) << number << QStringLiteral("7");
        QTest::newRow("text blob bytes")
            << QVariant(QStringLiteral("Şükrü İğdır").toUtf8()) << text << QStringLiteral("Şükrü İğdır");
    }
    void formatValue() {
        QFETCH(QVariant, value);
        QFETCH(int, format);
        QFETCH(QString, expected);
        QCOMPARE(reports::formatValue(value, Format(format)), expected);
    }

    void provinces_data() {
        QTest::addColumn<int>("plate");
        QTest::addColumn<QString>("name");
        QTest::newRow("01") << 1 << QStringLiteral("Adana");
        QTest::newRow("06") << 6 << QStringLiteral("Ankara");
        QTest::newRow("33") << 33 << QStringLiteral("Mersin");
        QTest::newRow("34") << 34 << QStringLiteral("İstanbul");
        QTest::newRow("35") << 35 << QStringLiteral("İzmir");
        QTest::newRow("46") << 46 << QStringLiteral("Kahramanmaraş");
        QTest::newRow("63") << 63 << QStringLiteral("Şanlıurfa");
        QTest::newRow("68") << 68 << QStringLiteral("Aksaray");
        QTest::newRow("76") << 76 << QStringLiteral("Iğdır");
        QTest::newRow("81") << 81 << QStringLiteral("Düzce");
    }
    void provinces() {
        QFETCH(int, plate);
        QFETCH(QString, name);
        const QStringList& all = turkishProvinces();
        QCOMPARE(all.size(), 81);
        QCOMPARE(all.at(plate - 1), name);
        QCOMPARE(QSet<QString>(all.begin(), all.end()).size(), 81);
    }

    void emptyReportHasNoPages() {
        const ReportData none = people(0);
        const QString file = nextPdf();
        int pages = -1;
        QVERIFY(!exportPdf(personList(), none, context(), file, &pages));
        QCOMPARE(pages, 0);
        QVERIFY(!QFile::exists(file));

        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        QCOMPARE(ReportRenderer(personList(), none, context()).render(&writer), 0);
        QCOMPARE(buffer.size(), 0);

        QVERIFY(!ReportPreview::show(personList(), none, context()));
    }

    // Every page repeats the header and the captions and numbers itself; the closing summary
    // comes once, after the last row; no row is lost or printed twice at a page break.
    void paginationRepeatsHeaders() {
        QString file;
        int pages = 0;
        const QString all = exported(personList(), people(150), context(), &file, &pages);
        QVERIFY(pages >= 3);
        QCOMPARE(pdftest::pages(file), pages);
        for (int page = 1; page <= pages; ++page) {
            const QString text = pdftest::text(file, page, page);
            QVERIFY2(pdftest::has(text, QStringLiteral("Sayfa No : %1").arg(page)),
                     qPrintable(QString::number(page)));
            for (const QString& caption :
                 {QStringLiteral("Sıra No"), QStringLiteral("Adı Soyadı"), QStringLiteral("Kayıt Tarihi"),
                  QStringLiteral("KİŞİ LİSTESİ"), QStringLiteral("Lale Güzellik Merkezi"),
                  QStringLiteral("Tarih : 05.03.2024")})
                QVERIFY2(pdftest::has(text, caption),
                         qPrintable(caption + QStringLiteral(" on page %1").arg(page)));
            QCOMPARE(pdftest::has(text, QStringLiteral("Toplam Satır Sayısı:150")), page == pages);
        }
        for (int i = 1; i <= 150; ++i)
            QCOMPARE(pdftest::count(all, QStringLiteral("Kişi%1 IŞIKÇI").arg(i, 3, 10, QLatin1Char('0'))), 1);
        QVERIFY(pdftest::has(all, QStringLiteral("02.01.2024")));
        QVERIFY(pdftest::has(all, QDate(2024, 1, 1).addDays(150).toString(QStringLiteral("dd.MM.yyyy"))));
    }

    void groupsAndSums() {
        ReportTemplate t;
        t.name = QStringLiteral("Tahsilat");
        t.titleLines = {QStringLiteral("TAHSİLAT LİSTESİ")};
        t.columns = {
            {QStringLiteral("Hizmet"), {{QStringLiteral("HIZMET")}}, 2},
            {QStringLiteral("Tutar"), {{QStringLiteral("TUTAR")}, Format::Money}, 1, Align::Right, true}};
        t.group = Group{{{QStringLiteral("PERSONEL")}},
                        QStringLiteral("Personel : "),
                        QStringLiteral("Ara Toplam :"),
                        QStringLiteral("Kayıt Sayısı : ")};
        ReportData d{{QStringLiteral("PERSONEL"), QStringLiteral("HIZMET"), QStringLiteral("TUTAR")},
                     {{QStringLiteral("Ayşe Yılmaz"), QStringLiteral("Cilt Bakımı"), 1000.5},
                      {QStringLiteral("Ayşe Yılmaz"), QStringLiteral("Lazer Epilasyon"), 234.06},
                      {QStringLiteral("Şükrü Öztürk"), QStringLiteral("Masaj"), 10}}};
        const QString text = exported(t, d, context()).simplified();
        const qsizetype first = text.indexOf(QStringLiteral("Personel : Ayşe Yılmaz"));
        const qsizetype second = text.indexOf(QStringLiteral("Personel : Şükrü Öztürk"));
        QVERIFY(first >= 0 && second > first);
        QCOMPARE(pdftest::count(text, QStringLiteral("Ara Toplam :")), 2);
        const QString firstGroup = text.mid(first, second - first);
        QVERIFY2(firstGroup.contains(QStringLiteral("1.234,56 TL")), qPrintable(firstGroup));
        QVERIFY(firstGroup.contains(QStringLiteral("Kayıt Sayısı : 2")));
        QVERIFY(firstGroup.contains(QStringLiteral("1.000,50 TL")));
        const QString secondGroup = text.mid(second);
        QVERIFY(secondGroup.contains(QStringLiteral("Kayıt Sayısı : 1")));
        QVERIFY(secondGroup.contains(QStringLiteral("10,00 TL")));
        QVERIFY(secondGroup.contains(QStringLiteral("Genel Toplam :")));
        QVERIFY(secondGroup.contains(QStringLiteral("1.244,56 TL")));
        QVERIFY(secondGroup.contains(QStringLiteral("Toplam Satır Sayısı:3")));
    }

    // A value wider than its column is cut with an ellipsis and leaves the next column intact.
    void longValueIsCut() {
        ReportTemplate t = personList();
        t.columns[1].width = 0.5;
        ReportData d = people(1);
        d.rows[0][1] = QStringLiteral("ÇOKUZUNBİRADOLANMÜŞTERİĞİNADIBURADAYAZILIYOR");
        const QString text = exported(t, d, context());
        QVERIFY(!pdftest::has(text, d.rows[0][1].toString()));
        QVERIFY2(text.contains(QStringLiteral("ÇOKUZUN")) && text.contains(QChar(0x2026)), qPrintable(text));
        QVERIFY(pdftest::has(text, QStringLiteral("02.01.2024")));
    }

    void logoAndOrientation_data() {
        QTest::addColumn<bool>("logo");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<int>("images");
        QTest::addColumn<QString>("size");
        QTest::newRow("portrait, no logo") << false << false << 0 << QStringLiteral("595 x 842 pts (A4)");
        QTest::newRow("landscape with logo") << true << true << 1 << QStringLiteral("842 x 595 pts (A4)");
    }
    void logoAndOrientation() {
        QFETCH(bool, logo);
        QFETCH(bool, landscape);
        QFETCH(int, images);
        QFETCH(QString, size);
        ReportTemplate t = personList();
        if (landscape)
            t.orientation = QPageLayout::Landscape;
        QString file;
        exported(t, people(3), context(logo), &file);
        QCOMPARE(pdftest::pageSize(file), size);
        QCOMPARE(pdftest::images(file), images);
    }

    // Cards: one framed block per row with label/value pairs; the picture only where a row has one.
    void cards() {
        ReportTemplate t;
        t.name = QStringLiteral("Kart");
        t.pageHeader = false;
        t.pageNumberText.clear();
        t.rowCountText.clear();
        CardSection s;
        s.caption = QStringLiteral("Genel Bilgiler");
        s.left = {{QStringLiteral("Adı Soyadı"), {{QStringLiteral("ADI"), QStringLiteral("SOYADI")}}}};
        s.right = {{QStringLiteral("Kayıt Tarihi"), {{QStringLiteral("TARIH")}, Format::Date}}};
        t.card = CardLayout{QStringLiteral("ÜYE KARTI"), {s}, QStringLiteral("RESIM")};
        ReportData d = people(3);
        d.columns << QStringLiteral("RESIM");
        QImage photo(40, 50, QImage::Format_RGB32);
        photo.fill(Qt::blue);
        QByteArray bmp;
        QBuffer buffer(&bmp);
        buffer.open(QIODevice::WriteOnly);
        photo.save(&buffer, "BMP");
        d.rows[0] << QVariant(QByteArray());
        d.rows[1] << bmp;
        d.rows[2] << QVariant();
        QString file;
        const QString text = exported(t, d, context(true), &file);
        QCOMPARE(pdftest::count(text, QStringLiteral("ÜYE KARTI")), 3);
        QCOMPARE(pdftest::count(text, QStringLiteral("Genel Bilgiler")), 3);
        QVERIFY(pdftest::has(text, QStringLiteral("Adı Soyadı : Kişi002 IŞIKÇI")));
        QVERIFY(pdftest::has(text, QStringLiteral("Kayıt Tarihi : 04.01.2024")));
        QVERIFY(!pdftest::has(text, QStringLiteral("Lale Güzellik Merkezi"))); // no page header
        QVERIFY(!pdftest::has(text, QStringLiteral("Sayfa No")));
        QCOMPARE(pdftest::images(file), 1); // the one photo; no logo without a page header
    }

    void previewDialog() {
        int exportedPages = 0;
        exported(personList(), people(150), context(), nullptr, &exportedPages);
        ReportPreviewDialog dialog(personList(), people(150), context());
        dialog.previewWidget()->updatePreview();
        QCOMPARE(dialog.previewWidget()->pageCount(), exportedPages);
        QCOMPARE(dialog.pageCount(), exportedPages);
        QCOMPARE(dialog.savePdfAction()->text(), QStringLiteral("PDF olarak kaydet"));
        bool onToolBar = false;
        for (QToolBar* bar : dialog.findChildren<QToolBar*>())
            onToolBar = onToolBar || bar->actions().contains(dialog.savePdfAction());
        QVERIFY(onToolBar);
        const QString file = nextPdf();
        QVERIFY(dialog.saveAs(file));
        QVERIFY(pdftest::has(pdftest::text(file), QStringLiteral("Kişi150 IŞIKÇI")));
    }
};

QTEST_MAIN(TestReportEngine)
#include "tst_reportengine.moc"
