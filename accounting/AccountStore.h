#pragma once
#include "accounting/AccountRules.h"
#include "db/UnitOfWork.h"
#include "reports/ReportTemplate.h"
#include "ui/WorkTable.h"

#include <QSqlDatabase>
#include <QString>

// The SQL of the firm accounts: a firm's balance, its payments and statement, the balance list.
// Every value is bound as a parameter.
namespace accounting {

// AccountBalance of the firm with the number text n (CARINO) and the title t, inside the caller's
// unit. The debt is the sum of its debt lines (CARIKART.CARINO = n). The paid total follows the
// firm, not its title: general entries that carry its number count, and entries without a number
// (made before the number column existed, or with a typed firm name) count by title.
AccountTotals AccountBalance(db::Work& w, const QString& numberText, const QString& title);
db::Outcome AccountBalance(QSqlDatabase db, const QVariant& number, const QString& title, AccountTotals* out);

// The balance list's work table (CARIDURUM), this workstation's rows.
ui::WorkTable balanceListTable(QSqlDatabase db, const QString& workstation);

// RebuildAccountBalanceList: the workstation's list is replaced by one row per firm (CARI in its
// stored order) with its debt, paid and remaining totals, in one unit.
db::Outcome RebuildAccountBalanceList(const ui::WorkTable& list, const db::StillWanted& stillWanted = {},
                                      int* count = nullptr);
// The rows of the workstation's list as the balance list prints them: CARIKODU, UNVANI, AD,
// SOYADI, BORC, ODENEN, KALAN.
db::Outcome readBalanceList(const ui::WorkTable& list, reports::ReportData* out);

// The payments of a firm: its general entries by number, in date order (the columns the firm
// card's payment grid and the statement show).
QString paymentsSelect();

// Everything the statement of one firm prints.
struct Statement {
    reports::ReportData firm;     // the CARI row
    reports::ReportData debts;    // CARIKART lines: ISLEMTAR, OZELKOD, EVRAKNO, TUTAR
    reports::ReportData payments; // BORC entries: ISLEMTAR, ODEMEAD, EVRAKNO, TUTAR
    AccountTotals totals;
};
db::Outcome readStatement(QSqlDatabase db, const QVariant& number, Statement* out);

// The rows offered by the pickers: firms (BLRSKODU, UNVANI) in title order, the service names
// (TURTANIM.ACIKLAMA), and an item table's items (GRUPAD, ACIKLAMA) in table order.
db::Outcome firms(QSqlDatabase db, QList<db::Row>* out);
db::Outcome serviceNames(QSqlDatabase db, QList<db::Row>* out);
db::Outcome items(QSqlDatabase db, const QString& itemTable, QList<db::Row>* out);

} // namespace accounting
