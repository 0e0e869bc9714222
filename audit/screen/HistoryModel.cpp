/*
 * Keeps the history as a flat list of lines that append() extends at the bottom and clear()
 * empties; the caption function is applied while appending, so setCaptions() has to come before
 * the first append().
 */
#include "audit/screen/HistoryModel.h"

namespace audit {

void HistoryModel::clear() {
    beginResetModel();
    m_lines.clear();
    endResetModel();
}

void HistoryModel::append(const QList<HistoryEntry>& entries) {
    QList<HistoryLine> added;
    for (const HistoryEntry& e : entries)
        added += linesOf(e, m_caption);
    // An insertion needs at least one row; with none, the last index below would precede the
    // first.
    if (added.isEmpty())
        return;
    // Both indexes are inclusive: 3 lines added to 200 take rows 200 to 202.
    beginInsertRows({}, int(m_lines.size()), int(m_lines.size() + added.size() - 1));
    m_lines += added;
    endInsertRows();
}

int HistoryModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a table have no children.
    return parent.isValid() ? 0 : int(m_lines.size());
}

int HistoryModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(historyCaptions().size());
}

QVariant HistoryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_lines.size())
        return {};
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    // The tooltip repeats the cell's text, for values the column is too narrow to show.
    return lineValues(m_lines.at(index.row())).value(index.column()).toString();
}

QVariant HistoryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return historyCaptions().value(section);
}

} // namespace audit
