/*
 * Checks the search over service lines at two levels: the filter conditions through the query
 * builder alone, and the rest through the Tfrmdurum screen with its boxes, orders, paging and
 * printing. The tests write cards and lines into a fresh DmFixture, run a search and compare what
 * it finds. The amount mostly serves as a line's identity, so an expected result reads as a list
 * of amounts. General entries, lines with kartid 0, are mixed in because the search must leave
 * them out.
 */
#include "LineFixture.h"
#include "operations/FilterBoxes.h"
#include "operations/OperationStore.h"
#include "operations/Tfrmdurum.h"
#include "reports/ReportRenderer.h"
#include "tests/reports/PdfText.h"
#include "ui/DateEdit.h"
#include "ui/Screenshot.h"

#include <QDir>

#include <QComboBox>
#include <QSet>

#include <QtTest>

using namespace operations;

// Lets QTest carry the filter as a data column. The macro specialises a Qt template, so it has to
// stand outside the namespaces.
Q_DECLARE_METATYPE(operations::OperationFilter)

namespace {
const QStringList kAmount = {QStringLiteral("TUTAR")};

// The amounts of the lines a filter finds, in the order asked for.
QStringList amountsFound(DmFixture& f, const OperationFilter& filter, const QString& order = {}) {
    reports::ReportData data;
    const Query q = detailQuery({QStringLiteral("TUTAR")}, filter, order);
    const db::Outcome o = readReport(f.dm->database(), q, {QStringLiteral("TUTAR")}, data);
    // The function returns a value, which rules out QVERIFY, so a failed query aborts the run with
    // the server's message.
    if (!o)
        qFatal("%s", qPrintable(o.serverError));
    QStringList out;
    // QString::number keeps six significant digits: 250 prints without decimals, and 100.004 just
    // fits. Test amounts with more digits would be rounded.
    for (const QVariantList& row : data.rows)
        out << QString::number(row.at(0).toDouble());
    return out;
}

// Every row of the search's list, read to its end a page at a time, as the grid scrolls.
QList<QVariantList> everyRow(Tfrmdurum& screen, const QStringList& columns) {
    ui::Dataset& rows = *screen.resultList();
    // The list loads in pages, so counting rows before this loop ends would see only those read so
    // far.
    while (rows.canFetchMore())
        if (!rows.fetchMore())
            qFatal("fetchMore failed");
    QList<QVariantList> out;
    for (int r = 0; r < rows.rowCount(); ++r) {
        QVariantList row;
        // Columns are looked up by name, so the values come in the order the caller asked for,
        // whatever the order in the dataset.
        for (const QString& c : columns)
            row << rows.rowValue(r, rows.columnIndex(c));
        out << row;
    }
    return out;
}

void addMonthLines(DmFixture& f) {
    // The dates are relative to the current month because the screen opens on it; fixed dates
    // would stop matching.
    const QDate today = QDate::currentDate();
    const QDate first(today.year(), today.month(), 1);
    addCustomer(f, 1, QStringLiteral("Zeynep"), QStringLiteral("Akın"));
    addCustomer(f, 2, QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"));
    f.inOneUnit([&] {
        // Customer 2 comes first, and customer 1's month-end line comes before the one on the 1st,
        // so insertion order alone cannot yield the sorted results.
        addLine(f, {.kartid = 2, .date = first, .amount = 1});
        addLine(f, {.kartid = 1, .date = operations::lastDayOfMonth(today), .amount = 2});
        addLine(f, {.kartid = 1, .date = first, .amount = 3});
        addLine(f, {.kartid = 1, .date = first.addDays(-1), .amount = 4});  // last month
        addLine(f, {.kartid = 2, .date = first.addMonths(1), .amount = 5}); // next month
        addLine(f, {.kartid = 0, .date = first, .amount = 6});              // a general entry
    });
}

// Reads column 0 only, so the rows must have been fetched with the amount first, as kAmount does.
QStringList amounts(const QList<QVariantList>& rows) {
    QStringList out;
    for (const QVariantList& r : rows)
        out << QString::number(r.at(0).toDouble());
    return out;
}
} // namespace

class OperationSearch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void conditions_data();
    void conditions();
    void opensOnTheCurrentMonth();
    void orders_data();
    void orders();
    void amountAndEmptyBoxesOnTheScreen();
    void allLinesInPagesWithoutRepeats();
    void everyLayoutRenders();
    void customerChoiceFillsItsBoxes();
};

void OperationSearch::conditions_data() {
    QTest::addColumn<OperationFilter>("filter");
    QTest::addColumn<QStringList>("found"); // amounts, in the lines' order of SIRA
    // In insertion order. The general entry also has the amount 100, so if it were listed, a
    // further "100" would appear.
    const QStringList all = {"100", "100.004", "99.99", "250", "40"};
    QTest::newRow("no box filled: every customer line, never a general entry") << OperationFilter{} << all;
    // 100.004 is shown as 100.00 and therefore counts as 100, while 99.99 stays out.
    QTest::newRow("amount 100 to 100: exactly 100 as shown")
        << OperationFilter{.amountFrom = 100, .amountTo = 100} << QStringList{"100", "100.004"};
    QTest::newRow("amount with one end adds nothing") << OperationFilter{.amountFrom = 100} << all;
    QTest::newRow("date range, both ends included")
        << OperationFilter{.from = QDate(2026, 3, 2), .to = QDate(2026, 3, 3)} << QStringList{"99.99", "250"};
    QTest::newRow("date with one end adds nothing") << OperationFilter{.to = QDate(2026, 3, 1)} << all;
    QTest::newRow("practitioner") << OperationFilter{.practitioner = QStringLiteral("Çağrı Öztürk")}
                                  << QStringList{"250"};
    QTest::newRow("kind and payment method")
        << OperationFilter{.kind = QStringLiteral("Botox"), .paymentMethod = QStringLiteral("Kredi Kartı")}
        << QStringList{"40"};
    QTest::newRow("currency and result")
        << OperationFilter{.currency = QStringLiteral("€"), .result = QStringLiteral("İşlem Beklemede")}
        << QStringList{"99.99"};
    // The lines written to BORC carry no surname; the condition has to reach the customer's card.
    QTest::newRow("card's surname") << OperationFilter{.surname = QStringLiteral("Demir")}
                                    << QStringList{"250", "40"};
    QTest::newRow("customer number") << OperationFilter{.customerNumber = QStringLiteral("1")}
                                     << QStringList{"100", "100.004", "99.99"};
    // Longer than the column: nothing can match, and the server is not asked to compare it.
    QTest::newRow("service longer than its column")
        << OperationFilter{.service = QString(71, QLatin1Char('x'))} << QStringList{};
}

void OperationSearch::conditions() {
    QFETCH(OperationFilter, filter);
    QFETCH(QStringList, found);
    DmFixture f;
    addCustomer(f, 1, QStringLiteral("Ayşe"), QStringLiteral("Kaya"));
    addCustomer(f, 2, QStringLiteral("Fatma"), QStringLiteral("Demir"));
    f.inOneUnit([&] {
        addLine(f, {.kartid = 1, .date = QDate(2026, 3, 1), .amount = 100});
        addLine(f, {.kartid = 1, .date = QDate(2026, 3, 1), .amount = 100.004});
        addLine(f, {.kartid = 1,
                    .date = QDate(2026, 3, 2),
                    .amount = 99.99,
                    .currency = QStringLiteral("€"),
                    .result = QStringLiteral("İşlem Beklemede")});
        addLine(f, {.kartid = 2,
                    .date = QDate(2026, 3, 3),
                    .practitioner = QStringLiteral("Çağrı Öztürk"),
                    .amount = 250});
        addLine(f, {.kartid = 2,
                    .date = QDate(2026, 3, 4),
                    .kind = QStringLiteral("Botox"),
                    .amount = 40,
                    .method = QStringLiteral("Kredi Kartı")});
        // A general entry matches every condition but is never listed.
        addLine(f, {.kartid = 0, .date = QDate(2026, 3, 1), .amount = 100});
    });
    // SIRA grows with each inserted line, so the expected amounts are in the order of the addLine
    // calls above.
    QCOMPARE(amountsFound(f, filter, QStringLiteral("b.SIRA")), found);
}

void OperationSearch::opensOnTheCurrentMonth() {
    DmFixture f;
    addMonthLines(f);
    Tfrmdurum screen(*f.dm);
    // Filtrele is not called here: the screen must have filled its list by itself.
    screen.show();
    // Focus is checked further down, which makes sense only once the window is on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    // This month's customer lines only, in customer and date order.
    QCOMPARE(amounts(everyRow(screen, kAmount)), (QStringList{"3", "2", "1"}));
    // 3 + 2 + 1: the lines of the neighbouring months and the general entry are not in the sum.
    QCOMPARE(screen.resultGrid()->summaryValue(QStringLiteral("Tutar")).toDouble(), 6.0);
    QCOMPARE(screen.orderIndex(), 0);
    // The focus is in a child of the date box, so its parent is what is compared with the editor.
    QCOMPARE(QApplication::focusWidget()->parentWidget(), screen.editor(QStringLiteral("TARIH1")));
    QVERIFY(QDir().mkpath(QStringLiteral(SCREENSHOT_DIR)));
    QVERIFY(ui::saveScreenshot(&screen, QStringLiteral(SCREENSHOT_DIR "/Tfrmdurum.png")));
}

void OperationSearch::orders_data() {
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("found");
    // Customer 1 has 4 last month, 3 on the 1st and 2 at month end, followed by customer 2 with 1
    // and 5. Amount 6 is the general entry and appears in none of the orders.
    QTest::newRow("customer number, then date") << 0 << QStringList{"4", "3", "2", "1", "5"};
    QTest::newRow("first name") << 1 << QStringList{"1", "5", "4", "3", "2"};
    QTest::newRow("surname") << 2 << QStringList{"4", "3", "2", "1", "5"};
    // Amounts 3 and 1 share the 1st of the month, so the customer number decides and puts customer
    // 1's line first.
    QTest::newRow("date, then customer number") << 3 << QStringList{"4", "3", "1", "2", "5"};
}

void OperationSearch::orders() {
    QFETCH(int, order);
    QFETCH(QStringList, found);
    DmFixture f;
    addMonthLines(f);
    Tfrmdurum screen(*f.dm);
    screen.setValue(QStringLiteral("TARIH1"), QVariant());
    screen.setValue(QStringLiteral("TARIH2"), QVariant());
    // The order box takes the caption as its value, so the index is translated first.
    screen.setValue(QString::fromLatin1(ui::FilterScreen::kOrderField), orderCaptions().at(order));
    QVERIFY(screen.Filtrele());
    QStringList got = amounts(everyRow(screen, kAmount));
    if (order == 1 || order == 2) { // lines of one name keep no order among themselves
        // The contents are compared as sets, and then the name in the first row shows that the
        // sort was applied: Ayşe leads by first name, Akın by surname.
        QCOMPARE(QSet<QString>(got.begin(), got.end()), QSet<QString>(found.begin(), found.end()));
        const QString firstOf = order == 1 ? QStringLiteral("Ayşe") : QStringLiteral("Akın");
        const int column = order == 1 ? 0 : 1;
        QCOMPARE(
            everyRow(screen, {QStringLiteral("ADI"), QStringLiteral("SOYADI")}).first().at(column).toString(),
            firstOf);
        return;
    }
    QCOMPARE(got, found);
}

void OperationSearch::amountAndEmptyBoxesOnTheScreen() {
    DmFixture f;
    addCustomer(f, 1, QStringLiteral("Ayşe"), QStringLiteral("Kaya"));
    const QDate today = QDate::currentDate();
    f.inOneUnit([&] {
        addLine(f, {.date = today, .amount = 100});
        addLine(f, {.date = today, .amount = 100.001});
        addLine(f, {.date = today, .amount = 100.01});
        addLine(f, {.kartid = 0, .date = today, .amount = 100});
    });
    Tfrmdurum screen(*f.dm);
    // As the same amount at both ends, 100 finds what is shown as 100.00: 100.001 belongs to it
    // and 100.01 does not.
    screen.setValue(QStringLiteral("FIYAT1"), 100.0);
    screen.setValue(QStringLiteral("FIYAT2"), 100.0);
    QVERIFY(screen.Filtrele());
    QCOMPARE(amounts(everyRow(screen, kAmount)), (QStringList{"100", "100.001"}));
    // One end of the range alone adds nothing.
    screen.setValue(QStringLiteral("FIYAT2"), QVariant());
    QVERIFY(screen.Filtrele());
    // The three customer lines; the general entry stays out even without an amount condition.
    QCOMPARE(everyRow(screen, kAmount).size(), 3);
}

void OperationSearch::allLinesInPagesWithoutRepeats() {
    DmFixture f;
    for (int c = 1; c <= 9; ++c)
        addCustomer(f, c, QStringLiteral("Ad%1").arg(c), QStringLiteral("Soyad"));
    const QDate start(2019, 1, 1);
    f.inOneUnit([&] {
        // Nine customers and 37 days give 333 pairs, so from i = 333 on the lines repeat an
        // earlier customer and date. With such ties, a page could repeat or skip lines unless the
        // order also settles them.
        for (int i = 0; i < 520; ++i)
            addLine(f, {.kartid = 1 + i % 9, .date = start.addDays(i % 37), .amount = double(i)});
        addLine(f, {.kartid = 0, .date = start});
    });
    Tfrmdurum screen(*f.dm);
    // A name is filtered on first, so that Hepsi has something to ignore: it must list the lines
    // of all nine customers.
    screen.setValue(QStringLiteral("ADI"), QStringLiteral("Ad3"));
    QVERIFY(screen.Filtrele());
    QVERIFY(screen.Hepsi());
    const QList<QVariantList> rows =
        everyRow(screen, {QStringLiteral("SIRA"), QStringLiteral("UYENO"), QStringLiteral("ISLEMTAR")});
    // The 521st line is the general entry.
    QCOMPARE(rows.size(), 520);
    QSet<qint64> seen;
    for (int i = 0; i < rows.size(); ++i) {
        QVERIFY(!seen.contains(rows.at(i).at(0).toLongLong()));
        seen.insert(rows.at(i).at(0).toLongLong());
        if (i > 0) {
            const auto before =
                std::make_pair(rows.at(i - 1).at(1).toString(), rows.at(i - 1).at(2).toDate());
            const auto now = std::make_pair(rows.at(i).at(1).toString(), rows.at(i).at(2).toDate());
            // Equal pairs are allowed because of the repeats. The numbers are compared as text,
            // which matches their numeric order here as they run from 1 to 9.
            QVERIFY(before <= now);
        }
    }
    QCOMPARE(screen.value(QStringLiteral("ADI")).toString(), QStringLiteral("Ad3")); // the boxes keep it
}

void OperationSearch::everyLayoutRenders() {
    DmFixture f;
    addMonthLines(f);
    Tfrmdurum screen(*f.dm);
    int n = 0;
    for (SearchLayout layout : {SearchLayout::Detail, SearchLayout::ByService, SearchLayout::ByCustomer,
                                SearchLayout::ByPractitioner, SearchLayout::ByKind}) {
        const QString pdf = testsupport::scratchDir() + QStringLiteral("/layout%1.pdf").arg(++n);
        QStringList titles;
        reports::ReportData shown;
        // The previewer stands in for a window and writes a PDF instead. It holds references to
        // variables of this loop pass, so printLayout has to run before the pass ends.
        screen.setPreviewer([&](const reports::ReportTemplate& t, const reports::ReportData& d,
                                const reports::ReportContext& c, QWidget*) {
            titles = t.titleLines;
            shown = d;
            return reports::writePdf(t, d, c, pdf).written;
        });
        QVERIFY(screen.printLayout(layout));
        // Printing uses the lines of the opening month, though the screen was never shown or
        // filtered by hand.
        QCOMPARE(shown.rows.size(), 3); // the month's lines, as the grid shows them
        const QString text = pdftest::text(pdf);
        for (const QString& title : titles)
            QVERIFY2(text.contains(title.trimmed()), qPrintable(title));
        QVERIFY(text.contains(QStringLiteral("Toplam :")));
        // 1 + 2 + 3, written with a decimal comma and the currency.
        QVERIFY(text.contains(QStringLiteral("6,00 TL")));
    }
}

void OperationSearch::customerChoiceFillsItsBoxes() {
    DmFixture f;
    addCustomer(f, 7, QStringLiteral("Gülşen"), QStringLiteral("Ağaoğlu"), QStringLiteral("12345678950"));
    Tfrmdurum screen(*f.dm);
    // Takes the place of the lookup window and returns the chosen card's number, from which the
    // screen fills the four boxes.
    screen.setCustomerChooser([] { return 7; });
    QVERIFY(screen.chooseCustomer());
    QCOMPARE(screen.value(QStringLiteral("UYENO")).toString(), QStringLiteral("7"));
    QCOMPARE(screen.value(QStringLiteral("ADI")).toString(), QStringLiteral("Gülşen"));
    QCOMPARE(screen.value(QStringLiteral("SOYADI")).toString(), QStringLiteral("Ağaoğlu"));
    QCOMPARE(screen.value(QStringLiteral("TCKIMLIKNO")).toString(), QStringLiteral("12345678950"));
    screen.setCustomerChooser([] { return 0; }); // the lookup closed without a choice
    QVERIFY(!screen.chooseCustomer());
    // Closing the lookup must leave the earlier choice in the boxes.
    QCOMPARE(screen.value(QStringLiteral("UYENO")).toString(), QStringLiteral("7"));
}

// The screen is a widget, so this test needs the full QApplication.
QTEST_MAIN(OperationSearch)
#include "tst_operationsearch.moc"
