#pragma once
#include "customers/TransferRules.h"
#include "db/UnitOfWork.h"

#include <QSqlDatabase>
#include <functional>

namespace customers {

struct TransferResult {
    int customers = 0;
    int membershipTypes = 0; // KURAGRUPTANIM rows created
    bool cancelled = false;
};

// Stores checked transfer records in one unit of work: every customer, or none. Numbers continue
// after the highest existing SIRA (NextNumber per row), CARIKODU = SIRA, ISLEM "NORMAL",
// YAPIALANI "100", KOOPID the institution, DEVIRTARIHI the given day. A membership type the list
// names and KURAGRUPTANIM lacks is created once. progress(done) is called after each customer;
// returning false cancels, and nothing is stored.
db::Outcome storeTransfer(QSqlDatabase db, const QList<TransferRecord>& records,
                          const QString& institutionCode, const QDate& today,
                          const std::function<bool(int)>& progress, TransferResult* result);

} // namespace customers
