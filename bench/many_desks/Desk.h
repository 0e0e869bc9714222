#pragma once
#include "bench/many_desks/Mix.h"

// One workstation of the load benchmark: the program's own screens and stores, offscreen, on a
// data module of its own connected to the benchmark's server, running the reception mix of its
// plan until its time is up. Reports on standard output (see Mix.h); returns the process status.
namespace manydesks {

int runDesk(const Plan& plan, const QString& databasePath);

} // namespace manydesks
