/*
 * Computes stock balances by summing the movement lines of STOKHAREKETLERI. ProductBalance reads
 * one product with a query per direction, while the work table is filled for every card by a
 * single INSERT from a grouped query. Both rebuild overloads lead to fillStockWorkTable, which
 * runs inside the unit the work table opens. SQL text and positional parameters are built apart,
 * so a change to one needs the same change in the other.
 */
#include "stock/StockStore.h"

#include "rules/Money.h"

namespace stock {

namespace {
// Bound as values for ISLEMTIPI. A spelling that differs from the stored one raises no error; its
// lines just drop out of the sums.
const QString kIn = QStringLiteral("Giriş");
const QString kOut = QStringLiteral("Çıkış");

// The nearest whole number of x in SQL, halves to the even neighbour (ROUND takes them away from
// zero).
QString wholeSql(const QString& x) {
    // 2.5 gives 2 + 0 = 2 and 3.5 gives 3 + 1 = 4. For -2.5 the floor is -3 and MOD may return -1,
    // so ABS is needed to reach -3 + 1 = -2.
    return QStringLiteral("CASE WHEN %1 - FLOOR(%1) = 0.5 THEN FLOOR(%1) + ABS(MOD(CAST(FLOOR(%1) AS "
                          "BIGINT), 2)) ELSE ROUND(%1, 0) END")
        .arg(x);
}

// One row per product that has lines of either direction: both sums of both directions.
QString totalsSql() {
    // The CASEs have no ELSE, so a direction without lines sums to NULL; fillStockWorkTable turns
    // that into 0 with COALESCE.
    return QStringLiteral("SELECT URUNID, SUM(CASE WHEN ISLEMTIPI = ? THEN MIKTAR END) GM, "
                          "SUM(CASE WHEN ISLEMTIPI = ? THEN MIKTAR END) CM, "
                          "SUM(CASE WHEN ISLEMTIPI = ? THEN TUTAR END) GT, "
                          "SUM(CASE WHEN ISLEMTIPI = ? THEN TUTAR END) CT "
                          "FROM STOKHAREKETLERI WHERE ISLEMTIPI IN (?, ?) GROUP BY URUNID");
}
db::Params totalsParams() {
    // Four values for the CASE tests in column order, then two for the IN list.
    return {kIn, kOut, kIn, kOut, kIn, kOut};
}
} // namespace

db::Outcome ProductBalance(QSqlDatabase db, qint64 product, Balance* out) {
    *out = {};
    return db::runUnit(db, [&](db::Work& w) {
        for (const QString& movement : {kIn, kOut}) {
            const QList<db::Row> rows =
                w.rows(QStringLiteral("SELECT SUM(MIKTAR), SUM(TUTAR) FROM STOKHAREKETLERI "
                                      "WHERE ISLEMTIPI = ? AND URUNID = ?"),
                       {movement, product});
            // An aggregate without GROUP BY returns one row even when no line matches, with NULL
            // in both sums.
            const db::Row r = rows.value(0);
            const double quantity = rules::number(r.value(0));
            const double amount = rules::number(r.value(1));
            if (movement == kIn) {
                out->inQuantity = quantity;
                out->inAmount = amount;
            } else {
                out->outQuantity = quantity;
                out->outAmount = amount;
            }
        }
    });
}

QString groupedBalanceSql() {
    return totalsSql();
}

int fillStockWorkTable(db::Work& work, const QString& workstation, WorkForm form) {
    const bool status = form == WorkForm::Status;
    const QString in = QStringLiteral("COALESCE(h.GM, 0)");
    const QString out = QStringLiteral("COALESCE(h.CM, 0)");
    const QString sql =
        QStringLiteral("INSERT INTO TEMPSTOK (SIRA, URUNID, URUNAD, MARKA, MODEL, GIRISMIKTAR, CIKISMIKTAR, "
                       "KALANMIKTAR, GIRFIYAT, CIKFIYAT, BARKODU, STOKKODU, KRITIK, LAV_MASA) "
                       "SELECT ROW_NUMBER() OVER (ORDER BY %1), k.SNO, k.STOKADI, k.MARKA, k.MODEL, %2, %3, "
                       "%4 - %5, %6, %7, k.BARKODU, k.STOKKODU, %8, CAST(? AS VARCHAR(60)) "
                       "FROM STOKKART k LEFT JOIN (%9) h ON h.URUNID = k.SNO")
            .arg(status ? QStringLiteral("k.STOKKODU, k.SNO") : QStringLiteral("k.SNO"), wholeSql(in),
                 wholeSql(out), in, out,
                 status ? QStringLiteral("COALESCE(h.GT, 0)") : QStringLiteral("NULL"),
                 status ? QStringLiteral("COALESCE(h.CT, 0)") : QStringLiteral("NULL"),
                 status ? QStringLiteral("NULL") : wholeSql(QStringLiteral("COALESCE(k.MINIMUM, 0)")),
                 totalsSql());
    // The workstation comes first because its marker stands in the outer select list, ahead of
    // those in the joined subquery.
    db::Params params{workstation};
    params << totalsParams();
    return work.write(sql, params);
}

ui::WorkTable stockWorkTable(QSqlDatabase db, const QString& workstation) {
    return ui::WorkTable(std::move(db), {.table = QStringLiteral("TEMPSTOK")}, workstation);
}

db::Outcome RebuildStockWorkTable(const ui::WorkTable& table, WorkForm form, const StillWanted& stillWanted,
                                  int* rows) {
    return table.rebuild(
        [&](db::Work& w, const ui::WorkTable::GoOn&) {
            return fillStockWorkTable(w, table.workstation(), form);
        },
        stillWanted, rows);
}

db::Outcome RebuildStockWorkTable(QSqlDatabase db, const QString& workstation, WorkForm form,
                                  const StillWanted& stillWanted, int* rows) {
    return RebuildStockWorkTable(stockWorkTable(std::move(db), workstation), form, stillWanted, rows);
}

} // namespace stock
