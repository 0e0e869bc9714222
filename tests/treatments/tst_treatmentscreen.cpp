/*
 * Drives the real treatment screen as a user would and then reads the tables to see what was
 * stored. ScreenFixture fills a database with a customer, services, regions and a product, and
 * opens the screen for one treatment kind on the shared data module. The helpers pick, choose and
 * type in the editors; the tests then look at the screen's datasets, the recorded messages and the
 * rows in BORC, KART and STOKHAREKETLERI. Answers to questions are queued before the action that
 * asks. Each test builds its own fixture before the screen, so the screen is destroyed first.
 */
#include "consent/ConsentGroup.h"
#include "tests/support/DmFixture.h"
#include "tests/ui/Typing.h"
#include "treatments/TreatmentKindScreens.h"
#include "treatments/TreatmentStore.h"
#include "ui/PopupPicker.h"
#include "ui/Screenshot.h"
#include "ui/Texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QtTest>

using treatments::TreatmentKind;
using treatments::TreatmentScreen;
using Kind = testsupport::RecordingMessages::Kind;

// Lets the pointer be a column type in the test tables. The macro has to stand at global scope,
// outside the namespaces.
Q_DECLARE_METATYPE(const TreatmentKind*)

namespace {
const int kCustomer = 7;

// The expected figures of the tests come from the rows inserted here. Each kind gets one service
// at 100 with 18 % VAT and 10 % discount, so a pick gives 108, and the only product costs 5
// without VAT.
struct ScreenFixture : DmFixture {
    explicit ScreenFixture(const QString& surname = QStringLiteral("KAYA")) {
        // An empty surname is stored as NULL, which is how a test gets a customer with an
        // incomplete name.
        exec("INSERT INTO KART (SIRA, CARIKODU, ADI, SOYADI) VALUES (?, 107, 'AYŞE', ?)",
             {kCustomer, surname.isEmpty() ? QVariant() : QVariant(surname)});
        exec("INSERT INTO KART (SIRA, CARIKODU, ADI, SOYADI) VALUES (8, 108, 'FATMA', 'DEMİR')");
        // One counter numbers the services and the regions together, so no SIRA repeats within
        // either table, whatever the number of kinds.
        int n = 0;
        for (const TreatmentKind& k : treatments::treatmentKinds()) {
            exec("INSERT INTO TURTANIM (SIRA, GRUPAD, TURAD, ACIKLAMA, FIYATI, KDV, INDIRIM, SEANSI, "
                 "SEANSSURESI, "
                 "PUAN) VALUES (?, ?, 'H-1', 'Tam Paket', 100, 18, 10, 6, 45, 3)",
                 {++n, k.serviceKind});
            // The order matters to the region test, which picks rows 0 to 2 and expects the names
            // in this order.
            for (const char* region : {"Bacak", "Koltuk Altı", "Yüz"})
                exec("INSERT INTO GRUPTANIM (SIRA, GRUPAD, ACIKLAMA) VALUES (?, ?, ?)",
                     {++n, k.serviceKind, QString::fromUtf8(region)});
        }
        exec("INSERT INTO DOKTORTANIM (SIRA, AD) VALUES (1, 'Zeynep')");
        exec("INSERT INTO STOKKART (SNO, STOKKODU, STOKADI, MARKA, MODEL, BARKODU, KDV, FIYAT_SATIS1, CINSI) "
             "VALUES (1, 'U1', 'Nemlendirici Krem', 'Lale', '50 ml', '8690001', 0, 5, 'Krem')");
        dm->CustomerId = QString::number(kCustomer);
        dm->UserFullName = QStringLiteral("Yönetici");
    }
    std::unique_ptr<TreatmentScreen> open(const TreatmentKind& kind) {
        // The data module must know the kind before the screen is built on it.
        dm->ServiceKind = kind.serviceKind;
        auto s = std::make_unique<TreatmentScreen>(*dm, kind);
        s->show();
        // QVERIFY ends a function with a plain return, which is not possible in one that returns a
        // pointer. A window that does not appear therefore aborts the whole program.
        if (!QTest::qWaitForWindowExposed(s.get()))
            qFatal("not shown");
        return s;
    }
    // The number is also the day in January 2026, so it must lie between 1 and 31, and later
    // numbers get later dates. The price equals the paid amount, in TL and without VAT or
    // discount, so working the line out again gives the same payment. The remainder is owed minus
    // paid: 100 and 150 store 50.
    void addLine(int sira, const QString& kind, double paid, double owed, const QString& wishes = {}) {
        exec("INSERT INTO BORC (SIRA, KARTID, ISLEMTIPI, ADI, SOYADI, ISLEMTAR, ODEMEAD, TUTAR, BORCTUTAR, "
             "KALANTUTAR, FIYATI, PARABIRIMI, BIOGORUSME) VALUES (?, ?, ?, 'AYŞE', 'KAYA', ?, 'Eski', ?, ?, "
             "?, ?, "
             "'TL', ?)",
             {sira, kCustomer, kind, QDate(2026, 1, sira), paid, owed, owed - paid, paid,
              wishes.isEmpty() ? QVariant() : QVariant(wishes)});
    }
};

// A QVERIFY that fails in a helper leaves only the helper; the test is marked as failed but runs
// on. Row 0 is the only service of the kind, or the only product.
void pickFirst(QWidget* editor) {
    auto* picker = qobject_cast<ui::PopupPicker*>(editor);
    QVERIFY(picker);
    picker->showPopup();
    picker->pickRow(0);
}

void choose(QWidget* editor, const QString& text) {
    auto* combo = qobject_cast<QComboBox*>(editor);
    QVERIFY(combo);
    const int at = combo->findText(text);
    QVERIFY(at >= 0);
    combo->setCurrentIndex(at);
    // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex, so
    // the signal is sent by hand to reach code that listens to it.
    emit combo->activated(at);
}

void retype(QWidget* editor, const QString& text) {
    auto* e = qobject_cast<QLineEdit*>(editor);
    QVERIFY(e);
    // The old text is removed first; otherwise the new characters would be added to it.
    e->selectAll();
    e->del();
    typeText(e, text);
}
} // namespace

class TreatmentScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensOnANewLine_data();
    void opensOnANewLine();
    void pickServiceRegionsAndSave();
    void closingAsksOnlyForWhatWasTyped();
    void currencyAndRateCountAtOnce();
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
    void bioresonanceMemosFollowTheLine();
    void laserAndPowerPlateShareTheWishes();
    void pagesCouple();
    void screenshots();
};

// The rows keep pointers to the kinds until the test runs, so treatmentKinds() has to give access
// to objects that live on, not to a temporary copy.
void TreatmentScreenTest::opensOnANewLine_data() {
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
    // Kinds are recognised by address. This works only as long as spaKind() and the like return
    // the same objects that treatmentKinds() lists.
    const bool spa = kind == &treatments::spaKind();
    const bool meso = kind == &treatments::mesotherapyKind();
    // Three defaults differ by kind: only spa fills the session count, only mesotherapy leaves the
    // payment state empty, and only laser sets a service type.
    QCOMPARE(d.value("GSEANS").isNull(), !spa);
    QCOMPARE(d.value("ODEME").toString(), meso ? QString() : QStringLiteral("Ödendi"));
    QCOMPARE(d.value("HIZMETTUR").toString(),
             kind == &treatments::laserKind() ? QStringLiteral("Lazer Epilasyon") : QString());
    // The new line exists on the screen alone; nothing is written before a save.
    QCOMPARE(f.scalar("SELECT COUNT(*) FROM BORC").toInt(), 0);
    s->closeDiscardingEdits();
}

void TreatmentScreenTest::pickServiceRegionsAndSave() {
    ScreenFixture f;
    auto s = f.open(treatments::laserKind());
    pickFirst(s->lineEditor("ODEMETURU"));
    ui::Dataset& d = s->lines();
    // 100 * (100 + 18 - 10) / 100 = 108 becomes both the debt and the payment, so a fresh pick
    // leaves no remainder.
    QCOMPARE(d.value("BORCTUTAR").toDouble(), 108.0);
    QCOMPARE(d.value("TUTAR").toDouble(), 108.0);
    QCOMPARE(d.value("KALANTUTAR").toDouble(), 0.0);
    QCOMPARE(d.value("GSEANS").toInt(), 6);
    QCOMPARE(d.value("ODEMEAD").toString(), QStringLiteral("Tam Paket"));
    // Each pick adds a region to those chosen before instead of replacing them, one per line and
    // in the order of picking.
    for (int i = 0; i < 3; ++i) {
        s->regionPicker()->showPopup();
        s->regionPicker()->pickRow(i);
    }
    QCOMPARE(d.value("BOLGELER").toString(), QStringLiteral("Bacak\nKoltuk Altı\nYüz"));
    auto* allergy = qobject_cast<QCheckBox*>(s->cardEditor("L5"));
    QVERIFY(allergy);
    allergy->click();
    auto* wishes = qobject_cast<QPlainTextEdit*>(s->cardEditor("LAZEROZGECMIS"));
    QVERIFY(wishes);
    wishes->setPlainText(QStringLiteral("Bacaklarda yoğun tüy"));
    // The customer pays 50 of the 108 now.
    retype(s->lineEditor("FIYATI"), "46,2962962963");
    // The retyped price is 50 / 1.08, and the percentages of the picked service still apply. Only
    // the payment changes; the debt stays at 108, and the remainder must follow before anything is
    // saved.
    QVERIFY(qAbs(d.value("KALANTUTAR").toDouble() - (108.0 - d.value("TUTAR").toDouble())) < 1e-9);
    QVERIFY(s->save());
    QCOMPARE(f.messages.last(), QStringLiteral("Bilgiler Kayıt Edildi"));
    // Read back from the table, so these checks cover what was stored and not what the screen
    // shows.
    const QList<db::Row> rows =
        f.rows("SELECT ODEMETURU, BORCTUTAR, TUTAR, KALANTUTAR, BOLGELER, MAY, OZELKOD, "
               "ISLEMTIPI, HIZMETTUR, KULLANICI FROM BORC WHERE KARTID = ?",
               {kCustomer});
    QCOMPARE(rows.size(), 1);
    const db::Row& r = rows.first();
    QCOMPARE(r.at(0).toString(), QStringLiteral("H-1"));
    QCOMPARE(r.at(1).toDouble(), 108.0);
    // The typed price has ten decimals, so the product is only close to 50 and the comparison
    // needs a tolerance.
    QVERIFY(qAbs(r.at(2).toDouble() - 50.0) < 1e-6);
    QVERIFY(qAbs(r.at(3).toDouble() - 58.0) < 1e-6);
    QCOMPARE(r.at(4).toString(), QStringLiteral("Bacak\nKoltuk Altı\nYüz"));
    QCOMPARE(r.at(5).toInt(), QDate::currentDate().month());
    QCOMPARE(r.at(6).toString(), treatments::monthName(QDate::currentDate().month()));
    QCOMPARE(r.at(8).toString(), QStringLiteral("Lazer Epilasyon"));
    QCOMPARE(r.at(9).toString(), QStringLiteral("Yönetici"));
    const QList<db::Row> card = f.rows("SELECT L5, LAZEROZGECMIS FROM KART WHERE SIRA = ?", {kCustomer});
    // The card keeps a ticked box as the text "True".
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
        auto s = f.open(treatments::laserKind());
        QVERIFY(s->lines().isEditing());
        // Close and not closeDiscardingEdits: the point is that the screen itself finds nothing
        // worth asking about, although the line is in editing state.
        s->close();
        QVERIFY(!s->isVisible());
        QCOMPARE(f.messages.texts(), QStringList{});
    }
    auto s = f.open(treatments::laserKind());
    pickFirst(s->lineEditor("ODEMETURU"));
    // The answer is queued first because the question comes up inside close().
    f.messages.answerNext(Messages::Answer::Yes);
    s->close();
    QVERIFY(!s->isVisible());
    // value(0) gives an empty string when nothing was asked, so the comparison fails in the normal
    // way instead of reading past the end of the list.
    QCOMPARE(f.messages.texts().value(0), ui::texts::saveBeforeClosing());
    QCOMPARE(f.rows("SELECT ODEMETURU FROM BORC WHERE KARTID = ?", {kCustomer}).size(), 1);
    // KARTID is passed as text here, while the queries on BORC pass a number.
    QCOMPARE(f.rows("SELECT SIRA FROM STOKHAREKETLERI WHERE KARTID = ?", {QString::number(kCustomer)}).size(),
             0);
}

// A changed currency or rate counts at once, on every kind (hairdressing reacted only later).
void TreatmentScreenTest::currencyAndRateCountAtOnce() {
    ScreenFixture f;
    auto s = f.open(treatments::hairdressingKind());
    pickFirst(s->lineEditor("ODEMETURU"));
    ui::Dataset& d = s->lines();
    choose(s->lineEditor("PARABIRIMI"), QStringLiteral("€"));
    // Without a rate the foreign price counts 0, so the payment disappears and the whole debt of
    // 108 is open.
    QCOMPARE(d.value("TUTAR").toDouble(), 0.0);
    QCOMPARE(d.value("KALANTUTAR").toDouble(), 108.0);
    retype(s->lineEditor("KUR"), "2");
    // 108 * 2 = 216 is paid against an unchanged debt of 108, which leaves -108. With the debt
    // retyped as 300 the remainder becomes 300 - 216 = 84.
    QCOMPARE(d.value("TUTAR").toDouble(), 216.0);
    QCOMPARE(d.value("KALANTUTAR").toDouble(), -108.0);
    retype(s->lineEditor("BORCTUTAR"), "300");
    QCOMPARE(d.value("KALANTUTAR").toDouble(), 84.0);
    // "Kalan" shows the remainder on every kind.
    QCOMPARE(qobject_cast<QLineEdit*>(s->lineEditor("KALANTUTAR"))->text(), QStringLiteral("84,00"));
    s->closeDiscardingEdits();
}

// A line stored with a remainder that does not follow its amounts is saved with the right one.
void TreatmentScreenTest::staleRemainderIsMendedOnSave() {
    ScreenFixture f;
    f.addLine(1, "Mezoterapi", 100, 150);
    // addLine stores the matching remainder of 50; this overwrites it so that the stored line
    // contradicts its own amounts.
    f.exec("UPDATE BORC SET KALANTUTAR = 0");
    auto s = f.open(treatments::mesotherapyKind());
    // Only the note is changed. The remainder must come out right although no amount was touched,
    // and the payment has to stay at 100.
    qobject_cast<QPlainTextEdit*>(s->lineEditor("ACIKLAMA"))->setPlainText(QStringLiteral("Kontrol seansı"));
    QVERIFY(s->save());
    QCOMPARE(f.scalar("SELECT KALANTUTAR FROM BORC").toDouble(), 50.0);
    QCOMPARE(f.scalar("SELECT TUTAR FROM BORC").toDouble(), 100.0);
    s->closeDiscardingEdits();
}

// Both answers are tested on two stored lines: "Evet" leaves one, "Hayır" leaves both.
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
    f.messages.answerNext(yes);
    s->deleteRecord();
    // Exactly one question may come up, with the expected text; messages of other kinds are left
    // out of this list.
    QCOMPARE(f.messages.texts(Kind::Question), QStringList{ui::texts::deleteQuestion()});
    // The count is taken from the table, so a line that vanished from the grid alone would not
    // pass.
    QTEST(f.scalar("SELECT COUNT(*) FROM BORC WHERE KARTID = ?", {kCustomer}).toInt(), "left");
    QCOMPARE(f.scalar("SELECT COUNT(*) FROM BORC WHERE KARTID = 0").toInt(), 1);
}

void TreatmentScreenTest::productSale() {
    ScreenFixture f;
    // An earlier sale of 30 made under laser. It must appear on the spa screen and later count in
    // the footer.
    f.exec("INSERT INTO STOKHAREKETLERI (SIRA, KARTID, ISLEMTIPI, URUNAD, TUTAR, TARIHI, ISLEMTURU) VALUES "
           "(1, '7', 'Çıkış', 'Şampuan', 30, '2026-01-02', 'Lazer Epilasyon')");
    auto s = f.open(treatments::spaKind());
    ui::Dataset& p = s->products();
    QCOMPARE(p.rowCount(), 1); // sold on another screen, listed here too
    s->productCommands()->newRecord();
    QCOMPARE(p.state(), ui::Dataset::State::Insert);
    QCOMPARE(p.value("ISLEMTURU").toString(), QStringLiteral("Spa Solarium Masaj"));
    QVERIFY(p.value("CINSI").isNull()); // the spa screen leaves it empty
    // The quantity starts at 1, so the pick below gives the price of a single piece, 5.
    QCOMPARE(p.value("MIKTAR").toDouble(), 1.0);
    pickFirst(s->productEditor("URUNAD"));
    QCOMPARE(p.value("URUNAD").toString(), QStringLiteral("Nemlendirici Krem"));
    QCOMPARE(p.value("BARKODU").toString(), QStringLiteral("8690001"));
    QCOMPARE(p.value("TUTAR").toDouble(), 5.0);
    retype(s->productEditor("MIKTAR"), "10");
    // 10 pieces at 5 make 50; the total follows the typed quantity before the save.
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
    // URUNID holds the SNO of the product in STOKKART, linking the sale to the stock card.
    QCOMPARE(rows.first().at(4).toInt(), 1);
    // The footer adds the new sale to the one from the other screen: 50 + 30 = 80.
    QCOMPARE(s->productGrid()->summaryValue("Tutar").toDouble(), 80.0);
    s->closeDiscardingEdits();
}

// The third line belongs to another kind and carries large amounts, so it would stand out in each
// sum if it were let in. The two "Power" lines give 100 + 40 = 140 paid, 150 + 40 = 190 owed and
// 50 open.
void TreatmentScreenTest::footers() {
    ScreenFixture f;
    f.addLine(1, "Power", 100, 150);
    f.addLine(2, "Power", 40, 40);
    f.addLine(3, "Lenf Dranej", 999, 999);
    auto s = f.open(treatments::powerPlateKind());
    QCOMPARE(s->lines().rowCount(), 2);
    QCOMPARE(s->lineGrid()->summaryValue("Ödenen Tutar").toDouble(), 140.0);
    QCOMPARE(s->lineGrid()->summaryValue("Borç Tutar").toDouble(), 190.0);
    QCOMPARE(s->lineGrid()->summaryValue("Kalan").toDouble(), 50.0);
    treatments::LineTotals totals;
    QString error;
    // lineTotals works from the database and not from the grid, and both must reach the same
    // remainder.
    QVERIFY(treatments::lineTotals(f.dm->database(), "Power", kCustomer, &totals, &error));
    QCOMPARE(totals.remaining, 50.0);
}

void TreatmentScreenTest::acupunctureNeedsTheName() {
    // QString{} with braces: written with parentheses, the line would declare a function instead
    // of a fixture.
    ScreenFixture f(QString{});
    auto s = f.open(treatments::acupunctureKind());
    pickFirst(s->lineEditor("ODEMETURU"));
    QVERIFY(!s->save());
    QVERIFY(
        f.messages.texts(Kind::Warning).contains(QStringLiteral("Lütfen Üye Adı, Soyadı Boş Geçmeyiniz!")));
    QCOMPARE(f.scalar("SELECT COUNT(*) FROM BORC").toInt(), 0);
    // A refused save keeps the line as a new one, so the user can complete the name and save
    // again.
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
    // A database rule that refuses one chosen word makes the write itself fail. A check refuses a
    // row only when it is false; for an empty memo it is unknown, so rows without text pass.
    const QString card = QStringLiteral(
        "ALTER TABLE KART ADD CONSTRAINT KART_WISH_RULE CHECK (LAZEROZGECMIS NOT CONTAINING 'YASAK')");
    const QString line = QStringLiteral(
        "ALTER TABLE BORC ADD CONSTRAINT BORC_NOTE_RULE CHECK (ACIKLAMA NOT CONTAINING 'YASAK')");
    // The three database refusals share this message, whichever table refused. It tells the user
    // that none of the data saved together was kept.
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
    // An empty constraint marks the case that is refused without help from the database.
    if (!constraint.isEmpty())
        f.exec(constraint);
    auto s = f.open(treatments::laserKind());
    // A new line needs a service to be worth storing; a saved line already has its amounts.
    if (!savedLine)
        pickFirst(s->lineEditor("ODEMETURU"));
    auto* wishes = qobject_cast<QPlainTextEdit*>(s->cardEditor("LAZEROZGECMIS"));
    auto* note = qobject_cast<QPlainTextEdit*>(s->lineEditor("ACIKLAMA"));
    QVERIFY(wishes && note);
    // Just one of the two texts is the refused one. The other is acceptable on its own, so finding
    // it in the database after the failed save would mean that half of the unit was stored.
    const QString wish = refusedOnCard ? refused : QStringLiteral("Bacaklarda yoğun tüy");
    const QString said = refusedOnCard ? QStringLiteral("Kontrol seansı") : refused;
    wishes->setPlainText(wish);
    note->setPlainText(said);
    // The debt is changed as well, to a value unlike the stored 150 and the picked 108, so a stray
    // write to the line can be recognised.
    retype(s->lineEditor("BORCTUTAR"), "300");
    f.messages.clear();

    QVERIFY(!s->save());
    // A single message for the whole save: the user is not told once for the card and again for
    // the line.
    QCOMPARE(f.messages.entries().size(), 1);
    QCOMPARE(int(f.messages.entries().first().kind), kind);
    // A part of the text is enough, because the code page message also names the character
    // concerned.
    QVERIFY2(f.messages.last().contains(message), qPrintable(f.messages.last()));
    QVERIFY(f.scalar("SELECT LAZEROZGECMIS FROM KART WHERE SIRA = ?", {kCustomer}).isNull());
    if (savedLine) {
        // The saved line must be as addLine left it: no note and a debt of 150. If the row were
        // gone, value(0) would give an empty row and the debt check would fail.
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
    // The line keeps the state it had before the attempt. A new line that had turned into an
    // edited one would be saved as an update of a row that does not exist.
    QCOMPARE(s->lines().state(), savedLine ? ui::Dataset::State::Edit : ui::Dataset::State::Insert);
    QCOMPARE(s->lines().value("ACIKLAMA").toString(), said);
    QCOMPARE(s->lines().value("BORCTUTAR").toDouble(), 300.0);

    // Corrected, both are stored.
    (refusedOnCard ? wishes : note)->setPlainText(QStringLiteral("Düzeltildi"));
    // Only the refused text was replaced. The other text and the debt of 300 must be stored from
    // what was typed before the first attempt.
    QVERIFY(s->save());
    QCOMPARE(f.scalar("SELECT LAZEROZGECMIS FROM KART WHERE SIRA = ?", {kCustomer}).toString(),
             refusedOnCard ? QStringLiteral("Düzeltildi") : wish);
    const QList<db::Row> lines = f.rows("SELECT ACIKLAMA, BORCTUTAR FROM BORC");
    // One row in both cases: the failed attempt left no second line behind.
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines.first().at(0).toString(), refusedOnCard ? said : QStringLiteral("Düzeltildi"));
    QCOMPARE(lines.first().at(1).toDouble(), 300.0);
    QVERIFY(!s->header().isEditing());
    s->closeDiscardingEdits();
}

void TreatmentScreenTest::plannedSessions_data() {
    QTest::addColumn<const TreatmentKind*>("kind");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<double>("paid");
    QTest::addColumn<double>("remainder");
    QTest::newRow("laser TL") << &treatments::laserKind() << "TL" << 165.0 << 0.0;
    QTest::newRow("bio-resonance TL") << &treatments::bioresonanceKind() << "TL" << 165.0 << 0.0;
    // In euro and without a rate nothing counts as paid, and the plan's 165 stays open. Three
    // kinds are tried, since each has line defaults of its own.
    for (const TreatmentKind* k :
         {&treatments::laserKind(), &treatments::spaKind(), &treatments::mesotherapyKind()})
        QTest::newRow(qPrintable(k->className + " €")) << k << "€" << 0.0 << 165.0;
}

void TreatmentScreenTest::plannedSessions() {
    QFETCH(const TreatmentKind*, kind);
    QFETCH(QString, currency);
    ScreenFixture f;
    auto s = f.open(*kind);
    // Stands in for the dialog: it writes the plan into the data module, where createSessions
    // picks it up. It holds the currency by reference, which is valid because that variable
    // outlives the screen.
    s->setPlanDialog([&currency](Tdm& dm, QWidget*) {
        dm.PlanSessionCount = 3;
        dm.PlanFirstDate = QDate(2026, 1, 30);
        dm.PlanDayInterval = 30;
        dm.PlanUnitPrice = 150;
        dm.PlanVatPercent = 18;
        dm.PlanDiscountPercent = 8;
        dm.PlanSessions = 1;
        // Has to agree with the price and percentages above: 150 * (100 + 18 - 8) / 100 = 165.
        dm.PlanTotal = 165;
        dm.PlanServiceCode = "H-1";
        dm.PlanServiceName = "Tam Paket";
        dm.PlanStaff = "Zeynep";
        dm.PlanPaymentState = "Ödenmedi";
        dm.PlanCurrency = currency;
    });
    // Drops the new line the screen opened with, so that the three sessions are the only lines of
    // the customer.
    s->lines().cancel();
    s->createSessions();
    const QList<db::Row> rows = f.rows(
        "SELECT ISLEMTAR, VADETAR, DURUMU, SONUC, MAY, OZELKOD, TUTAR, BORCTUTAR, KALANTUTAR, ISLEMTIPI, "
        "ODEME, PERSONEL FROM BORC WHERE KARTID = ? ORDER BY ISLEMTAR",
        {kCustomer});
    QCOMPARE(rows.size(), 3);
    // 30 days after 30 January comes 1 March, so February gets no session and March gets two. The
    // month columns must follow each session's own date.
    const QList<QDate> dates = {{2026, 1, 30}, {2026, 3, 1}, {2026, 3, 31}};
    for (int i = 0; i < 3; ++i) {
        const db::Row& r = rows.at(i);
        QCOMPARE(r.at(0).toDate(), dates.at(i));
        QCOMPARE(r.at(1).toDate(), dates.at(i));
        QCOMPARE(r.at(2).toString(), QStringLiteral("%1. Seans").arg(i + 1));
        QCOMPARE(r.at(3).toString(), QStringLiteral("İşlem Beklemede"));
        QCOMPARE(r.at(4).toInt(), dates.at(i).month());
        QCOMPARE(r.at(5).toString(), treatments::monthName(dates.at(i).month()));
        QTEST(r.at(6).toDouble(), "paid");
        // The full total is owed for each session; it is not divided by the three sessions.
        QCOMPARE(r.at(7).toDouble(), 165.0);
        QTEST(r.at(8).toDouble(), "remainder");
        QCOMPARE(r.at(9).toString(), kind->serviceKind);
        QCOMPARE(r.at(10).toString(), QStringLiteral("Ödenmedi"));
    }
    // The screen has to show the created lines without being opened again.
    QCOMPARE(s->lines().rowCount(), 3);
    // Closing the plan dialog without a plan creates nothing.
    s->setPlanDialog([](Tdm&, QWidget*) {});
    // The data module is the one the first plan was written to. If that plan were still taken as
    // valid, three more lines would appear here.
    s->createSessions();
    QCOMPARE(f.scalar("SELECT COUNT(*) FROM BORC").toInt(), 3);
}

// For this kind the wishes belong to the line, not to the card, so moving to another line must
// change the text in the editor.
void TreatmentScreenTest::bioresonanceMemosFollowTheLine() {
    ScreenFixture f;
    f.addLine(1, "Biorezonans", 10, 10, QStringLiteral("Baş ağrısı"));
    f.addLine(2, "Biorezonans", 10, 10, QStringLiteral("Uykusuzluk"));
    auto s = f.open(treatments::bioresonanceKind());
    auto* wishes = qobject_cast<QPlainTextEdit*>(s->lineEditor("BIOGORUSME"));
    QVERIFY(wishes);
    s->first();
    QCOMPARE(wishes->toPlainText(), QStringLiteral("Baş ağrısı"));
    s->next();
    QCOMPARE(wishes->toPlainText(), QStringLiteral("Uykusuzluk"));
}

// These two kinds keep the wishes on the customer's card, so a text saved on one screen shows up
// on the other. The first screen is destroyed before the second opens, which then has to read the
// text from the database.
void TreatmentScreenTest::laserAndPowerPlateShareTheWishes() {
    ScreenFixture f;
    f.addLine(1, "Lazer Epilasyon", 10, 10);
    {
        auto laser = f.open(treatments::laserKind());
        qobject_cast<QPlainTextEdit*>(laser->cardEditor("LAZEROZGECMIS"))
            ->setPlainText(QStringLiteral("Hassas cilt"));
        QVERIFY(laser->save());
    }
    auto power = f.open(treatments::powerPlateKind());
    QCOMPARE(qobject_cast<QPlainTextEdit*>(power->cardEditor("LAZEROZGECMIS"))->toPlainText(),
             QStringLiteral("Hassas cilt"));
    // The customer has no power plate line, so the screen opened with a new one, which is dropped
    // here.
    power->closeDiscardingEdits();
}

void TreatmentScreenTest::pagesCouple() {
    ScreenFixture f;
    auto s = f.open(treatments::mesotherapyKind());
    QStringList tabs;
    for (int i = 0; i < s->upperPages()->count(); ++i)
        tabs.append(s->upperPages()->tabText(i));
    QCOMPARE(tabs, (QStringList{"Ön Görüşme İşlemi", "Müşterinin İstek ve Şikayetleri", "Mezoterapi İşlemi",
                                "Vücut Ölçüleri", "Ürün Satış İşlemi", "Sonuç"}));
    // The upper page decides the lower one: the product page brings up lower page 1, and going
    // back to the first page brings back lower page 0.
    s->upperPages()->setCurrentIndex(s->productPageIndex());
    QCOMPARE(s->lowerPages()->currentIndex(), 1);
    s->upperPages()->setCurrentIndex(0);
    QCOMPARE(s->lowerPages()->currentIndex(), 0);
    // The pre-interview page tells that no health-data consent is recorded for the customer.
    QVERIFY(s->healthNotice());
    // The fixture records no consent, so the notice must report it as missing.
    QVERIFY(s->healthNotice()->consentMissing());
    s->closeDiscardingEdits();
}

// Saves three pictures of each kind: the page it opens on, the first page and the product page.
// The pictures are not compared with anything; the test fails only if one cannot be written.
void TreatmentScreenTest::screenshots() {
    ScreenFixture f;
    f.addLine(1, "Lazer Epilasyon", 100, 150);
    // The macro must be defined by the build as a string literal, because QStringLiteral accepts
    // nothing else.
    const QString dir = QStringLiteral(SCREENSHOT_DIR);
    QVERIFY(QDir().mkpath(dir));
    for (const TreatmentKind& k : treatments::treatmentKinds()) {
        // Only laser has a stored line, so the other kinds are pictured with a new one.
        auto s = f.open(k);
        QVERIFY(ui::saveScreenshot(s.get(), dir + QLatin1Char('/') + k.className + QStringLiteral(".png")));
        s->upperPages()->setCurrentIndex(0);
        QVERIFY(ui::saveScreenshot(s.get(),
                                   dir + QLatin1Char('/') + k.className + QStringLiteral("-ongorusme.png")));
        s->upperPages()->setCurrentIndex(s->productPageIndex());
        QVERIFY(
            ui::saveScreenshot(s.get(), dir + QLatin1Char('/') + k.className + QStringLiteral("-urun.png")));
        s->closeDiscardingEdits();
    }
}

// The screen consists of widgets, so a full QApplication is needed here, unlike in the test of the
// rules.
QTEST_MAIN(TreatmentScreenTest)
#include "tst_treatmentscreen.moc"
