#pragma once
#include "db/Connection.h"
#include "db/Services.h"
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

// What the main window shows of the institution the session works on: its title and its picture
// (an image file's bytes, empty without one).
struct Heading {
    QString title;
    QByteArray picture;
};
// The heading of the institution with the code as the session holds it (a text); an empty heading
// when the code is no number or names no row.
db::Outcome readHeading(QSqlDatabase db, const QString& code, Heading* out);

// What the next institution code most likely is (the save claims the real one).
db::Outcome provisionalCode(QSqlDatabase db, qint64* code);

// A new institution row with the next code (NextNumber), the creation defaults (FAIZTIPI "Aylık",
// FAIZORANI 5, DONEM 2011, OPSIYONGUN 0) and ODA naming its database file, committed.
db::Outcome createInstitution(QSqlDatabase db, const QString& mainDatabasePath, double* code,
                              QString* databasePath);

// What a new centre's file keeps of the main file: the definitions (institutions, services, code
// lists, products and their groups, practitioners, firms and their accounts, banks, diet menus,
// report templates). Every other table of the schema holds customers or their traces (cards,
// lines, payments, appointments, product movements, calls, work lists, consents, user accounts,
// secrets) and is copied without its rows.
QStringList keptTables();
QStringList emptiedTables(); // every table of the schema that keptTables leaves out
// The backup's pattern for the emptied tables (SQL SIMILAR TO over table names).
QString emptiedTablesPattern();

// On the prepared copy only, in one unit on a connection of its own: what the kept tables still
// carry of the first centre's secrets goes (KOOPERATIF.FAX, a legacy clear SMTP password;
// DOKTORTANIM.PAROLA), and so do the number claims of the emptied tables, so that the new centre
// numbers its customers from 1.
db::Outcome clearCopiedData(const db::ConnectionSpec& copy);

// Preparing the file of a new institution; may run on any thread.
struct Preparation {
    enum class Result { Done, TargetExists, Canceled, Failed };
    Result result = Result::Failed;
    QString error;    // the engine's or the system's text when Failed
    QString leftOver; // a half-made file that could not be removed (its path), else empty
};
// Copies the main database into targetPath (backup and restore, without the rows of the emptied
// tables), clears the rest (clearCopiedData) and leaves the file readable by its owner only. A
// local file is made under a hidden name beside the target and renamed into place only when it is
// complete, so an interrupted preparation never leaves a file at the path that looks finished; a
// server builds the target itself. An existing target is never touched. progress as for
// db::copyDatabase, and once more when the restore is complete; returning false cancels (any
// half-made file goes).
Preparation prepareDatabase(const QString& mainDatabasePath, const QString& targetPath,
                            const db::ServiceLogin& login, const db::CopyProgress& progress);

// Why the institution with this code may not be deleted: it is the first row (the installation's
// settings live on it) or the one the session works on. Empty when it may go.
db::Outcome deleteRefusal(QSqlDatabase db, double code, const QString& sessionCode, QString* refusal);

} // namespace institutionStore
