#include "accounting/AccountStore.h"
#include "accounting/LedgerStore.h"
#include "rules/GeneralEntry.h"
#include "tests/support/TestDatabase.h"
#include "tools/DemoData.h"

#include <QtTest>

// The accounting part of the demo data: firms with debt lines and general entries that the
// accounting screens read as they read their own.
class tst_seedaccounts : public QObject {
    Q_OBJECT
private slots:
    void firmsDebtsAndEntries();
};

void tst_seedaccounts::firmsDebtsAndEntries() {
    QSqlDatabase db = testsupport::openFreshDatabase(QStringLiteral("seed"));
    tools::DemoOptions options;
    options.customers = 20;
    options.firms = 6;
    options.generalEntries = 120;
    options.today = QDate(2025, 6, 30);
    tools::DemoSummary summary;
    const db::Outcome o = tools::fillDemoData(db, options, &summary);
    QVERIFY2(o, qPrintable(o.error + QLatin1Char(' ') + o.serverError));
    QCOMPARE(summary.rows.value(QStringLiteral("CARI")), 6);
    QVERIFY(summary.rows.value(QStringLiteral("CARIKART")) >= 12);
    QCOMPARE(summary.rows.value(QStringLiteral("BORC")), 60 + 120);

    QList<db::Row> rows;
    QVERIFY(db::readRows(
        db,
        QStringLiteral("SELECT SIRA, FIYATI, KDV, ISKONTO, TUTAR, CARINO, GRUP, ISLEMTIPI FROM BORC "
                       "WHERE KARTID = 0 ORDER BY SIRA"),
        {}, rows));
    QCOMPARE(rows.size(), 120);
    int named = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const db::Row& r = rows.at(i);
        QCOMPARE(r.at(0).toInt(), i + 1); // one numbering over both kinds
        QCOMPARE(r.at(4).toDouble(), rules::GeneralEntryAmount(r.at(1), r.at(2), r.at(3)));
        QVERIFY(r.at(7).toString() == accounting::kExpenseOperation ||
                r.at(7).toString() == accounting::kIncomeOperation);
        named += r.at(5).isNull() ? 0 : 1;
    }
    QVERIFY(named > 0 && named < 120);

    // Every firm's paid total is what its named entries add up to.
    QList<db::Row> sums;
    QVERIFY(
        db::readRows(db,
                     QStringLiteral("SELECT CARINO, SUM(TUTAR) FROM BORC WHERE KARTID = 0 AND CARINO IS NOT "
                                    "NULL GROUP BY CARINO"),
                     {}, sums));
    for (const db::Row& s : sums) {
        accounting::AccountTotals t;
        QVERIFY(accounting::AccountBalance(db, s.at(0).toDouble(), QString(), &t));
        QCOMPARE(t.paid, s.at(1).toDouble());
        QVERIFY(t.debt > 0);
    }
    // The entries' items are the seeded item tables' own, so the lists show every entry.
    int listed = 0;
    for (const accounting::EntryKind kind : {accounting::EntryKind::Expense, accounting::EntryKind::Income}) {
        reports::ReportData list;
        QVERIFY(accounting::entryList(db, kind, {}, {}, &list));
        listed += int(list.rows.size());
    }
    QCOMPARE(listed, 120);
}

QTEST_GUILESS_MAIN(tst_seedaccounts)
#include "tst_seedaccounts.moc"
