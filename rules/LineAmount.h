#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>

// The amount of a product movement line (STOKHAREKETLERI), shared by every screen that sells or
// buys products (the treatment screens' product sale page, the stock screens) and the demo data.
namespace rules {

struct ProductLineInput {
    QVariant price;    // FIYATI
    QVariant vat;      // KDV, rounded to a whole percent
    QVariant discount; // ISKONTO, rounded to a whole percent
    QString currency;  // BIRIMI
    QVariant rate;     // KUR, used when the currency is not "TL"
    QVariant quantity; // MIKTAR
};

struct ProductAmount {
    double unit = 0;  // one piece: price + price * (vat - discount) / 100, times the rate
    double total = 0; // TUTAR: the unit amount times the quantity
};

// LineAmount: halves of the percents go to the even neighbour (KDV 18.5 counts as 18); an empty
// number counts as 0; a currency other than exactly "TL" (also empty) is multiplied by its rate.
// The stored TUTAR is the total (10 pieces at 5 TL are 50 TL).
ProductAmount LineAmount(const ProductLineInput& line);

// The STOKHAREKETLERI columns whose change recomputes TUTAR.
const QStringList& productAmountTriggers();

} // namespace rules
