/*
 * Tests a filter for customer card conditions and finds the end of a month.
 */
#include "operations/OperationFilter.h"

namespace operations {

bool OperationFilter::needsCard() const {
    return !identityNumber.isEmpty() || !name.isEmpty() || !surname.isEmpty();
}

QDate lastDayOfMonth(const QDate& date) {
    // Any day in February of a leap year gives the 29th.
    return QDate(date.year(), date.month(), 1).addMonths(1).addDays(-1);
}

} // namespace operations
