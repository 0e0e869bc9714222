#pragma once
#include "tools/DemoRandom.h"

#include <QDate>
#include <QMap>
#include <QSqlDatabase>
#include <QString>

// The stock part of the demo data: the product group tree, the cards' groups, critical levels and
// expiry dates, and on request many more cards and purchase and sale lines (for the benchmarks:
// 10,000 cards and 1,000,000 lines).
namespace tools {

struct StockSeed {
    int cards = 0; // cards in all, the named demo products included; fewer: only those
    int lines = 0; // purchase and sale lines added to those the customers' sales made
    QDate today = QDate::currentDate();
};

// Runs inside the demo data's unit, after the named products and their lines are in: groups into
// TANIMLAR, each card its group (GRUP_KOD, DEPOADI), MINIMUM, SONKUL_TARIHI, CINSI, FIRMA and
// KAYDEDEN, then the extra cards and lines. counts gets the rows added per table.
void fillStock(QSqlDatabase db, const StockSeed& seed, DemoRandom& random, QMap<QString, int>& counts);

} // namespace tools
