#include "rules/Money.h"

#include <algorithm>
#include <cmath>

namespace rules {

double number(const QVariant& value) {
    if (value.isNull())
        return 0;
    bool ok = false;
    const double d = value.toDouble(&ok);
    return ok && std::isfinite(d) ? d : 0;
}

int wholePercent(const QVariant& value) {
    return int(std::nearbyint(number(value)));
}

double roundedToKurus(double amount) {
    if (!std::isfinite(amount))
        return amount;
    const double scaled = amount * 100.0;
    // Decimal halves are not exact in binary (2,345 is 234,4999... kuruş): a tolerance far below
    // a kuruş decides them as written.
    const double tolerance = std::max(1e-7, std::abs(scaled) * 1e-12);
    const double rounded = std::round(scaled + std::copysign(tolerance, scaled)) / 100.0;
    return rounded == 0 ? 0.0 : rounded; // no negative zero
}

bool sameMoney(double a, double b) {
    return roundedToKurus(a) == roundedToKurus(b);
}

} // namespace rules
