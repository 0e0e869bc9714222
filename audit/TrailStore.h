#pragma once
#include "audit/TrailValues.h"
#include "db/UnitOfWork.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <functional>

class Settings;

// Reading the trail back, blanking a customer's personal values in it, and its retention.
namespace audit {

// Which entries a history shows; every part is a condition only when filled.
struct HistoryFilter {
    int customer = 0; // everything that touched this customer's rows (KARTID)
    QString user;     // part of the user's name (KULLANICI)
    QString table;    // TABLO
    QDate from;       // ZAMAN from this day on
    QDate to;         // up to and including this day
};

struct HistoryEntry {
    qint64 number = 0; // SIRA
    QDateTime at;
    QString kind; // ISLEM
    QString table;
    QString key;
    QVariant customer;
    QString user;
    QVariant personelRow;
    QString workstation;
    QString institution;
    QString page;      // the health page read
    QVariant rows;     // rows a console statement touched
    QString statement; // the console statement
    QList<ColumnChange> columns;
};

// The SELECT and WHERE of the entries under filter, newest first (after the condition, "SIRA < ?"
// pages on), with its parameters in *params; for the history's own pages and its export.
QString historyColumns();
QString historyCondition(const HistoryFilter& filter, db::Params* params);

// One page: at most count entries older than before (0: from the newest), newest first. *more says
// whether older ones exist.
db::Outcome readHistory(QSqlDatabase db, const HistoryFilter& filter, qint64 before, int count,
                        QList<HistoryEntry>* out, bool* more);
// An entry from a row of historyColumns().
HistoryEntry entryOf(const db::Row& row);

// The name on the customer's card ("ADI SOYADI"); *found false when no card has the number (a
// deleted customer's entries stay).
db::Outcome customerName(QSqlDatabase db, int customer, QString* name, bool* found);

// The tables named in the trail, for the history's table choice.
db::Outcome tablesInTrail(QSqlDatabase db, QStringList* out);

// Blanks, in the customer's entries, the old and new values of the columns personal names (the
// entry's table, the column); the entries stay, with what was changed and the other values.
// Returns the entries changed.
int blankCustomerValues(db::Work& w, int customer,
                        const std::function<bool(const QString& table, const QString& column)>& personal);

// How many years the trail keeps its entries ("gecmis/saklama_yili", at least 1; default 10, the
// term commercial records are kept).
inline constexpr int kDefaultRetentionYears = 10;
int retentionYears(const Settings& settings);
// Deletes the entries older than years before now; *removed gets how many.
db::Outcome removeOlderThan(QSqlDatabase db, int years, const QDateTime& now, int* removed = nullptr);

} // namespace audit
