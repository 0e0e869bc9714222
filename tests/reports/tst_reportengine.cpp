/*
 * Builds small report templates and row sets in memory, sends them through the report engine and
 * reads the resulting PDF back as text, word boxes, page counts and pictures. The free functions
 * at the top make the inputs and measure the words on a page; the test slots change a template or
 * a row, export it and compare what was printed. Output goes through exportPdf or writePdf for the
 * file written directly, through ReportRenderer for a QPainter device, and through the preview
 * dialog for screen and print, and several tests compare two of these paths. A slot ending in
 * _data fills a table, and the slot without that ending runs once per row of it. The slots share a
 * temporary folder and a running file number and need no order among themselves.
 */
#include "reports/CustomerReports.h"
#include "reports/Provinces.h"
#include "reports/ReportPreview.h"
#include "reports/ReportRenderer.h"
#include "reports/ValueFormat.h"
#include "tests/reports/PdfText.h"
#include "tests/support/RecordingMessages.h"
#include "ui/Formats.h"
#include "ui/Screenshot.h"

#include <QAction>
#include <QBuffer>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPdfWriter>
#include <QPrinter>
#include <QProgressDialog>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using namespace reports;

namespace {

// Tests reach into these columns by index, 0 for the number, 1 for the name and 2 for the date, so
// their order is part of the contract. The name column joins two data columns, which print with a
// blank between them as in "Kişi001 IŞIKÇI". Tests that need a bare value in that column therefore
// empty the surname.
ReportTemplate personList() {
    return listReport(
        QStringLiteral("Kişi Listesi"), {QStringLiteral("KİŞİ LİSTESİ")},
        {
            {QStringLiteral("Sıra No"), {{QStringLiteral("NO")}, Format::Number}, 0.6, Align::Right},
            {QStringLiteral("Adı Soyadı"), {{QStringLiteral("ADI"), QStringLiteral("SOYADI")}}, 2},
            {QStringLiteral("Kayıt Tarihi"), {{QStringLiteral("TARIH")}, Format::Date}, 1},
        });
}

// Hands out a reference into the template, so an assignment through it changes t itself and stays
// valid only while t lives. The pointer from firstTable() is used unchecked: call this for a
// template that holds a table, such as personList(), and not for one made of cards.
QList<Column>& columnsOf(ReportTemplate& t) {
    return t.firstTable()->columns;
}

// Row i carries the number i, so the printed output tells which row it came from. Names are padded
// to three digits, 7 giving "Kişi007"; the padding is a minimum, so row 1000 becomes "Kişi1000". A
// count of 0 gives the columns with no rows, which is how the tests make an empty report.
ReportData people(int count) {
    ReportData d{
        {QStringLiteral("NO"), QStringLiteral("ADI"), QStringLiteral("SOYADI"), QStringLiteral("TARIH")}, {}};
    // The loop starts at 1, so the first date is one day after 1 January: row 1 has 02.01.2024,
    // row 2 has 03.01.2024 and row 3 has 04.01.2024. Tests look for these literal dates, so moving
    // the start moves their expected values too. The list index of a row is one less than its
    // number.
    for (int i = 1; i <= count; ++i)
        d.rows.append({i, QStringLiteral("Kişi%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("IŞIKÇI"),
                       QDate(2024, 1, 1).addDays(i)});
    return d;
}

// The date is fixed rather than taken from the clock, because tests look for "Tarih : 05.03.2024"
// in the page header. Without a logo the member keeps its default, and logoAndOrientation() then
// expects no image in the file.
ReportContext context(bool withLogo = false) {
    ReportContext c;
    c.institutionTitle = QStringLiteral("Lale Güzellik Merkezi");
    c.date = QDate(2024, 3, 5);
    if (withLogo) {
        // RGB32 has no alpha channel, so the logo needs no transparency mask in the PDF. That
        // matters to the tests that count images or expect pdfimages to list nothing but the type
        // "image", since a mask would be listed as an entry of its own. The 2:1 shape gives the 36
        // x 18 mm that pictureColoursAndTransparency() measures for a logo of the same size.
        c.logo = QImage(120, 60, QImage::Format_RGB32);
        c.logo.fill(Qt::darkMagenta);
    }
    return c;
}

// The block takes its picture from the column RESIM, which people() does not supply, so it is
// paired with peopleWithPhotos(). Unlike the template in cards(), this one leaves the page header
// and page number at their defaults, so the comparison with the painter covers them as well.
ReportTemplate cardTemplate() {
    ReportTemplate t;
    t.name = QStringLiteral("Kart");
    CardSection s;
    s.caption = QStringLiteral("Genel Bilgiler");
    s.left = {{QStringLiteral("Adı Soyadı"), {{QStringLiteral("ADI"), QStringLiteral("SOYADI")}}}};
    s.right = {{QStringLiteral("Kayıt Tarihi"), {{QStringLiteral("TARIH")}, Format::Date}}};
    t.blocks = {FieldBlock{QStringLiteral("ÜYE KARTI"), {s}, QStringLiteral("RESIM"), true, true}};
    return t;
}

// People with a photo on every other row.
ReportData peopleWithPhotos(int count) {
    // Extends the rows of people() instead of building its own, so names and dates stay the same.
    // One column is added and then one value per row, which keeps the rows as long as the column
    // list.
    ReportData d = people(count);
    d.columns << QStringLiteral("RESIM");
    for (int i = 0; i < count; ++i) {
        QImage photo(40, 50, QImage::Format_RGB32);
        // The red part runs from 0 to 180 over ten rows and then starts again, which stays inside
        // the 0 to 255 that QColor accepts. Rows near each other thus get pictures of different
        // colours.
        photo.fill(QColor(20 * (i % 10), 80, 200));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        photo.save(&buffer, "PNG");
        // Rows with an odd index get the PNG bytes, so nine people make four photos, at indexes 1,
        // 3, 5 and 7. The others get a null value instead of nothing, since a missing value would
        // leave the row shorter than the columns. Both branches are spelled as QVariant because
        // the conditional needs one common type.
        d.rows[i] << (i % 2 ? QVariant(png) : QVariant());
    }
    return d;
}

// The words of a page that start inside area, joined without blanks in reading order; how many
// lines they make, their lowest edge, and whether every one ends inside the area too.
struct Words {
    QString text;
    int lines = 0;
    qreal bottom = 0;
    // Stays true when no word was found at all, so it proves something only together with a check
    // of the text.
    bool within = true;
};
Words wordsIn(const QList<pdftest::Word>& words, const QRectF& area) {
    Words b;
    QSet<int> tops;
    for (const pdftest::Word& w : words) {
        // Only the top left corner of a word is tested. A word that starts in the column and runs
        // past its right edge is thus still taken, and clears within instead of vanishing
        // unnoticed. The left and top edges belong to the area, the right and bottom edges do not:
        // with the next row's top as the bottom edge, that row stays out.
        if (w.box.left() < area.left() || w.box.left() >= area.right() || w.box.top() < area.top() ||
            w.box.top() >= area.bottom())
            continue;
        b.within = b.within && w.box.right() <= area.right();
        b.text += w.text;
        // Words of one line may differ a little in height, so their tops are rounded to whole
        // points before they are counted: 100.2 and 100.4 both become 100 and make one line. The
        // set drops the repeats, and its size is the number of lines.
        tops.insert(qRound(w.box.top()));
        b.bottom = std::max(b.bottom, w.box.bottom());
    }
    b.lines = int(tops.size());
    return b;
}

// A picture of a page: mostly white with dark text on it.
bool darkOnWhite(const QImage& image) {
    // A grab that gave no picture counts as not drawn yet, so a caller that polls tries again.
    if (image.isNull())
        return false;
    // Every third pixel in both directions is looked at, about a ninth of the picture, which keeps
    // repeated polling cheap. Greys from 80 to 245 count for neither side, so a view that is still
    // a plain grey area does not pass.
    int white = 0, dark = 0;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3) {
            const int v = qGray(image.pixel(x, y));
            white += v > 245;
            dark += v < 80;
        }
    // The number of samples, to which both limits relate. A 900 x 600 picture gives 300 x 200 =
    // 60000 samples and needs more than 15000 white and more than 120 dark ones. The dark limit is
    // low because text covers little of a page.
    const int all = (image.height() / 3) * (image.width() / 3);
    return white > all / 4 && dark > all / 500;
}

// A difference of up to 29 passes in each channel, which leaves room for the small shifts of
// drawing and rasterising a page. Alpha is not looked at, as a rendered page is compared after it
// has been laid over its background.
bool near(const QColor& c, int r, int g, int b) {
    return std::abs(c.red() - r) < 30 && std::abs(c.green() - g) < 30 && std::abs(c.blue() - b) < 30;
}

// A table column over one data column.
Column col(const char* caption, const char* column, double width, Format format = Format::Text,
           bool sum = false) {
    // The caption is decoded as UTF-8 because it may hold Turkish letters, while the data column
    // names used here are plain ASCII. Money stands right so that the decimals line up; any other
    // format stands left. The values fill Column by position, so a new member in the middle of
    // that type would shift them.
    return {QString::fromUtf8(caption),
            {{QString::fromLatin1(column)}, format},
            width,
            format == Format::Money ? Align::Right : Align::Left,
            sum};
}

// Rows of own data: the columns, then each row's values.
ReportData rowsOf(const QStringList& columns, const QList<QVariantList>& rows) {
    return {columns, rows};
}

// Side by side: expenses on the left, income on the right, each numbered from 1, the date and the
// document number under one band caption, and closing lines under both.
ReportTemplate ledger(int expenses, int incomes) {
    // The amounts are round so that the totals can be checked by head: an expense is 10, an income
    // 100. With 130 expenses and 30 incomes the sides sum to 1.300 and 3.000, and the balance is
    // 1.700. Expense names have three digits and income names two, so "Gider001" and "Gelir01" are
    // the first rows.
    ReportData left{
        {QStringLiteral("TARIH"), QStringLiteral("NO"), QStringLiteral("IZAHAT"), QStringLiteral("TUTAR")},
        {}};
    for (int i = 1; i <= expenses; ++i)
        left.rows.append({QDate(2025, 1, 1).addDays(i), 500 + i,
                          QStringLiteral("Gider%1").arg(i, 3, 10, QLatin1Char('0')), 10.0});
    // The income side takes over the column list by copying the expense side and then drops its
    // rows, so both tables have the same columns by construction.
    ReportData right = left;
    right.rows.clear();
    for (int i = 1; i <= incomes; ++i)
        right.rows.append({QDate(2025, 1, 1).addDays(i), 900 + i,
                           QStringLiteral("Gelir%1").arg(i, 2, 10, QLatin1Char('0')), 100.0});
    // Both sides go through this one function and differ in caption, band text and rows. The rows
    // are taken by value and moved into the table, so each table carries its own data and does not
    // draw on the rows handed to the export.
    const auto side = [](const QString& caption, const QString& band, ReportData rows) {
        Table t;
        t.caption = caption;
        // The first column names no data column; its figures are the running numbers that
        // sideBySide() looks for beside the first row of each list. The date and number columns
        // stand next to each other and carry the same band text, which is what puts one caption
        // over both.
        t.columns = {
            {QStringLiteral("Sıra No"), {}, 0.6, Align::Right, false, {}, true},
            {QStringLiteral("Tarih"),
             {{QStringLiteral("TARIH")}, Format::Date},
             1.1,
             Align::Left,
             false,
             band},
            {QStringLiteral("No"), {{QStringLiteral("NO")}, Format::Number}, 0.6, Align::Left, false, band},
            col("İzahat", "IZAHAT", 1.4),
            col("Tutar", "TUTAR", 1.2, Format::Money, true)};
        t.totalText = QStringLiteral("Toplam :");
        t.rows = std::move(rows);
        return t;
    };
    ReportTemplate t;
    t.name = QStringLiteral("İşletme Defteri");
    t.titleLines = {QStringLiteral("İŞLETME DEFTERİ")};
    // The summary follows the side by side block, so it prints once both lists have ended. Its
    // figures are computed here from the counts and not by the engine, which makes them
    // independent of the table totals. The lines without a format print as money, as the ones in
    // blocksOfAForm() do.
    t.blocks = {
        SideBySide{side(QStringLiteral("GİDERLER"), QStringLiteral("Alınan Fatura veya Vesikanın"), left),
                   side(QStringLiteral("GELİRLER"), QStringLiteral("Verilen Fatura veya Vesikanın"), right)},
        Summary{{{QStringLiteral("İşlem Geliri :"), 100.0 * incomes},
                 {QStringLiteral("Genel Gider :"), 10.0 * expenses},
                 {QStringLiteral("Kalan :"), 100.0 * incomes - 10.0 * expenses, Format::Money, 2}}}};
    return t;
}

// The word must match as a whole, and the first match in list order wins. The result points into
// the caller's list, so that list has to be a named variable that outlives the pointer. A null
// result means that the word is not on the page.
const pdftest::Word* findWord(const QList<pdftest::Word>& words, const QString& text) {
    for (const pdftest::Word& w : words)
        if (w.text == text)
            return &w;
    return nullptr;
}

} // namespace

// One object runs the whole set of slots, so its members live from the first test to the last.
class TestReportEngine : public QObject {
    Q_OBJECT

private:
    // Deletes itself with its contents when the test object goes, so the tests do not clean up
    // after themselves. It also serves as a known place for paths whose folder does not exist.
    QTemporaryDir m_dir;
    // Counted up before use, so the first file is r1.pdf. savePdf() draws on the same counter for
    // its own names, which keeps its data rows from meeting each other's files.
    int m_files = 0;
    // Gives a fresh path and creates nothing, so a test can check that an export which should
    // write no file really left none.
    QString nextPdf() { return m_dir.filePath(QStringLiteral("r%1.pdf").arg(++m_files)); }

    // Exports and returns the text; fails the test when no file comes out.
    QString exported(const ReportTemplate& t, const ReportData& d, const ReportContext& c,
                     QString* path = nullptr, int* pages = nullptr) {
        // Both out parameters may be null. The page count handed back is the one exportPdf
        // reports, not one read from the file, so callers can hold it against pdftest::pages().
        // The text covers the whole file; a test that cares about single pages asks for the path
        // and reads them itself.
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

    // Saves the shown preview's picture for a look, once the view has drawn its pages: text on white.
    static void shoot(QWidget& dialog, const QString& name) {
        // The pictures go beside the test program and not into m_dir, so they are still there
        // after the run. mkpath also succeeds when the folder exists already. The checks below
        // return from this helper only: a failure is recorded, and the calling test goes on with
        // its next line.
        const QString dir =
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("screenshots"));
        QDir().mkpath(dir);
        const QString shot = QDir(dir).filePath(name);
        // The view draws its pages on threads of its own, which may take a while on a busy machine.
        QTRY_VERIFY_WITH_TIMEOUT(darkOnWhite(dialog.grab().toImage()), 30000);
        QVERIFY(ui::saveScreenshot(&dialog, shot));
    }

private slots:
    // The format travels as an int column and is cast back to the enum in formatValue(). Each row
    // gives the value as it could come from a database, the format, and the exact Turkish text:
    // dots between thousands, a comma before the decimals.
    void formatValue_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("expected");
        const int money = int(Format::Money), date = int(Format::Date), number = int(Format::Number),
                  text = int(Format::Text);
        QTest::newRow("money grouping") << QVariant(1234.56) << money << QStringLiteral("1.234,56 TL");
        QTest::newRow("money millions")
            << QVariant(1234567.891) << money << QStringLiteral("1.234.567,89 TL");
        // The double closest to 0.005 lies a trace above it, so rounding to two places gives 0,01
        // whichever way exact halves are treated.
        QTest::newRow("money rounds") << QVariant(0.005) << money << QStringLiteral("0,01 TL");
        QTest::newRow("money zero") << QVariant(0.0) << money << QStringLiteral("0,00 TL");
        QTest::newRow("money negative") << QVariant(-5) << money << QStringLiteral("-5,00 TL");
        // A null value that still has the type double. Converting it would give 0, so this row
        // tells an absent amount, which prints as nothing, from a real zero, which prints as "0,00
        // TL".
        QTest::newRow("money null") << QVariant(QMetaType(QMetaType::Double)) << money << QString();
        QTest::newRow("date") << QVariant(QDate(2024, 3, 5)) << date << QStringLiteral("05.03.2024");
        // The time is one minute before midnight on the last day of a year, so any shift or
        // rounding of the moment would show up as 01.01.2000.
        QTest::newRow("date from timestamp") << QVariant(QDateTime(QDate(1999, 12, 31), QTime(23, 59)))
                                             << date << QStringLiteral("31.12.1999");
        // Here the variant does hold a value, an invalid QDate. In Qt 6 isNull() on such a variant
        // is false, which makes this case different from the null amount above.
        QTest::newRow("date null") << QVariant(QDate()) << date << QString();
        // A whole number stored as a double prints without decimals and without a thousands dot:
        // 1042, not 1.042 or 1042,00.
        QTest::newRow("whole float number") << QVariant(1042.0) << number << QStringLiteral("1042");
        QTest::newRow("fraction") << QVariant(3.25) << number << QStringLiteral("3,25");
        QTest::newRow("integer") << QVariant(7) << number << QStringLiteral("7");
        // The value is a byte array, not a string. Each Turkish letter in it takes two bytes, so a
        // decoder other than UTF-8 would give a different text.
        QTest::newRow("text blob bytes")
            << QVariant(QStringLiteral("Şükrü İğdır").toUtf8()) << text << QStringLiteral("Şükrü İğdır");
    }
    void formatValue() {
        QFETCH(QVariant, value);
        QFETCH(int, format);
        QFETCH(QString, expected);
        // The namespace has to be written out: inside this class the plain name finds the test
        // slot itself and not the function under test.
        QCOMPARE(reports::formatValue(value, Format(format)), expected);
    }

    // A value prints as the screens show it.
    void printedAsShown_data() {
        // Reports and screens have separate Format enums, so each row gives the format twice, once
        // for either side. Passing one number for both would tie the test to the order of the two
        // enums.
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
        // The two formatters are compared with each other and not with a literal text. A change to
        // how numbers, money or dates look has to be made on both sides, or this fails.
        QCOMPARE(reports::formatValue(value, Format(printed)), ui::formatValue(value, ui::Format(shown)));
    }

    // The name is looked up by plate number. The rows for 1 and 81 hold both ends of the list in
    // place, and the others catch a gap or a swap in between, for instance between 34 and 35.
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
        // The size is checked before the lookup, because at() with an index outside the list is a
        // programming error in Qt and not a failed comparison.
        QCOMPARE(all.size(), 81);
        // Plate numbers start at 1 and list indexes at 0, so Ankara with plate 6 stands at index
        // 5.
        QCOMPARE(all.at(plate - 1), name);
        // A set keeps one copy of equal names, so 81 entries in it mean that no province is listed
        // twice. Together with the size this leaves no room for a repeated name hiding a missing
        // one.
        QCOMPARE(QSet<QString>(all.begin(), all.end()).size(), 81);
    }

    void emptyReportHasNoPages() {
        const ReportData none = people(0);
        const QString file = nextPdf();
        // Starts at a value that no export gives, so the later 0 shows that exportPdf set it even
        // though it returned false.
        int pages = -1;
        QVERIFY(!exportPdf(personList(), none, context(), file, &pages));
        QCOMPARE(pages, 0);
        QVERIFY(!QFile::exists(file));

        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // Besides the result, the output itself must stay empty. A QPdfWriter puts out the start
        // of its file as soon as a painter begins on it, so a size of 0 shows that the renderer
        // noticed the empty report before it began to paint.
        QCOMPARE(ReportRenderer(personList(), none, context()).render(&writer), 0);
        QCOMPARE(buffer.size(), 0);

        testsupport::RecordingMessages messages;
        QVERIFY(!preview(messages, personList(), none, context()));
        QVERIFY(messages.entries().isEmpty()); // no preview was asked for
    }

    // Every page repeats the header and the captions and numbers itself; the closing summary
    // comes once, after the last row; no row is lost or printed twice at a page break.
    void paginationRepeatsHeaders() {
        QString file;
        int pages = 0;
        const QString all = exported(personList(), people(150), context(), &file, &pages);
        // At least three pages are needed for the loop to meet a first, a middle and a last one.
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
            // Comparing with page == pages checks both directions in one line: the summary must be
            // on the last page, and it must be absent from the pages before it.
            QCOMPARE(pdftest::has(text, QStringLiteral("Toplam Satır Sayısı:150")), page == pages);
        }
        // The count is taken over the whole file. A row lost at a page break gives 0 and one
        // printed on both pages gives 2, and either fails.
        for (int i = 1; i <= 150; ++i)
            QCOMPARE(pdftest::count(all, QStringLiteral("Kişi%1 IŞIKÇI").arg(i, 3, 10, QLatin1Char('0'))), 1);
        // The dates of the first and the last row: one day after 1 January is 02.01.2024, and 150
        // days after it, in a leap year, is 30.05.2024.
        QVERIFY(pdftest::has(all, QStringLiteral("02.01.2024")));
        QVERIFY(pdftest::has(all, QDate(2024, 1, 1).addDays(150).toString(QStringLiteral("dd.MM.yyyy"))));
    }

    void groupsAndSums() {
        ReportTemplate t = listReport(
            QStringLiteral("Tahsilat"), {QStringLiteral("TAHSİLAT LİSTESİ")},
            {{QStringLiteral("Hizmet"), {{QStringLiteral("HIZMET")}}, 2},
             {QStringLiteral("Tutar"), {{QStringLiteral("TUTAR")}, Format::Money}, 1, Align::Right, true}});
        // A group has the key it follows, the text before that key, the label of its sum and the
        // label of its row count. The rows below come with equal keys next to each other, so a
        // group is a run of rows.
        t.firstTable()->groups = {Group{{{QStringLiteral("PERSONEL")}},
                                        QStringLiteral("Personel : "),
                                        QStringLiteral("Ara Toplam :"),
                                        QStringLiteral("Kayıt Sayısı : ")}};
        ReportData d{{QStringLiteral("PERSONEL"), QStringLiteral("HIZMET"), QStringLiteral("TUTAR")},
                     {{QStringLiteral("Ayşe Yılmaz"), QStringLiteral("Cilt Bakımı"), 1000.5},
                      {QStringLiteral("Ayşe Yılmaz"), QStringLiteral("Lazer Epilasyon"), 234.06},
                      {QStringLiteral("Şükrü Öztürk"), QStringLiteral("Masaj"), 10}}};
        // simplified() turns line ends and runs of blanks into single blanks. A label and the
        // figure beside it can then be searched as one text, and positions in it follow the
        // reading order.
        const QString text = exported(t, d, context()).simplified();
        const qsizetype first = text.indexOf(QStringLiteral("Personel : Ayşe Yılmaz"));
        const qsizetype second = text.indexOf(QStringLiteral("Personel : Şükrü Öztürk"));
        QVERIFY(first >= 0 && second > first);
        QCOMPARE(pdftest::count(text, QStringLiteral("Ara Toplam :")), 2);
        // Cuts out what lies between the two group headers, so a figure found here belongs to the
        // first group: 1000,50 + 234,06 = 1.234,56, over 2 rows. Both positions were checked
        // before, as the length would make no sense with a header missing.
        const QString firstGroup = text.mid(first, second - first);
        QVERIFY2(firstGroup.contains(QStringLiteral("1.234,56 TL")), qPrintable(firstGroup));
        QVERIFY(firstGroup.contains(QStringLiteral("Kayıt Sayısı : 2")));
        QVERIFY(firstGroup.contains(QStringLiteral("1.000,50 TL")));
        // The second part runs to the end of the text, so it holds the closing lines of the whole
        // list too. Its own sum is 10,00, and the grand total is 1.234,56 + 10,00 = 1.244,56 over
        // 3 rows.
        const QString secondGroup = text.mid(second);
        QVERIFY(secondGroup.contains(QStringLiteral("Kayıt Sayısı : 1")));
        QVERIFY(secondGroup.contains(QStringLiteral("10,00 TL")));
        QVERIFY(secondGroup.contains(QStringLiteral("Genel Toplam :")));
        QVERIFY(secondGroup.contains(QStringLiteral("1.244,56 TL")));
        QVERIFY(secondGroup.contains(QStringLiteral("Toplam Satır Sayısı:3")));
    }

    // A total wider than its narrow column takes the free room to its left on the total line:
    // the list's most read figure is printed whole, never cut.
    void wideTotalPrintedWhole() {
        ReportTemplate t =
            listReport(QStringLiteral("Giderler"), {QStringLiteral("GENEL GİDERLERİN LİSTESİ")},
                       {{QStringLiteral("Masraf Adı"), {{QStringLiteral("AD")}}, 5},
                        {QStringLiteral("Firma"), {{QStringLiteral("FIRMA")}}, 3},
                        {QStringLiteral("Tutarı"),
                         {{QStringLiteral("TUTAR")}, Format::Money},
                         0.8,
                         Align::Right,
                         true}});
        ReportData d{{QStringLiteral("AD"), QStringLiteral("FIRMA"), QStringLiteral("TUTAR")}, {}};
        // One row has 15 kuruş more than the other 39, so the total does not end in zeros:
        // 3.540.164,55 + 39 x 3.540.164,40 = 141.606.576,15. A figure that lost its first or last
        // digits for want of room would not match.
        for (int i = 0; i < 40; ++i)
            d.rows.append({QStringLiteral("Kira"), QString(), i == 0 ? 3540164.55 : 3540164.4});
        const QString text = exported(t, d, context()).simplified();
        QVERIFY2(text.contains(QStringLiteral("Genel Toplam : 141.606.576,15 TL")),
                 qPrintable(text.right(300)));
    }

    // A value wider than its column goes on onto further lines of the same row, in the file written
    // directly and through QPainter alike: nothing is cut, the next column keeps its value, and
    // the next row starts below the last line.
    void longValueWraps_data() {
        // The loop below pairs each of the four values with both outputs, which makes eight rows.
        // The values differ in where they may break: at blanks, nowhere at all, at the marks
        // inside an address, and at line ends that they bring along in both the \r\n and the \n
        // form.
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("output"); // 0 the file written directly, 1 QPainter at screen resolution
        const QString address = QStringLiteral("Atatürk Mahallesi Gül Sokak No: 17/4 Kat: 3 Daire: 12 "
                                               "Çankaya Ankara 06500 Türkiye");
        const QString word = QStringLiteral("ÇOKUZUNBİRADOLANMÜŞTERİĞİNADIBURADAYAZILIYOR");
        const QString mail = QStringLiteral("şükrü.çağlayan.ıspartalıoğlu@uzun-bir-alan-adı.example.com.tr");
        for (int output : {0, 1}) {
            const char* kind = output == 0 ? "file" : "painter";
            QTest::addRow("address with blanks, %s", kind) << address << output;
            QTest::addRow("one long word, %s", kind) << word << output;
            QTest::addRow("e-mail, %s", kind) << mail << output;
            QTest::addRow("line breaks in the value, %s", kind)
                << QStringLiteral("Birinci satır\r\nİkinci satır\nÜçüncü") << output;
        }
    }
    void longValueWraps() {
        QFETCH(QString, value);
        QFETCH(int, output);
        ReportTemplate t = personList();
        // A quarter of the usual width, narrow enough for even the short value with line breaks to
        // need several lines. The surname of that row is emptied further down, so the column holds
        // nothing but the value and can be compared with it directly.
        columnsOf(t)[1].width = 0.5;
        ReportData d = people(3);
        d.rows[1][1] = value;
        d.rows[1][2] = QString();
        const ReportContext c = context();
        const QString file = nextPdf();
        if (output == 0) {
            QVERIFY(exportPdf(t, d, c, file));
        } else {
            // Screen resolution has the coarsest dots of the printer modes, so positions and
            // widths are rounded the most here. preparePage() comes before render(), since the
            // page layout of a printer has to be settled before a painter begins on it.
            QPrinter printer(QPrinter::ScreenResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
            const ReportRenderer renderer(t, d, c);
            renderer.preparePage(&printer);
            QCOMPARE(renderer.render(&printer), 1);
        }
        const QString text = pdftest::text(file);
        // U+2026 is the ellipsis, which the engine sets where it has to cut a text, as
        // valueLongerThanAPage() shows. None of the values contains one, so finding it would mean
        // that something was cut.
        QVERIFY(!text.contains(QChar(0x2026)));
        for (const QString& next :
             {QStringLiteral("Kişi003 IŞIKÇI"), QStringLiteral("03.01.2024"), QStringLiteral("04.01.2024")})
            QVERIFY2(pdftest::has(text, next), qPrintable(next));

        // The words inside the value's column, from its row's top to the next row, read back as
        // the value: on two lines or more, none beyond the column.
        const QList<pdftest::Word> words = pdftest::words(file, 1);
        qreal left = 0, right = 0, top = 0, nextTop = 0;
        // The edges of the cell are read off the page and not computed from widths: the caption
        // "Adı" gives the left edge, "Kayıt" the start of the next column, the date of row 2 the
        // top, and the name of row 3 the end. This works because the values hold neither caption
        // as a word of its own; a later match would overwrite the edge.
        for (const pdftest::Word& w : words) {
            if (w.text == QStringLiteral("Adı"))
                left = w.box.left();
            else if (w.text == QStringLiteral("Kayıt"))
                right = w.box.left();
            else if (w.text == QStringLiteral("03.01.2024"))
                top = w.box.top();
            else if (w.text.startsWith(QStringLiteral("Kişi003")))
                nextTop = w.box.top();
        }
        QVERIFY(left > 0 && right > left && nextTop > top && top > 0);
        // Half a point of slack on the left and at the top keeps words that start right on the
        // edge. The lower edge needs none: words at nextTop belong to the next row and are left
        // out.
        const Words shown = wordsIn(words, QRectF(QPointF(left - 0.5, top - 0.5), QPointF(right, nextTop)));
        // The words come back joined without blanks, so blanks and line ends are taken out of the
        // expected value as well. What remains to compare is that no letter was lost, doubled or
        // moved.
        const auto bare = [](QString s) { return s.remove(QRegularExpression(QStringLiteral("\\s"))); };
        QCOMPARE(shown.text, bare(value));
        QVERIFY(shown.within);
        QVERIFY(shown.lines >= 2);
        QVERIFY(nextTop > shown.bottom);
    }

    // A title wider than its room and captions wider than their columns go on onto more lines, as
    // values do, and a caption is never broken inside a word: nothing is cut. The block under the
    // titles prints once, on the first page; the titles and captions on every page.
    void titlesCaptionsAndIntroWrap() {
        ReportTemplate t = personList();
        const QString title = QStringLiteral("AYŞE KAYA İÇİN HAZIRLANAN AYRINTILI LAZER EPİLASYON VE CİLT "
                                             "BAKIMI İŞLEMLERİ CARİ HESAP EKSTRESİ");
        const QString identity =
            QStringLiteral("Adı Soyadı : AYŞE KAYA    TC Kimlik No : 10000000146    "
                           "Müşteri No : 107    Ev Tel : 0312 418 22 30    Cep Tel : "
                           "0532 111 22 33    Adres : Atatürk Mah. Gül Sok. 17/4 Çankaya");
        // The closing word appears once at the very end, so a text cut anywhere after the repeated
        // part would no longer match in full.
        const QString wishes = QStringLiteral("İstek ve Şikayetleri : ") +
                               QStringLiteral("koltuk altı ve bacaklarda kalıcı sonuç ").repeated(6) +
                               QStringLiteral("SONKELİME");
        t.titleLines = {QStringLiteral("KİŞİ LİSTESİ"), title};
        // The paragraph goes before the table, and its line end keeps identity and wishes on
        // separate lines. The calls of columnsOf() below still reach the right columns, because
        // firstTable() looks for a table and not for the first block.
        t.blocks.prepend(Paragraph{identity + QLatin1Char('\n') + wishes});
        columnsOf(t)[0].caption = QStringLiteral("Sıra Numarası");
        columnsOf(t)[0].width = 0.3;
        columnsOf(t)[2].caption = QStringLiteral("Kayıt Tarihi (gün.ay.yıl)");
        columnsOf(t)[2].width = 0.5;
        QString file;
        int pages = 0;
        const QString text = exported(t, people(150), context(), &file, &pages);
        QVERIFY(pages >= 3);
        QVERIFY(!text.contains(QChar(0x2026)));
        QCOMPARE(pdftest::count(text, identity), 1);
        QCOMPARE(pdftest::count(text, wishes), 1);
        QVERIFY(pdftest::has(pdftest::text(file, 1, 1), identity));
        for (int page = 1; page <= pages; ++page) {
            const QString shown = pdftest::text(file, page, page);
            QVERIFY2(pdftest::has(shown, title), qPrintable(QString::number(page)));
            // Both texts are the last word of a caption that does not fit its narrow column. They
            // are found whole only if the caption went on to a further line and was not split
            // inside the word.
            for (const QString& caption : {QStringLiteral("Numarası"), QStringLiteral("(gün.ay.yıl)")})
                QVERIFY2(pdftest::has(shown, caption), qPrintable(caption));
        }
        // The rows start right under the captions on every page, the first one included.
        QVERIFY(pdftest::has(pdftest::text(file, 1, 1), QStringLiteral("Kişi001 IŞIKÇI")));
    }

    // The preview is called by the report's name, never by its header (which may hold a customer's
    // identity number and phone), and opens within the screen.
    void previewTitleAndSize() {
        // The name and the title lines are made different on purpose: with the usual template the
        // two would be too much alike to tell which of them the window title came from.
        ReportTemplate t = personList();
        t.name = QStringLiteral("Botox İşlemi - Cari Hesap Ekstresi");
        t.titleLines = {QStringLiteral("BOTOKS"),
                        QStringLiteral("TC Kimlik No : 10000000146 Cep Tel : 0532")};
        ReportPreviewDialog dialog(t, people(3), context());
        QCOMPARE(dialog.windowTitle(), t.name);
        QVERIFY(dialog.prepare());
        dialog.show();
        // The frame is known only once the window system has shown the window, so the size is read
        // after waiting for that. frameGeometry() includes the window's border and title bar, and
        // availableGeometry() leaves out panels, so the comparison is about the room that is
        // really there.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QRect area = dialog.screen()->availableGeometry();
        QVERIFY2(dialog.frameGeometry().height() <= area.height() &&
                     dialog.frameGeometry().width() <= area.width(),
                 qPrintable(QVariant(dialog.frameGeometry()).toString()));
    }

    // A value longer than a whole page takes the lines of one page and ends with an ellipsis; the
    // rows around it print as usual.
    void valueLongerThanAPage() {
        ReportTemplate t = personList();
        columnsOf(t)[1].width = 0.5;
        ReportData d = people(3);
        // 4000 words in a narrow column are far more than a page holds. The closing word stands at
        // the very end, so its absence from the text further down shows that the rest was dropped
        // and not carried on to another page.
        d.rows[1][1] = QStringLiteral("kelime ").repeated(4000) + QStringLiteral("SONKELİME");
        QString file;
        int pages = 0;
        const QString text = exported(t, d, context(), &file, &pages);
        QCOMPARE(pages, 3); // the first row, the long one alone, the last row
        QVERIFY(pdftest::has(pdftest::text(file, 1, 1), QStringLiteral("Kişi001 IŞIKÇI")));
        const QString second = pdftest::text(file, 2, 2);
        QVERIFY(second.contains(QChar(0x2026)));
        // A high count shows that the page was filled before the cut, and that the value was not
        // shortened to a line or two.
        QVERIFY(pdftest::count(second, QStringLiteral("kelime")) > 100);
        QVERIFY(!text.contains(QStringLiteral("SONKELİME")));
        QVERIFY(pdftest::has(pdftest::text(file, 3, 3), QStringLiteral("Kişi003 IŞIKÇI")));
    }

    // On a card too a long value goes on onto further lines, and the card grows to hold them.
    void longCardValueWraps() {
        ReportTemplate t;
        t.name = QStringLiteral("Kart");
        // Without the page header the first ":" on the page is the one after "Adres". The header
        // would print "Tarih :" above the card and give the loop below a wrong left edge.
        t.pageHeader = false;
        CardSection s;
        s.left = {{QStringLiteral("Adres"), {{QStringLiteral("ADI")}}}};
        s.right = {{QStringLiteral("Kayıt Tarihi"), {{QStringLiteral("TARIH")}, Format::Date}}};
        t.blocks = {FieldBlock{QStringLiteral("ÜYE KARTI"), {s}, {}, true, true}};
        ReportData d = people(2);
        const QString value = QStringLiteral("Atatürk Mahallesi Gül Sokak No: 17/4 Kat: 3 Daire: 12 Çankaya "
                                             "Ankara 06500 Türkiye, site girişindeki mavi kapılı blok");
        d.rows[0][1] = value;
        const QString file = nextPdf();
        QVERIFY(exportPdf(t, d, context(), file));
        // The words right of the label "Adres :" and left of the right side's label, above the
        // second card, read back as the value.
        const QList<pdftest::Word> words = pdftest::words(file, 1);
        qreal left = 0, right = 0, top = 0, nextCard = 0;
        // Both cards print the same labels, so the checks against 0 keep the first match of each.
        // The title of the first card comes before "Adres", when top is still 0, and is passed
        // over; the one found after it belongs to the second card. The colons inside the address
        // cling to their words, as in "Kat:", and do not match the lone ":".
        for (const pdftest::Word& w : words) {
            if (w.text == QStringLiteral("Adres") && top == 0) {
                top = w.box.top();
            } else if (w.text == QStringLiteral(":") && left == 0) {
                left = w.box.right();
            } else if (w.text == QStringLiteral("Kayıt") && right == 0) {
                right = w.box.left();
            } else if (w.text == QStringLiteral("ÜYE") && top > 0) {
                nextCard = w.box.top();
            }
        }
        QVERIFY(left > 0 && right > left && nextCard > top);
        const Words read = wordsIn(words, QRectF(QPointF(left + 0.01, top - 0.5), QPointF(right, nextCard)));
        // The value has no line ends of its own, so removing blanks is enough to compare it with
        // the joined words.
        QCOMPARE(read.text, QString(value).remove(QLatin1Char(' ')));
        QVERIFY(read.within);
        QVERIFY(read.lines >= 2);
        QVERIFY(nextCard > read.bottom);
        QVERIFY(!pdftest::text(file).contains(QChar(0x2026)));
    }

    // A tall row moves to the next page whole, and pages hold the same rows in the file and on a
    // printer at any resolution: one layout decides the pages for both.
    void pagesAgreeAcrossOutputs_data() {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<bool>("tallRows");
        // Three resolutions with and without tall rows make six cases. Rounding to device dots
        // differs most between 96 and 1200 dpi, so a layout that measured text on the device would
        // break its pages at different rows.
        for (int dpi : {96, 300, 1200})
            for (bool tall : {false, true})
                QTest::addRow("%d dpi%s", dpi, tall ? ", rows of three lines" : "") << dpi << tall;
    }
    void pagesAgreeAcrossOutputs() {
        QFETCH(int, dpi);
        QFETCH(bool, tallRows);
        ReportTemplate t = personList();
        // Tall rows take about three lines each, so fewer of them are enough to fill several
        // pages.
        ReportData d = people(tallRows ? 200 : 700);
        if (tallRows) {
            // The narrower column and the long surname together force the wrapping. The surname
            // starts with IŞIKÇI and ends with SON, and each stands in it once, so the one marks
            // the start of a row and the other its last line.
            columnsOf(t)[1].width = 0.7;
            for (QVariantList& row : d.rows)
                row[2] = QStringLiteral("IŞIKÇI UZUNSOYADLIOĞULLARI KARAMAHMUTOĞLU SON");
        }
        const ReportContext c = context();
        const QString direct = nextPdf();
        int pages = 0;
        QVERIFY(exportPdf(t, d, c, direct, &pages));
        const QString printed = nextPdf();
        {
            // The braces end the printer's life before the file is read, so the output is complete
            // by then. The resolution is set after the mode, since HighResolution picks a value of
            // its own.
            QPrinter printer(QPrinter::HighResolution);
            printer.setResolution(dpi);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printed);
            const ReportRenderer renderer(t, d, c);
            renderer.preparePage(&printer);
            QCOMPARE(renderer.render(&printer), pages);
        }
        QCOMPARE(pdftest::pages(printed), pages);
        int rows = 0;
        for (int page = 1; page <= pages; ++page) {
            const QString a = pdftest::text(direct, page, page);
            const QString b = pdftest::text(printed, page, page);
            // IŞIKÇI stands once in each row, so its count is the number of rows on this page.
            // Equal counts page by page mean that both outputs broke at the same rows, which an
            // equal page total alone would not show.
            const int here = pdftest::count(a, QStringLiteral("IŞIKÇI"));
            QCOMPARE(pdftest::count(b, QStringLiteral("IŞIKÇI")), here);
            if (tallRows) // the row's last line came with it
                QCOMPARE(pdftest::count(a, QStringLiteral("SON")), here);
            rows += here;
        }
        // The pages together hold as many rows as were put in, so none went missing and none was
        // repeated at a break.
        QCOMPARE(rows, int(d.rows.size()));
    }

    void logoAndOrientation_data() {
        QTest::addColumn<bool>("logo");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<int>("images");
        QTest::addColumn<QString>("size");
        // The sizes are A4 in points, 210 x 297 mm at 72 to the inch, with the two sides swapped
        // for landscape. The expected image count is the logo alone, as personList() has no
        // pictures of its own.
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
        // Clearing the text turns the page number off. It is a setting of its own beside the page
        // header, and both are checked at the end.
        t.pageNumberText.clear();
        CardSection s;
        s.caption = QStringLiteral("Genel Bilgiler");
        s.left = {{QStringLiteral("Adı Soyadı"), {{QStringLiteral("ADI"), QStringLiteral("SOYADI")}}}};
        s.right = {{QStringLiteral("Kayıt Tarihi"), {{QStringLiteral("TARIH")}, Format::Date}}};
        t.blocks = {FieldBlock{QStringLiteral("ÜYE KARTI"), {s}, QStringLiteral("RESIM"), true, true}};
        ReportData d = people(3);
        d.columns << QStringLiteral("RESIM");
        QImage photo(40, 50, QImage::Format_RGB32);
        photo.fill(Qt::blue);
        QByteArray bmp;
        QBuffer buffer(&bmp);
        buffer.open(QIODevice::WriteOnly);
        photo.save(&buffer, "BMP");
        // Three kinds of picture value meet here: an empty byte array, real bytes, and a null
        // value. The first and the last must both count as no picture, so the file ends up with
        // one image. The bytes are BMP, while peopleWithPhotos() uses PNG, so both formats are
        // read somewhere in these tests.
        d.rows[0] << QVariant(QByteArray());
        d.rows[1] << bmp;
        d.rows[2] << QVariant();
        QString file;
        // The context does have a logo. Without a page header there is no place for it, so the
        // image count below would be 2 if it were still drawn.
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
        // Kind 0 gets 150 rows to cross page breaks, kind 1 stays short at 20 rows, and kind 2
        // gets nine cards, four of them with a photo. The logo is left out for the landscape list,
        // so the header is compared with and without one.
        const ReportData d = kind == 2 ? peopleWithPhotos(9) : people(kind == 0 ? 150 : 20);
        const ReportContext c = context(kind != 1);

        const QString direct = nextPdf();
        int pages = 0;
        QVERIFY(exportPdf(t, d, c, direct, &pages));
        const QString painted = nextPdf();
        {
            QPdfWriter writer(painted);
            // At 600 dpi a dot is 72 / 600 = 0.12 points wide, so rounding a position to a dot
            // stays well within the 0.3 points allowed below. A coarser writer would fail without
            // any difference in the layout.
            writer.setResolution(600);
            const ReportRenderer renderer(t, d, c);
            renderer.preparePage(&writer);
            QCOMPARE(renderer.render(&writer), pages);
        }
        QCOMPARE(pdftest::pages(direct), pages);
        QCOMPARE(pdftest::pageSize(direct), pdftest::pageSize(painted));
        // The first and the last page are compared; with a single page both are the same one and
        // it is checked twice.
        for (int page : {1, pages}) {
            const QList<pdftest::Word> a = pdftest::words(direct, page);
            const QList<pdftest::Word> b = pdftest::words(painted, page);
            // Guards against two empty pages agreeing with each other. The sizes are compared
            // next, because the loop uses one index for both lists.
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
        // Wide enough for the longest value to stay on one line, so that the text comes back in
        // one piece. Wrapping is the concern of other tests.
        columnsOf(t)[1].width = 6;
        ReportData d = people(1);
        d.rows[0][1] = value;
        // Without a surname the cell holds the value alone, and the count at the end sees the same
        // string in the title, the institution line and the row.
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
        // qpdf is an extra check: where it is not installed the block is passed over, and the test
        // still rests on the checks before it. Its exit code is 0 only when it found neither
        // errors nor warnings, and its own output becomes the failure text.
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
        // pdfimages prints two heading lines, which were cut off above, and then a line for each
        // place where an image is used. With one logo per page the lines match the pages.
        QCOMPARE(lines.size(), pages);
        QSet<QString> objects;
        for (const QString& line : lines) {
            // In this listing field 2 is the type of the image and field 10 the number of the PDF
            // object that holds it. Collecting the object numbers in a set shows whether the pages
            // share one object; a copy per page would give as many entries as pages. value() gives
            // an empty string for a line that is too short, which then fails the type check.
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
        // A new QImage of a given size has undefined content, so the whole picture is made
        // transparent before its left half is painted. The braces below end the painter before the
        // logo is used.
        c.logo.fill(Qt::transparent);
        {
            QPainter p(&c.logo);
            p.fillRect(0, 0, 60, 60, QColor(200, 30, 60));
        }
        ReportTemplate t = personList();
        // Title and institution are emptied so that no header text can lie on the points that are
        // measured.
        t.titleLines.clear();
        c.institutionTitle.clear();
        QString file;
        exported(t, people(2), c, &file);
        const QImage page = pdftest::picture(file, 1, 72);
        QVERIFY(!page.isNull());
        // 10 mm margin; the logo fills 36 x 18 mm. 1 mm is 72 / 25.4 pixels.
        const auto at = [&](qreal xMm, qreal yMm) {
            // Turns millimetres inside the margins into a pixel of the 72 dpi picture. For 9 mm
            // this is (10 + 9) x 72 / 25.4 = 53.9, so pixel 54.
            return page.pixelColor(qRound((10 + xMm) * 72 / 25.4), qRound((10 + yMm) * 72 / 25.4));
        };
        // The logo's halves are 18 mm wide and 18 mm high, so 9 and 27 mm across at 9 mm down are
        // their middles, as far as possible from blurred edges. If transparency were lost, the
        // second point would not show the white of the page.
        QVERIFY2(near(at(9, 9), 200, 30, 60), qPrintable(at(9, 9).name()));
        QVERIFY2(near(at(27, 9), 255, 255, 255), qPrintable(at(27, 9).name()));
        QVERIFY2(near(at(9, 40), 255, 255, 255), qPrintable(at(9, 40).name())); // below the logo
    }

    void unwritableFile() {
        // The folder "yok" is not there and the export does not create it, so opening the file has
        // to fail. The count must go from -1 to 0, and the message must name the full path, which
        // savePdf() relies on as well.
        const QString file = m_dir.filePath(QStringLiteral("yok/rapor.pdf"));
        int pages = -1;
        QString error;
        QVERIFY(!exportPdf(personList(), people(3), context(), file, &pages, &error));
        QCOMPARE(pages, 0);
        QCOMPARE(error, QStringLiteral("PDF dosyası yazılamadı: %1").arg(file));
        QVERIFY(!QFile::exists(file));
    }

    // The preview shows the pages of the one layout: the same count as the file, and its print goes
    // through that layout onto a screen-resolution printer with the same rows on every page. The
    // toolbar moves between pages and zooms; its picture is saved for a look.
    void previewDialog() {
        int exportedPages = 0;
        QString exportedFile;
        const ReportData d = people(400);
        exported(personList(), d, context(), &exportedFile, &exportedPages);
        ReportPreviewDialog dialog(personList(), d, context());
        // prepare() lays out the report and loads the document; the page count, the document and
        // the printing below depend on it having returned true.
        QVERIFY(dialog.prepare());
        QCOMPARE(dialog.pageCount(), exportedPages);
        QCOMPARE(dialog.document()->pageCount(), exportedPages);
        QCOMPARE(dialog.view()->document(), dialog.document());
        QCOMPARE(dialog.savePdfAction()->text(), QStringLiteral("PDF olarak kaydet"));
        bool onToolBar = false;
        // Both actions must be on the same bar, which is why the two conditions stand together
        // inside the loop.
        for (QToolBar* bar : dialog.findChildren<QToolBar*>())
            onToolBar = onToolBar || (bar->actions().contains(dialog.savePdfAction()) &&
                                      bar->actions().contains(dialog.printAction()));
        QVERIFY(onToolBar);

        const QString printed = nextPdf();
        {
            QPrinter printer(QPrinter::ScreenResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printed);
            // The renderer made here is used only to set up the printer; the pages themselves come
            // from the dialog's own layout through print().
            ReportRenderer(personList(), d, context()).preparePage(&printer);
            QVERIFY(dialog.print(&printer));
        }
        QCOMPARE(pdftest::pages(printed), exportedPages);
        const QString range = nextPdf(); // the print dialog's page range
        {
            QPrinter printer(QPrinter::ScreenResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(range);
            ReportRenderer(personList(), d, context()).preparePage(&printer);
            printer.setPrintRange(QPrinter::PageRange);
            // Pages 2 to 3, both included, make two pages. They keep the numbers they have in the
            // full report, so the first printed page says "Sayfa No : 2", and the second has the
            // text of page 3 of the file.
            printer.setFromTo(2, 3);
            QVERIFY(dialog.print(&printer));
        }
        QCOMPARE(pdftest::pages(range), 2);
        QVERIFY(pdftest::has(pdftest::text(range, 1, 1), QStringLiteral("Sayfa No : 2")));
        QCOMPARE(pdftest::text(range, 2, 2), pdftest::text(exportedFile, 3, 3));
        for (int page = 1; page <= exportedPages; ++page)
            QCOMPARE(pdftest::count(pdftest::text(printed, page, page), QStringLiteral("IŞIKÇI")),
                     pdftest::count(pdftest::text(exportedFile, page, page), QStringLiteral("IŞIKÇI")));

        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The controls are found by object name here and below, so these names are part of what
        // the dialog promises and cannot be changed on one side alone.
        auto* box = dialog.findChild<QSpinBox*>(QStringLiteral("page"));
        QVERIFY(box);
        QCOMPARE(box->maximum(), exportedPages);
        dialog.findChild<QAction*>(QStringLiteral("lastPage"))->trigger();
        // currentPage() counts from 0 and the page box from 1: on the last page the one gives
        // exportedPages - 1 and the other exportedPages, and setting the box to 2 leads to page 1.
        // The checks wait because the view may need a turn of the event loop to move.
        QTRY_COMPARE(dialog.currentPage(), exportedPages - 1);
        QCOMPARE(box->value(), exportedPages);
        dialog.findChild<QAction*>(QStringLiteral("previousPage"))->trigger();
        QTRY_COMPARE(dialog.currentPage(), exportedPages - 2);
        box->setValue(2);
        QTRY_COMPARE(dialog.currentPage(), 1);
        dialog.view()->verticalScrollBar()->setValue(dialog.view()->verticalScrollBar()->maximum());
        QTRY_COMPARE(dialog.currentPage(), exportedPages - 1); // scrolling moves the page number too
        QTRY_COMPARE(box->value(), exportedPages);
        dialog.findChild<QAction*>(QStringLiteral("firstPage"))->trigger();
        QTRY_COMPARE(dialog.currentPage(), 0);
        // With the pages in focus, End and Home go to the last and the first page.
        dialog.view()->setFocus();
        QTest::keyClick(dialog.view(), Qt::Key_End);
        QTRY_COMPARE(dialog.currentPage(), exportedPages - 1);
        QTest::keyClick(dialog.view(), Qt::Key_Home);
        QTRY_COMPARE(dialog.currentPage(), 0);
        dialog.findChild<QAction*>(QStringLiteral("fitPage"))->trigger();
        // The four zoom commands are checked through the view's mode. Zooming in leaves the fitted
        // mode for a custom factor, which is then the value that zooming out must fall below;
        // fitting to the width takes the view out of the custom mode again.
        QCOMPARE(dialog.view()->zoomMode(), QPdfView::ZoomMode::FitInView);
        dialog.findChild<QAction*>(QStringLiteral("zoomIn"))->trigger();
        QCOMPARE(dialog.view()->zoomMode(), QPdfView::ZoomMode::Custom);
        const qreal zoomed = dialog.view()->zoomFactor();
        dialog.findChild<QAction*>(QStringLiteral("zoomOut"))->trigger();
        QVERIFY(dialog.view()->zoomFactor() < zoomed);
        dialog.findChild<QAction*>(QStringLiteral("fitWidth"))->trigger();
        QCOMPARE(dialog.view()->zoomMode(), QPdfView::ZoomMode::FitToWidth);

        shoot(dialog, QStringLiteral("tst_reportengine_preview.png"));

        // Made as narrow as it goes, the bar drops the words but keeps every command in sight.
        auto* bar = dialog.findChild<QToolBar*>(QStringLiteral("previewBar"));
        // A tool bar hides the buttons it has no room for, so an invisible widget means a command
        // out of sight. Separators are passed over, as they are no commands, and so are actions
        // without a widget on the bar.
        const auto allShown = [&] {
            for (QAction* a : bar->actions())
                if (QWidget* w = bar->widgetForAction(a); w && !a->isSeparator() && !w->isVisible())
                    return false;
            return true;
        };
        // The width asked for is less than the bar needs, so the dialog ends up at its smallest
        // size. The buttons must then show icons alone, and the words must come back once there is
        // room again at 1400.
        dialog.resize(200, 600);
        QTRY_VERIFY(allShown());
        auto* save = qobject_cast<QToolButton*>(bar->widgetForAction(dialog.savePdfAction()));
        QCOMPARE(save->toolButtonStyle(), Qt::ToolButtonIconOnly);
        dialog.resize(1400, 600);
        QTRY_COMPARE(save->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        QTRY_VERIFY(allShown());
    }

    // The customer address list over a few thousand customers, long addresses wrapped: the preview
    // has the file's pages; its picture is saved for a look.
    void previewOfLongAddressList() {
        const ReportTemplate t = *customerReport(8);
        const QStringList names = {QStringLiteral("AYŞE"), QStringLiteral("MEHMET"), QStringLiteral("ŞÜKRÜ"),
                                   QStringLiteral("İSMAİL"), QStringLiteral("ÇAĞLA")};
        const QStringList surnames = {QStringLiteral("YILMAZ"), QStringLiteral("ÖZTÜRK"),
                                      QStringLiteral("ÇELİK"), QStringLiteral("KILIÇ"),
                                      QStringLiteral("ŞAHİN")};
        ReportData d;
        // The columns are asked from the template, so the rows fit whatever data the report reads.
        // The loop fills them by name, and the rows keep the order of this list.
        d.columns = t.dataColumns();
        for (int i = 1; i <= 3000; ++i) {
            QVariantList row;
            for (const QString& c : d.columns) {
                // Every third customer gets the long address, so wrapped and single line rows
                // alternate. Names change with each row and surnames every five rows: row 7 has
                // index 2 and 1, ŞÜKRÜ ÖZTÜRK, and the pairs repeat after 25 rows. The identity
                // numbers need 64 bits, as they start above what an int holds. A column without a
                // rule of its own gets a number.
                if (c == QStringLiteral("EVADRESI"))
                    row << (i % 3 ? QStringLiteral("Çiçek Sok. No:%1").arg(i)
                                  : QStringLiteral("Atatürk Mah. Gül Sok. No: %1/4 Kat: 3 Daire: 12 "
                                                   "Yeşil Vadi Sitesi B Blok, site girişinin karşısı")
                                        .arg(i));
                else if (c == QStringLiteral("ADI"))
                    row << names.at(i % names.size());
                else if (c == QStringLiteral("SOYADI"))
                    row << surnames.at(i / names.size() % surnames.size());
                else if (c == QStringLiteral("EVIL"))
                    row << QStringLiteral("Ankara");
                else if (c == QStringLiteral("EVILCE"))
                    row << QStringLiteral("Çankaya");
                else if (c == QStringLiteral("TCKIMLIKNO"))
                    row << QString::number(10000000000LL + i * 7919LL);
                else
                    row << 1000 + i;
            }
            d.rows << row;
        }
        int pages = 0;
        exported(t, d, context(), nullptr, &pages);
        ReportPreviewDialog dialog(t, d, context());
        QVERIFY(dialog.prepare());
        QCOMPARE(dialog.pageCount(), pages);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Goes to the middle of the report, so the saved picture shows rows from the body of the
        // list and not the first page.
        dialog.showPage(pages / 2);
        shoot(dialog, QStringLiteral("tst_reportengine_addresses.png"));
    }

    // While the preview is laid out a progress window with "İptal" is up; İptal stops the work and
    // the preview shows nothing, with no message.
    void cancelPreview() {
        // So many rows keep the layout busy long enough for the timer to fire while prepare() is
        // still at work.
        ReportPreviewDialog dialog(personList(), people(60000), context());
        testsupport::RecordingMessages messages;
        dialog.setMessages(messages);
        // Without a delay the progress window comes up at once, so the test does not depend on how
        // fast the machine lays out the rows.
        dialog.setProgressDelay(0);
        bool seen = false;
        QTimer press;
        // prepare() does not return until it is done, so the button has to be pressed from inside
        // it: the timer fires while the progress window lets events through. The window is
        // searched among the top level widgets because the dialog gives no access to it. The timer
        // stops after the first press, and seen tells later that the window really was up with the
        // right text.
        connect(&press, &QTimer::timeout, this, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* progress = qobject_cast<QProgressDialog*>(w); progress && progress->isVisible()) {
                    seen = progress->labelText() == QStringLiteral("Rapor hazırlanıyor...");
                    progress->cancel();
                    press.stop();
                }
        });
        press.start(5);
        QVERIFY(!dialog.prepare());
        QVERIFY(seen);
        QCOMPARE(dialog.pageCount(), 0);
        QVERIFY(messages.entries().isEmpty());
    }

    // "PDF olarak kaydet" proposes the documents folder and a file named after the report, never a
    // path that the title could lead elsewhere; it writes the preview's file, and a file it cannot
    // write is told through the message service.
    void savePdf_data() {
        // The expected names follow one pattern: characters that a file name cannot hold become
        // blanks, runs of blanks shrink to one, and dots at the start go. "../../etc/passwd" thus
        // ends as "etc passwd". An empty name falls back to the title lines joined by a blank, and
        // when nothing usable is left the file is called rapor.pdf.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("titleLines");
        QTest::addColumn<QString>("file");
        QTest::newRow("name") << QStringLiteral("Kişi Listesi") << QStringList()
                              << QStringLiteral("Kişi Listesi.pdf");
        QTest::newRow("slash") << QStringLiteral("Adres/Telefon Listesi") << QStringList()
                               << QStringLiteral("Adres Telefon Listesi.pdf");
        QTest::newRow("climbing out")
            << QStringLiteral("../../etc/passwd") << QStringList() << QStringLiteral("etc passwd.pdf");
        QTest::newRow("backslash, colon, star, tab")
            << QStringLiteral("C:\\a*b?\t<c>|\"d\"") << QStringList() << QStringLiteral("C a b c d.pdf");
        QTest::newRow("title lines without a name")
            << QString() << QStringList{QStringLiteral("MÜŞTERİ"), QStringLiteral("LİSTESİ")}
            << QStringLiteral("MÜŞTERİ LİSTESİ.pdf");
        QTest::newRow("nothing") << QString() << QStringList() << QStringLiteral("rapor.pdf");
        QTest::newRow("only dots") << QStringLiteral("..") << QStringList() << QStringLiteral("rapor.pdf");
    }
    void savePdf() {
        QFETCH(QString, name);
        QFETCH(QStringList, titleLines);
        QFETCH(QString, file);
        ReportTemplate t = personList();
        t.name = name;
        t.titleLines = titleLines;
        ReportPreviewDialog dialog(t, people(5), context());
        testsupport::RecordingMessages messages;
        dialog.setMessages(messages);
        QVERIFY(dialog.prepare());
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QCOMPARE(dialog.suggestedPdfPath(), QDir(documents).filePath(file));
        // The folder of the proposal is compared on its own as well, so a separator that survived
        // in the name would show up as a different folder.
        QCOMPARE(QFileInfo(dialog.suggestedPdfPath()).absolutePath(), QDir(documents).absolutePath());

        // The chosen path has no ending on purpose: the report has to add ".pdf" itself, and the
        // files looked for below carry it.
        QString chosen = m_dir.filePath(QStringLiteral("kayit%1").arg(++m_files));
        {
            QFile before(chosen + QStringLiteral(".pdf")); // replaced by the saved report
            QVERIFY(before.open(QIODevice::WriteOnly));
            before.write("eski");
        }
        // The answer is put in place before the action is triggered, because the question is asked
        // and answered during the trigger.
        messages.answerFile(chosen);
        dialog.savePdfAction()->trigger();
        QCOMPARE(messages.fileQuestions().size(), 1);
        QCOMPARE(messages.fileQuestions().first().kind, FileQuestion::Kind::Save);
        QCOMPARE(messages.fileQuestions().first().proposed, dialog.suggestedPdfPath());
        QFile copy(chosen + QStringLiteral(".pdf"));
        QVERIFY(copy.exists());
        QVERIFY(pdftest::has(pdftest::text(copy.fileName()), QStringLiteral("Kişi005 IŞIKÇI")));
        QCOMPARE(pdftest::text(copy.fileName()), pdftest::text(dialog.previewFile())); // the same pages
        // ".part" is the name of an unfinished copy next to the target. After a successful save it
        // must be gone, and after the failed one below it must not have been left behind.
        QVERIFY(!QFile::exists(copy.fileName() + QStringLiteral(".part")));
        // The file question itself is recorded under its title, so exactly this one entry means
        // that no notice or warning came with it.
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("PDF olarak kaydet")}); // nothing said

        // This path already ends in ".pdf" and the warning names it unchanged, so the ending is
        // not added twice. Its folder does not exist, which is what makes the save fail.
        chosen = m_dir.filePath(QStringLiteral("yok/rapor.pdf"));
        messages.answerFile(chosen);
        dialog.savePdfAction()->trigger();
        QCOMPARE(messages.texts(testsupport::RecordingMessages::Kind::Warning),
                 QStringList{QStringLiteral("PDF dosyası yazılamadı: %1").arg(chosen)});
        QVERIFY(!QFile::exists(chosen));
        QVERIFY(!QFile::exists(chosen + QStringLiteral(".part")));
    }

    // Groups nest: an inner group closes and opens again when the outer key changes, even with the
    // same inner key, and each level sums and counts its own rows.
    void nestedGroups() {
        ReportTemplate t =
            listReport(QStringLiteral("Tahsilat"), {QStringLiteral("TAHSİLAT LİSTESİ")},
                       {col("Müşteri", "MUSTERI", 2), col("Tutar", "TUTAR", 1, Format::Money, true)});
        // The outer group comes first in the list, the inner one second. The inner group has no
        // label for its row count, so none is expected at its end, while the outer one prints
        // "Kayıt : ".
        t.firstTable()->groups = {Group{{{QStringLiteral("PERSONEL")}},
                                        QStringLiteral("Personel : "),
                                        QStringLiteral("Personel Toplamı :"),
                                        QStringLiteral("Kayıt : ")},
                                  Group{{{QStringLiteral("HIZMET")}},
                                        QStringLiteral("Hizmet : "),
                                        QStringLiteral("Hizmet Toplamı :")}};
        // Masaj is the last service of one person and the first of the next, so the inner key
        // stays the same while the outer one changes. A grouping that looked at the inner key
        // alone would run the two together and print 30 + 10 = 40.
        const ReportData d = rowsOf({QStringLiteral("PERSONEL"), QStringLiteral("HIZMET"),
                                     QStringLiteral("MUSTERI"), QStringLiteral("TUTAR")},
                                    {{"Ayşe", "Cilt Bakımı", "Müşteri1", 100.0},
                                     {"Ayşe", "Cilt Bakımı", "Müşteri2", 50.0},
                                     {"Ayşe", "Masaj", "Müşteri3", 30.0},
                                     {"Şükrü", "Masaj", "Müşteri4", 10.0}});
        const QString text = exported(t, d, context()).simplified();
        const QStringList order = {"Personel : Ayşe",    "Hizmet : Cilt Bakımı",
                                   "Müşteri1",           "Müşteri2",
                                   "Hizmet Toplamı :",   "150,00 TL",
                                   "Hizmet : Masaj",     "Müşteri3",
                                   "Hizmet Toplamı :",   "30,00 TL",
                                   "Personel Toplamı :", "Kayıt : 3",
                                   "180,00 TL",          "Personel : Şükrü",
                                   "Hizmet : Masaj",     "Müşteri4",
                                   "Hizmet Toplamı :",   "10,00 TL",
                                   "Personel Toplamı :", "Kayıt : 1",
                                   "10,00 TL",           "Genel Toplam :",
                                   "190,00 TL",          "Toplam Satır Sayısı:4"};
        // The position moves past each match, so the parts must come in exactly this order. It
        // also lets equal texts stand twice in the list: the second "Hizmet : Masaj" has to be
        // found after the first person's total. The sums go 100 + 50 = 150, 30, together 180, then
        // 10 and 10, and 190 over both persons.
        qsizetype at = 0;
        for (const QString& part : order) {
            const qsizetype next = text.indexOf(part, at);
            QVERIFY2(next >= 0, qPrintable(part + QStringLiteral(" after ") + text.mid(at, 80)));
            at = next + part.size();
        }
        QVERIFY(!text.contains(QStringLiteral("40,00 TL"))); // Masaj is summed per person
        QCOMPARE(pdftest::count(text, QStringLiteral("Hizmet : Masaj")), 2);
    }

    // Two tables side by side start on one line, each in its half, numbered from 1, the band caption
    // over its two columns; the longer one goes on over the pages with its captions, the shorter one
    // ends on the first, and the closing lines come under both.
    void sideBySide() {
        QString file;
        int pages = 0;
        // The two tables carry their own rows, so the data handed in here is a single row of a
        // column that no block of the ledger names.
        const QString all =
            exported(ledger(130, 30), ReportData{{QStringLiteral("X")}, {{1}}}, context(), &file, &pages);
        QVERIFY(pages >= 3);
        for (int i = 1; i <= 130; ++i)
            QCOMPARE(pdftest::count(all, QStringLiteral("Gider%1").arg(i, 3, 10, QLatin1Char('0'))), 1);
        for (int i = 1; i <= 30; ++i)
            QCOMPARE(pdftest::count(all, QStringLiteral("Gelir%1").arg(i, 2, 10, QLatin1Char('0'))), 1);
        // Half the width of an A4 page in points, 297.5, as the word boxes are in points too. The
        // tests below tell the two tables apart by the side of this line on which a word lies.
        const qreal middle = 595.0 / 2;
        const QList<pdftest::Word> first = pdftest::words(file, 1);
        const pdftest::Word* expenses = findWord(first, QStringLiteral("GİDERLER"));
        const pdftest::Word* income = findWord(first, QStringLiteral("GELİRLER"));
        QVERIFY(expenses && income);
        QCOMPARE(qRound(expenses->box.top()), qRound(income->box.top()));
        QVERIFY(expenses->box.right() < middle && income->box.left() > middle);
        for (const pdftest::Word& w : first) {
            if (w.text.startsWith(QStringLiteral("Gider")))
                QVERIFY2(w.box.right() < middle, qPrintable(w.text));
            if (w.text.startsWith(QStringLiteral("Gelir")))
                QVERIFY2(w.box.left() > middle, qPrintable(w.text));
        }
        // Each list numbers its rows from 1: the number stands on the row's line, left of it.
        for (const QString& row : {QStringLiteral("Gider001"), QStringLiteral("Gelir01")}) {
            const pdftest::Word* name = findWord(first, row);
            QVERIFY(name);
            // Four things must hold for a word to be the number of the row: it is "1", it is on
            // the same line, it ends before the name begins, and it lies in the same half of the
            // page. Without the last one the number of the left list would also count for the
            // first row on the right.
            bool numbered = false;
            for (const pdftest::Word& w : first)
                numbered = numbered ||
                           (w.text == QStringLiteral("1") && qRound(w.box.top()) == qRound(name->box.top()) &&
                            w.box.right() < name->box.left() &&
                            (w.box.left() > middle) == (name->box.left() > middle));
            QVERIFY2(numbered, qPrintable(row));
        }
        // The band caption stands over its two columns.
        const pdftest::Word* band = findWord(first, QStringLiteral("Alınan"));
        QVERIFY(band);
        // The caption must start below the band text and no more than 30 points under it, and lie
        // in the left half.
        bool under = false; // the column caption "Tarih" (not the page header's "Tarih :")
        for (const pdftest::Word& w : first)
            under = under || (w.text == QStringLiteral("Tarih") && w.box.top() >= band->box.bottom() &&
                              w.box.left() < middle && w.box.top() < band->box.bottom() + 30);
        QVERIFY(under);
        QVERIFY(pdftest::has(pdftest::text(file, 1, 1), QStringLiteral("Verilen Fatura veya Vesikanın")));
        // 30 incomes of 100 make 3.000,00. The figure is searched without "TL", which is a word of
        // its own on the page.
        const pdftest::Word* incomeTotal = findWord(first, QStringLiteral("3.000,00"));
        QVERIFY(incomeTotal && incomeTotal->box.left() > middle); // the short list ends on the first page
        const QString second = pdftest::text(file, 2, 2);
        QVERIFY(pdftest::has(second, QStringLiteral("GİDERLER")));
        QVERIFY(!pdftest::has(second, QStringLiteral("GELİRLER")));
        QVERIFY(pdftest::has(second, QStringLiteral("Alınan Fatura veya Vesikanın")));
        const QString last = pdftest::text(file, pages, pages);
        QVERIFY(pdftest::has(last, QStringLiteral("Gider130")));
        // 130 expenses of 10 make 1.300,00, and 3.000 less 1.300 leaves 1.700,00. The total of the
        // longer table and the closing lines thus stand together on the last page.
        for (const QString& word :
             {QStringLiteral("1.300,00"), QStringLiteral("Kalan"), QStringLiteral("1.700,00"),
              QStringLiteral("Genel"), QStringLiteral("Gider")}) // the summary's labels whole
            QVERIFY2(pdftest::has(last, word), qPrintable(word));
        QVERIFY(!last.contains(QChar(0x2026)));
        const QList<pdftest::Word> lastWords = pdftest::words(file, pages);
        // Word positions grow downwards, so a larger top means lower on the page: the closing
        // lines come after the last row.
        QVERIFY(findWord(lastWords, QStringLiteral("Kalan"))->box.top() >
                findWord(lastWords, QStringLiteral("Gider130"))->box.top());
    }

    // A cash book: three lists of their own rows with their footers, one of them empty (its sum
    // prints empty), then the summary lines; a field block, a paragraph and a signature line; a
    // page break puts what follows on a page of its own.
    void blocksOfAForm() {
        const QStringList columns = {QStringLiteral("TURU"), QStringLiteral("ODEMEAD"),
                                     QStringLiteral("TUTAR")};
        // The three lists share columns and footer text and differ in caption and rows. Members
        // that are not named here keep their defaults. As in ledger(), the rows become the table's
        // own.
        const auto list = [&](const QString& caption, QList<QVariantList> rows) {
            return Table{.caption = caption,
                         .columns = {col("Türü", "TURU", 1), col("Ödeme Adı", "ODEMEAD", 2),
                                     col("Tutar", "TUTAR", 1, Format::Money, true)},
                         .totalText = QStringLiteral("Toplam Tutar : "),
                         .rows = ReportData{columns, std::move(rows)}};
        };
        ReportTemplate t;
        t.name = QStringLiteral("Kasa Defteri");
        t.titleLines = {QStringLiteral("GELİR GİDER KASA DEFTERİ")};
        // The blocks print in the order of this list. The summary gives its figures ready made, so
        // they do not depend on the lists above it; the null among them stands for a sum that the
        // data could not give.
        t.blocks = {Title{{QStringLiteral("01.01.2025 - 31.12.2025")}},
                    FieldBlock{.sections = {CardSection{
                                   QStringLiteral("Hazırlayan"),
                                   {{QStringLiteral("Kullanıcı"), {{QStringLiteral("KULLANICI")}}}},
                                   {{QStringLiteral("Şube"), {{QStringLiteral("SUBE")}}}}}}},
                    list(QStringLiteral("İŞLEM GELİRLERİ"),
                         {{"Nakit", "Cilt Bakımı", 300.0}, {"Kart", "Lazer", 200.0}}),
                    list(QStringLiteral("GENEL GİDERLER"), {{"Nakit", "Kira", 150.0}}),
                    list(QStringLiteral("GENEL GELİRLERİ"), {}),
                    Summary{{{QStringLiteral("İşlem Gelirleri Toplamı"), 500.0},
                             {QStringLiteral("Genel Gelir Toplamı"), QVariant()},
                             {QStringLiteral("Genel Gider Toplamı"), 150.0},
                             {QStringLiteral("Toplam Kalan Tutar"), 350.0, Format::Money, 2}}},
                    Paragraph{QStringLiteral("Kasa sayımı yapılmış, tutarlar defterle karşılaştırılmıştır.")},
                    Signature{{QStringLiteral("Hazırlayan"), QStringLiteral("Onaylayan")}},
                    PageBreak{},
                    Paragraph{QStringLiteral("EKLER"), Paragraph::Style::Heading},
                    Paragraph{QStringLiteral("Banka dekontları ayrıca saklanır.")}};
        // The field block takes its values from this data and not from the lists. One row here
        // means one block, with the user and the branch side by side.
        const ReportData main{{QStringLiteral("KULLANICI"), QStringLiteral("SUBE")},
                              {{"Derya Kaya", "Merkez"}}};
        QString file;
        int pages = 0;
        const QString text = exported(t, main, context(), &file, &pages).simplified();
        // The content is short enough for one page, so the second page is the work of the page
        // break.
        QCOMPARE(pages, 2);
        for (const char* part :
             {"01.01.2025 - 31.12.2025", "Kullanıcı : Derya Kaya", "Şube : Merkez",
              "Toplam Tutar : 500,00 TL", "Toplam Tutar : 150,00 TL", "İşlem Gelirleri Toplamı 500,00 TL",
              "Genel Gider Toplamı 150,00 TL", "Toplam Kalan Tutar 350,00 TL", "Kasa sayımı yapılmış",
              "Hazırlayan", "Onaylayan"})
            QVERIFY2(text.contains(QString::fromUtf8(part)), part);
        // The empty list prints its captions and its footer without a sum; so does a NULL summary value.
        const qsizetype empty = text.indexOf(QStringLiteral("GENEL GELİRLERİ"));
        QVERIFY(empty > 0);
        // The next block's first words follow the footer label directly. A "0,00 TL" between them
        // would mean that the empty list printed a sum of zero. The null summary value is checked
        // in the same way, by the label of the next line following its own.
        QVERIFY2(text.mid(empty).startsWith(
                     QStringLiteral("GENEL GELİRLERİ Türü Ödeme Adı Tutar Toplam Tutar : İşlem Gelirleri")),
                 qPrintable(text.mid(empty, 120)));
        QVERIFY(text.contains(QStringLiteral("Genel Gelir Toplamı Genel Gider Toplamı")));
        const QString second = pdftest::text(file, 2, 2).simplified();
        QVERIFY(second.contains(QStringLiteral("EKLER Banka dekontları ayrıca saklanır.")));
        QVERIFY(!second.contains(QStringLiteral("Onaylayan")));
    }

    // Preview, print and PDF have the same pages, whatever the blocks.
    void previewPrintAndPdfAgree_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("tables side by side") << 0;
        QTest::newRow("nested groups over several pages") << 1;
    }
    void previewPrintAndPdfAgree() {
        QFETCH(int, kind);
        ReportTemplate t = kind == 0 ? ledger(150, 70) : personList();
        ReportData d = kind == 0 ? ReportData{{QStringLiteral("X")}, {{1}}} : people(300);
        if (kind == 1) {
            d.columns << QStringLiteral("AY") << QStringLiteral("HAFTA");
            // Month and week are derived from the date at index 3 and appended to the row. The
            // rows run by date, so equal months stand together. A week can span two months, as
            // week 5 of 2024 runs from 29 January to 4 February, so the inner group has to close
            // and open again under the new month.
            for (QVariantList& row : d.rows) {
                const QDate day = row.at(3).toDate();
                row << day.month() << day.weekNumber();
            }
            t.firstTable()->groups = {
                Group{{{QStringLiteral("AY")}}, QStringLiteral("Ay : "), {}, QStringLiteral("Kayıt : ")},
                Group{
                    {{QStringLiteral("HAFTA")}}, QStringLiteral("Hafta : "), {}, QStringLiteral("Kayıt : ")}};
        }
        int pdfPages = 0;
        QString file;
        exported(t, d, context(), &file, &pdfPages);
        QVERIFY(pdfPages >= 3);
        ReportPreviewDialog dialog(t, d, context());
        testsupport::RecordingMessages messages;
        dialog.setMessages(messages);
        QVERIFY(dialog.prepare());
        QCOMPARE(dialog.pageCount(), pdfPages);
        const QString printed = nextPdf();
        {
            QPrinter printer(QPrinter::ScreenResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printed);
            ReportRenderer(t, d, context()).preparePage(&printer);
            QVERIFY(dialog.print(&printer));
        }
        QCOMPARE(pdftest::pages(printed), pdfPages);
        // The same words on every page (their reading order may differ where columns stand close).
        const auto wordsOf = [](const QString& pdf, int page) {
            QStringList out;
            for (const pdftest::Word& w : pdftest::words(pdf, page))
                out.append(w.text);
            out.sort();
            return out;
        };
        for (int page = 1; page <= pdfPages; ++page)
            QCOMPARE(wordsOf(printed, page), wordsOf(file, page));
        // Laying out and printing went without any question or warning to the user.
        QVERIFY(messages.entries().isEmpty());
    }

    // Every preview goes through the messages service: the desktop's shows it, a test's records it
    // by the report's name and is handed the document; an empty report asks for none.
    void previewThroughMessages() {
        testsupport::RecordingMessages messages;
        QString name;
        int rows = 0;
        messages.onPreview([&](PrintPreview& document) {
            // The service hands over the general type, so the report has to be recovered with a
            // cast, which gives null for another kind of document. Name and row count are copied
            // out here, so nothing refers to the document after the call.
            auto* report = dynamic_cast<ReportDocument*>(&document);
            if (!report)
                return false;
            name = report->report().name;
            rows = int(report->data().rows.size());
            return true;
        });
        QVERIFY(preview(messages, personList(), people(4), context()));
        QCOMPARE(messages.texts(testsupport::RecordingMessages::Kind::Preview),
                 QStringList{QStringLiteral("Kişi Listesi")});
        QCOMPARE(name, QStringLiteral("Kişi Listesi"));
        QCOMPARE(rows, 4);
        // The entry of the first preview is dropped, so the empty list at the end speaks for the
        // empty report alone.
        messages.clear();
        QVERIFY(!previewThrough(messages)(personList(), people(0), context(), nullptr));
        QVERIFY(messages.entries().isEmpty());
    }

    // The layout reports its progress over the rows and stops when told to: nothing is left then.
    void progressAndCancel() {
        const ReportData d = people(2000);
        QList<int> seen;
        const QString file = nextPdf();
        // The callback's result decides whether the layout goes on. Returning total == 2000
        // therefore checks the total as well: with a wrong one the work would be cancelled, and
        // the check on r below would fail.
        PdfResult r = writePdf(personList(), d, context(), file, [&](int done, int total) {
            seen.append(done);
            return total == 2000;
        });
        QVERIFY(r.written && !r.cancelled);
        // The last report must reach the full count, and the steps must be several and must not go
        // backwards, so a progress bar fed from them moves evenly to its end.
        QCOMPARE(seen.last(), 2000);
        QVERIFY(seen.size() >= 5);
        QVERIFY(std::is_sorted(seen.begin(), seen.end()));
        QCOMPARE(pdftest::pages(file), r.pages);

        const QString stopped = nextPdf();
        int calls = 0;
        // The third call says stop, and so would a call that comes with 1000 rows or more done.
        // Exactly three calls afterwards show two things: the first two came early enough, and no
        // further call followed the one that refused.
        r = writePdf(personList(), d, context(), stopped,
                     [&](int done, int) { return ++calls < 3 && done < 1000; });
        QVERIFY(r.cancelled && !r.written);
        QCOMPARE(r.pages, 0);
        // Being stopped is not an error, so the text stays empty. A caller tells the two apart by
        // cancelled, and has no message to show, as cancelPreview() expects.
        QVERIFY(r.error.isEmpty());
        QCOMPARE(calls, 3);
        QVERIFY(!QFile::exists(stopped));
    }
};

// With the widgets module in use this main() creates a QApplication, which the dialogs and the
// printers need. The moc file is included after it because the class with Q_OBJECT is declared in
// this source file and not in a header.
QTEST_MAIN(TestReportEngine)
#include "tst_reportengine.moc"
