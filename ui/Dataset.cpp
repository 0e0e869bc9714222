#include "ui/Dataset.h"

#include "ui/Formats.h"

#include "db/ChangeEvents.h"
#include "db/DbError.h"
#include "db/NextNumber.h"
#include "db/Win1254.h"
#include "schema/Schema.h"
#include "ui/DatasetModel.h"

#include <QApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>
#include <algorithm>

namespace ui {

namespace {
// Quoting keeps the exact case of the name and lets reserved words serve as column names.
QString quoted(const QString& identifier) {
    return QLatin1Char('"') + identifier + QLatin1Char('"');
}

// In Qt 6 a QVariant that wraps a null QString or QByteArray is not null itself, so these two
// types are asked directly. An empty string that is not null counts as a value.
bool isNull(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return true;
    if (v.typeId() == QMetaType::QString)
        return v.toString().isNull();
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray().isNull();
    return false;
}

// Two NULLs are equal and a NULL differs from any value, so replacing NULL by an empty, non-null
// string counts as a change.
bool sameValue(const QVariant& a, const QVariant& b) {
    if (isNull(a) || isNull(b))
        return isNull(a) && isNull(b);
    return a == b;
}

// The record behind each row read from a table, kept after the row's columns: its RDB$DB_KEY and
// the number of the transaction that wrote the version read (RDB$RECORD_VERSION). The key tells
// apart rows that share a number (BORC.SIRA); the version tells whether another workstation has
// changed the record since it was read. Qt's driver turns the eight raw key bytes into text, so
// the key travels as the hexadecimal text of UUID_TO_CHAR and comes back through CHAR_TO_UUID.
const QString kRecordKey = QStringLiteral(
    "CAST(LEFT(UUID_TO_CHAR(RDB$DB_KEY || X'0000000000000000'), 18) AS VARCHAR(18) CHARACTER SET ASCII)");
const QString kRecordColumns = kRecordKey + QStringLiteral(", RDB$RECORD_VERSION");
// The parameter is the kept 18 characters plus kRecordTail. Eight key bytes are 16 hexadecimal
// digits and two hyphens in UUID form, 18 characters; the 18 of the tail complete the 36 that
// CHAR_TO_UUID needs, and LEFT takes the eight bytes back.
const QString kRecordIs =
    QStringLiteral("RDB$DB_KEY = CAST(LEFT(CHAR_TO_UUID(?), 8) AS CHAR(8) CHARACTER SET OCTETS)");
const QString kRecordTail = QStringLiteral("-0000-000000000000"); // the padding UUID_TO_CHAR read
// The key lies at index m_columns.size() of a row and the version right after it. A row without
// them yields an invalid value there, which the callers take as no record identity.
constexpr int kRecordWidth = 2;

QString ambiguousText() {
    return QStringLiteral("Bu numarayı taşıyan birden fazla kayıt var; hangisinin kastedildiği belli değil. "
                          "Bilgiler kaydedilmedi.");
}
} // namespace

// Looser than sameValue, because a key may arrive in another type than the one the driver
// returned: 12 as an integer matches 12.0, and values that are not both numeric are compared as
// text.
bool sameKey(const QVariant& a, const QVariant& b) {
    if (isNull(a) || isNull(b))
        return isNull(a) && isNull(b);
    if (isNumeric(a) && isNumeric(b))
        return a.toDouble() == b.toDouble();
    return a.toString() == b.toString();
}

Dataset::Dataset(QSqlDatabase database, Messages& messages, DatasetSpec spec, QObject* parent)
    : QObject(parent), m_db(database), m_messages(messages), m_spec(std::move(spec)) {
    m_decl = m_spec.declaration ? m_spec.declaration : schema::findTable(m_spec.table);
    if (m_spec.select.isEmpty()) {
        m_columns = m_spec.columns;
        if (!m_spec.keyColumn.isEmpty() && !m_columns.contains(m_spec.keyColumn))
            m_columns.prepend(m_spec.keyColumn);
        m_keyIndex = int(m_columns.indexOf(m_spec.keyColumn));
    }
    configureOrder();
    connect(this, &Dataset::stateChanged, this, [this](State s) {
        if (s == State::Browse && m_staleElsewhere)
            changedElsewhere(QString());
    });
    if (m_spec.select.isEmpty() && !m_spec.table.isEmpty())
        followTables({m_spec.table});
}

// Gives back the listen calls made by followTables; a dataset that follows nothing does not ask
// for the event source at all.
Dataset::~Dataset() {
    if (db::ChangeEvents* events = m_followed.isEmpty() ? nullptr : db::ChangeEvents::of(m_db))
        for (const QString& t : m_followed)
            events->unlisten(t);
}

int Dataset::columnIndex(const QString& column) const {
    return int(m_columns.indexOf(column));
}

// Binary blobs of a declared table are left out of the row reads and fetched when a value is asked
// for. Text blobs are read with the row, and in select mode no column is lazy.
bool Dataset::isLazy(int column) const {
    if (!m_decl || !m_spec.select.isEmpty())
        return false;
    const schema::Column* c = m_decl->column(m_columns.at(column));
    return c && c->type == schema::Type::Blob;
}

void Dataset::configureOrder() {
    m_pageOrder.clear();
    m_orderAt.clear();
    m_orderOnly.clear();
    m_byKey = false;
    if (m_spec.pageSize <= 0 || isMemory())
        return;
    if (!db::parseOrder(m_spec.orderBy.isEmpty() ? m_spec.keyColumn : m_spec.orderBy, &m_pageOrder)) {
        qWarning("Dataset %s: the order \"%s\" is not one of columns; the list is read whole",
                 qPrintable(m_spec.table), qPrintable(m_spec.orderBy));
        m_pageOrder.clear();
        return;
    }
    // The key decides between rows the order leaves level, so that every row has one place.
    const bool keyed = std::any_of(m_pageOrder.begin(), m_pageOrder.end(),
                                   [this](const db::OrderTerm& t) { return t.column() == m_spec.keyColumn; });
    if (!keyed)
        m_pageOrder.append({isTable() ? quoted(m_spec.keyColumn) : m_spec.keyColumn});
    m_byKey = true;
    if (!isTable())
        return; // a query's result columns are known once it has run (resolveOrder)
    for (const db::OrderTerm& t : std::as_const(m_pageOrder)) {
        const int i = columnIndex(t.column());
        if (i >= 0 && !isLazy(i)) {
            m_orderAt.append(i);
            continue;
        }
        // An order column the dataset does not show is read with each row, after its identity.
        m_orderAt.append(int(m_columns.size()) + kRecordWidth + int(m_orderOnly.size()));
        m_orderOnly.append(t.column());
    }
}

bool Dataset::resolveOrder(const QStringList& queryColumns) {
    if (!m_byKey || isTable() || !m_orderAt.isEmpty())
        return true;
    QList<int> at;
    for (const db::OrderTerm& t : std::as_const(m_pageOrder)) {
        const int i = int(queryColumns.indexOf(t.column()));
        if (i < 0) {
            qWarning("Dataset: the order column %s is not a column of the query; the list is read whole",
                     qPrintable(t.column()));
            m_byKey = false;
            return false;
        }
        at.append(i);
    }
    m_orderAt = at;
    return true;
}

bool Dataset::open() {
    m_from.reset();
    return read({}, 0);
}

// The current row is found again by its key; if it is gone, the row now at its old position takes
// over.
bool Dataset::refresh() {
    return read(m_current >= 0 ? rowKey(m_current) : QVariant(), m_current, true);
}

bool Dataset::setFilter(const QString& where, const db::Params& params,
                        const std::optional<QString>& orderBy) {
    if (!leaveRow())
        return false;
    m_spec.where = where;
    m_spec.whereParams = params;
    if (orderBy && *orderBy != m_spec.orderBy) {
        m_spec.orderBy = *orderBy;
        configureOrder();
    }
    return open();
}

bool Dataset::setOrder(const QString& orderBy) {
    if (!leaveRow())
        return false;
    const QVariant keep = m_current >= 0 ? rowKey(m_current) : QVariant();
    m_spec.orderBy = orderBy;
    configureOrder();
    m_from.reset();
    return read(keep, 0);
}

// Parameters are appended in the order of their question marks, the filter's before the link's.
// The brackets keep an OR in the filter from escaping the link: A = 1 OR B = 2 becomes (A = 1 OR B
// = 2) AND "LINK" = ?.
QString Dataset::condition(db::Params* params) const {
    QStringList parts;
    if (!m_spec.where.isEmpty()) {
        parts.append(m_parent ? QStringLiteral("(") + m_spec.where + QLatin1Char(')') : m_spec.where);
        params->append(m_spec.whereParams);
    }
    if (m_parent) {
        if (m_linkedValue.isNull()) {
            parts.append(QStringLiteral("1 = 0")); // no saved parent row: no rows
        } else {
            parts.append(quoted(m_linkColumn) + QStringLiteral(" = ?"));
            params->append(m_linkedValue);
        }
    }
    return parts.join(QStringLiteral(" AND "));
}

QString Dataset::keyExpression() const {
    for (const db::OrderTerm& t : m_pageOrder)
        if (t.column() == m_spec.keyColumn)
            return t.expression;
    return isTable() ? quoted(m_spec.keyColumn) : m_spec.keyColumn;
}

QString Dataset::rowsSql(const QString& extra, const db::Params& extraParams, int first,
                         db::Params* params) const {
    const QString order = m_byKey ? db::orderSql(m_pageOrder) : m_spec.orderBy;
    QString sql;
    QStringList where;
    if (isTable()) {
        QStringList names;
        for (int i = 0; i < m_columns.size(); ++i)
            if (!isLazy(i))
                names.append(quoted(m_columns.at(i)));
        names.append(kRecordColumns);
        for (const QString& c : m_orderOnly)
            names.append(quoted(c));
        sql = QStringLiteral("SELECT ");
        if (first > 0)
            sql += QStringLiteral("FIRST %1 ").arg(first);
        sql += names.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + quoted(m_spec.table);
        if (const QString c = condition(params); !c.isEmpty())
            where.append(c);
    } else {
        sql = m_spec.select;
        params->append(m_spec.whereParams);
        if (!m_spec.where.isEmpty())
            where.append(QStringLiteral("(") + m_spec.where + QLatin1Char(')'));
    }
    if (!extra.isEmpty()) {
        where.append(extra);
        params->append(extraParams);
    }
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order;
    if (!isTable() && first > 0)
        sql += QStringLiteral(" ROWS %1").arg(first);
    return sql;
}

bool Dataset::readRows(const QString& extra, const db::Params& extraParams, int first, QList<db::Row>* rows,
                       QStringList* queryColumns) const {
    db::Params params;
    const QString sql = rowsSql(extra, extraParams, first, &params);
    QList<int> selected; // where each selected column goes in a row (table mode)
    const bool table = isTable();
    const int width = int(m_columns.size()) + kRecordWidth + int(m_orderOnly.size());
    if (table) {
        for (int i = 0; i < m_columns.size(); ++i)
            if (!isLazy(i))
                selected.append(i);
        for (int i = int(m_columns.size()); i < width; ++i)
            selected.append(i);
    }

    const db::Outcome outcome = db::runUnit(m_db, [&](db::Work& w) {
        rows->clear();
        QSqlQuery q = w.exec(sql, params);
        const QSqlRecord rec = q.record();
        queryColumns->clear();
        for (int i = 0; i < rec.count(); ++i)
            queryColumns->append(rec.fieldName(i));
        while (q.next()) {
            db::Row row(table ? width : rec.count());
            for (int i = 0; i < rec.count(); ++i) {
                const int target = table ? selected.at(i) : i;
                QVariant v = q.value(i);
                // Text blobs arrive as UTF-8 bytes.
                if (m_decl && v.typeId() == QMetaType::QByteArray && (!table || target < m_columns.size())) {
                    const schema::Column* c =
                        m_decl->column(table ? m_columns.at(target) : queryColumns->at(i));
                    if (c && c->type == schema::Type::TextBlob)
                        v = QString::fromUtf8(v.toByteArray());
                }
                row[target] = v;
            }
            rows->append(std::move(row));
        }
        // A fetch that fails ends the rows early; it must not pass for the whole list.
        if (q.lastError().type() != QSqlError::NoError)
            throw db::failureFor(q.lastError());
    });
    if (!outcome) {
        m_messages.error(outcome.error);
        return false;
    }
    return true;
}

db::Row Dataset::positionOf(const db::Row& row) const {
    db::Row at;
    for (const int i : m_orderAt)
        at.append(row.value(i));
    return at;
}

bool Dataset::sameRow(const db::Row& a, const db::Row& b) const {
    // A table's row is its record; a query's rows are told apart by what they hold.
    if (isTable())
        return a.value(m_columns.size()) == b.value(m_columns.size());
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (!sameValue(a.at(i), b.at(i)))
            return false;
    return true;
}

bool Dataset::readPageAfter(const QList<db::Row>& have, const QString& bound, const db::Params& boundParams,
                            int count, QList<db::Row>* page, bool* more, QStringList* queryColumns) const {
    page->clear();
    *more = false;
    if (have.isEmpty()) {
        if (!readRows(bound, boundParams, count, page, queryColumns))
            return false;
        *more = count > 0 && page->size() == count;
        return true;
    }
    // The next rows are those at or after the last row read. The rows at that very position come
    // again and are left out, as is a row of the last page read again because its value came back
    // rounded (a time to the millisecond): each is matched with a row read, once.
    const db::Row last = positionOf(have.last());
    auto level = [&](const db::Row& row) {
        const db::Row at = positionOf(row);
        for (int i = 0; i < at.size(); ++i)
            if (!sameValue(at.at(i), last.at(i)))
                return false;
        return true;
    };
    int from = std::max(0, int(have.size()) - std::max(1, m_spec.pageSize));
    while (from > 0 && level(have.at(from - 1)))
        --from;
    const QList<db::Row> seen = have.mid(from);
    const int levelRows = int(std::count_if(seen.begin(), seen.end(), level));

    db::Params params;
    QString where = db::keyCondition(m_pageOrder, last, db::Side::AtOrAfter, &params);
    if (!bound.isEmpty()) {
        where += QStringLiteral(" AND ") + bound;
        params.append(boundParams);
    }
    int ask = count > 0 ? count + levelRows : 0;
    for (;;) {
        QList<db::Row> rows;
        if (!readRows(where, params, ask, &rows, queryColumns))
            return false;
        const bool full = ask > 0 && rows.size() == ask;
        QList<db::Row> unmatched = seen;
        for (db::Row& row : rows) {
            // A row read already stands where it stood: a record another workstation inserted
            // meanwhile may take the identity of one deleted, never its place in the order too.
            const db::Row at = positionOf(row);
            const auto known = std::find_if(unmatched.begin(), unmatched.end(), [&](const db::Row& r) {
                if (!sameRow(r, row))
                    return false;
                const db::Row there = positionOf(r);
                for (int i = 0; i < there.size(); ++i)
                    if (!sameValue(there.at(i), at.at(i)))
                        return false;
                return true;
            });
            if (known != unmatched.end())
                unmatched.erase(known);
            else
                page->append(std::move(row));
        }
        // Every row read was one already there (a long run of rows level in the order): read further.
        if (page->isEmpty() && full) {
            ask *= 2;
            continue;
        }
        *more = full;
        return true;
    }
}

std::optional<db::Row> Dataset::firstRowWhere(const QString& where, const db::Params& params) const {
    QList<db::Row> rows;
    QStringList queryColumns;
    if (!readRows(where, params, 1, &rows, &queryColumns) || rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

bool Dataset::readOnTo(const db::Row& target, QList<db::Row>* rows, QStringList* queryColumns) const {
    db::Params params;
    const QString through = db::keyCondition(m_pageOrder, positionOf(target), db::Side::AtOrBefore, &params);
    QList<db::Row> page;
    bool more = false;
    if (!readPageAfter(*rows, through, params, 0, &page, &more, queryColumns))
        return false;
    if (m_spec.limit > 0)
        page = page.mid(0, std::max(0, m_spec.limit - int(rows->size())));
    rows->append(std::move(page));
    return true;
}

bool Dataset::read(const QVariant& keepKey, int fallbackRow, bool keepLoaded) {
    if (isMemory())
        return readMemory();
    // A bounded dataset reads its first page, or as many rows as it showed, so a re-read keeps the
    // rows the user has scrolled to.
    int want = m_byKey ? std::max(m_spec.pageSize, keepLoaded ? int(m_rows.size()) : 0) : m_spec.limit;
    if (m_byKey && m_spec.limit > 0)
        want = std::min(want, m_spec.limit);
    QList<db::Row> rows;
    QStringList queryColumns;
    // A list read from a row it jumped to (seek, StartThere) is read again from that row on.
    db::Params fromParams;
    const QString from = m_from && m_byKey
                             ? db::keyCondition(m_pageOrder, *m_from, db::Side::AtOrAfter, &fromParams)
                             : QString();
    if (!readRows(from, fromParams, want, &rows, &queryColumns))
        return false;
    if (!resolveOrder(queryColumns)) {
        want = m_spec.limit;
        m_from.reset();
        if (!readRows({}, {}, want, &rows, &queryColumns))
            return false;
    }
    const int keyIndex = isTable() ? m_keyIndex : std::max(0, int(queryColumns.indexOf(m_spec.keyColumn)));
    auto find = [&](int from) {
        for (int i = from; i < rows.size(); ++i)
            if (sameKey(rows.at(i).at(keyIndex), keepKey))
                return i;
        return -1;
    };
    int current = keepKey.isNull() ? -1 : find(0);
    const bool more = m_byKey && rows.size() == want && (m_spec.limit <= 0 || want < m_spec.limit);
    // A kept row beyond the rows read (a new row at the end of the order): read on to it when the
    // condition holds it; a row that is gone (deleted) or outside the condition reads nothing more.
    if (current < 0 && !keepKey.isNull() && more) {
        const int from = int(rows.size());
        if (const std::optional<db::Row> target =
                firstRowWhere(keyExpression() + QStringLiteral(" = ?"), {keepKey});
            target && readOnTo(*target, &rows, &queryColumns))
            current = find(from);
    }

    const State before = m_state;
    emit aboutToReload();
    if (!isTable()) {
        m_columns = queryColumns;
        m_keyIndex = keyIndex;
    }
    m_more = more;
    m_open = true;
    m_rows = std::move(rows);
    m_lazyValues.clear();
    m_current = current;
    // Rows that share a key (BORC.SIRA): stay on the very record that was saved.
    if (m_current >= 0 && !m_keepRecord.isNull())
        for (int i = 0; i < m_rows.size(); ++i)
            if (m_rows.at(i).value(m_columns.size()) == m_keepRecord && sameKey(rowKey(i), keepKey)) {
                m_current = i;
                break;
            }
    m_keepRecord.clear();
    if (m_current < 0 && !m_rows.isEmpty())
        m_current = std::clamp(fallbackRow, 0, int(m_rows.size()) - 1);
    m_buffer.clear();
    m_modified.clear();
    m_state = State::Browse;
    emit reloaded();
    if (before != State::Browse)
        emit stateChanged(m_state);
    emit currentChanged();
    return true;
}

bool Dataset::readMemory() {
    // The row held in memory keeps its values; the first open gives it none.
    const State before = m_state;
    emit aboutToReload();
    if (m_rows.isEmpty())
        m_rows.append(db::Row(m_columns.size()));
    m_open = true;
    m_current = 0;
    m_buffer.clear();
    m_modified.clear();
    m_state = State::Browse;
    emit reloaded();
    if (before != State::Browse)
        emit stateChanged(m_state);
    emit currentChanged();
    return true;
}

bool Dataset::fetchAll() {
    return readOn(true);
}

bool Dataset::fetchMore() {
    return readOn(false);
}

void Dataset::appendRows(QList<db::Row> rows) {
    if (rows.isEmpty())
        return;
    const int first = int(m_rows.size());
    emit aboutToAppendRows(first, first + int(rows.size()) - 1);
    m_rows.append(std::move(rows));
    emit rowsAppended();
}

bool Dataset::readOn(bool toTheEnd) {
    if (!m_more)
        return true;
    // A page at a time, each as long as the first; to the end is one read without FIRST (0).
    int count = toTheEnd ? 0 : m_spec.pageSize;
    if (m_spec.limit > 0) {
        const int left = m_spec.limit - int(m_rows.size());
        if (left <= 0) {
            m_more = false;
            return true;
        }
        count = toTheEnd ? left : std::min(count, left);
    }
    QList<db::Row> rows;
    QStringList queryColumns;
    bool more = false;
    if (!readPageAfter(m_rows, {}, {}, count, &rows, &more, &queryColumns)) {
        m_more = false;
        return false;
    }
    m_more = !toTheEnd && more && (m_spec.limit <= 0 || int(m_rows.size() + rows.size()) < m_spec.limit);
    appendRows(std::move(rows));
    return true;
}

bool Dataset::seek(const QString& where, const db::Params& params, Seek how) {
    if (isMemory())
        return false;
    const std::optional<db::Row> found = firstRowWhere(where, params);
    if (!found)
        return false;
    auto indexOf = [&](int from) {
        for (int i = from; i < m_rows.size(); ++i)
            if (sameRow(m_rows.at(i), *found))
                return i;
        return -1;
    };
    int at = indexOf(0);
    if (at < 0 && m_byKey && how == Seek::StartThere)
        return startAt(*found);
    if (at < 0 && m_more && m_byKey) {
        // Beyond the rows read: read on to it (and the rows before it, so the list stays whole).
        QList<db::Row> rows = m_rows;
        QStringList queryColumns;
        const int from = int(rows.size());
        if (!readOnTo(*found, &rows, &queryColumns))
            return false;
        appendRows(rows.mid(from));
        at = indexOf(from);
    }
    return at >= 0 && moveTo(at);
}

bool Dataset::startAt(const db::Row& found) {
    if (!leaveRow())
        return false;
    db::Params params;
    const QString from = db::keyCondition(m_pageOrder, positionOf(found), db::Side::AtOrAfter, &params);
    QList<db::Row> rows;
    QStringList queryColumns;
    if (!readRows(from, params, m_spec.pageSize, &rows, &queryColumns))
        return false;
    emit aboutToReload();
    m_from = positionOf(found);
    m_more = int(rows.size()) == m_spec.pageSize;
    m_rows = std::move(rows);
    m_lazyValues.clear();
    m_current = m_rows.isEmpty() ? -1 : 0;
    for (int i = 0; i < m_rows.size(); ++i)
        if (sameRow(m_rows.at(i), found)) {
            m_current = i;
            break;
        }
    emit reloaded();
    emit currentChanged();
    return true;
}

QString Dataset::summarySql(const QString& selectList, const QString& groupBy, db::Params* params) const {
    QString sql = QStringLiteral("SELECT ") + selectList;
    if (isTable()) {
        sql += QStringLiteral(" FROM ") + quoted(m_spec.table);
        const QString where = condition(params);
        if (!where.isEmpty())
            sql += QStringLiteral(" WHERE ") + where;
    } else {
        sql += QStringLiteral(" FROM (") + m_spec.select;
        params->append(m_spec.whereParams);
        if (!m_spec.where.isEmpty())
            sql += QStringLiteral(" WHERE ") + m_spec.where;
        sql += QStringLiteral(") d");
    }
    if (!groupBy.isEmpty())
        sql += QStringLiteral(" GROUP BY ") + groupBy;
    return sql;
}

QString Dataset::summaryOrder() const {
    if (isTable())
        return m_byKey ? db::orderSql(m_pageOrder) : m_spec.orderBy;
    // Over the query's result (summarySql) the order names its result columns.
    QList<db::OrderTerm> terms = m_pageOrder;
    if (!m_byKey && !db::parseOrder(m_spec.orderBy, &terms))
        return {};
    for (db::OrderTerm& t : terms)
        t.expression = quoted(t.column());
    return db::orderSql(terms);
}

bool Dataset::summarize(const QString& selectList, const db::Params& params, const QString& groupBy,
                        QList<db::Row>* out) const {
    if (isMemory())
        return false;
    db::Params all = params;
    const QString sql = summarySql(selectList, groupBy, &all);
    const db::Outcome outcome = db::readRows(m_db, sql, all, *out);
    if (!outcome) {
        m_messages.error(outcome.error);
        return false;
    }
    return true;
}

// The count is 0 when the query fails; the return value tells that from an empty list.
bool Dataset::countRows(qint64* count) const {
    QList<db::Row> rows;
    *count = 0;
    if (!summarize(QStringLiteral("COUNT(*)"), {}, {}, &rows))
        return false;
    if (!rows.isEmpty())
        *count = rows.first().value(0).toLongLong();
    return true;
}

// Links this dataset to the parent's current row; an empty parentColumn means the parent's key.
// Nothing is read here: the present link value is noted, and the caller opens the dataset.
void Dataset::setParentLink(Dataset& parent, const QString& column, const QString& parentColumn) {
    m_parent = &parent;
    m_linkColumn = column;
    m_parentColumn = parentColumn.isEmpty() ? parent.spec().keyColumn : parentColumn;
    // append() writes the link by its index, so the column must be among those read. Link before
    // the first read: the record key lies right behind the last column, and a column added later
    // would move the place where it is looked up.
    if (m_spec.select.isEmpty() && !m_columns.contains(column))
        m_columns.append(column);
    // Being listed with the parent lets it save or cancel this dataset's edit before it leaves its
    // row.
    parent.m_details.append(this);
    m_linkedValue = parentValue();
    connect(&parent, &Dataset::currentChanged, this, &Dataset::followParent);
    connect(&parent, &QObject::destroyed, this, [this] { m_parent = nullptr; });
}

// Taken from the parent's row as it was read, not from its edit buffer, so the lines keep to the
// saved link while the parent is edited. A new parent row gives NULL, which condition() turns into
// no rows.
QVariant Dataset::parentValue() const {
    if (!m_parent || m_parent->state() == State::Insert || m_parent->m_current < 0)
        return {};
    const int i = m_parent->columnIndex(m_parentColumn);
    return i < 0 ? QVariant() : m_parent->m_rows.at(m_parent->m_current).value(i);
}

bool Dataset::canAppend() const {
    if (isReadOnly())
        return false;
    // A new parent row is saved first (append does it); a parent without any row takes no lines.
    return !m_parent || m_parent->isEditing() || !parentValue().isNull();
}

void Dataset::followParent() {
    // currentChanged also comes after re-reads and cancelled edits; if the link value is the same,
    // the lines need not be read again.
    const QVariant value = parentValue();
    if (sameKey(value, m_linkedValue))
        return;
    // The parent saves this dataset's edit before it moves; one still pending here belongs to a
    // parent row that is gone (deleted) or was never saved.
    if (isEditing())
        cancel();
    m_linkedValue = value;
    open();
}

bool Dataset::postPending() {
    for (Dataset* d : m_details)
        if (!d->postPending())
            return false;
    const bool together =
        std::any_of(m_savedWith.begin(), m_savedWith.end(), [](const Dataset* d) { return d->isEditing(); });
    if (holdsOnlyDefaults() && !together) {
        // Nothing was typed into it: no edit to store. Left for another row it is forgotten; on an
        // empty table, where there is no other row, it stays the row shown.
        if (!m_rows.isEmpty())
            cancel();
        return true;
    }
    return (!isEditing() && !together) || post();
}

void Dataset::holdTypedWork() {
    if (isEditing())
        m_changed = true;
}

bool Dataset::leaveRow() {
    return postPending();
}

// An edit that was opened, or a new row holding just its starting values, does not count here
// until a value really changes.
bool Dataset::hasPendingEdit() const {
    if (isEditing() && m_changed)
        return true;
    for (const Dataset* d : m_savedWith)
        if (d->isEditing())
            return true;
    for (const Dataset* d : m_details)
        if (d->hasPendingEdit())
            return true;
    return false;
}

void Dataset::cancelPending() {
    // Details are cancelled first, so that the currentChanged sent by this cancel finds no line
    // still in edit.
    for (Dataset* d : m_details)
        d->cancelPending();
    cancel();
}

void Dataset::settle(const QVariant& keepKey, int fallbackRow) {
    // The command is committed: whatever the re-read does, the typed row must not be written twice.
    if (read(keepKey, fallbackRow, true))
        return;
    // The re-read failed and has shown its message: the buffer is dropped and the rows read
    // earlier stay.
    m_buffer.clear();
    m_modified.clear();
    setState(State::Browse);
    emit currentChanged();
}

// Reads one blob of the current row and keeps it until the row changes or the list is reloaded. An
// error is not kept, so the next call tries again; a missing record is kept as NULL.
QVariant Dataset::fetchLazy(int column) const {
    if (m_current < 0)
        return {};
    auto it = m_lazyValues.constFind(column);
    if (it != m_lazyValues.constEnd())
        return *it;
    QList<db::Row> rows;
    // Without a record key the row is looked up by its key column instead.
    const QVariant record = m_rows.at(m_current).value(m_columns.size());
    const db::Outcome outcome =
        record.isNull()
            ? db::readRows(
                  m_db,
                  QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                      .arg(quoted(m_columns.at(column)), quoted(m_spec.table), quoted(m_spec.keyColumn)),
                  {rowKey(m_current)}, rows)
            : db::readRows(m_db,
                           QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                               .arg(quoted(m_columns.at(column)), quoted(m_spec.table), kRecordIs),
                           {record.toString() + kRecordTail}, rows);
    if (!outcome) {
        m_messages.error(outcome.error);
        return {};
    }
    QVariant v = rows.isEmpty() ? QVariant() : rows.first().value(0);
    m_lazyValues.insert(column, v);
    return v;
}

QVariant Dataset::value(const QString& column) const {
    const int i = columnIndex(column);
    if (i < 0) {
        qWarning("Dataset %s: no column %s", qPrintable(m_spec.table), qPrintable(column));
        return {};
    }
    if (m_state == State::Insert)
        return m_buffer.value(i);
    // The buffer copied from the row has no content for a lazy column, so one not yet set in this
    // edit is fetched from the database.
    if (m_state == State::Edit && (m_modified.contains(i) || !isLazy(i)))
        return m_buffer.value(i);
    if (m_current < 0)
        return {};
    return isLazy(i) ? fetchLazy(i) : m_rows.at(m_current).at(i);
}

QVariant Dataset::rowValue(int row, int column) const {
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_columns.size())
        return {};
    // The row in edit shows its typed values. During an insert m_current still names the row left
    // behind, which goes on showing what was read.
    if (row == m_current && m_state == State::Edit)
        return value(m_columns.at(column));
    // Rows other than the current one give no blob, since drawing a list would otherwise cost a
    // query for each row.
    if (isLazy(column))
        return row == m_current ? fetchLazy(column) : QVariant();
    return m_rows.at(row).at(column);
}

QVariant Dataset::rowKey(int row) const {
    if (row < 0 || row >= m_rows.size() || m_keyIndex < 0)
        return {};
    return m_rows.at(row).at(m_keyIndex);
}

void Dataset::setValue(const QString& column, const QVariant& newValue) {
    const int i = columnIndex(column);
    if (i < 0) {
        qWarning("Dataset %s: no column %s", qPrintable(m_spec.table), qPrintable(column));
        return;
    }
    if (isReadOnly())
        return;
    if (m_state == State::Browse)
        edit();
    if (m_state == State::Browse)
        return; // no row to hold the value: the new row was refused (the pending rows could not be stored)
    if (sameValue(value(column), newValue))
        return;
    m_buffer[i] = newValue;
    m_modified.insert(i);
    if (!m_startingRow)
        m_changed = true;
    emit fieldChanged(column, newValue);
}

void Dataset::setState(State s) {
    if (m_state == s)
        return;
    m_state = s;
    emit stateChanged(s);
}

void Dataset::edit() {
    if (isReadOnly() || m_state != State::Browse)
        return;
    if (m_current < 0) {
        append();
        return;
    }
    // The copy includes the record key and version behind the columns; writeRow goes through the
    // columns alone and leaves them out.
    m_buffer = m_rows.at(m_current);
    m_modified.clear();
    m_changed = false;
    setState(State::Edit);
}

void Dataset::append() {
    if (isReadOnly())
        return;
    if (!leaveRow())
        return;
    if (m_parent) {
        // A line needs its parent's key: a new parent row is saved first.
        if (m_parent->isEditing() && !m_parent->post())
            return;
        if (parentValue().isNull())
            return;
    }
    m_buffer = db::Row(m_columns.size());
    m_modified.clear();
    if (m_parent) {
        const int link = columnIndex(m_linkColumn);
        m_buffer[link] = parentValue();
        // Marked as modified because the INSERT names just the marked columns.
        m_modified.insert(link);
    }
    m_changed = false;
    // The state must be Insert before values are set: in Browse, setValue would open an edit
    // instead.
    setState(State::Insert);
    // The new row's own values (numbering, defaults and what they set off) are no edit yet.
    m_startingRow = true;
    // Numbering runs before the new-row callback, so the callback can already use the number
    // shown.
    fillNumbering();
    if (m_onNew)
        m_onNew();
    m_startingRow = false;
    emit currentChanged();
}

// m_current was not touched by append(), so cancelling a new row returns to the row shown before
// it.
void Dataset::cancel() {
    if (m_state == State::Browse)
        return;
    m_buffer.clear();
    m_modified.clear();
    setState(State::Browse);
    emit currentChanged();
}

void Dataset::moved() {
    m_lazyValues.clear();
    emit currentChanged();
}

bool Dataset::moveTo(int row) {
    // Saving re-reads the list, so the position is checked against the rows as they stand
    // afterwards.
    if (!leaveRow())
        return false;
    if (row < 0 || row >= m_rows.size())
        return false;
    if (row != m_current) {
        m_current = row;
        moved();
    }
    return true;
}

bool Dataset::first() {
    if (!leaveRow())
        return false;
    return moveTo(0);
}

// The edit is saved before the target is computed, because the re-read may give the row another
// position; moveTo then finds nothing left to save. On the first row the target is -1 and the
// result is false.
bool Dataset::previous() {
    if (!leaveRow())
        return false;
    return moveTo(m_current - 1);
}

bool Dataset::next() {
    if (!leaveRow())
        return false;
    return moveTo(m_current + 1);
}

// Goes to the last row read so far; further pages are not fetched for it.
bool Dataset::last() {
    if (!leaveRow())
        return false;
    return moveTo(rowCount() - 1);
}

bool Dataset::locate(const QVariant& key) {
    for (int i = 0; i < m_rows.size(); ++i)
        if (sameKey(rowKey(i), key))
            return moveTo(i);
    // A bounded dataset reads on to the row, with the rows before it, when the condition holds it.
    if (!m_more || !m_byKey)
        return false;
    const std::optional<db::Row> target = firstRowWhere(keyExpression() + QStringLiteral(" = ?"), {key});
    if (!target)
        return false;
    QList<db::Row> rows = m_rows;
    QStringList queryColumns;
    const int from = int(rows.size());
    if (!readOnTo(*target, &rows, &queryColumns))
        return false;
    appendRows(rows.mid(from));
    for (int i = from; i < m_rows.size(); ++i)
        if (sameKey(rowKey(i), key))
            return moveTo(i);
    return false;
}

void Dataset::setCaption(const QString& column, const QString& caption) {
    m_captions.insert(column, caption);
}

QString Dataset::caption(const QString& column) const {
    return m_captions.value(column, column);
}

QString Dataset::checkTexts() const {
    for (int i = 0; i < m_columns.size(); ++i) {
        if (!m_modified.contains(i))
            continue;
        const QVariant v = m_buffer.value(i);
        if (v.typeId() != QMetaType::QString)
            continue;
        const QString text = v.toString();
        const QString name = caption(m_columns.at(i));
        QString bad;
        if (!db::fitsWin1254(text, &bad))
            return QStringLiteral("\"%1\" alanındaki \"%2\" karakteri kaydedilemez: Türkçe karakter setinde "
                                  "bulunmuyor (emoji, Yunan harfi vb.). Lütfen bu karakteri siliniz.")
                .arg(name, bad);
        const schema::Column* c = m_decl ? m_decl->column(m_columns.at(i)) : nullptr;
        if (c && c->type == schema::Type::Varchar && c->length > 0 && text.size() > c->length)
            return tooLongText(name, c->length, text);
    }
    return {};
}

// Appends its parameter after those already in the list, so an UPDATE must add its SET values
// first. The key column is the fallback and can match several records, which the callers detect by
// the number of rows touched.
QString Dataset::rowCondition(int row, db::Params& params) const {
    const QVariant record = m_rows.at(row).value(m_columns.size());
    if (hasRowIdentity() && !record.isNull()) {
        params << record.toString() + kRecordTail;
        return kRecordIs;
    }
    params << rowKey(row);
    return quoted(m_spec.keyColumn) + QStringLiteral(" = ?");
}

// Locks the record inside the running unit and throws when it is gone or a compared column has
// changed. If another station changed the phone while this command writes the name, the version
// differs but the name does not, and the write goes on. A row without record identity is neither
// locked nor compared.
void Dataset::lockAsRead(db::Work& w, int row, QList<int> compared) const {
    const db::Row& read = m_rows.at(row);
    const QVariant record = read.value(m_columns.size());
    if (!hasRowIdentity() || record.isNull())
        return;
    // The number must still be the one read: a record key is reused only after its record is gone.
    if (!compared.contains(m_keyIndex))
        compared.prepend(m_keyIndex);
    QStringList names{QStringLiteral("RDB$RECORD_VERSION")};
    // The version comes first in the result, so the column at position k of compared is found at k
    // + 1 below.
    for (const int i : compared)
        names << quoted(m_columns.at(i));
    // WITH LOCK: from here to the commit no other workstation can change the record.
    const QList<db::Row> found =
        w.rows(QStringLiteral("SELECT %1 FROM %2 WHERE %3 WITH LOCK")
                   .arg(names.join(QStringLiteral(", ")), quoted(m_spec.table), kRecordIs),
               {record.toString() + kRecordTail});
    if (found.isEmpty())
        throw db::DbFailure(db::rowGoneText(), {}, db::Fault::RowGone);
    const db::Row& now = found.first();
    if (now.value(0).toLongLong() == read.value(m_columns.size() + 1).toLongLong())
        return; // the very version that was read
    // A newer version: it is a conflict only when a column this command depends on has changed.
    for (int k = 0; k < compared.size(); ++k) {
        const int i = compared.at(k);
        QVariant current = now.value(k + 1);
        const schema::Column* c = m_decl ? m_decl->column(m_columns.at(i)) : nullptr;
        // Decoded as in readRows, so that text is compared with text and not with bytes.
        if (c && c->type == schema::Type::TextBlob && current.typeId() == QMetaType::QByteArray)
            current = QString::fromUtf8(current.toByteArray());
        if (isLazy(i) && !m_lazyValues.contains(i))
            throw db::DbFailure(db::rowChangedText(), {}, db::Fault::RowChanged); // never read: cannot tell
        // For a blob, the value last shown is the one fetched later, not the empty place in the
        // row.
        const QVariant before = isLazy(i) ? m_lazyValues.value(i) : read.at(i);
        if (!sameValue(current, before))
            throw db::DbFailure(db::rowChangedText(), {}, db::Fault::RowChanged);
    }
}

void Dataset::setNumbering(Numbering numbering) {
    m_numbering = std::move(numbering);
}

// Shows the number a new row would get now without claiming it; writeRow claims the real one.
// m_preview stays 0 when there is none to show.
void Dataset::fillNumbering() {
    m_preview = 0;
    if (!m_numbering)
        return;
    qint64 number = 0;
    if (const db::Outcome o = db::previewNextNumber(m_db, m_numbering->scope, &number); !o) {
        m_messages.error(o.error);
        return; // the save still claims a number; only the preview is missing
    }
    m_preview = number;
    setValue(m_spec.keyColumn, number);
    for (const QString& mirror : m_numbering->mirrors) {
        const schema::Column* c = m_decl ? m_decl->column(mirror) : nullptr;
        // A mirror in a text column gets the number as text, the type in which the column is read
        // back.
        const bool text = c && (c->type == schema::Type::Varchar || c->type == schema::Type::TextBlob);
        setValue(mirror, text ? QVariant(QString::number(number)) : QVariant(number));
    }
}

// One pending row on its way into a unit of work: what was typed (the unit may run again after a
// number collision and starts from it each time) and what the unit wrote.
struct Dataset::Write {
    Dataset* dataset;
    bool inserting;
    // Position in m_rows, which stays valid through the unit because the re-read comes afterwards.
    int row;
    db::Row typed;
    QSet<int> modified;
    // The key before the edit, for the re-read after a conflict; NULL for a new row.
    QVariant oldKey;
    QVariant writtenKey = {};
    QVariant writtenRecord = {};
};

// Works one way: posting this dataset also writes the other. Itself and repeats are ignored, since
// a row listed twice would be written twice.
void Dataset::saveTogetherWith(Dataset& other) {
    if (&other != this && !m_savedWith.contains(&other))
        m_savedWith.append(&other);
}

QString Dataset::refusal() {
    for (const std::function<QString()>& check : std::as_const(m_editorChecks))
        if (const QString refusal = check(); !refusal.isEmpty())
            return refusal;
    if (m_validate)
        if (const QString refusal = m_validate(); !refusal.isEmpty())
            return refusal;
    // A row in memory is never stored: what it holds is for the program to use, not to fit a column.
    return isMemory() ? QString() : checkTexts();
}

// Takes a snapshot, so that writeRow can change the buffer with claimed numbers and still return
// to what was typed.
Dataset::Write Dataset::beginWrite() const {
    const bool inserting = m_state == State::Insert;
    return {const_cast<Dataset*>(this),
            inserting,
            m_current,
            m_buffer,
            m_modified,
            inserting ? QVariant() : rowKey(m_current)};
}

void Dataset::writeRow(db::Work& w, Write& p) {
    // The unit may run again after a number collision: start from the typed values each time.
    m_buffer = p.typed;
    m_modified = p.modified;
    if (p.inserting && m_numbering) {
        const qint64 claimed = db::NextNumber(w, m_numbering->scope);
        for (const QString& mirror : m_numbering->mirrors) {
            const int i = columnIndex(mirror);
            if (i < 0 || m_preview <= 0 || !sameKey(m_buffer.at(i), m_preview))
                continue; // the user gave it a value of its own
            m_buffer[i] = m_buffer.at(i).typeId() == QMetaType::QString ? QVariant(QString::number(claimed))
                                                                        : QVariant(claimed);
            m_modified.insert(i);
        }
        m_buffer[m_keyIndex] = claimed;
        m_modified.insert(m_keyIndex);
    } else if (p.inserting && m_newKey) {
        m_buffer[m_keyIndex] = m_newKey(w);
        m_modified.insert(m_keyIndex);
    }
    QStringList names;
    db::Params params;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (!m_modified.contains(i))
            continue;
        names.append(quoted(m_columns.at(i)));
        params.append(m_buffer.at(i));
    }
    if (p.inserting) {
        QStringList marks;
        for (qsizetype i = 0; i < names.size(); ++i)
            marks.append(QStringLiteral("?"));
        const QString insert = names.isEmpty()
                                   ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(m_spec.table))
                                   : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                         .arg(quoted(m_spec.table), names.join(QStringLiteral(", ")),
                                              marks.join(QStringLiteral(", ")));
        // The new record's own key, so that the re-read stays on it among rows sharing a number.
        QSqlQuery q = w.exec(insert + QStringLiteral(" RETURNING ") + kRecordKey, params);
        p.writtenRecord = q.next() ? q.value(0) : QVariant();
    } else if (!names.isEmpty()) {
        // Exactly the record shown, and only while the columns written are as they were read: a
        // change another workstation made to them, or its delete, is not written over.
        lockAsRead(w, p.row, QList<int>(p.modified.begin(), p.modified.end()));
        const QString where = rowCondition(p.row, params);
        const int touched =
            w.write(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3")
                        .arg(quoted(m_spec.table), names.join(QStringLiteral(" = ?, ")), where),
                    params);
        if (touched == 0)
            throw db::DbFailure(db::rowGoneText(), {}, db::Fault::RowGone);
        if (touched > 1)
            throw db::DbFailure(ambiguousText());
    }
    recordTrail(w, p.inserting ? -1 : p.row, false);
    if (m_postExtra)
        m_postExtra(w);
    p.writtenKey = m_buffer.at(m_keyIndex);
    if (!p.inserting)
        p.writtenRecord = m_rows.at(p.row).value(m_columns.size());
}

// After a failed unit the buffer may hold a claimed number. Going back to the typed values keeps
// the mirrors equal to the preview, which the next attempt relies on.
void Dataset::keepTyped(const Write& p) {
    m_buffer = p.typed;
    m_modified = p.modified;
}

void Dataset::endWrite(const Write& p) {
    m_staleElsewhere = false; // the re-read below shows every change
    // Set before settle(), whose read() uses it to choose among rows sharing the key.
    m_keepRecord = p.writtenRecord;
    settle(p.writtenKey, p.row);
    // Sent after the re-read, so listeners find the stored row in the list.
    emit posted(p.writtenKey, p.inserting);
}

bool Dataset::keepInMemory() {
    if (m_state == State::Browse)
        return true;
    if (const QString refusal = this->refusal(); !refusal.isEmpty()) {
        m_messages.warning(refusal);
        return false;
    }
    if (m_rows.isEmpty())
        m_rows.append(m_buffer);
    else
        m_rows[0] = m_buffer;
    m_current = 0;
    m_buffer.clear();
    m_modified.clear();
    setState(State::Browse);
    emit currentChanged();
    return true;
}

bool Dataset::post() {
    if (isMemory())
        return keepInMemory();
    // This row and the pending rows saved together with it, in one unit: all of them or none.
    QList<Dataset*> writing;
    const bool together = std::any_of(m_savedWith.begin(), m_savedWith.end(),
                                      [](const Dataset* d) { return d->isEditing() && !d->isReadOnly(); });
    if (m_state != State::Browse) {
        if (isReadOnly())
            return false;
        // A new row with only its defaults is no edit: the rows saved with it are stored alone and
        // it stays as it is, still new.
        if (!(together && holdsOnlyDefaults()))
            writing.append(this);
    }
    for (Dataset* other : std::as_const(m_savedWith))
        if (other->isEditing() && !other->isReadOnly())
            writing.append(other);
    if (writing.isEmpty())
        return true;
    for (Dataset* d : std::as_const(writing))
        if (const QString refusal = d->refusal(); !refusal.isEmpty()) {
            m_messages.warning(refusal);
            return false;
        }

    QList<Write> writes;
    for (const Dataset* d : std::as_const(writing))
        writes.append(d->beginWrite());
    int failing = 0; // the write that was running when the unit failed
    const db::Outcome outcome = db::runUnit(m_db, [&](db::Work& w) {
        for (failing = 0; failing < writes.size(); ++failing)
            writes[failing].dataset->writeRow(w, writes[failing]);
        failing = 0;
    });
    if (!outcome) {
        for (const Write& p : std::as_const(writes))
            p.dataset->keepTyped(p);
        const QString together =
            writes.size() > 1 ? QStringLiteral("Kayıt yapılamadı; birlikte kaydedilen bilgilerin hiçbiri "
                                               "kaydedilmedi, girdiğiniz bilgiler ekranda duruyor. ")
                              : QString();
        if (outcome.fault == db::Fault::RowChanged || outcome.fault == db::Fault::RowGone) {
            // Nothing is stored over the other workstation's change; show what is there now.
            m_messages.warning(together + outcome.error +
                               QStringLiteral(" Kaydın güncel hali yeniden okundu."));
            const Write& stale = writes.at(std::min(failing, int(writes.size()) - 1));
            stale.dataset->m_staleElsewhere = false;
            stale.dataset->settle(stale.oldKey, stale.row);
            return false;
        }
        m_messages.error(together + outcome.error);
        return false;
    }
    for (const Write& p : std::as_const(writes))
        p.dataset->endWrite(p);
    return true;
}

bool Dataset::remove() {
    if (isMemory())
        return false;
    if (m_state == State::Insert) {
        cancel();
        return true;
    }
    if (isReadOnly() || m_current < 0)
        return false;
    const int row = m_current;
    const QVariant key = rowKey(row);
    const db::Outcome outcome = db::runUnit(m_db, [&](db::Work& w) {
        // The user decided on what was shown: every column read must still be as it was.
        QList<int> shown;
        for (int i = 0; i < m_columns.size(); ++i)
            if (!isLazy(i))
                shown.append(i);
        lockAsRead(w, row, shown);
        db::Params params;
        const QString where = rowCondition(row, params);
        const int touched =
            w.write(QStringLiteral("DELETE FROM %1 WHERE %2").arg(quoted(m_spec.table), where), params);
        if (touched == 0)
            throw db::DbFailure(db::rowGoneText(), {}, db::Fault::RowGone);
        if (touched > 1)
            throw db::DbFailure(ambiguousText());
        recordTrail(w, row, true);
        if (m_deleteExtra)
            m_deleteExtra(w, key);
    });
    if (!outcome) {
        if (outcome.fault == db::Fault::RowChanged || outcome.fault == db::Fault::RowGone) {
            m_messages.warning(outcome.fault == db::Fault::RowGone
                                   ? QStringLiteral("Bu kayıt başka bir iş istasyonunda zaten silinmiş. "
                                                    "Liste yeniden okundu.")
                                   : QStringLiteral("Bu kayıt siz okuduktan sonra başka bir iş istasyonunda "
                                                    "değiştirilmiş; silinmedi. Kaydın güncel hali yeniden "
                                                    "okundu, kontrol edip tekrar siliniz."));
            m_staleElsewhere = false;
            m_keepRecord = m_rows.at(row).value(m_columns.size());
            settle(key, row);
            return false;
        }
        m_messages.error(outcome.error);
        return false;
    }
    m_staleElsewhere = false;
    settle({}, row);
    emit removed(key);
    return true;
}

// Replaces the list of followed tables. Old names are given back before the new ones are listened
// to, so the destructor has just the present list to release.
void Dataset::followTables(const QStringList& tables) {
    db::ChangeEvents* events = db::ChangeEvents::of(m_db);
    if (events) {
        for (const QString& t : m_followed)
            events->unlisten(t);
        for (const QString& t : tables)
            events->listen(t);
        // The unique connection keeps repeated calls from delivering each change several times.
        connect(events, &db::ChangeEvents::changed, this, &Dataset::changedElsewhere, Qt::UniqueConnection);
    }
    m_followed = tables;
}

void Dataset::changedElsewhere(const QString& table) {
    if (!table.isEmpty() && !m_followed.contains(table, Qt::CaseInsensitive))
        return;
    // Noted before the edit check, so that the change is not forgotten while the user is typing.
    m_staleElsewhere = true;
    if (isEditing())
        return; // after the edit ends (stateChanged to Browse)
    // Events come in bursts (one per committed unit); one re-read after them is enough.
    if (!m_elsewhereTimer) {
        m_elsewhereTimer = new QTimer(this);
        m_elsewhereTimer->setSingleShot(true);
        connect(m_elsewhereTimer, &QTimer::timeout, this, [this] {
            // An edit may have begun, or a save may have re-read the list, between the event and
            // the timeout.
            if (!m_staleElsewhere || isEditing())
                return;
            // Never under an open dialog: a question about the current row ("delete it?") must still
            // be about the row it showed when it is answered.
            if (qobject_cast<QApplication*>(QCoreApplication::instance()) &&
                QApplication::activeModalWidget()) {
                // Tries again every 250 ms until the dialog is closed. The cast above leaves this
                // out where no QApplication exists, as widgets need one.
                m_elsewhereTimer->start(250);
                return;
            }
            // Cleared before the re-read, so a change reported while it runs sets the flag anew.
            m_staleElsewhere = false;
            static_cast<void>(refresh()); // a failed re-read has shown its message
        });
    }
    // Starting a running timer restarts it, so several events handled in a row end in one timeout.
    m_elsewhereTimer->start(0);
}

DatasetModel* Dataset::model() {
    if (!m_model)
        m_model = new DatasetModel(*this, this);
    return m_model;
}

// The returned function claims the number inside the unit that writes the row, and again if that
// unit is repeated. Both names are captured by copy because it outlives this call.
std::function<QVariant(db::Work&)> Dataset::nextNumberKey(const QString& table, const QString& column) {
    return [table, column](db::Work& w) { return QVariant(db::NextNumber(w, {table, column})); };
}

} // namespace ui
