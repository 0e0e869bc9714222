/*
 * Drives a type-ahead lookup dialog by simulated keys and clicks, then compares the typed text,
 * the current row, the rows loaded and the key chosen with what is expected. Each test opens a new
 * database, gives the dialog an object that records messages, and builds it from the shared column
 * description. Keys go to the grid, whose typed text moves the current row and leaves the list
 * unfiltered. Tests that click, take a picture or close the dialog first show it and wait until it
 * is exposed.
 */
#include "KitTable.h"
#include "Typing.h"
#include "tests/support/RecordingMessages.h"
#include "ui/Screenshot.h"
#include "ui/TypeAheadLookup.h"

#include <QDir>
#include <QLabel>
#include <QTableView>
#include <QTest>

using ui::TypeAheadLookup;

namespace {

// SIRA, AD: the names in AD order are Ali, Aydın, Aynur, Ayşe, Baran, O'Neil, %50 Oran, Zeki.
const QList<db::Row> kRows = {{1, "Ayşe", 0.0},   {2, "Ali", 0.0},    {12, "Baran", 0.0},
                              {20, "Aydın", 0.0}, {3, "O'Neil", 0.0}, {4, "%50 Oran", 0.0},
                              {5, "Aynur", 0.0},  {120, "Zeki", 0.0}};

// Column numbers here index the second .columns list, so 0 is SIRA and 1 is AD, where the search
// starts. The default page of 50 is larger than kRows, so the whole table is loaded on opening; a
// test about paging has to pass a smaller size.
ui::LookupSpec spec(int pageSize = 50) {
    return {.title = "Deneme Arama",
            .list = {.table = "KITDENEME",
                     .keyColumn = "SIRA",
                     .columns = {"SIRA", "AD"},
                     .declaration = &kittable::declaration(),
                     .pageSize = pageSize},
            .columns = {{.grid = {.column = "SIRA", .caption = "Sıra"}, .search = ui::TypeAhead::Number},
                        {.grid = {.column = "AD", .caption = "Adı"}}},
            .firstSearchColumn = 1};
}

// Keys as typed on the grid: "\b" is Backspace, "\x7f" Delete, anything else a character.
void press(QWidget* w, const QString& keys) {
    // One key event per character, so the search runs after each of them, as it would for a user.
    // The loop goes by UTF-16 unit: a character that needs two units would be split.
    for (const QChar c : keys) {
        if (c == QLatin1Char('\b'))
            QTest::keyClick(w, Qt::Key_Backspace);
        else if (c == QChar(0x7f))
            QTest::keyClick(w, Qt::Key_Delete);
        else
            typeText(w, QString(c));
    }
}

// Reads just the rows loaded so far, in list order. To compare a list longer than one page, call
// fetchAll() first.
QStringList names(const ui::Dataset& list) {
    QStringList out;
    for (int i = 0; i < list.rowCount(); ++i)
        out.append(list.rowValue(i, list.columnIndex("AD")).toString());
    return out;
}

} // namespace

class TestTypeAhead : public QObject {
    Q_OBJECT
    int m_connection = 0;
    // The counter is raised before use and never reset, giving ta1, ta2 and so on. Data rows of
    // one test therefore get different connection names too, since they run on the same test
    // object.
    QSqlDatabase freshDb(const QList<db::Row>& rows = kRows) {
        return kittable::open(QStringLiteral("ta%1").arg(++m_connection), rows);
    }

private slots:
    // "typed" is the text left after the last key, which may differ from the keys sent. Column
    // names must match the QFETCH names in keys().
    void keys_data() {
        QTest::addColumn<int>("searchColumn");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("current"); // AD of the current row
        // Ali comes earlier but does not start with Ay; of Aydın, Aynur and Ayşe the first in
        // order wins.
        QTest::newRow("Ay finds the first Ay… in the order") << 1 << "Ay"
                                                             << "Ay"
                                                             << "Aydın";
        QTest::newRow("each key narrows") << 1 << "Ayn"
                                          << "Ayn"
                                          << "Aynur";
        QTest::newRow("Turkish letter") << 1 << "Ayş"
                                        << "Ayş"
                                        << "Ayşe";
        // "Ay" has already moved to Aydın. The x finds nothing, yet it stays in the text.
        QTest::newRow("no match: the row stays") << 1 << "Ayx"
                                                 << "Ayx"
                                                 << "Aydın";
        // No name starts with a small a, so the row current on opening remains; ignoring case
        // would have given Ali.
        QTest::newRow("case as typed") << 1 << "ay"
                                       << "ay"
                                       << "%50 Oran";
        // "Ayn" stood on Aynur, which fits "Ay" as well. Going back to Aydın shows that the
        // shorter text is searched from the start of the order, not from the current row.
        QTest::newRow("Backspace searches again") << 1 << "Ayn\b"
                                                  << "Ay"
                                                  << "Aydın";
        QTest::newRow("Backspace to nothing: first row") << 1 << "Ba\b\b"
                                                         << ""
                                                         << "%50 Oran";
        // After "*n" the first fit is still %50 Oran; the u then leaves Aynur alone.
        QTest::newRow("star: contains") << 1 << "*nu"
                                        << "*nu"
                                        << "Aynur";
        QTest::newRow("star after a start") << 1 << "A*r"
                                            << "A*r"
                                            << "Aynur";
        // Removing the a leaves "B*", and a star with nothing after it goes too, so one Backspace
        // takes two characters here.
        QTest::newRow("Backspace with star drops the star left at the end") << 1 << "B*a\b"
                                                                            << "B"
                                                                            << "Baran";
        QTest::newRow("a quote is a character") << 1 << "O'"
                                                << "O'"
                                                << "O'Neil";
        QTest::newRow("percent is no wildcard") << 1 << "%5"
                                                << "%5"
                                                << "%50 Oran";
        QTest::newRow("percent after a star is no wildcard") << 1 << "*%"
                                                             << "*%"
                                                             << "%50 Oran";
        QTest::newRow("a space first is ignored") << 1 << " Z"
                                                  << "Z"
                                                  << "Zeki";
        // Keep \x7f at the end of its literal: a hex escape in C++ also swallows hex digits that
        // follow it, such as a or 5.
        QTest::newRow("Delete clears the text, the row stays") << 1 << "Z\x7f"
                                                               << ""
                                                               << "Zeki";
        // In number order the keys are 1, 2, 3, 4, 5, 12, 20, 120. The 1 finds key 1, then "12"
        // finds Baran before Zeki's 120.
        QTest::newRow("number: digits at the start") << 0 << "12"
                                                     << "12"
                                                     << "Baran";
        QTest::newRow("number: 12 before 120") << 0 << "120"
                                               << "120"
                                               << "Zeki";
        // %50 Oran has key 4 and is current from opening in AD order. It stays current although
        // key 1 heads the SIRA order, so neither the column change nor the x moves it.
        QTest::newRow("number: not a number searches 0, the row stays") << 0 << "x"
                                                                        << "x"
                                                                        << "%50 Oran";
    }
    void keys() {
        QFETCH(int, searchColumn);
        QFETCH(QString, keys);
        QFETCH(QString, typed);
        QFETCH(QString, current);
        QSqlDatabase database = freshDb();
        testsupport::RecordingMessages messages;
        TypeAheadLookup lookup(database, messages, spec());
        if (searchColumn != lookup.searchColumn())
            lookup.setSearchColumn(searchColumn);
        press(lookup.grid()->view(), keys);
        // A search without a match is silent: no message may appear for any of the key sequences.
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(lookup.typedText(), typed);
        QCOMPARE(lookup.list().value("AD").toString(), current);
        QCOMPARE(lookup.list().rowCount(), kRows.size()); // moving, not filtering
    }

    void opensOnTheFirstSearchColumnsOrder() {
        QSqlDatabase database = freshDb();
        testsupport::RecordingMessages messages;
        TypeAheadLookup lookup(database, messages, spec());
        QCOMPARE(names(lookup.list()),
                 (QStringList{"%50 Oran", "Ali", "Aydın", "Aynur", "Ayşe", "Baran", "O'Neil", "Zeki"}));
        QCOMPARE(lookup.list().currentRow(), 0);
        QCOMPARE(lookup.totalLabel()->text(), QStringLiteral("Toplam : 8"));
        // A click on a cell of another column: its order, and the typed text starts again.
        press(lookup.grid()->view(), "Ay");
        QTableView* view = lookup.grid()->view();
        lookup.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lookup));
        // The cell's rectangle is taken after the window is exposed, when the view has been laid
        // out. Column 0 of the grid is SIRA.
        const QRect cell = view->visualRect(view->model()->index(0, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(lookup.searchColumn(), 0);
        QCOMPARE(lookup.typedText(), QString());
        QCOMPARE(lookup.list().rowKey(0).toInt(), 1);
        // Row 7 holding 120 proves number order; sorted as text, 120 would follow 12 and key 5
        // would be last.
        QCOMPARE(lookup.list().rowKey(7).toInt(), 120);
    }

    void typedTextShowsWhatFollowsTheStarHighlighted() {
        QSqlDatabase database = freshDb();
        testsupport::RecordingMessages messages;
        TypeAheadLookup lookup(database, messages, spec());
        press(lookup.grid()->view(), "A*<b>");
        lookup.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lookup));
        QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
        QVERIFY(ui::saveScreenshot(&lookup, QStringLiteral(SCREENSHOT_DIR "/TypeAheadLookup.png")));
        const QString shown = lookup.typedLabel()->text();
        QVERIFY2(shown.startsWith(QStringLiteral("A*<span")), qPrintable(shown));
        // The label shows rich text, so the typed <b> has to be escaped or it would turn the text
        // bold instead of appearing.
        QVERIFY2(shown.contains(QStringLiteral("&lt;b&gt;</span>")),
                 qPrintable(shown)); // as typed, not markup
    }

    // "chosen" is the SIRA of the row, with 0 for no choice. The casts give each value exactly the
    // type of its column, which QTest requires.
    void choosing_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("key"); // the key pressed last
        QTest::addColumn<bool>("empty");
        QTest::addColumn<qint64>("chosen");
        QTest::newRow("Enter picks the row found") << "Bar" << int(Qt::Key_Return) << false << qint64(12);
        QTest::newRow("keypad Enter picks too") << "Z" << int(Qt::Key_Enter) << false << qint64(120);
        // First in AD order is %50 Oran with key 4, not the row with key 1.
        QTest::newRow("Enter without typing: the first row")
            << "" << int(Qt::Key_Return) << false << qint64(4);
        QTest::newRow("Esc returns 0") << "Bar" << int(Qt::Key_Escape) << false << qint64(0);
        // Without a row to pick, Enter still closes the dialog, with the same result as Esc.
        QTest::newRow("Enter on an empty list returns 0") << "A" << int(Qt::Key_Return) << true << qint64(0);
    }
    void choosing() {
        QFETCH(QString, keys);
        QFETCH(int, key);
        QFETCH(bool, empty);
        QFETCH(qint64, chosen);
        QSqlDatabase database = freshDb(empty ? QList<db::Row>{} : kRows);
        testsupport::RecordingMessages messages;
        TypeAheadLookup lookup(database, messages, spec());
        // show() returns at once, whereas exec() would block before the keys could be sent. It
        // also gives the later check that the dialog is hidden a meaning.
        lookup.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lookup));
        press(lookup.grid()->view(), keys);
        QTest::keyClick(lookup.grid()->view(), Qt::Key(key));
        QVERIFY(!lookup.isVisible());
        QCOMPARE(lookup.chosen(), chosen);
        QCOMPARE(lookup.result(), chosen ? int(QDialog::Accepted) : int(QDialog::Rejected));
    }

    // A jump past the rows read reads the list again from the row found, one page; the pages after
    // it follow on by key, and going back to the start reads from the first row again.
    void jumpDeepReadsOnePageFromTheRowFound() {
        QList<db::Row> rows;
        // Padding to three digits makes text order equal number order, K001 to K060.
        for (int i = 1; i <= 60; ++i)
            rows.append({i, QStringLiteral("K%1").arg(i, 3, 10, QLatin1Char('0')), 0.0});
        QSqlDatabase database = freshDb(rows);
        testsupport::RecordingMessages messages;
        TypeAheadLookup lookup(database, messages, spec(10));
        QCOMPARE(lookup.list().rowCount(), 10);
        // K and K0 both find K001, which is loaded. K04 first fits K040, beyond the ten rows read,
        // so the list is replaced by K040 to K049 and the row found is row 0.
        press(lookup.grid()->view(), "K04");
        QCOMPARE(lookup.list().value("AD").toString(), QStringLiteral("K040"));
        QCOMPARE(lookup.list().rowCount(), 10);
        QCOMPARE(lookup.list().currentRow(), 0);
        // Read again (another workstation changed the table): from the row it jumped to, not
        // every row before it.
        QVERIFY(lookup.list().refresh());
        QCOMPARE(lookup.list().rowCount(), 10);
        QCOMPARE(lookup.list().value("AD").toString(), QStringLiteral("K040"));
        QVERIFY(lookup.list().fetchAll());
        QStringList expected;
        for (int i = 40; i <= 60; ++i)
            expected.append(QStringLiteral("K%1").arg(i, 3, 10, QLatin1Char('0')));
        QCOMPARE(names(lookup.list()), expected);
        // The label counts the table's 60 rows, not the 21 loaded. It is polled because the count
        // may arrive only once events are processed.
        QTRY_COMPARE(lookup.totalLabel()->text(), QStringLiteral("Toplam : 60")); // the whole list
        // The texts searched are K0, K and then nothing; K001 lies before the loaded rows, so the
        // list must be read again from the start.
        press(lookup.grid()->view(), "\b\b\b");
        QCOMPARE(lookup.list().value("AD").toString(), QStringLiteral("K001"));
        QCOMPARE(lookup.list().currentRow(), 0);
        QCOMPARE(messages.texts(), QStringList());
    }
};

// Widgets need the QApplication this macro creates. The moc file is included because the Q_OBJECT
// class is declared in a .cpp.
QTEST_MAIN(TestTypeAhead)
#include "tst_typeahead.moc"
