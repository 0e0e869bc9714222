#pragma once
#include "rules/GeneralEntry.h"

#include <QString>
#include <QVariant>

// The accounting rules over plain values: the amount of a general entry, a firm's balance and the
// ledgers' remainders. Sums are added as read and rounded to kuruş once, at the end.
namespace accounting {

// The session's OperationName and the ISLEMTIPI of the general entries (BORC rows with KARTID 0).
inline const QString kExpenseOperation = QStringLiteral("Genel Gider İşlemi");
inline const QString kIncomeOperation = QStringLiteral("Genel Gelir İşlemi");

using rules::GeneralEntryAmount;

// A firm account's number (CARI.BLRSKODU, a whole number stored as float) as the text that
// CARIKART.CARINO and BORC.CARINO hold: "12". Empty for an empty number.
QString accountNumberText(const QVariant& number);

// What a firm was owed and what was paid to it (AccountBalance); a sum over no rows is 0.
struct AccountTotals {
    double debt = 0;
    double paid = 0;
    // Debt minus paid, rounded to kuruş: a remainder within a hundredth of a kuruş of zero is 0.
    double remaining() const;
};

// The three sums of a ledger for a period: customer rows, general income, general expense. A sum
// over no rows is NULL (it prints empty) and counts as 0 in the remainder.
struct LedgerTotals {
    QVariant customer;
    QVariant generalIncome;
    QVariant generalExpense;
    // customer + general income - general expense, rounded to kuruş once.
    double remaining() const;
    // The total taken in: customer rows and general income, rounded to kuruş once.
    double takenIn() const;
};

} // namespace accounting
