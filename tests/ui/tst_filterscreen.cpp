/*
 * Checks a filter screen from the typed text to the rows it lists. Each test opens its own table
 * of six rows, builds a screen from the same specification and fills its fields or picks an order.
 * It then applies the filter with the "list" command or by calling apply, and compares the where
 * clause, the bound values, the messages or the keys of the result list. The result list reads in
 * pages of four, so a test that expects all six rows fetches the rest first.
 */
#include "KitTable.h"
#include "Typing.h"
#include "tests/support/RecordingMessages.h"
#include "ui/DateEdit.h"
#include "ui/FilterScreen.h"

#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using ui::FilterScreen;

namespace {

// SIRA, AD, TUTAR; TARIH is set below to 1.3.2024 + SIRA days.
const QList<db::Row> kRows = {{1, "Ali", 100.0},     {2, "Ayşe", 250.0},  {3, "O'Neil", 80.0},
                              {4, "%50 Oran", 40.0}, {5, "Aynur", 300.0}, {6, "50 Oran", 40.0}};

// The command needs the screen, yet the screen is built from this specification. The lambda
// therefore keeps the address of the caller's pointer and reads it only when run, so the caller
// must set that pointer after construction and keep it alive as long as the screen. The list's own
// condition, SIRA < 100, lets all six rows through, and a page size of 4 splits them over two
// pages.
ui::FilterSpec spec(FilterScreen** self) {
    return {.title = "Deneme Sorgu",
            .fields = {{.column = "AD", .caption = "Adı", .maxLength = 10},
                       {.column = "TUTAR1", .caption = "Tutar", .editor = ui::Editor::Number},
                       {.column = "TUTAR2", .editor = ui::Editor::Number, .besidePrevious = true},
                       {.column = "TARIH1", .caption = "Tarih", .editor = ui::Editor::Date},
                       {.column = "TARIH2", .editor = ui::Editor::Date, .besidePrevious = true}},
            .conditions = {{"AD LIKE ?", {"AD"}},
                           {"TUTAR >= ?", {"TUTAR1"}},
                           {"TUTAR <= ?", {"TUTAR2"}},
                           {"TARIH BETWEEN ? AND ?", {"TARIH1", "TARIH2"}}},
            .orders = {{"Sıraya Göre", "SIRA"}, {"Tutara Göre", "TUTAR DESC"}},
            .result = ui::DatasetSpec{.table = "KITDENEME",
                                      .keyColumn = "SIRA",
                                      .columns = {"SIRA", "AD", "TUTAR", "TARIH"},
                                      .where = "SIRA < ?",
                                      .whereParams = {100},
                                      .orderBy = "SIRA",
                                      .declaration = &kittable::declaration(),
                                      .pageSize = 4},
            .resultColumns = {{.column = "AD", .caption = "Adı"}, {.column = "TUTAR", .caption = "Tutar"}},
            .commands = {{.caption = "Listele", .run = [self] { (*self)->apply(); }, .name = "list"}}};
}

// Gives the keys in list order, but only of the rows loaded so far; call fetchAll first when the
// whole result is meant.
QList<int> keys(const ui::Dataset& d) {
    QList<int> out;
    for (int i = 0; i < d.rowCount(); ++i)
        out.append(d.rowKey(i).toInt());
    return out;
}

// A date field wraps its line edit, so the inner one is returned. The result is null when the
// field's editor is neither kind.
QLineEdit* lineOf(FilterScreen& s, const char* field) {
    QWidget* e = s.editor(QLatin1String(field));
    if (auto* date = qobject_cast<ui::DateEdit*>(e))
        return date->editor();
    return qobject_cast<QLineEdit*>(e);
}

} // namespace

class TestFilterScreen : public QObject {
    Q_OBJECT
    int m_connection = 0;
    // The counter gives each call a connection name of its own, so the data rows of one test never
    // share a connection. Dates run from 2 March for SIRA 1 to 7 March for SIRA 6.
    QSqlDatabase freshDb() {
        QSqlDatabase database = kittable::open(QStringLiteral("fs%1").arg(++m_connection), kRows);
        const db::Outcome o = db::runUnit(database, [](db::Work& w) {
            w.exec(QStringLiteral("UPDATE KITDENEME SET TARIH = DATEADD(SIRA DAY TO DATE '2024-03-01')"));
        });
        // QVERIFY returns without a value, so it cannot be used in a function that returns a
        // database; qFatal ends the run instead.
        if (!o)
            qFatal("cannot date the rows: %s", qPrintable(o.serverError));
        return database;
    }

private slots:
    // Each condition is in the query only when its fields are filled; the values are bound.
    void conditionsOnlyWhenFilled_data() {
        QTest::addColumn<QStringList>("typed"); // AD, TUTAR1, TUTAR2, TARIH1, TARIH2
        QTest::addColumn<QString>("where");     // the conditions added to the list's own
        QTest::addColumn<QList<int>>("found");
        QTest::newRow("nothing filled: every row")
            << QStringList{"", "", "", "", ""} << QString() << QList<int>{1, 2, 3, 4, 5, 6};
        // The cast is as long as the typed text: "Ay%" has three characters, hence VARCHAR(3).
        QTest::newRow("a pattern as typed")
            << QStringList{"Ay%", "", "", "", ""} << "AD LIKE CAST(? AS VARCHAR(3))" << QList<int>{2, 5};
        QTest::newRow("no % added: exact")
            << QStringList{"Ay", "", "", "", ""} << "AD LIKE CAST(? AS VARCHAR(2))" << QList<int>{};
        QTest::newRow("a quote is a character")
            << QStringList{"O'Neil", "", "", "", ""} << "AD LIKE CAST(? AS VARCHAR(6))" << QList<int>{3};
        // The leading % also matches nothing at all, so both "%50 Oran" and "50 Oran" are found.
        QTest::newRow("a typed % is the user's wildcard")
            << QStringList{"%50%", "", "", "", ""} << "AD LIKE CAST(? AS VARCHAR(4))" << QList<int>{4, 6};
        // The condition that is always false has no placeholder, so no value may be bound for it.
        QTest::newRow("a letter no stored text can hold finds nothing")
            << QStringList{QStringLiteral("😀"), "", "", "", ""} << "1 = 0" << QList<int>{};
        QTest::newRow("blanks alone are not filled")
            << QStringList{"   ", "", "", "", ""} << QString() << QList<int>{1, 2, 3, 4, 5, 6};
        QTest::newRow("one end of a range alone")
            << QStringList{"", "100", "", "", ""} << "TUTAR >= ?" << QList<int>{1, 2, 5};
        QTest::newRow("both ends") << QStringList{"", "80", "250", "", ""} << "TUTAR >= ? AND TUTAR <= ?"
                                   << QList<int>{1, 2, 3};
        // The BETWEEN condition names two fields, and one of them empty leaves it out whole.
        QTest::newRow("a date range needs both dates")
            << QStringList{"", "", "", "03.03.2024", ""} << QString() << QList<int>{1, 2, 3, 4, 5, 6};
        // 3 March is SIRA 2 and 5 March is SIRA 4.
        QTest::newRow("both dates, both ends included") << QStringList{"", "", "", "03.03.2024", "05.03.2024"}
                                                        << "TARIH BETWEEN ? AND ?" << QList<int>{2, 3, 4};
        QTest::newRow("all of them")
            << QStringList{"A%", "50", "", "01.03.2024", "31.03.2024"}
            << "AD LIKE CAST(? AS VARCHAR(2)) AND TUTAR >= ? AND TARIH BETWEEN ? AND ?"
            << QList<int>{1, 2, 5};
    }
    void conditionsOnlyWhenFilled() {
        QFETCH(QStringList, typed);
        QFETCH(QString, where);
        QFETCH(QList<int>, found);
        QSqlDatabase database = freshDb();
        testsupport::RecordingMessages messages;
        FilterScreen* self = nullptr;
        FilterScreen screen(database, messages, spec(&self));
        self = &screen;
        const char* fields[] = {"AD", "TUTAR1", "TUTAR2", "TARIH1", "TARIH2"};
        for (int i = 0; i < 5; ++i)
            typeText(lineOf(screen, fields[i]), typed.at(i));
        QTest::mouseClick(screen.command("list"), Qt::LeftButton);
        QCOMPARE(messages.texts(), QStringList());
        const ui::DatasetSpec& result = screen.resultList()->spec();
        // The list's own condition stays in front in parentheses, and the filled ones are joined
        // to it with AND in the order of the specification.
        QCOMPARE(result.where, where.isEmpty() ? QStringLiteral("(SIRA < ?)") : "(SIRA < ?) AND " + where);
        // One value for each placeholder: with both ends of the amount typed there are three, 100
        // for SIRA, then 80 and 250.
        QCOMPARE(result.where.count(QLatin1Char('?')), result.whereParams.size());
        for (const QString& t : typed)
            if (!t.trimmed().isEmpty())
                QVERIFY2(!result.where.contains(t.trimmed()), qPrintable(result.where)); // bound, not pasted
        QVERIFY(screen.resultList()->fetchAll());
        QCOMPARE(keys(*screen.resultList()), found);
    }

    // A date that does not exist is refused with the field's name; the list stays as it was.
    void dateRefusal() {
        QSqlDatabase database = freshDb();
        testsupport::RecordingMessages messages;
        FilterScreen* self = nullptr;
        FilterScreen screen(database, messages, spec(&self));
        self = &screen;
        // Loads all six rows first, so that the refusal has a list to leave alone.
        QVERIFY(screen.apply());
        QVERIFY(screen.resultList()->fetchAll());
        // February 2024 has 29 days. The second date is valid, so only the first can be refused.
        typeText(lineOf(screen, "TARIH1"), QStringLiteral("31.02.2024"));
        typeText(lineOf(screen, "TARIH2"), QStringLiteral("05.03.2024"));
        QVERIFY(!screen.condition());
        QCOMPARE(messages.texts(),
                 QStringList{ui::dateRefusal(QStringLiteral("Tarih"), QStringLiteral("31.02.2024"))});
        QTest::mouseClick(screen.command("list"), Qt::LeftButton);
        // Six keys also show that the list was not read again, since a new read would hold only
        // its first page of four.
        QCOMPARE(keys(*screen.resultList()), (QList<int>{1, 2, 3, 4, 5, 6}));
        QCOMPARE(lineOf(screen, "TARIH1")->text(), QStringLiteral("31.02.2024")); // kept as typed
    }

    // The chosen order reads the list in it, by key past its first page.
    void ordersAndPages() {
        QSqlDatabase database = freshDb();
        testsupport::RecordingMessages messages;
        FilterScreen* self = nullptr;
        FilterScreen screen(database, messages, spec(&self));
        self = &screen;
        QCOMPARE(screen.orderCombo()->currentText(), QStringLiteral("Sıraya Göre"));
        // Index 1 is the second order of the specification, TUTAR DESC.
        screen.orderCombo()->setCurrentIndex(1);
        QVERIFY(screen.apply());
        QCOMPARE(screen.resultList()->rowCount(), 4);
        // The total arrives after the page, so the check waits for it rather than reading it once.
        QTRY_COMPARE(screen.resultTotal()->text(), QStringLiteral("Toplam : 6")); // counted behind the page
        QVERIFY(screen.resultList()->fetchAll());
        // The amounts fall 300, 250, 100, 80, 40, 40. The first page ends after key 3, and keys 4
        // and 6, equal in amount, follow in key order.
        QCOMPARE(keys(*screen.resultList()), (QList<int>{5, 2, 1, 3, 4, 6}));
        QCOMPARE(messages.texts(), QStringList());
    }

    // The result list's exports stand in the "Raporlar" menu.
    void reportMenuExports() {
        QSqlDatabase database = freshDb();
        testsupport::RecordingMessages messages;
        FilterScreen* self = nullptr;
        FilterScreen screen(database, messages, spec(&self));
        self = &screen;
        QStringList captions;
        for (const QAction* a : screen.reportMenuButton()->menu()->actions())
            captions.append(a->text());
        QCOMPARE(captions, (QStringList{"Excel'e Aktar", "CSV'ye Aktar"}));
    }
};

// Supplies the QApplication that widgets need and runs the private slots as tests, each fed by the
// slot of the same name ending in _data where there is one.
QTEST_MAIN(TestFilterScreen)
#include "tst_filterscreen.moc"
