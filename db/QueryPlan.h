#pragma once
#include <QSqlDatabase>
#include <QString>

namespace db {

// The plan the server chooses for a statement on the connection, as its text
// ("PLAN (BORC INDEX (LAV_BORC_SIRA))"), without running it: prepared in a transaction of its own
// on Qt's attachment and rolled back. Every query a program's own index is made for is checked
// against its plan this way (the tests and the benchmarks). Empty, with *error, on failure.
QString queryPlan(const QSqlDatabase& db, const QString& sql, QString* error = nullptr);

} // namespace db
