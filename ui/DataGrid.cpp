#include "ui/DataGrid.h"

#include "ui/Dataset.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

namespace ui {

GridModel::GridModel(Dataset& dataset, QList<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), m_dataset(dataset), m_columns(std::move(columns)) {
    resolveColumns();
    // A query dataset learns its columns on the first read.
    connect(&dataset, &Dataset::aboutToReload, this, [this] { beginResetModel(); });
    connect(&dataset, &Dataset::reloaded, this, [this] {
        resolveColumns();
        endResetModel();
    });
    auto current = [this] {
        const int row = m_dataset.currentRow();
        if (row >= 0 && row < rowCount() && columnCount() > 0)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    };
    connect(&dataset, &Dataset::fieldChanged, this, current);
    connect(&dataset, &Dataset::stateChanged, this, current);
}

int GridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_dataset.rowCount();
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

void GridModel::resolveColumns() {
    m_sourceColumns.clear();
    m_currencyColumns.clear();
    for (const GridColumn& c : std::as_const(m_columns)) {
        m_sourceColumns.append(m_dataset.columnIndex(c.column));
        m_currencyColumns.append(c.currencyColumn.isEmpty() ? -1 : m_dataset.columnIndex(c.currencyColumn));
    }
}

QVariant GridModel::raw(int row, int gridColumn) const {
    return m_dataset.rowValue(row, m_sourceColumns.value(gridColumn, -1));
}

QString GridModel::shown(int row, int gridColumn) const {
    const GridColumn& c = m_columns.at(gridColumn);
    const QVariant value = raw(row, gridColumn);
    if (c.format != Format::Money || c.currencyColumn.isEmpty() || !isNumeric(value))
        return formatValue(value, c.format);
    const int currency = m_currencyColumns.value(gridColumn, -1);
    return formatMoney(value.toDouble(),
                       currency < 0 ? QString()
                                    : formatValue(m_dataset.rowValue(row, currency), Format::Text).trimmed());
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const GridColumn& c = m_columns.at(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return shown(index.row(), index.column());
    case Qt::UserRole:
        return raw(index.row(), index.column());
    case Qt::CheckStateRole:
        if (c.format == Format::Check)
            return int(isChecked(raw(index.row(), index.column())) ? Qt::Checked : Qt::Unchecked);
        return {};
    case Qt::TextAlignmentRole:
        if (c.format == Format::Money || c.format == Format::Number)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < m_columns.size()) {
        const GridColumn& c = m_columns.at(section);
        return c.caption.isEmpty() ? c.column : c.caption;
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

DataGrid::DataGrid(Dataset& dataset, QList<GridColumn> columns, QWidget* parent)
    : QWidget(parent), m_dataset(dataset), m_model(new GridModel(dataset, std::move(columns), this)),
      m_proxy(new QSortFilterProxyModel(this)), m_view(new QTableView(this)), m_footer(new QLabel(this)) {
    m_proxy->setSourceModel(m_model);
    m_proxy->setSortRole(Qt::UserRole);
    m_proxy->setSortLocaleAware(true);
    m_view->setModel(m_proxy);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setAlternatingRowColors(true);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    m_view->horizontalHeader()->setStretchLastSection(true);
    // Until the user clicks a caption the rows keep the dataset's own order.
    m_view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_view->setSortingEnabled(true);
    const QList<GridColumn>& cols = m_model->gridColumns();
    for (int i = 0; i < cols.size(); ++i) {
        if (cols.at(i).width > 0)
            m_view->setColumnWidth(i, cols.at(i).width);
        else
            m_view->setColumnWidth(i, std::max(80, m_view->fontMetrics().horizontalAdvance(
                                                       m_model->headerData(i, Qt::Horizontal).toString()) +
                                                       24));
    }

    m_footer->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_footer->setContentsMargins(4, 2, 4, 2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_view);
    layout->addWidget(m_footer);
    bool anySummary = false;
    for (const GridColumn& c : cols)
        anySummary = anySummary || c.summary != Summary::None;
    m_footer->setVisible(anySummary);

    connect(&dataset, &Dataset::currentChanged, this, [this] {
        followDataset();
        updateFooter();
    });
    connect(&dataset, &Dataset::reloaded, this, [this] { updateFooter(); });
    connect(&dataset, &Dataset::fieldChanged, this, [this] { updateFooter(); });
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { followView(); });
    connect(m_proxy, &QAbstractItemModel::layoutChanged, this, [this] { followDataset(); });
    connect(m_view, &QAbstractItemView::activated, this,
            [this](const QModelIndex& index) { emit rowActivated(m_proxy->mapToSource(index).row()); });
    followDataset();
    updateFooter();
}

QAbstractItemModel* DataGrid::viewModel() const {
    return m_proxy;
}

void DataGrid::followDataset() {
    if (m_syncing)
        return;
    m_syncing = true;
    const int row = m_dataset.currentRow();
    const QModelIndex source = row >= 0 ? m_model->index(row, 0) : QModelIndex();
    const QModelIndex shown = m_proxy->mapFromSource(source);
    if (shown.isValid()) {
        m_view->selectionModel()->setCurrentIndex(shown, QItemSelectionModel::ClearAndSelect |
                                                             QItemSelectionModel::Rows);
        m_view->scrollTo(shown);
    } else {
        m_view->selectionModel()->clearSelection();
    }
    m_syncing = false;
}

void DataGrid::followView() {
    if (m_syncing)
        return;
    const QModelIndex current = m_proxy->mapToSource(m_view->selectionModel()->currentIndex());
    if (!current.isValid() || current.row() == m_dataset.currentRow())
        return;
    // Moving posts a pending edit; when that is refused the grid goes back to the dataset's row.
    if (!m_dataset.moveTo(current.row()))
        followDataset();
}

QVariant DataGrid::summaryValue(const QString& column) const {
    const QList<GridColumn>& cols = m_model->gridColumns();
    for (int i = 0; i < cols.size(); ++i) {
        if (cols.at(i).column != column)
            continue;
        if (cols.at(i).summary == Summary::Count)
            return m_model->rowCount();
        double sum = 0;
        for (int r = 0; r < m_model->rowCount(); ++r)
            sum += m_model->raw(r, i).toDouble();
        return sum;
    }
    return {};
}

QString DataGrid::footerText() const {
    return m_footer->text();
}

void DataGrid::updateFooter() {
    QStringList parts;
    for (const GridColumn& c : m_model->gridColumns()) {
        if (c.summary == Summary::None)
            continue;
        const QString caption = c.caption.isEmpty() ? c.column : c.caption;
        const QVariant v = summaryValue(c.column);
        const QString shown =
            c.summary == Summary::Count
                ? formatValue(v, Format::Number)
                : formatValue(v, c.format == Format::Money ? Format::Money : Format::Number);
        parts.append(caption + QStringLiteral(": ") + shown);
    }
    m_footer->setText(parts.join(QStringLiteral("     ")));
}

QString DataGrid::cellText(int viewRow, const QString& column) const {
    const QList<GridColumn>& cols = m_model->gridColumns();
    for (int i = 0; i < cols.size(); ++i)
        if (cols.at(i).column == column)
            return m_proxy->index(viewRow, i).data(Qt::DisplayRole).toString();
    return {};
}

} // namespace ui
