/*
 * Works out firm balances from CARIKART debts and BORC entries with KARTID 0, fills and reads the
 * CARIDURUM work table, and gathers the data of a firm's statement. The single balance, the list
 * and the statement share one summing routine that runs inside the caller's unit, so they follow
 * the same matching rule. Firms are tied to their lines by the text from accountNumberText.
 * readBalanceList returns what the last rebuild stored, so run RebuildAccountBalanceList first
 * when current figures are needed.
 */
#include "accounting/AccountStore.h"

#include "rules/Money.h"

#include <cmath>

namespace accounting {

namespace {

constexpr int kGrupLength = 60; // BORC.GRUP: a longer title is held by no entry

// SUM over no rows gives NULL, which becomes 0 here, so a firm without entries still gets usable
// totals.
double sumOf(db::Work& w, const QString& sql, const db::Params& params) {
    return rules::number(w.scalar(sql, params));
}

db::Outcome readInto(QSqlDatabase db, const QString& sql, const db::Params& params,
                     const QStringList& columns, reports::ReportData* out) {
    // The names must stand in the order of the SELECT, because reports find a value by the
    // position of its column name. Old rows are cleared first, and rows that were read are copied
    // whatever the outcome, so callers go by the returned Outcome.
    out->columns = columns;
    out->rows.clear();
    QList<db::Row> rows;
    const db::Outcome o = db::readRows(std::move(db), sql, params, rows);
    for (const db::Row& r : rows)
        out->rows.append(r);
    return o;
}

} // namespace

AccountTotals AccountBalance(db::Work& w, const QString& numberText, const QString& title) {
    AccountTotals t;
    // Without a number the totals stay 0 and the title is not tried. Going on would make CARINO =
    // '' match the entries that belong to no numbered firm.
    if (numberText.isEmpty())
        return t;
    t.debt = sumOf(w, QStringLiteral("SELECT SUM(TUTAR) FROM CARIKART WHERE CARINO = ?"), {numberText});
    t.paid =
        sumOf(w, QStringLiteral("SELECT SUM(TUTAR) FROM BORC WHERE KARTID = 0 AND CARINO = ?"), {numberText});
    // Only entries without a number are matched by title, so no entry is counted twice. With 300
    // under CARINO "12" and 50 under the title with an empty CARINO, paid is 350; an entry with
    // the same title but CARINO "15" stays out.
    if (!title.isEmpty() && title.size() <= kGrupLength)
        t.paid += sumOf(w,
                        QStringLiteral("SELECT SUM(TUTAR) FROM BORC WHERE KARTID = 0 AND GRUP = ? AND "
                                       "(CARINO IS NULL OR CARINO = '')"),
                        {title});
    return t;
}

db::Outcome AccountBalance(QSqlDatabase db, const QVariant& number, const QString& title,
                           AccountTotals* out) {
    return db::runUnit(db, [&](db::Work& w) { *out = AccountBalance(w, accountNumberText(number), title); });
}

ui::WorkTable balanceListTable(QSqlDatabase db, const QString& workstation) {
    return ui::WorkTable(std::move(db),
                         {.table = QStringLiteral("CARIDURUM"), .order = QStringLiteral("LAV_SIRA")},
                         workstation);
}

db::Outcome RebuildAccountBalanceList(const ui::WorkTable& list, const db::StillWanted& stillWanted,
                                      int* count) {
    return list.rebuild(
        [&](db::Work& w, const ui::WorkTable::GoOn& goOn) {
            const QList<db::Row> accounts =
                w.rows(QStringLiteral("SELECT BLRSKODU, CARIKODU, UNVANI, ADI, SOYADI FROM CARI"));
            int n = 0;
            for (const db::Row& a : accounts) {
                // Called once per firm before its sums are queried, so it never falls between a
                // firm's sums and its inserted row.
                goOn();
                const AccountTotals t =
                    AccountBalance(w, accountNumberText(a.value(0)), a.value(2).toString());
                // The values follow the column list by position. KALAN is the plain difference,
                // not remaining(), so rounding is left to the printing. ++n numbers LAV_SIRA from
                // 1, and the final n is also the returned count: three firms get 1, 2, 3 and the
                // result is 3.
                w.exec(
                    QStringLiteral("INSERT INTO CARIDURUM (SIRA, CARIKODU, UNVANI, AD, SOYADI, BORC, ODENEN, "
                                   "KALAN, LAV_MASA, LAV_SIRA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {a.value(0).isNull() ? QVariant()
                                         : QVariant(qint64(std::llround(rules::number(a.value(0))))),
                     a.value(1), a.value(2), a.value(3), a.value(4), t.debt, t.paid, t.debt - t.paid,
                     list.workstation(), ++n});
            }
            return n;
        },
        stillWanted, count);
}

db::Outcome readBalanceList(const ui::WorkTable& list, reports::ReportData* out) {
    // where() supplies the condition text and whereParams() its bound values, so both have to come
    // from the same list.
    return readInto(list.database(),
                    QStringLiteral("SELECT CARIKODU, UNVANI, AD, SOYADI, BORC, ODENEN, KALAN FROM CARIDURUM "
                                   "WHERE %1 ORDER BY LAV_SIRA")
                        .arg(list.where()),
                    list.whereParams(), {"CARIKODU", "UNVANI", "AD", "SOYADI", "BORC", "ODENEN", "KALAN"},
                    out);
}

QString paymentsSelect() {
    // The one placeholder takes the text form of the firm number, as accountNumberText gives it.
    // SIRA settles the order of entries with the same date.
    return QStringLiteral(
        "SELECT SIRA, GRUP, ISLEMTAR, ODEMEAD, EVRAKNO, ISLEMTUR, TUTAR, PARABIRIMI FROM BORC "
        "WHERE KARTID = 0 AND CARINO = ? ORDER BY ISLEMTAR, SIRA");
}

db::Outcome readStatement(QSqlDatabase db, const QVariant& number, Statement* out) {
    const QString n = accountNumberText(number);
    // This list is both the SELECT list and the report's column names. UNVANI must stay second,
    // since the title is taken from position 1 below.
    const QStringList firmColumns = {"CARIKODU", "UNVANI", "ADI",    "SOYADI", "TEL1",          "TEL2",
                                     "FAX",      "ADRESI", "ILCESI", "ILI",    "VERGI_DAIRESI", "VERGI_NO"};
    // The reset comes first because the lists below are appended to; without it a reused Statement
    // would keep the previous firm's rows.
    return db::runUnit(db, [&](db::Work& w) {
        *out = {};
        out->firm.columns = firmColumns;
        const QList<db::Row> firm = w.rows(
            QStringLiteral("SELECT FIRST 1 %1 FROM CARI WHERE BLRSKODU = ?").arg(firmColumns.join(u',')),
            {number});
        for (const db::Row& r : firm)
            out->firm.rows.append(r);
        // An unknown number leaves the title empty, and the balance then counts entries by number
        // alone.
        const QString title = firm.isEmpty() ? QString() : firm.first().value(1).toString();
        out->totals = AccountBalance(w, n, title);
        out->debts.columns = {"ISLEMTAR", "OZELKOD", "EVRAKNO", "TUTAR"};
        for (const db::Row& r :
             w.rows(QStringLiteral("SELECT ISLEMTAR, OZELKOD, EVRAKNO, TUTAR FROM CARIKART "
                                   "WHERE CARINO = ? ORDER BY ISLEMTAR"),
                    {n}))
            out->debts.rows.append(r);
        out->payments.columns = {"ISLEMTAR", "ODEMEAD", "EVRAKNO", "TUTAR"};
        for (const db::Row& r :
             w.rows(QStringLiteral("SELECT ISLEMTAR, ODEMEAD, EVRAKNO, TUTAR FROM BORC WHERE "
                                   "KARTID = 0 AND CARINO = ? ORDER BY ISLEMTAR, SIRA"),
                    {n}))
            out->payments.rows.append(r);
    });
}

db::Outcome firms(QSqlDatabase db, QList<db::Row>* out) {
    return db::readRows(std::move(db), QStringLiteral("SELECT BLRSKODU, UNVANI FROM CARI ORDER BY UNVANI"),
                        {}, *out);
}

db::Outcome serviceNames(QSqlDatabase db, QList<db::Row>* out) {
    // NULL names are left out, but repeated names are kept, as there is no DISTINCT.
    return db::readRows(
        std::move(db),
        QStringLiteral("SELECT ACIKLAMA FROM TURTANIM WHERE ACIKLAMA IS NOT NULL ORDER BY ACIKLAMA"), {},
        *out);
}

db::Outcome items(QSqlDatabase db, const QString& itemTable, QList<db::Row>* out) {
    // A table name cannot be a bound parameter, so it goes into the SQL text. It must name a table
    // that has GRUPAD, ACIKLAMA and SIRA.
    return db::readRows(std::move(db),
                        QStringLiteral("SELECT GRUPAD, ACIKLAMA FROM %1 ORDER BY SIRA").arg(itemTable), {},
                        *out);
}

} // namespace accounting
