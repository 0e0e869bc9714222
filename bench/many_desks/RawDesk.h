#pragma once
#include "bench/many_desks/Mix.h"

// A raw client of the load benchmark: the same mix as a desk (same cycles, same customers), each
// operation as the statements the server must run for it, through plain QtSql on one connection
// in explicit transactions: no screens, no kit, no lock watch, no count behind the list. What the
// desks are compared with at the same number of clients. Reports like a desk.
namespace manydesks {

int runRawDesk(const Plan& plan, const QString& databasePath);

} // namespace manydesks
