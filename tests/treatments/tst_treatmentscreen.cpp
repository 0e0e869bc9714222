/*
 * Drives the treatment screen of each kind through its real editors and checks three places
 * against each other: what the widgets show, what the datasets hold and what the database stores.
 * Each test function seeds its own ScreenFixture, opens a screen on it, acts through small helpers
 * that imitate picking, choosing and typing, then saves or closes and reads the rows back with
 * SQL. Message boxes are answered by replies queued before the action that asks, and the plan
 * dialog is either replaced by a function or operated by a callback registered before it opens.
 * Data functions hold the expected amounts, worked out by hand.
 */
#include "consent/ConsentGroup.h"
#include "tests/support/DmFixture.h"
#include "tests/support/WhenShown.h"
#include "tests/ui/Typing.h"
#include "treatments/Tfrmtaksit.h"
#include "treatments/TreatmentKindScreens.h"
#include "treatments/TreatmentStore.h"
#include "ui/DateEdit.h"
#include "ui/Formats.h"
#include "ui/PopupPicker.h"
#include "ui/Screenshot.h"
#include "ui/Texts.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QtTest>

using treatments::TreatmentKind;
using treatments::TreatmentScreen;
using Kind = testsupport::RecordingMessages::Kind;

// Qt Test stores data columns as QVariant, so a pointer to a const kind has to be a known metatype
// before addColumn and QFETCH can use it. The macro specialises a Qt template and must therefore
// stand at global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(const TreatmentKind*)

namespace {
const int kCustomer = 7;

// Prepares a database with one service per treatment kind and sets the data module as if customer
// 7 had been chosen by the user "Yönetici". The screens hold a reference to the data module, so a
// test declares its fixture before its screen: locals are destroyed in reverse order and the
// screen then goes first.
struct ScreenFixture : DmFixture {
    // An empty surname is the one variation offered; it is stored as NULL and serves the
    // acupuncture test, whose screen refuses to save a line without a full name.
    explicit ScreenFixture(const QString& surname = QStringLiteral("KAYA")) {
        inOneUnit([&] { seed(surname); });
        dm->CustomerId = QString::number(kCustomer);
        dm->UserFullName = QStringLiteral("Yönetici");
    }
    // The customers, the treatment definitions, a practitioner and a product.
    void seed(const QString& surname) {
        // CARIKODU 107 is the number a new line must carry as UYENO, and "AYŞE KAYA" is what the
        // header must show. Changing either here means changing the checks in opensOnANewLine.
        exec("INSERT INTO KART (SIRA, CARIKODU, ADI, SOYADI) VALUES (?, 107, 'AYŞE', ?)",
             {kCustomer, surname.isEmpty() ? QVariant() : QVariant(surname)});
        // A second customer whom no test opens, so the customer table never holds the wanted row
        // alone.
        exec("INSERT INTO KART (SIRA, CARIKODU, ADI, SOYADI) VALUES (8, 108, 'FATMA', 'DEMİR')");
        // One counter numbers the services and the regions together, four numbers to a kind: the
        // first kind gets service 1 and regions 2 to 4, the next service 5 and regions 6 to 8.
        // SIRA therefore stays unique within each table.
        int n = 0;
        for (const TreatmentKind& k : treatments::treatmentKinds()) {
            // Most expected amounts below come from this definition. VAT and discount are both
            // taken from the bare price, not one after the other: 100 + 18 - 10 = 108. Compounding
            // them would give 106.2 and break the tests. The 6 is the session count that a pick
            // copies to GSEANS.
            exec("INSERT INTO TURTANIM (SIRA, GRUPAD, TURAD, ACIKLAMA, FIYATI, KDV, INDIRIM, SEANSI, "
                 "SEANSSURESI, "
                 "PUAN) VALUES (?, ?, 'H-1', 'Tam Paket', 100, 18, 10, 6, 45, 3)",
                 {++n, k.serviceKind});
            // The laser test picks rows 0, 1 and 2 and expects these names in this order, joined
            // by line breaks.
            for (const char* region : {"Bacak", "Koltuk Altı", "Yüz"})
                exec("INSERT INTO GRUPTANIM (SIRA, GRUPAD, ACIKLAMA) VALUES (?, ?, ?)",
                     {++n, k.serviceKind, QString::fromUtf8(region)});
        }
        exec("INSERT INTO DOKTORTANIM (SIRA, AD) VALUES (1, 'Zeynep')");
        // VAT is 0 and the price 5, so a product line's amount is simply quantity times 5 in
        // productSale.
        exec("INSERT INTO STOKKART (SNO, STOKKODU, STOKADI, MARKA, MODEL, BARKODU, KDV, FIYAT_SATIS1, CINSI) "
             "VALUES (1, 'U1', 'Nemlendirici Krem', 'Lale', '50 ml', '8690001', 0, 5, 'Krem')");
    }
    // Opens the screen of a kind and returns once its window is exposed, so that a test can type
    // and measure at once. The service kind goes into the data module before the constructor runs,
    // as the application state the screen starts from. The caller owns the screen.
    std::unique_ptr<TreatmentScreen> open(const TreatmentKind& kind) {
        dm->ServiceKind = kind.serviceKind;
        auto s = std::make_unique<TreatmentScreen>(*dm, kind);
        s->show();
        // QVERIFY contains a plain return and cannot be used in a function that returns a value,
        // so a window that never appears ends the whole run here.
        if (!QTest::qWaitForWindowExposed(s.get()))
            qFatal("not shown");
        return s;
    }
    // Stores a line directly, past the screen. The number doubles as the day in January 2026, so
    // it must lie between 1 and 31, and a higher number is a later line. The remainder is derived,
    // for example paid 100 and owed 150 leave 50. The price equals the paid amount and no VAT or
    // discount is stored, so retyping the price as 120 later makes the paid amount exactly 120.
    void addLine(int sira, const QString& kind, double paid, double owed, const QString& wishes = {}) {
        exec("INSERT INTO BORC (SIRA, KARTID, ISLEMTIPI, ADI, SOYADI, ISLEMTAR, ODEMEAD, TUTAR, BORCTUTAR, "
             "KALANTUTAR, FIYATI, PARABIRIMI, BIOGORUSME) VALUES (?, ?, ?, 'AYŞE', 'KAYA', ?, 'Eski', ?, ?, "
             "?, ?, "
             "'TL', ?)",
             {sira, kCustomer, kind, QDate(2026, 1, sira), paid, owed, owed - paid, paid,
              wishes.isEmpty() ? QVariant() : QVariant(wishes)});
    }
};

// Picks the top entry of a popup editor. Each kind has exactly one service defined and there is
// one product, so row 0 is known. A failed QVERIFY in these helpers leaves only the helper: the
// test is marked as failed but its caller runs on.
void pickFirst(QWidget* editor) {
    auto* picker = qobject_cast<ui::PopupPicker*>(editor);
    QVERIFY(picker);
    picker->showPopup();
    picker->pickRow(0);
}

// Selects an entry by its text the way a user would.
void choose(QWidget* editor, const QString& text) {
    auto* combo = qobject_cast<QComboBox*>(editor);
    QVERIFY(combo);
    const int at = combo->findText(text);
    QVERIFY(at >= 0);
    combo->setCurrentIndex(at);
    // Qt emits activated only for a user's choice, not for setCurrentIndex. Without emitting it
    // here, code that listens for the user's choice would not hear of the new currency or payment
    // state.
    emit combo->activated(at);
}

// Replaces the text of a box by keystrokes instead of setText, so that the signals of real
// editing, such as textEdited, are sent. Numbers are written the Turkish way: "32,75" has a
// decimal comma and "5.000" is five thousand.
void retype(QWidget* editor, const QString& text) {
    auto* e = qobject_cast<QLineEdit*>(editor);
    QVERIFY(e);
    e->selectAll();
    e->del();
    typeText(e, text);
}
} // namespace

// Qt Test runs the private slots in the order declared here and calls a slot once for each row of
// the slot with the same name plus "_data". A new test needs both names to match exactly. No state
// passes between tests: counts such as "no line in BORC" rely on each fixture starting with a
// freshly seeded database.
class TreatmentScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensOnANewLine_data();
    void opensOnANewLine();
    void pickServiceRegionsAndSave();
    void closingAsksOnlyForWhatWasTyped();
    void currenciesAndRates_data();
    void currenciesAndRates();
    void olderForeignLinesReadAsStored();
    void paymentStateAgreesWithTheAmounts_data();
    void paymentStateAgreesWithTheAmounts();
    void staleRemainderIsMendedOnSave();
    void deleteAsks_data();
    void deleteAsks();
    void productSale();
    void footers();
    void acupunctureNeedsTheName();
    void cardAndLineStoredAsOne_data();
    void cardAndLineStoredAsOne();
    void plannedSessions_data();
    void plannedSessions();
    void planByKeyboard_data();
    void planByKeyboard();
    void sessionsOnAScreenAsItOpens_data();
    void sessionsOnAScreenAsItOpens();
    void typedLineBeforeSessions_data();
    void typedLineBeforeSessions();
    void receiptPrintsWhatIsStored_data();
    void receiptPrintsWhatIsStored();
    void noNegativeZero_data();
    void noNegativeZero();
    void overLongNoteNamesItsField();
    void bioresonanceMemosFollowTheLine();
    void laserAndPowerPlateShareTheWishes();
    void pagesCouple();
    void opensBuildingOnlyTheLinesPage();
    void reportMenuExportsTheLines();
    void screenshots_data();
    void screenshots();
};

void TreatmentScreenTest::opensOnANewLine_data() {
    // The rows carry addresses of kinds, not copies, because the tests compare them with
    // &spaKind() and the like. This needs treatmentKinds() to hand out the same lasting objects as
    // those functions.
    QTest::addColumn<const TreatmentKind*>("kind");
    for (const TreatmentKind& k : treatments::treatmentKinds())
        QTest::newRow(qPrintable(k.className)) << &k;
}

// Every kind opens a new, unsaved line for a customer without lines, with the common defaults
// and its own.
void TreatmentScreenTest::opensOnANewLine() {
    QFETCH(const TreatmentKind*, kind);
    ScreenFixture f;
    auto s = f.open(*kind);
    ui::Dataset& d = s->lines();
    // Insert means that the line exists on screen only; the count of 0 in BORC further down
    // confirms that opening wrote nothing.
    QCOMPARE(d.state(), ui::Dataset::State::Insert);
    QCOMPARE(d.value("ISLEMTAR").toDate(), QDate::currentDate());
    QCOMPARE(d.value("DURUMU").toString(), QStringLiteral("1. Seans"));
    QCOMPARE(d.value("SONUC").toString(), QStringLiteral("İşlem Tamamlandı"));
    QCOMPARE(d.value("ISLEMTIPI").toString(), kind->serviceKind);
    QCOMPARE(d.value("KARTID").toInt(), kCustomer);
    QCOMPARE(d.value("UYENO").toString(), QStringLiteral("107"));
    QCOMPARE(d.value("MAY").toInt(), QDate::currentDate().month());
    // The practitioners are offered, none is chosen for the new line.
    auto* staff = qobject_cast<QComboBox*>(s->lineEditor("PERSONEL"));
    QVERIFY(staff);
    QVERIFY(staff->findText(QStringLiteral("Zeynep")) >= 0);
    QCOMPARE(staff->currentText(), QString());
    QVERIFY(d.value("PERSONEL").toString().isEmpty());
    QVERIFY(s->headerLabel()->text().contains(QStringLiteral("AYŞE KAYA")));
    QVERIFY(s->headerLabel()->text().contains(kind->title));
    QCOMPARE(s->upperPages()->tabText(s->upperPages()->currentIndex()), kind->treatmentPage);
    // The kinds differ in three defaults: the spa alone starts with a session count, mesotherapy
    // alone leaves the payment state empty, and laser alone fills the service type.
    const bool spa = kind == &treatments::spaKind();
    const bool meso = kind == &treatments::mesotherapyKind();
    QCOMPARE(d.value("GSEANS").isNull(), !spa);
    QCOMPARE(d.value("ODEME").toString(), meso ? QString() : QStringLiteral("Ödendi"));
    QCOMPARE(d.value("HIZMETTUR").toString(),
             kind == &treatments::laserKind() ? QStringLiteral("Lazer Epilasyon") : QString());
    QCOMPARE(f.scalar("SELECT COUNT(*) FROM BORC").toInt(), 0);
    s->closeDiscardingEdits();
}

void TreatmentScreenTest::pickServiceRegionsAndSave() {
    ScreenFixture f;
    auto s = f.open(treatments::laserKind());
    // The pick brings the whole definition into the line: code, name, price, VAT, discount and
    // session count. As the payment state starts as "Ödendi", the paid amount is set to the full
    // debt of 108 and nothing remains.
    pickFirst(s->lineEditor("ODEMETURU"));
    ui::Dataset& d = s->lines();
    QCOMPARE(d.value("BORCTUTAR").toDouble(), 108.0);
    QCOMPARE(d.value("TUTAR").toDouble(), 108.0);
    QCOMPARE(d.value("KALANTUTAR").toDouble(), 0.0);
    QCOMPARE(d.value("GSEANS").toInt(), 6);
    QCOMPARE(d.value("ODEMEAD").toString(), QStringLiteral("Tam Paket"));
    for (int i = 0; i < 3; ++i) {
        s->regionPicker()->showPopup();
        s->regionPicker()->pickRow(i);
    }
    QCOMPARE(d.value("BOLGELER").toString(), QStringLiteral("Bacak\nKoltuk Altı\nYüz"));
    // The allergy box and the wishes belong to the customer's card in KART, while the fields above
    // belong to the line in BORC. The single save below has to store both.
    auto* allergy = qobject_cast<QCheckBox*>(s->cardEditor("L5"));
    QVERIFY(allergy);
    allergy->click();
    auto* wishes = qobject_cast<QPlainTextEdit*>(s->cardEditor("LAZEROZGECMIS"));
    QVERIFY(wishes);
    wishes->setPlainText(QStringLiteral("Bacaklarda yoğun tüy"));
    // The customer pays 50 of the 108 now.
    retype(s->lineEditor("FIYATI"), "46,2962962963");
    QVERIFY(qAbs(d.value("KALANTUTAR").toDouble() - (108.0 - d.value("TUTAR").toDouble())) < 1e-9);
    QVERIFY(s->save());
    QCOMPARE(f.messages.last(), QStringLiteral("Bilgiler Kayıt Edildi"));
    const QList<db::Row> rows =
        f.rows("SELECT ODEMETURU, BORCTUTAR, TUTAR, KALANTUTAR, BOLGELER, MAY, OZELKOD, "
               "ISLEMTIPI, HIZMETTUR, KULLANICI FROM BORC WHERE KARTID = ?",
               {kCustomer});
    QCOMPARE(rows.size(), 1);
    const db::Row& r = rows.first();
    QCOMPARE(r.at(0).toString(), QStringLiteral("H-1"));
    QCOMPARE(r.at(1).toDouble(), 108.0);
    // The debt stays 108 from the pick, so the remainder is 108 - 50 = 58.
    QVERIFY(qAbs(r.at(2).toDouble() - 50.0) < 1e-6);
    QVERIFY(qAbs(r.at(3).toDouble() - 58.0) < 1e-6);
    QCOMPARE(r.at(4).toString(), QStringLiteral("Bacak\nKoltuk Altı\nYüz"));
    QCOMPARE(r.at(5).toInt(), QDate::currentDate().month());
    // OZELKOD repeats the month in MAY as its name; the two are derived from the same date and
    // have to agree.
    QCOMPARE(r.at(6).toString(), rules::monthName(QDate::currentDate().month()));
    QCOMPARE(r.at(8).toString(), QStringLiteral("Lazer Epilasyon"));
    QCOMPARE(r.at(9).toString(), QStringLiteral("Yönetici"));
    const QList<db::Row> card = f.rows("SELECT L5, LAZEROZGECMIS FROM KART WHERE SIRA = ?", {kCustomer});
    // The card keeps a ticked box as the text "True", not as a number or a boolean.
    QCOMPARE(card.first().at(0).toString(), QStringLiteral("True"));
    QCOMPARE(card.first().at(1).toString(), QStringLiteral("Bacaklarda yoğun tüy"));
    // Everything is stored: closing asks nothing.
    f.messages.clear();
    s->close();
    QVERIFY(!s->isVisible());
    QCOMPARE(f.messages.texts(), QStringList{});
}

// The new service line and the new product line the screen starts with are no edits: closing
// asks nothing; after a pick it asks, and "Evet" stores the line but no empty product line.
void TreatmentScreenTest::closingAsksOnlyForWhatWasTyped() {
    ScreenFixture f;
    {
        // The inner block destroys the first screen before the second one opens on the same data
        // module. Its line is in editing state from the start, which shows that the close question
        // depends on what was typed and not on the state alone.
        auto s = f.open(treatments::laserKind());
        QVERIFY(s->lines().isEditing());
        s->close();
        QVERIFY(!s->isVisible());
        QCOMPARE(f.messages.texts(), QStringList{});
    }
    auto s = f.open(treatments::laserKind());
    pickFirst(s->lineEditor("ODEMETURU"));
    // The reply must be queued before close(), because the question is asked and answered inside
    // that call.
    f.messages.answerNext(Messages::Answer::Yes);
    s->close();
    QVERIFY(!s->isVisible());
    QCOMPARE(f.messages.texts().value(0), ui::texts::saveBeforeClosing());
    QCOMPARE(f.rows("SELECT ODEMETURU FROM BORC WHERE KARTID = ?", {kCustomer}).size(), 1);
    QCOMPARE(f.rows("SELECT SIRA FROM STOKHAREKETLERI WHERE KARTID = ?", {QString::number(kCustomer)}).size(),
             0);
}

// Debt, paid amount and remainder of a line are lira in every currency; the price stays in the
// line's currency and the grid says which. A line paid in full leaves "Kalan" 0 whatever the
// currency, the rate and the order they are set in; what the footers sum is lira.
void TreatmentScreenTest::currenciesAndRates_data() {
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("rate");   // typed into "Kur"; empty: none
    QTest::addColumn<bool>("rateFirst"); // currency and rate set before the service is picked
    QTest::addColumn<double>("debt");
    QTest::addColumn<double>("paid");
    QTest::addColumn<QString>("price"); // the grid's "Fiyatı"
    // The debt is (100 + 18 - 10) x rate: 108 x 35 = 3780, 108 x 32,75 = 3537 and 108 x 44,1234 =
    // 4765,3272. Only the price column stays at 100 in its own currency.
    QTest::newRow("TL") << "TL"
                        << "" << false << 108.0 << 108.0 << "100,00 TL";
    QTest::newRow("€ at 35, rate before the pick") << "€"
                                                   << "35" << true << 3780.0 << 3780.0 << "100,00 €";
    QTest::newRow("€ at 35, rate after the pick") << "€"
                                                  << "35" << false << 3780.0 << 3780.0 << "100,00 €";
    QTest::newRow("$ at 32,75") << "$"
                                << "32,75" << false << 3537.0 << 3537.0 << "100,00 $";
    QTest::newRow("GPD at 44,1234") << "GPD"
                                    << "44,1234" << true << 4765.3272 << 4765.3272 << "100,00 GPD";
    // Without a rate the amount cannot be turned into lira. The debt stays at 108 as calculated
    // and the paid amount is 0, so the whole 108 remains.
    QTest::newRow("€ without a rate: owed in €, nothing paid yet")
        << "€"
        << "" << false << 108.0 << 0.0 << "100,00 €";
}

void TreatmentScreenTest::currenciesAndRates() {
    QFETCH(QString, currency);
    QFETCH(QString, rate);
    QFETCH(bool, rateFirst);
    QFETCH(double, debt);
    QFETCH(double, paid);
    ScreenFixture f;
    auto s = f.open(treatments::hairdressingKind());
    ui::Dataset& d = s->lines();
    // Sets currency and rate in one go so that it can run before or after the pick. The rate box
    // is left alone when the row gives no rate.
    auto setCurrency = [&] {
        choose(s->lineEditor("PARABIRIMI"), currency);
        if (!rate.isEmpty())
            retype(s->lineEditor("KUR"), rate);
    };
    if (rateFirst)
        setCurrency();
    pickFirst(s->lineEditor("ODEMETURU"));
    if (!rateFirst)
        setCurrency();
    QVERIFY2(qAbs(d.value("BORCTUTAR").toDouble() - debt) < 1e-6,
             qPrintable(d.value("BORCTUTAR").toString()));
    QVERIFY2(qAbs(d.value("TUTAR").toDouble() - paid) < 1e-6, qPrintable(d.value("TUTAR").toString()));
    QVERIFY(qAbs(d.value("KALANTUTAR").toDouble() - (debt - paid)) < 1e-6);
    // The box, the stored row, the grid cell and the footer are each checked, because each could
    // show a different remainder from the one in the dataset.
    QCOMPARE(qobject_cast<QLineEdit*>(s->lineEditor("KALANTUTAR"))->text(), ui::moneyEditText(debt - paid));
    QVERIFY(s->save());
    const db::Row stored =
        f.rows("SELECT BORCTUTAR, TUTAR, KALANTUTAR, FIYATI, PARABIRIMI FROM BORC").value(0);
    QVERIFY(qAbs(stored.value(0).toDouble() - debt) < 1e-6);
    QVERIFY(qAbs(stored.value(1).toDouble() - paid) < 1e-6);
    QVERIFY(qAbs(stored.value(2).toDouble() - (debt - paid)) < 1e-6);
    QCOMPARE(stored.value(3).toDouble(), 100.0);
    QCOMPARE(stored.value(4).toString(), currency);
    // QTEST compares with the column of that name in the current data row, which is why "price" is
    // not fetched above.
    QTEST(s->lineGrid()->cellText(0, "FIYATI"), "price");
    QCOMPARE(s->lineGrid()->cellText(0, "KALANTUTAR"), ui::formatMoney(debt - paid));
    QVERIFY(qAbs(s->lineGrid()->summaryValue("Kalan").toDouble() - (debt - paid)) < 1e-6);
    // A changed debt leaves the paid amount, and the remainder follows.
    retype(s->lineEditor("BORCTUTAR"), "5.000");
    QCOMPARE(d.value("BORCTUTAR").toDouble(), 5000.0);
    QVERIFY(qAbs(d.value("KALANTUTAR").toDouble() - (5000 - paid)) < 1e-6);
    s->closeDiscardingEdits();
}

// Lines stored by older installations in another currency hold the service's foreign gross price as
// their debt, beside a paid amount in lira. They read as stored: nothing rewrites them on opening;
// a save of such a line keeps its debt and mends only the remainder, and a debt typed anew is lira.
void TreatmentScreenTest::olderForeignLinesReadAsStored() {
    ScreenFixture f;
    // The debt of 108 is in euro, the paid 3780 in lira (108 x 35), and the stored remainder is
    // their plain difference, 108 - 3780 = -3672.
    f.exec("INSERT INTO BORC (SIRA, KARTID, ISLEMTIPI, ADI, SOYADI, ISLEMTAR, ODEMEAD, FIYATI, KDV, ISKONTO, "
           "PARABIRIMI, KUR, BORCTUTAR, TUTAR, KALANTUTAR, ODEME) VALUES (1, ?, 'Botox', 'AYŞE', 'KAYA', "
           "'2024-05-02', 'Alın', 100, 18, 10, '€', 35, 108, 3780, -3672, 'Ödendi')",
           {kCustomer});
    auto s = f.open(treatments::botoxKind());
    // A customer who already has a line is shown that line in Browse state; a new one is started
    // only when there is none.
    QCOMPARE(s->lines().state(), ui::Dataset::State::Browse);
    QCOMPARE(s->lineGrid()->cellText(0, "BORCTUTAR"), QStringLiteral("108,00 TL"));
    QCOMPARE(s->lineGrid()->cellText(0, "TUTAR"), QStringLiteral("3.780,00 TL"));
    QCOMPARE(s->lineGrid()->cellText(0, "KALANTUTAR"), QStringLiteral("-3.672,00 TL"));
    QCOMPARE(s->lineGrid()->cellText(0, "FIYATI"), QStringLiteral("100,00 €"));
    // Read from the database and not from the grid, to prove that opening the screen did not write
    // a recalculated remainder.
    QCOMPARE(f.scalar("SELECT KALANTUTAR FROM BORC").toDouble(), -3672.0);
    // The desk puts the debt right in lira: the line is paid in full.
    retype(s->lineEditor("BORCTUTAR"), "3780");
    QCOMPARE(s->lines().value("KALANTUTAR").toDouble(), 0.0);
    QVERIFY(s->save());
    QCOMPARE(f.scalar("SELECT KALANTUTAR FROM BORC").toDouble(), 0.0);
    QCOMPARE(f.scalar("SELECT TUTAR FROM BORC").toDouble(), 3780.0);
}

// A line's payment state agrees with its amounts: "Ödenmedi" has paid nothing and owes its debt.
// Beside "Toplam Ödenen" the screen says what the paid amount adds to the typed price basis.
void TreatmentScreenTest::paymentStateAgreesWithTheAmounts_data() {
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("explained"); // after "Toplam Ödenen" 50
    QTest::addColumn<double>("paid");
    // The typed basis of 50 becomes 50 + 9 - 5 = 54. With a rate of 35 the lira amount is 54 x 35
    // = 1890, and the text shows both steps.
    QTest::newRow("TL") << "TL"
                        << "" << QStringLiteral("Ödenen: + %18 KDV \u2212 %10 İndirim = 54,00 TL") << 54.0;
    QTest::newRow("€ at 35") << "€"
                             << "35"
                             << QStringLiteral(
                                    "Ödenen: + %18 KDV \u2212 %10 İndirim = 54,00 € \u00d7 35 = 1.890,00 TL")
                             << 1890.0;
}

void TreatmentScreenTest::paymentStateAgreesWithTheAmounts() {
    QFETCH(QString, currency);
    QFETCH(QString, rate);
    QFETCH(double, paid);
    ScreenFixture f;
    auto s = f.open(treatments::laserKind());
    ui::Dataset& d = s->lines();
    choose(s->lineEditor("PARABIRIMI"), currency);
    if (!rate.isEmpty())
        retype(s->lineEditor("KUR"), rate);
    pickFirst(s->lineEditor("ODEMETURU"));
    // Kept before the paid amount changes: typing a new basis alters what is paid but not what is
    // owed, so this debt serves the checks after both state changes.
    const double debt = d.value("BORCTUTAR").toDouble();
    retype(s->lineEditor("FIYATI"), "50");
    auto* explained = s->findChild<QLabel*>(QStringLiteral("paidExplanation"));
    QVERIFY(explained);
    QTEST(explained->text(), "explained");
    QVERIFY(qAbs(d.value("TUTAR").toDouble() - paid) < 1e-6);
    // Choosing "Ödenmedi" sets the paid amount to 0 and lets the full debt remain.
    choose(s->lineEditor("ODEME"), QStringLiteral("Ödenmedi"));
    QCOMPARE(d.value("TUTAR").toDouble(), 0.0);
    QCOMPARE(d.value("KALANTUTAR").toDouble(), debt);
    QCOMPARE(explained->text(), QStringLiteral("Ödenmedi: ödenen 0,00 TL"));
    // Going back to "Ödendi" restores 54 or 1890, not the full debt: the typed basis of 50 has to
    // survive the unpaid state for the amount to be worked out again.
    choose(s->lineEditor("ODEME"), QStringLiteral("Ödendi"));
    QVERIFY(qAbs(d.value("TUTAR").toDouble() - paid) < 1e-6);
    QVERIFY(qAbs(d.value("KALANTUTAR").toDouble() - (debt - paid)) < 1e-6);
    s->closeDiscardingEdits();
}

// A line stored with a remainder that does not follow its amounts is saved with the right one.
void TreatmentScreenTest::staleRemainderIsMendedOnSave() {
    ScreenFixture f;
    f.addLine(1, "Mezoterapi", 100, 150);
    // Spoils the remainder on purpose. The amounts 100 and 150 call for 50, while the row now
    // claims that nothing is owed.
    f.exec("UPDATE BORC SET KALANTUTAR = 0");
    auto s = f.open(treatments::mesotherapyKind());
    // Changes only the note, so the line has an edit to save but no amount is touched. The
    // corrected remainder must then come from the save itself and not from typing a price.
    qobject_cast<QPlainTextEdit*>(s->lineEditor("ACIKLAMA"))->setPlainText(QStringLiteral("Kontrol seansı"));
    QVERIFY(s->save());
    QCOMPARE(f.scalar("SELECT KALANTUTAR FROM BORC").toDouble(), 50.0);
    QCOMPARE(f.scalar("SELECT TUTAR FROM BORC").toDouble(), 100.0);
    s->closeDiscardingEdits();
}

void TreatmentScreenTest::deleteAsks_data() {
    QTest::addColumn<bool>("yes");
    QTest::addColumn<int>("left");
    QTest::newRow("Evet") << true << 1;
    QTest::newRow("Hayır") << false << 2;
}

void TreatmentScreenTest::deleteAsks() {
    QFETCH(bool, yes);
    ScreenFixture f;
    f.addLine(1, "Botox", 10, 10);
    f.addLine(2, "Botox", 20, 20);
    // A general entry sharing number 1 is never touched.
    f.exec("INSERT INTO BORC (SIRA, KARTID, ISLEMTIPI, TUTAR) VALUES (1, 0, 'Genel Gider İşlemi', 5)");
    auto s = f.open(treatments::botoxKind());
    QCOMPARE(s->lines().rowCount(), 2);
    // The queued answer decides the row: "Evet" removes one of the two lines, "Hayır" keeps both.
    // In either case the question is asked exactly once.
    f.messages.answerNext(yes);
    s->deleteRecord();
    QCOMPARE(f.messages.texts(Kind::Question), QStringList{ui::texts::deleteQuestion()});
    QTEST(f.scalar("SELECT COUNT(*) FROM BORC WHERE KARTID = ?", {kCustomer}).toInt(), "left");
    QCOMPARE(f.scalar("SELECT COUNT(*) FROM BORC WHERE KARTID = 0").toInt(), 1);
}

void TreatmentScreenTest::productSale() {
    ScreenFixture f;
    // A sale of 30 made under the laser screen, with the customer number as text. It must be
    // listed on the spa screen too and counts in the footer at the end.
    f.exec("INSERT INTO STOKHAREKETLERI (SIRA, KARTID, ISLEMTIPI, URUNAD, TUTAR, TARIHI, ISLEMTURU) VALUES "
           "(1, '7', 'Çıkış', 'Şampuan', 30, '2026-01-02', 'Lazer Epilasyon')");
    auto s = f.open(treatments::spaKind());
    ui::Dataset& p = s->products();
    QCOMPARE(p.rowCount(), 1); // sold on another screen, listed here too
    s->productCommands()->newRecord();
    QCOMPARE(p.state(), ui::Dataset::State::Insert);
    QCOMPARE(p.value("ISLEMTURU").toString(), QStringLiteral("Spa Solarium Masaj"));
    QVERIFY(p.value("CINSI").isNull()); // the spa screen leaves it empty
    QCOMPARE(p.value("MIKTAR").toDouble(), 1.0);
    pickFirst(s->productEditor("URUNAD"));
    QCOMPARE(p.value("URUNAD").toString(), QStringLiteral("Nemlendirici Krem"));
    QCOMPARE(p.value("BARKODU").toString(), QStringLiteral("8690001"));
    QCOMPARE(p.value("TUTAR").toDouble(), 5.0);
    // The amount follows the quantity: 10 x 5 = 50. The pick alone gave 5 for the default quantity
    // of 1.
    retype(s->productEditor("MIKTAR"), "10");
    QCOMPARE(p.value("TUTAR").toDouble(), 50.0);
    QVERIFY(s->productCommands()->save());
    QCOMPARE(f.messages.last(), QStringLiteral("Bilgiler Kayıt Edildi"));
    const QList<db::Row> rows =
        f.rows("SELECT TUTAR, MIKTAR, KARTID, ISLEMAD, URUNID FROM STOKHAREKETLERI WHERE URUNAD = ?",
               {QStringLiteral("Nemlendirici Krem")});
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().at(0).toDouble(), 50.0);
    QCOMPARE(rows.first().at(2).toString(), QStringLiteral("7"));
    QCOMPARE(rows.first().at(3).toString(), QStringLiteral("Ürün Çıkış İşlemi"));
    // The saved sale keeps the number of the picked product beside its name, here the 1 from the
    // seeded STOKKART row.
    QCOMPARE(rows.first().at(4).toInt(), 1);
    // The footer covers the earlier sale as well: 30 + 50 = 80.
    QCOMPARE(s->productGrid()->summaryValue("Tutar").toDouble(), 80.0);
    s->closeDiscardingEdits();
}

void TreatmentScreenTest::footers() {
    ScreenFixture f;
    f.addLine(1, "Power", 100, 150);
    f.addLine(2, "Power", 40, 40);
    // A line of another kind with conspicuous amounts. If the screen or the totals failed to
    // filter by kind, 999 would show up in every sum.
    f.addLine(3, "Lenf Dranej", 999, 999);
    auto s = f.open(treatments::powerPlateKind());
    QCOMPARE(s->lines().rowCount(), 2);
    QCOMPARE(s->lineGrid()->summaryValue("Ödenen Tutar").toDouble(), 140.0);
    QCOMPARE(s->lineGrid()->summaryValue("Borç Tutar").toDouble(), 190.0);
    QCOMPARE(s->lineGrid()->summaryValue("Kalan").toDouble(), 50.0);
    treatments::LineTotals totals;
    QString error;
    // The totals query must reach the same remainder as the grid's footer: (150 - 100) + (40 - 40)
    // = 50.
    QVERIFY(treatments::lineTotals(f.dm->database(), "Power", kCustomer, &totals, &error));
    QCOMPARE(totals.remaining, 50.0);
}

// The acupuncture screen saves a line only with the customer's first name and surname; planning is
// no save of a line: for a customer without a surname the plan dialog opens and the sessions are
// made.
void TreatmentScreenTest::acupunctureNeedsTheName() {
    ScreenFixture f(QString{});
    auto s = f.open(treatments::acupunctureKind());
    bool asked = false;
    // Replaces the modal plan dialog with a function that returns a finished plan. The flag proves
    // that the screen really asked for a plan, since a blocked path would also produce no warning.
    s->setPlanDialog([&asked](Tdm&, QWidget*) {
        treatments::Plan plan;
        asked = true;
        plan.sessionCount = 2;
        plan.firstDate = QDate(2026, 3, 2);
        plan.dayInterval = 7;
        plan.total = 120;
        plan.sessions = 1;
        plan.paymentState = QStringLiteral("Ödendi");
        plan.currency = QStringLiteral("TL");
        return plan;
    });
    s->createSessions();
    QVERIFY(asked);
    QCOMPARE(f.messages.texts(), QStringList{});
    // Exactly the two sessions: the empty new line that the screen opened with has not been stored
    // along with them.
    QCOMPARE(f.scalar("SELECT COUNT(*) FROM BORC").toInt(), 2);

    // A fresh line, this time filled by a pick, so that the following save is a save of a line and
    // meets the name rule.
    s->newRecord();
    pickFirst(s->lineEditor("ODEMETURU"));
    QVERIFY(!s->save());
    QVERIFY(
        f.messages.texts(Kind::Warning).contains(QStringLiteral("Lütfen Üye Adı, Soyadı Boş Geçmeyiniz!")));
    QCOMPARE(f.scalar("SELECT COUNT(*) FROM BORC").toInt(), 2);
    // The refused line stays on screen as an unsaved insert; nothing typed is thrown away.
    QCOMPARE(s->lines().state(), ui::Dataset::State::Insert);
    s->closeDiscardingEdits();
}

void TreatmentScreenTest::cardAndLineStoredAsOne_data() {
    QTest::addColumn<QString>("constraint"); // the rule the database holds for the case
    QTest::addColumn<bool>("refusedOnCard"); // the refused text is typed on the card, else on the line
    QTest::addColumn<QString>("refused");
    QTest::addColumn<bool>("savedLine"); // the line exists already (an update), else a new line
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    // The database itself refuses the word, so the failure comes in the middle of the save and not
    // from a check on the screen. A CHECK accepts NULL, so cards without wishes and lines without
    // a note remain storable.
    const QString card = QStringLiteral(
        "ALTER TABLE KART ADD CONSTRAINT KART_WISH_RULE CHECK (LAZEROZGECMIS NOT CONTAINING 'YASAK')");
    const QString line = QStringLiteral(
        "ALTER TABLE BORC ADD CONSTRAINT BORC_NOTE_RULE CHECK (ACIKLAMA NOT CONTAINING 'YASAK')");
    const QString none =
        QStringLiteral("Kayıt yapılamadı; birlikte kaydedilen bilgilerin hiçbiri kaydedilmedi");
    // The card is written after the line: its refusal must take the written line back.
    QTest::newRow("card refused by the database, new line")
        << card << true << "YASAK bölge" << false << int(Kind::Error) << none;
    QTest::newRow("card refused by the database, saved line")
        << card << true << "YASAK bölge" << true << int(Kind::Error) << none;
    QTest::newRow("line refused by the database")
        << line << false << "YASAK not" << true << int(Kind::Error) << none;
    // A line text refused before anything is written: the card is not written first.
    QTest::newRow("line text outside the code page")
        << QString() << false << QStringLiteral("Kontrol \U0001F600") << false << int(Kind::Warning)
        << QStringLiteral("karakteri kaydedilemez");
}

// "Bilgileri Kaydet" stores the customer's card pages and the line in one unit: when either is
// refused, neither is stored, the user is told in Turkish and everything typed stays on screen; the
// corrected save then stores both.
void TreatmentScreenTest::cardAndLineStoredAsOne() {
    QFETCH(QString, constraint);
    QFETCH(bool, refusedOnCard);
    QFETCH(QString, refused);
    QFETCH(bool, savedLine);
    QFETCH(int, kind);
    QFETCH(QString, message);
    ScreenFixture f;
    if (savedLine)
        f.addLine(1, "Lazer Epilasyon", 100, 150);
    // The rule is in place before the screen opens and applies to both saves of the case, the
    // refused one and the corrected one.
    if (!constraint.isEmpty())
        f.exec(constraint);
    auto s = f.open(treatments::laserKind());
    if (!savedLine)
        pickFirst(s->lineEditor("ODEMETURU"));
    auto* wishes = qobject_cast<QPlainTextEdit*>(s->cardEditor("LAZEROZGECMIS"));
    auto* note = qobject_cast<QPlainTextEdit*>(s->lineEditor("ACIKLAMA"));
    QVERIFY(wishes && note);
    // The refused text goes to one side only and the other side gets a harmless one. This is what
    // shows a half-finished save: without the common unit the harmless half would be stored.
    const QString wish = refusedOnCard ? refused : QStringLiteral("Bacaklarda yoğun tüy");
    const QString said = refusedOnCard ? QStringLiteral("Kontrol seansı") : refused;
    wishes->setPlainText(wish);
    note->setPlainText(said);
    // 300 differs from both possible earlier debts, 150 of the stored line and 108 of the picked
    // service, so the checks can tell the typed value from either.
    retype(s->lineEditor("BORCTUTAR"), "300");
    f.messages.clear();

    QVERIFY(!s->save());
    QCOMPARE(f.messages.entries().size(), 1);
    QCOMPARE(int(f.messages.entries().first().kind), kind);
    QVERIFY2(f.messages.last().contains(message), qPrintable(f.messages.last()));
    QVERIFY(f.scalar("SELECT LAZEROZGECMIS FROM KART WHERE SIRA = ?", {kCustomer}).isNull());
    // A saved line must still have its old values, no note and a debt of 150, while a new line
    // must not exist at all.
    if (savedLine) {
        const db::Row stored = f.rows("SELECT ACIKLAMA, BORCTUTAR FROM BORC").value(0);
        QVERIFY(stored.value(0).isNull());
        QCOMPARE(stored.value(1).toDouble(), 150.0);
    } else {
        QCOMPARE(f.scalar("SELECT COUNT(*) FROM BORC").toInt(), 0);
    }
    // Nothing typed is lost: the editors, the card row and the line still hold it, pending.
    QCOMPARE(wishes->toPlainText(), wish);
    QCOMPARE(note->toPlainText(), said);
    QCOMPARE(s->header().value("LAZEROZGECMIS").toString(), wish);
    QVERIFY(s->header().isEditing());
    // The kind of pending edit has to survive the refusal. If a failed insert came back as Edit,
    // the next save would update a row that does not exist.
    QCOMPARE(s->lines().state(), savedLine ? ui::Dataset::State::Edit : ui::Dataset::State::Insert);
    QCOMPARE(s->lines().value("ACIKLAMA").toString(), said);
    QCOMPARE(s->lines().value("BORCTUTAR").toDouble(), 300.0);

    // Corrected, both are stored.
    (refusedOnCard ? wishes : note)->setPlainText(QStringLiteral("Düzeltildi"));
    QVERIFY(s->save());
    QCOMPARE(f.scalar("SELECT LAZEROZGECMIS FROM KART WHERE SIRA = ?", {kCustomer}).toString(),
             refusedOnCard ? QStringLiteral("Düzeltildi") : wish);
    const QList<db::Row> lines = f.rows("SELECT ACIKLAMA, BORCTUTAR FROM BORC");
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines.first().at(0).toString(), refusedOnCard ? said : QStringLiteral("Düzeltildi"));
    QCOMPARE(lines.first().at(1).toDouble(), 300.0);
    QVERIFY(!s->header().isEditing());
    s->closeDiscardingEdits();
}

// Every kind writes the sessions of a plan with debt and paid amount from one source: paid in full
// leaves nothing, unpaid owes its debt, a plan in another currency counts in lira at its rate.
void TreatmentScreenTest::plannedSessions_data() {
    QTest::addColumn<const TreatmentKind*>("kind");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<double>("rate");
    QTest::addColumn<QString>("state");
    QTest::addColumn<double>("debt");
    QTest::addColumn<double>("paid");
    // The plan below has a total of 165, from 150 + 18% - 8%. Every kind gets a paid and an unpaid
    // row in lira; three kinds repeat them in euro, where 165 x 35 = 5775.
    for (const TreatmentKind& k : treatments::treatmentKinds()) {
        QTest::newRow(qPrintable(k.className + " TL Ödendi"))
            << &k << "TL" << 0.0 << "Ödendi" << 165.0 << 165.0;
        QTest::newRow(qPrintable(k.className + " TL Ödenmedi"))
            << &k << "TL" << 0.0 << "Ödenmedi" << 165.0 << 0.0;
    }
    for (const TreatmentKind* k :
         {&treatments::laserKind(), &treatments::spaKind(), &treatments::mesotherapyKind()}) {
        QTest::newRow(qPrintable(k->className + " € Ödendi"))
            << k << "€" << 35.0 << "Ödendi" << 5775.0 << 5775.0;
        QTest::newRow(qPrintable(k->className + " € Ödenmedi"))
            << k << "€" << 35.0 << "Ödenmedi" << 5775.0 << 0.0;
    }
}

void TreatmentScreenTest::plannedSessions() {
    QFETCH(const TreatmentKind*, kind);
    QFETCH(QString, currency);
    QFETCH(double, rate);
    QFETCH(QString, state);
    QFETCH(double, debt);
    QFETCH(double, paid);
    ScreenFixture f;
    auto s = f.open(*kind);
    // The function stands in for the dialog and returns the same plan for every kind; only payment
    // state, currency and rate come from the data row.
    s->setPlanDialog([&](Tdm&, QWidget*) {
        treatments::Plan plan;
        plan.sessionCount = 3;
        plan.firstDate = QDate(2026, 1, 30);
        plan.dayInterval = 30;
        plan.unitPrice = 150;
        plan.vatPercent = 18;
        plan.discountPercent = 8;
        plan.sessions = 1;
        plan.total = 165;
        plan.serviceCode = "H-1";
        plan.serviceName = "Tam Paket";
        plan.staff = "Zeynep";
        plan.paymentState = state;
        plan.currency = currency;
        plan.rate = rate;
        return plan;
    });
    s->createSessions();
    const QList<db::Row> rows = f.rows(
        "SELECT ISLEMTAR, VADETAR, DURUMU, SONUC, MAY, OZELKOD, TUTAR, BORCTUTAR, KALANTUTAR, ISLEMTIPI, "
        "ODEME, PERSONEL, FIYATI, KUR FROM BORC WHERE KARTID = ? ORDER BY ISLEMTAR",
        {kCustomer});
    QCOMPARE(rows.size(), 3); // the sessions only: the screen's new line was no edit
    // The interval counts days, not months: 30 January plus 30 days is 1 March in 2026, as
    // February has 28 days, and 30 more give 31 March. February gets no session, and MAY and
    // OZELKOD follow each date.
    const QList<QDate> dates = {{2026, 1, 30}, {2026, 3, 1}, {2026, 3, 31}};
    for (int i = 0; i < 3; ++i) {
        const db::Row& r = rows.at(i);
        QCOMPARE(r.at(0).toDate(), dates.at(i));
        QCOMPARE(r.at(1).toDate(), dates.at(i));
        QCOMPARE(r.at(2).toString(), QStringLiteral("%1. Seans").arg(i + 1));
        QCOMPARE(r.at(3).toString(), QStringLiteral("İşlem Beklemede"));
        QCOMPARE(r.at(4).toInt(), dates.at(i).month());
        QCOMPARE(r.at(5).toString(), rules::monthName(dates.at(i).month()));
        QCOMPARE(r.at(6).toDouble(), paid);
        QCOMPARE(r.at(7).toDouble(), debt);
        QCOMPARE(r.at(8).toDouble(), debt - paid); // exactly: no residue
        QCOMPARE(r.at(9).toString(), kind->serviceKind);
        QCOMPARE(r.at(10).toString(), state);
        QCOMPARE(r.at(12).toDouble(), 150.0);
        QCOMPARE(r.at(13).toDouble(), rate);
    }
    QCOMPARE(s->lines().rowCount(), 3);
    // Three equal sessions: 0 when paid, otherwise 3 x 165 = 495 lira or 3 x 5775 = 17325 lira for
    // the euro plan.
    QCOMPARE(s->lineGrid()->summaryValue("Kalan").toDouble(), 3 * (debt - paid));
    // Closing the plan dialog without a plan creates nothing.
    s->setPlanDialog([](Tdm&, QWidget*) { return treatments::Plan{}; });
    s->createSessions();
    QCOMPARE(f.scalar("SELECT COUNT(*) FROM BORC").toInt(), 3);
}

namespace {
// Types into whatever has the focus, as a user replacing a box's text, then presses Enter.
void enterText(const QString& text) {
    // The target is whatever holds the focus and not a named box, so a wrong tab order sends the
    // text to the wrong place and is noticed.
    QWidget* w = QApplication::focusWidget();
    QVERIFY(w);
    // Null and empty differ here: a null text only presses Enter and keeps the value in the box,
    // while an empty one clears the box first.
    if (!text.isNull()) {
        QTest::keySequence(w, QKeySequence::SelectAll);
        if (text.isEmpty())
            QTest::keyClick(w, Qt::Key_Delete);
        else
            typeText(w, text);
    }
    // The focus is asked for again because typing may have moved it, for instance to a popup.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}
void pressKey(Qt::Key key) {
    QTest::keyClick(QApplication::focusWidget(), key);
}
} // namespace

// "Seans Oluştur" and its dialog used by keyboard alone, Enter moving from box to box, into the
// stored lines: the amount follows the typed VAT and discount, an overwritten "Tutar" is what the
// sessions owe, the payment state and the currency are chosen with the arrow keys.
void TreatmentScreenTest::planByKeyboard_data() {
    QTest::addColumn<QString>("vat");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QString>("total");     // typed over "Tutar"; null: left as computed
    QTest::addColumn<int>("currencyDowns"); // Down presses on the currency list (TL, €, $, GDP)
    QTest::addColumn<QString>("rate");
    QTest::addColumn<int>("paymentDowns"); // Ödendi, Ödenmedi
    QTest::addColumn<double>("debt");
    QTest::addColumn<double>("paid");
    // Expected debts for a price of 200: with 20% VAT 240, with 18% VAT and 8% discount 200 + 36 -
    // 16 = 220, and at 35 lira to the euro 240 x 35 = 8400. An overwritten total of 230 replaces
    // the computed 240.
    QTest::newRow("typed VAT counts") << "20"
                                      << "0" << QString() << 0 << QString() << 0 << 240.0 << 240.0;
    QTest::newRow("typed VAT and discount") << "18"
                                            << "8" << QString() << 0 << QString() << 0 << 220.0 << 220.0;
    QTest::newRow("overwritten total") << "20"
                                       << "0"
                                       << "230" << 0 << QString() << 0 << 230.0 << 230.0;
    QTest::newRow("unpaid") << "20"
                            << "0" << QString() << 0 << QString() << 1 << 240.0 << 0.0;
    QTest::newRow("euro at 35") << "20"
                                << "0" << QString() << 1 << "35" << 0 << 8400.0 << 8400.0;
}

void TreatmentScreenTest::planByKeyboard() {
    QFETCH(QString, vat);
    QFETCH(QString, discount);
    QFETCH(QString, total);
    QFETCH(int, currencyDowns);
    QFETCH(QString, rate);
    QFETCH(int, paymentDowns);
    QFETCH(double, debt);
    QFETCH(double, paid);
    ScreenFixture f;
    auto s = f.open(treatments::laserKind());
    QStringList path; // where the focus went, box by box
    // Registered before the action is triggered, since the dialog opens inside that call and the
    // steps have to run while it is up. The order of steps is the expected Enter path through the
    // boxes.
    whenShown<Tfrmtaksit>([&](Tfrmtaksit* d) {
        // The keys go where the focus is once the dialog is the active window, not while it opens.
        QVERIFY(QTest::qWaitForWindowActive(d));
        // Notes each stop instead of failing at once. A box counts as reached when it or a child
        // inside it has the focus. A missed stop is entered with a "?" in front, so the comparison
        // at the end shows the whole path and where it left the expected one.
        auto at = [&path](const char* name, QWidget* box) {
            QWidget* focus = QApplication::focusWidget();
            const bool there = focus == box || (focus && box->isAncestorOf(focus));
            path.append(there ? QString::fromLatin1(name) : QStringLiteral("?%1").arg(name));
        };
        at("date", d->firstDateBox());
        enterText(QStringLiteral("15032026"));
        at("count", d->countBox());
        enterText(QStringLiteral("3"));
        at("interval", d->intervalBox());
        enterText(QStringLiteral("30"));
        at("service", d->serviceBox());
        typeText(QApplication::focusWidget(), QStringLiteral("Tam"));
        pressKey(Qt::Key_Return); // picks the first service shown
        at("staff", d->staffBox());
        enterText(QStringLiteral("Zeynep"));
        at("price", d->unitPriceBox());
        enterText(QStringLiteral("200"));
        at("currency", d->currencyBox());
        for (int i = 0; i < currencyDowns; ++i)
            pressKey(Qt::Key_Down);
        pressKey(Qt::Key_Return);
        // The rate box is a stop only when a foreign currency was chosen; for lira, Enter goes
        // from the currency straight to the points. The expected path below is built by the same
        // rule.
        if (!rate.isEmpty()) {
            at("rate", d->rateBox());
            enterText(rate);
        }
        at("points", d->pointsBox());
        enterText(QString());
        at("minutes", d->minutesBox());
        enterText(QString());
        at("vat", d->vatBox());
        enterText(vat);
        at("discount", d->discountBox());
        enterText(discount);
        // By now the total has been computed from price, VAT and discount. A null text leaves that
        // value, "230" overwrites it.
        at("total", d->totalBox());
        enterText(total);
        at("payment", d->paymentBox());
        for (int i = 0; i < paymentDowns; ++i)
            pressKey(Qt::Key_Down);
        pressKey(Qt::Key_Return);
        // After the payment state the focus must stand on a push button, so that the last Enter
        // creates the sessions. Its class name is recorded as the final stop.
        path.append(QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                                : QStringLiteral("-"));
        pressKey(Qt::Key_Return); // "Seans Oluştur"
        // Closes a dialog that the last Enter left open, so that the test goes on to its checks of
        // the path and the stored rows.
        if (d->isVisible())
            d->reject();
    });
    s->findChild<QAction*>(QStringLiteral("createSessions"))->trigger();
    QStringList expected = {"date", "count", "interval", "service", "staff", "price", "currency"};
    if (!rate.isEmpty())
        expected.append("rate");
    expected.append({"points", "minutes", "vat", "discount", "total", "payment", "QPushButton"});
    QCOMPARE(path, expected);
    const QList<db::Row> rows =
        f.rows("SELECT ISLEMTAR, BORCTUTAR, TUTAR, KALANTUTAR, FIYATI, KDV, ISKONTO, PERSONEL, ODEMETURU, "
               "ODEME, PARABIRIMI, KUR FROM BORC WHERE KARTID = ? ORDER BY ISLEMTAR",
               {kCustomer});
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0).at(0).toDate(), QDate(2026, 3, 15));
    // Two intervals of 30 days after 15 March: 14 April, then 14 May.
    QCOMPARE(rows.at(2).at(0).toDate(), QDate(2026, 5, 14));
    for (const db::Row& r : rows) {
        QVERIFY2(qAbs(r.at(1).toDouble() - debt) < 1e-6, qPrintable(r.at(1).toString()));
        QVERIFY2(qAbs(r.at(2).toDouble() - paid) < 1e-6, qPrintable(r.at(2).toString()));
        // Compared without a tolerance against the stored amounts, so the remainder has to be
        // their exact difference.
        QCOMPARE(r.at(3).toDouble(), r.at(1).toDouble() - r.at(2).toDouble());
        QCOMPARE(r.at(4).toDouble(), 200.0);
        QCOMPARE(r.at(5).toString(), vat);
        QCOMPARE(r.at(7).toString(), QStringLiteral("Zeynep"));
        QCOMPARE(r.at(8).toString(), QStringLiteral("H-1"));
        QCOMPARE(r.at(9).toString(), paymentDowns ? QStringLiteral("Ödenmedi") : QStringLiteral("Ödendi"));
        QCOMPARE(r.at(10).toString(), currencyDowns ? QStringLiteral("€") : QStringLiteral("TL"));
    }
}

// "Seans Oluştur" on a screen as it opens, then "Kapat": the new line the screen started on holds
// nothing typed, so it is no edit and nothing is stored; with a plan only the sessions are.
void TreatmentScreenTest::sessionsOnAScreenAsItOpens_data() {
    opensOnANewLine_data();
}

void TreatmentScreenTest::sessionsOnAScreenAsItOpens() {
    QFETCH(const TreatmentKind*, kind);
    ScreenFixture f;
    auto s = f.open(*kind);
    // Without this flag the test would also pass if the dialog never appeared, because the result
    // is the same empty table.
    bool shown = false;
    whenShown<Tfrmtaksit>([&shown](Tfrmtaksit* d) {
        shown = true;
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Kapat"))
                b->click();
    });
    s->createSessions();
    QVERIFY(shown);
    QCOMPARE(f.scalar("SELECT COUNT(*) FROM BORC").toInt(), 0);
    // The opening line is still there with its defaults after the cancelled dialog; it was neither
    // stored nor dropped.
    QCOMPARE(s->lines().state(), ui::Dataset::State::Insert);
    QCOMPARE(s->lines().value("DURUMU").toString(), QStringLiteral("1. Seans"));
    QVERIFY(f.messages.texts().isEmpty());
    s->close();
    QVERIFY(!s->isVisible());
    QVERIFY(f.messages.texts().isEmpty()); // nothing typed: closing asks nothing
}

// A line typed before "Seans Oluştur" is stored only on the user's yes.
void TreatmentScreenTest::typedLineBeforeSessions_data() {
    QTest::addColumn<Messages::Answer>("answer");
    QTest::addColumn<bool>("planned");
    QTest::addColumn<int>("stored"); // lines afterwards
    // The plan makes 2 sessions. "Evet" adds the typed line and gives 3, "Hayır" leaves only the
    // 2, and "Vazgeç" stops before the dialog opens and stores none.
    QTest::newRow("Evet stores it, then the sessions") << Messages::Answer::Yes << true << 3;
    QTest::newRow("Hayır leaves it, only the sessions") << Messages::Answer::No << true << 2;
    QTest::newRow("Vazgeç keeps it on screen, no plan") << Messages::Answer::Cancel << false << 0;
}

void TreatmentScreenTest::typedLineBeforeSessions() {
    QFETCH(Messages::Answer, answer);
    QFETCH(bool, planned);
    ScreenFixture f;
    auto s = f.open(treatments::laserKind());
    pickFirst(s->lineEditor("ODEMETURU"));
    bool asked = false;
    s->setPlanDialog([&asked](Tdm&, QWidget*) {
        treatments::Plan plan;
        asked = true;
        plan.sessionCount = 2;
        plan.firstDate = QDate(2026, 3, 2);
        plan.dayInterval = 7;
        plan.total = 120;
        plan.sessions = 1;
        plan.paymentState = QStringLiteral("Ödendi");
        plan.currency = QStringLiteral("TL");
        return plan;
    });
    f.messages.answerNext(answer);
    s->createSessions();
    QCOMPARE(f.messages.texts(Kind::Question).size(), 1);
    QCOMPARE(asked, planned);
    QTEST(f.scalar("SELECT COUNT(*) FROM BORC").toInt(), "stored");
    // The total count alone would not say which lines were stored. The typed line is recognised by
    // its service code together with its debt of 108, which the sessions of this plan do not have.
    QCOMPARE(f.scalar("SELECT COUNT(*) FROM BORC WHERE ODEMETURU = 'H-1' AND BORCTUTAR = 108").toInt(),
             answer == Messages::Answer::Yes ? 1 : 0);
    if (!planned)
        QCOMPARE(s->lines().value("BORCTUTAR").toDouble(), 108.0); // still typed, pending
    s->closeDiscardingEdits();
}

// "Ödeme Makbuzu" prints only a stored line: an edit on screen is saved first on a yes, or
// nothing is printed; a new line not yet saved has no receipt.
void TreatmentScreenTest::receiptPrintsWhatIsStored_data() {
    QTest::addColumn<bool>("savedLine");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("printed"); // the receipt's amount; empty: none printed
    // For the stored line the price is retyped from 100 to 120, with no VAT or discount on it, so
    // 120 is paid. For the new line the pick gives the usual 108.
    QTest::newRow("edited, Evet: saved, then printed") << true << true << "120";
    QTest::newRow("edited, Hayır: nothing printed") << true << false << "";
    QTest::newRow("new line, Evet: saved, then printed") << false << true << "108";
    QTest::newRow("new line, Hayır: nothing printed") << false << false << "";
}

void TreatmentScreenTest::receiptPrintsWhatIsStored() {
    QFETCH(bool, savedLine);
    QFETCH(bool, yes);
    QFETCH(QString, printed);
    ScreenFixture f;
    if (savedLine)
        f.addLine(1, "Lazer Epilasyon", 100, 100);
    auto s = f.open(treatments::laserKind());
    QStringList amounts;
    // Takes the place of the print preview and notes the amount in the report's first row. An
    // empty list therefore means that no receipt was produced.
    s->setPreviewer([&amounts](const reports::ReportTemplate&, const reports::ReportData& data) {
        amounts.append(data.rows.value(0).value(data.columns.indexOf(QStringLiteral("TUTAR"))).toString());
    });
    if (savedLine)
        retype(s->lineEditor("FIYATI"), "120");
    else
        pickFirst(s->lineEditor("ODEMETURU"));
    // A single question is expected whether the pending line is new or edited; the answer queued
    // here decides between saving with printing and doing neither.
    f.messages.answerNext(yes);
    s->printReceipt();
    QCOMPARE(f.messages.texts(Kind::Question).size(), 1);
    QCOMPARE(amounts, printed.isEmpty() ? QStringList() : QStringList{printed});
    // What was printed is what is stored.
    if (!printed.isEmpty())
        QCOMPARE(f.scalar("SELECT TUTAR FROM BORC").toString(), printed);
    else
        QCOMPARE(f.scalar("SELECT COUNT(*) FROM BORC").toInt(), savedLine ? 1 : 0);
    // Nothing typed and nothing stored: no receipt, and the desk is told why.
    if (!savedLine && !yes) {
        // The pending line is dropped and a second screen opened with nothing typed. Asking to
        // save would make no sense there, so an information message is expected and no question.
        s->closeDiscardingEdits();
        auto fresh = f.open(treatments::laserKind());
        fresh->setPreviewer([&amounts](const reports::ReportTemplate&, const reports::ReportData&) {
            amounts.append(QStringLiteral("?"));
        });
        f.messages.clear();
        fresh->printReceipt();
        QVERIFY(amounts.isEmpty());
        QCOMPARE(f.messages.texts(Kind::Information).size(), 1);
        fresh->closeDiscardingEdits();
        // The first screen is already closed on this path, so the closing below is skipped.
        return;
    }
    s->closeDiscardingEdits();
}

// Money shows and compares rounded to kuruş: no price, VAT and discount leave a float residue that
// reads "-0,00 TL" on the generated sessions, in their grid or its footers.
void TreatmentScreenTest::noNegativeZero_data() {
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("vat");
    QTest::addColumn<QString>("discount");
    // The results have more decimals than the two shown or no exact binary form: 33,33 with 18 and
    // 3 is 38,3295, 12,345 with 1 is 12,46845, and 0,1 with 18 and 8 is 0,11. Subtracting two such
    // values computed in different ways can leave a tiny negative rest, which would print as
    // "-0,00".
    QTest::newRow("99,99 +8") << "99,99"
                              << "8"
                              << "0";
    QTest::newRow("0,1 +18 -8") << "0,1"
                                << "18"
                                << "8";
    QTest::newRow("33,33 +18 -3") << "33,33"
                                  << "18"
                                  << "3";
    QTest::newRow("1.234,56 +8 -1") << "1.234,56"
                                    << "8"
                                    << "1";
    QTest::newRow("0,07 +18") << "0,07"
                              << "18"
                              << "0";
    QTest::newRow("149,95 +20 -15") << "149,95"
                                    << "20"
                                    << "15";
    QTest::newRow("12,345 +1") << "12,345"
                               << "1"
                               << "0";
}

void TreatmentScreenTest::noNegativeZero() {
    QFETCH(QString, price);
    QFETCH(QString, vat);
    QFETCH(QString, discount);
    ScreenFixture f;
    auto s = f.open(treatments::spaKind());
    // Uses the real dialog without running it modally: the boxes are filled, the sessions created
    // by a direct call, and its plan handed back. The amounts thus pass through the dialog's own
    // arithmetic, which a plan written by hand would bypass.
    s->setPlanDialog([&](Tdm& dm, QWidget* parent) {
        Tfrmtaksit d(dm, parent);
        d.show();
        typeText(d.unitPriceBox(), price);
        typeText(d.vatBox(), vat);
        typeText(d.discountBox(), discount);
        d.countBox()->setText(QStringLiteral("4"));
        d.createSessions();
        return d.plan();
    });
    s->createSessions();
    QCOMPARE(s->lines().rowCount(), 4);
    for (int row = 0; row < 4; ++row) {
        QCOMPARE(s->lineGrid()->cellText(row, "KALANTUTAR"), QStringLiteral("0,00 TL"));
        QVERIFY(!s->lineGrid()->cellText(row, "TUTAR").startsWith(QLatin1Char('-')));
    }
    QVERIFY2(!s->lineGrid()->footerText().contains(QStringLiteral("-0,00")),
             qPrintable(s->lineGrid()->footerText()));
    // Looks past the formatting: a residue hidden by rounding in the grid would still be found
    // here, since the stored remainder must be exactly 0.
    QCOMPARE(f.scalar("SELECT COUNT(*) FROM BORC WHERE KALANTUTAR <> 0").toInt(), 0);
    // Moves to a generated session so that the edit box shows its remainder and not that of
    // another record.
    s->lines().first();
    QCOMPARE(qobject_cast<QLineEdit*>(s->lineEditor("KALANTUTAR"))->text(), QStringLiteral("0,00"));
}

// An over-long note is refused by the field's caption, quoting only its start; nothing is stored
// and the note stays on screen.
void TreatmentScreenTest::overLongNoteNamesItsField() {
    ScreenFixture f;
    auto s = f.open(treatments::laserKind());
    pickFirst(s->lineEditor("ODEMETURU"));
    auto* note = qobject_cast<QPlainTextEdit*>(s->lineEditor("ACIKLAMA"));
    QVERIFY(note);
    // 8 characters of "Müşteri " plus 4992 letters make 5000, far above the field's limit of 100.
    const QString typed = QStringLiteral("Müşteri ") + QString(4992, QLatin1Char('a'));
    note->setPlainText(typed);
    f.messages.clear();
    QVERIFY(!s->save());
    const QString said = f.messages.last();
    QVERIFY2(said.startsWith(QStringLiteral("\"Açıklama ve Detaylar\" alanına en fazla 100 karakter")),
             qPrintable(said));
    // The user knows the caption, not the column name. The message must also stay below 250
    // characters, which holds only if the 5000-character note is quoted by its beginning.
    QVERIFY(!said.contains(QStringLiteral("ACIKLAMA")));
    QVERIFY(said.contains(ui::quotedStart(typed)));
    QVERIFY(said.size() < 250);
    QCOMPARE(f.scalar("SELECT COUNT(*) FROM BORC").toInt(), 0);
    QCOMPARE(note->toPlainText(), typed);
    s->closeDiscardingEdits();
}

void TreatmentScreenTest::bioresonanceMemosFollowTheLine() {
    ScreenFixture f;
    f.addLine(1, "Biorezonans", 10, 10, QStringLiteral("Baş ağrısı"));
    f.addLine(2, "Biorezonans", 10, 10, QStringLiteral("Uykusuzluk"));
    auto s = f.open(treatments::bioresonanceKind());
    // On this screen the wishes are a column of the line, so they come from lineEditor. On the
    // laser screen the similar memo belongs to the card and comes from cardEditor.
    auto* wishes = qobject_cast<QPlainTextEdit*>(s->lineEditor("BIOGORUSME"));
    QVERIFY(wishes);
    s->first();
    QCOMPARE(wishes->toPlainText(), QStringLiteral("Baş ağrısı"));
    // Moving to the next line has to refill the memo; a memo bound to the customer would show the
    // same text for both lines.
    s->next();
    QCOMPARE(wishes->toPlainText(), QStringLiteral("Uykusuzluk"));
}

void TreatmentScreenTest::laserAndPowerPlateShareTheWishes() {
    ScreenFixture f;
    f.addLine(1, "Lazer Epilasyon", 10, 10);
    {
        // The laser screen is saved and destroyed before the other one opens, so the text can
        // reach the second screen only through the customer's card in the database.
        auto laser = f.open(treatments::laserKind());
        qobject_cast<QPlainTextEdit*>(laser->cardEditor("LAZEROZGECMIS"))
            ->setPlainText(QStringLiteral("Hassas cilt"));
        QVERIFY(laser->save());
    }
    auto power = f.open(treatments::powerPlateKind());
    QCOMPARE(qobject_cast<QPlainTextEdit*>(power->cardEditor("LAZEROZGECMIS"))->toPlainText(),
             QStringLiteral("Hassas cilt"));
    power->closeDiscardingEdits();
}

void TreatmentScreenTest::pagesCouple() {
    ScreenFixture f;
    auto s = f.open(treatments::mesotherapyKind());
    QStringList tabs;
    for (int i = 0; i < s->upperPages()->count(); ++i)
        tabs.append(s->upperPages()->tabText(i));
    // The list is in parentheses because the preprocessor does not treat braces as grouping:
    // without them each comma would start another argument of QCOMPARE.
    QCOMPARE(tabs, (QStringList{"Ön Görüşme İşlemi", "Müşterinin İstek ve Şikayetleri", "Mezoterapi İşlemi",
                                "Vücut Ölçüleri", "Ürün Satış İşlemi", "Sonuç"}));
    // The upper pages lead the lower ones: the product page brings up the product list at index 1,
    // and other pages such as the first return to the lines at index 0.
    s->upperPages()->setCurrentIndex(s->productPageIndex());
    QCOMPARE(s->lowerPages()->currentIndex(), 1);
    s->upperPages()->setCurrentIndex(0);
    QCOMPARE(s->lowerPages()->currentIndex(), 0);
    // The pre-interview page tells that no health-data consent is recorded for the customer.
    QVERIFY(s->healthNotice());
    // The fixture records no consent for the customer, so the notice has to report it as missing.
    QVERIFY(s->healthNotice()->consentMissing());
    s->closeDiscardingEdits();
}

// The screen opens on the line's page with only that page and the lines' grid built; every other
// page, the product grid and the pre-interview's consent notice come when first shown.
void TreatmentScreenTest::opensBuildingOnlyTheLinesPage() {
    ScreenFixture f;
    auto s = f.open(treatments::laserKind());
    QCOMPARE(s->findChildren<ui::DataGrid*>().size(), 1);
    QVERIFY(!s->healthNotice());
    QTabWidget* pages = s->upperPages();
    // A page counts as built when it contains line edits. The comparison demands this of the
    // current page and forbids it for each of the others, so building a page early fails here as
    // well.
    for (int i = 0; i < pages->count(); ++i)
        QCOMPARE(pages->widget(i)->findChildren<QLineEdit*>().isEmpty(), i != pages->currentIndex());
    pages->setCurrentIndex(0);
    QVERIFY(s->healthNotice());
    QVERIFY(!pages->widget(0)->findChildren<QCheckBox*>().isEmpty());
    // Showing the pre-interview page builds its own content only; the product grid appears with
    // the lower page selected next.
    QCOMPARE(s->findChildren<ui::DataGrid*>().size(), 1);
    s->lowerPages()->setCurrentIndex(1);
    QCOMPARE(s->findChildren<ui::DataGrid*>().size(), 2);
    s->closeDiscardingEdits();
}

// "Raporlar {Dökümler}" ends with the lines' list to a spreadsheet, the list's own export actions.
void TreatmentScreenTest::reportMenuExportsTheLines() {
    ScreenFixture f;
    auto s = f.open(treatments::laserKind());
    QMenu* reports = s->commandBar()->menu(QStringLiteral("reports"));
    QVERIFY(reports);
    QList<QAction*> entries;
    for (QAction* a : reports->actions())
        if (!a->isSeparator())
            entries.append(a);
    QVERIFY(entries.size() > 2);
    // Compares the actions themselves, not their texts: the menu has to reuse the grid's two
    // export actions, in their order, and not offer copies.
    QCOMPARE(entries.mid(entries.size() - 2), s->lineGrid()->exportActions());
    QCOMPARE(entries.last()->text(), QStringLiteral("CSV'ye Aktar"));
    s->closeDiscardingEdits();
}

void TreatmentScreenTest::screenshots_data() {
    QTest::addColumn<const TreatmentKind*>("kind");
    QTest::addColumn<QSize>("size");
    // Each kind is laid out at both sizes, and the size is part of the row name because Qt Test
    // needs it to tell the rows apart.
    for (const QSize& size : {QSize(1366, 768), QSize(1600, 1000)})
        for (const TreatmentKind& k : treatments::treatmentKinds())
            QTest::newRow(
                qPrintable(QStringLiteral("%1 %2x%3").arg(k.className).arg(size.width()).arg(size.height())))
                << &k << size;
}

namespace {
// A page may itself be the scroll area or contain it. The result is null when there is none, so
// callers check it before use.
QScrollArea* scrollAreaOf(QWidget* page) {
    if (auto* area = qobject_cast<QScrollArea*>(page))
        return area;
    return page->findChild<QScrollArea*>();
}
// Gives the rectangle of a widget in the coordinates of an ancestor, which makes widgets from
// different group boxes comparable. Qt's mapTo requires the second argument to be a real ancestor
// of the first.
QRect within(const QWidget* w, const QWidget* ancestor) {
    return QRect(w->mapTo(ancestor, QPoint(0, 0)), w->size());
}
} // namespace

// Every page of every kind at the desk's screen sizes, saved for a look (screenshots folder), and
// laid out so that nothing is hidden or squeezed: the line with its note fits without scrolling, a
// memo page is the memo, answers stand beside their questions, number boxes are number-sized.
void TreatmentScreenTest::screenshots() {
    QFETCH(const TreatmentKind*, kind);
    QFETCH(QSize, size);
    ScreenFixture f;
    // With a stored line the screen opens on real amounts, so the pictures show a filled page and
    // a filled grid.
    f.addLine(1, kind->serviceKind, 100, 150);
    const QString dir = QStringLiteral(SCREENSHOT_DIR);
    QVERIFY(QDir().mkpath(dir));
    auto s = f.open(*kind);
    s->resize(size);
    QCoreApplication::processEvents();
    QTabWidget* pages = s->upperPages();
    for (int i = 0; i < pages->count(); ++i) {
        pages->setCurrentIndex(i);
        // Pages are built when first shown, so pending layout events have to run before the
        // picture is taken and sizes are measured.
        QCoreApplication::processEvents();
        const QString title = pages->tabText(i);
        QVERIFY(ui::saveScreenshot(s.get(), dir + QStringLiteral("/%1-%2x%3-%4.png")
                                                      .arg(kind->className)
                                                      .arg(size.width())
                                                      .arg(size.height())
                                                      .arg(i)));
        QWidget* page = pages->currentWidget();
        if (title == kind->treatmentPage) {
            QScrollArea* area = scrollAreaOf(page);
            QVERIFY(area);
            for (const QString& group : {QStringLiteral("İşlem Detayı"), QStringLiteral("İşlem Fiyat Detayı"),
                                         QStringLiteral("Açıklama ve Detaylar")}) {
                QGroupBox* box = nullptr;
                for (QGroupBox* b : page->findChildren<QGroupBox*>())
                    if (b->title() == group)
                        box = b;
                QVERIFY2(box, qPrintable(group));
                // Compared with the viewport and not the page: a box may lie fully on the scrolled
                // page and still be out of sight.
                QVERIFY2(area->viewport()->rect().contains(within(box, area->viewport())),
                         qPrintable(group + QStringLiteral(" hidden below the fold")));
            }
            // A scroll bar whose maximum is 0 has nothing to scroll, so the content fits in that
            // direction.
            QCOMPARE(area->verticalScrollBar()->maximum(), 0);
            QCOMPARE(area->horizontalScrollBar()->maximum(), 0);
        } else if (title == QStringLiteral("Müşterinin İstek ve Şikayetleri") || title == kind->resultPage) {
            auto* memo = page->findChild<QPlainTextEdit*>();
            QVERIFY(memo);
            // The memo has to take more than six tenths of the page: on a page 500 pixels high it
            // must be higher than 300.
            QVERIFY2(memo->height() > page->height() * 6 / 10,
                     qPrintable(
                         QStringLiteral("%1: %2 of %3").arg(title).arg(memo->height()).arg(page->height())));
        } else if (title != QStringLiteral("Ürün Satış İşlemi")) {
            // Question pages: each answer beside its question, nothing wider than a page.
            QScrollArea* area = scrollAreaOf(page);
            QVERIFY(area);
            QCOMPARE(area->horizontalScrollBar()->maximum(), 0);
            QCOMPARE(area->verticalScrollBar()->maximum(), 0);
            // Labels are matched with their answers through the buddy set on them. Labels without
            // a buddy, without text or with a hidden answer say nothing about the layout and are
            // passed over.
            for (QLabel* label : page->findChildren<QLabel*>()) {
                QWidget* answer = label->buddy();
                if (!answer || label->text().isEmpty() || !answer->isVisible())
                    continue;
                const QRect q = within(label, page);
                const QRect a = within(answer, page);
                if (qobject_cast<QPlainTextEdit*>(answer))
                    continue; // a memo under its caption spans the row
                // QRect::right() is the last pixel inside the rectangle, so an answer directly
                // beside its question gives 1. Anything from 40 upwards counts as torn apart.
                QVERIFY2(a.left() - q.right() < 40,
                         qPrintable(QStringLiteral("%1: answer %2 px from its question")
                                        .arg(label->text())
                                        .arg(a.left() - q.right())));
                if (qobject_cast<QLineEdit*>(answer)) // a number or a short text, not a page's width
                    QVERIFY2(a.width() < 400,
                             qPrintable(QStringLiteral("%1: %2 px wide").arg(label->text()).arg(a.width())));
            }
        }
    }
    s->closeDiscardingEdits();
}

// Provides the main function with a QApplication, which the widgets need. The class with Q_OBJECT
// is declared in a source file, so its generated moc code has to be included after it for the
// slots to be found and linked.
QTEST_MAIN(TreatmentScreenTest)
#include "tst_treatmentscreen.moc"
