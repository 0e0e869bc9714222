#pragma once
#include "db/UnitOfWork.h"
#include "reports/ReportTemplate.h"
#include "ui/Dataset.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace phone {

// The two kinds of call, as ISLEMAD holds them, and the direction each writes into ISLEMTIPI.
inline constexpr char kIncoming[] = "Gelen Telefon Görüşmesi";
inline constexpr char kOutgoing[] = "Aranan Telefon Görüşmesi";

// The calls of one kind (ISLEMAD), in the order they were numbered.
ui::DatasetSpec callsSpec(const QString& operationName);
// Where a call's number comes from: one more than the highest of its kind, 1 for the first.
db::NumberScope callNumbering(const QString& operationName);
// The customers to choose from, in customer-number order, read a page at a time.
ui::DatasetSpec customersSpec();

// What "Rapor Al" of the call list asks for. A date range counts only with both ends; an empty
// kind lists every ISLEM row.
struct CallFilter {
    enum class Order { ByDate, ByName };
    QDate from = {};
    QDate to = {};
    QString operation = {};
    Order order = Order::ByDate;
};

// The calls of the filter, with the named columns, every value bound.
db::Outcome readCalls(QSqlDatabase db, const CallFilter& filter, const QStringList& columns,
                      reports::ReportData& out);

} // namespace phone
