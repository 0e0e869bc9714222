#pragma once
#include <QVariant>

namespace rules {

// The amount (TUTAR) of a general income or expense entry: price + price * (vat - discount) / 100,
// the percents as whole numbers; the currency does not enter it. Empty values count as 0. Shared
// by the entry screens and the demo data.
double GeneralEntryAmount(const QVariant& price, const QVariant& vat, const QVariant& discount);

} // namespace rules
