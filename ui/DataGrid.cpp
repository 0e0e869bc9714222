/*
 * Shows a dataset's rows in a sortable read-only table with a line of totals beneath, and exports
 * them to a file. GridModel turns dataset signals into model signals, a proxy sorts its rows, and
 * DataGrid keeps the view's current row and the dataset's in step in both directions. Totals are
 * read through the dataset's summarize() and then corrected by the edit in progress, so the footer
 * follows changes before they are saved. Once sorted, row numbers differ between view and dataset
 * and have to be mapped through the proxy.
 */
#include "ui/DataGrid.h"

#include "ui/Dataset.h"
#include "ui/GridExport.h"

#include <QAction>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace ui {

FooterLine::FooterLine(QWidget* parent) : QWidget(parent) {
    // Its own background: a changed total repaints this line alone, not the window beneath it.
    setAutoFillBackground(true);
    setContentsMargins(4, 2, 4, 2);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void FooterLine::setText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    update();
}

QSize FooterLine::sizeHint() const {
    const QMargins m = contentsMargins();
    return {m.left() + m.right(), fontMetrics().height() + m.top() + m.bottom()};
}

QSize FooterLine::minimumSizeHint() const {
    return sizeHint();
}

void FooterLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                          palette(), isEnabled(), m_text, QPalette::WindowText);
}

// Views must see each change as a pair: aboutToReload opens a reset and reloaded closes it, and
// aboutToAppendRows and rowsAppended do the same for an insertion. One signal without the other
// leaves the model half way through a change.
GridModel::GridModel(Dataset& dataset, QList<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), m_dataset(dataset), m_columns(std::move(columns)) {
    resolveColumns();
    // A query dataset learns its columns on the first read.
    connect(&dataset, &Dataset::aboutToReload, this, [this] { beginResetModel(); });
    connect(&dataset, &Dataset::reloaded, this, [this] {
        // Comes before endResetModel, since a view may read headers and cells as soon as the reset
        // ends.
        resolveColumns();
        // A view asks for more rows while it takes the reset in; they are read once it is done.
        m_resetting = true;
        endResetModel();
        m_resetting = false;
    });
    // Repaints the whole current row, since one field can change what another cell shows, as a
    // currency does for its amount. The bounds are tested because dataChanged needs valid indexes,
    // and there may be no current row or no column.
    auto current = [this] {
        const int row = m_dataset.currentRow();
        if (row >= 0 && row < rowCount() && columnCount() > 0)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    };
    connect(&dataset, &Dataset::fieldChanged, this, current);
    connect(&dataset, &Dataset::stateChanged, this, current);
    connect(&dataset, &Dataset::aboutToAppendRows, this,
            [this](int first, int last) { beginInsertRows({}, first, last); });
    connect(&dataset, &Dataset::rowsAppended, this, [this] { endInsertRows(); });
}

bool GridModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && !m_resetting && m_dataset.canFetchMore();
}

void GridModel::fetchMore(const QModelIndex& parent) {
    if (!parent.isValid() && !m_resetting)
        m_dataset.fetchMore();
}

int GridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_dataset.rowCount();
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

// Keeps both lists parallel to m_columns, one entry per grid column, so that a grid column's
// number finds its dataset column; -1 stands for no currency column.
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

// An amount takes its currency from the same row. A value that is not numeric goes through
// formatValue without a currency, and a currency column that resolved to a negative index counts
// as an empty currency.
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
    // The proxy sorts by this role, so numeric values compare as numbers, 9 before 10, and not by
    // their formatted text.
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
    // Neither editable nor checkable: a check box in a cell only shows the value.
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

DataGrid::DataGrid(Dataset& dataset, QList<GridColumn> columns, QWidget* parent)
    : QWidget(parent), m_dataset(dataset), m_exportXlsx(new QAction(QStringLiteral("Excel'e Aktar"), this)),
      m_exportCsv(new QAction(QStringLiteral("CSV'ye Aktar"), this)),
      m_model(new GridModel(dataset, std::move(columns), this)), m_proxy(new QSortFilterProxyModel(this)),
      m_view(new QTableView(this)), m_footer(new FooterLine(this)) {
    m_proxy->setSourceModel(m_model);
    m_proxy->setSortRole(Qt::UserRole);
    m_proxy->setSortLocaleAware(true);
    // Has to come before the selection model is connected below, because setModel gives the view a
    // new one.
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
    // Enabling this sorts at once by the header's indicator, so the indicator has to be cleared
    // first.
    m_view->setSortingEnabled(true);
    const QList<GridColumn>& cols = m_model->gridColumns();
    for (int i = 0; i < cols.size(); ++i)
        m_view->setColumnHidden(i, cols.at(i).hidden);
    // A column the user has widened or narrowed keeps that width; the others follow the rows.
    connect(m_view->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column) {
        // Widths set by fitColumns() are not the user's, nor are those of the last shown column,
        // which stretches with the window.
        if (!m_fitting && column != m_view->horizontalHeader()->logicalIndex(lastShownColumn()))
            m_userSized.insert(column);
    });
    fitColumns();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_view);
    layout->addWidget(m_footer);
    for (const GridColumn& c : cols)
        if (c.summary != Summary::None)
            m_totals.append({{.caption = c.caption.isEmpty() ? c.column : c.caption,
                              .column = c.column,
                              .summary = c.summary,
                              .currencyColumn = c.currencyColumn,
                              .format = c.format == Format::Money ? Format::Money : Format::Number},
                             {},
                             {},
                             {},
                             {}});
    m_footer->setVisible(!m_totals.isEmpty());

    connect(&dataset, &Dataset::currentChanged, this, [this] {
        followDataset();
        pendingChanged();
    });
    // GridModel connected to reloaded earlier, in its constructor, and slots run in the order of
    // connection, so the model already has the new rows when the widths are measured.
    connect(&dataset, &Dataset::reloaded, this, [this] {
        fitColumns();
        refreshTotals();
    });
    connect(&dataset, &Dataset::stateChanged, this, [this] { pendingStarted(); });
    connect(&dataset, &Dataset::fieldChanged, this, [this] { pendingChanged(); });
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { followView(); });
    connect(m_proxy, &QAbstractItemModel::layoutChanged, this, [this] { followDataset(); });
    connect(m_view, &QAbstractItemView::activated, this,
            [this](const QModelIndex& index) { emit rowActivated(m_proxy->mapToSource(index).row()); });
    m_exportXlsx->setObjectName(QStringLiteral("exportXlsx"));
    m_exportCsv->setObjectName(QStringLiteral("exportCsv"));
    connect(m_exportXlsx, &QAction::triggered, this, [this] { exportList(ExportFormat::Xlsx); });
    connect(m_exportCsv, &QAction::triggered, this, [this] { exportList(ExportFormat::Csv); });
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_view, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        menu.addActions(exportActions());
        menu.exec(m_view->viewport()->mapToGlobal(at));
    });
    followDataset();
    // The totals are read with the rows (reloaded); a dataset not read yet has none to show.
    if (m_dataset.isOpen())
        refreshTotals();
    else
        updateFooter();
}

namespace {
constexpr int kSampledRows = 200; // rows whose values set a column's usual width
constexpr int kMinColumnWidth = 40;
constexpr int kMaxAutoWidth = 360; // a long value (an address) wraps no further than this
} // namespace

int DataGrid::lastShownColumn() const {
    const QHeaderView* header = m_view->horizontalHeader();
    for (int visual = header->count() - 1; visual >= 0; --visual)
        if (!header->isSectionHidden(header->logicalIndex(visual)))
            return visual;
    return -1;
}

void DataGrid::fitColumns() {
    // The caption whole, as the header draws it (its font, margins and the sort arrow), and the
    // values as wide as most of them are: the widest nine in ten of the first rows, so that one long
    // text does not stretch the column; numbers, amounts and dates as wide as the widest.
    QHeaderView* header = m_view->horizontalHeader();
    const QFontMetrics values(m_view->font());
    const int padding = 2 * m_view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_view) + 10;
    const int rows = std::min(m_model->rowCount(), kSampledRows);
    const QList<GridColumn>& cols = m_model->gridColumns();
    m_fitting = true;
    for (int i = 0; i < cols.size(); ++i) {
        if (m_userSized.contains(i) || cols.at(i).hidden)
            continue;
        int width = std::max(kMinColumnWidth, header->sectionSizeHint(i));
        // A declared width replaces the measuring, yet a wider caption still wins.
        if (cols.at(i).width > 0) {
            width = std::max(width, cols.at(i).width);
        } else if (rows > 0 && cols.at(i).format != Format::Check) {
            QList<int> widths;
            widths.reserve(rows);
            for (int r = 0; r < rows; ++r)
                widths.append(values.horizontalAdvance(m_model->index(r, i).data().toString()));
            std::sort(widths.begin(), widths.end());
            // A number, an amount or a date cut short reads as another one: those columns take
            // their widest value.
            const Format f = cols.at(i).format;
            const bool whole =
                f == Format::Number || f == Format::Money || f == Format::Date || f == Format::Time;
            // The widths are in ascending order. With 200 rows the index is 199 * 9 / 10 = 179,
            // the 180th width, so the 20 widest texts are left out; with a single row it is 0.
            // There is at least one row here, which last() and at() need.
            const int usual = whole ? widths.last() : widths.at((widths.size() - 1) * 9 / 10);
            width = std::max(width, std::min(usual + padding, kMaxAutoWidth));
        }
        m_view->setColumnWidth(i, width);
    }
    m_fitting = false;
}

QAbstractItemModel* DataGrid::viewModel() const {
    return m_proxy;
}

// Dataset to view. Selecting a row fires currentRowChanged, which would lead through followView()
// back to the dataset; m_syncing stops that circle. With no current row, or one the proxy does not
// know, the selection is cleared.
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

// View to dataset. Rows are compared as dataset rows, since a sort changes the view's row but not
// the record. When the row is already the current one no move is asked for, so a pending edit is
// not posted for nothing.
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

void DataGrid::setFooterTotals(const QList<FooterTotal>& totals) {
    for (const FooterTotal& t : totals)
        m_totals.append({t, {}, {}, {}, {}});
    m_footer->setVisible(!m_totals.isEmpty());
    if (m_dataset.isOpen())
        refreshTotals();
    else
        updateFooter();
}

namespace {
// The SQL of one total: COUNT(*) or SUM of the column, with its condition as a CASE.
QString totalSql(const FooterTotal& t, db::Params* params) {
    // Conditions become a CASE, so totals with different conditions fit in one statement. Counting
    // rows with two listed values gives SUM(CASE WHEN "X" IN (?, ?) THEN 1 ELSE 0 END), with the
    // values added to params in the order of their marks. Several totals can share one params
    // list, so their SQL must be joined in the order of these calls.
    if (t.summary == Summary::Count && t.whenColumn.isEmpty())
        return QStringLiteral("COUNT(*)");
    const QString value =
        t.summary == Summary::Count ? QStringLiteral("1") : QStringLiteral("\"%1\"").arg(t.column);
    if (t.whenColumn.isEmpty())
        return QStringLiteral("SUM(%1)").arg(value);
    QStringList marks;
    for (const QString& v : t.whenValues) {
        marks.append(QStringLiteral("?"));
        params->append(v);
    }
    const QString test = QStringLiteral("\"%1\" IN (%2)").arg(t.whenColumn, marks.join(QStringLiteral(", ")));
    // A NULL makes the IN test unknown and falls to ELSE: such a row counts under whenNot and does
    // not otherwise. contribution() has to decide the same way.
    return t.whenNot ? QStringLiteral("SUM(CASE WHEN %1 THEN 0 ELSE %2 END)").arg(test, value)
                     : QStringLiteral("SUM(CASE WHEN %1 THEN %2 ELSE 0 END)").arg(test, value);
}

QString currencyOf(const QVariant& v) {
    // NULL, empty and blank all become the empty key, and padding goes, so "TL " and "TL" are one
    // currency.
    return v.isNull() ? QString() : v.toString().trimmed();
}
} // namespace

// Starts over from the database: amounts and line counts are cleared first, so when summarize()
// returns false a total is left empty, not stale. pendingStarted() at the end puts the edit in
// progress back on top.
void DataGrid::refreshTotals() {
    m_pendingBase.clear();
    m_pendingBaseCurrency.clear();
    for (Total& t : m_totals) {
        t.stored.clear();
        t.pending.clear();
        t.storedLines.clear();
        t.pendingLines.clear();
    }
    if (m_totals.isEmpty()) {
        updateFooter();
        return;
    }
    // The totals without a currency in one statement; one statement per currency column.
    QStringList plain;
    db::Params plainParams;
    QList<int> plainTotals;
    for (int i = 0; i < m_totals.size(); ++i) {
        const FooterTotal& d = m_totals.at(i).declared;
        if (!d.currencyColumn.isEmpty()) {
            db::Params params;
            // Gives rows of currency, amount and number of lines. The line count ignores the
            // total's condition; sums() uses it to decide which currencies have lines at all.
            const QString sql = QStringLiteral("\"%1\", ").arg(d.currencyColumn) + totalSql(d, &params) +
                                QStringLiteral(", COUNT(*)");
            QList<db::Row> rows;
            if (m_dataset.summarize(sql, params, QStringLiteral("\"%1\"").arg(d.currencyColumn), &rows))
                for (const db::Row& r : rows) {
                    // Added, not assigned: groups the database keeps apart, such as NULL and a
                    // blank text, can share a key after currencyOf().
                    m_totals[i].stored[currencyOf(r.value(0))] += r.value(1).toDouble();
                    m_totals[i].storedLines[currencyOf(r.value(0))] += r.value(2).toLongLong();
                }
            continue;
        }
        plain.append(totalSql(d, &plainParams));
        // Remembers which total each result column belongs to. If totals 0 and 2 have no currency
        // column and total 1 has one, this holds {0, 2}, and column 1 of the result goes to total
        // 2.
        plainTotals.append(i);
    }
    if (!plain.isEmpty()) {
        QList<db::Row> rows;
        if (m_dataset.summarize(plain.join(QStringLiteral(", ")), plainParams, {}, &rows) && !rows.isEmpty())
            for (int k = 0; k < plainTotals.size(); ++k)
                m_totals[plainTotals.at(k)].stored.insert(QString(), rows.first().value(k).toDouble());
    }
    pendingStarted();
}

// What the dataset's current row adds to a total: one entry, or none when the condition excludes
// it. This repeats the rules of totalSql() in C++ and must stay in step with them, or the footer
// would jump when the saved row is read back.
QMap<QString, double> DataGrid::contribution(const Total& t, const Dataset& d) {
    const FooterTotal& f = t.declared;
    QMap<QString, double> out;
    if (!f.whenColumn.isEmpty()) {
        const QVariant v = d.value(f.whenColumn);
        const bool listed = !v.isNull() && f.whenValues.contains(v.toString());
        if (listed == f.whenNot)
            return out;
    }
    const QString currency = f.currencyColumn.isEmpty() ? QString() : currencyOf(d.value(f.currencyColumn));
    out.insert(currency, f.summary == Summary::Count ? 1.0 : d.value(f.column).toDouble());
    return out;
}

QString DataGrid::currencyOfRow(const Total& t, const Dataset& d) {
    if (t.declared.currencyColumn.isEmpty()) // a total in one currency
        return {};
    return currencyOf(d.value(t.declared.currencyColumn));
}

// Runs on each state change and at the end of refreshTotals(). Both base lists are parallel to
// m_totals in the Edit state and empty otherwise; pendingChanged() tells by their size whether
// there is something to subtract.
void DataGrid::pendingStarted() {
    // What the row held when its edit began; a new row held nothing.
    m_pendingBase.clear();
    m_pendingBaseCurrency.clear();
    if (m_dataset.state() == Dataset::State::Edit)
        for (const Total& t : m_totals) {
            m_pendingBase.append(contribution(t, m_dataset));
            m_pendingBaseCurrency.append(currencyOfRow(t, m_dataset));
        }
    pendingChanged();
}

// Recomputes the correction from nothing on each call, so repeated signals do not add up. A row
// edited from 100 to 150 TL gives TL 150 - 100 = +50. If a row of 100 goes from TL to USD, pending
// holds USD +100 and TL -100, and pendingLines holds USD +1 and TL -1. A new row has no base and
// adds its full value. Once editing ends the corrections are empty.
void DataGrid::pendingChanged() {
    const bool editing = m_dataset.isEditing();
    for (int i = 0; i < m_totals.size(); ++i) {
        Total& t = m_totals[i];
        t.pending.clear();
        t.pendingLines.clear();
        if (!editing)
            continue;
        if (!t.declared.currencyColumn.isEmpty()) {
            // The row counts under its currency now instead of the one it had.
            t.pendingLines[currencyOfRow(t, m_dataset)] += 1;
            if (m_dataset.state() == Dataset::State::Edit && i < m_pendingBaseCurrency.size())
                t.pendingLines[m_pendingBaseCurrency.at(i)] -= 1;
        }
        // Counting rows: only a new row changes the count.
        if (t.declared.summary == Summary::Count && t.declared.whenColumn.isEmpty() &&
            m_dataset.state() == Dataset::State::Edit)
            continue;
        const QMap<QString, double> now = contribution(t, m_dataset);
        for (auto it = now.begin(); it != now.end(); ++it)
            t.pending[it.key()] += it.value();
        if (i < m_pendingBase.size()) {
            const QMap<QString, double>& was = m_pendingBase.at(i);
            for (auto it = was.begin(); it != was.end(); ++it)
                t.pending[it.key()] -= it.value();
        }
    }
    updateFooter();
}

// Two passes, so a column name wins over an equal caption of an earlier total. A total without a
// column can be found by its caption alone.
const DataGrid::Total* DataGrid::findTotal(const QString& columnOrCaption) const {
    for (const Total& t : m_totals)
        if (t.declared.column == columnOrCaption && !t.declared.column.isEmpty())
            return &t;
    for (const Total& t : m_totals)
        if (t.declared.caption == columnOrCaption)
            return &t;
    return nullptr;
}

// Stored amounts plus the pending correction. Example: the only line, TL 100, is being changed to
// USD. The amounts become TL 0 and USD 100, the lines TL 0 and USD 1, so TL is removed and USD
// stays.
QMap<QString, double> DataGrid::sums(const Total& t) {
    QMap<QString, double> out = t.stored;
    for (auto it = t.pending.begin(); it != t.pending.end(); ++it)
        out[it.key()] += it.value();
    if (t.declared.currencyColumn.isEmpty())
        return out;
    // One amount per currency that lines have, as the database's grouping gives: a currency the
    // edited row left (its last line) goes, one it brought comes, with nothing summed in it yet.
    QMap<QString, qint64> lines = t.storedLines;
    for (auto it = t.pendingLines.begin(); it != t.pendingLines.end(); ++it)
        lines[it.key()] += it.value();
    // Decided by lines, not by amount: a currency whose amounts cancel out to 0 stays while it has
    // a line.
    for (auto it = out.begin(); it != out.end();)
        it = lines.value(it.key()) > 0 ? std::next(it) : out.erase(it);
    for (auto it = lines.begin(); it != lines.end(); ++it)
        if (it.value() > 0 && !out.contains(it.key()))
            out.insert(it.key(), 0.0);
    return out;
}

QMap<QString, double> DataGrid::summaryByCurrency(const QString& columnOrCaption) const {
    const Total* t = findTotal(columnOrCaption);
    return t ? sums(*t) : QMap<QString, double>();
}

// Gives an invalid value in two cases: no such total, and amounts in more than one currency.
QVariant DataGrid::summaryValue(const QString& column) const {
    const Total* t = findTotal(column);
    return t ? value(t) : QVariant();
}

// One number for the total, or none. {TL 400, USD 0} drops USD and gives 400; {TL 400, USD 50}
// gives no value; {TL 0, USD 0} drops the first, keeps the last and gives 0. A count comes back as
// a whole number, other sums as double.
QVariant DataGrid::value(const Total* t) {
    QMap<QString, double> byCurrency = sums(*t);
    if (!t->declared.currencyColumn.isEmpty()) {
        // Lines of a currency that add up to nothing (a new line's) are no other currency.
        for (auto it = byCurrency.begin(); it != byCurrency.end();)
            it = it.value() == 0 && byCurrency.size() > 1 ? byCurrency.erase(it) : std::next(it);
        if (byCurrency.size() > 1)
            return {}; // amounts of different currencies do not add up
    }
    double sum = 0;
    for (double v : std::as_const(byCurrency))
        sum += v;
    if (t->declared.summary == Summary::Count)
        return qlonglong(std::llround(sum));
    return sum;
}

QString DataGrid::footerText() const {
    return m_footer->text();
}

namespace {
// One currency's amount in the cells' own form; the plain number for lines without a currency.
QString amountIn(double amount, const QString& currency, Format format) {
    return format == Format::Money ? formatMoney(amount, currency) : formatValue(amount, Format::Number);
}
} // namespace

void DataGrid::updateFooter() {
    QStringList parts;
    for (const Total& t : m_totals) {
        const FooterTotal& d = t.declared;
        QString shown;
        if (d.summary == Summary::Count) {
            shown = formatValue(value(&t), Format::Number);
        } else if (d.currencyColumn.isEmpty()) {
            shown = formatValue(value(&t), d.format);
        } else {
            // Several currencies are listed side by side. TL appears even at 0 while it has a
            // line; another currency at 0 is dropped unless it is the only one. So {EUR 0, TL 400,
            // USD 50} shows TL, then USD, and {EUR 0, USD 0} falls back to a zero without a
            // currency. The map's key order gives the order by name.
            const QMap<QString, double> sums = DataGrid::sums(t);
            QStringList amounts;
            // TL first, then the other currencies by name.
            if (sums.contains(QStringLiteral("TL")))
                amounts.append(amountIn(sums.value(QStringLiteral("TL")), QStringLiteral("TL"), d.format));
            for (auto it = sums.begin(); it != sums.end(); ++it)
                if (it.key() != QLatin1String("TL") && (it.value() != 0 || sums.size() == 1))
                    amounts.append(amountIn(it.value(), it.key(), d.format));
            shown = amounts.isEmpty() ? formatValue(0.0, d.format) : amounts.join(QStringLiteral("  "));
        }
        parts.append(d.caption + QStringLiteral(": ") + shown);
    }
    m_footer->setText(parts.join(QStringLiteral("     ")));
}

// viewRow counts rows as shown, after sorting. An unknown column gives an empty text, just as an
// empty cell may.
QString DataGrid::cellText(int viewRow, const QString& column) const {
    const QList<GridColumn>& cols = m_model->gridColumns();
    for (int i = 0; i < cols.size(); ++i)
        if (cols.at(i).column == column)
            return m_proxy->index(viewRow, i).data(Qt::DisplayRole).toString();
    return {};
}

// Asks for the file, has it written and reports the number of rows; true only when the export says
// it was written. Cancelling the question returns false without a message.
bool DataGrid::exportList(ExportFormat format) {
    Messages& messages = m_dataset.messages();
    const QString name = m_exportName.isEmpty() ? window()->windowTitle() : m_exportName;
    const QString proposed = proposedExportPath(name, format);
    const bool xlsx = format == ExportFormat::Xlsx;
    QString path =
        messages.askFile({FileQuestion::Kind::Save, xlsx ? m_exportXlsx->text() : m_exportCsv->text(),
                          proposed, xlsx ? QStringLiteral("Excel (*.xlsx)") : QStringLiteral("CSV (*.csv)")});
    if (path.isEmpty())
        return false;
    const QString extension = xlsx ? QStringLiteral(".xlsx") : QStringLiteral(".csv");
    // A name typed without the extension gets it: "list" becomes "list.xlsx", while "list.XLSX"
    // stays as it is.
    if (!path.endsWith(extension, Qt::CaseInsensitive))
        path += extension;
    const ExportResult result =
        runExport(window(), messages, m_dataset.database(), exportQuery(*this), format, path);
    if (!result.written)
        return false;
    // Both values go into one arg() call, so a "%1" inside the path is not replaced. The Turkish
    // locale groups the digits, 1234 as 1.234.
    messages.information(QStringLiteral("Listenin %1 satırı dosyaya aktarıldı:\n%2")
                             .arg(QLocale(QLocale::Turkish, QLocale::Turkey).toString(result.rows), path));
    return true;
}

} // namespace ui
