/*
 * Turns the schema declarations into Firebird DDL text and looks tables up by name; nothing here
 * touches a database. creationStatements puts the pieces together for an empty file, while
 * ensureOwnObjects uses the single builders for objects a file lacks. Names are written in quotes
 * and so keep their case, which means declarations have to be upper case for the catalogue checks
 * to find them.
 */
#include "schema/Schema.h"

namespace schema {

namespace {
QString quoted(const QString& name) {
    return QLatin1Char('"') + name + QLatin1Char('"');
}

QString quotedList(const QStringList& names) {
    QStringList q;
    for (const QString& n : names)
        q << quoted(n);
    return q.join(QStringLiteral(", "));
}
} // namespace

// The pointer leads into this table's own columns, so it lasts only while they are unchanged; it
// is nullptr when no column matches.
const Column* Table::column(const QString& n) const {
    for (const Column& c : columns)
        if (c.name.compare(n, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

QString columnDdl(const Column& c) {
    QString type;
    QString collate; // Firebird wants COLLATE after NOT NULL
    switch (c.type) {
    case Type::Integer:
        type = QStringLiteral("INTEGER");
        break;
    case Type::SmallInt:
        type = QStringLiteral("SMALLINT");
        break;
    case Type::BigInt:
        type = QStringLiteral("BIGINT");
        break;
    case Type::Double:
        type = QStringLiteral("DOUBLE PRECISION");
        break;
    case Type::Float:
        type = QStringLiteral("FLOAT");
        break;
    case Type::Date:
        type = QStringLiteral("DATE");
        break;
    case Type::Time:
        type = QStringLiteral("TIME");
        break;
    case Type::Timestamp:
        type = QStringLiteral("TIMESTAMP");
        break;
    case Type::Varchar:
        type = QStringLiteral("VARCHAR(%1) CHARACTER SET WIN1254").arg(c.length);
        collate = QStringLiteral(" COLLATE PXW_TURK");
        break;
    case Type::Blob:
        type = QStringLiteral("BLOB SUB_TYPE 0 SEGMENT SIZE 1024");
        break;
    case Type::TextBlob:
        type = QStringLiteral("BLOB SUB_TYPE 1 SEGMENT SIZE 1024 CHARACTER SET WIN1254");
        collate = QStringLiteral(" COLLATE PXW_TURK");
        break;
    }
    // A required varchar KAPSAM of length 200 becomes "KAPSAM" VARCHAR(200) CHARACTER SET WIN1254
    // NOT NULL COLLATE PXW_TURK.
    QString ddl = quoted(c.name) + QLatin1Char(' ') + type;
    if (c.null == Null::Required)
        ddl += QStringLiteral(" NOT NULL");
    return ddl + collate;
}

QString createTableDdl(const Table& t) {
    QStringList parts;
    for (const Column& c : t.columns)
        parts << columnDdl(c);
    // An empty key list adds no clause, because PRIMARY KEY () is not valid SQL.
    if (!t.primaryKey.isEmpty())
        parts << QStringLiteral("PRIMARY KEY (%1)").arg(quotedList(t.primaryKey));
    if (!t.uniqueKey.isEmpty())
        parts << QStringLiteral("UNIQUE (%1)").arg(quotedList(t.uniqueKey));
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(t.name), parts.join(QStringLiteral(", ")));
}

QString createIndexDdl(const QString& table, const Index& i) {
    QString kind = QStringLiteral("CREATE ");
    if (i.uniqueness == Uniqueness::Unique)
        kind += QStringLiteral("UNIQUE ");
    // Firebird wants UNIQUE before DESCENDING, so the claims index starts with CREATE UNIQUE
    // DESCENDING INDEX.
    if (i.order == Order::Descending)
        kind += QStringLiteral("DESCENDING ");
    return kind +
           QStringLiteral("INDEX %1 ON %2 (%3)").arg(quoted(i.name), quoted(table), quotedList(i.columns));
}

// Indexes and triggers name tables, so they come after the tables. ownColumns is not read because
// those columns belong to the table declarations and come with createTableDdl.
QStringList creationStatements() {
    QStringList out;
    for (const auto* list : {&storedTables(), &ownTables()})
        for (const Table& t : *list) {
            out << createTableDdl(t);
            for (const Index& i : t.indexes)
                out << createIndexDdl(t.name, i);
        }
    for (const OwnIndex& oi : ownIndexes())
        out << createIndexDdl(oi.table, oi.index);
    for (const OwnTrigger& t : ownTriggers())
        out << createTriggerDdl(t);
    return out;
}

// Both lists are static, so the pointer stays valid for the whole run.
const Table* findTable(const QString& name) {
    for (const auto* list : {&storedTables(), &ownTables()})
        for (const Table& t : *list)
            if (t.name.compare(name, Qt::CaseInsensitive) == 0)
                return &t;
    return nullptr;
}

} // namespace schema
