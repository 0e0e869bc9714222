#pragma once
#include "db/Connection.h"

namespace schema {

// Creates the database file with the full schema (stored tables, their indexes and the program's
// own additions). Fails without touching anything when the file already exists.
bool createDatabase(const db::ConnectionSpec& spec, QString* error);

// Runs the creation statements on an open, empty database.
bool createSchema(QSqlDatabase db, QString* error);

} // namespace schema
