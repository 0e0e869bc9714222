#pragma once
#include "audit/HistoryLines.h"

#include <QAbstractTableModel>

namespace audit {

// The lines of the history read so far, for the grid: one row per line, historyCaptions() as the
// column headers.
class HistoryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // How the changed columns are named; by default as stored.
    void setCaptions(ColumnCaption caption) { m_caption = std::move(caption); }
    void clear();
    void append(const QList<HistoryEntry>& entries);
    const QList<HistoryLine>& lines() const { return m_lines; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<HistoryLine> m_lines;
    ColumnCaption m_caption;
};

} // namespace audit
