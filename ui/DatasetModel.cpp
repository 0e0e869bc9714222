/*
 * Turns a dataset's signals into the notifications Qt views expect and answers their queries
 * straight from the dataset, keeping no copy of the rows. Resets and insertions are opened by one
 * signal and closed by its partner, so the dataset has to emit them in pairs around the change.
 * Views pull further rows in through canFetchMore and fetchMore.
 */
#include "ui/DatasetModel.h"

#include "ui/Dataset.h"

namespace ui {

DatasetModel::DatasetModel(Dataset& dataset, QObject* parent)
    : QAbstractTableModel(parent), m_dataset(dataset) {
    connect(&dataset, &Dataset::aboutToReload, this, [this] { beginResetModel(); });
    connect(&dataset, &Dataset::reloaded, this, [this] {
        // A view asks for more rows while it takes the reset in; they are read once it is done.
        m_resetting = true;
        endResetModel();
        m_resetting = false;
    });
    connect(&dataset, &Dataset::fieldChanged, this, [this] { currentRowChanged(); });
    connect(&dataset, &Dataset::stateChanged, this, [this] { currentRowChanged(); });
    // Both numbers are inclusive: 50 rows appended to 200 arrive as 200 and 249.
    connect(&dataset, &Dataset::aboutToAppendRows, this,
            [this](int first, int last) { beginInsertRows({}, first, last); });
    connect(&dataset, &Dataset::rowsAppended, this, [this] { endInsertRows(); });
}

bool DatasetModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && !m_resetting && m_dataset.canFetchMore();
}

void DatasetModel::fetchMore(const QModelIndex& parent) {
    if (!parent.isValid() && !m_resetting)
        m_dataset.fetchMore();
}

void DatasetModel::currentRowChanged() {
    const int row = m_dataset.currentRow();
    // With no columns the last index would be column -1, so nothing is announced then or when no
    // valid row is current.
    if (row >= 0 && row < rowCount() && columnCount() > 0)
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int DatasetModel::rowCount(const QModelIndex& parent) const {
    // Rows have no children; a valid parent therefore counts zero.
    return parent.isValid() ? 0 : m_dataset.rowCount();
}

int DatasetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_dataset.columns().size());
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return m_dataset.rowValue(index.row(), index.column());
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_dataset.columns().value(section);
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

} // namespace ui
