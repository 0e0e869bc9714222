/*
 * Checks that a list shown in a grid reaches a CSV or Excel file complete, in order and correctly
 * formatted, or not at all. Most cases take a table of twelve rows through a dataset with a page
 * of five and a grid, then export it through the grid or by calling the writer directly. The
 * recording messages object stands in for the user, so the file name must be handed to it before a
 * grid export starts. CSV output is compared as bytes, while Excel output is unpacked with the
 * external unzip program and parsed back into cells. All files go to one temporary folder shared
 * by the tests.
 */
#include "KitTable.h"
#include "tests/support/RecordingMessages.h"
#include "ui/DataGrid.h"
#include "ui/Dataset.h"
#include "ui/GridExport.h"
#include "ui/ListExport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QProcess>
#include <QProgressDialog>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>

using Kind = testsupport::RecordingMessages::Kind;
using ui::ExportFormat;

namespace {

// Twelve rows: more than the dataset's page of five.
const QList<db::Row> kRows = {
    {1, "AYŞE", 1234.5},  {2, "=1+2", -0.004},  {3, "Çiçek; Gül", 1000000.0}, {4, "say \"hi\"", QVariant()},
    {5, "Kişi05", 10.25}, {6, "Kişi06", 20.5},  {7, "Kişi07", 30.75},         {8, "Kişi08", 41.0},
    {9, "Kişi09", 51.25}, {10, "Kişi10", 61.5}, {11, "Kişi11", 71.75},        {12, "Kişi12", 82.0}};

const QByteArray kCsv = "\xEF\xBB\xBF"
                        "Sıra;Adı;Tutar;Tarih;Onay\r\n"
                        "1;AYŞE;1234,50;05.03.2024;Evet\r\n"
                        "2;'=1+2;0,00;06.03.2024;Hayır\r\n"
                        "3;\"Çiçek; Gül\";1000000,00;;\r\n"
                        "4;\"say \"\"hi\"\"\";;08.03.2024;Hayır\r\n"
                        "5;Kişi05;10,25;09.03.2024;Evet\r\n"
                        "6;Kişi06;20,50;10.03.2024;Hayır\r\n"
                        "7;Kişi07;30,75;11.03.2024;Evet\r\n"
                        "8;Kişi08;41,00;12.03.2024;Hayır\r\n"
                        "9;Kişi09;51,25;13.03.2024;Evet\r\n"
                        "10;Kişi10;61,50;14.03.2024;Hayır\r\n"
                        "11;Kişi11;71,75;15.03.2024;Evet\r\n"
                        "12;Kişi12;82,00;16.03.2024;Hayır\r\n";

// A file that cannot be opened reads as empty, just like an empty file. Tests that care whether a
// file exists ask QFile::exists instead.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs "unzip -p", which writes one member of the archive to standard output. If the program is
// missing, fails or takes over a minute, the result is empty, and readSheet() then finds no cells.
QByteArray unzipped(const QString& xlsx, const QString& member) {
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, member});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput();
}

// One cell of a sheet as the file stores it: its type ("" for a number, "b", "inlineStr", "s"),
// its style's number format and its value (the text of an inline string).
struct Cell {
    QString type;
    QString format;
    QString value;
};

// The cells of the first sheet by reference ("C2"), with the number format of each cell's style.
QMap<QString, Cell> readSheet(const QString& xlsx) {
    // Only format 0 is known beforehand; the others come from the numFmt elements. A style using
    // an undeclared number gets "?", so a format comparison on it fails visibly.
    QMap<int, QString> codes = {{0, QStringLiteral("General")}};
    QList<QString> styles; // number format per cell style
    QXmlStreamReader s(unzipped(xlsx, QStringLiteral("xl/styles.xml")));
    // The xf element also occurs under cellStyleXfs, which cells do not index. Counting those too
    // would shift every style number.
    bool inCellXfs = false;
    while (!s.atEnd()) {
        s.readNext();
        if (s.isStartElement() && s.name() == QLatin1String("numFmt"))
            codes.insert(s.attributes().value("numFmtId").toInt(),
                         s.attributes().value("formatCode").toString());
        if (s.isStartElement() && s.name() == QLatin1String("cellXfs"))
            inCellXfs = true;
        if (s.isEndElement() && s.name() == QLatin1String("cellXfs"))
            inCellXfs = false;
        // The position in this list is the style number a cell refers to. It works in one pass
        // because the format declarations come before cellXfs in the stylesheet.
        if (inCellXfs && s.isStartElement() && s.name() == QLatin1String("xf"))
            styles.append(codes.value(s.attributes().value("numFmtId").toInt(), QStringLiteral("?")));
    }
    QMap<QString, Cell> cells;
    QXmlStreamReader x(unzipped(xlsx, QStringLiteral("xl/worksheets/sheet1.xml")));
    QString ref;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("c")) {
            // Kept outside the branch because the value and formula elements that follow carry no
            // reference of their own; they belong to the last cell started.
            ref = x.attributes().value("r").toString();
            // A missing style attribute converts to 0, which is the default style. The entry is
            // made even if no value follows, so a test that expects a reference to be absent
            // demands that the sheet has no such cell element at all.
            cells[ref] = {x.attributes().value("t").toString(),
                          styles.value(x.attributes().value("s").toInt(), QStringLiteral("General")),
                          {}};
        } else if (x.isStartElement() && (x.name() == QLatin1String("v") || x.name() == QLatin1String("t"))) {
            cells[ref].value = x.readElementText();
        } else if (x.isStartElement() && x.name() == QLatin1String("f")) {
            // Overwrites the stored type, so a text that was turned into a formula can no longer
            // pass as "inlineStr".
            cells[ref].type = QStringLiteral("formula");
        }
    }
    return cells;
}

// Files of a folder, hidden ones included.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus "_data". The helpers above the slots are ordinary private methods, so they are not run as
// tests.
class TestListExport : public QObject {
    Q_OBJECT

    int m_connection = 0;
    // One folder for the whole run, deleted with this object. Files of earlier tests are still
    // there in later ones, so checks for leftovers filter by name instead of expecting an empty
    // folder.
    QTemporaryDir m_dir;

    // KITDENEME holding the twelve rows, a date from 05.03.2024 on (none on row 3) and a box
    // ticked on every odd row (none on row 3).
    QSqlDatabase twelveRows() {
        // The counter gives each database its own connection name (le1, le2, ...), because Qt
        // replaces an existing connection when a name is used again.
        QSqlDatabase database = kittable::open(QStringLiteral("le%1").arg(++m_connection), kRows);
        // Counting from 4 March makes row 1 fall on 05.03.2024 and row 12 on 16.03.2024. NOTLAR
        // gets a text so that the hidden column would show up in a file if it were exported by
        // mistake.
        const bool filled = bool(db::runUnit(database, [](db::Work& w) {
            for (int i = 1; i <= 12; ++i)
                if (i != 3)
                    w.exec(
                        QStringLiteral("UPDATE KITDENEME SET TARIH = ?, ONAY = ?, NOTLAR = ? WHERE SIRA = ?"),
                        {QDate(2024, 3, 4).addDays(i), i % 2 ? "True" : "False", "not", i});
        }));
        // QVERIFY cannot be used here: on failure it returns without a value, and this method must
        // return a database.
        if (!filled)
            qFatal("cannot fill");
        return database;
    }
    // NOTLAR is read by the dataset although columns() hides it, and the page of five is smaller
    // than the twelve rows. Both are needed to show that the export follows the visible columns
    // and not the loaded page.
    static ui::DatasetSpec spec() {
        return {.table = "KITDENEME",
                .keyColumn = "SIRA",
                .columns = {"SIRA", "AD", "TUTAR", "TARIH", "ONAY", "NOTLAR"},
                .orderBy = "SIRA",
                .declaration = &kittable::declaration(),
                .pageSize = 5};
    }
    // The order matters to the tests: it gives sheet columns A to E, and orderOfTheGrid() sorts by
    // index 2, the amount.
    static QList<ui::GridColumn> columns() {
        return {{.column = "SIRA", .caption = "Sıra", .format = ui::Format::Number},
                {.column = "AD", .caption = "Adı"},
                {.column = "TUTAR", .caption = "Tutar", .format = ui::Format::Money},
                {.column = "TARIH", .caption = "Tarih", .format = ui::Format::Date},
                {.column = "ONAY", .caption = "Onay", .format = ui::Format::Check},
                {.column = "NOTLAR", .caption = "Notlar", .hidden = true}};
    }
    QString file(const QString& name) { return m_dir.filePath(name); }

private slots:
    void csvCells_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("cell");
        // The formats travel as plain integers, which test data columns accept without further
        // registration; csvCells() casts them back.
        const int money = int(ui::Format::Money), number = int(ui::Format::Number),
                  text = int(ui::Format::Text), date = int(ui::Format::Date), check = int(ui::Format::Check),
                  automatic = int(ui::Format::Auto);
        QTest::newRow("amount: decimal comma, no grouping, no currency")
            << QVariant(1234567.891) << money << "1234567,89";
        // Rounding to two places would leave "-0,00"; the sign has to go with the digits.
        QTest::newRow("amount: no negative zero") << QVariant(-0.004) << money << "0,00";
        // A real negative number keeps its bare minus. Only texts such as "-2+3" below get the
        // apostrophe.
        QTest::newRow("amount: negative") << QVariant(-12.5) << money << "-12,50";
        QTest::newRow("amount column holding a text") << QVariant("yok") << money << "yok";
        QTest::newRow("whole number in a float column") << QVariant(1042.0) << number << "1042";
        QTest::newRow("fraction") << QVariant(3.25) << number << "3,25";
        QTest::newRow("date") << QVariant(QDate(2024, 3, 5)) << date << "05.03.2024";
        // With the automatic format the type of the value decides, so a date with a time also
        // shows hours and minutes.
        QTest::newRow("timestamp, by its type")
            << QVariant(QDateTime(QDate(2024, 3, 5), QTime(14, 5))) << automatic << "05.03.2024 14:05";
        QTest::newRow("ticked") << QVariant("True") << check << "Evet";
        QTest::newRow("cleared") << QVariant("False") << check << "Hayır";
        QTest::newRow("NULL") << QVariant() << money << "";
        QTest::newRow("text blob bytes")
            << QVariant(QStringLiteral("Şükrü İğdır").toUtf8()) << text << "Şükrü İğdır";
        // A text starting with =, +, -, @ or a tab gets a leading apostrophe so that a spreadsheet
        // shows it instead of calculating it. This also touches harmless texts such as the phone
        // number below.
        QTest::newRow("formula") << QVariant("=HYPERLINK(\"x\")") << text << "'=HYPERLINK(\"x\")";
        QTest::newRow("plus") << QVariant("+90 532 111 22 33") << text << "'+90 532 111 22 33";
        QTest::newRow("minus") << QVariant("-2+3") << text << "'-2+3";
        QTest::newRow("at") << QVariant("@SUM(A1)") << text << "'@SUM(A1)";
        QTest::newRow("tab") << QVariant("\t=1") << text << "'\t=1";
        QTest::newRow("equals inside") << QVariant("a=b") << text << "a=b";
    }
    void csvCells() {
        QFETCH(QVariant, value);
        QFETCH(int, format);
        QFETCH(QString, cell);
        // This is the cell before CSV quoting: the quotes inside =HYPERLINK("x") are not doubled
        // here, since that is the work of csvLine().
        QCOMPARE(ui::csvCell(value, ui::Format(format)), cell);
    }

    void csvLines_data() {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("plain") << QStringList{"a", "", "ç"} << QByteArray("a;;\xC3\xA7\r\n");
        QTest::newRow("separator") << QStringList{"a;b"} << QByteArray("\"a;b\"\r\n");
        // The inner quotes are doubled and the cell is wrapped in another pair, so x"y" becomes
        // "x""y""" with three quotes at its end.
        QTest::newRow("quotes") << QStringList{"x\"y\""} << QByteArray("\"x\"\"y\"\"\"\r\n");
        // Either line break character alone is enough to need quotes, and it is kept inside them
        // unchanged.
        QTest::newRow("line break") << QStringList{"1\n2", "3\r"} << QByteArray("\"1\n2\";\"3\r\"\r\n");
    }
    void csvLines() {
        QFETCH(QStringList, cells);
        QFETCH(QByteArray, line);
        QCOMPARE(ui::csvLine(cells), line);
    }

    // "CSV'ye Aktar" writes every row of the list, not only the page read, in the columns shown,
    // byte for byte; the grid keeps the rows it had read.
    void csvOfAListLongerThanAPage() {
        QSqlDatabase database = twelveRows();
        testsupport::RecordingMessages messages;
        ui::Dataset dataset(database, messages, spec());
        ui::DataGrid grid(dataset, columns());
        // A slash cannot stand in a file name; the proposed name checked below has a space in its
        // place.
        grid.setExportName(QStringLiteral("Deneme/Listesi"));
        QVERIFY(dataset.open());
        QCOMPARE(dataset.rowCount(), 5);
        // The answer has no extension on purpose: the export must add ".csv" itself and name the
        // full path in its message.
        const QString path = file(QStringLiteral("liste"));
        messages.answerFile(path);
        grid.exportActions().at(1)->trigger();
        QCOMPARE(messages.fileQuestions().size(), 1);
        const FileQuestion asked = messages.fileQuestions().first();
        QCOMPARE(asked.kind, FileQuestion::Kind::Save);
        QCOMPARE(asked.title, QStringLiteral("CSV'ye Aktar"));
        QCOMPARE(QFileInfo(asked.proposed).fileName(), QStringLiteral("Deneme Listesi.csv"));
        QCOMPARE(readAll(path + QStringLiteral(".csv")), kCsv);
        QCOMPARE(messages.texts(Kind::Information),
                 QStringList{QStringLiteral("Listenin 12 satırı dosyaya aktarıldı:\n%1.csv").arg(path)});
        QCOMPARE(dataset.rowCount(), 5);
        QVERIFY(dataset.canFetchMore());
        QCOMPARE(filesIn(m_dir.path()).filter(QStringLiteral("yaziliyor")), QStringList());
    }

    // "Excel'e Aktar": a caption row, then numbers, amounts and dates as typed cells whose formats
    // are the Turkish ones, booleans for the boxes, texts as texts (a typed "=1+2" never becomes a
    // formula); the hidden column stays out.
    void xlsxOfAListLongerThanAPage() {
        QSqlDatabase database = twelveRows();
        testsupport::RecordingMessages messages;
        ui::Dataset dataset(database, messages, spec());
        ui::DataGrid grid(dataset, columns());
        QVERIFY(dataset.open());
        // This name already has its extension, and the file is read back under exactly this path,
        // so none may be added twice.
        const QString path = file(QStringLiteral("liste.xlsx"));
        messages.answerFile(path);
        QVERIFY(grid.exportList(ExportFormat::Xlsx));
        // "PK" opens every ordinary zip archive, which is what an xlsx file is.
        QVERIFY(readAll(path).startsWith("PK"));
        const QMap<QString, Cell> cells = readSheet(path);
        const QStringList captions = {cells["A1"].value, cells["B1"].value, cells["C1"].value,
                                      cells["D1"].value, cells["E1"].value};
        QCOMPARE(captions, (QStringList{"Sıra", "Adı", "Tutar", "Tarih", "Onay"}));
        // Column F is where the hidden NOTLAR would land, as caption or as value.
        QVERIFY(!cells.contains("F1") && !cells.contains("F2"));
        // Sheet row 1 holds the captions, so the row with SIRA n stands in sheet row n + 1. An
        // empty type means a number.
        QCOMPARE(cells["A2"].type, QString());
        QCOMPARE(cells["A2"].value, QStringLiteral("1"));
        QCOMPARE(cells["B2"].type, QStringLiteral("inlineStr"));
        QCOMPARE(cells["B2"].value, QStringLiteral("AYŞE"));
        QCOMPARE(cells["C2"].type, QString());
        QCOMPARE(cells["C2"].value.toDouble(), 1234.5);
        QCOMPARE(cells["C2"].format, QStringLiteral("#,##0.00 \"TL\""));
        QCOMPARE(cells["D2"].type, QString());
        QCOMPARE(cells["D2"].value.toInt(), 45356); // 05.03.2024 as the spreadsheet counts days
        QCOMPARE(cells["D2"].format, QStringLiteral("dd.mm.yyyy"));
        QCOMPARE(cells["E2"].type, QStringLiteral("b"));
        QCOMPARE(cells["E2"].value, QStringLiteral("1"));
        QCOMPARE(cells["E3"].value, QStringLiteral("0"));
        QCOMPARE(cells["B3"].type, QStringLiteral("inlineStr"));
        QCOMPARE(cells["B3"].value, QStringLiteral("=1+2"));
        // D4 is the date of row 3 and C5 the amount of row 4.
        QVERIFY(!cells.contains("D4") && !cells.contains("C5")); // NULLs stay empty
        QCOMPARE(cells["B13"].value, QStringLiteral("Kişi12"));
        QCOMPARE(cells["C13"].value.toDouble(), 82.0);
        QVERIFY(!cells.contains("A14"));
        QCOMPARE(dataset.rowCount(), 5);
    }

    // A caption clicked orders the export as it orders the grid, over all rows.
    void orderOfTheGrid() {
        QSqlDatabase database = twelveRows();
        testsupport::RecordingMessages messages;
        ui::Dataset dataset(database, messages, spec());
        ui::DataGrid grid(dataset, columns());
        QVERIFY(dataset.open());
        grid.view()->sortByColumn(2, Qt::DescendingOrder);
        const QString path = file(QStringLiteral("sirali.csv"));
        messages.answerFile(path);
        QVERIFY(grid.exportList(ExportFormat::Csv));
        QStringList order;
        // The caption line is skipped, and so is the empty piece after the last line break.
        // Splitting at line breaks is enough because no text in kRows contains one.
        for (const QByteArray& line : readAll(path).split('\n').mid(1))
            if (!line.isEmpty())
                order.append(QString::fromUtf8(line).section(QLatin1Char(';'), 0, 0));
        // Descending amounts: 1000000 (row 3), 1234.5 (row 1), 82 down to 10.25 (rows 12 to 5),
        // -0.004 (row 2), and the NULL of row 4 last. Row 3 leading shows that rows beyond the
        // first page take part.
        QCOMPARE(order, (QStringList{"3", "1", "12", "11", "10", "9", "8", "7", "6", "5", "2", "4"}));

        // A query dataset keeps the order of its own statement.
        ui::Dataset query(database, messages,
                          {.table = {},
                           .keyColumn = "SIRA",
                           .whereParams = {8},
                           .select = "SELECT SIRA, AD FROM KITDENEME WHERE SIRA > ? ORDER BY SIRA DESC"});
        // The query dataset is never opened: the export runs the statement itself, with 8 bound to
        // its parameter, which leaves rows 9 to 12.
        ui::DataGrid queryGrid(query,
                               {{.column = "SIRA", .caption = "Sıra"}, {.column = "AD", .caption = "Adı"}});
        messages.answerFile(path);
        QVERIFY(queryGrid.exportList(ExportFormat::Csv));
        QCOMPARE(readAll(path),
                 QByteArray("\xEF\xBB\xBFSıra;Adı\r\n12;Kişi12\r\n11;Kişi11\r\n10;Kişi10\r\n9;Kişi09\r\n"));
    }

    // The export reads in one snapshot: rows another workstation deletes or adds while the pages
    // are read are neither skipped nor repeated nor half there.
    void snapshotAcrossPages() {
        QList<db::Row> rows;
        for (int i = 1; i <= 2500; ++i)
            rows.append({i, QStringLiteral("K%1").arg(i), double(i)});
        QSqlDatabase database = kittable::open(QStringLiteral("le%1").arg(++m_connection), rows);
        testsupport::RecordingMessages messages;
        ui::Dataset dataset(database, messages, spec());
        ui::DataGrid grid(dataset, columns());
        // A clone copies only the connection settings and must be opened itself. It needs its own
        // connection because a change made on the exporting one would belong to the same session.
        QSqlDatabase other = QSqlDatabase::cloneDatabase(database, QStringLiteral("le-other"));
        QVERIFY(other.open());
        int calls = 0;
        const QString path = file(QStringLiteral("anlik.csv"));
        const ui::ExportResult r = ui::writeList(
            database, ui::exportQuery(grid), ExportFormat::Csv, path, [&](qint64 done, qint64 total) {
                // The change is made once, at the first progress report, when one page is done and
                // the rest is still to be read.
                if (++calls == 1) {
                    // QCOMPARE returns without a value on failure, which does not fit a callback
                    // returning bool, so it gets a small function of its own.
                    [&] {
                        QCOMPARE(done, qint64(ui::kExportPageRows));
                        QCOMPARE(total, qint64(2500));
                    }();
                    const db::Outcome o = db::runUnit(other, [](db::Work& w) {
                        w.exec(QStringLiteral("DELETE FROM KITDENEME WHERE SIRA = 1800"));
                        w.exec(QStringLiteral(
                            "INSERT INTO KITDENEME (SIRA, AD, TUTAR) VALUES (3000, 'YENİ', 1)"));
                    });
                    if (!o)
                        qWarning("%s", qPrintable(o.serverError));
                }
                // True lets the export go on; cancel() below returns false to stop it.
                return true;
            });
        other.close();
        QSqlDatabase::removeDatabase(QStringLiteral("le-other"));
        QVERIFY(r.written);
        QCOMPARE(r.rows, qint64(2500));
        QVERIFY(calls >= 3);
        const QList<QByteArray> lines = readAll(path).split('\n');
        QCOMPARE(lines.size(), 2502); // captions, 2500 rows, nothing after the last line break
        for (int i = 1; i <= 2500; ++i)
            QVERIFY(lines.at(i).startsWith(QByteArray::number(i) + ';'));
        QCOMPARE(kittable::stored(database).size(), 2500); // the other workstation's change is in
    }

    // İptal ends the work, also in the middle of one long statement, and leaves no file; a file
    // that was there stays as it was. The same when the work is stopped between pages.
    void cancel() {
        QSqlDatabase database = kittable::open(QStringLiteral("le%1").arg(++m_connection), kRows);
        testsupport::RecordingMessages messages;
        // Counting hundreds of millions of rows takes minutes: İptal comes in the middle of it.
        ui::Dataset slow(database, messages,
                         {.table = {},
                          .keyColumn = "AD",
                          .select = "SELECT a.RDB$FIELD_NAME AS AD FROM RDB$RELATION_FIELDS a CROSS JOIN "
                                    "RDB$RELATION_FIELDS b CROSS JOIN RDB$RELATION_FIELDS c"});
        ui::DataGrid grid(slow, {{.column = "AD", .caption = "Adı"}});
        const QString path = file(QStringLiteral("iptal.xlsx"));
        {
            // The inner block closes the file, so its content is on disk before the export starts.
            QFile before(path);
            QVERIFY(before.open(QIODevice::WriteOnly));
            before.write("eski");
        }
        messages.answerFile(path);
        bool seen = false;
        QTimer press;
        // exportList() does not return until the work ends, so the button can only be pressed from
        // a timer that fires while it runs. It keeps looking until the progress dialog is visible.
        connect(&press, &QTimer::timeout, this, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* p = qobject_cast<QProgressDialog*>(w); p && p->isVisible()) {
                    // The label is only noted here and checked after the export, since a failed
                    // check inside this function would leave just the function and not the test.
                    seen = p->labelText() == QStringLiteral("Liste Excel dosyasına aktarılıyor...");
                    p->cancel();
                    press.stop();
                }
        });
        press.start(100);
        QVERIFY(!grid.exportList(ExportFormat::Xlsx));
        QVERIFY(seen);
        QCOMPARE(messages.texts(),
                 QStringList{QStringLiteral("Excel'e Aktar")}); // the file asked for, nothing said
        QCOMPARE(readAll(path), QByteArray("eski"));
        // The trailing dot finds leftovers named after the target with something appended, but not
        // the target itself.
        QCOMPARE(filesIn(m_dir.path()).filter(QStringLiteral("iptal.xlsx.")), QStringList());

        ui::Dataset list(database, messages, spec());
        ui::DataGrid listGrid(list, columns());
        // writeList() uses the path as given, so the CSV round also aims at the .xlsx file and
        // must leave its old content alone.
        for (ExportFormat format : {ExportFormat::Csv, ExportFormat::Xlsx}) {
            const ui::ExportResult r = ui::writeList(database, ui::exportQuery(listGrid), format, path,
                                                     [](qint64, qint64) { return false; });
            // Stopping is a result of its own: nothing written, but no error text either.
            QVERIFY(r.cancelled && !r.written && r.error.isEmpty());
            QCOMPARE(readAll(path), QByteArray("eski"));
        }
        QCOMPARE(filesIn(m_dir.path()).filter(QStringLiteral("iptal.xlsx.")), QStringList());
    }

    // What cannot be written is said and leaves nothing: a folder that does not exist, a list
    // longer than a sheet holds.
    void refusals() {
        QSqlDatabase database = twelveRows();
        testsupport::RecordingMessages messages;
        ui::Dataset dataset(database, messages, spec());
        ui::DataGrid grid(dataset, columns());
        // The folder "yok" is never created, so the file cannot be opened for writing.
        const QString missing = file(QStringLiteral("yok/liste.csv"));
        messages.answerFile(missing);
        QVERIFY(!grid.exportList(ExportFormat::Csv));
        QCOMPARE(messages.texts(Kind::Error),
                 QStringList{QStringLiteral("Dosya yazılamadı: %1").arg(missing)});
        QVERIFY(!QFile::exists(missing));

        // Only the count claims 1048576 rows while the statement yields one, so the refusal has to
        // come from the count. A sheet has 1048576 rows and the captions take one, which makes
        // this list too long by exactly one.
        ui::ExportQuery tooLong{.sql = QStringLiteral("SELECT 1 FROM RDB$DATABASE"),
                                .countSql = QStringLiteral("SELECT 1048576 FROM RDB$DATABASE"),
                                .columns = {{QStringLiteral("X")}}};
        const QString path = file(QStringLiteral("uzun.xlsx"));
        const ui::ExportResult r = ui::writeList(database, tooLong, ExportFormat::Xlsx, path);
        QVERIFY(!r.written);
        QCOMPARE(r.error,
                 QStringLiteral("Excel dosyası en çok 1.048.575 satır alır; bu liste 1.048.576 satır. "
                                "Listeyi daraltınız ya da CSV'ye aktarınız."));
        QVERIFY(!QFile::exists(path));
    }

    // The grid's context menu offers the two exports.
    void contextMenu() {
        QSqlDatabase database = twelveRows();
        testsupport::RecordingMessages messages;
        ui::Dataset dataset(database, messages, spec());
        ui::DataGrid grid(dataset, columns());
        QVERIFY(dataset.open());
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QStringList offered;
        // Set before the menu is requested, because the menu holds up the test until it closes.
        // The timer fires while the menu is open, notes its entries and closes it.
        QTimer::singleShot(0, this, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* menu = qobject_cast<QMenu*>(w); menu && menu->isVisible()) {
                    for (QAction* a : menu->actions())
                        offered.append(a->text());
                    menu->close();
                }
        });
        emit grid.view()->customContextMenuRequested(QPoint(5, 5));
        QCOMPARE(offered, (QStringList{QStringLiteral("Excel'e Aktar"), QStringLiteral("CSV'ye Aktar")}));
        // The signal was emitted by hand above, which works under any policy. A real right click
        // raises it only with this one, so it is checked separately.
        QCOMPARE(grid.view()->contextMenuPolicy(), Qt::CustomContextMenu);
    }
};

// Supplies the main function with the application object that the grids and dialogs need.
QTEST_MAIN(TestListExport)
#include "tst_listexport.moc"
