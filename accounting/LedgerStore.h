#pragma once
#include "accounting/AccountRules.h"
#include "db/UnitOfWork.h"
#include "reports/ReportTemplate.h"
#include "ui/FilterConditions.h"
#include "ui/ListExport.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

// The SQL of the income and expense lists, the business ledger, the cash book and the day-end list:
// three kinds of BORC rows (customer rows with KARTID not 0, general expense and general income
// rows with KARTID 0), each read for a period whose dates are bound as date values.
namespace accounting {

enum class EntryKind { Expense, Income };
QString operationOf(EntryKind kind); // ISLEMTIPI
QString itemTableOf(EntryKind kind); // GIDERGRUPTANIM / GELIRGRUPTANIM

// A period of ISLEMTAR, both days included; a period without both dates covers every row.
struct Period {
    QDate from = {};
    QDate to = {};
    bool bounded() const { return from.isValid() && to.isValid(); }
};

// Customer rows of the period with their card's code and name, ordered by ISLEMTAR, then UYENO:
// ISLEMTAR, EVRAKNO, ODEMEAD, ISLEMTIPI, ADI, SOYADI (the row's own copy), CARIKODU, K_ADI, K_SOYADI
// (the card's), PERSONEL, TUTAR. A row whose card is gone is listed all the same (its card's
// columns empty), so the list always adds up to the ledger's customer total.
QStringList customerRowColumns();
db::Outcome customerRows(QSqlDatabase db, const Period& period, reports::ReportData* out);
// General rows of the period ordered by ISLEMTAR: ISLEMTAR, EVRAKNO, ODEMEAD, GRUP, OZELKOD,
// ACIKLAMA, TUTAR.
db::Outcome generalRows(QSqlDatabase db, EntryKind kind, const Period& period, reports::ReportData* out);
// The three sums of the period (NULL for a sum over no rows).
db::Outcome ledgerTotals(QSqlDatabase db, const Period& period, LedgerTotals* out);

// The cash book's groups: ODEMETURU, ODEMEAD and the sum of TUTAR as TUTAR. Customer rows ordered by
// ODEMEAD, general rows by ODEMETURU, ODEMEAD.
db::Outcome customerGroups(QSqlDatabase db, const Period& period, reports::ReportData* out);
db::Outcome generalGroups(QSqlDatabase db, EntryKind kind, const Period& period, reports::ReportData* out);

// The filter fields of the income and expense lists and the condition each adds when filled:
// TARIH1 and TARIH2 (ISLEMTAR between them, only with both), ITEM (the item's name), ODEMETIPI
// (ISLEMTUR). Every value is bound.
QList<ui::FilterCondition> entryFilterConditions();
// The detailed list's order "İşlem Tarihine Göre Sırala".
QString entryDateOrder();
// The entries joined to their item (an entry whose item is gone is not listed), under the filter's
// condition, in the order given (stored order when empty): ISLEMTAR, ODEMEAD, GRUP, EVRAKNO,
// OZELKOD, ISLEMTUR, TUTAR, ACIKLAMA.
db::Outcome entryList(QSqlDatabase db, EntryKind kind, const ui::Condition& filter, const QString& orderBy,
                      reports::ReportData* out);
// One line per item name and OZELKOD with the sum of TUTAR: ITEM, OZELKOD, TUTAR.
db::Outcome entryTotals(QSqlDatabase db, EntryKind kind, const ui::Condition& filter,
                        reports::ReportData* out);
// The receipt's entry: the general entry with this SIRA and kind, whatever its item.
db::Outcome receiptEntry(QSqlDatabase db, EntryKind kind, const QVariant& sira, reports::ReportData* out);

// The day-end list of one day: what was taken in by payment method and currency, what was paid out,
// the remainders still open from the day's lines and each practitioner's turnover. With an
// institution code only the customer rows of that institution's cards count; general entries
// belong to the centre and always count.
struct DayEnd {
    reports::ReportData takenIn; // KAYNAK, ISLEMTUR, PARABIRIMI, TUTAR
    reports::ReportData paidOut; // ISLEMTUR, PARABIRIMI, TUTAR
    reports::ReportData open;    // CARIKODU, ADSOYAD, ODEMEAD, BORCTUTAR, TUTAR, KALANTUTAR
    reports::ReportData staff;   // PERSONEL, ADET, TUTAR
    LedgerTotals totals;
};
db::Outcome readDayEnd(QSqlDatabase db, const QDate& day, const QString& institution, DayEnd* out);
// The day-end list's lines for a spreadsheet, section by section: BOLUM, AD, TUR, BIRIM, ADET, TUTAR.
ui::ExportQuery dayEndExport(const QDate& day, const QString& institution);
// The institutions offered by the day-end list: BLGLKODU, UNVANI.
db::Outcome institutions(QSqlDatabase db, QList<db::Row>* out);

} // namespace accounting
