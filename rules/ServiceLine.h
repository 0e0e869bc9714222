#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

// The money and the month of a service line (BORC): what it charges, what is paid and what remains,
// in every currency, and the month it is listed under. Plain values in and out: the treatment
// screens, the ledgers and the demo data all compute a line the same way. Numbers arrive as a
// dataset holds them (an empty field is a NULL QVariant and counts as 0).
namespace rules {

// The currency that needs no rate: exactly "TL" (an empty currency is multiplied by its rate).
bool isLira(const QString& currency);

// The line's price basis FIYATI is in its currency (PARABIRIMI); its debt BORCTUTAR, paid amount
// TUTAR and remainder KALANTUTAR are lira, the one currency every list and ledger sums: an amount
// of another currency counts times its rate KUR. While a line in another currency has no rate yet,
// nothing of it can be counted in lira: it pays nothing and its debt is held in its own currency
// until the rate comes (the form older installations stored such lines in).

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

} // namespace rules
