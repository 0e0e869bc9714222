/*
 * Nets VAT against discount before applying them: 200 at 18 and 8 gives 220.
 */
#include "rules/GeneralEntry.h"

#include "rules/Money.h"

namespace rules {

double GeneralEntryAmount(const QVariant& price, const QVariant& vat, const QVariant& discount) {
    const double p = number(price);
    return p + p * (wholePercent(vat) - wholePercent(discount)) / 100.0;
}

} // namespace rules
