#pragma once
#include "messaging/SmsStore.h"
#include "session/Messages.h"

#include <QAbstractTableModel>
#include <optional>

namespace messaging {

// The SMS work list of one workstation for a grid: a tick column (SMS) and the chosen text
// columns. Rows are read in pages as the grid scrolls; a tick is written at once.
class WorkListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // State: the row's message in the screen's last pass, as the outbox has it.
    enum class Column { Tick, Uyeno, Ad, Soyad, Ceptel, Grubu, Aciklama, State };
    struct Shown {
        Column column;
        QString caption;
    };
    WorkListModel(WorkListStore& store, Messages& messages, QList<Shown> columns, QObject* parent = nullptr);

    // Reads the count and the first page again; false (message shown) on a database error. A
    // caller that has just built the list passes its size (a build numbers its rows from 1 on),
    // which saves counting rows the server would first have to clean of the list it replaced; an
    // empty list is then not read at all.
    bool reload(std::optional<int> knownTotal = std::nullopt);
    // Shows the rows of the given SIRAs ticked or not, as they were just written, without reading.
    void showTicked(const QList<qint64>& siras, bool ticked);
    // Shows the state of the given rows' messages (SIRA -> state); a reload forgets them.
    void showStates(const QHash<qint64, QString>& states);
    QString stateOf(qint64 sira) const { return m_states.value(sira); }
    // Tells the model of one more row at the end of the list, numbered sira; fetchMore reaches it.
    void appended(qint64 sira);
    // The rows not read yet are the ones after lastReadSira up to lastSira.
    qint64 lastReadSira() const { return m_rows.isEmpty() ? 0 : m_rows.last().sira; }
    qint64 lastSira() const { return m_last; }
    // Takes in rows read elsewhere that follow the rows read so far.
    void appendRead(QList<WorkRow> rows);
    int total() const { return m_total; }
    const WorkRow& workRow(int row) const { return m_rows.at(row); }
    // Ticks or clears a row by its SIRA (written at once); false on a database error.
    bool setTicked(int row, bool ticked);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    static constexpr int kPage = 500;

private:
    WorkListStore& m_store;
    Messages& m_messages;
    QList<Shown> m_columns;
    QList<WorkRow> m_rows;
    QHash<qint64, QString> m_states;
    int m_total = 0;
    qint64 m_last = 0; // the highest SIRA of the list: pages stop there
    bool readFirstPage();
};

} // namespace messaging
