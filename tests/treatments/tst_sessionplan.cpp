/*
 * Operates the session plan dialog and checks both the amounts it shows and the plan it leaves in
 * the data module. Picking a service copies that row's price, percentages, minutes and points into
 * the boxes and computes the total; the user may then overtype them. The service name and the
 * total are seen in the module while the dialog is still open, but the session count arrives with
 * createSessions(), so a count of 0 marks a plan that was not handed over.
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
// The kind has to be set before a dialog is built on this module, since it decides which services
// the dialog offers. The Botox row is there to be filtered out.
struct PlanFixture : DmFixture {
    PlanFixture() {
        exec("INSERT INTO TURTANIM (SIRA, GRUPAD, TURAD, ACIKLAMA, FIYATI, KDV, INDIRIM, SEANSI, "
             "SEANSSURESI, PUAN) "
             "VALUES (1, 'Lazer Epilasyon', 'L-07', 'Tüm Bacak', 150, 18, 8, 6, 45, 3)");
        exec("INSERT INTO TURTANIM (SIRA, GRUPAD, TURAD, ACIKLAMA, FIYATI) VALUES (2, 'Botox', 'B-1', "
             "'Alın', 900)");
        exec("INSERT INTO DOKTORTANIM (SIRA, AD) VALUES (1, 'Zeynep')");
        exec("INSERT INTO DOKTORTANIM (SIRA, AD) VALUES (2, 'Ayla')");
        dm->ServiceKind = QStringLiteral("Lazer Epilasyon");
        dm->clearPlan();
    }
};
void retype(QLineEdit* e, const QString& text) {
    e->selectAll();
    e->del();
    typeText(e, text);
}
} // namespace

class SessionPlan : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pickingAServiceFillsTheAmounts();
    void typedPriceRecalculates();
    void typedVatWaitsForAClick();
    void currencyLeavesTheAmount();
    void closingHandsNothingBack();
    void notAWholeNumberStopsTheHandOver();
    void handsThePlanBack();
};

void SessionPlan::pickingAServiceFillsTheAmounts() {
    PlanFixture f;
    Tfrmtaksit d(*f.dm);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QCOMPARE(d.serviceBox()->popupModel()->rowCount(), 1); // only the laser service
    QCOMPARE(d.staffBox()->count(), 2);
    d.serviceBox()->pickRow(0);
    QCOMPARE(d.unitPriceBox()->text(), QStringLiteral("150"));
    // Both percentages are taken from the unit price: 150 + 27 (18 %) - 12 (8 %) = 165. Applying
    // the discount after VAT would give 162,84.
    QCOMPARE(d.totalBox()->text(), QStringLiteral("165"));
    QCOMPARE(d.vatBox()->text(), QStringLiteral("18"));
    QCOMPARE(d.discountBox()->text(), QStringLiteral("8"));
    QCOMPARE(d.minutesBox()->text(), QStringLiteral("45"));
    QCOMPARE(d.pointsBox()->text(), QStringLiteral("3"));
    QCOMPARE(d.serviceBox()->text(), QStringLiteral("L-07"));
    QCOMPARE(f.dm->PlanServiceName, QStringLiteral("Tüm Bacak"));
    QCOMPARE(QApplication::focusWidget(), d.staffBox());
    const QString dir = QStringLiteral(SCREENSHOT_DIR);
    QVERIFY(QDir().mkpath(dir));
    QVERIFY(ui::saveScreenshot(&d, dir + QStringLiteral("/Tfrmtaksit.png")));
}

void SessionPlan::typedPriceRecalculates() {
    PlanFixture f;
    Tfrmtaksit d(*f.dm);
    d.show();
    // VAT is typed first because typing it does not recalculate; the price typed next does: 99.99
    // * 1.08 = 107.9892. A point and a comma are both accepted as the decimal sign, and the total
    // is shown with a comma.
    typeText(d.vatBox(), "8");
    typeText(d.unitPriceBox(), "99.99");
    QCOMPARE(d.totalBox()->text(), QStringLiteral("107,9892"));
    QCOMPARE(f.dm->PlanTotal, 107.9892);
    retype(d.unitPriceBox(), "99,99");
    QCOMPARE(d.totalBox()->text(), QStringLiteral("107,9892"));
}

void SessionPlan::typedVatWaitsForAClick() {
    PlanFixture f;
    Tfrmtaksit d(*f.dm);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    typeText(d.unitPriceBox(), "100");
    QCOMPARE(d.totalBox()->text(), QStringLiteral("100"));
    typeText(d.vatBox(), "18");
    // Still the total without VAT; the click on the box is what brings it to 100 + 18 = 118.
    QCOMPARE(d.totalBox()->text(), QStringLiteral("100"));
    QTest::mouseClick(d.vatBox(), Qt::LeftButton);
    QCOMPARE(d.totalBox()->text(), QStringLiteral("118"));
}

void SessionPlan::currencyLeavesTheAmount() {
    PlanFixture f;
    Tfrmtaksit d(*f.dm);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    d.serviceBox()->pickRow(0);
    d.currencyBox()->setCurrentText(QStringLiteral("€"));
    QTest::mouseClick(d.currencyBox(), Qt::LeftButton);
    // Neither the new currency nor the click converts or recomputes the total that the pick
    // produced.
    QCOMPARE(d.totalBox()->text(), QStringLiteral("165"));
}

void SessionPlan::closingHandsNothingBack() {
    PlanFixture f;
    Tfrmtaksit d(*f.dm);
    d.show();
    d.serviceBox()->pickRow(0);
    d.reject();
    // The picked service alone must not count as a plan, so the caller can test this field after
    // the dialog closes.
    QCOMPARE(f.dm->PlanSessionCount, 0);
}

void SessionPlan::notAWholeNumberStopsTheHandOver() {
    PlanFixture f;
    Tfrmtaksit d(*f.dm);
    d.show();
    d.serviceBox()->pickRow(0);
    retype(d.pointsBox(), "üç");
    // A failed conversion keeps the dialog open with nothing handed over, and the message names
    // both the box and the text it could not read.
    QVERIFY(!d.createSessions());
    QVERIFY(d.isVisible());
    QCOMPARE(f.dm->PlanSessionCount, 0);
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
    d.serviceBox()->pickRow(0);
    d.staffBox()->setCurrentText(QStringLiteral("Ayla"));
    d.paymentBox()->setCurrentText(QStringLiteral("Ödenmedi"));
    // This comes after the pick, which would overwrite it with 165. The unit price stays 150, so
    // the total is not derived again at hand-over.
    retype(d.totalBox(), "160");
    QVERIFY(d.createSessions());
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(f.dm->PlanFirstDate, QDate(2026, 3, 15));
    QCOMPARE(f.dm->PlanSessionCount, 3);
    QCOMPARE(f.dm->PlanDayInterval, 30);
    QCOMPARE(f.dm->PlanUnitPrice, 150.0);
    QCOMPARE(f.dm->PlanVatPercent, 18);
    QCOMPARE(f.dm->PlanDiscountPercent, 8);
    QCOMPARE(f.dm->PlanPoints, 3);
    QCOMPARE(f.dm->PlanDurationMinutes, 45);
    // Neither the 6 sessions of the service row nor the 3 in the count box ends up here.
    QCOMPARE(f.dm->PlanSessions, 1);
    QCOMPARE(f.dm->PlanTotal, 160.0); // what the box holds is handed back
    QCOMPARE(f.dm->PlanServiceCode, QStringLiteral("L-07"));
    QCOMPARE(f.dm->PlanServiceName, QStringLiteral("Tüm Bacak"));
    QCOMPARE(f.dm->PlanStaff, QStringLiteral("Ayla"));
    QCOMPARE(f.dm->PlanPaymentState, QStringLiteral("Ödenmedi"));
    QCOMPARE(f.dm->PlanCurrency, QStringLiteral("TL"));
}

QTEST_MAIN(SessionPlan)
#include "tst_sessionplan.moc"
