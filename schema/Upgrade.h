#pragma once
#include "db/UnitOfWork.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

namespace schema {

struct UpgradeReport {
    bool ok = true;
    QString error;        // the server's text of the statement that stopped the run
    QStringList messages; // the information messages, in the order they were given
};

// Brings a database file of an earlier layout up to date: adds the columns it lacks (telling the
// user through inform after each one), creates the missing indexes and tables, and finally adds the
// program's own tables and indexes where missing (silently). Objects that already exist are left
// alone, so a second run does nothing. Every step is its own transaction; a statement the server
// rejects stops the run, with the steps before it kept.
UpgradeReport upgradeSchema(QSqlDatabase db, const std::function<void(const QString&)>& inform);

// Sets pending when upgradeSchema would change the file: a column, index or table that it adds is
// missing (the program's own additions are not counted; the open adds those by itself).
db::Outcome upgradePending(QSqlDatabase db, bool& pending);

} // namespace schema
