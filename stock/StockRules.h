#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

// The stock side's computations over plain values: group codes, the card's status line, whole
// quantities of the balance lists, the critical and expiry tests, and the two line screens'
// differences as data.
namespace stock {

// GroupCode: the code of a new group node n under a parent whose code is parentCode: the parent's
// code, a full stop and n; n alone when the parent has no code (empty or "0"). 3 -> "3",
// 7 under "3" -> "3.7", 9 under "3.7" -> "3.7.9".
QString GroupCode(const QString& parentCode, qint64 node);

// A group's name as a card keeps it (STOKKART.DEPOADI holds 20 characters).
constexpr int kCardGroupNameLength = 20;
QString cardGroupName(const QString& groupName);

// The four panels of the card screen's status line; empty texts while the card has no number.
struct CardStatus {
    QString barcode, code, name, expiry;
};
CardStatus cardStatus(const QVariant& number, const QVariant& barcode, const QVariant& code,
                      const QVariant& name, const QVariant& expiry);

// A quantity as the balance lists keep it in their whole-number columns: the nearest whole number,
// halves to the even neighbour (2.5 is 2, 3.5 is 4, -2.5 is -2).
qint64 wholeQuantity(double quantity);

// The critical-level list keeps a product whose level (MINIMUM, whole) is at least its balance.
bool isCritical(double criticalLevel, double balance);

// Where a product's expiry date stands on a day, for the expiry list: passed (before the day),
// due within the chosen days (the day itself up to day + days), or neither (no date or later).
enum class Expiry { None, Due, Passed };
Expiry expiryOf(const QDate& expiry, const QDate& today, int days);
constexpr int kDefaultExpiryDays = 30;

// The amount a line list prints for a line: the line amount of its price, VAT, discount, currency
// and rate times its quantity, as the line screens store it.
double lineListAmount(const QVariant& price, const QVariant& vat, const QVariant& discount,
                      const QString& currency, const QVariant& rate, const QVariant& quantity);

// One of the two line screens, purchase or sale: everything in which they differ.
struct StockDirection {
    QString className;     // Tfrmstokgiris / Tfrmstokcikis
    QString title;         // window title and the caption of the entry group
    QString movement;      // ISLEMTIPI: "Giriş" / "Çıkış"
    QString operationName; // ISLEMAD
    QString counterpartyCaption;
    QString counterpartyShown; // GEL (purchase: the supplier's title) or CINSI (sale: customer name)
    QString priceColumn;       // the card's price a picked product brings: FIYAT_ALIS / FIYAT_SATIS1
    bool barcodeTakesKind;     // a read barcode also copies the card's CINSI into the line
    bool customers;            // the counterparty is a customer (KART), else a firm (CARI)
    bool focusBarcodeOnNew;    // "Yeni" focuses the barcode field, else the counterparty
    bool asksBelowZero;        // a save that takes the product's balance below zero asks first
    QString reportsCaption;
    struct Report {
        QString caption;
        int mode;
    };
    QList<Report> reports;
};
const StockDirection& purchaseDirection();
const StockDirection& saleDirection();

// The fixed value lists of the line and card screens.
QStringList paymentKinds();   // "Nakit", "Kredi Kartı", ... and empty
QStringList paymentStates();  // "Ödendi", "Ödenmedi", empty
QStringList lineCurrencies(); // "TL", "€", "$", "GPD", empty
QStringList instalments();    // "1" to "12", empty
QStringList cardConditions(); // "Yeni", "İkinci El", ..., empty

} // namespace stock
