#pragma once
#include <QDate>
#include <QString>
#include <optional>

namespace operations {

// The orders of "Sırala".
enum class LineOrder {
    CustomerNumber, // "Müşteri Numarasına Göre Sırala": customer number, then date
    Name,           // "Adına Göre Sırala": the card's first name
    Surname,        // "Soyadına Göre Sırala": the card's surname
    Date,           // "İşlem Tarihine Göre Sırala": date, then customer number
    None,           // nothing chosen
};

// What the filter boxes of the operation search and the transaction reports hold. An empty text
// adds no condition; a range counts only with both ends.
struct OperationFilter {
    QDate from = {};
    QDate to = {};
    QString customerNumber = {}; // BORC.UYENO
    QString identityNumber = {}; // KART.TCKIMLIKNO
    QString name = {};           // KART.ADI
    QString surname = {};        // KART.SOYADI
    QString kind = {};           // BORC.ISLEMTIPI
    QString service = {};        // BORC.ODEMEAD
    QString practitioner = {};   // BORC.PERSONEL
    QString paymentMethod = {};  // BORC.ISLEMTUR
    QString currency = {};       // BORC.PARABIRIMI
    QString result = {};         // BORC.SONUC
    std::optional<double> amountFrom = {};
    std::optional<double> amountTo = {};

    bool hasDateRange() const { return from.isValid() && to.isValid(); }
    bool hasAmountRange() const { return amountFrom.has_value() && amountTo.has_value(); }
    // A condition on the customer card (identity number, name, surname) is filled.
    bool needsCard() const;
};

// The last day of date's month (the first day of the next month minus one day).
QDate lastDayOfMonth(const QDate& date);

} // namespace operations
