/*
 * Exercises the customer search dialog against a small seeded database: what it lists, how typed
 * text filters the list, and what is returned when the user chooses or leaves. Some tests build
 * the dialog themselves and inspect its list, label and search box; others go through
 * ChooseCustomer and act on the dialog from a whenShown callback. The expected values are SIRA
 * keys, listed in CARIKODU order, so a mix-up of the two columns shows. The last test adds its own
 * 300 customers and watches the statements that reach the database.
 */
#include "CustomerFixture.h"
#include "customers/CustomerLookup.h"
#include "customers/Tfrmkartarama.h"
#include "tests/ui/Typing.h"
#include "ui/DataGrid.h"
#include "ui/Dataset.h"
#include "ui/DebouncedSearch.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>

namespace {
// SIRA, CARIKODU, ADI, SOYADI, TCKIMLIKNO. CARIKODU order differs from SIRA order on purpose.
const QList<db::Row> kCustomers = {
    {1, 5, "ALİ", "KAYA", "11111111111"},
    {2, 3, "VELİ", "ALİOĞLU", ""},
    {3, 4, "AYŞE", "ALI", ""},
    {4, 9, "Ali", "Demir", ""},
    {5, 1, "FATMA", "YILMAZ", "12345678901"},
    {6, 6, "HASAN", "O'NEIL", ""},
    {7, 7, "YÜZDE", "%50", ""},
    {8, 8, "CAN", "A_B", ""},
    {9, 2, "MEHMET", "AXB", ""},
    {10, 10, "SELİN", "KALİTE", "99912399999"},
};

// An empty TCKIMLIKNO in the table above is stored as NULL, so searches also run over customers
// who have no identity number.
void seed(CustomerFixture& f) {
    for (const db::Row& r : kCustomers)
        f.exec(QStringLiteral(
                   "INSERT INTO KART (SIRA, CARIKODU, ADI, SOYADI, TCKIMLIKNO) VALUES (?, ?, ?, ?, ?)"),
               {r.at(0).toDouble(), r.at(1), r.at(2), r.at(3),
                r.at(4).toString().isEmpty() ? QVariant() : r.at(4)});
}

// Reads the SIRA keys from top to bottom, so a comparison checks the order of the rows as well as
// their presence.
QList<int> listed(const ui::Dataset& list) {
    QList<int> out;
    for (int i = 0; i < list.rowCount(); ++i)
        out.append(int(list.rowKey(i).toDouble()));
    return out;
}

void pressEnter(QWidget* w) {
    QTest::keyClick(w, Qt::Key_Return);
}
} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data is not a test itself: it fills
// the table whose rows feed the slot of the same name.
class CustomerLookup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensOnEveryCustomerInNumberOrder();
    void search_data();
    void search();
    void closingReturnsZero();
    void enterOnEmptyListReturnsZero();
    void enterAfterSearchReturnsFirstMatchInNumberOrder_data();
    void enterAfterSearchReturnsFirstMatchInNumberOrder();
    void doubleClickChoosesTheRow();
    void totalIsCountedOnceTheTypingPauses();
};

void CustomerLookup::opensOnEveryCustomerInNumberOrder() {
    CustomerFixture f;
    seed(f);
    Tfrmkartarama lookup(*f.dm);
    // SIRA 5 has CARIKODU 1, SIRA 9 has 2 and SIRA 2 has 3, hence 5, 9, 2 at the start.
    QCOMPARE(listed(lookup.list()), (QList<int>{5, 9, 2, 3, 1, 6, 7, 8, 4, 10}));
    QCOMPARE(lookup.windowTitle(), QStringLiteral("Kayıt Arama İşlemi"));
    // Zero means no choice; the seeded keys start at 1, so it cannot be confused with a customer.
    QCOMPARE(lookup.chosen(), 0);
}

void CustomerLookup::search_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<int>>("found"); // SIRA in CARIKODU order
    // ALİOĞLU (CARIKODU 3), ALİ (5), Ali (9) and KALİTE (10) match, so the text may stand anywhere
    // in the name or surname.
    QTest::newRow("ali: Turkish case rules, name and surname") << "ali" << QList<int>{2, 1, 4, 10};
    QTest::newRow("ALİ: same as ali") << "ALİ" << QList<int>{2, 1, 4, 10};
    QTest::newRow("ALI: dotless capital is another letter") << "ALI" << QList<int>{3};
    // The digits match at the start of 12345678901 and in the middle of 99912399999.
    QTest::newRow("identity number") << "123" << QList<int>{5, 10};
    QTest::newRow("quote searched literally") << "o'n" << QList<int>{6};
    QTest::newRow("percent searched literally") << "%5" << QList<int>{7};
    // SIRA 9, surname AXB, would be found as well if the underscore stood for any character.
    QTest::newRow("underscore is no wildcard") << "a_b" << QList<int>{8};
    QTest::newRow("40 characters, longer than every column") << QString(40, QLatin1Char('a')) << QList<int>{};
    QTest::newRow("12 digits, longer than the identity number") << "123456789012" << QList<int>{};
    QTest::newRow("an emoji finds nothing") << QStringLiteral("😀") << QList<int>{};
    QTest::newRow("Arabic finds nothing") << QStringLiteral("علي") << QList<int>{};
}

void CustomerLookup::search() {
    QFETCH(QString, typed);
    QFETCH(QList<int>, found);
    CustomerFixture f;
    seed(f);
    Tfrmkartarama lookup(*f.dm);
    typeText(lookup.searchEdit(), typed);
    // Makes sure the box took the keys as typed; otherwise an empty result could come from lost
    // input.
    QCOMPARE(lookup.searchEdit()->text(), typed);
    // The list is filtered after a delay, so the rows are compared once no search is waiting.
    QTRY_VERIFY(!lookup.searchDelay()->isWaiting());
    // Text that no column could hold must give an empty list, not an error message.
    QCOMPARE(f.messages.texts(), QStringList());
    QCOMPARE(listed(lookup.list()), found); // no earlier rows stay on screen
    QCOMPARE(lookup.totalLabel()->text(), QStringLiteral("Toplam : %1").arg(found.size()));
    lookup.searchEdit()->clear();
    // Clearing the box must bring back all ten customers, also after a search that found none.
    QTRY_COMPARE(lookup.list().rowCount(), kCustomers.size());
}

void CustomerLookup::closingReturnsZero() {
    CustomerFixture f;
    seed(f);
    // The callback is set up before ChooseCustomer is called, because that call gives its result
    // only when the dialog is finished.
    whenShown<Tfrmkartarama>([](Tfrmkartarama* d) {
        d->list().moveTo(3); // moving in the list is no choice
        d->reject();
    });
    QCOMPARE(ChooseCustomer(*f.dm), 0);
}

void CustomerLookup::enterOnEmptyListReturnsZero() {
    CustomerFixture f;
    seed(f);
    whenShown<Tfrmkartarama>([](Tfrmkartarama* d) {
        typeText(d->searchEdit(), QStringLiteral("kimseyok"));
        // Enter comes straight after the last key, while the search may still be waiting. The
        // unfiltered list would return 5, so 0 shows that the typed text was taken into account.
        pressEnter(d->searchEdit());
    });
    QCOMPARE(ChooseCustomer(*f.dm), 0);
}

void CustomerLookup::enterAfterSearchReturnsFirstMatchInNumberOrder_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("chosen");
    // The first match by CARIKODU is SIRA 2 (CARIKODU 3), ahead of SIRA 1 (CARIKODU 5).
    QTest::newRow("ali") << "ali" << 2;
    QTest::newRow("123") << "123" << 5;
    QTest::newRow("nothing typed: first customer") << "" << 5;
}

void CustomerLookup::enterAfterSearchReturnsFirstMatchInNumberOrder() {
    QFETCH(QString, typed);
    QFETCH(int, chosen);
    CustomerFixture f;
    seed(f);
    whenShown<Tfrmkartarama>([typed](Tfrmkartarama* d) {
        typeText(d->searchEdit(), typed);
        pressEnter(d->searchEdit());
    });
    QCOMPARE(ChooseCustomer(*f.dm), chosen);
}

void CustomerLookup::doubleClickChoosesTheRow() {
    CustomerFixture f;
    seed(f);
    Tfrmkartarama lookup(*f.dm);
    lookup.show();
    // The click positions come from the view's layout, so the window has to be on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(&lookup));
    QTableView* view = lookup.grid()->view();
    // Rows count from zero: index 2 is the third row, after SIRA 5 and 9.
    const QRect third = view->visualRect(view->model()->index(2, 1));
    // A double-click arrives after the press of its first click.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, third.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, third.center());
    QCOMPARE(lookup.chosen(), 2); // CARIKODU 3
    QCOMPARE(lookup.result(), int(QDialog::Accepted));
}

namespace {
// The counts of customers the database ran, as the units' observer saw them.
QStringList g_counts;
// Keeps only counts over KART; the page reads that run at the same time are ignored.
void noteCounts(const QString& sql, qint64, bool) {
    if (sql.startsWith(QLatin1String("SELECT COUNT(*) FROM \"KART\"")))
        g_counts.append(sql);
}
} // namespace

// A list longer than its first page is counted by the database off the window's thread: not at
// each key typed (every count is a pass over every customer), only once the typing pauses, for the
// text typed last; while it is counted no total is shown.
void CustomerLookup::totalIsCountedOnceTheTypingPauses() {
    // Every third customer is ALİ, so 300 rows give 100 ALİ and 200 AYŞE, both longer than a page
    // of 100.
    CustomerFixture f;
    for (int i = 1; i <= 300; ++i)
        f.addCustomer(i, i % 3 ? QStringLiteral("AYŞE") : QStringLiteral("ALİ"), QStringLiteral("DEMİR"));
    Tfrmkartarama lookup(*f.dm);
    // The opening count has to finish before the observer is set, or it would be recorded with the
    // counts under test.
    QTRY_COMPARE(lookup.totalLabel()->text(), QStringLiteral("Toplam : 300"));
    g_counts.clear();
    db::setStatementObserver(&noteCounts);
    for (const QString& key : {QStringLiteral("a"), QStringLiteral("y"), QStringLiteral("ş")}) {
        typeText(lookup.searchEdit(), key);
        QTest::qWait(100); // a typist's pace: each key's first page is shown
        // The total of the previous text must not stay beside the new rows.
        QCOMPARE(lookup.totalLabel()->text(), QString());
    }
    QCOMPARE(lookup.list().rowCount(), 100); // the first page of the 200 AYŞE
    QVERIFY(g_counts.isEmpty());
    QTRY_COMPARE(lookup.totalLabel()->text(), QStringLiteral("Toplam : 200"));
    db::setStatementObserver(nullptr);
    // Three keys lead to one count, the one for the complete text.
    QCOMPARE(g_counts.size(), 1);
    QVERIFY(f.messages.texts().isEmpty());
}

// The dialog needs the widget application that QTEST_MAIN creates. The moc output is included
// below because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(CustomerLookup)
#include "tst_customerlookup.moc"
