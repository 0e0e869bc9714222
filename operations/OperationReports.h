#pragma once
#include "operations/OperationFilter.h"
#include "reports/ReportTemplate.h"

#include <QString>
#include <QStringList>
#include <optional>

// The printed lists over the customers' service lines: the eight transaction lists of
// "Arama Ekranı" (by report mode) and the five layouts of the operation search.
namespace operations {

// Which query feeds a list.
enum class Source {
    Detail,             // one row per line, joined with the card
    PractitionerTotals, // per practitioner and service
    MonthlyTotals,      // per month, kind, practitioner and service
};

struct OperationList {
    reports::ReportTemplate report;
    Source source = Source::Detail;
    QStringList columns; // what the query reads (a detail list: the line's and the card's columns)
    QString order = {};  // a detail list's ORDER BY
};

constexpr int kFirstTransactionList = 1;
constexpr int kLastTransactionList = 8;

// The transaction list of a report mode, 1 to 8 (order: the "Sırala" choice, for list 1 only);
// nothing for any other mode.
//  1 lines between two dates, 2 customer account statement, 3 by service, 4 by practitioner,
//  5 by kind, 6 practitioner totals, 7 monthly lines by practitioner, 8 monthly totals
std::optional<OperationList> transactionList(int mode, LineOrder order);

// The five layouts of the operation search's "  Rapor  " menu, in menu order.
enum class SearchLayout { Detail, ByService, ByCustomer, ByPractitioner, ByKind };
QString searchLayoutCaption(SearchLayout layout);
OperationList searchList(SearchLayout layout, LineOrder order);

// Completes the rows read for a list: the texts its group headings print (a customer's block, a
// month's name) and, on the totals lists, the closing line of amounts and the count " Adet İşlem".
// The practitioner totals print the date range under their title when both dates are given.
void completeList(OperationList& list, reports::ReportData& data, const OperationFilter& filter);

} // namespace operations
