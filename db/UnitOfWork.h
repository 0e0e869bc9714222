#pragma once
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

// The statements of one short transaction. Every failing statement raises DbFailure, which ends
// the unit; callers write the happy path only.
class Work {
public:
    explicit Work(QSqlDatabase db) : m_db(std::move(db)) {}

    QSqlQuery exec(const QString& sql, const Params& params = {});
    QSqlQuery exec(const QString& sql, const NamedParams& params);
    QVariant scalar(const QString& sql, const Params& params = {});
    QList<Row> rows(const QString& sql, const Params& params = {});
    QSqlDatabase database() const { return m_db; }

private:
    QSqlQuery prepare(const QString& sql);
    QSqlDatabase m_db;
};

struct Outcome {
    bool ok = true;
    QString error;       // Turkish text for the user
    QString serverError; // the server's own text, for logs and tests
    explicit operator bool() const { return ok; }
};

// Runs body in one fresh transaction: commit when it returns, roll back on any database error.
// A unit that collides with another workstation over a new row number (NextNumber) is run again
// from the start in a fresh transaction, so body must not keep state across attempts.
Outcome runUnit(QSqlDatabase db, const std::function<void(Work&)>& body);

// Reads rows in one short transaction of its own (forward-only, nothing kept open afterwards).
Outcome readRows(QSqlDatabase db, const QString& sql, const Params& params, QList<Row>& out);

// Checks the text values of params for characters the storage code page cannot hold.
void checkTexts(const Params& params);

} // namespace db
