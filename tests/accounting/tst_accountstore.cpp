/*
 * Checks the arithmetic of firm accounts, ledgers and the day end against rows whose sums are
 * known beforehand. The database tests fill an AccountFixture, run the store functions on its
 * database and compare what is read back; many then print a report from that data and search its
 * text for the amounts. Rows on and just outside a period's edges, deleted items and a missing
 * customer card fix which rows count. The ledger and day-end tests put the same rows through more
 * than one reader or report, so that figures which should agree cannot drift apart unnoticed.
 */
#include "accounting/AccountStore.h"
#include "accounting/AccountingReports.h"
#include "accounting/LedgerStore.h"
#include "tests/accounting/AccountFixture.h"
#include "ui/Formats.h"

#include <QtTest>

using namespace accounting;

namespace {
// The expected texts hold Turkish letters, so the literals are decoded as UTF-8 explicitly. This
// source has to stay saved as UTF-8 for the comparisons to hold.
QString s(const char* text) {
    return QString::fromUtf8(text);
}
// The period is a whole year with both ends counted. Tests place rows on these dates and one day
// outside them, so changing either constant moves those edge cases.
const QDate kFrom(2024, 1, 1);
const QDate kTo(2024, 12, 31);

// The condition the list screens' filled fields give.
ui::Condition filter(const QVariantMap& fields) {
    // A field missing from the map comes back as an invalid QVariant, which stands for a field
    // left empty on the screen. That is how filter({}) gives a condition that lets every year
    // through.
    return ui::filterCondition(entryFilterConditions(), [&](const QString& f) { return fields.value(f); });
}
} // namespace

// QtTest runs the private slots, so a new test must be declared among them. A slot ending in _data
// runs before its namesake, which is then called once for each row added; the column names and
// types there must match the QFETCH lines of the test.
class tst_accountstore : public QObject {
    Q_OBJECT
private slots:
    void generalEntryAmount_data();
    void generalEntryAmount();
    void remainderRoundsOnce_data();
    void remainderRoundsOnce();
    void accountBalance_data();
    void accountBalance();
    void renameKeepsBalanceAndPayments();
    void balanceListKeepsPrecisionPerWorkstation();
    void balanceListWithoutFirms();
    void statementPrintsFirmDebtsAndPayments();
    void ledgersAgree_data();
    void ledgersAgree();
    void entryLists();
    void dayEndAgreesWithCashBook();
};

void tst_accountstore::generalEntryAmount_data() {
    QTest::addColumn<QVariant>("price");
    QTest::addColumn<QVariant>("vat");
    QTest::addColumn<QVariant>("discount");
    QTest::addColumn<double>("amount");
    // Both percentages are taken from the bare price: 200 + 36 - 16 = 220. Taking the discount
    // from the price with VAT would give 236 - 18.88 = 217.12 instead.
    QTest::newRow("200 / 18 / 8") << QVariant(200) << QVariant(18) << QVariant(8) << 220.0;
    QTest::newRow("no percents") << QVariant(99.5) << QVariant(0) << QVariant(0) << 99.5;
    QTest::newRow("discount above VAT") << QVariant(100) << QVariant(8) << QVariant(18) << 90.0;
    // Unset variants count as 0, so an entry without price or percentages gives 0.
    QTest::newRow("empty values") << QVariant() << QVariant() << QVariant() << 0.0;
    // A percentage is made whole before it is applied: 18.5 becomes 18, the even neighbour, and
    // the amount is 118, not 118.5 or 119.
    QTest::newRow("half percent to the even") << QVariant(100) << QVariant(18.5) << QVariant(0) << 118.0;
}

void tst_accountstore::generalEntryAmount() {
    QFETCH(QVariant, price);
    QFETCH(QVariant, vat);
    QFETCH(QVariant, discount);
    QFETCH(double, amount);
    QCOMPARE(GeneralEntryAmount(price, vat, discount), amount);
}

void tst_accountstore::remainderRoundsOnce_data() {
    QTest::addColumn<double>("debt");
    QTest::addColumn<double>("paid");
    QTest::addColumn<QString>("shown");
    // In binary floating point 0.1 + 0.2 is slightly more than 0.3, so the difference is a tiny
    // negative number. It has to print without a minus sign.
    QTest::newRow("float residue is zero") << 0.3 << (0.1 + 0.2) << s("0,00 TL");
    // The difference is -0.0001, which rounds to zero and must lose its sign, while the -0.01 of
    // the next row must keep it.
    QTest::newRow("a hundredth of a kuruş below zero") << 10.0 << 10.0001 << s("0,00 TL");
    QTest::newRow("a real kuruş owed") << 10.0 << 10.01 << s("-0,01 TL");
    QTest::newRow("large amounts") << 1234567.89 << 0.0 << s("1.234.567,89 TL");
}

void tst_accountstore::remainderRoundsOnce() {
    QFETCH(double, debt);
    QFETCH(double, paid);
    QFETCH(QString, shown);
    const AccountTotals t{debt, paid};
    QCOMPARE(ui::formatMoney(t.remaining()), shown);
    // With 0 in the middle, the ledger's remainder comes down to the first value less the third,
    // the same debt less paid as above. Both types must therefore print the same text.
    const LedgerTotals l{debt, 0.0, paid};
    QCOMPARE(ui::formatMoney(l.remaining()), shown);
}

void tst_accountstore::accountBalance_data() {
    QTest::addColumn<QStringList>("rows"); // kind:amount[:grup[:carino]]
    QTest::addColumn<double>("debt");
    QTest::addColumn<double>("paid");
    QTest::newRow("no lines, no entries") << QStringList() << 0.0 << 0.0;
    QTest::newRow("150 / 30 / 120") << QStringList{"debt:100", "debt:50", "expense:30:Alfa Ltd:1"} << 150.0
                                    << 30.0;
    // Both kinds of general entry add to the paid side: 30 + 20 = 50. The income entry does not
    // lower it.
    QTest::newRow("an income entry counts as paid")
        << QStringList{"debt:100", "expense:30:Alfa Ltd:1", "income:20:Alfa Ltd:1"} << 100.0 << 50.0;
    // The closing colon matters: split keeps the empty last part, so p.at(3) exists and the entry
    // is stored with an empty firm number. Its title alone then ties it to the firm.
    QTest::newRow("an entry without number counts by title")
        << QStringList{"debt:100", "expense:30:Alfa Ltd:"} << 100.0 << 30.0;
    // A firm number on the entry outranks its title. The 30 carries number 2 and is left out
    // although the title matches, so only the 5 is paid.
    QTest::newRow("another firm's entry under the same title")
        << QStringList{"debt:100", "expense:30:Alfa Ltd:2", "expense:5:Alfa Ltd:1"} << 100.0 << 5.0;
    QTest::newRow("another firm's debt") << QStringList{"debt:100", "otherdebt:70"} << 100.0 << 0.0;
    // The line matches the firm in both title and number, yet belongs to a customer card, so it
    // must add neither debt nor payment.
    QTest::newRow("a customer line with the same title")
        << QStringList{"customer:40:Alfa Ltd:1"} << 0.0 << 0.0;
}

void tst_accountstore::accountBalance() {
    QFETCH(QStringList, rows);
    QFETCH(double, debt);
    QFETCH(double, paid);
    AccountFixture f;
    f.firm(1, s("Alfa Ltd"));
    f.firm(2, s("Beta AŞ"));
    // One counter numbers the entries and customer lines of a data row, so each gets its own SIRA.
    // Debts are added without it.
    int sira = 0;
    for (const QString& r : rows) {
        const QStringList p = r.split(u':');
        const double amount = p.at(1).toDouble();
        // The debt kinds have only two parts, so p.at(2) and p.at(3) may be read only in the other
        // branches. A kind not named here falls through to the customer line insert.
        if (p.at(0) == "debt")
            f.debt(1, amount);
        else if (p.at(0) == "otherdebt")
            f.debt(2, amount);
        else if (p.at(0) == "expense")
            f.expense(++sira, amount, kFrom, p.at(2), p.at(3));
        else if (p.at(0) == "income")
            f.income(++sira, amount, kFrom, p.at(2), p.at(3));
        else
            f.exec(s("INSERT INTO BORC (SIRA, KARTID, TUTAR, GRUP, CARINO) VALUES (?, 7, ?, ?, ?)"),
                   {++sira, amount, p.at(2), p.at(3)});
    }
    AccountTotals t;
    // The firm is given by number and by title because entries are matched both ways: by number
    // where they have one, otherwise by title.
    QVERIFY(AccountBalance(f.dm->database(), 1.0, s("Alfa Ltd"), &t));
    QCOMPARE(t.debt, debt);
    QCOMPARE(t.paid, paid);
    QCOMPARE(t.remaining(), debt - paid);
}

void tst_accountstore::renameKeepsBalanceAndPayments() {
    AccountFixture f;
    f.firm(1, s("Alfa Ltd"));
    f.debt(1, 100);
    f.expense(1, 30, kFrom, s("Alfa Ltd"), s("1"));
    f.expense(2, 10, kFrom, s("Alfa Ltd"), {}); // an older entry: by title only
    // Only the firm's record changes. The entries keep the old title in their own rows, which is
    // what separates the numbered entry from the older one below.
    f.exec(s("UPDATE CARI SET UNVANI = 'Alfa Limited' WHERE BLRSKODU = 1"));

    AccountTotals t;
    QVERIFY(AccountBalance(f.dm->database(), 1.0, s("Alfa Limited"), &t));
    QCOMPARE(t.paid, 30.0); // the numbered entry follows the firm; the older one kept its title
    Statement st;
    QVERIFY(readStatement(f.dm->database(), 1.0, &st));
    // The statement must pick its payments by the same rule as the balance: one payment of 30,
    // leaving 100 - 30 = 70.
    QCOMPARE(st.payments.rows.size(), 1);
    QCOMPARE(st.totals.remaining(), 70.0);
}

void tst_accountstore::balanceListKeepsPrecisionPerWorkstation() {
    AccountFixture f;
    f.firm(1, s("Alfa Ltd"));
    f.firm(2, s("Beta AŞ"));
    // Nine significant digits are more than single precision can hold. The kuruş survives only if
    // the amounts stay double through the work table and back: 1234567.89 - 0.01 = 1234567.88.
    f.debt(1, 1234567.89);
    f.expense(1, 0.01, kFrom, s("Alfa Ltd"), s("1"));
    const ui::WorkTable mine = balanceListTable(f.dm->database(), s("masa-1"));
    const ui::WorkTable other = balanceListTable(f.dm->database(), s("masa-2"));
    // The other workstation's list is built before the second firm gets its debt of 5. Its list
    // must go on showing 0 for that firm after this workstation builds its own, so the order of
    // these steps carries the test.
    QVERIFY(RebuildAccountBalanceList(other));
    f.debt(2, 5);
    int count = 0;
    QVERIFY(RebuildAccountBalanceList(mine, {}, &count));
    QCOMPARE(count, 2);
    QVERIFY(RebuildAccountBalanceList(mine)); // a second build replaces the first

    reports::ReportData rows;
    QVERIFY(readBalanceList(mine, &rows));
    // Two rows after two builds show that the table is emptied first; otherwise there would be
    // four.
    QCOMPARE(rows.rows.size(), 2);
    const QVariantList alfa = rows.rows.first();
    QCOMPARE(alfa.at(rows.indexOf("BORC")).toDouble(), 1234567.89);
    QCOMPARE(alfa.at(rows.indexOf("ODENEN")).toDouble(), 0.01);
    QCOMPARE(ui::formatMoney(alfa.at(rows.indexOf("KALAN")).toDouble()), s("1.234.567,88 TL"));
    // The other workstation's list still shows what it built.
    reports::ReportData theirs;
    QVERIFY(readBalanceList(other, &theirs));
    QCOMPARE(theirs.rows.size(), 2);
    QCOMPARE(theirs.rows.at(1).at(theirs.indexOf("BORC")).toDouble(), 0.0);

    const QString text = f.printed(balanceListReport(rows));
    QVERIFY2(pdftest::has(text, s("FİRMA BORÇ ÖDENEN LİSTESİ")), qPrintable(text));
    QVERIFY2(pdftest::has(text, s("1.234.567,89 TL")), qPrintable(text));
    // The totals cover both firms: 1234567.89 + 5 = 1234572.89 owed, 0.01 paid and 1234572.88
    // left.
    QVERIFY2(pdftest::has(text, s("Toplam : 1.234.572,89 TL 0,01 TL 1.234.572,88 TL")), qPrintable(text));
}

void tst_accountstore::balanceListWithoutFirms() {
    AccountFixture f;
    const ui::WorkTable list = balanceListTable(f.dm->database(), s("masa-1"));
    QVERIFY(RebuildAccountBalanceList(list));
    reports::ReportData rows;
    QVERIFY(readBalanceList(list, &rows));
    QVERIFY(rows.isEmpty());
    // An empty list still prints as a full page, with its heading, column titles and totals of
    // zero.
    const QString text = f.printed(balanceListReport(rows));
    QVERIFY2(pdftest::has(text, s("Lavinta Güzellik")), qPrintable(text));
    QVERIFY2(pdftest::has(text, s("Firma Kodu")), qPrintable(text));
    QVERIFY2(pdftest::has(text, s("Toplam Borç : 0,00 TL")), qPrintable(text));
    QVERIFY2(pdftest::has(text, s("Toplam Kalan : 0,00 TL")), qPrintable(text));
}

void tst_accountstore::statementPrintsFirmDebtsAndPayments() {
    AccountFixture f;
    f.firm(1, s("Alfa Ltd"), s("ALF"));
    f.debt(1, 100, QDate(2024, 2, 1));
    f.debt(1, 50, QDate(2024, 2, 3));
    f.expense(1, 30, QDate(2024, 2, 5), s("Alfa Ltd"), s("1"));
    Statement st;
    QVERIFY(readStatement(f.dm->database(), 1.0, &st));
    const QString text = f.printed(statementReport(st));
    // Each expected part is checked by itself and named in the failure message, with the whole
    // printed text after it. The sums are 100 + 50 = 150 owed, less 30 paid, leaving 120.
    for (const QString& part :
         {s("FİRMA CARİ HESAP EKSTRESİ"), s("ALF"), s("Alfa Ltd"), s("Toplam Borç 150,00 TL"),
          s("Toplam Ödenen 30,00 TL"), s("Kalan 120,00 TL"), s("FİRMA BORÇLARI"),
          s("01.02.2024 Borç Malzeme"), s("FİRMA ÖDEMELERİ"), s("05.02.2024 Ödenen Kira")})
        QVERIFY2(pdftest::has(text, part), qPrintable(part + s(" in ") + text));
}

void tst_accountstore::ledgersAgree_data() {
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("remaining");
    // Inside the year, 300 + 200 from customers plus 200 income less 100 + 50 expenses leaves 550.
    // The 999 falls one day before the period and the 70 one day after it.
    QTest::newRow("the year") << kFrom << kTo << s("550,00 TL");
    QTest::newRow("a period without rows") << QDate(2030, 1, 1) << QDate(2030, 12, 31) << s("0,00 TL");
}

void tst_accountstore::ledgersAgree() {
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, remaining);
    AccountFixture f;
    f.customer(1, s("100"), s("Elif"));
    f.inOneUnit([&] {
        f.line(1, 1, 300, QDate(2024, 5, 2));
        f.line(2, 1, 200, QDate(2024, 1, 1));
        f.line(3, 1, 999, QDate(2023, 12, 31)); // before the period
        // Only customer 1 was added, so this line has no card to join to. Its amount of 0 lets it
        // show up in the row count without changing any sum.
        f.line(4, 2, 0.0, QDate(2024, 6, 1));   // a card that is gone
        f.income(1, 200, QDate(2024, 3, 3));
        f.expense(2, 100, QDate(2024, 4, 4));
        f.expense(3, 50, kTo); // on the end date
        f.expense(4, 70, QDate(2025, 1, 1));
    });
    const Period period{from, to};
    LedgerData ledger;
    QVERIFY(customerRows(f.dm->database(), period, &ledger.customer));
    QVERIFY(generalRows(f.dm->database(), EntryKind::Expense, period, &ledger.expense));
    QVERIFY(generalRows(f.dm->database(), EntryKind::Income, period, &ledger.income));
    QVERIFY(ledgerTotals(f.dm->database(), period, &ledger.totals));
    CashBookData cash;
    QVERIFY(customerGroups(f.dm->database(), period, &cash.customer));
    QVERIFY(generalGroups(f.dm->database(), EntryKind::Expense, period, &cash.expense));
    QVERIFY(generalGroups(f.dm->database(), EntryKind::Income, period, &cash.income));
    // The cash book is given the ledger's totals, not a sum of its own groups, so all three
    // reports print their remainder from the same figures.
    cash.totals = ledger.totals;

    const QString simple = f.printed(simpleLedgerReport(ledger));
    const QString detailed =
        f.printed(detailedLedgerReport(ledger, from.toString("dd.MM.yyyy"), to.toString("dd.MM.yyyy")));
    const QString book = f.printed(cashBookReport(cash));
    QVERIFY2(pdftest::has(simple, s("Kalan : ") + remaining), qPrintable(simple));
    QVERIFY2(pdftest::has(detailed, s("Kalan : ") + remaining), qPrintable(detailed));
    QVERIFY2(pdftest::has(book, s("Toplam Kalan Tutar ") + remaining), qPrintable(book));
    // The row counts and sums below belong to the year with data; the other data row takes the
    // branch for an empty period.
    if (from == kFrom) {
        QCOMPARE(ledger.customer.rows.size(), 3); // the line of the gone card is listed too
        QCOMPARE(ledger.expense.rows.size(), 2);  // the end date is included
        QVERIFY2(pdftest::has(simple, s("İşlem Geliri : 500,00 TL")), qPrintable(simple));
        QVERIFY2(pdftest::has(simple, s("1 01.01.2024")), qPrintable(simple)); // lines numbered from 1
        QVERIFY2(pdftest::has(detailed, s("İŞLETME DEFTERİ 01.01.2024 - 31.12.2024")), qPrintable(detailed));
        QCOMPARE(cash.customer.rows.size(), 1); // one line per item, with the items' sum
        QCOMPARE(cash.customer.rows.first().at(2).toDouble(), 500.0);
        QCOMPARE(cash.expense.rows.size(), 1);
        QVERIFY2(pdftest::has(book, s("Toplam Tutar : 150,00 TL")), qPrintable(book));
    } else {
        // Empty sums print empty and count as 0.
        QVERIFY(ledger.totals.customer.isNull());
        // The two labels stand next to each other in the text because no amount is printed between
        // them.
        QVERIFY2(pdftest::has(book, s("İşlem Gelirleri Toplamı Genel Gelir Toplamı")), qPrintable(book));
    }
}

void tst_accountstore::entryLists() {
    AccountFixture f;
    f.item(s("GIDERGRUPTANIM"), 1, s("1"), s("Kira"));
    f.item(s("GIDERGRUPTANIM"), 2, s("2"), s("Elektrik"));
    // Expense and income items are defined in separate tables, and both have a Kira. The income
    // filter further down must find only the income entry of that name.
    f.item(s("GELIRGRUPTANIM"), 1, s("1"), s("Kira"));
    f.inOneUnit([&] {
        f.expense(1, 100, QDate(2019, 5, 1));
        f.expense(2, 50, QDate(2024, 5, 1));
        f.entry(kExpenseOperation, 3, 25, QDate(2024, 6, 1), {}, {}, s("2"), s("Elektrik"), s("Kredi Kartı"));
        // Item 9 is in neither definition table, so this entry stands for one whose item was
        // deleted.
        f.entry(kExpenseOperation, 4, 9, QDate(2024, 6, 2), {}, {}, s("9"), s("Silinen"));
        f.income(5, 40, QDate(2024, 1, 1));
    });
    reports::ReportData rows;
    QVERIFY(entryList(f.dm->database(), EntryKind::Expense, filter({}), entryDateOrder(), &rows));
    QCOMPARE(rows.rows.size(), 3); // all years; the entry of the deleted item is not listed
    QCOMPARE(rows.rows.first().at(rows.indexOf("ISLEMTAR")).toDate(), QDate(2019, 5, 1));
    // Both dates and the payment type must hold together. Entry 2 also lies in 2024, but only
    // entry 3 was paid by card. The same rows object goes into each call, so the counts also show
    // that a read replaces the earlier result.
    QVERIFY(entryList(f.dm->database(), EntryKind::Expense,
                      filter({{"TARIH1", QDate(2024, 1, 1)},
                              {"TARIH2", QDate(2024, 12, 31)},
                              {"ODEMETIPI", s("Kredi Kartı")}}),
                      entryDateOrder(), &rows));
    QCOMPARE(rows.rows.size(), 1);
    QVERIFY(
        entryList(f.dm->database(), EntryKind::Expense, filter({{"TARIH1", QDate(2024, 1, 1)}}), {}, &rows));
    QCOMPARE(rows.rows.size(), 3); // one date alone is no condition

    QVERIFY(entryTotals(f.dm->database(), EntryKind::Expense, filter({}), &rows));
    QCOMPARE(rows.rows.size(), 2); // one line per item
    // Starting from 0 makes the comparison fail if no line carries the item. The two entries of
    // the item give 100 + 50 = 150, and the report's 175 adds the 25 of the other item.
    double kira = 0;
    for (const QVariantList& r : rows.rows)
        if (r.at(0).toString() == "Kira")
            kira = r.at(2).toDouble();
    QCOMPARE(kira, 150.0);
    const QString text = f.printed(entryTotalsReport(EntryKind::Expense, rows));
    QVERIFY2(pdftest::has(text, s("GENEL GİDER LİSTESİ")), qPrintable(text));
    QVERIFY2(pdftest::has(text, s("Tutar Toplam : 175,00 TL")), qPrintable(text));

    QVERIFY(entryList(f.dm->database(), EntryKind::Income, filter({{"ITEM", s("Kira")}}), {}, &rows));
    QCOMPARE(rows.rows.size(), 1);
    const QString income = f.printed(entryListReport(EntryKind::Income, rows));
    QVERIFY2(pdftest::has(income, s("GENEL GELİRLERİN LİSTESİ")), qPrintable(income));
    QVERIFY2(pdftest::has(income, s("Genel Toplam :")), qPrintable(income));
    QCOMPARE(income.count(s("40,00 TL")), 2); // the line and the total
}

void tst_accountstore::dayEndAgreesWithCashBook() {
    AccountFixture f;
    const QDate day(2024, 9, 10);
    f.customer(1, s("100"), s("Elif"), s("1"));
    f.customer(2, s("200"), s("Zeynep"), s("2"));
    f.inOneUnit([&] {
        // The 500 is the full price and the 300 what was paid, leaving 200 open. The lines given
        // -1 leave nothing open, as the single open row below confirms.
        f.line(1, 1, 300, day, 500, s("Şule"), s("Nakit"));
        f.line(2, 1, 120.55, day, -1, s("Çağrı"), s("Kredi Kartı"));
        f.line(3, 1, 80, day.addDays(-1));
        f.line(4, 2, 60, day, -1, s("Şule"));
        f.income(1, 200, day);
        f.expense(2, 150.3, day);
        f.expense(3, 10, day.addDays(1));
    });
    DayEnd all;
    QVERIFY(readDayEnd(f.dm->database(), day, {}, &all));
    LedgerTotals book;
    // A period that starts and ends on the same day covers that whole day, so the ledger can be
    // set against the day end.
    QVERIFY(ledgerTotals(f.dm->database(), {day, day}, &book));
    QCOMPARE(all.totals.remaining(), book.remaining());
    // The day's customer lines give 300 + 120.55 + 60 = 480.55; adding 200 income and taking off
    // 150.30 expense leaves 530.25. The rows of the day before and the day after stay out.
    QCOMPARE(all.totals.remaining(), 530.25);
    QCOMPARE(all.open.rows.size(), 1); // 200 of the first line still open
    QCOMPARE(all.staff.rows.size(), 2);

    DayEnd one;
    // The centre narrows only the customer lines: the 60 of the second customer drops out, while
    // general income and expense still count in full, so 530.25 - 60 = 470.25.
    QVERIFY(readDayEnd(f.dm->database(), day, s("1"), &one));
    QCOMPARE(one.totals.remaining(), 470.25); // the other centre's customer left out
    const QString text = f.printed(dayEndReport(all, day, {}));
    for (const QString& part :
         {s("GÜN SONU LİSTESİ 10.09.2024"), s("İşlem Geliri Kredi Kartı TL 120,55 TL"),
          s("Genel Gelir Nakit TL 200,00 TL"), s("ÖDEMELER"), s("150,30 TL"), s("100 Elif Demir Bacak"),
          s("500,00 TL 300,00 TL 200,00 TL"), s("Şule 2 360,00 TL"), s("Kasa Kalanı : 530,25 TL")})
        QVERIFY2(pdftest::has(text, part), qPrintable(part + s(" in ") + text));
}

// The test class is declared in this source file, so the moc output has to be included here, after
// the class, under a name that follows the file's own.
QTEST_MAIN(tst_accountstore)
#include "tst_accountstore.moc"
