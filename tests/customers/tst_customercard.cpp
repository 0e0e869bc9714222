/*
 * Drives the customer card through its editors, actions and search fields and checks what reaches
 * the database, the list and the messages. The tests build a CustomerFixture, most of them seed
 * four customers, then open a Tfrmkart, which holds two datasets: the list, and the card that
 * follows its current row. Edits go through the card's dataset and reach KART on save or when the
 * list moves on. The data module carries shared state such as CustomerId and ReportMode to the
 * history pages, lookup and reports. Answers and dialog handlers must be set up before the action
 * that needs them.
 */
#include "CustomerFixture.h"
#include "consent/ConsentGroup.h"
#include "consent/ConsentStore.h"
#include "customers/CustomerSession.h"
#include "customers/Tfrmkart.h"
#include "customers/Tfrmkartarama.h"
#include "tests/ui/Typing.h"
#include "ui/DataGrid.h"
#include "ui/DebouncedSearch.h"
#include "ui/PictureBox.h"
#include "ui/PopupPicker.h"
#include "ui/Texts.h"

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

// The answer travels through a test data column, which stores values by meta type and does not
// compile for an undeclared one.
Q_DECLARE_METATYPE(Messages::Answer)

using ui::Command;
using ui::Dataset;

namespace {
// These texts are compared as whole strings, so a change of wording in the card has to be repeated
// here.
const QString kSaved = QStringLiteral("Müşteri Bilgileri Kayıt Edildi");
const QString kRequired = QStringLiteral("Lütfen Müşteri No, Adı ve Soyadı Alanını Boş Geçmeyiniz!");
const QString kDuplicate = QStringLiteral("Aynı ad ve soyad da kayıt bulunmaktadır");

// Four customers: SIRA = CARIKODU = 1..4.
void seed(CustomerFixture& f) {
    // The rows are picked for the search tests: ALİ and Kalinoğlu share a dotted i in different
    // case, ALIŞKAN has a dotless one, and the identity of customer 4 contains letters. Only
    // customers 1 and 2 get a card number.
    f.addCustomer(1, QStringLiteral("ALİ"), QStringLiteral("KAYA"), QStringLiteral("11111111111"),
                  QStringLiteral("K-100"));
    f.addCustomer(2, QStringLiteral("AYŞE"), QStringLiteral("ALIŞKAN"), {}, QStringLiteral("K-200"));
    f.addCustomer(3, QStringLiteral("Selin"), QStringLiteral("Kalinoğlu"), QStringLiteral("22222222222"));
    f.addCustomer(4, QStringLiteral("MEHMET"), QStringLiteral("ÖZ"), QStringLiteral("98765alı43"));
}

// Keeps the order of the dataset, so a comparison with a list of numbers checks the sorting as
// well as the content. Keys are read as doubles and narrowed to int.
QList<int> listed(const Dataset& list) {
    QList<int> out;
    for (int i = 0; i < list.rowCount(); ++i)
        out.append(int(list.rowKey(i).toDouble()));
    return out;
}

// This is the key of the card's own dataset. The list has a key of its own, and some tests compare
// the two to show that they have not drifted apart.
int current(Tfrmkart& card) {
    return int(card.dataset().key().toDouble());
}

// Types into "Tc Ad Soyad Arama" and waits until the search after the pause has run.
void searchFor(Tfrmkart& card, const QString& text) {
    typeText(card.searchEdit(), text);
    QTRY_VERIFY(!card.searchDelay()->isWaiting());
}
} // namespace

// The slots run in this order, but each one builds its own fixture and card, so none depends on
// what an earlier one left behind.
class CustomerCard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void emptyTableStartsCardOne();
    void consentFollowsTheCard();
    void opensOnTheFirstCustomerWithTheListAndCount();
    void search_data();
    void search();
    void searchRunsAtOnceThenOnceForTheKeysThatFollow();
    void cardNumberSearch_data();
    void cardNumberSearch();
    void navigationMovesTheListAndTheCardFollows();
    void navigationPostsAPendingEdit();
    void closingWithAChangedPhoneAsks_data();
    void closingWithAChangedPhoneAsks();
    void requiredFields_data();
    void requiredFields();
    void duplicateNameWarns_data();
    void duplicateNameWarns();
    void identityNumberTakesElevenCharacters();
    void membershipTypeIsChosenFromTheTypes();
    void deleteRemovesChargesAndKeepsProductMovements();
    void deleteAnsweredNoKeepsEverything();
    void databaseErrorShowsServerTextAndKeepsTheList_data();
    void databaseErrorShowsServerTextAndKeepsTheList();
    void historyPagesFollowThePageSwitch();
    void newCardOnHistoryPageLeavesCustomerIdEmpty();
    void lookupMovesTheListAndSetsCustomerId();
    void lookupClosedSetsZeroAndStays();
    void toolbarCommands();
    void reportsMenuSetsReportMode();
    void detailCardPrintsTheCurrentCustomerWithPhoto();
    void smsRecipientFields();
};

// Only customer 2 has an approved health consent, recorded before the card opens. The notice
// therefore has to appear for customer 1 and go away on the move to customer 2.
void CustomerCard::consentFollowsTheCard() {
    CustomerFixture f;
    seed(f);
    QVERIFY(consent::recordChange(f.dm->database(), {.customer = 2,
                                                     .channel = consent::Channel::Health,
                                                     .state = consent::State::Approved,
                                                     .at = QDateTime::currentDateTime(),
                                                     .source = QStringLiteral("Islak imzalı form"),
                                                     .user = QStringLiteral("Test"),
                                                     .formVersion = QStringLiteral("1.0"),
                                                     .note = {}}));
    Tfrmkart card(*f.dm);
    QCOMPARE(card.consentGroup()->customer(), 1);
    QVERIFY(card.healthNotice()->consentMissing()); // informs, the card stays usable
    // moveTo takes a row position, not a key: position 1 is customer 2. The other tests use it the
    // same way.
    card.list().moveTo(1);
    QCOMPARE(card.consentGroup()->customer(), 2);
    QVERIFY(!card.healthNotice()->consentMissing());
    card.action(ui::Command::New)->trigger();
    QCOMPARE(card.consentGroup()->customer(), 0); // a card not saved yet has no records
}

// With no customers the card opens ready for input, already in Insert state and with number 1
// offered, so a save needs nothing but the two names.
void CustomerCard::emptyTableStartsCardOne() {
    CustomerFixture f;
    Tfrmkart card(*f.dm);
    QCOMPARE(card.dataset().state(), Dataset::State::Insert);
    QCOMPARE(lineEditOf(card, "CARIKODU")->text(), QStringLiteral("1"));
    // Typed in small letters on purpose: the header and the stored row both have to show capitals,
    // with ş becoming Ş.
    typeText(lineEditOf(card, "ADI"), QStringLiteral("ayşe"));
    typeText(lineEditOf(card, "SOYADI"), QStringLiteral("kaya"));
    QCOMPARE(card.headerLabel()->text(), QStringLiteral("AYŞE KAYA"));
    QVERIFY(card.save());
    QCOMPARE(f.messages.texts(), QStringList{kSaved});
    const QList<db::Row> rows = f.rows(QStringLiteral(
        "SELECT SIRA, CARIKODU, ISLEM, YAPIALANI, KOOPID, DEVIRTARIHI, ADI, SOYADI FROM KART"));
    QCOMPARE(rows.size(), 1);
    // Only ADI and SOYADI were typed; the remaining values have to be filled in by the card. SIRA
    // is expected as a floating value, in line with the helpers that read keys as doubles.
    QCOMPARE(rows.at(0), (db::Row{1.0, 1, "NORMAL", "100", "7", QDate::currentDate(), "AYŞE", "KAYA"}));
    // The save also refreshes the list and the count, without a new search.
    QCOMPARE(listed(card.list()), QList<int>{1});
    QCOMPARE(card.totalLabel()->text(), QStringLiteral("Toplam : 1"));
    QCOMPARE(card.dataset().state(), Dataset::State::Browse);
    QCOMPARE(current(card), 1);
}

// Pins the state right after opening: the full list in SIRA order, the first customer on the card,
// and nothing being edited.
void CustomerCard::opensOnTheFirstCustomerWithTheListAndCount() {
    CustomerFixture f;
    seed(f);
    Tfrmkart card(*f.dm);
    QCOMPARE(card.windowTitle(), QStringLiteral("Müşteri Kayıt Ekranı"));
    QCOMPARE(listed(card.list()), (QList<int>{1, 2, 3, 4}));
    QCOMPARE(card.list().columns(), (QStringList{"SIRA", "CARIKODU", "TCKIMLIKNO", "ADI", "SOYADI"}));
    QCOMPARE(card.totalLabel()->text(), QStringLiteral("Toplam : 4"));
    QCOMPARE(card.dataset().state(), Dataset::State::Browse);
    QCOMPARE(current(card), 1);
    QCOMPARE(card.headerLabel()->text(), QStringLiteral("ALİ KAYA"));
    QCOMPARE(card.pages()->currentIndex(), int(Tfrmkart::GeneralPage));
    QCOMPARE(card.subPages()->tabText(0), QStringLiteral("Kişisel Bilgiler"));
    card.show();
    // Qt reports a focus widget only for the active window, so the card has to be shown and active
    // before the next check means anything.
    QVERIFY(QTest::qWaitForWindowActive(&card));
    QCOMPARE(QApplication::focusWidget(), card.searchEdit());
}

// Letters fold by Turkish rules. "ali" and "ALİ" both become ali, found in ALİ and Kalinoğlu but
// not in ALIŞKAN. "ALI" becomes alı, found in ALIŞKAN and in the identity 98765alı43.
void CustomerCard::search_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<int>>("found");
    QTest::newRow("ali: first name and surname, any case") << "ali" << QList<int>{1, 3};
    QTest::newRow("Ali") << "Ali" << QList<int>{1, 3};
    QTest::newRow("ALİ: dotted capital is i") << "ALİ" << QList<int>{1, 3};
    QTest::newRow("ALI: dotless capital is ı, also in the identity") << "ALI" << QList<int>{2, 4};
    QTest::newRow("identity number") << "2222" << QList<int>{3};
    // As wildcards the percent sign and the underscore would match rows, and a bare quote would
    // end an SQL literal. Taken as plain letters they occur in none of the four customers.
    QTest::newRow("quote, percent and underscore are plain letters") << "%'_" << QList<int>{};
    // Text too long for the searched columns has to find nothing; search() also fails on any
    // message, so a server error does not pass for an empty result.
    QTest::newRow("longer than every column") << QString(40, QLatin1Char('x')) << QList<int>{};
    // A character outside the Turkish code page finds nothing, with no message, and leaves no
    // earlier rows on screen.
    QTest::newRow("an emoji") << QStringLiteral("😀") << QList<int>{};
    QTest::newRow("a name and an emoji") << QStringLiteral("ali😀") << QList<int>{};
    QTest::newRow("Arabic") << QStringLiteral("علي") << QList<int>{};
}

// Runs the search, then clears it again. The dataset and the grid's model are counted separately,
// so rows left standing in the grid after an empty result would be noticed.
void CustomerCard::search() {
    QFETCH(QString, typed);
    QFETCH(QList<int>, found);
    CustomerFixture f;
    seed(f);
    Tfrmkart card(*f.dm);
    searchFor(card, typed);
    QCOMPARE(f.messages.texts(), QStringList());
    QCOMPARE(listed(card.list()), found);
    QCOMPARE(card.listGrid()->view()->model()->rowCount(), found.size());
    QCOMPARE(card.totalLabel()->text(), QStringLiteral("Toplam : %1").arg(found.size()));
    // After an empty result there is no found customer for the card to show, so its position is
    // left unchecked.
    if (!found.isEmpty())
        QCOMPARE(current(card), found.first());
    card.searchEdit()->clear();
    // Emptying the field is a search too and may wait for the pause, hence the retrying
    // comparison.
    QTRY_COMPARE(listed(card.list()), (QList<int>{1, 2, 3, 4}));
    QCOMPARE(card.totalLabel()->text(), QStringLiteral("Toplam : 4"));
}

// Checks that typing does not cost one query for each key: the first key reads at once, the
// following ones are gathered into a single read.
void CustomerCard::searchRunsAtOnceThenOnceForTheKeysThatFollow() {
    CustomerFixture f;
    seed(f);
    Tfrmkart card(*f.dm);
    // Created after the card, so the read done while opening is not counted.
    QSignalSpy reads(&card.list(), &Dataset::reloaded);
    typeText(card.searchEdit(), QStringLiteral("ali")); // three keys without a pause
    QCOMPARE(reads.count(), 1);                         // the first one searched at once
    QVERIFY(card.searchDelay()->isWaiting());           // the others wait for the pause
    QTRY_COMPARE(reads.count(), 2);                     // one more search, for the whole text
    QCOMPARE(listed(card.list()), (QList<int>{1, 3}));
    // Waiting three pauses gives a surplus third search time to show itself before the count is
    // checked again.
    QTest::qWait(3 * ui::DebouncedSearch::kPauseMs);
    QCOMPARE(reads.count(), 2);
}

// The test stands on customer 3 before the number is typed, so a 3 under "shown" means the card
// did not move.
void CustomerCard::cardNumberSearch_data() {
    QTest::addColumn<QString>("searched"); // "Tc Ad Soyad Arama" before
    QTest::addColumn<QString>("cardNumber");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("listedRows");
    QTest::newRow("known card number") << ""
                                       << "K-200" << 2 << 4;
    QTest::newRow("unknown number leaves the card") << ""
                                                    << "K-999" << 3 << 4;
    QTest::newRow("quote and percent are plain characters") << ""
                                                            << "K'%00" << 3 << 4;
    // "selin" leaves only customer 3 in the list, and K-100 belongs to customer 1. To show that
    // customer the search has to be dropped, which brings the list back to 4 rows.
    QTest::newRow("card outside the searched rows: all rows again") << "selin"
                                                                    << "K-100" << 1 << 4;
}

// The number is looked up when the field loses focus. Focus events need an active window, which is
// why the card is shown and waited for.
void CustomerCard::cardNumberSearch() {
    QFETCH(QString, searched);
    QFETCH(QString, cardNumber);
    QFETCH(int, shown);
    QFETCH(int, listedRows);
    CustomerFixture f;
    seed(f);
    Tfrmkart card(*f.dm);
    card.show();
    QVERIFY(QTest::qWaitForWindowActive(&card));
    // Position 2 is customer 3. A search for "selin" finds the same customer, so the rows with and
    // without a search start from the same card.
    card.list().moveTo(2);
    if (!searched.isEmpty())
        searchFor(card, searched);
    QCOMPARE(current(card), 3);
    card.cardNumberEdit()->setFocus();
    typeText(card.cardNumberEdit(), cardNumber);
    card.searchEdit()->setFocus(); // leaving the field runs the search
    // The field empties itself even when the number was not found.
    QCOMPARE(card.cardNumberEdit()->text(), QString());
    QCOMPARE(current(card), shown);
    // The card and the list have to agree on the customer, also after the list was read again.
    QCOMPARE(int(card.list().key().toDouble()), shown);
    QCOMPARE(card.list().rowCount(), listedRows);
    QCOMPARE(f.messages.texts(), QStringList());
}

// The commands move the list and the card follows it. At either end the commands that lead further
// are disabled: First on opening, Next on the last of the four customers.
void CustomerCard::navigationMovesTheListAndTheCardFollows() {
    CustomerFixture f;
    seed(f);
    Tfrmkart card(*f.dm);
    QVERIFY(!card.action(Command::First)->isEnabled());
    card.action(Command::Next)->trigger();
    QCOMPARE(current(card), 2);
    QCOMPARE(lineEditOf(card, "ADI")->text(), QStringLiteral("AYŞE"));
    card.action(Command::Last)->trigger();
    QCOMPARE(current(card), 4);
    QVERIFY(!card.action(Command::Next)->isEnabled());
    QVERIFY(card.action(Command::Previous)->isEnabled());
    card.action(Command::Previous)->trigger();
    QCOMPARE(current(card), 3);
    card.action(Command::First)->trigger();
    QCOMPARE(current(card), 1);
    QCOMPARE(card.headerLabel()->text(), QStringLiteral("ALİ KAYA"));
}

// Moving to another customer saves a pending edit instead of dropping it or asking. The move
// itself must still arrive at the chosen row.
void CustomerCard::navigationPostsAPendingEdit() {
    CustomerFixture f;
    seed(f);
    Tfrmkart card(*f.dm);
    retypeText(lineEditOf(card, "SOYADI"), QStringLiteral("KAYALI"));
    QCOMPARE(card.dataset().state(), Dataset::State::Edit);
    QCOMPARE(card.headerLabel()->text(), QStringLiteral("ALİ KAYALI"));
    card.list().moveTo(2); // a click in the list
    QCOMPARE(current(card), 3);
    QCOMPARE(int(card.list().key().toDouble()), 3);
    QCOMPARE(f.scalar(QStringLiteral("SELECT SOYADI FROM KART WHERE SIRA = 1")).toString(),
             QStringLiteral("KAYALI"));
    // Row 0 of the list has to show the new surname as well, without a search to read it again.
    QCOMPARE(card.list().rowValue(0, card.list().columnIndex("SOYADI")).toString(), QStringLiteral("KAYALI"));
}

// The three answers differ in what they leave behind: Yes stores the number and closes, No drops
// it and closes, Cancel stores nothing and keeps the window open with the typed text.
void CustomerCard::closingWithAChangedPhoneAsks_data() {
    QTest::addColumn<Messages::Answer>("answer");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("open");
    QTest::newRow("Evet") << Messages::Answer::Yes << "5551112233" << false;
    QTest::newRow("Hayır") << Messages::Answer::No << "" << false;
    QTest::newRow("Vazgeç") << Messages::Answer::Cancel << "" << true;
}

void CustomerCard::closingWithAChangedPhoneAsks() {
    QFETCH(Messages::Answer, answer);
    QFETCH(QString, stored);
    QFETCH(bool, open);
    CustomerFixture f;
    seed(f);
    Tfrmkart card(*f.dm);
    card.show();
    typeText(lineEditOf(card, "EVCEP"), QStringLiteral("5551112233"));
    // Queued first, because the question comes up inside the trigger below.
    f.messages.answerNext(answer);
    card.action(Command::Close)->trigger();
    QCOMPARE(f.messages.texts(testsupport::RecordingMessages::Kind::Question),
             QStringList{ui::texts::saveBeforeClosing()});
    QCOMPARE(card.isVisible(), open);
    // toString turns a NULL into an empty text, so a phone never stored compares equal to the
    // empty column of the data rows.
    QCOMPARE(f.scalar(QStringLiteral("SELECT EVCEP FROM KART WHERE SIRA = 1")).toString(), stored);
    if (open)
        QCOMPARE(lineEditOf(card, "EVCEP")->text(), QStringLiteral("5551112233"));
}

// The values are field names, which double as the names under which the card finds its editors.
void CustomerCard::requiredFields_data() {
    QTest::addColumn<QString>("cleared");
    QTest::newRow("customer number") << "CARIKODU";
    QTest::newRow("first name") << "ADI";
    QTest::newRow("surname") << "SOYADI";
}

// All three fields are filled first and then one is emptied, so the message can only be due to
// that one. CARIKODU needs no typing, since a new card offers the number after the four seeded
// ones.
void CustomerCard::requiredFields() {
    QFETCH(QString, cleared);
    CustomerFixture f;
    seed(f);
    Tfrmkart card(*f.dm);
    card.newRecord();
    QCOMPARE(lineEditOf(card, "CARIKODU")->text(), QStringLiteral("5"));
    typeText(lineEditOf(card, "ADI"), QStringLiteral("ZEYNEP"));
    typeText(lineEditOf(card, "SOYADI"), QStringLiteral("ŞEN"));
    retypeText(lineEditOf(card, qPrintable(cleared)), QString());
    QVERIFY(!card.save());
    QCOMPARE(f.messages.texts(), QStringList{kRequired});
    // A refused save keeps the card in Insert state, so the user can fill the gap and save again;
    // the count shows that no row was written.
    QCOMPARE(card.dataset().state(), Dataset::State::Insert);
    QCOMPARE(f.count(QStringLiteral("KART")), 4);
}

// The name check concerns new cards only. The last row turns customer 2 into a second ALİ KAYA and
// expects no warning.
void CustomerCard::duplicateNameWarns_data() {
    QTest::addColumn<bool>("newCard");
    QTest::addColumn<QString>("surname");
    QTest::addColumn<bool>("warned");
    QTest::newRow("new card, same name") << true << "KAYA" << true;
    QTest::newRow("new card, other surname") << true << "KARA" << false;
    QTest::newRow("editing a saved card") << false << "KAYA" << false;
}

// The check runs when a name field is left, so the test moves the focus from ADI to SOYADI to
// TCKIMLIKNO in the order a user would.
void CustomerCard::duplicateNameWarns() {
    QFETCH(bool, newCard);
    QFETCH(QString, surname);
    QFETCH(bool, warned);
    CustomerFixture f;
    seed(f);
    Tfrmkart card(*f.dm);
    card.show();
    QVERIFY(QTest::qWaitForWindowActive(&card));
    if (newCard)
        card.action(Command::New)->trigger();
    else
        card.list().moveTo(1);
    // A new card puts the cursor in the first name, while moving in the list leaves it in the
    // search field.
    QCOMPARE(QApplication::focusWidget(), newCard ? card.editor("ADI") : card.searchEdit());
    card.editor("ADI")->setFocus();
    retypeText(lineEditOf(card, "ADI"), QStringLiteral("ALİ"));
    card.editor("SOYADI")->setFocus();
    QCOMPARE(f.messages.texts(), QStringList()); // the surname is still empty
    retypeText(lineEditOf(card, "SOYADI"), surname);
    card.editor("TCKIMLIKNO")->setFocus();
    QCOMPARE(f.messages.texts(), warned ? QStringList{kDuplicate} : QStringList());
    // Cleared so that the comparison after the save sees only the message of the save.
    f.messages.clear();
    // The warning blocks nothing.
    QVERIFY(card.save());
    QCOMPARE(f.messages.texts(), QStringList{kSaved});
    // For KAYA the count is 2, customer 1 and this card; KARA occurs only on this card, so it is
    // 1.
    QCOMPARE(f.count(QStringLiteral("KART"), QStringLiteral("ADI = ? AND SOYADI = ?"), {"ALİ", surname}),
             surname == QLatin1String("KAYA") ? 2 : 1);
}

// Surplus characters are dropped while typing and not reported on saving: 15 typed digits leave
// the first 11, and those are what is stored.
void CustomerCard::identityNumberTakesElevenCharacters() {
    CustomerFixture f;
    seed(f);
    Tfrmkart card(*f.dm);
    QLineEdit* identity = lineEditOf(card, "TCKIMLIKNO");
    retypeText(identity, QStringLiteral("123456789012345"));
    QCOMPARE(identity->text(), QStringLiteral("12345678901"));
    QVERIFY(card.save());
    QCOMPARE(f.scalar(QStringLiteral("SELECT TCKIMLIKNO FROM KART WHERE SIRA = 1")).toString(),
             QStringLiteral("12345678901"));
}

// The types are sorted by name, not by number: ALTIN comes first although its SIRA is 2, so row 1
// of the popup is GÜMÜŞ. The card stores the name itself, not the number of the type.
void CustomerCard::membershipTypeIsChosenFromTheTypes() {
    CustomerFixture f;
    seed(f);
    Tfrmkart card(*f.dm);
    f.exec(QStringLiteral("INSERT INTO KURAGRUPTANIM (SIRA, KURAAD) VALUES (1, 'GÜMÜŞ')"));
    f.exec(QStringLiteral("INSERT INTO KURAGRUPTANIM (SIRA, KURAAD) VALUES (2, 'ALTIN')"));
    auto* picker = qobject_cast<ui::PopupPicker*>(card.editor("OZEL_KODU3"));
    QVERIFY(picker);
    picker->showPopup(); // read when it opens: the types added after the card opened are there
    QCOMPARE(picker->popupModel()->rowCount(), 2);
    QCOMPARE(picker->popupModel()->index(0, 0).data().toString(), QStringLiteral("ALTIN"));
    picker->pickRow(1);
    // A pick reaches the card's dataset at once; the table follows only with the save.
    QCOMPARE(card.dataset().value("OZEL_KODU3").toString(), QStringLiteral("GÜMÜŞ"));
    QVERIFY(card.save());
    QCOMPARE(f.scalar(QStringLiteral("SELECT OZEL_KODU3 FROM KART WHERE SIRA = 1")).toString(),
             QStringLiteral("GÜMÜŞ"));
}

// Deleting a customer takes the charges in BORC along but leaves the product movements in
// STOKHAREKETLERI. The charge of customer 3 is the control: it would vanish if the delete were not
// limited to one customer.
void CustomerCard::deleteRemovesChargesAndKeepsProductMovements() {
    CustomerFixture f;
    seed(f);
    for (int i = 0; i < 5; ++i)
        f.addCharge(2, QDate(2024, 1, 1 + i), QStringLiteral("Koltuk altı"), 100);
    f.addCharge(3, QDate(2024, 2, 1), QStringLiteral("Bacak"), 250);
    f.addMovement(2, QDate(2024, 1, 3), QStringLiteral("Krem"), 1, 80);
    f.addMovement(2, QDate(2024, 1, 4), QStringLiteral("Losyon"), 2, 60);
    Tfrmkart card(*f.dm);
    card.list().moveTo(1);
    QCOMPARE(current(card), 2);
    f.messages.answerNext(true);
    QVERIFY(card.deleteRecord());
    QCOMPARE(f.messages.texts(), QStringList{ui::texts::deleteQuestion()});
    QCOMPARE(f.count(QStringLiteral("KART"), QStringLiteral("SIRA = 2")), 0);
    QCOMPARE(f.count(QStringLiteral("BORC"), QStringLiteral("KARTID = 2")), 0);
    QCOMPARE(f.count(QStringLiteral("BORC"), QStringLiteral("KARTID = 3")), 1);
    // KARTID is compared as text in this table and as a number in BORC.
    QCOMPARE(f.count(QStringLiteral("STOKHAREKETLERI"), QStringLiteral("KARTID = '2'")), 2);
    QCOMPARE(listed(card.list()), (QList<int>{1, 3, 4}));
    QCOMPARE(card.totalLabel()->text(), QStringLiteral("Toplam : 3"));
    // The card moves on to the customer that followed the deleted one.
    QCOMPARE(current(card), 3);
}

// The charge is there to show that nothing is removed ahead of the answer.
void CustomerCard::deleteAnsweredNoKeepsEverything() {
    CustomerFixture f;
    seed(f);
    f.addCharge(1, QDate(2024, 1, 1), QStringLiteral("Yüz"), 100);
    Tfrmkart card(*f.dm);
    f.messages.answerNext(false);
    QVERIFY(!card.deleteRecord());
    QCOMPARE(f.count(QStringLiteral("KART")), 4);
    QCOMPARE(f.count(QStringLiteral("BORC")), 1);
    QCOMPARE(current(card), 1);
}

void CustomerCard::databaseErrorShowsServerTextAndKeepsTheList_data() {
    QTest::addColumn<bool>("deleting");
    QTest::newRow("save") << false;
    QTest::newRow("delete") << true;
}

// Makes the server refuse the save or the delete, then checks that the user sees the server's own
// text and that card, list and tables are as they were.
void CustomerCard::databaseErrorShowsServerTextAndKeepsTheList() {
    QFETCH(bool, deleting);
    CustomerFixture f;
    seed(f);
    f.addCharge(2, QDate(2024, 1, 1), QStringLiteral("Yüz"), 100);
    f.exec(QStringLiteral("CREATE EXCEPTION KART_KILITLI 'Kart başka bir işlemde kilitli'"));
    // The trigger fires on changes to KART only, and not on inserts. The seeding above is done by
    // then, and the card can still read.
    f.exec(QStringLiteral("CREATE TRIGGER KART_KILIT FOR KART BEFORE UPDATE OR DELETE AS "
                          "BEGIN EXCEPTION KART_KILITLI; END"));
    Tfrmkart card(*f.dm);
    card.list().moveTo(1);
    searchFor(card, QStringLiteral("a"));
    // Taken after the search, because the rows on screen at the time of the failure are the ones
    // that must remain.
    const QList<int> before = listed(card.list());
    if (deleting) {
        f.messages.answerNext(true);
        QVERIFY(!card.deleteRecord());
    } else {
        retypeText(lineEditOf(card, "SOYADI"), QStringLiteral("YENİ"));
        QVERIFY(!card.save());
        // The card stays in Edit with the typed surname, so the change can be saved again once the
        // cause is gone.
        QCOMPARE(card.dataset().state(), Dataset::State::Edit);
        QCOMPARE(lineEditOf(card, "SOYADI")->text(), QStringLiteral("YENİ"));
    }
    QCOMPARE(f.messages.texts(testsupport::RecordingMessages::Kind::Error).size(), 1);
    QVERIFY2(f.messages.last().contains(QStringLiteral("Kart başka bir işlemde kilitli")),
             qPrintable(f.messages.last()));
    QCOMPARE(listed(card.list()), before);
    QCOMPARE(int(card.list().key().toDouble()), current(card));
    QCOMPARE(f.count(QStringLiteral("KART")), 4);
    // BORC has no such trigger, so a charge could be deleted although its customer was not. The
    // count shows that this did not happen.
    QCOMPARE(f.count(QStringLiteral("BORC")), 1);
}

// The history pages are read when the user switches to them, for the customer shown at that
// moment. Moving on in the list does not refresh them; the next switch does.
void CustomerCard::historyPagesFollowThePageSwitch() {
    CustomerFixture f;
    seed(f);
    f.addCharge(1, QDate(2024, 3, 2), QStringLiteral("Bacak"), 1250.5);
    // Entered after a later charge, so the order of the rows below comes from the dates and not
    // from the order of entry.
    f.addCharge(1, QDate(2024, 3, 1), QStringLiteral("Koltuk altı"), 100);
    f.addCharge(2, QDate(2024, 3, 5), QStringLiteral("Yüz"), 70);
    f.addMovement(1, QDate(2024, 3, 1), QStringLiteral("Krem"), 2, 80);
    f.addMovement(1, QDate(2024, 3, 4), QStringLiteral("Tonik"), 1, 45.25);
    // A supplier whose code is 1 sold the centre goods: its purchase is no line of customer 1.
    f.addMovement(1, QDate(2024, 3, 3), QStringLiteral("Toptan krem"), 40, 2000, QStringLiteral("Giriş"));
    Tfrmkart card(*f.dm);
    // A value that matches no customer shows that the switch itself writes CustomerId.
    f.dm->CustomerId = QStringLiteral("99");
    card.pages()->setCurrentIndex(Tfrmkart::HistoryPage);
    QCOMPARE(f.dm->CustomerId, QStringLiteral("1"));
    QCOMPARE(card.history().rowCount(), 2);
    QCOMPARE(card.historyGrid()->cellText(0, "ODEMEAD"), QStringLiteral("Koltuk altı")); // ISLEMTAR order
    QCOMPARE(card.historyGrid()->cellText(1, "TUTAR"), QStringLiteral("1.250,50 TL"));
    // 1250.5 + 100 = 1350.5. The footer writes it the Turkish way, with a dot for thousands and a
    // comma for decimals.
    QCOMPARE(card.historyGrid()->summaryValue("TUTAR").toDouble(), 1350.5);
    QVERIFY(card.historyGrid()->footerText().contains(QStringLiteral("1.350,50 TL")));
    // Three movements carry the code 1, but the one marked "Giriş" is left out.
    QCOMPARE(card.movements().rowCount(), 2);
    QCOMPARE(card.movementsGrid()->summaryValue("MIKTAR").toDouble(), 3.0);
    // TUTAR is already the amount of the line: 80 + 45.25 = 125.25. Multiplied by the quantities,
    // 2 and 1, it would be 205.25.
    QCOMPARE(card.movementsGrid()->summaryValue("TUTAR").toDouble(), 125.25);

    // Another customer while a history page is shown: the page keeps the customer of the switch.
    card.list().moveTo(1);
    QCOMPARE(current(card), 2);
    QCOMPARE(card.history().rowCount(), 2);
    QCOMPARE(f.dm->CustomerId, QStringLiteral("1"));
    // Going from one history page to the other counts as a switch too, so the data now belongs to
    // customer 2, who has one charge and no movements.
    card.pages()->setCurrentIndex(Tfrmkart::ProductsPage);
    QCOMPARE(f.dm->CustomerId, QStringLiteral("2"));
    QCOMPARE(card.history().rowCount(), 1);
    QCOMPARE(card.movements().rowCount(), 0);
    // An empty page shows a sum of zero, not a blank footer.
    QVERIFY(card.movementsGrid()->footerText().contains(QStringLiteral("0,00 TL")));
}

// A card not saved yet has no customer to load. The switch then empties CustomerId and leaves the
// rows of the earlier visit in place.
void CustomerCard::newCardOnHistoryPageLeavesCustomerIdEmpty() {
    CustomerFixture f;
    seed(f);
    f.addCharge(1, QDate(2024, 3, 2), QStringLiteral("Bacak"), 10);
    Tfrmkart card(*f.dm);
    card.pages()->setCurrentIndex(Tfrmkart::HistoryPage);
    // Back to the general page first: setting the page that is already current would be no switch,
    // and the last step would then do nothing.
    card.pages()->setCurrentIndex(Tfrmkart::GeneralPage);
    card.newRecord();
    card.pages()->setCurrentIndex(Tfrmkart::HistoryPage);
    QCOMPARE(f.dm->CustomerId, QString());
    QCOMPARE(card.history().rowCount(), 1); // not reloaded
}

// The chosen customer is not among the rows of the current search. The card therefore has to drop
// the search and list all four customers before it can move to that one.
void CustomerCard::lookupMovesTheListAndSetsCustomerId() {
    CustomerFixture f;
    seed(f);
    Tfrmkart card(*f.dm);
    searchFor(card, QStringLiteral("mehmet"));
    QCOMPARE(listed(card.list()), QList<int>{4});
    // The handler is registered before the trigger because the dialog opens inside it, and the
    // checks that follow count on the choice being made.
    whenShown<Tfrmkartarama>([](Tfrmkartarama* d) {
        typeText(d->searchEdit(), QStringLiteral("ayşe"));
        QTest::keyClick(d->searchEdit(), Qt::Key_Return);
    });
    card.lookupAction()->trigger();
    QCOMPARE(f.dm->CustomerId, QStringLiteral("2"));
    QCOMPARE(current(card), 2);
    QCOMPARE(card.searchEdit()->text(), QString()); // the customer was outside the searched rows
    QCOMPARE(card.list().rowCount(), 4);
}

// Closing the lookup without a choice still writes CustomerId: "0" stands for nobody chosen. The
// card itself stays on customer 3.
void CustomerCard::lookupClosedSetsZeroAndStays() {
    CustomerFixture f;
    seed(f);
    Tfrmkart card(*f.dm);
    card.list().moveTo(2);
    whenShown<Tfrmkartarama>([](Tfrmkartarama* d) { d->reject(); });
    card.lookupAction()->trigger();
    QCOMPARE(f.dm->CustomerId, QStringLiteral("0"));
    QCOMPARE(current(card), 3);
}

// Compares the visible captions in order, shortcuts included, so a moved, renamed or rebound
// command fails the test.
void CustomerCard::toolbarCommands() {
    CustomerFixture f;
    seed(f);
    Tfrmkart card(*f.dm);
    QStringList captions;
    for (QAction* a : card.commandBar()->actions()) {
        if (!a->isVisible())
            continue;
        // A button with a menu shows its own text and has no shortcut appended; for the others the
        // text and shortcut come from the action.
        if (auto* button = qobject_cast<QToolButton*>(card.commandBar()->widgetForAction(a));
            button && button->menu())
            captions << button->text();
        else
            captions << a->text() + (a->shortcut().isEmpty() ? QString() : " " + a->shortcut().toString());
    }
    QCOMPARE(captions, (QStringList{"İlk Kayıt", "Önceki kayıt", "Sonraki Kayıt", "Son Kayıt",
                                    "Kayıt Arama F4", "Yeni F10", "Bilgileri Kaydet F2", "Kaydını Sil F3",
                                    "Raporlar {Dökümler}", "Kapat F5"}));
    QStringList entries;
    QList<QAction*> exports;
    for (QAction* a : card.reportsMenu()->actions())
        if (!a->isSeparator()) {
            entries << a->text();
            // The entry has been appended by now, so the condition holds from the 13th on: the two
            // exports after the twelve reports.
            if (entries.size() > 12)
                exports << a;
        }
    QCOMPARE(entries.size(), 14);
    QCOMPARE(entries.first(), QStringLiteral("Müşteri Kart Detay Listesi"));
    // The double space belongs to the caption and is compared as it stands.
    QCOMPARE(entries.at(9), QStringLiteral("Müşteri Ev Telefon  Listesi"));
    QCOMPARE(entries.at(11), QStringLiteral("Müşteri Mesleklerine Göre Liste"));
    // The customer list's exports, the very actions of the list's own context menu.
    QCOMPARE(exports, card.listGrid()->exportActions());
    QCOMPARE(entries.mid(12), (QStringList{"Excel'e Aktar", "CSV'ye Aktar"}));
}

// The entries after the detail card open the same dialog and differ only in the mode set
// beforehand. The modes skip 2: entry 1 sets mode 1, entry 2 sets mode 3, and entry 11 sets mode
// 12.
void CustomerCard::reportsMenuSetsReportMode() {
    CustomerFixture f;
    seed(f);
    Tfrmkart card(*f.dm);
    const QList<QAction*> entries = card.reportsMenu()->actions();
    const QList<int> modes = {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    for (int i = 0; i < modes.size(); ++i) {
        // Stays at -1 if no dialog appears, which matches none of the modes and so fails the
        // comparison.
        int shownWith = -1;
        whenShown<Tfrmraporfihrist>([&shownWith, &f](Tfrmraporfihrist* d) {
            shownWith = f.dm->ReportMode;
            d->reject();
        });
        // Position 0 is the detail card, hence i + 1. actions() also returns separators, so there
        // must be none among the first twelve for the positions to fit.
        entries.at(i + 1)->trigger();
        QCOMPARE(shownWith, modes.at(i));
    }
}

// Follows one photo from a file through the save to the printed card, then removes it again.
void CustomerCard::detailCardPrintsTheCurrentCustomerWithPhoto() {
    CustomerFixture f;
    seed(f);
    Tfrmkart card(*f.dm);
    card.list().moveTo(2);
    QImage photo(24, 32, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    const QString file = testsupport::scratchDir() + QStringLiteral("/foto.png");
    QVERIFY(photo.save(file));
    auto* box = qobject_cast<ui::PictureBox*>(card.editor("RESIM"));
    QVERIFY(box);
    QVERIFY(box->loadFile(file));
    QVERIFY(card.save());
    const QByteArray stored = f.scalar(QStringLiteral("SELECT RESIM FROM KART WHERE SIRA = 3")).toByteArray();
    // "BM" opens a bitmap file. The picture was loaded from a PNG, so it is converted on its way
    // into the table.
    QVERIFY(stored.startsWith("BM"));

    reports::ReportData printed;
    QString title;
    // Takes the place of the preview window and keeps what would have been shown. It captures
    // title and printed by reference, so both have to outlive the trigger.
    card.setPreviewer([&](const reports::ReportTemplate& tpl, const reports::ReportData& data,
                          const reports::ReportContext&, QWidget*) {
        title = tpl.titleLines.value(0);
        printed = data;
        return true;
    });
    card.reportsMenu()->actions().first()->trigger();
    QCOMPARE(title, QStringLiteral("MÜŞTERİ DETAY KARTI"));
    QCOMPARE(printed.rows.size(), 1);
    QCOMPARE(printed.rows.at(0).at(printed.indexOf("CARIKODU")).toInt(), 3);
    // The report gets the very bytes that are stored, with no further conversion.
    QCOMPARE(printed.rows.at(0).at(printed.indexOf("RESIM")).toByteArray(), stored);

    // The photo goes with "Resmi Sil" and the save.
    box->clearPicture();
    QVERIFY(card.save());
    // A removed photo is stored as NULL, not as an empty value.
    QVERIFY(f.scalar(QStringLiteral("SELECT RESIM FROM KART WHERE SIRA = 3")).isNull());
}

// The old name and extra text are set first, because a new number must not go out with the details
// of the previous recipient: setting the phone has to empty both.
void CustomerCard::smsRecipientFields() {
    CustomerFixture f;
    f.dm->SmsRecipientName = QStringLiteral("eski");
    f.dm->SmsRecipientExtra = QStringLiteral("eski");
    customers::setSmsRecipient(*f.dm, QStringLiteral("5321234567"));
    QCOMPARE(f.dm->SmsRecipientPhone, QStringLiteral("5321234567"));
    QCOMPARE(f.dm->SmsRecipientName, QString());
    QCOMPARE(f.dm->SmsRecipientExtra, QString());
}

// QTEST_MAIN sets up the application object that the widgets need. The include after it brings in
// the meta-object code for the class declared in this source file.
QTEST_MAIN(CustomerCard)
#include "tst_customercard.moc"
