#pragma once
#include "tools/DemoData.h"
#include "tools/DemoRandom.h"

#include <QMap>
#include <QSqlDatabase>

// The accounting part of the demo data: supplier firms (CARI) with their debt lines (CARIKART) and
// general income and expense entries (BORC rows with KARTID 0), half of them naming a firm by its
// title and number, their amounts by the entry screens' rule. Inside the caller's unit.
namespace tools {

void fillAccounts(QSqlDatabase db, const DemoOptions& options, DemoRandom& random, const QString& user,
                  QMap<QString, int>& counts);

} // namespace tools
