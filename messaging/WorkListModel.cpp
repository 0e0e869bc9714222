/*
 * Feeds a grid with the rows of a stored work list page by page, so that a long list is not read
 * at once. reload() sets the number of rows and the last key, readFirstPage() fills the grid, and
 * the view then calls canFetchMore() and fetchMore() to go on after the last row read. setTicked()
 * writes a tick to the store before showing it, while showTicked() only updates what is shown. The
 * states of messages live in memory by sira, so they also appear on rows read later.
 */
#include "messaging/WorkListModel.h"

#include <QSet>
#include <algorithm>

namespace messaging {

WorkListModel::WorkListModel(WorkListStore& store, Messages& messages, QList<Shown> columns, QObject* parent)
    : QAbstractTableModel(parent), m_store(store), m_messages(messages), m_columns(std::move(columns)) {}

// A known total is also taken as the last key, so it may be passed only when the keys run from 1
// without gaps: 250 rows then end at sira 250. Otherwise the store is asked for both values.
bool WorkListModel::reload(std::optional<int> knownTotal) {
    m_states.clear();
    m_total = knownTotal.value_or(0);
    m_last = m_total;
    if (!knownTotal) {
        if (const db::Outcome o = m_store.count(m_total, &m_last); !o) {
            // A failed count empties the grid, so no rows of the former list stay on screen.
            beginResetModel();
            m_rows.clear();
            m_total = 0;
            endResetModel();
            m_messages.error(o.error);
            return false;
        }
    }
    return readFirstPage();
}

// Touches only the rows already read; the others bring their tick from the store when they are
// read. One signal spans the first to the last changed row: with rows 3 and 9 changed it covers 3
// to 9.
void WorkListModel::showTicked(const QList<qint64>& siras, bool ticked) {
    const QSet<qint64> changed(siras.begin(), siras.end());
    int first = -1, last = -1;
    for (int row = 0; row < m_rows.size(); ++row) {
        WorkRow& r = m_rows[row];
        if (r.ticked == ticked || !changed.contains(r.sira))
            continue;
        r.ticked = ticked;
        if (first < 0)
            first = row;
        last = row;
    }
    if (first >= 0)
        emit dataChanged(index(first, 0), index(last, columnCount() - 1), {Qt::CheckStateRole});
}

void WorkListModel::showStates(const QHash<qint64, QString>& states) {
    for (auto it = states.cbegin(); it != states.cend(); ++it)
        m_states.insert(it.key(), it.value());
    // Without a State column the search ends at columnCount(), and no signal is sent; the states
    // are kept all the same.
    const int column = int(std::find_if(m_columns.cbegin(), m_columns.cend(),
                                        [](const Shown& c) { return c.column == Column::State; }) -
                           m_columns.cbegin());
    if (column < columnCount() && !m_rows.isEmpty())
        emit dataChanged(index(0, column), index(int(m_rows.size()) - 1, column), {Qt::DisplayRole});
}

// The higher total makes canFetchMore() true again. An empty grid has to read here, because
// fetchMore() does nothing without a last row.
void WorkListModel::appended(qint64 sira) {
    ++m_total;
    m_last = qMax(m_last, sira);
    if (m_rows.isEmpty())
        readFirstPage(); // fetchMore goes on from the last row read
}

void WorkListModel::appendRead(QList<WorkRow> rows) {
    if (rows.isEmpty()) {
        m_total = int(m_rows.size()); // nothing more to ask for until the next reload
        return;
    }
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + rows.size() - 1));
    m_rows.append(std::move(rows));
    endInsertRows();
}

// A total of 0 needs no query. The reset is closed before the error is shown, so the view is not
// caught halfway through it.
bool WorkListModel::readFirstPage() {
    beginResetModel();
    m_rows.clear();
    const db::Outcome o = m_total > 0 ? m_store.page(0, kPage, m_rows, m_last) : db::Outcome{};
    endResetModel();
    if (!o)
        m_messages.error(o.error);
    return o.ok;
}

bool WorkListModel::setTicked(int row, bool ticked) {
    if (row < 0 || row >= m_rows.size())
        return false;
    // The store comes first: if writing fails, the row keeps its old tick and the grid shows
    // nothing unsaved.
    const db::Outcome o = m_store.setTicked({m_rows.at(row).sira}, ticked);
    if (!o) {
        m_messages.error(o.error);
        return false;
    }
    m_rows[row].ticked = ticked;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    return true;
}

int WorkListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int WorkListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant WorkListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const WorkRow& r = m_rows.at(index.row());
    const Column c = m_columns.at(index.column()).column;
    // The tick column answers only for the check box, so no text appears beside it.
    if (c == Column::Tick)
        return role == Qt::CheckStateRole ? QVariant(r.ticked ? Qt::Checked : Qt::Unchecked) : QVariant();
    if (role != Qt::DisplayRole)
        return {};
    switch (c) {
    case Column::Uyeno:
        return r.uyeno;
    case Column::Ad:
        return r.ad;
    case Column::Soyad:
        return r.soyad;
    case Column::Ceptel:
        return r.ceptel;
    case Column::Grubu:
        return r.grubu;
    case Column::Aciklama:
        return r.aciklama;
    case Column::State:
        return m_states.value(r.sira);
    case Column::Tick:
        break;
    }
    return {};
}

bool WorkListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::CheckStateRole || m_columns.at(index.column()).column != Column::Tick)
        return false;
    return setTicked(index.row(), value.toInt() == Qt::Checked);
}

QVariant WorkListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_columns.size())
        return m_columns.at(section).caption;
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags WorkListModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && m_columns.at(index.column()).column == Column::Tick)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

// m_total is also the stop sign: setting it to the number of rows read ends the paging.
bool WorkListModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && m_rows.size() < m_total;
}

void WorkListModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || m_rows.isEmpty())
        return;
    QList<WorkRow> more;
    // Goes on by key, not by position: after a last row with sira 200 it asks for the rows behind
    // 200.
    const db::Outcome o = m_store.page(m_rows.last().sira, kPage, more, m_last);
    if (!o) {
        m_messages.error(o.error);
        m_total = int(m_rows.size()); // stop asking until the next reload
        return;
    }
    // The total promised more than the store gave, for example because rows were deleted. Left as
    // it was, it would make the view ask again and again.
    if (more.isEmpty()) {
        m_total = int(m_rows.size());
        return;
    }
    // Both ends are inclusive: 50 rows added to 100 are announced as 100 to 149.
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + more.size() - 1));
    m_rows.append(more);
    endInsertRows();
}

} // namespace messaging
