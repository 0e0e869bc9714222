#pragma once
#include "db/DbError.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <functional>

namespace db {

// Positional (?) or named (:name) parameters of one statement. Every value the user typed reaches
// the server this way, never inside the SQL text.
using Params = QVariantList;
using NamedParams = QVariantMap;
using Row = QVariantList;

// How long a writing statement may wait for a row that another workstation's unit holds before
// the unit gives up with a message. Qt starts every transaction in Firebird's wait mode without a
// timeout, so without this a workstation would hang for as long as the other unit runs.
inline constexpr int kLockWaitSeconds = 5;

struct Outcome;
struct UnitOptions;

// The statements of one short transaction. Every failing statement raises DbFailure, which ends
// the unit; callers write the happy path only. A writing statement (INSERT, UPDATE, DELETE, MERGE,
// EXECUTE, SELECT ... WITH LOCK) that waits longer than the unit's lock wait for another unit's row
// is cancelled and fails with Fault::Busy.
class Work {
public:
    explicit Work(QSqlDatabase db, int lockWaitSeconds = kLockWaitSeconds)
        : m_db(std::move(db)), m_lockWaitSeconds(lockWaitSeconds) {}

    QSqlQuery exec(const QString& sql, const Params& params = {});
    QSqlQuery exec(const QString& sql, const NamedParams& params);
    // scalar and rows fetch inside the unit: an error while fetching (a search text longer than
    // its column, a lock wait that ended) fails the unit instead of returning fewer rows.
    QVariant scalar(const QString& sql, const Params& params = {});
    QList<Row> rows(const QString& sql, const Params& params = {});
    // Runs a writing statement and returns how many rows it touched (QSqlQuery::numRowsAffected).
    int write(const QString& sql, const Params& params = {});
    // scalar for a statement that can wait only for other units' claims, each committed in an
    // autonomous transaction of a moment: it is not watched, since such a wait always ends, and the
    // watch would take a slow commit of the other claim (a busy disk) for a held row.
    QVariant claimScalar(const QString& sql, const Params& params = {});
    QSqlDatabase database() const { return m_db; }

    // A statement that takes back, should this unit fail, what one of its statements committed on
    // its own (a number claimed in an autonomous transaction): run after the rollback, in a unit of
    // its own, unless the server is gone.
    void undoOnFailure(const QString& sql, const Params& params);

    struct Undo {
        QString sql;
        Params params;
    };

private:
    friend Outcome runUnit(QSqlDatabase, const std::function<void(Work&)>&, const UnitOptions&);
    QSqlQuery prepare(const QString& sql);
    QSqlQuery bound(const QString& sql, const Params& params);
    // Executes q, then fetch(q) when given; a failed fetch fails like a failed statement.
    void run(QSqlQuery& q, const QString& sql, const std::function<void(QSqlQuery&)>& fetch = {},
             bool watched = true);
    QSqlDatabase m_db;
    int m_lockWaitSeconds;
    QList<Undo>* m_undo = nullptr; // runUnit's, which outlives this unit's statements
};

struct [[nodiscard]] Outcome {
    bool ok = true;
    QString error;       // Turkish text for the user
    QString serverError; // the server's own text, for logs and tests
    Fault fault = Fault::None;
    explicit operator bool() const { return ok; }
};

struct UnitOptions {
    // 0: wait as long as the other unit runs (bulk tools that own the file alone).
    int lockWaitSeconds = kLockWaitSeconds;
};

// Runs body in one fresh transaction: commit when it returns, roll back on any database error. Any
// other exception rolls back too and is thrown on, so the connection is never left inside a
// transaction. A unit that collides with another workstation over a new row number (NextNumber)
// is run again from the start in a fresh transaction, so body must not keep state across attempts;
// no other failure is retried (a row held by another unit is not a number collision).
//
// Called while a unit already runs on the same connection in this thread (a store called from a
// dataset's hook), body joins that unit: it runs in the same transaction, and a failure fails the
// whole outer unit (it is thrown on to the running unit instead of being returned here).
//
// A server that went away since the last unit is noticed when the transaction cannot start: the
// connection is attached again (db::reattach) and the unit starts on it, so a workstation goes on
// at its next command. A unit that the loss interrupts fails with Fault::ConnectionLost and is
// not run again: it stored nothing, unless the loss came during its commit, which the text then
// says. A server that cannot be reached yet fails the unit the same way, and the next unit tries
// again.
Outcome runUnit(QSqlDatabase db, const std::function<void(Work&)>& body, const UnitOptions& options = {});

// The unit running on this connection in this thread, or nullptr.
Work* runningUnit(const QSqlDatabase& db);

// Reads rows in one short transaction of its own (forward-only, nothing kept open afterwards).
Outcome readRows(QSqlDatabase db, const QString& sql, const Params& params, QList<Row>& out);

// Checks the text values of params for characters the storage code page cannot hold.
void checkTexts(const Params& params);

// Told of every statement a unit runs and of every commit ("COMMIT"), with how long it took on the
// calling thread: the load benchmark times each statement of many workstations this way. None by
// default; set before the first unit runs.
using StatementObserver = void (*)(const QString& sql, qint64 nanoseconds, bool ok);
void setStatementObserver(StatementObserver observer);

} // namespace db
