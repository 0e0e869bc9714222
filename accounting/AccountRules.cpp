/*
 * Turns a firm number into its text key and works out remainders and takings, rounding to kuruş
 * after the arithmetic.
 */
#include "accounting/AccountRules.h"

#include "rules/Money.h"

#include <cmath>

namespace accounting {

QString accountNumberText(const QVariant& number) {
    if (number.isNull() || number.toString().trimmed().isEmpty())
        return {};
    // The qint64 overload keeps all digits: 1234567.0 gives "1234567", while the double overload
    // would give "1.23457e+06".
    return QString::number(qint64(std::llround(rules::number(number))));
}

double AccountTotals::remaining() const {
    return rules::roundedToKurus(debt - paid);
}

double LedgerTotals::remaining() const {
    return rules::roundedToKurus(rules::number(customer) + rules::number(generalIncome) -
                                 rules::number(generalExpense));
}

double LedgerTotals::takenIn() const {
    return rules::roundedToKurus(rules::number(customer) + rules::number(generalIncome));
}

} // namespace accounting
