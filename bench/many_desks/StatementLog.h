#pragma once
#include "bench/many_desks/Mix.h"

#include <QString>

// The statements a desk's process runs, by the operation the window's thread was running (those of
// other threads, the counts behind a list, as "behind"), each with its count and times: where a
// slow operation spends its time, and which statement waits.
namespace manydesks {

// Attributes the statements the calling thread runs from now on to op (none: "behind").
void setCurrentOp(Op op);
void clearCurrentOp();

// One statement run: its text, how long it took and whether it succeeded.
void noteStatement(const QString& sql, qint64 nanoseconds, bool ok);

// Reports every kind of statement seen (S lines, see Mix.h).
void reportStatements();

} // namespace manydesks
