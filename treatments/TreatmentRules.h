#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

// The rules of a service line (BORC): what it charges, its month, the dates of a course of
// sessions and what a picked catalogue service puts into it. Plain values in and out: no SQL, no
// widgets. Numbers arrive as the dataset holds them (an empty field is a NULL QVariant and counts
// as 0).
namespace treatments {

// A number as the rules read it: empty or not a number is 0.
double number(const QVariant& value);
// A percent as the rules read it: the nearest whole number, halves to the even neighbour
// (18.5 is 18, 19.5 is 20).
int wholePercent(const QVariant& value);
// The currency that needs no rate: exactly "TL" (an empty currency is multiplied by its rate).
bool isLira(const QString& currency);

// The money of a service line. The line's price basis FIYATI is in its currency (PARABIRIMI); its
// debt BORCTUTAR, paid amount TUTAR and remainder KALANTUTAR are lira, the one currency every list
// and ledger sums: an amount of another currency counts times its rate KUR. While a line in another
// currency has no rate yet, nothing of it can be counted in lira: it pays nothing and its debt is
// held in its own currency until the rate comes (the form older installations stored such lines
// in, as the plan and the service picker wrote them).

// What one unit of the line's currency is in lira: 1 for "TL", the rate otherwise (0 while none
// is entered).
double liraFactor(const QString& currency, const QVariant& rate);
// The debt after the line's currency or rate changed from fromFactor to toFactor: it is converted
// with the price, so that a line paid in full stays paid in full. No rate yet (toFactor 0): the
// debt stays as it is. A debt held in the line's currency (fromFactor 0) is multiplied out.
double convertedDebt(double debt, double fromFactor, double toFactor);
// The payment state of a line that has paid nothing: its remainder is its whole debt.
bool isUnpaid(const QVariant& paymentState);

// The price fields of a service line that its charge is computed from.
struct ChargeInput {
    QVariant price;        // FIYATI, the price basis ("Toplam Ödenen")
    QVariant vat;          // KDV percent
    QVariant discount;     // ISKONTO percent
    QString currency;      // PARABIRIMI
    QVariant rate;         // KUR
    QVariant debt;         // BORCTUTAR ("Toplam Borç")
    QVariant paymentState; // ODEME: "Ödenmedi" pays nothing
};

struct Charge {
    double paid = 0;      // TUTAR
    double remainder = 0; // KALANTUTAR = BORCTUTAR - TUTAR
};

// g = FIYATI + FIYATI * (KDV - ISKONTO) / 100, times KUR when the currency is not "TL"; the paid
// amount is g ("Ödenmedi": 0) and the remainder is the debt less it. No rounding, except that a
// remainder below half a kuruş is 0: a line paid in full leaves nothing, not a float residue.
Charge LineCharge(const ChargeInput& line);
// The gross price of a catalogue service: price plus price * (vat - discount) / 100.
double grossPrice(double price, int vat, int discount);

// The BORC columns whose change runs LineCharge again, the same on every kind, so that a stored
// line always holds KALANTUTAR = BORCTUTAR - TUTAR and a changed currency, rate or payment state
// counts at once.
const QStringList& chargeTriggers();
// What the paid amount adds to the price basis typed into "Toplam Ödenen", as the screen shows it
// beside the box: "+ %18 KDV − %10 İndirim = 54,00 TL", converted with the rate on a line in
// another currency, "Ödenmedi: ödenen 0,00 TL" on an unpaid one.
QString paidExplanation(const ChargeInput& line);

// "Ocak" ... "Aralık" for 1 ... 12; empty outside.
QString monthName(int month);
const QStringList& monthNames();

// The month of a line: MAY is the month number of ISLEMTAR, OZELKOD its Turkish name. An empty or
// invalid date gives no month (MAY 0, OZELKOD empty).
struct LineMonth {
    int number = 0; // MAY
    QString name;   // OZELKOD
    bool isValid() const { return number > 0; }
};
LineMonth lineMonth(const QDate& date);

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
