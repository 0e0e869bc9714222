#pragma once
#include "messaging/OutboxStore.h"
#include "session/Messages.h"

#include <QAbstractTableModel>
#include <QSqlDatabase>

namespace messaging {

// The outbox's messages of a filter for the "SMS Geçmişi" grid, newest first, read in pages of
// kPage as the grid scrolls (a month of campaigns is many thousand rows).
class HistoryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    HistoryModel(QSqlDatabase db, Messages& messages, QObject* parent = nullptr);

    // Reads the first page of the filter; false (message shown) on a database error.
    bool open(const outbox::HistoryFilter& filter);
    const outbox::HistoryFilter& filter() const { return m_filter; }
    const outbox::HistoryRow& historyRow(int row) const { return m_rows.at(row); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    static constexpr int kPage = 200;
    static QStringList captions();

private:
    QSqlDatabase m_db;
    Messages& m_messages;
    outbox::HistoryFilter m_filter;
    QList<outbox::HistoryRow> m_rows;
    bool m_more = false;
};

} // namespace messaging
