#pragma once
#include "ui/Formats.h"
#include "ui/ListExport.h"

#include "db/UnitOfWork.h"

#include <QAbstractTableModel>
#include <QList>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <QWidget>
#include <functional>

class QAction;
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
    // The column's footer sum is then one sum per currency ("1.234,56 TL  100,00 €").
    QString currencyColumn = {};
    bool hidden = false;
};

// A footer total the database computes over the grid's whole condition (not only the rows read),
// declared with the grid. A conditional sum takes only the lines whose whenColumn is one of
// whenValues (or, with whenNot, none of them, NULL included): paid and unpaid of the same lines.
//   {.caption = "Ödenen", .column = "TUTAR", .whenColumn = "ODEME", .whenValues = {"Ödendi"},
//    .currencyColumn = "PARABIRIMI"}
struct FooterTotal {
    QString caption;
    QString column = {}; // the summed column; none for Summary::Count
    Summary summary = Summary::Sum;
    QString whenColumn = {};
    QStringList whenValues = {};
    bool whenNot = false;
    QString currencyColumn = {};
    Format format = Format::Money;
};

// The line of totals under a grid: one line of text, right-aligned. Its height is that of one line
// whatever the text, and its width takes no part in the layout, so that a new total (each typed
// digit of an amount) repaints this line alone instead of laying out the whole window again, as a
// label whose size follows its text would.
class FooterLine : public QWidget {
    Q_OBJECT
public:
    explicit FooterLine(QWidget* parent = nullptr);
    QString text() const { return m_text; }
    void setText(const QString& text);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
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
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    const QList<GridColumn>& gridColumns() const { return m_columns; }
    QVariant raw(int row, int gridColumn) const;

private:
    Dataset& m_dataset;
    QList<GridColumn> m_columns;
    void resolveColumns();
    QString shown(int row, int gridColumn) const;
    QList<int> m_sourceColumns;
    QList<int> m_currencyColumns; // -1: TL
    bool m_resetting = false;
};

// A read-only grid over a dataset: captions, display formats, sorting by a click on a caption
// (the dataset's own order until then), footer summaries under the grid. The selected row and the
// dataset's current row move together, so after a re-read the grid stays on the same key. Each
// column is as wide as its caption and as the usual width of its values (with every read), until
// the user sizes it; a column declared with a width keeps it, widened to its caption.
//
// Its context menu (the right button, the menu key, Shift+F10) offers "Excel'e Aktar" and "CSV'ye
// Aktar": every row of the list, not only the rows read, in the columns and the order shown, into a
// file the user chooses, with progress and "İptal" (see GridExport). A screen's report menu offers
// the same two actions (exportActions()).
class DataGrid : public QWidget {
    Q_OBJECT
public:
    DataGrid(Dataset& dataset, QList<GridColumn> columns, QWidget* parent = nullptr);

    Dataset& dataset() const { return m_dataset; }
    QTableView* view() const { return m_view; }
    GridModel* gridModel() const { return m_model; }
    QAbstractItemModel* viewModel() const; // the sorted model the view shows

    // Totals shown under the grid besides the columns' own summaries, in this order. The database
    // computes them with each read of the dataset (at once when it has been read already).
    void setFooterTotals(const QList<FooterTotal>& totals);
    // The footer text ("Tutar: 1.234,56 TL   Kayıt: 3"), and one summary as a value: a column's
    // summary (by column) or a footer total (by caption); NULL for a sum over several currencies.
    QString footerText() const;
    FooterLine* footer() const { return m_footer; }
    QVariant summaryValue(const QString& column) const;
    // A total per currency (the empty text for lines without one).
    QMap<QString, double> summaryByCurrency(const QString& columnOrCaption) const;
    // Computes the totals again from the database (after each re-read of the dataset).
    void refreshTotals();
    // The displayed text of a cell, counted in the view's (sorted) order.
    QString cellText(int viewRow, const QString& column) const;

    // "Excel'e Aktar" and "CSV'ye Aktar", for a screen's report menu as well.
    QList<QAction*> exportActions() const { return {m_exportXlsx, m_exportCsv}; }
    // The list's name: the proposed file name (the window's title until set).
    void setExportName(const QString& name) { m_exportName = name; }
    // Exports the list: asks for the file (the list's name in the documents folder proposed), writes
    // every row with progress, says how it went; all through the dataset's messages. False when
    // nothing was written.
    bool exportList(ExportFormat format);

signals:
    void rowActivated(int datasetRow); // double-click or Enter on a row

private:
    struct Total {
        FooterTotal declared;
        QMap<QString, double> stored;  // from the database, per currency ("" without one)
        QMap<QString, double> pending; // what the unsaved row adds (minus what it held)
        // Per currency, how many lines have it (whatever their condition), and how the unsaved row
        // changes that: a currency is shown while lines of it exist, as the database groups them.
        QMap<QString, qint64> storedLines;
        QMap<QString, qint64> pendingLines;
    };
    void followDataset();
    void followView();
    void fitColumns();
    int lastShownColumn() const; // visual index; the header stretches it
    void updateFooter();
    void pendingStarted();
    void pendingChanged();
    const Total* findTotal(const QString& columnOrCaption) const;
    static QMap<QString, double> contribution(const Total& t, const Dataset& d);
    static QString currencyOfRow(const Total& t, const Dataset& d);
    static QMap<QString, double> sums(const Total& t);
    static QVariant value(const Total* t);

    Dataset& m_dataset;
    QAction* m_exportXlsx;
    QAction* m_exportCsv;
    QString m_exportName;
    QList<Total> m_totals;
    QList<QMap<QString, double>> m_pendingBase; // what the edited row held when the edit began
    QStringList m_pendingBaseCurrency;          // and its currency, per total
    GridModel* m_model;
    QSortFilterProxyModel* m_proxy;
    QTableView* m_view;
    FooterLine* m_footer;
    QSet<int> m_userSized;
    bool m_fitting = false;
    bool m_syncing = false;
};

} // namespace ui
