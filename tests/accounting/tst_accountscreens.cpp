/*
 * Drives the accounting screens through their fields, keys, buttons and commands, then checks the
 * stored rows, the recorded messages and the text of the printed reports. Each test starts from
 * its own AccountFixture, puts in the rows it needs by SQL and opens the screen on them.
 * Questions, file choices and lookups are answered by replies set beforehand, which must be in
 * place before the call that asks. Amounts are chosen so that a row counted wrongly changes the
 * expected total.
 */
#include "accounting/GeneralEntryScreen.h"
#include "accounting/ReportScreens.h"
#include "accounting/Tfrmcari.h"
#include "accounting/Tfrmcarisorgu.h"
#include "tests/accounting/AccountFixture.h"
#include "tests/support/WhenShown.h"
#include "tests/ui/Typing.h"
#include "ui/CodeListEditors.h"
#include "ui/DateEdit.h"
#include "ui/DetailGrid.h"
#include "ui/PopupPicker.h"
#include "ui/Screenshot.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

using namespace accounting;
using Kind = testsupport::RecordingMessages::Kind;

namespace {
// Reads the literal as UTF-8, so the Turkish letters in captions and names compare correctly.
QString s(const char* text) {
    return QString::fromUtf8(text);
}

template <class Screen> QLineEdit* lineOf(Screen& screen, const char* column) {
    return lineEditOf(screen, column);
}

// A missing box ends the whole run through qFatal, so callers can use the result without a null
// check. The name is the widget's object name.
ui::DateEdit* dateOf(QWidget& screen, const char* name) {
    auto* box = screen.findChild<ui::DateEdit*>(QLatin1String(name));
    if (!box)
        qFatal("no date box %s", name);
    return box;
}
} // namespace

// QtTest runs the private slots in the order declared. A slot ending in _data is no test of its
// own: it supplies the rows for the slot of the same name, which then runs once for each row.
class tst_accountscreens : public QObject {
    Q_OBJECT
private slots:
    void emptyCardStartsAccountOne();
    void saveNeedsCodeAndTitle_data();
    void saveNeedsCodeAndTitle();
    void debtLinesAndTotals();
    void renameKeepsBalanceAndPayments();
    void balanceListAndStatementPrint();
    void lookupKeys_data();
    void lookupKeys();
    void lookupMovesTheCard();
    void entriesShareOneNumbering();
    void manyEntriesOpenAPageAtATime();
    void amountFollowsPriceVatDiscount_data();
    void amountFollowsPriceVatDiscount();
    void nonNumericInvoiceNumberRefused();
    void firmPickedOrTyped();
    void editorButtonsOpenTheirScreens();
    void receiptPrintsTwoCopies();
    void listsFollowReportMode();
    void wrongDateStopsThePrint_data();
    void wrongDateStopsThePrint();
    void dayEndPrintsAndExports();
    void screenshots();
};

// With no firm stored, opening the card goes straight to a new record numbered 1, and the totals
// show zero instead of staying blank.
void tst_accountscreens::emptyCardStartsAccountOne() {
    AccountFixture f;
    Tfrmcari card(*f.dm);
    QVERIFY(card.openTable());
    QCOMPARE(card.dataset().state(), ui::Dataset::State::Insert);
    QCOMPARE(lineOf(card, "BLRSKODU")->text(), s("1"));
    QCOMPARE(card.totalLabel("remaining")->text(), s("0,00 TL"));
}

void tst_accountscreens::saveNeedsCodeAndTitle_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("stored");
    QTest::newRow("no code") << QString() << s("Alfa Ltd") << false;
    QTest::newRow("no title") << s("ALF") << QString() << false;
    // Three spaces count as no title, just as an empty box does.
    QTest::newRow("blank title") << s("ALF") << s("   ") << false;
    QTest::newRow("both") << s("ALF") << s("Alfa Ltd") << true;
}

// A refused save must leave three things: no row in the table, one warning, and the record still
// in entry with what was typed. A successful one is silent.
void tst_accountscreens::saveNeedsCodeAndTitle() {
    QFETCH(QString, code);
    QFETCH(QString, title);
    QFETCH(bool, stored);
    AccountFixture f;
    Tfrmcari card(*f.dm);
    QVERIFY(card.openTable());
    typeText(lineOf(card, "CARIKODU"), code);
    typeText(lineOf(card, "UNVANI"), title);
    QCOMPARE(card.save(), stored);
    QCOMPARE(f.scalar(s("SELECT COUNT(*) FROM CARI")).toInt(), stored ? 1 : 0);
    if (stored) {
        QVERIFY(f.messages.texts().isEmpty()); // no message after a saved account
        QCOMPARE(f.scalar(s("SELECT BLRSKODU FROM CARI")).toInt(), 1);
    } else {
        QCOMPARE(f.messages.texts(Kind::Warning),
                 QStringList{s("Lütfen Cari Kodunu ve Ünvanı Alanını Boş Geçmeyiniz!")});
        QCOMPARE(card.dataset().state(), ui::Dataset::State::Insert); // what was typed stays
    }
}

// Firm 1 gets debt lines of 100 and 50 through the grid and has one entry of 30 against it, so the
// labels must read 150 owed, 30 paid and 120 remaining.
void tst_accountscreens::debtLinesAndTotals() {
    AccountFixture f;
    f.firm(1, s("Alfa Ltd"));
    f.firm(2, s("Beta AŞ"));
    // The other firm's debt is far larger, so a total that mixed the firms would show at once.
    f.debt(2, 999);
    f.expense(1, 30, QDate(2024, 3, 1), s("Alfa Ltd"), s("1"));
    Tfrmcari card(*f.dm);
    QVERIFY(card.openTable());
    QVERIFY(card.dataset().first());
    // The debt grid is on the second page, which is brought up before its controller is used.
    card.findChild<QTabWidget*>(s("pages"))->setCurrentIndex(1);
    ui::RecordController& lines = *card.debtGrid()->controller();
    for (double amount : {100.0, 50.0}) {
        lines.newRecord();
        QVERIFY(card.debtLines().state() == ui::Dataset::State::Insert);
        card.debtLines().setValue(s("TUTAR"), amount);
        QVERIFY(lines.save());
    }
    QCOMPARE(f.messages.texts(Kind::Information),
             (QStringList{s("Firma Borç Bilgileri Kayıt Edildi"), s("Firma Borç Bilgileri Kayıt Edildi")}));
    const QList<db::Row> stored = f.rows(
        s("SELECT BILKOD, CARINO, UNVANI, TUTARTUR, ISLEMTURU, ISLEMTAR, AD FROM CARIKART WHERE BILKOD = 1"));
    QCOMPARE(stored.size(), 2);
    // Only the amount was set. Firm number, title, contact name, currency, payment kind and
    // today's date must have been filled in by the screen.
    QCOMPARE(stored.first().value(1).toString(), s("1"));
    QCOMPARE(stored.first().value(2).toString(), s("Alfa Ltd"));
    QCOMPARE(stored.first().value(3).toString(), s("TL"));
    QCOMPARE(stored.first().value(4).toString(), s("Nakit"));
    QCOMPARE(stored.first().value(5).toDate(), QDate::currentDate());
    QCOMPARE(stored.first().value(6).toString(), s("Ayşe"));
    QCOMPARE(card.totalLabel("debt")->text(), s("150,00 TL"));
    QCOMPARE(card.totalLabel("paid")->text(), s("30,00 TL"));
    QCOMPARE(card.totalLabel("remaining")->text(), s("120,00 TL"));
    QCOMPARE(card.payments().rowCount(), 1);

    // The other firm shows its own lines and balance.
    QVERIFY(card.dataset().next());
    QCOMPARE(card.debtLines().rowCount(), 1);
    QCOMPARE(card.totalLabel("remaining")->text(), s("999,00 TL"));
    QCOMPARE(card.payments().rowCount(), 0);

    // Deleting a line asks first and lowers the debt; deleting a firm keeps its lines and entries.
    QVERIFY(card.dataset().first());
    // The reply is queued before the delete, which asks during the call.
    f.messages.answerNext(true);
    QVERIFY(lines.deleteRecord());
    QCOMPARE(f.scalar(s("SELECT COUNT(*) FROM CARIKART WHERE CARINO = '1'")).toInt(), 1);
    // Which of the two lines was current is not assumed: either 50 or 100 may be left, so the
    // label is compared with the sum in the table.
    QCOMPARE(card.totalLabel("debt")->text(),
             ui::formatMoney(f.scalar(s("SELECT SUM(TUTAR) FROM CARIKART WHERE CARINO = '1'")).toDouble()));
    f.messages.answerNext(true);
    QVERIFY(card.deleteRecord());
    QCOMPARE(f.scalar(s("SELECT COUNT(*) FROM CARI")).toInt(), 1);
    // The remaining line and the payment entry still carry number 1 although that firm is gone.
    QCOMPARE(f.scalar(s("SELECT COUNT(*) FROM CARIKART WHERE CARINO = '1'")).toInt(), 1);
    QCOMPARE(f.scalar(s("SELECT COUNT(*) FROM BORC WHERE CARINO = '1'")).toInt(), 1);
}

// The firm owes 100 and has paid 30 and 20, which leaves 50. After the new title is saved the
// totals must be the same although both entries still hold the old title, so payments have to be
// found by the firm's number.
void tst_accountscreens::renameKeepsBalanceAndPayments() {
    AccountFixture f;
    f.firm(1, s("Alfa Ltd"));
    f.debt(1, 100);
    f.expense(1, 30, QDate(2024, 3, 1), s("Alfa Ltd"), s("1"));
    f.income(2, 20, QDate(2024, 3, 2), s("Alfa Ltd"), s("1"));
    Tfrmcari card(*f.dm);
    QVERIFY(card.openTable());
    QCOMPARE(card.totalLabel("paid")->text(), s("50,00 TL")); // an income entry counts as paid too
    retypeText(lineOf(card, "UNVANI"), s("Alfa Limited"));
    QVERIFY(card.save());
    QCOMPARE(f.scalar(s("SELECT UNVANI FROM CARI")).toString(), s("Alfa Limited"));
    QCOMPARE(card.totalLabel("paid")->text(), s("50,00 TL"));
    QCOMPARE(card.totalLabel("remaining")->text(), s("50,00 TL"));
    QCOMPARE(card.payments().rowCount(), 2);
    // The entries keep the title they were made under.
    QCOMPARE(f.scalar(s("SELECT COUNT(*) FROM BORC WHERE GRUP = 'Alfa Ltd'")).toInt(), 2);
}

void tst_accountscreens::balanceListAndStatementPrint() {
    AccountFixture f;
    f.firm(1, s("Alfa Ltd"));
    f.debt(1, 1234567.89);
    PreviewTexts shown(f);
    Tfrmcari card(*f.dm);
    QVERIFY(card.openTable());
    // The reports are picked by position: first the balance list, then the statement. A new menu
    // item ahead of them would shift both.
    card.menu(s("reports"))->actions().at(0)->trigger();
    card.menu(s("reports"))->actions().at(1)->trigger();
    QCOMPARE(f.messages.texts(Kind::Preview),
             (QStringList{s("Firma Borç Ödenen Listesi"), s("Firma Cari Hesap Ekstresi")}));
    QVERIFY2(pdftest::has(shown.texts.at(0), s("1.234.567,89 TL")), qPrintable(shown.texts.at(0)));
    // There is no payment, so the remaining amount equals the whole debt. The value also checks
    // the thousands dots and the decimal comma.
    QVERIFY2(pdftest::has(shown.texts.at(1), s("Kalan 1.234.567,89 TL")), qPrintable(shown.texts.at(1)));
    // The list was built as this workstation's.
    QCOMPARE(
        f.scalar(s("SELECT COUNT(*) FROM CARIDURUM WHERE LAV_MASA = ?"), {f.settings->workstation()}).toInt(),
        1);
}

// Each row gives the search column, the keys, and what must then stand in the search text and the
// current row. The firms are those that lookupKeys stores.
void tst_accountscreens::lookupKeys_data() {
    QTest::addColumn<int>("column");   // 0 code, 1 title, 2 first name, 3 surname
    QTest::addColumn<QString>("keys"); // "\b" Backspace, "\x1b" Esc, "\r" Enter
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("current"); // the title of the current row
    QTest::addColumn<int>("chosen");      // -1: the lookup is still open
    QTest::newRow("Ay finds the first Ay…") << 1 << "Ay"
                                            << "Ay"
                                            << "Aydın Kozmetik" << -1;
    // Case counts in the search: "ay" passes over Aydın and finds the firm written in small
    // letters.
    QTest::newRow("ay does not match Ay") << 1 << "ay"
                                          << "ay"
                                          << "ay Tekstil" << -1;
    // The text keeps the x although nothing matches it; only the row stays where "A" had put it.
    QTest::newRow("no match: the row stays") << 1 << "Ax"
                                             << "Ax"
                                             << "Alfa Ltd" << -1;
    // Backspace takes the k, and the star that is then last goes with it, so "Ay*k" becomes "Ay"
    // and not "Ay*".
    QTest::newRow("Backspace takes a star left at the end") << 1 << "Ay*k\b"
                                                            << "Ay"
                                                            << "Aydın Kozmetik" << -1;
    QTest::newRow("a leading space is ignored") << 1 << " B"
                                                << "B"
                                                << "Beta Medikal" << -1;
    QTest::newRow("code as a number") << 0 << "3"
                                      << "3"
                                      << "Beta Medikal" << -1;
    QTest::newRow("Enter returns the number") << 1 << "Be\r"
                                              << "Be"
                                              << "Beta Medikal" << 3;
    QTest::newRow("Esc returns 0") << 1 << "Be\x1b"
                                   << "Be"
                                   << "Beta Medikal" << 0;
}

void tst_accountscreens::lookupKeys() {
    QFETCH(int, column);
    QFETCH(QString, keys);
    QFETCH(QString, typed);
    QFETCH(QString, current);
    QFETCH(int, chosen);
    AccountFixture f;
    f.firm(1, s("Alfa Ltd"), s("1"));
    f.firm(2, s("Aydın Kozmetik"), s("2"));
    f.firm(3, s("Beta Medikal"), s("3"));
    f.firm(4, s("ay Tekstil"), s("4"));
    Tfrmcarisorgu lookup(*f.dm);
    lookup.show();
    QCOMPARE(lookup.windowTitle(), s("Cari Kayıt Arama İşlemi"));
    lookup.setSearchColumn(column);
    QWidget* grid = lookup.grid()->view();
    // Keys go in one at a time, because the search moves with each one. The three control
    // characters stand for real keys and are sent as such; the rest is typed as text.
    for (const QChar c : keys) {
        if (c == u'\b')
            QTest::keyClick(grid, Qt::Key_Backspace);
        else if (c == u'\r')
            QTest::keyClick(grid, Qt::Key_Return);
        else if (c == QChar(0x1b))
            QTest::keyClick(grid, Qt::Key_Escape);
        else
            typeText(grid, QString(c));
    }
    QCOMPARE(lookup.typedText(), typed);
    QCOMPARE(lookup.list().value(s("UNVANI")).toString(), current);
    // With -1 the lookup must not have been closed by typing, so only rows that end in Enter or
    // Esc check the closed window and its result, 3 for the firm found and 0 for none.
    if (chosen >= 0) {
        QVERIFY(!lookup.isVisible());
        QCOMPARE(int(lookup.chosen()), chosen);
    }
}

// The chooser is replaced by a function, so the command runs without opening the lookup window.
// Zero must leave the card on its firm; 2 must move it to that number.
void tst_accountscreens::lookupMovesTheCard() {
    AccountFixture f;
    f.firm(1, s("Alfa Ltd"));
    f.firm(2, s("Beta Medikal"));
    Tfrmcari card(*f.dm);
    QVERIFY(card.openTable());
    QCOMPARE(card.dataset().value(s("UNVANI")).toString(), s("Alfa Ltd"));
    card.setAccountChooser([] { return 0; }); // left without choosing: the card stays
    card.command(s("findAccount"))->trigger();
    QCOMPARE(card.dataset().value(s("UNVANI")).toString(), s("Alfa Ltd"));
    card.setAccountChooser([] { return 2; });
    card.command(s("findAccount"))->trigger();
    QCOMPARE(card.dataset().value(s("UNVANI")).toString(), s("Beta Medikal"));
}

// Income and expense entries draw from one sequence. Expenses 1 to 4 exist, so the first income
// gets 5 and the next expense 6. The customer line numbered 40 is in the same table; had it
// counted, the income would have got 41.
void tst_accountscreens::entriesShareOneNumbering() {
    AccountFixture f;
    f.inOneUnit([&] {
        for (int i = 1; i <= 4; ++i)
            f.expense(i, 10 * i, QDate(2024, 1, i));
        f.line(40, 1, 100, QDate(2024, 1, 1)); // customer lines number apart
    });
    f.dm->UserFullName = s("Gülşen Ağaoğlu");
    Tfrmgenelodeme income(*f.dm);
    income.show();
    QCOMPARE(income.dataset().state(), ui::Dataset::State::Insert); // no income entry yet: a new one
    QCOMPARE(lineOf(income, "SIRA")->text(), s("5"));
    QCOMPARE(f.dm->OperationName, kIncomeOperation);
    // Only the price is set. With no tax or discount typed, the amount stored below must be the
    // same 75.
    income.dataset().setValue(s("FIYATI"), 75);
    QVERIFY(income.save());
    QCOMPARE(f.messages.texts(Kind::Information), QStringList{s("Bilgiler Kayıt Edildi")});
    const QList<db::Row> row =
        f.rows(s("SELECT SIRA, KARTID, ISLEMTIPI, ODEMETIPI, ODEME, ISLEMTUR, HIZMETTUR, "
                 "PARABIRIMI, TUR, KULLANICI, TUTAR FROM BORC WHERE ISLEMTIPI = ?"),
               {kIncomeOperation});
    QCOMPARE(row.size(), 1);
    // Compares the whole row: the screen has to supply currency, payment kind, document kind and
    // the signed-in user's name by itself.
    QCOMPARE(row.first(), (db::Row{5, 0, kIncomeOperation, s("Nakit"), s("Ödendi"), s("Nakit"), s("Fatura"),
                                   s("TL"), s("Borç"), s("Gülşen Ağaoğlu"), 75.0}));
    income.close();

    Tfrmborc expense(*f.dm);
    expense.show();
    // Four rows and a sum of 10 + 20 + 30 + 40 = 100: neither the income entry nor the customer
    // line may appear here.
    QCOMPARE(expense.dataset().rowCount(), 4); // only the expense entries
    QCOMPARE(expense.grid()->summaryValue(s("Tutar")).toDouble(), 100.0);
    expense.newRecord();
    QCOMPARE(lineOf(expense, "SIRA")->text(), s("6"));
}

// Not all of the 450 entries may be loaded on opening. The footer must still show 450 times 2 =
// 900, and the next number must be 451, so neither may be worked out from the loaded rows alone.
void tst_accountscreens::manyEntriesOpenAPageAtATime() {
    AccountFixture f;
    f.inOneUnit([&] {
        for (int i = 1; i <= 450; ++i)
            f.expense(i, 2, QDate(2024, 1, 1).addDays(i % 300));
    });
    Tfrmborc expense(*f.dm);
    expense.show();
    QVERIFY(expense.dataset().rowCount() < 450);
    QVERIFY(expense.dataset().canFetchMore());
    QCOMPARE(expense.grid()->summaryValue(s("Tutar")).toDouble(), 900.0); // the footer sums every entry
    expense.newRecord();
    QCOMPARE(lineOf(expense, "SIRA")->text(), s("451"));
}

// The same sum is expected in each currency; the currency is stored with the entry and must not
// change the amount.
void tst_accountscreens::amountFollowsPriceVatDiscount_data() {
    QTest::addColumn<QString>("currency");
    QTest::newRow("TL") << s("TL");
    QTest::newRow("dollar") << s("$");
    QTest::newRow("euro") << s("€");
}

void tst_accountscreens::amountFollowsPriceVatDiscount() {
    QFETCH(QString, currency);
    AccountFixture f;
    Tfrmborc expense(*f.dm);
    expense.show();
    auto* box = qobject_cast<QComboBox*>(expense.editor(s("PARABIRIMI")));
    QVERIFY(box);
    box->setCurrentIndex(box->findText(currency));
    // Setting the index from code doesn't emit activated, which Qt sends only for a choice by the
    // user, so the test sends it itself.
    emit box->activated(box->currentIndex()); // as a choice with the mouse
    typeText(lineOf(expense, "FIYATI"), s("200"));
    typeText(lineOf(expense, "KDV"), s("18"));
    typeText(lineOf(expense, "ISKONTO"), s("8"));
    // Both rates are taken from the price: 200 plus 18% (36) less 8% (16) gives 220. Taking the
    // discount after the tax would give 217.12.
    QCOMPARE(expense.dataset().value(s("TUTAR")).toDouble(), 220.0);
    QVERIFY(expense.save());
    QCOMPARE(f.scalar(s("SELECT TUTAR FROM BORC")).toDouble(), 220.0);
    QCOMPARE(f.scalar(s("SELECT PARABIRIMI FROM BORC")).toString(), currency);
    QCOMPARE(f.messages.texts(Kind::Information), QStringList{s("Masraf Bilgileri Kayıt Edildi")});
}

// Letters in the invoice number stop the save with one warning that names the field. Nothing is
// stored, and the typed text stays in the box to be corrected.
void tst_accountscreens::nonNumericInvoiceNumberRefused() {
    AccountFixture f;
    Tfrmborc expense(*f.dm);
    expense.show();
    typeText(lineOf(expense, "EVRAKNO"), s("12A"));
    QVERIFY(!expense.save());
    const QStringList warnings = f.messages.texts(Kind::Warning);
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings.first().contains(s("Fatura No")), qPrintable(warnings.first()));
    QCOMPARE(lineOf(expense, "EVRAKNO")->text(), s("12A")); // kept as typed
    QCOMPARE(expense.dataset().state(), ui::Dataset::State::Insert);
    QCOMPARE(f.scalar(s("SELECT COUNT(*) FROM BORC")).toInt(), 0);
}

// The entry holds a firm in two columns, the title in GRUP and the number in CARINO. Picking from
// the popup fills both, a long title is shortened in the first only, and a name typed by hand
// leaves the number null.
void tst_accountscreens::firmPickedOrTyped() {
    AccountFixture f;
    f.firm(1, s("Alfa Ltd"));
    f.firm(2, s("Beta AŞ"));
    f.item(s("GIDERGRUPTANIM"), 1, s("7"), s("Kira"));
    Tfrmborc expense(*f.dm);
    expense.show();
    auto* item = qobject_cast<ui::PopupPicker*>(expense.editor(s("ODEMETURU")));
    QVERIFY(item);
    // The popup is opened before a row is picked, as a user would do it; rows are counted from 0.
    item->showPopup();
    item->pickRow(0);
    QCOMPARE(expense.dataset().value(s("ODEMETURU")).toString(), s("7"));
    QCOMPARE(expense.dataset().value(s("ODEMEAD")).toString(), s("Kira"));
    auto* firm = qobject_cast<ui::PopupPicker*>(expense.editor(s("GRUP")));
    QVERIFY(firm);
    firm->showPopup();
    firm->pickRow(1);
    QCOMPARE(expense.dataset().value(s("GRUP")).toString(), s("Beta AŞ"));
    QCOMPARE(expense.dataset().value(s("CARINO")).toString(), s("2"));
    expense.dataset().setValue(s("FIYATI"), 40);
    QVERIFY(expense.save());
    AccountTotals t;
    QVERIFY(AccountBalance(f.dm->database(), 2.0, s("Beta AŞ"), &t));
    QCOMPARE(t.paid, 40.0);

    // A title longer than the entry's firm column is cut to it on picking; the entry saves and
    // counts for the firm by its number.
    const QString longTitle = s("Türkmen Lazer Cihazları San. ve Tic. Ltd. Şti. Kadıköy Merkez Şubesi");
    // Checks the test's own data: with a title of 60 characters or fewer the cut would not be
    // tested at all.
    QVERIFY(longTitle.size() > 60);
    f.firm(3, longTitle);
    expense.newRecord();
    firm->showPopup();
    // The third firm was stored after the popup was first used, so opening it again must read the
    // firms afresh.
    firm->pickRow(2);
    QCOMPARE(expense.dataset().value(s("GRUP")).toString(), longTitle.left(60));
    QCOMPARE(expense.dataset().value(s("CARINO")).toString(), s("3"));
    expense.dataset().setValue(s("FIYATI"), 25);
    QVERIFY2(expense.save(), qPrintable(f.messages.texts().join(u'|')));
    // The balance is asked with the full title while the entry holds only its first 60 characters,
    // so the 25 can be found only by number.
    QVERIFY(AccountBalance(f.dm->database(), 3.0, longTitle, &t));
    QCOMPARE(t.paid, 25.0);

    // A firm name typed by hand names no account.
    expense.newRecord();
    typeText(firm->editor(), s("Gamma"));
    QVERIFY(expense.dataset().value(s("CARINO")).isNull());
}

// Both side buttons open another screen, and what is saved there has to show up in the popup of
// the entry screen, which stays open all the while.
void tst_accountscreens::editorButtonsOpenTheirScreens() {
    AccountFixture f;
    Tfrmgenelodeme income(*f.dm);
    income.show();
    // An item added in the editor is offered at once by the item field.
    QString title;
    // Set up before the click: the editor is filled in, saved and closed by this handler, and the
    // checks after the click rely on that having happened.
    whenShown<Tfrmgelirgruptanim>([&](Tfrmgelirgruptanim* editor) {
        title = editor->windowTitle();
        editor->dataset().setValue(QStringLiteral("ACIKLAMA"), QStringLiteral("Kira Geliri"));
        editor->save();
        editor->close();
    });
    QTest::mouseClick(income.itemEditorButton(), Qt::LeftButton);
    QCOMPARE(title, s("Gelir Grup Tanım"));
    auto* item = qobject_cast<ui::PopupPicker*>(income.editor(s("ODEMETURU")));
    item->showPopup();
    // The table was empty before, so one row is exactly the item just added.
    QCOMPARE(item->popupModel()->rowCount(), 1);
    item->hidePopup();

    // A firm made on the firm card is offered at once by the firm field.
    whenShown<Tfrmcari>([&](Tfrmcari* card) {
        title = card->windowTitle();
        card->dataset().setValue(QStringLiteral("CARIKODU"), QStringLiteral("ALF"));
        card->dataset().setValue(QStringLiteral("UNVANI"), QStringLiteral("Alfa Ltd"));
        card->save();
        card->close();
    });
    QTest::mouseClick(income.firmCardButton(), Qt::LeftButton);
    QCOMPARE(title, s("Firma Kart Tanımı"));
    auto* firm = qobject_cast<ui::PopupPicker*>(income.editor(s("GRUP")));
    firm->showPopup();
    QCOMPARE(firm->popupModel()->rowCount(), 1);
    firm->pickRow(0);
    // The new firm was the first one stored and so has number 1.
    QCOMPARE(income.dataset().value(s("CARINO")).toString(), s("1"));
}

// One receipt carries the form twice, so its heading must be found two times in a single document.
void tst_accountscreens::receiptPrintsTwoCopies() {
    AccountFixture f;
    f.exec(s("UPDATE KOOPERATIF SET UNVANI = 'Lavinta Güzellik'"));
    f.item(s("GIDERGRUPTANIM"), 1, s("7"), s("Kira"));
    // Written by SQL with all amounts given: the 220 is stored, so the receipt prints it without
    // the entry screen having worked it out.
    f.exec(
        s("INSERT INTO BORC (SIRA, KARTID, ISLEMTIPI, ISLEMTAR, EVRAKNO, GRUP, ISLEMTUR, ODEMETURU, ODEMEAD, "
          "FIYATI, PARABIRIMI, KDV, ISKONTO, TUTAR) VALUES (1, 0, ?, '2024-05-06', 1234, 'Alfa Ltd', "
          "'Nakit', "
          "'7', 'Kira', 200, '$', 18, 8, 220)"),
        {kExpenseOperation});
    PreviewTexts shown(f);
    Tfrmborc expense(*f.dm);
    expense.show();
    expense.printReceipt();
    QCOMPARE(f.messages.texts(Kind::Preview), QStringList{s("Tahsilat Makbuzu")});
    // An entry whose item was deleted from the item table still prints its receipt.
    f.exec(s("DELETE FROM GIDERGRUPTANIM"));
    expense.printReceipt();
    QCOMPARE(shown.texts.size(), 2);
    // The item's name is kept in the entry itself, so deleting the item must not change a word of
    // the receipt.
    QCOMPARE(shown.texts.at(1), shown.texts.at(0));
    const QString text = shown.texts.value(0);
    QCOMPARE(text.count(s("ÖDEME MAKBUZU")), 2);
    for (const QString& part : {s("06.05.2024"), s("1234"), s("Alfa Ltd"), s("Kira"), s("200,00 TL"), s("$"),
                                s("Yukarda Yazılı 220,00 $, Kira' na verdim."), s("Toplam :")})
        QVERIFY2(pdftest::has(text, part), qPrintable(part + s(" in ") + text));
}

// The same screen prints the list or the totals depending on ReportMode, which is set before the
// screen is built. Of two expenses five years apart, both must count.
void tst_accountscreens::listsFollowReportMode() {
    AccountFixture f;
    f.item(s("GIDERGRUPTANIM"), 1, s("1"), s("Kira"));
    f.inOneUnit([&] {
        f.expense(1, 100, QDate(2019, 5, 1));
        f.expense(2, 50, QDate(2024, 5, 1));
    });
    PreviewTexts shown(f);
    for (int mode : {1, 2}) {
        f.dm->ReportMode = mode;
        TFrmgenelgider list(*f.dm);
        QCOMPARE(list.windowTitle(), s("Genel Masraf Raporları"));
        QCOMPARE(list.orderCombo()->currentText(), s("İşlem Tarihine Göre Sırala"));
        QVERIFY(list.print());
        QCOMPARE(list.QDialog::result(), int(QDialog::Accepted)); // printing closes the screen
    }
    QCOMPARE(f.messages.texts(Kind::Preview),
             (QStringList{s("Genel Giderlerin Listesi"), s("Toplam Genel Gider Listesi")}));
    // No date is typed, so the 2019 entry shows that the screen does not limit the list to recent
    // days by itself.
    QVERIFY2(pdftest::has(shown.texts.at(0), s("01.05.2019")), qPrintable(shown.texts.at(0)));
    // The totals report adds both entries: 100 + 50 = 150.
    QVERIFY2(pdftest::has(shown.texts.at(1), s("Tutar Toplam : 150,00 TL")), qPrintable(shown.texts.at(1)));

    // Nothing to list: said, and no preview.
    f.messages.clear();
    f.dm->ReportMode = 1;
    Tfrmgenelgelir income(*f.dm);
    QVERIFY(!income.print());
    QCOMPARE(f.messages.texts(Kind::Information), QStringList{s("Rapora uygun kayıt bulunamadı.")});
    QVERIFY(f.messages.texts(Kind::Preview).isEmpty());
}

// The rows cover a day missing from the month, a month 13, a letter among the digits, and an empty
// box. Each one names the screen and the date box to spoil.
void tst_accountscreens::wrongDateStopsThePrint_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::newRow("ledger start") << s("ledger") << s("from") << s("31.02.2024");
    QTest::newRow("ledger end empty") << s("ledger") << s("to") << QString();
    QTest::newRow("cash book end") << s("cash") << s("to") << s("12.13.2024");
    QTest::newRow("list start") << s("list") << s("TARIH1") << s("1.1.20x4");
    QTest::newRow("day end") << s("dayend") << s("day") << s("99.99.9999");
    QTest::newRow("day end empty") << s("dayend") << s("day") << QString();
}

void tst_accountscreens::wrongDateStopsThePrint() {
    QFETCH(QString, screen);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    AccountFixture f;
    f.customer(1, s("100"), s("Elif"));
    f.line(1, 1, 500, QDate::currentDate());
    f.dm->ReportMode = 1;
    // Declared after the fixture, so the dialog is destroyed first, while the session it refers to
    // still exists. The print function keeps a plain pointer and doesn't own the dialog.
    std::unique_ptr<QDialog> dialog;
    // The four screens share no common print method, so each branch wraps its own call and the
    // checks below stay the same for all.
    std::function<bool()> print;
    if (screen == "ledger") {
        auto* d = new Tfrmisletmedefteri(*f.dm);
        print = [d] { return d->printSimple(); };
        dialog.reset(d);
    } else if (screen == "cash") {
        auto* d = new Tfrmhesapdefteri(*f.dm);
        print = [d] { return d->print(); };
        dialog.reset(d);
    } else if (screen == "list") {
        auto* d = new TFrmgenelgider(*f.dm);
        print = [d] { return d->print(); };
        dialog.reset(d);
    } else {
        auto* d = new Tfrmgunsonu(*f.dm);
        print = [d] { return d->print(); };
        dialog.reset(d);
    }
    // The list screen finds its date box by column, the others by the widget's name. The cast is
    // valid because this case created that very type above.
    ui::DateEdit* date =
        screen == "list"
            ? qobject_cast<ui::DateEdit*>(static_cast<TFrmgenelgider*>(dialog.get())->editor(box))
            : dateOf(*dialog, qPrintable(box));
    QVERIFY(date);
    // The box may open with a date in it, so it is emptied first. For the rows with no text that
    // leaves it blank.
    date->editor()->clear();
    typeText(date->editor(), typed);
    QVERIFY(!print());
    // A warning that names the field sets this refusal apart from an empty report, which is
    // announced as information.
    const QStringList warnings = f.messages.texts(Kind::Warning);
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings.first().contains(screen == "dayend" ? s("Tarih") : s("İşlem Tarihi")),
             qPrintable(warnings.first()));
    QVERIFY(f.messages.texts(Kind::Preview).isEmpty());
}

// The day has 300, 40 and 60 from customer lines, 200 of other income and 150 of expense. The
// balance is 300 + 40 + 60 + 200 - 150 = 450, so cheque and bank payments count in it as well as
// cash.
void tst_accountscreens::dayEndPrintsAndExports() {
    AccountFixture f;
    const QDate today = QDate::currentDate();
    f.customer(1, s("100"), s("Elif"), s("1"));
    f.inOneUnit([&] {
        f.line(1, 1, 300, today, 500);
        f.income(2, 200, today);
        f.expense(3, 150, today);
        f.line(4, 1, 40, today, -1, s("Çiğdem"), s("Çek"));
        f.line(5, 1, 60, today, -1, s("Derya"), s("Banka"));
    });
    // Matches the institution code the customer was stored with.
    f.dm->InstitutionCode = s("1");
    PreviewTexts shown(f);
    Tfrmgunsonu dayEnd(*f.dm);
    QVERIFY(dayEnd.print());
    QVERIFY2(pdftest::has(shown.texts.value(0), s("Kasa Kalanı : 450,00 TL")),
             qPrintable(shown.texts.value(0)));

    const QString path = testsupport::scratchDir() + s("/gunsonu.csv");
    // The file name is queued as the reply to the question exportList will ask.
    f.messages.answerFile(path);
    QVERIFY2(dayEnd.exportList(false), qPrintable(f.messages.texts().join(u'|')));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString csv = QString::fromUtf8(file.readAll());
    // Fields are parted by semicolons because amounts use a decimal comma. The open amount of 200
    // is the 500 owed less the 300 paid on the first line.
    for (const QString& line :
         {s("Tahsilat;İşlem Geliri;Nakit;TL;1;300,00"), s("Tahsilat;Genel Gelir;Nakit;TL;1;200,00"),
          s("Ödeme;Genel Gider;Nakit;TL;1;150,00"), s("Açık Kalan;Elif Demir;Bacak;TL;1;200,00"),
          s("Personel;Şule;;;1;300,00")})
        QVERIFY2(csv.contains(line), qPrintable(line + s(" in ") + csv));
    // Within a section the lines follow the Turkish alphabet, as on the printed list.
    const QStringList ordered = {s("İşlem Geliri;Banka"), s("İşlem Geliri;Çek"), s("İşlem Geliri;Nakit"),
                                 s("Personel;Çiğdem"),    s("Personel;Derya"),   s("Personel;Şule")};
    // Compares each text with the one before it. The first test is needed because a missing text
    // has index -1, which would pass as "earlier". Plain character codes would put Çek after Nakit
    // and Çiğdem after Derya.
    for (qsizetype i = 1; i < ordered.size(); ++i)
        QVERIFY2(csv.indexOf(ordered.at(i - 1)) >= 0 &&
                     csv.indexOf(ordered.at(i - 1)) < csv.indexOf(ordered.at(i)),
                 qPrintable(ordered.at(i - 1) + s(" before ") + ordered.at(i) + s(" in ") + csv));
}

// Mostly makes pictures and PDF files for a person to look at; the checks cover only that the data
// could be read and the files written.
void tst_accountscreens::screenshots() {
    AccountFixture f;
    f.firm(1, s("Alfa Kozmetik Ltd. Şti."));
    f.debt(1, 1250.5);
    f.item(s("GIDERGRUPTANIM"), 1, s("1"), s("Kira"));
    f.expense(1, 450, QDate(2024, 3, 1), s("Alfa Kozmetik Ltd. Şti."), s("1"));
    // The folder is a macro the build has to define as a string literal. It is created when it
    // doesn't exist.
    const QString dir = QStringLiteral(SCREENSHOT_DIR);
    QVERIFY(QDir().mkpath(dir));
    Tfrmcari card(*f.dm);
    QVERIFY(card.openTable());
    QVERIFY(ui::saveScreenshot(&card, QDir(dir).filePath(s("Tfrmcari.png"))));
    Tfrmborc expense(*f.dm);
    expense.show();
    QVERIFY(ui::saveScreenshot(&expense, QDir(dir).filePath(s("Tfrmborc.png"))));
    expense.close();
    TFrmgenelgider list(*f.dm);
    QVERIFY(ui::saveScreenshot(&list, QDir(dir).filePath(s("TFrmgenelgider.png"))));
    Tfrmisletmedefteri ledger(*f.dm);
    QVERIFY(ui::saveScreenshot(&ledger, QDir(dir).filePath(s("Tfrmisletmedefteri.png"))));
    Tfrmgunsonu dayEnd(*f.dm);
    QVERIFY(ui::saveScreenshot(&dayEnd, QDir(dir).filePath(s("Tfrmgunsonu.png"))));

    // The printed forms, for looking at their layout.
    f.customer(1, s("100"), s("Elif"));
    // Takes number 2 because the expense above already has 1 in the same table.
    f.line(2, 1, 300, QDate(2024, 3, 2));
    // The whole of 2024, so both the expense of 1 March and the line of 2 March fall inside.
    const Period period{QDate(2024, 1, 1), QDate(2024, 12, 31)};
    LedgerData rows;
    QVERIFY(customerRows(f.dm->database(), period, &rows.customer));
    QVERIFY(generalRows(f.dm->database(), EntryKind::Expense, period, &rows.expense));
    QVERIFY(ledgerTotals(f.dm->database(), period, &rows.totals));
    reports::ReportData entry;
    // Asks for entry 1, the rent expense stored at the start of the test.
    QVERIFY(receiptEntry(f.dm->database(), EntryKind::Expense, 1, &entry));
    reports::ReportContext context;
    context.institutionTitle = s("Lavinta Güzellik Merkezi");
    // Each pair joins a file name with its print job, so another form needs just one more pair
    // here.
    for (const auto& [name, job] :
         {std::pair{s("isletme-defteri.pdf"), simpleLedgerReport(rows)},
          std::pair{s("tahsilat-makbuzu.pdf"), receiptReport(entry, context.institutionTitle, {})}})
        QVERIFY(reports::exportPdf(job.tpl, job.data, context, QDir(dir).filePath(name)));
}

// Supplies main() with the application object that widgets need. The moc file is included after it
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(tst_accountscreens)
#include "tst_accountscreens.moc"
