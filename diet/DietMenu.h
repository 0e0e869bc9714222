#pragma once
#include "db/UnitOfWork.h"
#include "reports/ReportTemplate.h"
#include "ui/Dataset.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

namespace diet {

// The six meals of a menu: the column and the page caption of each, in the day's order.
struct Meal {
    QString column;
    QString caption;
};
const QList<Meal>& meals();

// The menus, ordered by their date.
ui::DatasetSpec menusSpec();

// The practitioners' names a menu's preparer is chosen from.
db::Outcome practitionerNames(QSqlDatabase db, QStringList& out);

// The printed menu of one row (its columns by name): its card, then each meal under its caption.
reports::ReportTemplate menuReport(const QVariantMap& menu);
// The report's one row: the card's values as texts.
reports::ReportData menuReportData(const QVariantMap& menu);

} // namespace diet
