#pragma once
#include "db/Connection.h"

namespace schema {

// Creates the database file with the full schema (stored tables, their indexes and the program's
// own additions). Fails without touching anything when the file already exists. A local file is
// built under a temporary name beside it and renamed into place only once its schema is complete,
// so a creation that is interrupted (a crash, a kill, a full disk) never leaves a half-built file
// at the path the program opens; what it leaves is a hidden ".NAME.olusturuluyor-PID-…" file, which
// the next creation in that folder removes once its process is gone.
bool createDatabase(const db::ConnectionSpec& spec, QString* error);

// Runs the creation statements on an open, empty database.
bool createSchema(QSqlDatabase db, QString* error);

// Creates the program's own tables and indexes (ownTables, ownIndexes) that an open database lacks,
// in one unit of work: a file made by an earlier installation has none of them, and every new row
// needs the claims table. Indexes on a table the file does not have are left out. *created tells
// how many objects were added.
bool ensureOwnObjects(QSqlDatabase db, QString* error, int* created = nullptr);

} // namespace schema
