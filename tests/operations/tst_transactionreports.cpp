/*
 * Tests the transaction lists from the database up to the printed page. The list tests fill a
 * database through DmFixture, open Tfrmaramaekrani in one report mode, run RaporAl and check what
 * the screen handed to its preview. screenOf puts a recorder in place of the preview, which copies
 * template and rows into a Shown, so titles and amounts can be checked without a preview window.
 * Some tests also write the recorded report to a PDF and read its text back. The mode sits in the
 * shared data module, so mode, lines and box values must be in place before RaporAl runs.
 */
#include "LineFixture.h"
#include "operations/FilterBoxes.h"
#include "operations/OperationStore.h"
#include "operations/Tfrmaramaekrani.h"
#include "operations/TurnoverChart.h"
#include "reports/ReportRenderer.h"
#include "tests/reports/PdfText.h"
#include "tools/DemoData.h"
#include "ui/DateEdit.h"
#include "ui/Screenshot.h"

#include <QDir>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace operations;
using testsupport::RecordingMessages;

namespace {
// What the last preview received. The count starts at 0, so a refused report (0 previews) can be
// told from a report that was shown once.
struct Shown {
    int count = 0;
    reports::ReportTemplate report;
    reports::ReportData data;
};

// Opens the screen of a mode with a recorder for its preview.
std::unique_ptr<Tfrmaramaekrani> screenOf(DmFixture& f, int mode, Shown& shown) {
    // The constructor gets the data module and no mode of its own, so the mode is written there
    // first. A screen built earlier on the same fixture shares that module and sees the new mode
    // too.
    f.dm->ReportMode = mode;
    auto screen = std::make_unique<Tfrmaramaekrani>(*f.dm);
    // The recorder keeps a reference to the caller's Shown, which must therefore outlive every
    // RaporAl of this screen. The tests declare the Shown before the screen for that reason.
    screen->setPreviewer([&shown](const reports::ReportTemplate& t, const reports::ReportData& d,
                                  const reports::ReportContext&, QWidget*) {
        ++shown.count;
        // Template and rows are copied because the arguments are references that need not last
        // beyond this call. Several tests read them after the screen itself is destroyed.
        shown.report = t;
        shown.data = d;
        // The return value true tells the screen that the preview took place; the monthly list
        // test then finds the dialog accepted.
        return true;
    });
    return screen;
}

// Adds up one column over all rows. The column must exist in the data, since at() does not accept
// the index of a column that was not found. Null values count as 0, and no rows give 0.
double sumOf(const reports::ReportData& data, const char* column) {
    const int at = data.indexOf(QString::fromLatin1(column));
    double sum = 0;
    for (const QVariantList& row : data.rows)
        sum += row.at(at).toDouble();
    return sum;
}

// Returns one column as texts in row order, so a comparison checks the sorting as well as the
// values. A null value becomes an empty text, and the number 3 becomes "3".
QStringList valuesOf(const reports::ReportData& data, const char* column) {
    const int at = data.indexOf(QString::fromLatin1(column));
    QStringList out;
    for (const QVariantList& row : data.rows)
        out << row.at(at).toString();
    return out;
}
} // namespace

// Qt Test runs a slot ending in _data first and then calls the slot of the same name once for each
// of its rows. The tests that need a database build their own DmFixture, so they do not depend on
// each other's lines or on their order.
class TransactionReports : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lastDayOfMonth_data();
    void lastDayOfMonth();
    void opensOnTheDefaultDates();
    void list8FromJanuary2011ToTheEndOfTheMonth();
    void emptyPractitionerLeftOutOfList6CountedInList8();
    void cardConditionsNarrowTheTotals_data();
    void cardConditionsNarrowTheTotals();
    void list6PrintsTheRangeAndTheCount();
    void list7GroupsMonthsThenPractitioners();
    void list1FollowsTheChosenOrder_data();
    void list1FollowsTheChosenOrder();
    void refusedBoxesShowNothing();
    void everyModeRendersOnSeededData();
    void chartMonthsEqualTheMonthlyList();
};

void TransactionReports::lastDayOfMonth_data() {
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QDate>("last");
    QTest::newRow("March") << QDate(2026, 3, 14) << QDate(2026, 3, 31);
    // December is the case where the following month lies in the next year: 1 December 2026 must
    // still give 31 December 2026.
    QTest::newRow("December rolls over") << QDate(2026, 12, 1) << QDate(2026, 12, 31);
    // 2028 is a leap year, so 3 February leads to the 29th. The next row starts on the last day of
    // a common February and must stay there.
    QTest::newRow("leap February") << QDate(2028, 2, 3) << QDate(2028, 2, 29);
    QTest::newRow("February") << QDate(2027, 2, 28) << QDate(2027, 2, 28);
}

void TransactionReports::lastDayOfMonth() {
    QFETCH(QDate, day);
    QFETCH(QDate, last);
    // The namespace has to be written out: inside this class the plain name finds the test slot,
    // which takes no arguments and hides the function under test.
    QCOMPARE(operations::lastDayOfMonth(day), last);
}

void TransactionReports::opensOnTheDefaultDates() {
    DmFixture f;
    // The practitioner is stored before the screen is built, because the box is read straight
    // after the construction and must already list the name at index 1.
    f.exec(QStringLiteral("INSERT INTO DOKTORTANIM (SIRA, AD) VALUES (1, 'Şule Yıldırım')"));
    Shown shown;
    auto screen = screenOf(f, 1, shown);
    QCOMPARE(screen->boxes()->fromDate()->text(), QStringLiteral("01.01.2011"));
    QCOMPARE(screen->boxes()->toDate()->typed().date, operations::lastDayOfMonth(QDate::currentDate()));
    QCOMPARE(screen->boxes()->order()->currentIndex(), 0);
    QCOMPARE(screen->boxes()->practitioner()->itemText(1), QStringLiteral("Şule Yıldırım"));
    // The screen is not shown in this test, so isVisible() would be false for any button.
    // isVisibleTo() asks whether the button would appear once its screen does, which tells mode 1
    // from mode 8.
    QVERIFY(!screen->chartButton()->isVisibleTo(screen.get()));
    auto monthly = screenOf(f, 8, shown);
    QVERIFY(monthly->chartButton()->isVisibleTo(monthly.get()));
}

void TransactionReports::list8FromJanuary2011ToTheEndOfTheMonth() {
    DmFixture f;
    addCustomer(f, 1, QStringLiteral("Ayşe"), QStringLiteral("Kaya"));
    const QDate today = QDate::currentDate();
    const QDate monthEnd = operations::lastDayOfMonth(today);
    // Each amount is a different power of ten, with a 5 for the line without a month. The total
    // therefore shows which lines were counted, even when today happens to be the last day of the
    // month.
    f.inOneUnit([&] {
        addLine(f, {.date = QDate(2010, 12, 31), .amount = 1});       // before the range
        addLine(f, {.date = QDate(2011, 1, 1), .amount = 10});        // its first day
        addLine(f, {.date = today, .amount = 100});                   // today
        addLine(f, {.date = monthEnd, .amount = 1000});               // its last day
        addLine(f, {.date = monthEnd.addDays(1), .amount = 10000});   // the next month
        addLine(f, {.kartid = 0, .date = today, .amount = 100000});   // a general entry
        addLine(f, {.date = today, .amount = 5, .withMonth = false}); // a session without its month yet
    });
    Shown shown;
    auto screen = screenOf(f, 8, shown);
    screen->RaporAl();
    QCOMPARE(shown.count, 1);
    // The default range runs from 01.01.2011 to the end of this month: 10 + 100 + 1000 + 5 = 1115.
    // The 1 of 2010, the 10000 of next month and the 100000 of the general entry stay out.
    QCOMPARE(sumOf(shown.data, "TUTAR"), 1115.0);
    QCOMPARE(shown.report.titleLines, (QStringList{"AYLIK UYGULANAN", "İŞLEM TOPLAMI"}));
    // The lines without a month form a group of their own, without a month name.
    QVERIFY(valuesOf(shown.data, "AYBASLIK").contains(QString()));
    // contains() compares whole texts, so the two blanks after "Ayı" are part of what the caption
    // must hold.
    QVERIFY(valuesOf(shown.data, "AYBASLIK")
                .contains(rules::monthName(today.month()) + QStringLiteral(" Ayı  ")));
    // A report that was shown closes the dialog as accepted. refusedBoxesShowNothing covers the
    // opposite case, where the result stays 0.
    QCOMPARE(screen->result(), int(QDialog::Accepted));
}

void TransactionReports::emptyPractitionerLeftOutOfList6CountedInList8() {
    DmFixture f;
    addCustomer(f, 1, QStringLiteral("Ayşe"), QStringLiteral("Kaya"));
    // One line has the fixture's default practitioner, one a null and one an empty text. The
    // database can hold null and empty text as two different values, so both are tried.
    f.inOneUnit([&] {
        addLine(f, {.amount = 100});
        addLine(f, {.practitioner = QVariant(), .amount = 20});
        addLine(f, {.practitioner = QString(""), .amount = 3});
    });
    Shown six;
    // The screen is a temporary that is gone at the end of this statement; the copies in the Shown
    // stay valid.
    screenOf(f, 6, six)->RaporAl();
    QCOMPARE(sumOf(six.data, "TUTAR"), 100.0);
    QCOMPARE(valuesOf(six.data, "PERSONEL"), QStringList{"Şule Yıldırım"});
    Shown eight;
    screenOf(f, 8, eight)->RaporAl();
    // The monthly list counts all three lines, 100 + 20 + 3 = 123, where the list by practitioner
    // stopped at 100. Adding up SAYI gives 3 however the lines are spread over groups.
    QCOMPARE(sumOf(eight.data, "TUTAR"), 123.0);
    QCOMPARE(sumOf(eight.data, "SAYI"), 3.0);
}

// Customer 1 has a line of 100 and customer 2 one of 20, so the total names the customer that was
// found. A condition without effect would show as 120.
void TransactionReports::cardConditionsNarrowTheTotals_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("total");
    QTest::newRow("list 6 by first name") << 6 << "name"
                                          << "Ayşe" << 100.0;
    QTest::newRow("list 8 by surname") << 8 << "surname"
                                       << "Demir" << 20.0;
    QTest::newRow("list 8 by identity number") << 8 << "identityNumber"
                                               << "12345678950" << 100.0;
    QTest::newRow("list 6 by customer number") << 6 << "customerNumber"
                                               << "2" << 20.0;
    QTest::newRow("list 1 by first name") << 1 << "name"
                                          << "Fatma" << 20.0;
}

void TransactionReports::cardConditionsNarrowTheTotals() {
    QFETCH(int, mode);
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(double, total);
    DmFixture f;
    addCustomer(f, 1, QStringLiteral("Ayşe"), QStringLiteral("Kaya"), QStringLiteral("12345678950"));
    addCustomer(f, 2, QStringLiteral("Fatma"), QStringLiteral("Demir"));
    f.inOneUnit([&] {
        addLine(f, {.kartid = 1, .amount = 100});
        addLine(f, {.kartid = 2, .amount = 20});
    });
    Shown shown;
    auto screen = screenOf(f, mode, shown);
    // The box column holds the object name of the edit. findChild gives null when no QLineEdit
    // carries that name, so a renamed box fails at the check below and not in setText.
    auto* edit = screen->findChild<QLineEdit*>(box);
    QVERIFY(edit);
    edit->setText(text);
    screen->RaporAl();
    QCOMPARE(shown.count, 1);
    QCOMPARE(sumOf(shown.data, "TUTAR"), total);
}

void TransactionReports::list6PrintsTheRangeAndTheCount() {
    DmFixture f;
    addCustomer(f, 1, QStringLiteral("Ayşe"), QStringLiteral("Kaya"));
    f.inOneUnit([&] {
        addLine(f, {.service = QStringLiteral("Bacak"), .amount = 100});
        addLine(f, {.service = QStringLiteral("Bacak"), .amount = 50});
        addLine(
            f,
            {.practitioner = QStringLiteral("Çağrı Öztürk"), .service = QStringLiteral("Yüz"), .amount = 30});
    });
    Shown shown;
    auto screen = screenOf(f, 6, shown);
    // The lines are added without a date and take the fixture's default one. The counts below hold
    // as long as that default lies in March 2026.
    screen->boxes()->fromDate()->setDate(QDate(2026, 3, 1));
    screen->boxes()->toDate()->setDate(QDate(2026, 3, 31));
    screen->RaporAl();
    QCOMPARE(shown.report.titleLines,
             (QStringList{"UYGULAYAN PERSONELE GÖRE ", "TOPLAM İŞLEM LİSTESİ", "01.03.2026 - 31.03.2026"}));
    // One row per practitioner, in name order: the one with a single line of 30 comes first, then
    // the one with two lines, 100 + 50.
    QCOMPARE(valuesOf(shown.data, "SAYI"), (QStringList{"1", "2"}));
    const QString pdf = testsupport::scratchDir() + QStringLiteral("/list6.pdf");
    QVERIFY(reports::writePdf(shown.report, shown.data, {}, pdf).written);
    const QString text = pdftest::text(pdf);
    // The texts follow from the three lines: 1 + 2 = 3 for the count, 100 + 50 = 150 for the
    // second practitioner and 30 + 150 = 180 for the whole list.
    for (const char* expected : {"Uygulayan Kişi : Çağrı Öztürk", "Uygulayan Kişi : Şule Yıldırım",
                                 "3 Adet İşlem", "180,00 TL", "150,00 TL"})
        QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
}

void TransactionReports::list7GroupsMonthsThenPractitioners() {
    DmFixture f;
    addCustomer(f, 1, QStringLiteral("Ayşe"), QStringLiteral("Kaya"));
    // The lines go in out of order, so the expected sequence can come from the list's own sorting
    // and not from the order of insertion.
    f.inOneUnit([&] {
        addLine(f, {.date = QDate(2026, 2, 20), .practitioner = QStringLiteral("Çağrı Öztürk")});
        addLine(f, {.date = QDate(2026, 2, 3)});
        addLine(f, {.date = QDate(2026, 1, 9), .practitioner = QStringLiteral("Çağrı Öztürk")});
        addLine(f, {.date = QDate(2026, 2, 1), .practitioner = QStringLiteral("Çağrı Öztürk")});
    });
    Shown shown;
    screenOf(f, 7, shown)->RaporAl();
    QCOMPARE(shown.report.titleLines, (QStringList{"UYGULAYAN PERSONELE GÖRE ", "İŞLEM DETAY LİSTESİ"}));
    const reports::Table* table = shown.report.firstTable();
    QVERIFY(table);
    // The groups are nested from the outside in: index 0 is the outer one, index 1 the
    // practitioner within it.
    QCOMPARE(table->groups.size(), 2);
    QCOMPARE(table->groups.at(1).headerText, QStringLiteral("Uygulayan Personel : "));
    QStringList dates;
    for (const QString& d : valuesOf(shown.data, "ISLEMTAR"))
        dates << QDate::fromString(d, Qt::ISODate).toString(QStringLiteral("dd.MM"));
    // January comes first. Within February the practitioner decides before the date, so 20.02 of
    // the first practitioner precedes 03.02 of the second; sorting by date alone would give 01.02,
    // 03.02, 20.02.
    QCOMPARE(dates, (QStringList{"09.01", "01.02", "20.02", "03.02"}));
}

void TransactionReports::list1FollowsTheChosenOrder_data() {
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("amounts");
    QTest::newRow("customer number, then date") << 0 << QStringList{"3", "1", "2"};
    QTest::newRow("first name") << 1 << QStringList{"2", "3", "1"};
    QTest::newRow("surname") << 2 << QStringList{"3", "1", "2"};
    QTest::newRow("date, then customer number") << 3 << QStringList{"3", "2", "1"};
}

void TransactionReports::list1FollowsTheChosenOrder() {
    QFETCH(int, order);
    QFETCH(QStringList, amounts);
    DmFixture f;
    addCustomer(f, 1, QStringLiteral("Zeynep"), QStringLiteral("Akın"));
    addCustomer(f, 2, QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"));
    f.inOneUnit([&] {
        addLine(f, {.kartid = 1, .date = QDate(2026, 3, 9), .amount = 1});
        addLine(f, {.kartid = 2, .date = QDate(2026, 3, 2), .amount = 2});
        addLine(f, {.kartid = 1, .date = QDate(2026, 3, 1), .amount = 3});
    });
    Shown shown;
    auto screen = screenOf(f, 1, shown);
    // The index of the order box is the test value itself, so the entries of that box must keep
    // their positions.
    screen->boxes()->order()->setCurrentIndex(order);
    screen->RaporAl();
    QCOMPARE(valuesOf(shown.data, "TUTAR"), amounts);
}

void TransactionReports::refusedBoxesShowNothing() {
    DmFixture f;
    addCustomer(f, 1, QStringLiteral("Ayşe"), QStringLiteral("Kaya"));
    // One line exists, so an empty list cannot be the reason why no preview appears.
    addLine(f, {});
    Shown shown;
    auto screen = screenOf(f, 1, shown);
    // The text has a dot before its decimals, while the printed lists use a comma, as in 180,00
    // TL. The refusal must give one warning and leave the screen open for a correction.
    screen->boxes()->amountFrom()->setText(QStringLiteral("99.99"));
    screen->boxes()->amountTo()->setText(QStringLiteral("200"));
    screen->RaporAl();
    QCOMPARE(shown.count, 0);
    QCOMPARE(f.messages.texts(RecordingMessages::Kind::Warning).size(), 1);
    QCOMPARE(screen->boxes()->amountFrom()->text(), QStringLiteral("99.99")); // kept as typed
    QCOMPARE(screen->result(), 0);                                            // still open
}

void TransactionReports::everyModeRendersOnSeededData() {
    DmFixture f;
    tools::DemoOptions options;
    options.customers = 60;
    tools::DemoSummary summary;
    const db::Outcome seeded = tools::fillDemoData(f.dm->database(), options, &summary);
    QVERIFY2(seeded, qPrintable(seeded.serverError));
    for (int mode = kFirstTransactionList; mode <= kLastTransactionList; ++mode) {
        // A new recorder for each mode keeps the expected count at 1 in every pass; the seeded
        // database is shared by all passes.
        Shown shown;
        screenOf(f, mode, shown)->RaporAl();
        QVERIFY2(shown.count == 1, qPrintable(QString::number(mode)));
        const QString pdf = testsupport::scratchDir() + QStringLiteral("/mode%1.pdf").arg(mode);
        const reports::PdfResult written = reports::writePdf(shown.report, shown.data, {}, pdf);
        QVERIFY2(written.written, qPrintable(written.error));
        const QString text = pdftest::text(pdf);
        // Some titles end in a blank, such as the first line of list 6. It is trimmed because the
        // text read back from a PDF need not keep it.
        for (const QString& title : shown.report.titleLines)
            QVERIFY2(text.contains(title.trimmed()),
                     qPrintable(QStringLiteral("%1: %2").arg(mode).arg(title)));
        QVERIFY2(text.contains(QStringLiteral("Toplam :")), qPrintable(QString::number(mode)));
    }
}

void TransactionReports::chartMonthsEqualTheMonthlyList() {
    DmFixture f;
    tools::DemoOptions options;
    options.customers = 80;
    tools::DemoSummary summary;
    const db::Outcome seeded = tools::fillDemoData(f.dm->database(), options, &summary);
    QVERIFY2(seeded, qPrintable(seeded.serverError));
    // The year before the current one is complete, so all its months can hold lines. The chart
    // reads it as its current series and the year before it as the previous one.
    const int year = QDate::currentDate().year() - 1;
    Turnover chart;
    QVERIFY(readTurnover(f.dm->database(), TurnoverBy::Month, year, &chart));
    QCOMPARE(chart.categories.size(), 12);
    for (int y : {year, year - 1}) {
        Shown shown;
        auto screen = screenOf(f, 8, shown);
        screen->boxes()->fromDate()->setDate(QDate(y, 1, 1));
        screen->boxes()->toDate()->setDate(QDate(y, 12, 31));
        screen->RaporAl();
        QCOMPARE(shown.count, 1);
        // Twelve sums, January at index 0. The month number in MAY runs from 1, hence the minus
        // one below; rows whose month is null or 0 are passed over, as they belong to no month.
        QList<double> months(12, 0);
        const int may = shown.data.indexOf(QStringLiteral("MAY"));
        const int amount = shown.data.indexOf(QStringLiteral("TUTAR"));
        for (const QVariantList& row : shown.data.rows)
            if (row.at(may).toInt() >= 1)
                months[row.at(may).toInt() - 1] += row.at(amount).toDouble();
        const QList<double>& charted = y == year ? chart.current : chart.previous;
        double total = 0;
        for (int m = 0; m < 12; ++m) {
            // List and chart add the same amounts separately in floating point, so a difference
            // below half of the second decimal is accepted. The message names month and year, for
            // example 5/2024.
            QVERIFY2(qAbs(charted.at(m) - months.at(m)) < 0.005,
                     qPrintable(QStringLiteral("%1/%2").arg(m + 1).arg(y)));
            total += months.at(m);
        }
        // Without this check two empty results would agree month by month and the test would pass
        // on no data.
        QVERIFY(total > 0);
    }
    // The window shows the same three series and saves them as a PDF of three pages.
    TurnoverChartWindow window(*f.dm, year);
    QCOMPARE(window.turnover(TurnoverBy::Month).current, chart.current);
    QVERIFY(!window.turnover(TurnoverBy::Practitioner).categories.isEmpty());
    const QString pdf = testsupport::scratchDir() + QStringLiteral("/chart.pdf");
    QVERIFY(window.writePdf(pdf));
    QCOMPARE(pdftest::pages(pdf), 3);
    QVERIFY(pdftest::text(pdf).contains(QStringLiteral("Aylara Göre Ciro")));
    // The folder must exist before a picture can be saved into it; mkpath also succeeds when it is
    // already there. SCREENSHOT_DIR has to be a string literal, because the file names are joined
    // to it at compile time.
    QVERIFY(QDir().mkpath(QStringLiteral(SCREENSHOT_DIR)));
    QVERIFY(ui::saveScreenshot(&window, QStringLiteral(SCREENSHOT_DIR "/TurnoverChartWindow.png")));
    Shown shown;
    auto screen = screenOf(f, 8, shown);
    QVERIFY(ui::saveScreenshot(screen.get(), QStringLiteral(SCREENSHOT_DIR "/Tfrmaramaekrani.png")));
}

// The Q_OBJECT class is defined in a source file, so its moc code is included here at the end,
// where the class is already complete.
QTEST_MAIN(TransactionReports)
#include "tst_transactionreports.moc"
