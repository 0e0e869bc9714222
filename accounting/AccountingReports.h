#pragma once
#include "accounting/AccountStore.h"
#include "accounting/LedgerStore.h"
#include "reports/ReportTemplate.h"

#include <QDate>
#include <QImage>

// The printed lists of the accounting screens, as report templates with their rows. Amounts are
// summed as read and rounded to kuruş once, when printed.
namespace accounting {

struct PrintJob {
    reports::ReportTemplate tpl;
    reports::ReportData data; // the main dataset
};

// "FİRMA BORÇ ÖDENEN LİSTESİ" of the rows of readBalanceList. With no firm it prints the header,
// the captions and zero totals.
PrintJob balanceListReport(const reports::ReportData& rows);
// "FİRMA CARİ HESAP EKSTRESİ" of one firm.
PrintJob statementReport(const Statement& statement);
// "Tahsilat Makbuzu": the entry of receiptEntry twice on the page ("ÖDEME MAKBUZU"), each copy with
// the institution's title and logo (BMP or any image bytes Qt reads).
PrintJob receiptReport(const reports::ReportData& entry, const QString& institution, const QByteArray& logo);
// The sentence of the receipt: "Yukarda Yazılı 220,00 TL, Kira' na verdim."
QString receiptSentence(const QVariant& amount, const QString& currency, const QString& itemName);

// The income and expense lists: the detailed list (ReportMode 1) and the totals per item (2).
PrintJob entryListReport(EntryKind kind, const reports::ReportData& rows);
PrintJob entryTotalsReport(EntryKind kind, const reports::ReportData& rows);

// The business ledger: "İŞLETME DEFTERİ" (expenses beside customer rows) and the detailed form.
struct LedgerData {
    reports::ReportData customer; // customerRows
    reports::ReportData expense;  // generalRows(Expense)
    reports::ReportData income;   // generalRows(Income)
    LedgerTotals totals;
};
PrintJob simpleLedgerReport(const LedgerData& data);
PrintJob detailedLedgerReport(const LedgerData& data, const QString& fromText, const QString& toText);

// "GELİR GİDER KASA DEFTERİ": the three grouped lists and the summary lines.
struct CashBookData {
    reports::ReportData customer;
    reports::ReportData expense;
    reports::ReportData income;
    LedgerTotals totals;
};
PrintJob cashBookReport(const CashBookData& data);

// "GÜN SONU LİSTESİ" of one day.
PrintJob dayEndReport(const DayEnd& dayEnd, const QDate& day, const QString& institution);

} // namespace accounting
