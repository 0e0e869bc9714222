#pragma once
#include "audit/TrailValues.h"
#include "db/UnitOfWork.h"

#include <QSqlDatabase>
#include <QVariant>
#include <functional>

class Tdm;

// The trail of who changed what: one entry per saved or deleted record, per opening of a
// customer's health pages and per statement of the SQL console, written in the same unit of work
// as what it records (LAV_ISLEM_GECMISI), so that a change without its entry or an entry without its
// change cannot be committed.
namespace audit {

// Who is working on a connection.
struct Actor {
    QString user;        // UserFullName
    int personelRow = 0; // the user's PERSONEL.SIRA; 0 for the first-use login
    QString workstation;
    QString institution; // InstitutionCode
};

// From now on the saves and deletes made on the session's connection are recorded with the session's
// user, workstation and institution as they are at each change. A connection nobody follows (the
// demo-data tool, a bulk import before login) records nothing.
void follow(const Tdm& dm);
void forget(const Tdm& dm);
// The same for a connection of its own, with a fixed actor or one read at each change.
void follow(const QSqlDatabase& connection, std::function<Actor()> actor);
void forget(const QSqlDatabase& connection);
bool isFollowed(const QSqlDatabase& connection);

// One record written or deleted.
struct Change {
    QString table;
    QVariant key;
    Kind kind = Kind::Change;
    QVariant customer; // KART.SIRA of the customer the record belongs to; NULL for none
    QList<ColumnChange> columns;
};

// The change of a record a store writes with SQL of its own: the values of columns before and
// after (before empty for a new record, after empty for a deleted one); only the columns whose
// values differ, pictures noted as changed. The customer, when not given, is taken from the
// table's customer column among columns.
Change changeOf(const QString& table, const QVariant& key, Kind kind, const QVariant& customer,
                const QStringList& columns, const QVariantList& before, const QVariantList& after);

// Records the change in the running unit w when its connection is followed. A change of nothing
// (an update whose values are all as they were) records nothing.
void record(db::Work& w, const Change& change);

// One opening of a customer's health pages (page: the page's caption), in the unit w.
void recordRead(db::Work& w, int customer, const QString& page);
// The same in a unit of its own. Fails like any unit (its text for a message).
db::Outcome recordRead(QSqlDatabase db, int customer, const QString& page);

// A statement typed into the SQL console and the number of rows it touched, in the unit of the
// statement. Recorded whenever the connection is followed.
void recordStatement(db::Work& w, const QString& statement, int rowsTouched);
// The same for a statement run on an attachment of its own (the console's worker), by the actor given.
void recordStatement(db::Work& w, const Actor& actor, const QString& statement, int rowsTouched);
// Who works in the session now: its user, the user's PERSONEL row, the workstation, the institution.
Actor sessionActor(const Tdm& dm);

// The column of a table that names the customer a record belongs to: SIRA of KART, KARTID of the
// rest; empty when the table has none.
QString customerColumn(const QString& table);

} // namespace audit
