#pragma once
#include <QString>
#include <QStringList>
#include <vector>

// The stored schema as data: one declaration per table, from which the creation DDL, the
// comparison with a live database and the upgrade are all derived.
namespace schema {

enum class Type {
    Integer,   // 32-bit INTEGER
    SmallInt,  // SMALLINT
    BigInt,    // BIGINT
    Double,    // DOUBLE PRECISION ("float" columns)
    Float,     // FLOAT, single precision
    Date,      // DATE, no time
    Time,      // TIME
    Timestamp, // TIMESTAMP
    Varchar,   // VARCHAR(length) CHARACTER SET WIN1254 COLLATE PXW_TURK
    Blob,      // BLOB SUB_TYPE 0 (pictures, binary)
    TextBlob,  // BLOB SUB_TYPE 1 CHARACTER SET WIN1254
};

enum class Null { Allowed, Required };

struct Column {
    QString name;
    Type type;
    int length = 0; // characters, Varchar only
    Null null = Null::Allowed;
};

enum class Order { Ascending, Descending };
enum class Uniqueness { Plain, Unique };

struct Index {
    QString name;
    QStringList columns;
    Uniqueness uniqueness = Uniqueness::Plain;
    Order order = Order::Ascending;
};

struct Table {
    QString name;
    std::vector<Column> columns = {};
    std::vector<Index> indexes = {}; // indexes of the stored schema
    QStringList primaryKey = {};     // empty: no primary key constraint
    QStringList uniqueKey = {};      // empty: no unique constraint besides the primary key
    const Column* column(const QString& name) const;
};

// Short constructors so the declarations read like the table layouts.
inline Column integer(QString n, Null x = Null::Allowed) {
    return {std::move(n), Type::Integer, 0, x};
}
inline Column smallint(QString n) {
    return {std::move(n), Type::SmallInt, 0, Null::Allowed};
}
inline Column dbl(QString n, Null x = Null::Allowed) {
    return {std::move(n), Type::Double, 0, x};
}
inline Column flt(QString n) {
    return {std::move(n), Type::Float, 0, Null::Allowed};
}
inline Column date(QString n) {
    return {std::move(n), Type::Date, 0, Null::Allowed};
}
inline Column time(QString n) {
    return {std::move(n), Type::Time, 0, Null::Allowed};
}
inline Column timestamp(QString n) {
    return {std::move(n), Type::Timestamp, 0, Null::Allowed};
}
inline Column varchar(QString n, int len, Null x = Null::Allowed) {
    return {std::move(n), Type::Varchar, len, x};
}
inline Column blob(QString n) {
    return {std::move(n), Type::Blob, 0, Null::Allowed};
}
inline Column textBlob(QString n) {
    return {std::move(n), Type::TextBlob, 0, Null::Allowed};
}

// Every table of the stored schema, in creation order.
const std::vector<Table>& storedTables();

// The program's own additions: tables (the row-number claims) and indexes that the stored schema
// lacks. Plain and not unique, except the claims key that serialises NextNumber.
const std::vector<Table>& ownTables();
struct OwnIndex {
    QString table;
    Index index;
};
const std::vector<OwnIndex>& ownIndexes();
// The program's own columns on stored tables: declared with their table (so the creation makes
// them), added by the upgrade where an older file lacks them.
struct OwnColumn {
    QString table;
    QString column;
};
const std::vector<OwnColumn>& ownColumns();

// The program's own triggers: one per table that screens show, posting the table's change event
// (db::changeEventName, "LAV_KART") after every insert, update and delete, so that datasets on
// other workstations re-read. Firebird delivers an event once per committed transaction however
// many rows it wrote, and never for a unit that rolled back.
struct OwnTrigger {
    QString table;
    QString name; // LAV_EV_<table>
};
const std::vector<OwnTrigger>& ownTriggers();
QString createTriggerDdl(const OwnTrigger& t);

const Table* findTable(const QString& name); // stored or own, case-insensitive

// DDL text for one column ("\"NAME\" VARCHAR(25) CHARACTER SET WIN1254 COLLATE PXW_TURK").
QString columnDdl(const Column& c);
QString createTableDdl(const Table& t);
QString createIndexDdl(const QString& table, const Index& i);
// Every statement that builds the full schema on an empty database, in order (the own triggers last).
QStringList creationStatements();

} // namespace schema
