#include "reports/Provinces.h"
#include "reports/ReportPreview.h"
#include "reports/ReportRenderer.h"
#include "reports/ValueFormat.h"
#include "tests/reports/PdfText.h"
#include "ui/Formats.h"

#include <QAction>
#include <QBuffer>
#include <QPainter>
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

ReportTemplate cardTemplate() {
    ReportTemplate t;
    t.name = QStringLiteral("Kart");
    CardSection s;
    s.caption = QStringLiteral("Genel Bilgiler");
    s.left = {{QStringLiteral("Adı Soyadı"), {{QStringLiteral("ADI"), QStringLiteral("SOYADI")}}}};
    s.right = {{QStringLiteral("Kayıt Tarihi"), {{QStringLiteral("TARIH")}, Format::Date}}};
    t.card = CardLayout{QStringLiteral("ÜYE KARTI"), {s}, QStringLiteral("RESIM")};
    return t;
}

// People with a photo on every other row.
ReportData peopleWithPhotos(int count) {
    ReportData d = people(count);
    d.columns << QStringLiteral("RESIM");
    for (int i = 0; i < count; ++i) {
        QImage photo(40, 50, QImage::Format_RGB32);
        photo.fill(QColor(20 * (i % 10), 80, 200));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        photo.save(&buffer, "PNG");
        d.rows[i] << (i % 2 ? QVariant(png) : QVariant());
    }
    return d;
}

bool near(const QColor& c, int r, int g, int b) {
    return std::abs(c.red() - r) < 30 && std::abs(c.green() - g) < 30 && std::abs(c.blue() - b) < 30;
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

    // A value prints as the screens show it.
    void printedAsShown_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("printed");
        QTest::addColumn<int>("shown");
        const int number = int(ui::Format::Number);
        QTest::newRow("whole float") << QVariant(20000.0) << int(Format::Number) << number;
        QTest::newRow("integer") << QVariant(123456) << int(Format::Number) << number;
        QTest::newRow("fraction") << QVariant(1234.5) << int(Format::Number) << number;
        QTest::newRow("money") << QVariant(1234567.891) << int(Format::Money) << int(ui::Format::Money);
        QTest::newRow("date") << QVariant(QDate(2024, 3, 5)) << int(Format::Date) << int(ui::Format::Date);
    }
    void printedAsShown() {
        QFETCH(QVariant, value);
        QFETCH(int, printed);
        QFETCH(int, shown);
        QCOMPARE(reports::formatValue(value, Format(printed)), ui::formatValue(value, ui::Format(shown)));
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

    // The file written directly shows every word where the QPainter path puts it: same pages, same
    // words in the same order, boxes within a fraction of a point.
    void directPdfMatchesPainter_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("list, portrait, logo, several pages") << 0;
        QTest::newRow("list, landscape") << 1;
        QTest::newRow("cards with photos") << 2;
    }
    void directPdfMatchesPainter() {
        QFETCH(int, kind);
        ReportTemplate t = kind == 2 ? cardTemplate() : personList();
        if (kind == 1)
            t.orientation = QPageLayout::Landscape;
        const ReportData d = kind == 2 ? peopleWithPhotos(9) : people(kind == 0 ? 150 : 20);
        const ReportContext c = context(kind != 1);

        const QString direct = nextPdf();
        int pages = 0;
        QVERIFY(exportPdf(t, d, c, direct, &pages));
        const QString painted = nextPdf();
        {
            QPdfWriter writer(painted);
            writer.setResolution(600);
            const ReportRenderer renderer(t, d, c);
            renderer.preparePage(&writer);
            QCOMPARE(renderer.render(&writer), pages);
        }
        QCOMPARE(pdftest::pages(direct), pages);
        QCOMPARE(pdftest::pageSize(direct), pdftest::pageSize(painted));
        for (int page : {1, pages}) {
            const QList<pdftest::Word> a = pdftest::words(direct, page);
            const QList<pdftest::Word> b = pdftest::words(painted, page);
            QVERIFY(a.size() > 10);
            QCOMPARE(a.size(), b.size());
            for (qsizetype i = 0; i < a.size(); ++i) {
                QCOMPARE(a[i].text, b[i].text);
                const QRectF& x = a[i].box;
                const QRectF& y = b[i].box;
                QVERIFY2(std::abs(x.left() - y.left()) < 0.3 && std::abs(x.right() - y.right()) < 0.3 &&
                             std::abs(x.top() - y.top()) < 0.3 && std::abs(x.bottom() - y.bottom()) < 0.3,
                         qPrintable(QStringLiteral("%1 on page %2: %3,%4-%5,%6 against %7,%8-%9,%10")
                                        .arg(a[i].text)
                                        .arg(page)
                                        .arg(x.left())
                                        .arg(x.top())
                                        .arg(x.right())
                                        .arg(x.bottom())
                                        .arg(y.left())
                                        .arg(y.top())
                                        .arg(y.right())
                                        .arg(y.bottom())));
            }
        }
    }

    // Text comes back from the file letter for letter, in the detail face and in the bold faces of
    // the titles; glyph codes that need escaping inside a PDF string survive too.
    void textRoundTrip_data() {
        QTest::addColumn<QString>("value");
        QTest::newRow("Turkish lower case") << QStringLiteral("şğıüöç ŞĞİÜÖÇ");
        QTest::newRow("dotted and dotless i") << QStringLiteral("IĞDIR İzmir ılık İĞNE");
        QTest::newRow("codes ( ) \\ and CR") << QStringLiteral("EFy* EEFFyy**");
        QTest::newRow("punctuation and digits") << QStringLiteral("(1.234,56 TL) %50 #7 \\ [ü]");
        QTest::newRow("ellipsis and quotes") << QStringLiteral("“Çiçek” — ‘Gül’ …");
    }
    void textRoundTrip() {
        QFETCH(QString, value);
        ReportTemplate t = personList();
        t.titleLines = {value};
        t.columns[1].width = 6;
        ReportData d = people(1);
        d.rows[0][1] = value;
        d.rows[0][2] = QString();
        ReportContext c = context();
        c.institutionTitle = value;
        QString file;
        const QString text = exported(t, d, c, &file);
        QVERIFY(!file.isEmpty());
        QCOMPARE(pdftest::count(text, value), 3); // institution (12 pt bold), title (11 pt bold), row
    }

    // A long report makes a file whose cross-reference table, trailer and page tree hold, as
    // poppler and qpdf read them.
    void multiPageFileIsValid() {
        QString file;
        int pages = 0;
        exported(personList(), people(400), context(true), &file, &pages);
        QVERIFY(pages >= 8);
        QCOMPARE(pdftest::pages(file), pages);
        const QString fault = pdftest::xrefFault(file);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        if (QFile::exists(QStringLiteral("/usr/bin/qpdf"))) {
            QProcess qpdf;
            qpdf.start(QStringLiteral("/usr/bin/qpdf"), {QStringLiteral("--check"), file});
            QVERIFY(qpdf.waitForFinished(120000));
            QVERIFY2(qpdf.exitCode() == 0, qpdf.readAll().constData());
        }
        // The logo is written once and drawn on every page.
        QStringList lines =
            pdftest::run(QStringLiteral("/usr/bin/pdfimages"), {QStringLiteral("-list"), file})
                .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                .mid(2);
        QCOMPARE(lines.size(), pages);
        QSet<QString> objects;
        for (const QString& line : lines) {
            const QStringList fields = line.simplified().split(QLatin1Char(' '));
            QCOMPARE(fields.value(2), QStringLiteral("image"));
            objects.insert(fields.value(10));
        }
        QCOMPARE(objects.size(), 1);
    }

    // Pictures keep their colours and their transparency: the logo's left half is opaque, its
    // right half transparent, so the page shows through there.
    void pictureColoursAndTransparency() {
        ReportContext c = context();
        c.logo = QImage(120, 60, QImage::Format_ARGB32);
        c.logo.fill(Qt::transparent);
        {
            QPainter p(&c.logo);
            p.fillRect(0, 0, 60, 60, QColor(200, 30, 60));
        }
        ReportTemplate t = personList();
        t.titleLines.clear();
        c.institutionTitle.clear();
        QString file;
        exported(t, people(2), c, &file);
        const QImage page = pdftest::picture(file, 1, 72);
        QVERIFY(!page.isNull());
        // 10 mm margin; the logo fills 36 x 18 mm. 1 mm is 72 / 25.4 pixels.
        const auto at = [&](qreal xMm, qreal yMm) {
            return page.pixelColor(qRound((10 + xMm) * 72 / 25.4), qRound((10 + yMm) * 72 / 25.4));
        };
        QVERIFY2(near(at(9, 9), 200, 30, 60), qPrintable(at(9, 9).name()));
        QVERIFY2(near(at(27, 9), 255, 255, 255), qPrintable(at(27, 9).name()));
        QVERIFY2(near(at(9, 40), 255, 255, 255), qPrintable(at(9, 40).name())); // below the logo
    }

    void unwritableFile() {
        const QString file = m_dir.filePath(QStringLiteral("yok/rapor.pdf"));
        int pages = -1;
        QString error;
        QVERIFY(!exportPdf(personList(), people(3), context(), file, &pages, &error));
        QCOMPARE(pages, 0);
        QCOMPARE(error, QStringLiteral("PDF dosyası yazılamadı: %1").arg(file));
        QVERIFY(!QFile::exists(file));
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
