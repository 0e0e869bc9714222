#pragma once
#include <QAbstractTableModel>

namespace ui {

class Dataset;

// Read-only table model of a dataset's rows: one column per dataset column, headers are the column
// names, DisplayRole and EditRole give the raw values (the current row shows its typed values).
// It resets when the dataset re-reads.
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DatasetModel(Dataset& dataset, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    void currentRowChanged();
    Dataset& m_dataset;
    bool m_resetting = false;
};

} // namespace ui
