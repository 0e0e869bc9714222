#pragma once
#include "db/Connection.h"

#include <QSqlDatabase>
#include <QString>

namespace testsupport {

// A scratch folder that lives as long as the test binary.
QString scratchDir();

// Connection settings tests use for a file on the embedded engine.
db::ConnectionSpec specFor(const QString& path);

// A new database file with the full schema: the schema is built once per test binary into a
// template file, and every call copies that template, so each test starts from an empty database.
QString freshDatabaseFile();

// Opens the named connection on a fresh database file and returns the connection.
QSqlDatabase openFreshDatabase(const QString& connectionName, QString* path = nullptr);

} // namespace testsupport
