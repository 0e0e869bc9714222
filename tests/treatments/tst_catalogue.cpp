/*
 * Drives the service catalogue form the way a user does and checks it against the TURTANIM table.
 * Each test builds its own fixture, adds the stored services it needs before creating the form,
 * shows the form, types into its boxes, then compares the dataset, the grid, the recorded messages
 * and the stored rows. Answers to questions must be queued before the action that asks them. The
 * tests cover numbering, required fields, deleting, length limits, number entry and the service
 * lists the treatment pickers use.
 */
#include "db/NextNumber.h"
#include "tests/support/DmFixture.h"
#include "tests/ui/Typing.h"
#include "treatments/ServiceStore.h"
#include "treatments/Tfrmturtanim.h"
#include "treatments/TreatmentKind.h"
#include "ui/FormView.h"
#include "ui/LengthNotice.h"
#include "ui/Screenshot.h"
#include "ui/Texts.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QtTest>

namespace {
// Writes the row directly, with the given SIRA, without asking the program for a number. The fixed
// KDV of 18 and the default price of 100 are the values boxAndGridAgree expects to see again after
// a refused entry.
void addService(DmFixture& f, int sira, const QString& group, const QString& code, const QString& name,
                double price = 100) {
    f.exec(
        QStringLiteral("INSERT INTO TURTANIM (SIRA, GRUPAD, TURAD, ACIKLAMA, FIYATI, KDV, INDIRIM, SEANSI) "
                       "VALUES (?, ?, ?, ?, ?, 18, 0, 1)"),
        {sira, group, code, name, price});
}
// Reads what the user sees in the box, not the dataset's value. The column must have a combo box
// or a line edit as its editor.
QString typed(Tfrmturtanim& s, const char* column) {
    QWidget* w = s.form()->editor(QString::fromLatin1(column));
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    return qobject_cast<QLineEdit*>(w)->text();
}
// Keys meant for a combo box go to the line edit inside it, which exists only when the combo is
// editable.
void type(Tfrmturtanim& s, const char* column, const QString& text) {
    QWidget* w = s.form()->editor(QString::fromLatin1(column));
    if (auto* c = qobject_cast<QComboBox*>(w))
        w = c->lineEdit();
    typeText(w, text);
}
} // namespace

class Catalogue : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void emptyCatalogueOpensOnServiceOne();
    void opensOnTheLastService();
    void saveNeedsTheKind();
    void newShowsTheNumberItWillGet();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void pickersListOnlyTheirKind();
    void codeAndNameFitTheLine_data();
    void codeAndNameFitTheLine();
    void olderLongerCodeIsShownAndRefused();
    void boxAndGridAgree_data();
    void boxAndGridAgree();
};

void Catalogue::emptyCatalogueOpensOnServiceOne() {
    DmFixture f;
    Tfrmturtanim s(*f.dm);
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    // With nothing stored, the form starts on a new record at once, so the user can type without
    // pressing "Yeni" first.
    QCOMPARE(s.dataset().state(), ui::Dataset::State::Insert);
    QCOMPARE(typed(s, "SIRA"), QStringLiteral("1"));
    QCOMPARE(s.dataset().value("PARABIRIMI").toString(), QStringLiteral("TL"));
    QCOMPARE(s.dataset().value("KDV").toInt(), 0);
    QCOMPARE(s.dataset().value("INDIRIM").toInt(), 0);
    type(s, "GRUPAD", QStringLiteral("Lazer Epilasyon"));
    type(s, "TURAD", QStringLiteral("L-01"));
    type(s, "ACIKLAMA", QStringLiteral("Tüm Bacak Lazer"));
    QVERIFY(s.save());
    QCOMPARE(f.messages.last(), QStringLiteral("Bilgileri Kayıt Edildi"));
    const QList<db::Row> rows =
        f.rows("SELECT SIRA, GRUPAD, TURAD, ACIKLAMA, PARABIRIMI, KDV, INDIRIM FROM TURTANIM");
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().at(0).toInt(), 1);
    QCOMPARE(rows.first().at(1).toString(), QStringLiteral("Lazer Epilasyon"));
    QCOMPARE(rows.first().at(3).toString(), QStringLiteral("Tüm Bacak Lazer"));
    QCOMPARE(rows.first().at(4).toString(), QStringLiteral("TL"));
    QCOMPARE(rows.first().at(5).toInt(), 0);
    // The picture is taken after the save, so it shows a filled form. The directory is a string
    // literal supplied by the build.
    const QString dir = QStringLiteral(SCREENSHOT_DIR);
    QVERIFY(QDir().mkpath(dir));
    QVERIFY(ui::saveScreenshot(&s, dir + QStringLiteral("/Tfrmturtanim.png")));
}

void Catalogue::opensOnTheLastService() {
    DmFixture f;
    // The service that sorts last by kind has the lowest number, so opening on the highest SIRA or
    // on the row added last would fail the test.
    addService(f, 1, "Lazer Epilasyon", "L-01", "Koltuk Altı");
    addService(f, 2, "Botox", "B-01", "Alın");
    addService(f, 3, "Kavitasyon", "K-01", "Karın");
    Tfrmturtanim s(*f.dm);
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    QCOMPARE(s.dataset().rowCount(), 3);
    // Ordered by kind: Botox, Kavitasyon, Lazer Epilasyon; the last is the laser service.
    QCOMPARE(s.dataset().value("SIRA").toInt(), 1);
    QCOMPARE(s.grid()->cellText(0, "GRUPAD"), QStringLiteral("Botox"));
}

void Catalogue::saveNeedsTheKind() {
    DmFixture f;
    Tfrmturtanim s(*f.dm);
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    type(s, "ACIKLAMA", QStringLiteral("Adı olan, türü olmayan"));
    // The refusal has to come before anything is written: the table stays empty and the typed text
    // stays in its box.
    QVERIFY(!s.save());
    QVERIFY(f.messages.texts().contains(QStringLiteral("Grup Adı Alanını Boş Geçmeyiniz!")));
    QCOMPARE(f.scalar("SELECT COUNT(*) FROM TURTANIM").toInt(), 0);
    // The typed name is still there for the correction.
    QCOMPARE(typed(s, "ACIKLAMA"), QStringLiteral("Adı olan, türü olmayan"));
}

// "Yeni" shows the number the save will most likely give, honouring the numbers already handed
// out: a service saved and deleted leaves its number unused. A number another workstation takes
// meanwhile moves the saved service on to the next one.
void Catalogue::newShowsTheNumberItWillGet() {
    // The numbers run like this: 1 and 2 are stored, the first new service gets 3 and is deleted,
    // the next one is shown 4, the second connection takes 4, and the save ends on 5.
    DmFixture f;
    addService(f, 1, "Botox", "B-01", "Alın");
    addService(f, 2, "Botox", "B-02", "Kaş Arası");
    Tfrmturtanim s(*f.dm);
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    // Zero means that no number is being proposed; it is also what the form returns to after the
    // save at the end.
    QCOMPARE(s.provisionalNumber(), 0); // opened on a stored service
    s.newRecord();
    QCOMPARE(s.provisionalNumber(), 3);
    type(s, "GRUPAD", QStringLiteral("Botox"));
    type(s, "ACIKLAMA", QStringLiteral("Çene"));
    QVERIFY(s.save());
    QCOMPARE(s.dataset().key().toInt(), 3);
    // Queues the "Evet" for the question that deleteRecord is about to ask.
    f.messages.answerNext(true);
    QVERIFY(s.deleteRecord());
    s.newRecord();
    // The highest stored number is 2 again after the delete, so proposing 4 shows that the number
    // does not come from the rows alone.
    QCOMPARE(s.provisionalNumber(), 4);
    QCOMPARE(typed(s, "SIRA"), QStringLiteral("4"));
    // Plays the other workstation: a second connection draws the next number and stores a service
    // under it while this form still shows 4.
    const db::Outcome o = db::runUnit(f.other(), [](db::Work& w) {
        const qint64 n = db::NextNumber(w, {QStringLiteral("TURTANIM"), QStringLiteral("SIRA")});
        w.exec(QStringLiteral("INSERT INTO TURTANIM (SIRA, GRUPAD, ACIKLAMA) VALUES (?, 'Botox', 'Boyun')"),
               {n});
    });
    QVERIFY2(o.ok, qPrintable(o.serverError));
    type(s, "GRUPAD", QStringLiteral("Botox"));
    type(s, "ACIKLAMA", QStringLiteral("Çene"));
    QVERIFY(s.save());
    // The form must take over the number it was really given, in the key as well as in the box,
    // since the one it displayed is now in use.
    QCOMPARE(s.dataset().key().toInt(), 5);
    QCOMPARE(typed(s, "SIRA"), QStringLiteral("5"));
    QCOMPARE(s.provisionalNumber(), 0);
    QCOMPARE(f.scalar("SELECT ACIKLAMA FROM TURTANIM WHERE SIRA = 5").toString(), QStringLiteral("Çene"));
}

void Catalogue::deleteAsksFirst_data() {
    QTest::addColumn<bool>("yes");
    QTest::addColumn<int>("left");
    QTest::newRow("Evet deletes") << true << 1;
    QTest::newRow("Hayır keeps") << false << 2;
}

// Runs once per answer. The result of deleteRecord is not checked; what counts is that exactly one
// question was asked and how many rows are left.
void Catalogue::deleteAsksFirst() {
    QFETCH(bool, yes);
    DmFixture f;
    addService(f, 1, "Botox", "B-01", "Alın");
    addService(f, 2, "Botox", "B-02", "Kaş Arası");
    Tfrmturtanim s(*f.dm);
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    f.messages.answerNext(yes);
    s.deleteRecord();
    QCOMPARE(f.messages.texts(testsupport::RecordingMessages::Kind::Question),
             QStringList{ui::texts::deleteQuestion()});
    QTEST(f.scalar("SELECT COUNT(*) FROM TURTANIM").toInt(), "left");
}

void Catalogue::pickersListOnlyTheirKind() {
    DmFixture f;
    addService(f, 1, "Lazer Epilasyon", "L-02", "Tüm Bacak");
    addService(f, 2, "Genel Gider Masrafları", "G-01", "Kira");
    addService(f, 3, "Lazer Epilasyon", "L-01", "Bıyık");
    addService(f, 4, "Biorezonans", "BR-1", "Alerji Testi");
    QList<db::Row> rows;
    QString error;
    // The two laser services were added with L-02 first, so finding "Bıyık" (L-01) in front shows
    // that the list follows the picker order and not SIRA.
    QVERIFY(treatments::servicesOf(f.dm->database(), "Lazer Epilasyon", treatments::laserKind().pickerOrder,
                                   &rows, &error));
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).at(1).toString(), QStringLiteral("Bıyık"));
    // The expense service G-01 is stored in the same table, so every treatment kind is tried to
    // make sure none of them offers it.
    for (const treatments::TreatmentKind& k : treatments::treatmentKinds()) {
        QVERIFY(treatments::servicesOf(f.dm->database(), k.serviceKind, k.pickerOrder, &rows, &error));
        for (const db::Row& r : rows)
            QVERIFY(r.at(0).toString() != QStringLiteral("G-01"));
    }
    // A kind text longer than the column finds nothing instead of failing.
    QVERIFY(
        treatments::servicesOf(f.dm->database(), QString(60, QLatin1Char('x')), "ACIKLAMA", &rows, &error));
    QVERIFY(rows.isEmpty());
}

// A service's code and name are copied into the lines it is picked for: the catalogue takes no
// more than a line stores (code 20, name 70), and says so as the kit's fields do.
void Catalogue::codeAndNameFitTheLine_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("limit");
    QTest::newRow("code") << "TURAD"
                          << "Kodu" << 20;
    QTest::newRow("name") << "ACIKLAMA"
                          << "Hizmet Adı" << 70;
}

// Types nine characters too many, for example 29 into the code box, and expects the first 20 to
// stay, to be saved and to be explained by a notice.
void Catalogue::codeAndNameFitTheLine() {
    QFETCH(QString, column);
    QFETCH(QString, caption);
    QFETCH(int, limit);
    DmFixture f;
    Tfrmturtanim s(*f.dm);
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    type(s, "GRUPAD", QStringLiteral("Lazer Epilasyon"));
    auto* box = qobject_cast<QLineEdit*>(s.form()->editor(column));
    QVERIFY(box);
    box->setFocus();
    const QString longer = QString(limit + 9, QLatin1Char('K'));
    typeText(box, longer);
    QCOMPARE(box->text(), longer.left(limit));
    // Only the kind and the tested column are filled in, so this also shows that an empty code or
    // an empty name does not stop a save.
    QVERIFY(s.save());
    QCOMPARE(f.scalar(QStringLiteral("SELECT %1 FROM TURTANIM").arg(column)).toString(), longer.left(limit));
    bool told = false;
    // The box may own several notices, so one of them carrying the expected caption and limit is
    // enough.
    for (const ui::LengthNotice* n : box->findChildren<ui::LengthNotice*>())
        told = told || n->lastNotice() == ui::LengthNotice::text(caption, limit);
    QVERIFY(told);
}

// A longer code stored before is shown in full, never cut, and a save is refused by its caption
// until it is shortened: a line picking it could never be saved.
void Catalogue::olderLongerCodeIsShownAndRefused() {
    DmFixture f;
    // 28 characters, against the limit of 20. It goes in by SQL because the box would cut it while
    // typing.
    const QString code = QStringLiteral("LAZER-TUM-BACAK-PAKET-2019-A");
    addService(f, 1, "Lazer Epilasyon", code, "Tüm Bacak");
    Tfrmturtanim s(*f.dm);
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    auto* box = qobject_cast<QLineEdit*>(s.form()->editor("TURAD"));
    QCOMPARE(box->text(), code);
    // Changes a different field on purpose: the code has not been touched, and still the save must
    // be refused and the new name must not reach the table.
    type(s, "ACIKLAMA", QStringLiteral(" Paket"));
    QVERIFY(!s.save());
    QVERIFY2(f.messages.last().startsWith(QStringLiteral("\"Kodu\" alanına en fazla 20 karakter")),
             qPrintable(f.messages.last()));
    QCOMPARE(f.scalar("SELECT ACIKLAMA FROM TURTANIM").toString(), QStringLiteral("Tüm Bacak"));
    // Selecting everything first lets the typed code replace the long one.
    box->selectAll();
    typeText(box, QStringLiteral("L-TB-2019"));
    QVERIFY(s.save());
    QCOMPARE(f.scalar("SELECT TURAD FROM TURTANIM").toString(), QStringLiteral("L-TB-2019"));
}

// The grid shows only what the boxes would store, and a refused box keeps the focus until it is
// corrected; its message's example fits the box.
void Catalogue::boxAndGridAgree_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown"); // in the grid afterwards
    QTest::addColumn<QString>("refusal");
    // A refused entry leaves the stored value in the grid, here the price of 100 from addService.
    QTest::newRow("a point is no decimal sign")
        << "FIYATI"
        << "99.99"
        << "100,00 TL"
        << "\"Seans Ücreti\" alanına yazılan \"99.99\" bir sayı değil. Sayıyı rakamlarla, kesirini virgülle "
           "ayırarak yazınız (örneğin 1250,50).";
    QTest::newRow("decimal comma") << "FIYATI"
                                   << "99,99"
                                   << "99,99 TL" << QString();
    // A point followed by three digits separates thousands, so "1.500" means 1500, whereas the
    // "99.99" above is refused.
    QTest::newRow("thousands") << "FIYATI"
                               << "1.500"
                               << "1.500,00 TL" << QString();
    QTest::newRow("letters in a whole percent") << "KDV"
                                                << "abc"
                                                << "18"
                                                << "\"KDV Oranı\" alanına yazılan \"abc\" bir sayı değil. "
                                                   "Sayıyı yalnızca rakamlarla yazınız (örneğin "
                                                   "18).";
    QTest::newRow("fraction in a whole percent")
        << "KDV"
        << "8,5"
        << "18" << QStringLiteral("\"KDV Oranı\" alanına tam sayı yazılır; yazılan \"8,5\" kaydedilemez.");
}

// Checks the grid twice, while the text is still being typed and after Return has confirmed it.
// The expected cell is the same both times, so the grid may never show a value the box would
// refuse.
void Catalogue::boxAndGridAgree() {
    QFETCH(QString, column);
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    DmFixture f;
    addService(f, 1, "Botox", "B-01", "Alın");
    Tfrmturtanim s(*f.dm);
    s.show();
    // The focus checks below work only in an active window, so the test waits for activation and
    // not just for the window to appear.
    QApplication::setActiveWindow(&s);
    QVERIFY(QTest::qWaitForWindowActive(&s));
    auto* box = qobject_cast<QLineEdit*>(s.form()->editor(column));
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, typed);
    QTEST(s.grid()->cellText(0, column), "shown");
    QTest::keyClick(box, Qt::Key_Return);
    QCoreApplication::processEvents();
    // The full list is compared: a refusal is reported once, and an accepted entry causes no
    // message at all.
    QCOMPARE(f.messages.texts(), refusal.isEmpty() ? QStringList() : QStringList{refusal});
    // Return moves on from an accepted entry but must leave the focus on a refused one.
    QCOMPARE(box->hasFocus(), !refusal.isEmpty());
    if (!refusal.isEmpty()) {
        // Tab tries to leave a second time. The warning already shown must not let the user out,
        // and the wrong text must remain so that it can be corrected.
        QTest::keyClick(box, Qt::Key_Tab);
        QCoreApplication::processEvents();
        QVERIFY(box->hasFocus()); // still there after the warning
        QCOMPARE(box->text(), typed);
    }
    QTEST(s.grid()->cellText(0, column), "shown");
    // No save was made, so the form still holds an edit and is closed in the way that drops it.
    s.closeDiscardingEdits();
}

// Needs the full widget application, because the tests show real forms and send key presses to
// them.
QTEST_MAIN(Catalogue)
#include "tst_catalogue.moc"
