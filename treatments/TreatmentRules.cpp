/*
 * Works out what a service line receives from a picked service or a session plan, and the text
 * that explains a paid amount. PickService and planLine return ordered lists of columns and values
 * and store nothing themselves. Both convert with liraFactor and treat a factor of 0 as a currency
 * without a rate: the debt then stays in that currency and the paid amount is 0.
 */
#include "treatments/TreatmentRules.h"

#include "rules/Money.h"
#include "ui/Formats.h"

#include <cmath>

namespace treatments {

using rules::grossPrice;
using rules::isLira;
using rules::isUnpaid;
using rules::liraFactor;
using rules::number;
using rules::wholePercent;

// Built once and shared by reference. TUTAR and KALANTUTAR are not in the list, so setting them
// does not count as a trigger.
const QStringList& chargeTriggers() {
    static const QStringList triggers = {"PARABIRIMI", "ODEMEAD", "KDV",       "ISKONTO", "FIYATI",
                                         "GSEANS",     "KUR",     "BORCTUTAR", "ODEME"};
    return triggers;
}

QString paidExplanation(const rules::ChargeInput& line) {
    if (isUnpaid(line.paymentState))
        return QStringLiteral("Ödenmedi: ödenen %1").arg(ui::formatMoney(0));
    const int vat = wholePercent(line.vat);
    const int discount = wholePercent(line.discount);
    const double g = grossPrice(number(line.price), vat, discount);
    QStringList parts;
    // QString::arg has no escape for a percent sign: in %%1 the first sign stays as text and %1 is
    // replaced, so 18 prints as %18.
    if (vat != 0)
        parts.append(QStringLiteral("+ %%1 KDV").arg(vat));
    if (discount != 0)
        parts.append(QStringLiteral("\u2212 %%1 İndirim").arg(discount));
    const QString currency = line.currency.trimmed();
    QString text = parts.join(QLatin1Char(' '));
    // The equals sign needs something before it; with neither VAT nor discount only the amount is
    // shown.
    if (!text.isEmpty())
        text += QStringLiteral(" = ");
    if (isLira(currency)) {
        text += ui::formatMoney(g);
    } else {
        const double rate = number(line.rate);
        text += ui::formatMoney(g, currency);
        // A gross price of 54 at rate 2 reads 54 × 2 = 108; with rate 0 the text says that no rate
        // was entered and shows 0 as paid.
        text += rate == 0 ? QStringLiteral("; kur girilmedi, ödenen %1").arg(ui::formatMoney(0))
                          : QStringLiteral(" \u00d7 %1 = %2")
                                .arg(ui::formatValue(rate, ui::Format::Number), ui::formatMoney(g * rate));
    }
    return QStringLiteral("Ödenen: ") + text.trimmed();
}

QList<QDate> planSessionDates(const QDate& first, int count, int interval) {
    QList<QDate> dates;
    if (!first.isValid())
        return dates;
    // A count of zero or less gives no dates, and an interval of 0 repeats the first date. The
    // product is taken in 64 bits so that it cannot overflow an int.
    for (int n = 0; n < count; ++n)
        dates.append(first.addDays(qint64(n) * interval));
    return dates;
}

QString sessionLabel(int n) {
    return QStringLiteral("%1. Seans").arg(n);
}

LineValues PickService(const ServiceRow& service, PickVariant variant, const QString& lineCurrency,
                       const QVariant& lineRate) {
    LineValues v;
    // A percentage that is NULL in the catalogue is written as 0, which also replaces a value left
    // in the line by an earlier pick.
    v.append({"KDV", service.vat.isNull() ? QVariant(0) : QVariant(wholePercent(service.vat))});
    v.append({"ISKONTO", service.discount.isNull() ? QVariant(0) : QVariant(wholePercent(service.discount))});
    if (variant == PickVariant::SessionCount) {
        v.append({"TSEANS", service.sessions});
        v.append({"GSEANS", 1});
    } else {
        v.append({"GSEANS", service.sessions});
        v.append({"SURE", service.minutes});
        v.append({"PUAN", service.points});
    }
    v.append({"FIYATI", number(service.price)});
    v.append({"ODEMETURU", service.code});
    v.append({"ODEMEAD", service.name});
    const double g =
        grossPrice(number(service.price), wholePercent(service.vat), wholePercent(service.discount));
    const double factor = liraFactor(lineCurrency, lineRate);
    // In lira; held in the line's currency while it has no rate.
    const double debt = factor == 0 ? g : g * factor;
    // The order matters: BORCTUTAR is a charge trigger and comes last, when the other values are
    // already set. A gross price of 54 at rate 2 gives 108 for both columns; without a rate TUTAR
    // is 0 and BORCTUTAR 54.
    v.append({"TUTAR", g * factor});
    v.append({"BORCTUTAR", debt});
    return v;
}

double roundPlanAmount(double value) {
    // Half to even at the fourth decimal, on the decimal value the user sees.
    const double scaled = value * 10000.0;
    const double nearest = std::nearbyint(scaled);
    // Values such as 107.98925 are not exact in binary; decide the half on a tolerance.
    if (std::fabs(std::fabs(scaled - std::trunc(scaled)) - 0.5) < 1e-6) {
        // Picks the even neighbour by hand: 1079892.5 stays at 1079892, while 1079893.5 goes up to
        // 1079894. For negative values "up" means away from zero.
        const double down = std::trunc(scaled);
        const double up = down + (scaled > 0 ? 1 : -1);
        return (std::fmod(down, 2.0) == 0 ? down : up) / 10000.0;
    }
    return nearest / 10000.0;
}

double planTotal(double unitPrice, int vat, int discount) {
    // VAT and discount are both taken from the bare price, not one after the other: 50 with 18 and
    // 10 gives 50 + 8 * 50 / 100 = 54.
    return roundPlanAmount(unitPrice + (vat - discount) * unitPrice / 100.0);
}

LineValues planLine(const Plan& plan, int n, const QDate& date, const CustomerCopy& customer,
                    const LineDefaults& kind, const QString& user) {
    LineValues v;
    v.append({"ISLEMTAR", date});
    v.append({"VADETAR", date});
    v.append({"UYENO", customer.code});
    v.append({"ISLEMTIPI", kind.serviceKind});
    // The kind's extras come before the columns below, so if one names the same column, the later
    // entry follows it in the list.
    v.append(kind.extra);
    v.append({"ADI", customer.firstName});
    v.append({"SOYADI", customer.surname});
    v.append({"PERSONEL", plan.staff});
    v.append({"ODEMETURU", plan.serviceCode});
    v.append({"ODEMEAD", plan.serviceName});
    v.append({"KARTID", customer.id});
    v.append({"FIYATI", plan.unitPrice});
    v.append({"KDV", plan.vatPercent});
    v.append({"ISKONTO", plan.discountPercent});
    v.append({"SURE", plan.durationMinutes});
    v.append({"GSEANS", plan.sessions});
    // A lira plan stores rate 0 even when the plan carries a rate.
    v.append({"KUR", isLira(plan.currency) ? 0.0 : plan.rate});
    v.append({"PUAN", plan.points});
    v.append({"ACIKLAMA", QString()});
    v.append({"ODEME", plan.paymentState});
    v.append({"PARABIRIMI", plan.currency});
    v.append({"ISLEMTUR", QStringLiteral("Nakit")});
    v.append({"SONUC", QStringLiteral("İşlem Beklemede")});
    v.append({"DURUMU", sessionLabel(n)});
    v.append({"TUR", QStringLiteral("Borç")});
    v.append({"KULLANICI", user});
    // One source for debt and paid amount: the session's total in lira.
    const double factor = liraFactor(plan.currency, plan.rate);
    // With a total of 100 at rate 2 the debt is 200: a paid session stores 200 paid and 0 left, an
    // unpaid one 0 and 200. Without a rate the debt is 100, nothing is paid and 100 is left.
    const double debt = factor == 0 ? plan.total : plan.total * factor;
    const double paid = isUnpaid(plan.paymentState) || factor == 0 ? 0.0 : debt;
    v.append({"BORCTUTAR", debt});
    v.append({"TUTAR", paid});
    v.append({"KALANTUTAR", debt - paid});
    const rules::LineMonth m = rules::lineMonth(date);
    // A date that gives no valid month leaves both month columns NULL.
    v.append({"MAY", m.isValid() ? QVariant(m.number) : QVariant()});
    v.append({"OZELKOD", m.isValid() ? QVariant(m.name) : QVariant()});
    return v;
}

} // namespace treatments
