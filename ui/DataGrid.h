#pragma once
#include "ui/Formats.h"

#include <QAbstractTableModel>
#include <QList>
#include <QWidget>

class QLabel;
class QSortFilterProxyModel;
class QTableView;

namespace ui {

class Dataset;

enum class Summary { None, Sum, Count };

// One grid column: the dataset column it shows, its caption and display format, and an optional
// footer summary.
struct GridColumn {
    QString column;
    QString caption = {};
    Format format = Format::Auto;
    Summary summary = Summary::None;
    int width = 0; // pixels; 0 sizes to the contents
    // Money only: the dataset column holding each row's currency ("PARABIRIMI"), so a EURO line
    // shows "100,00 €"; a row without a currency shows the amount alone. Empty: every row in TL.
    QString currencyColumn = {};
};

// The grid's own model: the chosen columns in their order, formatted for display; Qt::UserRole
// holds the raw value (the sort key). Check columns give a read-only Qt::CheckStateRole.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    GridModel(Dataset& dataset, QList<GridColumn> columns, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    const QList<GridColumn>& gridColumns() const { return m_columns; }
    QVariant raw(int row, int gridColumn) const;

private:
    Dataset& m_dataset;
    QList<GridColumn> m_columns;
    void resolveColumns();
    QString shown(int row, int gridColumn) const;
    QList<int> m_sourceColumns;
    QList<int> m_currencyColumns; // -1: TL
};

// A read-only grid over a dataset: captions, display formats, sorting by a click on a caption
// (the dataset's own order until then), footer summaries under the grid. The selected row and the
// dataset's current row move together, so after a re-read the grid stays on the same key.
class DataGrid : public QWidget {
    Q_OBJECT
public:
    DataGrid(Dataset& dataset, QList<GridColumn> columns, QWidget* parent = nullptr);

    QTableView* view() const { return m_view; }
    GridModel* gridModel() const { return m_model; }
    QAbstractItemModel* viewModel() const; // the sorted model the view shows

    // The footer text ("Tutar: 1.234,56 TL   Kayıt: 3"), and one summary as a value.
    QString footerText() const;
    QVariant summaryValue(const QString& column) const;
    // The displayed text of a cell, counted in the view's (sorted) order.
    QString cellText(int viewRow, const QString& column) const;

signals:
    void rowActivated(int datasetRow); // double-click or Enter on a row

private:
    void followDataset();
    void followView();
    void updateFooter();

    Dataset& m_dataset;
    GridModel* m_model;
    QSortFilterProxyModel* m_proxy;
    QTableView* m_view;
    QLabel* m_footer;
    bool m_syncing = false;
};

} // namespace ui
