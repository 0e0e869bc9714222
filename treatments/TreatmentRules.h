#pragma once
#include "rules/ServiceLine.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

// The treatment screens' rules of a service line (BORC) beyond its charge and month (rules/): when
// the charge runs again, the dates of a course of sessions and what a picked catalogue service or a
// plan puts into a line. Plain values in and out: no SQL, no widgets. Numbers arrive as the dataset
// holds them (an empty field is a NULL QVariant and counts as 0).
namespace treatments {

// The BORC columns whose change runs LineCharge again, the same on every kind, so that a stored
// line always holds KALANTUTAR = BORCTUTAR - TUTAR and a changed currency, rate or payment state
// counts at once.
const QStringList& chargeTriggers();
// What the paid amount adds to the price basis typed into "Toplam Ödenen", as the screen shows it
// beside the box: "+ %18 KDV − %10 İndirim = 54,00 TL", converted with the rate on a line in
// another currency, "Ödenmedi: ödenen 0,00 TL" on an unpaid one.
QString paidExplanation(const rules::ChargeInput& line);

// The session dates of a course: the first date, then every `interval` calendar days, `count`
// dates in all (30 days after 15 March is 14 April; 7 after 28 January is 4 February). An empty
// first date gives no dates.
QList<QDate> planSessionDates(const QDate& first, int count, int interval);
// The session label of the n-th session of a course: "1. Seans", "2. Seans", ...
QString sessionLabel(int n);

// One column of a line and the value a rule gives it, in the order the values are set.
struct ColumnValue {
    QString column;
    QVariant value;
};
using LineValues = QList<ColumnValue>;

// A catalogue row (TURTANIM) as the service picker offers it.
struct ServiceRow {
    QVariant code;     // TURAD
    QVariant name;     // ACIKLAMA
    QVariant sessions; // SEANSI
    QVariant minutes;  // SEANSSURESI
    QVariant points;   // PUAN
    QVariant price;    // FIYATI
    QVariant vat;      // KDV
    QVariant discount; // INDIRIM
};

// How a kind's picker copies a service into the line.
enum class PickVariant {
    Standard,     // SEANSI -> GSEANS, SEANSSURESI -> SURE, PUAN -> PUAN
    SessionCount, // SEANSI -> TSEANS, GSEANS 1; SURE and PUAN are left as they are
};

// PickService: the values a picked service gives the line, in the order they are set. The line's
// debt and paid amount become the service's gross price in lira: times the line's rate when the
// line is in another currency (held in that currency while the line has no rate). The charge rule
// runs on its triggers as the values are set, so the line ends paid in full in every currency.
LineValues PickService(const ServiceRow& service, PickVariant variant, const QString& lineCurrency = {"TL"},
                       const QVariant& lineRate = {});

// The session plan of the plan dialog, as the treatment screen reads it.
struct Plan {
    int sessionCount = 0;
    QDate firstDate;
    int dayInterval = 0;
    double unitPrice = 0;
    int vatPercent = 0;
    int discountPercent = 0;
    int points = 0;
    int durationMinutes = 0;
    int sessions = 0;
    double total = 0;
    QString serviceCode;
    QString serviceName;
    QString staff;
    QString paymentState;
    QString currency;
    double rate = 0; // KUR of a plan in another currency
};

// What a line copies from the customer card.
struct CustomerCopy {
    QVariant id;   // KART.SIRA -> KARTID
    QVariant code; // CARIKODU -> UYENO
    QVariant firstName;
    QVariant surname;
};

// Where the kind's lines differ: their ServiceKind and the extra columns of a new line.
struct LineDefaults {
    QString serviceKind;
    LineValues extra; // e.g. HIZMETTUR "Lazer Epilasyon"
};

// The columns of the n-th (1-based) generated session of a plan dated `date`, ending with its
// charge and month, so that every kind stores the same amounts. Debt and paid amount come from one
// source, the session's total in lira (PlanTotal times the plan's rate in another currency): a
// session "Ödendi" is paid in full and leaves nothing, one "Ödenmedi" has paid nothing and owes its
// debt. A plan in another currency without a rate holds its debt in that currency and pays nothing.
LineValues planLine(const Plan& plan, int n, const QDate& date, const CustomerCopy& customer,
                    const LineDefaults& kind, const QString& user);

// Rounds a plan amount to 4 decimal places, halves to the even neighbour (107.98925 -> 107.9892).
double roundPlanAmount(double value);
// PlanTotal of one session: price + (vat - discount) * price / 100, rounded to 4 places.
double planTotal(double unitPrice, int vat, int discount);

} // namespace treatments
