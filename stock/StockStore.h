#pragma once
#include "db/UnitOfWork.h"
#include "db/WorkerConnection.h"
#include "ui/WorkTable.h"

#include <functional>

#include <QSqlDatabase>
#include <QString>

// The SQL of the product balances: the balance of one product and the stock work table TEMPSTOK.
namespace stock {

using db::StillWanted;

// The totals of one product's movement lines.
struct Balance {
    double inQuantity = 0;  // "Giriş" lines: sum of MIKTAR
    double outQuantity = 0; // "Çıkış" lines
    double inAmount = 0;    // sum of TUTAR
    double outAmount = 0;
    double remaining() const { return inQuantity - outQuantity; }
};

// ProductBalance of the card numbered product: the sums of its "Giriş" and of its "Çıkış" lines
// (0 for a direction without lines); lines of any other direction count in neither.
db::Outcome ProductBalance(QSqlDatabase db, qint64 product, Balance* out);

// The two forms of the work table: the status screen's (rows by product code, amounts, no
// critical level) and the stock lists' (rows by card number, the critical level, no amounts).
enum class WorkForm { Status, List };

// RebuildStockWorkTable: the workstation's TEMPSTOK rows replaced by one row per card, in one
// unit, every balance from one grouped query over the movement lines (lines whose URUNID names no
// card are in no row). The whole-number columns are rounded halves to even, as wholeQuantity
// does; KALANMIKTAR keeps the unrounded difference. *rows gets the number of rows.
// TEMPSTOK rows carry the workstation that built them (the kit's work table), so two desks never
// mix their lists.
ui::WorkTable stockWorkTable(QSqlDatabase db, const QString& workstation);
db::Outcome RebuildStockWorkTable(const ui::WorkTable& table, WorkForm form,
                                  const StillWanted& stillWanted = {}, int* rows = nullptr);
db::Outcome RebuildStockWorkTable(QSqlDatabase db, const QString& workstation, WorkForm form,
                                  const StillWanted& stillWanted = {}, int* rows = nullptr);
// The grouped statement alone, run inside a unit (the rebuild's, or a benchmark's).
int fillStockWorkTable(db::Work& work, const QString& workstation, WorkForm form);
// The grouped query that the rebuild inserts, as a plain SELECT (for comparing it in isql).
QString groupedBalanceSql();

} // namespace stock
