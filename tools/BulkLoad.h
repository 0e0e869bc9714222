#pragma once
#include "db/Connection.h"
#include "db/UnitOfWork.h"

#include <QSqlDatabase>
#include <QStringList>

// Helpers for loading many rows into a database that nobody else uses yet (the demo data).
namespace tools {

// Reads the database's forced-writes flag and sets it. Synchronous page writes cost an fsync per
// page, which dominates a large load; a load into a fresh file can do without them and put them back
// afterwards. Attaches on its own, so call it while no other attachment of this process is open.
bool forcedWrites(const db::ConnectionSpec& spec, bool* on, QString* error);
bool setForcedWrites(const db::ConnectionSpec& spec, bool on, QString* error);

// Switches the active user indexes of the tables off (each in its own committed unit, as index
// changes take effect at commit) and returns their names; activation rebuilds them in one sorted
// pass, much faster than maintaining them row by row.
db::Outcome deactivateIndexes(QSqlDatabase database, const QStringList& tables, QStringList* names);
db::Outcome activateIndexes(QSqlDatabase database, const QStringList& names);
// Switches on every user index of the tables that is inactive, whoever left it so (a load that was
// killed between deactivation and activation); *activated receives their names.
db::Outcome activateInactiveIndexes(QSqlDatabase database, const QStringList& tables,
                                    QStringList* activated = nullptr);

} // namespace tools
