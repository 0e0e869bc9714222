#pragma once
#include "db/Connection.h"
#include "db/UnitOfWork.h"
#include "ui/Dataset.h"

#include <QSqlDatabase>
#include <QString>

// The rules and the SQL of the institution screen and of a new institution's database file.
namespace institutionStore {

// The file prepared for institution code: next to the main database (on the machine that serves
// it), named LavKoop + code + .GDB; "host:" stays in front for a server.
QString databasePathFor(const QString& mainDatabasePath, double code);
// What ODA records for that file: its path on the serving machine, or only the file name when the
// path is longer than the column (the file lies beside the main database either way).
QString roomText(const QString& databasePath);

// KOOPERATIF by BLGLKODU, the given columns (never FAX: the SMTP password stays out of the screen).
ui::DatasetSpec institutionSpec(const QStringList& columns);

// What the next institution code most likely is (the save claims the real one).
db::Outcome provisionalCode(QSqlDatabase db, qint64* code);

// A new institution row with the next code (NextNumber), the creation defaults (FAIZTIPI "Aylık",
// FAIZORANI 5, DONEM 2011, OPSIYONGUN 0) and ODA naming its database file, committed.
db::Outcome createInstitution(QSqlDatabase db, const QString& mainDatabasePath, double* code,
                              QString* databasePath);

// On the prepared copy only: its customers are stamped with the new code and then removed with
// their charges, payments and bank movements, in one unit on a connection of its own.
db::Outcome clearCopiedData(const db::ConnectionSpec& copy, double code);

} // namespace institutionStore
