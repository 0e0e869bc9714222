/*
 * Prices one piece with the service lines' grossPrice, applies the rate, then the quantity.
 */
#include "rules/LineAmount.h"

#include "rules/Money.h"
#include "rules/ServiceLine.h"

namespace rules {

ProductAmount LineAmount(const ProductLineInput& line) {
    double a = grossPrice(number(line.price), wholePercent(line.vat), wholePercent(line.discount));
    // A missing rate reads as 0, so both amounts become 0.
    if (!isLira(line.currency))
        a *= number(line.rate);
    return {a, a * number(line.quantity)};
}

const QStringList& productAmountTriggers() {
    static const QStringList triggers = {"FIYATI", "BIRIMI", "KDV", "ISKONTO", "KUR", "MIKTAR"};
    return triggers;
}

} // namespace rules
