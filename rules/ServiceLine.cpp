/*
 * Computes a service line's charge, converts its debt between currencies and names its month.
 * LineCharge takes the gross price, scales it by liraFactor and subtracts the result from the
 * stored debt. A factor of 0 stands for a rate not yet known, and convertedDebt branches on it.
 */
#include "rules/ServiceLine.h"

#include "rules/Money.h"

namespace rules {

bool isLira(const QString& currency) {
    return currency == QLatin1String("TL");
}

double grossPrice(double price, int vat, int discount) {
    return price + price * (vat - discount) / 100.0;
}

double liraFactor(const QString& currency, const QVariant& rate) {
    return isLira(currency) ? 1.0 : number(rate);
}

double convertedDebt(double debt, double fromFactor, double toFactor) {
    if (toFactor == 0)
        return debt;
    // Also keeps the division below from dividing by zero.
    if (fromFactor == 0)
        return debt * toFactor;
    // Going from rate 30 to TL, a debt of 300 becomes 300 / 30 * 1 = 10.
    return debt / fromFactor * toFactor;
}

bool isUnpaid(const QVariant& paymentState) {
    return paymentState.toString() == QStringLiteral("Ödenmedi");
}

namespace {
double remainderOf(double debt, double paid) {
    const double r = debt - paid;
    // Rounding only decides the zero case: 0.004 becomes 0, while 0.126 is returned unrounded.
    return roundedToKurus(r) == 0 ? 0.0 : r;
}
} // namespace

Charge LineCharge(const ChargeInput& line) {
    const double g = grossPrice(number(line.price), wholePercent(line.vat), wholePercent(line.discount)) *
                     liraFactor(line.currency, line.rate);
    const double paid = isUnpaid(line.paymentState) ? 0.0 : g;
    return {paid, remainderOf(number(line.debt), paid)};
}

const QStringList& monthNames() {
    static const QStringList names = {"Ocak",   "Şubat",   "Mart",  "Nisan", "Mayıs", "Haziran",
                                      "Temmuz", "Ağustos", "Eylül", "Ekim",  "Kasım", "Aralık"};
    return names;
}

QString monthName(int month) {
    return month >= 1 && month <= 12 ? monthNames().at(month - 1) : QString();
}

LineMonth lineMonth(const QDate& date) {
    if (!date.isValid())
        return {};
    return {date.month(), monthName(date.month())};
}

} // namespace rules
