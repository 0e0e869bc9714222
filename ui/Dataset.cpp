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
QString quoted(const QString& identifier) {
    return QLatin1Char('"') + identifier + QLatin1Char('"');
}

bool isNull(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return true;
    if (v.typeId() == QMetaType::QString)
        return v.toString().isNull();
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray().isNull();
    return false;
}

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
const QString kRecordIs =
    QStringLiteral("RDB$DB_KEY = CAST(LEFT(CHAR_TO_UUID(?), 8) AS CHAR(8) CHARACTER SET OCTETS)");
const QString kRecordTail = QStringLiteral("-0000-000000000000"); // the padding UUID_TO_CHAR read
constexpr int kRecordWidth = 2;

QString ambiguousText() {
    return QStringLiteral("Bu numarayı taşıyan birden fazla kayıt var; hangisinin kastedildiği belli değil. "
                          "Bilgiler kaydedilmedi.");
}
} // namespace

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
        if (!m_columns.contains(m_spec.keyColumn))
            m_columns.prepend(m_spec.keyColumn);
        m_keyIndex = int(m_columns.indexOf(m_spec.keyColumn));
    }
    connect(this, &Dataset::stateChanged, this, [this](State s) {
        if (s == State::Browse && m_staleElsewhere)
            changedElsewhere(QString());
    });
    if (m_spec.select.isEmpty() && !m_spec.table.isEmpty())
        followTables({m_spec.table});
}

Dataset::~Dataset() {
    if (db::ChangeEvents* events = m_followed.isEmpty() ? nullptr : db::ChangeEvents::of(m_db))
        for (const QString& t : m_followed)
            events->unlisten(t);
}

int Dataset::columnIndex(const QString& column) const {
    return int(m_columns.indexOf(column));
}

bool Dataset::isLazy(int column) const {
    if (!m_decl || !m_spec.select.isEmpty())
        return false;
    const schema::Column* c = m_decl->column(m_columns.at(column));
    return c && c->type == schema::Type::Blob;
}

bool Dataset::open() {
    return read({}, 0);
}

bool Dataset::refresh() {
    return read(m_current >= 0 ? rowKey(m_current) : QVariant(), m_current, true);
}

bool Dataset::setFilter(const QString& where, const db::Params& params) {
    if (!leaveRow())
        return false;
    m_spec.where = where;
    m_spec.whereParams = params;
    return open();
}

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

bool Dataset::readRows(int skip, int count, QList<db::Row>* rows, QStringList* queryColumns) const {
    QString sql;
    db::Params params;
    QList<int> selected; // dataset column of each selected column (table mode)
    const bool table = m_spec.select.isEmpty();
    if (table) {
        QStringList names;
        for (int i = 0; i < m_columns.size(); ++i) {
            if (isLazy(i))
                continue;
            selected.append(i);
            names.append(quoted(m_columns.at(i)));
        }
        selected << int(m_columns.size()) << int(m_columns.size()) + 1;
        names.append(kRecordColumns);
        sql = QStringLiteral("SELECT ");
        if (count > 0)
            sql += QStringLiteral("FIRST %1 ").arg(count);
        if (skip > 0)
            sql += QStringLiteral("SKIP %1 ").arg(skip);
        sql += names.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + quoted(m_spec.table);
        const QString where = condition(&params);
        if (!where.isEmpty())
            sql += QStringLiteral(" WHERE ") + where;
        if (!m_spec.orderBy.isEmpty())
            sql += QStringLiteral(" ORDER BY ") + m_spec.orderBy;
    } else {
        sql = m_spec.select;
        params = m_spec.whereParams;
    }

    const db::Outcome outcome = db::runUnit(m_db, [&](db::Work& w) {
        rows->clear();
        QSqlQuery q = w.exec(sql, params);
        const QSqlRecord rec = q.record();
        queryColumns->clear();
        for (int i = 0; i < rec.count(); ++i)
            queryColumns->append(rec.fieldName(i));
        const int width = table ? int(m_columns.size()) + kRecordWidth : rec.count();
        while (q.next()) {
            db::Row row(width);
            for (int i = 0; i < rec.count(); ++i) {
                const int target = table ? selected.at(i) : i;
                QVariant v = q.value(i);
                // Text blobs arrive as UTF-8 bytes.
                if (m_decl && v.typeId() == QMetaType::QByteArray) {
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

bool Dataset::read(const QVariant& keepKey, int fallbackRow, bool keepLoaded) {
    // A bounded dataset reads its first page, or as many rows as it showed, so a re-read keeps the
    // rows the user has scrolled to.
    const bool paged = m_spec.pageSize > 0 && m_spec.select.isEmpty();
    int want = paged ? std::max(m_spec.pageSize, keepLoaded ? int(m_rows.size()) : 0) : m_spec.limit;
    if (paged && m_spec.limit > 0)
        want = std::min(want, m_spec.limit);
    QList<db::Row> rows;
    QStringList queryColumns;
    if (!readRows(0, want, &rows, &queryColumns))
        return false;
    const int keyIndex =
        m_spec.select.isEmpty() ? m_keyIndex : std::max(0, int(queryColumns.indexOf(m_spec.keyColumn)));
    auto find = [&](int from) {
        for (int i = from; i < rows.size(); ++i)
            if (sameKey(rows.at(i).at(keyIndex), keepKey))
                return i;
        return -1;
    };
    int current = keepKey.isNull() ? -1 : find(0);
    bool more = paged && rows.size() == want && (m_spec.limit <= 0 || want < m_spec.limit);
    // A kept row beyond the rows read (a new row at the end of the order): read on in growing
    // pages until it is there; a row that is gone (deleted) or outside the condition reads nothing
    // more.
    const bool seek = current < 0 && !keepKey.isNull() && more && holds(keepKey);
    while (seek && current < 0 && more) {
        const int skip = int(rows.size());
        int count = skip;
        if (m_spec.limit > 0)
            count = std::min(count, m_spec.limit - skip);
        QList<db::Row> page;
        if (count <= 0 || !readRows(skip, count, &page, &queryColumns))
            break;
        more = page.size() == count && (m_spec.limit <= 0 || skip + count < m_spec.limit);
        rows.append(std::move(page));
        current = find(skip);
    }

    const State before = m_state;
    emit aboutToReload();
    if (!m_spec.select.isEmpty()) {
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

bool Dataset::fetchAll() {
    return readOn(true);
}

bool Dataset::holds(const QVariant& key) const {
    db::Params params;
    const QString where = condition(&params);
    params.append(key);
    QList<db::Row> rows;
    const db::Outcome outcome = db::readRows(
        m_db,
        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2%3 = ?")
            .arg(quoted(m_spec.table),
                 where.isEmpty() ? QString() : QStringLiteral("(") + where + QStringLiteral(") AND "),
                 quoted(m_spec.keyColumn)),
        params, rows);
    return !outcome || rows.value(0).value(0).toLongLong() > 0; // after an error: read on, as without it
}

bool Dataset::fetchMore() {
    return readOn(false);
}

bool Dataset::readOn(bool toTheEnd) {
    if (!m_more)
        return true;
    const int skip = int(m_rows.size());
    // Pages grow, so reading far takes few queries; to the end is one read without FIRST (0).
    int count = toTheEnd ? 0 : std::max(m_spec.pageSize, skip);
    if (m_spec.limit > 0)
        count = toTheEnd ? m_spec.limit - skip : std::min(count, m_spec.limit - skip);
    const bool nothingLeft = m_spec.limit > 0 && count <= 0;
    QList<db::Row> rows;
    QStringList queryColumns;
    if (nothingLeft || !readRows(skip, count, &rows, &queryColumns)) {
        m_more = false;
        return nothingLeft;
    }
    m_more = !toTheEnd && rows.size() == count && (m_spec.limit <= 0 || skip + count < m_spec.limit);
    if (rows.isEmpty())
        return true;
    emit aboutToAppendRows(skip, skip + int(rows.size()) - 1);
    m_rows.append(std::move(rows));
    emit rowsAppended();
    return true;
}

QString Dataset::summarySql(const QString& selectList, const QString& groupBy, db::Params* params) const {
    QString sql = QStringLiteral("SELECT ") + selectList;
    if (m_spec.select.isEmpty()) {
        sql += QStringLiteral(" FROM ") + quoted(m_spec.table);
        const QString where = condition(params);
        if (!where.isEmpty())
            sql += QStringLiteral(" WHERE ") + where;
    } else {
        sql += QStringLiteral(" FROM (") + m_spec.select + QStringLiteral(") d");
        params->append(m_spec.whereParams);
    }
    if (!groupBy.isEmpty())
        sql += QStringLiteral(" GROUP BY ") + groupBy;
    return sql;
}

bool Dataset::summarize(const QString& selectList, const db::Params& params, const QString& groupBy,
                        QList<db::Row>* out) const {
    db::Params all = params;
    const QString sql = summarySql(selectList, groupBy, &all);
    const db::Outcome outcome = db::readRows(m_db, sql, all, *out);
    if (!outcome) {
        m_messages.error(outcome.error);
        return false;
    }
    return true;
}

bool Dataset::countRows(qint64* count) const {
    QList<db::Row> rows;
    *count = 0;
    if (!summarize(QStringLiteral("COUNT(*)"), {}, {}, &rows))
        return false;
    if (!rows.isEmpty())
        *count = rows.first().value(0).toLongLong();
    return true;
}

void Dataset::setParentLink(Dataset& parent, const QString& column, const QString& parentColumn) {
    m_parent = &parent;
    m_linkColumn = column;
    m_parentColumn = parentColumn.isEmpty() ? parent.spec().keyColumn : parentColumn;
    if (m_spec.select.isEmpty() && !m_columns.contains(column))
        m_columns.append(column);
    parent.m_details.append(this);
    m_linkedValue = parentValue();
    connect(&parent, &Dataset::currentChanged, this, &Dataset::followParent);
    connect(&parent, &QObject::destroyed, this, [this] { m_parent = nullptr; });
}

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
    for (Dataset* d : m_details)
        d->cancelPending();
    cancel();
}

void Dataset::settle(const QVariant& keepKey, int fallbackRow) {
    // The command is committed: whatever the re-read does, the typed row must not be written twice.
    if (read(keepKey, fallbackRow, true))
        return;
    m_buffer.clear();
    m_modified.clear();
    setState(State::Browse);
    emit currentChanged();
}

QVariant Dataset::fetchLazy(int column) const {
    if (m_current < 0)
        return {};
    auto it = m_lazyValues.constFind(column);
    if (it != m_lazyValues.constEnd())
        return *it;
    QList<db::Row> rows;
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
    if (m_state == State::Edit && (m_modified.contains(i) || !isLazy(i)))
        return m_buffer.value(i);
    if (m_current < 0)
        return {};
    return isLazy(i) ? fetchLazy(i) : m_rows.at(m_current).at(i);
}

QVariant Dataset::rowValue(int row, int column) const {
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_columns.size())
        return {};
    if (row == m_current && m_state == State::Edit)
        return value(m_columns.at(column));
    if (isLazy(column))
        return row == m_current ? fetchLazy(column) : QVariant();
    return m_rows.at(row).at(column);
}

QVariant Dataset::rowKey(int row) const {
    if (row < 0 || row >= m_rows.size())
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
        m_modified.insert(link);
    }
    m_changed = false;
    setState(State::Insert);
    // The new row's own values (numbering, defaults and what they set off) are no edit yet.
    m_startingRow = true;
    fillNumbering();
    if (m_onNew)
        m_onNew();
    m_startingRow = false;
    emit currentChanged();
}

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

bool Dataset::last() {
    if (!leaveRow())
        return false;
    return moveTo(rowCount() - 1);
}

bool Dataset::locate(const QVariant& key) {
    for (int i = 0; i < m_rows.size(); ++i)
        if (sameKey(rowKey(i), key))
            return moveTo(i);
    // A bounded dataset reads on (in growing pages) until the row is there, when it is there at all.
    if (m_more && !holds(key))
        return false;
    while (m_more) {
        const int from = int(m_rows.size());
        if (!fetchMore())
            return false;
        for (int i = from; i < m_rows.size(); ++i)
            if (sameKey(rowKey(i), key))
                return moveTo(i);
    }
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

QString Dataset::rowCondition(int row, db::Params& params) const {
    const QVariant record = m_rows.at(row).value(m_columns.size());
    if (hasRowIdentity() && !record.isNull()) {
        params << record.toString() + kRecordTail;
        return kRecordIs;
    }
    params << rowKey(row);
    return quoted(m_spec.keyColumn) + QStringLiteral(" = ?");
}

void Dataset::lockAsRead(db::Work& w, int row, QList<int> compared) const {
    const db::Row& read = m_rows.at(row);
    const QVariant record = read.value(m_columns.size());
    if (!hasRowIdentity() || record.isNull())
        return;
    // The number must still be the one read: a record key is reused only after its record is gone.
    if (!compared.contains(m_keyIndex))
        compared.prepend(m_keyIndex);
    QStringList names{QStringLiteral("RDB$RECORD_VERSION")};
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
        if (c && c->type == schema::Type::TextBlob && current.typeId() == QMetaType::QByteArray)
            current = QString::fromUtf8(current.toByteArray());
        if (isLazy(i) && !m_lazyValues.contains(i))
            throw db::DbFailure(db::rowChangedText(), {}, db::Fault::RowChanged); // never read: cannot tell
        const QVariant before = isLazy(i) ? m_lazyValues.value(i) : read.at(i);
        if (!sameValue(current, before))
            throw db::DbFailure(db::rowChangedText(), {}, db::Fault::RowChanged);
    }
}

void Dataset::setNumbering(Numbering numbering) {
    m_numbering = std::move(numbering);
}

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
        const bool text = c && (c->type == schema::Type::Varchar || c->type == schema::Type::TextBlob);
        setValue(mirror, text ? QVariant(QString::number(number)) : QVariant(number));
    }
}

// One pending row on its way into a unit of work: what was typed (the unit may run again after a
// number collision and starts from it each time) and what the unit wrote.
struct Dataset::Write {
    Dataset* dataset;
    bool inserting;
    int row;
    db::Row typed;
    QSet<int> modified;
    QVariant oldKey;
    QVariant writtenKey = {};
    QVariant writtenRecord = {};
};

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
    return checkTexts();
}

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
    if (m_postExtra)
        m_postExtra(w);
    p.writtenKey = m_buffer.at(m_keyIndex);
    if (!p.inserting)
        p.writtenRecord = m_rows.at(p.row).value(m_columns.size());
}

void Dataset::keepTyped(const Write& p) {
    m_buffer = p.typed;
    m_modified = p.modified;
}

void Dataset::endWrite(const Write& p) {
    m_staleElsewhere = false; // the re-read below shows every change
    m_keepRecord = p.writtenRecord;
    settle(p.writtenKey, p.row);
    emit posted(p.writtenKey, p.inserting);
}

bool Dataset::post() {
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

void Dataset::followTables(const QStringList& tables) {
    db::ChangeEvents* events = db::ChangeEvents::of(m_db);
    if (events) {
        for (const QString& t : m_followed)
            events->unlisten(t);
        for (const QString& t : tables)
            events->listen(t);
        connect(events, &db::ChangeEvents::changed, this, &Dataset::changedElsewhere, Qt::UniqueConnection);
    }
    m_followed = tables;
}

void Dataset::changedElsewhere(const QString& table) {
    if (!table.isEmpty() && !m_followed.contains(table, Qt::CaseInsensitive))
        return;
    m_staleElsewhere = true;
    if (isEditing())
        return; // after the edit ends (stateChanged to Browse)
    // Events come in bursts (one per committed unit); one re-read after them is enough.
    if (!m_elsewhereTimer) {
        m_elsewhereTimer = new QTimer(this);
        m_elsewhereTimer->setSingleShot(true);
        connect(m_elsewhereTimer, &QTimer::timeout, this, [this] {
            if (!m_staleElsewhere || isEditing())
                return;
            // Never under an open dialog: a question about the current row ("delete it?") must still
            // be about the row it showed when it is answered.
            if (qobject_cast<QApplication*>(QCoreApplication::instance()) &&
                QApplication::activeModalWidget()) {
                m_elsewhereTimer->start(250);
                return;
            }
            m_staleElsewhere = false;
            static_cast<void>(refresh()); // a failed re-read has shown its message
        });
    }
    m_elsewhereTimer->start(0);
}

DatasetModel* Dataset::model() {
    if (!m_model)
        m_model = new DatasetModel(*this, this);
    return m_model;
}

std::function<QVariant(db::Work&)> Dataset::nextNumberKey(const QString& table, const QString& column) {
    return [table, column](db::Work& w) { return QVariant(db::NextNumber(w, {table, column})); };
}

} // namespace ui
