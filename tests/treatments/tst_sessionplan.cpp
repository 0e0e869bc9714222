/*
 * Drives the session plan dialog Tfrmtaksit as a user would and checks both its boxes and the plan
 * it hands back. PlanFixture stores services and doctors before the dialog is built on them; a
 * pick then fills the boxes, typing recalculates the total, and createSessions() either accepts
 * with a filled plan or refuses. A refused or rejected dialog leaves plan().sessionCount at 0.
 * Messages and questions land in the fixture's recorder, where a test reads the text or sets the
 * answer in advance.
 */
#include "tests/support/DmFixture.h"
#include "tests/ui/Typing.h"
#include "treatments/Tfrmtaksit.h"
#include "ui/DateEdit.h"
#include "ui/PopupPicker.h"
#include "ui/Screenshot.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QtTest>

namespace {
// One laser service with all its amounts, one botox service with just a price, and two doctors.
// ServiceKind names the laser kind, so the botox row is there to prove that the dialog filters by
// it.
struct PlanFixture : DmFixture {
    PlanFixture() {
        inOneUnit([&] {
            exec("INSERT INTO TURTANIM (SIRA, GRUPAD, TURAD, ACIKLAMA, FIYATI, KDV, INDIRIM, SEANSI, "
                 "SEANSSURESI, PUAN) "
                 "VALUES (1, 'Lazer Epilasyon', 'L-07', 'Tüm Bacak', 150, 18, 8, 6, 45, 3)");
            exec("INSERT INTO TURTANIM (SIRA, GRUPAD, TURAD, ACIKLAMA, FIYATI) VALUES (2, 'Botox', 'B-1', "
                 "'Alın', 900)");
            exec("INSERT INTO DOKTORTANIM (SIRA, AD) VALUES (1, 'Zeynep')");
            exec("INSERT INTO DOKTORTANIM (SIRA, AD) VALUES (2, 'Ayla')");
        });
        dm->ServiceKind = QStringLiteral("Lazer Epilasyon");
    }
};
// Empties the box before typing, so the new text replaces what a pick or a default left there and
// is not added to it.
void retype(QLineEdit* e, const QString& text) {
    e->selectAll();
    e->del();
    typeText(e, text);
}
} // namespace

// QtTest calls a _data slot first and then its test once per row. Each test builds its own fixture
// and dialog, so the order of the slots does not matter.
class SessionPlan : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pickingAServiceFillsTheAmounts();
    void typedAmountsRecalculate_data();
    void typedAmountsRecalculate();
    void overwrittenTotalFollowsTheNextChange();
    void currencyLeavesTheAmount();
    void closingHandsNothingBack();
    void notAWholeNumberStopsTheHandOver();
    void handsThePlanBack();
    void anotherCurrencyNeedsItsRate();
    void noIntervalAsks_data();
    void noIntervalAsks();
};

void SessionPlan::pickingAServiceFillsTheAmounts() {
    PlanFixture f;
    // The dialog works on f.dm, so the fixture is declared first: locals are destroyed in reverse
    // order, and the dialog goes before its data.
    Tfrmtaksit d(*f.dm);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QCOMPARE(d.serviceBox()->popupModel()->rowCount(), 1); // only the laser service
    QCOMPARE(d.staffBox()->count(), 2);
    d.serviceBox()->pickRow(0);
    QCOMPARE(d.unitPriceBox()->text(), QStringLiteral("150"));
    // Both percentages are taken from the price: 150 + 27 VAT - 12 discount = 165. Taking the
    // discount from the price with VAT would give 162.84.
    QCOMPARE(d.totalBox()->text(), QStringLiteral("165"));
    QCOMPARE(d.vatBox()->text(), QStringLiteral("18"));
    QCOMPARE(d.discountBox()->text(), QStringLiteral("8"));
    QCOMPARE(d.minutesBox()->text(), QStringLiteral("45"));
    QCOMPARE(d.pointsBox()->text(), QStringLiteral("3"));
    QCOMPARE(d.serviceBox()->text(), QStringLiteral("L-07"));
    QCOMPARE(d.pickedServiceName(), QStringLiteral("Tüm Bacak"));
    QCOMPARE(QApplication::focusWidget(), d.staffBox());
    const QString dir = QStringLiteral(SCREENSHOT_DIR);
    QVERIFY(QDir().mkpath(dir));
    QVERIFY(ui::saveScreenshot(&d, dir + QStringLiteral("/Tfrmtaksit.png")));
}

// "Tutar" follows every change of the price, the VAT and the discount, typed with the keyboard as
// much as picked: what it shows is what the sessions get. Amounts are read by the program's one
// rule ("1.500" is fifteen hundred, "99.99" is no amount).
void SessionPlan::typedAmountsRecalculate_data() {
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("vat");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QString>("total");
    QTest::newRow("99,99 +8") << "99,99"
                              << "8"
                              << ""
                              << "107,9892";
    // The point groups thousands, so this is 1500 + 120 VAT = 1620.
    QTest::newRow("thousands with a point") << "1.500"
                                            << "8"
                                            << ""
                                            << "1620";
    QTest::newRow("VAT typed after the price") << "100"
                                               << "18"
                                               << ""
                                               << "118";
    QTest::newRow("discount typed after the VAT") << "100"
                                                  << "18"
                                                  << "10"
                                                  << "108";
    // Tutar shows nothing while a box holds no number, and 0 for an emptied box.
    QTest::newRow("a point is no decimal sign") << "99.99"
                                                << "8"
                                                << ""
                                                << "";
    // "1a" is not read as 1 with the rest dropped, which would show 101; the total goes empty.
    QTest::newRow("letters in the VAT") << "100"
                                        << "1a"
                                        << ""
                                        << "";
}

void SessionPlan::typedAmountsRecalculate() {
    QFETCH(QString, price);
    QFETCH(QString, vat);
    QFETCH(QString, discount);
    PlanFixture f;
    Tfrmtaksit d(*f.dm);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    typeText(d.unitPriceBox(), price);
    typeText(d.vatBox(), vat);
    typeText(d.discountBox(), discount);
    QTEST(d.totalBox()->text(), "total");
}

// Overwritten by hand, "Tutar" is what is handed back until the price, VAT or discount change
// again; then it follows them.
void SessionPlan::overwrittenTotalFollowsTheNextChange() {
    PlanFixture f;
    Tfrmtaksit d(*f.dm);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    d.serviceBox()->pickRow(0);
    QCOMPARE(d.totalBox()->text(), QStringLiteral("165"));
    retype(d.totalBox(), "160");
    QCOMPARE(d.totalBox()->text(), QStringLiteral("160"));
    // The new VAT starts again from the price and not from the typed 160: 150 + 30 - 12 = 168.
    retype(d.vatBox(), "20");
    QCOMPARE(d.totalBox()->text(), QStringLiteral("168"));
    retype(d.discountBox(), "0");
    QCOMPARE(d.totalBox()->text(), QStringLiteral("180"));
}

void SessionPlan::currencyLeavesTheAmount() {
    PlanFixture f;
    Tfrmtaksit d(*f.dm);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    d.serviceBox()->pickRow(0);
    d.currencyBox()->setCurrentText(QStringLiteral("€"));
    // Neither choosing a currency nor clicking its box may convert the total: it stays 165, now
    // meant in euro.
    QTest::mouseClick(d.currencyBox(), Qt::LeftButton);
    QCOMPARE(d.totalBox()->text(), QStringLiteral("165"));
}

void SessionPlan::closingHandsNothingBack() {
    PlanFixture f;
    Tfrmtaksit d(*f.dm);
    d.show();
    // A service is picked first so that there is something to hand back; reject() must still leave
    // the plan without sessions.
    d.serviceBox()->pickRow(0);
    d.reject();
    QCOMPARE(d.plan().sessionCount, 0);
}

void SessionPlan::notAWholeNumberStopsTheHandOver() {
    PlanFixture f;
    Tfrmtaksit d(*f.dm);
    d.show();
    d.serviceBox()->pickRow(0);
    // A word cannot be read as a whole number, so createSessions() returns false, keeps the dialog
    // open for a correction, and names both the box and the typed text in its message.
    retype(d.pointsBox(), "üç");
    QVERIFY(!d.createSessions());
    QVERIFY(d.isVisible());
    QCOMPARE(d.plan().sessionCount, 0);
    QVERIFY(f.messages.last().contains(QStringLiteral("\"Puan\"")));
    QVERIFY(f.messages.last().contains(QStringLiteral("üç")));
}

void SessionPlan::handsThePlanBack() {
    PlanFixture f;
    Tfrmtaksit d(*f.dm);
    d.show();
    d.firstDateBox()->setDate(QDate(2026, 3, 15));
    retype(d.countBox(), "3");
    retype(d.intervalBox(), "30");
    // The pick must leave the count and interval typed before it alone. The total is overwritten
    // after the pick, since the pick itself fills that box with 165.
    d.serviceBox()->pickRow(0);
    d.staffBox()->setCurrentText(QStringLiteral("Ayla"));
    d.paymentBox()->setCurrentText(QStringLiteral("Ödenmedi"));
    retype(d.totalBox(), "160");
    QVERIFY(d.createSessions());
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(d.plan().firstDate, QDate(2026, 3, 15));
    QCOMPARE(d.plan().sessionCount, 3);
    QCOMPARE(d.plan().dayInterval, 30);
    QCOMPARE(d.plan().unitPrice, 150.0);
    QCOMPARE(d.plan().vatPercent, 18);
    QCOMPARE(d.plan().discountPercent, 8);
    QCOMPARE(d.plan().points, 3);
    QCOMPARE(d.plan().durationMinutes, 45);
    // Stays 1 although the picked service is stored with SEANSI 6; the 3 typed above went to
    // sessionCount.
    QCOMPARE(d.plan().sessions, 1);
    QCOMPARE(d.plan().total, 160.0); // what the box holds is handed back
    QCOMPARE(d.plan().serviceCode, QStringLiteral("L-07"));
    QCOMPARE(d.pickedServiceName(), QStringLiteral("Tüm Bacak"));
    QCOMPARE(d.plan().staff, QStringLiteral("Ayla"));
    QCOMPARE(d.plan().paymentState, QStringLiteral("Ödenmedi"));
    QCOMPARE(d.plan().currency, QStringLiteral("TL"));
}

// A plan in another currency is handed back with its rate, and is not handed back without one:
// its sessions could count nothing paid in lira.
void SessionPlan::anotherCurrencyNeedsItsRate() {
    PlanFixture f;
    Tfrmtaksit d(*f.dm);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    d.serviceBox()->pickRow(0);
    QVERIFY(!d.rateBox()->isEnabled()); // lira needs none
    d.currencyBox()->setCurrentText(QStringLiteral("€"));
    QVERIFY(d.rateBox()->isEnabled());
    // The first try fails for want of a rate. The second one below uses the same dialog, so a
    // refusal must not block a later success.
    QVERIFY(!d.createSessions());
    QVERIFY(d.isVisible());
    QCOMPARE(d.plan().sessionCount, 0);
    QVERIFY2(f.messages.last().contains(QStringLiteral("\"Kur\"")), qPrintable(f.messages.last()));
    typeText(d.rateBox(), "35,5");
    QVERIFY(d.createSessions());
    QCOMPARE(d.plan().currency, QStringLiteral("€"));
    QCOMPARE(d.plan().rate, 35.5);
    // Handed back in euro next to its rate, not as 165 * 35.5 = 5857.5 lira; planLine() makes that
    // conversion for a session line.
    QCOMPARE(d.plan().total, 165.0);
}

// An interval of 0 days puts every session on one day: only on a yes.
void SessionPlan::noIntervalAsks_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("Evet") << true;
    QTest::newRow("Hayır") << false;
}

void SessionPlan::noIntervalAsks() {
    QFETCH(bool, yes);
    PlanFixture f;
    Tfrmtaksit d(*f.dm);
    d.show();
    d.firstDateBox()->setDate(QDate(2026, 3, 15));
    retype(d.countBox(), "4");
    retype(d.intervalBox(), "0");
    d.serviceBox()->pickRow(0);
    // The answer has to be set before createSessions(), which asks and returns within the one
    // call.
    f.messages.answerNext(yes);
    QCOMPARE(d.createSessions(), yes);
    // Comparing the whole list also proves that the question came exactly once, with count and
    // date taken from the boxes.
    QCOMPARE(f.messages.texts(testsupport::RecordingMessages::Kind::Question),
             QStringList{QStringLiteral("\"Aralığı\" 0 gün: 4 seansın hepsi 15.03.2026 tarihine yazılacak.\r"
                                        "Devam etmek istiyor musunuz ?")});
    // A no works like a refusal: no sessions in the plan, and the dialog stays open so the
    // interval can be changed.
    QCOMPARE(d.plan().sessionCount, yes ? 4 : 0);
    QCOMPARE(d.isVisible(), !yes);
}

QTEST_MAIN(SessionPlan)
#include "tst_sessionplan.moc"
