/*
 * Reads the tables, columns, indexes and constraints of a live database from its RDB$ system
 * tables and lists where they depart from a declared schema, one line of text per difference.
 * Declared and live columns are each turned into the same kind of type text, so comparing a type
 * is comparing two strings; indexes are handled the same way. A snapshot of the catalog is taken
 * first, and the comparison then works on that alone. The full check adds the change-event
 * triggers, while two small lookups return the live columns of a table or the live form of an
 * index.
 */
#include "tests/schema/CatalogCompare.h"

#include "db/ChangeEvents.h"
#include "db/UnitOfWork.h"

#include <QMap>

namespace schematest {

namespace {

// One index as assembled from several result rows, one for each indexed column, so the columns
// stand in key order. The defaults hold only until the first row of the index is applied.
struct LiveIndex {
    QString table;
    QStringList columns;
    bool unique = false;
    bool descending = false;
    QString constraint; // "PRIMARY KEY", "UNIQUE" or empty
};

// Gives the text a declared column must have in the database, such as "VARCHAR(20) WIN1254
// PXW_TURK NOT NULL" for a required text of length 20. The wording and spacing must match
// describeLive exactly, since the two results are compared as plain strings; change one and the
// other has to follow. The switch has no default, so a new type needs its own case here.
QString describe(const schema::Column& c) {
    QString t;
    switch (c.type) {
    case schema::Type::Integer:
        t = QStringLiteral("INTEGER");
        break;
    case schema::Type::SmallInt:
        t = QStringLiteral("SMALLINT");
        break;
    case schema::Type::BigInt:
        t = QStringLiteral("BIGINT");
        break;
    case schema::Type::Double:
        t = QStringLiteral("DOUBLE PRECISION");
        break;
    case schema::Type::Float:
        t = QStringLiteral("FLOAT");
        break;
    case schema::Type::Date:
        t = QStringLiteral("DATE");
        break;
    case schema::Type::Time:
        t = QStringLiteral("TIME");
        break;
    case schema::Type::Timestamp:
        t = QStringLiteral("TIMESTAMP");
        break;
    case schema::Type::Varchar:
        t = QStringLiteral("VARCHAR(%1) WIN1254 PXW_TURK").arg(c.length);
        break;
    case schema::Type::Blob:
        t = QStringLiteral("BLOB SUB_TYPE 0");
        break;
    // The collation of a text blob plays no part in ordering or searching, and the upgrade adds
    // such columns with the character set alone, so only the character set is compared.
    case schema::Type::TextBlob:
        t = QStringLiteral("BLOB SUB_TYPE 1 WIN1254");
        break;
    }
    if (c.null == schema::Null::Required)
        t += QStringLiteral(" NOT NULL");
    return t;
}

// fieldType etc. as RDB$FIELDS holds them.
QString describeLive(int fieldType, int subType, int charLength, const QString& charset,
                     const QString& collation, bool notNull) {
    // Several branches produce text that describe never does: NUMERIC for an integer type with a
    // non-zero subtype, CHAR, and the numbered TYPE fallback. A live column of that sort therefore
    // always shows up as a difference, with text that tells what was found.
    QString t;
    switch (fieldType) {
    case 7:
        t = subType == 0 ? QStringLiteral("SMALLINT") : QStringLiteral("NUMERIC/SMALLINT");
        break;
    case 8:
        t = subType == 0 ? QStringLiteral("INTEGER") : QStringLiteral("NUMERIC/INTEGER");
        break;
    case 16:
        t = subType == 0 ? QStringLiteral("BIGINT") : QStringLiteral("NUMERIC/BIGINT");
        break;
    case 10:
        t = QStringLiteral("FLOAT");
        break;
    case 27:
        t = QStringLiteral("DOUBLE PRECISION");
        break;
    case 12:
        t = QStringLiteral("DATE");
        break;
    case 13:
        t = QStringLiteral("TIME");
        break;
    case 35:
        t = QStringLiteral("TIMESTAMP");
        break;
    case 14:
        t = QStringLiteral("CHAR(%1) %2 %3").arg(charLength).arg(charset, collation);
        break;
    case 37:
        // The last two values go in through a single arg call, which fills both places in one
        // pass, so a percent sign inside a name would not be taken for a placeholder.
        t = QStringLiteral("VARCHAR(%1) %2 %3").arg(charLength).arg(charset, collation);
        break;
    case 261:
        t = subType == 1 ? QStringLiteral("BLOB SUB_TYPE 1 %1").arg(charset)
                         : QStringLiteral("BLOB SUB_TYPE %1").arg(subType);
        break;
    default:
        // An unlisted type still gets a readable text with both numbers, for example "TYPE 23/0",
        // instead of an empty one.
        t = QStringLiteral("TYPE %1/%2").arg(fieldType).arg(subType);
        break;
    }
    if (notNull)
        t += QStringLiteral(" NOT NULL");
    return t;
}

// Folds a name to upper case for use as a map or set key. Both the stored key and the name looked
// up must pass through here, otherwise a difference in case alone would read as a missing table,
// column or index.
QString keyOf(const QString& name) {
    return name.toUpper();
}

// Two indexes count as equal when these texts are equal, so column order matters: "(A, B) UNIQUE"
// differs from "(B, A) UNIQUE". The index name is left out.
QString describeIndex(const QStringList& columns, bool unique, bool descending) {
    return QStringLiteral("(%1)%2%3")
        .arg(columns.join(QStringLiteral(", ")), unique ? QStringLiteral(" UNIQUE") : QString(),
             descending ? QStringLiteral(" DESCENDING") : QString());
}

struct LiveCatalog {
    // Empty when the read succeeded. When it is set, both maps are empty and say nothing about the
    // database.
    QString error;
    QMap<QString, QList<LiveColumn>> columns; // by upper-case table name
    QMap<QString, LiveIndex> indexes;         // by upper-case index name
};

// Runs both queries in one unit of work and builds the maps only after it has succeeded.
LiveCatalog readCatalog(QSqlDatabase db) {
    LiveCatalog c;
    QList<db::Row> columnRows, indexRows;
    const db::Outcome read = db::runUnit(db, [&](db::Work& w) {
        // A column takes its null flag and collation from its own row first and from its
        // underlying field definition second. The collation is joined on the character set as
        // well, because collation numbers repeat between character sets. Types without a character
        // set come back with null names, hence the left joins. System tables and views are left
        // out, and the order by position lets the rows be appended as they come.
        columnRows = w.rows(QStringLiteral(
            "SELECT TRIM(rf.RDB$RELATION_NAME), TRIM(rf.RDB$FIELD_NAME), f.RDB$FIELD_TYPE, "
            "COALESCE(f.RDB$FIELD_SUB_TYPE, 0), COALESCE(f.RDB$CHARACTER_LENGTH, 0), "
            "TRIM(cs.RDB$CHARACTER_SET_NAME), TRIM(co.RDB$COLLATION_NAME), "
            "COALESCE(rf.RDB$NULL_FLAG, f.RDB$NULL_FLAG, 0) "
            "FROM RDB$RELATION_FIELDS rf "
            "JOIN RDB$RELATIONS r ON r.RDB$RELATION_NAME = rf.RDB$RELATION_NAME "
            "JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
            "LEFT JOIN RDB$CHARACTER_SETS cs ON cs.RDB$CHARACTER_SET_ID = f.RDB$CHARACTER_SET_ID "
            "LEFT JOIN RDB$COLLATIONS co ON co.RDB$CHARACTER_SET_ID = f.RDB$CHARACTER_SET_ID "
            " AND co.RDB$COLLATION_ID = COALESCE(rf.RDB$COLLATION_ID, f.RDB$COLLATION_ID, 0) "
            "WHERE COALESCE(r.RDB$SYSTEM_FLAG, 0) = 0 AND r.RDB$VIEW_BLR IS NULL "
            "ORDER BY rf.RDB$RELATION_NAME, rf.RDB$FIELD_POSITION"));
        // The left joins keep an index that has no segments, such as one on an expression, and one
        // that backs no constraint. Sorting by segment position gives the columns in key order.
        indexRows = w.rows(QStringLiteral(
            "SELECT TRIM(i.RDB$RELATION_NAME), TRIM(i.RDB$INDEX_NAME), COALESCE(i.RDB$UNIQUE_FLAG, 0), "
            "COALESCE(i.RDB$INDEX_TYPE, 0), TRIM(s.RDB$FIELD_NAME), TRIM(rc.RDB$CONSTRAINT_TYPE) "
            "FROM RDB$INDICES i "
            "LEFT JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = i.RDB$INDEX_NAME "
            "LEFT JOIN RDB$RELATION_CONSTRAINTS rc ON rc.RDB$INDEX_NAME = i.RDB$INDEX_NAME "
            "WHERE COALESCE(i.RDB$SYSTEM_FLAG, 0) = 0 "
            "ORDER BY i.RDB$INDEX_NAME, s.RDB$FIELD_POSITION"));
    });
    if (!read) {
        c.error = QStringLiteral("cannot read the system tables: ") + read.serverError;
        return c;
    }

    for (const db::Row& r : columnRows)
        c.columns[keyOf(r[0].toString())].append(
            {r[1].toString(), describeLive(r[2].toInt(), r[3].toInt(), r[4].toInt(), r[5].toString(),
                                           r[6].toString(), r[7].toInt() != 0)});
    // An index on (A, B) arrives as two rows: the first creates the entry, the second sets the
    // same properties again and appends B.
    for (const db::Row& r : indexRows) {
        LiveIndex& i = c.indexes[keyOf(r[1].toString())];
        i.table = r[0].toString();
        i.unique = r[2].toInt() != 0;
        i.descending = r[3].toInt() != 0;
        i.constraint = r[5].toString();
        // A null column name comes from an index without segments; skipping it leaves the column
        // list empty instead of holding an empty name.
        if (!r[4].isNull())
            i.columns << r[4].toString();
    }

    return c;
}

} // namespace

// An empty result means that no difference was found. A failed catalog read returns its error as
// the sole entry, so it cannot pass for a match.
QStringList catalogDifferences(QSqlDatabase db, const std::vector<schema::Table>& tables,
                               const std::vector<schema::OwnIndex>& extraIndexes, Scope scope,
                               ColumnOrder order) {
    QStringList diffs;
    const LiveCatalog catalog = readCatalog(db);
    if (!catalog.error.isEmpty())
        return {catalog.error};
    const auto& liveColumns = catalog.columns;
    const auto& liveIndexes = catalog.indexes;

    QSet<QString> declared;
    for (const schema::Table& t : tables) {
        declared.insert(keyOf(t.name));
        const auto live = liveColumns.constFind(keyOf(t.name));
        if (live == liveColumns.cend()) {
            diffs << QStringLiteral("%1: table missing").arg(t.name);
            // Without the table, each of its columns, indexes and keys would be reported as well;
            // one line is enough.
            continue;
        }
        // These two lists keep the names as spelled, for the position check, while the type map
        // and name set below use folded names.
        QStringList expectedOrder, liveOrder;
        QMap<QString, QString> liveType;
        for (const LiveColumn& c : *live) {
            liveOrder << c.name;
            liveType.insert(keyOf(c.name), c.type);
        }
        QSet<QString> expectedNames;
        for (const schema::Column& c : t.columns) {
            expectedOrder << c.name;
            expectedNames.insert(keyOf(c.name));
            const auto lt = liveType.constFind(keyOf(c.name));
            if (lt == liveType.cend())
                diffs << QStringLiteral("%1.%2: column missing").arg(t.name, c.name);
            else if (*lt != describe(c))
                diffs << QStringLiteral("%1.%2: expected %3, found %4").arg(t.name, c.name, describe(c), *lt);
        }
        for (const QString& n : liveOrder)
            if (!expectedNames.contains(keyOf(n)))
                diffs << QStringLiteral("%1.%2: column not declared").arg(t.name, n);
        // Positions are compared only when both sides hold the same names, as a missing or extra
        // column would shift all that follow and is reported already. Equal sizes also keep the
        // index p within both lists.
        if (order == ColumnOrder::Checked && liveOrder.size() == expectedOrder.size() &&
            QSet<QString>(liveOrder.begin(), liveOrder.end()) ==
                QSet<QString>(expectedOrder.begin(), expectedOrder.end()))
            for (qsizetype p = 0; p < liveOrder.size(); ++p)
                if (liveOrder[p] != expectedOrder[p]) {
                    diffs << QStringLiteral("%1: column %2 stands at position %3, expected %4")
                                 .arg(t.name, liveOrder[p])
                                 .arg(p + 1)
                                 .arg(expectedOrder[p]);
                    // One moved column displaces others, so only the first mismatch is told. With
                    // A, B, C declared and A, C, B live, the report is that C stands at position
                    // 2, expected B.
                    break;
                }

        // Indexes: the declared ones, the extra ones on this table, and the two kinds of key.
        std::vector<schema::Index> expected = t.indexes;
        // The list being extended is a copy, so the declaration of the table stays as it was.
        // Extra indexes that belong to other tables are passed over.
        for (const schema::OwnIndex& oi : extraIndexes)
            if (keyOf(oi.table) == keyOf(t.name))
                expected.push_back(oi.index);
        QSet<QString> expectedIndexNames;
        for (const schema::Index& i : expected) {
            // The name is noted before the lookup, so an index that exists but differs is reported
            // here once and not again below as undeclared.
            expectedIndexNames.insert(keyOf(i.name));
            const auto li = liveIndexes.constFind(keyOf(i.name));
            const QString want = describeIndex(i.columns, i.uniqueness == schema::Uniqueness::Unique,
                                               i.order == schema::Order::Descending);
            // An index of this name on another table counts as missing here.
            if (li == liveIndexes.cend() || keyOf(li->table) != keyOf(t.name))
                diffs << QStringLiteral("%1: index %2 %3 missing").arg(t.name, i.name, want);
            else if (const QString got = describeIndex(li->columns, li->unique, li->descending); got != want)
                diffs << QStringLiteral("%1: index %2 expected %3, found %4").arg(t.name, i.name, want, got);
        }
        QStringList livePrimary, liveUnique;
        // Goes the other way, from live to declared. Indexes behind a primary or unique key are
        // set aside to be compared by columns, whatever their names; one behind another
        // constraint, such as a foreign key, is reported, and a plain one must be among the
        // expected names.
        for (auto it = liveIndexes.cbegin(); it != liveIndexes.cend(); ++it) {
            if (keyOf(it->table) != keyOf(t.name))
                continue;
            if (it->constraint == QLatin1String("PRIMARY KEY"))
                livePrimary = it->columns;
            else if (it->constraint == QLatin1String("UNIQUE"))
                liveUnique = it->columns;
            else if (!it->constraint.isEmpty())
                diffs << QStringLiteral("%1: constraint %2 not declared").arg(t.name, it->constraint);
            else if (!expectedIndexNames.contains(it.key()))
                diffs << QStringLiteral("%1: index %2 %3 not declared")
                             .arg(t.name, it.key(), describeIndex(it->columns, it->unique, it->descending));
        }
        // The lists must agree in order and spelling. A table declared without a primary key has
        // an empty list, which matches only when no live one was found.
        if (livePrimary != t.primaryKey)
            diffs << QStringLiteral("%1: primary key expected (%2), found (%3)")
                         .arg(t.name, t.primaryKey.join(QStringLiteral(", ")),
                              livePrimary.join(QStringLiteral(", ")));
        if (liveUnique != t.uniqueKey)
            diffs << QStringLiteral("%1: unique key expected (%2), found (%3)")
                         .arg(t.name, t.uniqueKey.join(QStringLiteral(", ")),
                              liveUnique.join(QStringLiteral(", ")));
    }
    // Tables outside the declaration matter only when the whole database is in scope; otherwise
    // the caller may pass just a few tables. The names appear in upper case, since the map key is
    // what gets printed.
    if (scope == Scope::WholeDatabase)
        for (auto it = liveColumns.cbegin(); it != liveColumns.cend(); ++it)
            if (!declared.contains(it.key()))
                diffs << QStringLiteral("%1: table not declared").arg(it.key());
    return diffs;
}

// Joins the stored and own tables into one declaration, since a whole-database comparison would
// report either group as undeclared if it were left out. Trigger differences are appended to the
// same list.
QStringList fullSchemaDifferences(QSqlDatabase db, ColumnOrder order) {
    std::vector<schema::Table> all = schema::storedTables();
    all.insert(all.end(), schema::ownTables().begin(), schema::ownTables().end());
    QStringList diffs = catalogDifferences(db, all, schema::ownIndexes(), Scope::WholeDatabase, order);
    // The own change-event triggers, on every declared table the file holds.
    QList<db::Row> live;
    if (const db::Outcome o = db::readRows(
            db,
            QStringLiteral(
                "SELECT TRIM(RDB$TRIGGER_NAME), TRIM(RDB$RELATION_NAME), RDB$TRIGGER_INACTIVE, "
                "RDB$TRIGGER_SOURCE FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME STARTING WITH 'LAV_'"),
            {}, live);
        !o)
        return diffs << o.serverError;
    const LiveCatalog c = readCatalog(db);
    for (const schema::OwnTrigger& t : schema::ownTriggers()) {
        // A trigger cannot exist on a table that is absent, so it is not reported separately.
        if (!c.columns.contains(keyOf(t.table)))
            continue;
        const auto it = std::find_if(live.cbegin(), live.cend(),
                                     [&](const db::Row& r) { return r.value(0).toString() == t.name; });
        // The end iterator must not be dereferenced, so a missing trigger gets an empty source.
        const QString source = it == live.cend() ? QString() : QString::fromUtf8(it->value(3).toByteArray());
        // A found trigger has to sit on the declared table, be active and post the event named for
        // that table. A null inactive flag converts to 0 and counts as active. The source is only
        // searched for the POST_EVENT text, so its other statements may vary.
        if (it == live.cend())
            diffs << QStringLiteral("%1: trigger missing").arg(t.name);
        else if (it->value(1).toString() != t.table || it->value(2).toInt() != 0 ||
                 !source.contains(QStringLiteral("POST_EVENT '%1'").arg(db::changeEventName(t.table))))
            diffs << QStringLiteral("%1: trigger differs").arg(t.name);
    }
    return diffs;
}

// Returns the columns in table order, with the type text of describeLive. The table name may be
// given in any case, and an unknown one yields an empty list.
QList<LiveColumn> liveColumns(QSqlDatabase db, const QString& table) {
    const LiveCatalog c = readCatalog(db);
    return c.columns.value(keyOf(table));
}

// Returns the table followed by the index text, for example "T (A, B) UNIQUE", or an empty string
// when no index has that name. The name is matched without regard to case.
QString liveIndex(QSqlDatabase db, const QString& name) {
    const LiveCatalog c = readCatalog(db);
    const auto i = c.indexes.constFind(keyOf(name));
    if (i == c.indexes.cend())
        return {};
    return i->table + QLatin1Char(' ') + describeIndex(i->columns, i->unique, i->descending);
}

} // namespace schematest
