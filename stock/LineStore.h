#pragma once
#include "db/UnitOfWork.h"

#include <QSqlDatabase>
#include <optional>

// What the purchase and sale screens read besides their lines: the product cards, a card by its
// barcode, the firms and a customer's name.
namespace stock {

// The columns of a card row that a line takes from it, in this order.
enum CardColumn {
    CardBarcode,
    CardName,
    CardBrand,
    CardModel,
    CardNumber,
    CardSerial,
    CardCode,
    CardVat,
    CardBuyPrice,
    CardSellPrice,
    CardKind,
};
// Every card by name (the product popup shows the first four columns).
db::Outcome readProductCards(QSqlDatabase db, QList<db::Row>* rows);
// The card whose barcode is exactly this text; none when no card has it.
db::Outcome cardByBarcode(QSqlDatabase db, const QString& barcode, std::optional<db::Row>* card);
// Every firm: CARIKODU, UNVANI, ADI, SOYADI, BLRSKODU, by code.
db::Outcome readFirms(QSqlDatabase db, QList<db::Row>* rows);
// The first name, a space and the surname of the customer KART.SIRA = customer; empty when none.
db::Outcome customerName(QSqlDatabase db, qint64 customer, QString* name);
// The quantity the stored line of this key holds for this product and direction (0 for none): a
// line being edited counts in the balance already.
db::Outcome storedQuantity(QSqlDatabase db, const QVariant& key, qint64 product, const QString& movement,
                           double* quantity);

} // namespace stock
