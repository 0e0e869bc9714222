#pragma once
#include "db/UnitOfWork.h"

#include <QString>

namespace schema {

// What an open database file already holds, read from its system tables inside the caller's unit.
// Names compare as the server stores them (upper case).
bool hasTable(db::Work& w, const QString& table);
bool hasColumn(db::Work& w, const QString& table, const QString& column);
bool hasIndex(db::Work& w, const QString& index);
bool hasTrigger(db::Work& w, const QString& trigger);
// Whether the table's column is declared FLOAT (single precision).
bool isSinglePrecision(db::Work& w, const QString& table, const QString& column);

} // namespace schema
