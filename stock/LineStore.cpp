/*
 * Reads cards, firms, customer names and stored quantities for the purchase and sale lines, one
 * query to a method. The single-value reads clear their result first, so it stays empty or 0 after
 * a failed read as well as for a missing row; only the Outcome tells the two apart.
 */
#include "stock/LineStore.h"

#include "rules/Money.h"

namespace stock {

namespace {
// The order must match CardColumn in the header, since rows are read by its indexes: CardNumber is
// 4 and finds SNO, CardKind is 10 and finds CINSI.
const QString kCardColumns = QStringLiteral(
    "BARKODU, STOKADI, MARKA, MODEL, SNO, ONAY_KODU, STOKKODU, KDV, FIYAT_ALIS, FIYAT_SATIS1, CINSI");
constexpr int kBarcodeLength = 30; // STOKKART.BARKODU
} // namespace

db::Outcome readProductCards(QSqlDatabase db, QList<db::Row>* rows) {
    return db::readRows(db, QStringLiteral("SELECT %1 FROM STOKKART ORDER BY STOKADI").arg(kCardColumns), {},
                        *rows);
}

db::Outcome cardByBarcode(QSqlDatabase db, const QString& barcode, std::optional<db::Row>* card) {
    card->reset();
    // A text longer than the column names no card (and would fail inside the server).
    if (barcode.isEmpty() || barcode.size() > kBarcodeLength)
        return {};
    QList<db::Row> rows;
    // When several cards share a barcode, the one with the lowest SNO is taken, so the choice does
    // not depend on the server's row order.
    const db::Outcome o = db::readRows(
        db,
        QStringLiteral("SELECT FIRST 1 %1 FROM STOKKART WHERE BARKODU = ? ORDER BY SNO").arg(kCardColumns),
        {barcode}, rows);
    if (o && !rows.isEmpty())
        *card = rows.first();
    return o;
}

db::Outcome readFirms(QSqlDatabase db, QList<db::Row>* rows) {
    return db::readRows(
        db, QStringLiteral("SELECT CARIKODU, UNVANI, ADI, SOYADI, BLRSKODU FROM CARI ORDER BY CARIKODU"), {},
        *rows);
}

db::Outcome customerName(QSqlDatabase db, qint64 customer, QString* name) {
    name->clear();
    QList<db::Row> rows;
    const db::Outcome o =
        db::readRows(db, QStringLiteral("SELECT ADI, SOYADI FROM KART WHERE SIRA = ?"), {customer}, rows);
    if (o && !rows.isEmpty())
        *name = (rows.first().value(0).toString() + QLatin1Char(' ') + rows.first().value(1).toString())
                    .trimmed();
    return o;
}

db::Outcome storedQuantity(QSqlDatabase db, const QVariant& key, qint64 product, const QString& movement,
                           double* quantity) {
    *quantity = 0;
    if (key.isNull())
        return {};
    QList<db::Row> rows;
    const db::Outcome o = db::readRows(
        db,
        QStringLiteral(
            "SELECT SUM(MIKTAR) FROM STOKHAREKETLERI WHERE SIRA = ? AND URUNID = ? AND ISLEMTIPI = ?"),
        {key, product, movement}, rows);
    // SUM returns one row even when no line matches, with a null that counts as 0.
    if (o && !rows.isEmpty())
        *quantity = rules::number(rows.first().value(0));
    return o;
}

} // namespace stock
