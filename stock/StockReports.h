#pragma once
#include "db/UnitOfWork.h"
#include "reports/ReportTemplate.h"

#include <QDate>
#include <QSqlDatabase>
#include <optional>

// The printed stock lists: the stock list screen's lists of balances and of lines by ReportMode,
// the expiry list beside the critical list, the status screen's list and the card lists.
namespace stock {

// The stock list screen's modes.
enum LineReportMode {
    CriticalList = 1,
    StatusList = 2,
    MovementDetail = 11,
    InAndOutSideBySide = 12,
    ExpiryList = 13, // products whose expiry date has passed or falls within the chosen days
    PurchaseList = 30,
    SaleList = 31,
    PurchasesByFirm = 41,
    SalesByCustomer = 42,
    PurchasesByProduct = 43,
    SalesByProduct = 44,
};
bool isLineReportMode(int mode);
// The modes whose rows are balances (TEMPSTOK rebuilt first) rather than lines.
bool isBalanceMode(int mode);

// The filled fields of the stock list screen; an empty one adds no condition. The texts of the
// customer and the firm are LIKE patterns as typed (no wildcard added).
struct LineFilter {
    QDate from, to;        // both needed
    QVariant product = {}; // URUNID, a card number
    QString customer = {}; // CINSI
    QString firm = {};     // GEL
    QString brand = {};    // MARKA, equal
    QString model = {};    // MODEL, equal
    int days = 30;         // the expiry list's window
    QDate today = QDate::currentDate();
};

// What a list prints: its template and its main rows (a list of two tables side by side carries
// each table's rows in the template; its main rows are both sets).
struct PreparedReport {
    reports::ReportTemplate report;
    reports::ReportData data;
};

// Reads the rows of a stock list mode. The balance modes read the workstation's TEMPSTOK rows,
// which the caller has rebuilt in the list form.
db::Outcome prepareLineReport(QSqlDatabase db, const QString& workstation, int mode, const LineFilter& filter,
                              PreparedReport* out);

// The status screen's printed list ("Ürün Durum İşlemi") of the rows it shows: URUNID, BARKODU,
// URUNAD, MARKA, MODEL, GIRISMIKTAR, CIKISMIKTAR, KALANMIKTAR.
reports::ReportTemplate statusScreenReport();

// The card lists, 1 to 7: the cards meeting condition (the card-list screen's filled fields, every
// value bound), in the mode's order.
bool isCardReportMode(int mode);
// The group a card names, for conditions and the "Ürün Grubu" column: the group name the card screen
// stores where the older GRUP_ADI is empty.
QString cardGroupSql();
db::Outcome prepareCardReport(QSqlDatabase db, int mode, const QString& where, const db::Params& params,
                              PreparedReport* out);

} // namespace stock
