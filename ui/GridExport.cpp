/*
 * Turns what a grid shows into an export and runs it. exportQuery reads the header's sections and
 * builds a list statement, a count statement and the column descriptions, whose positions match
 * the list statement's select list. runExport hands such a query to writeList inside a job on
 * another thread and sorts the ending into not run, cancelled, failed or written. The query is
 * finished before the job starts, so the job's work needs no widget.
 */
#include "ui/GridExport.h"

#include "session/Messages.h"
#include "ui/DataGrid.h"
#include "ui/Dataset.h"
#include "ui/Job.h"
#include "ui/TextRules.h"

#include <QDir>
#include <QHeaderView>
#include <QStandardPaths>
#include <QTableView>

namespace ui {

namespace {
QString quoted(const QString& identifier) {
    return QLatin1Char('"') + identifier + QLatin1Char('"');
}
} // namespace

ExportQuery exportQuery(const DataGrid& grid) {
    const Dataset& dataset = grid.dataset();
    const QList<GridColumn>& columns = grid.gridModel()->gridColumns();
    const QHeaderView* header = grid.view()->horizontalHeader();
    ExportQuery q;
    QStringList select;
    QStringList currencies; // columns read after the shown ones
    QList<int> currencyOf;  // per exported column: index into currencies, -1 for none
    // Visual positions are walked and mapped to logical ones, so columns the user has moved come
    // out in their new order; hidden ones are left out.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical < 0 || logical >= columns.size() || header->isSectionHidden(logical))
            continue;
        const GridColumn& c = columns.at(logical);
        select.append(quoted(c.column));
        q.columns.append({c.caption.isEmpty() ? c.column : c.caption, c.format});
        int currency = -1;
        // Amounts that share a currency column share one entry, so that column is read once.
        if (c.format == Format::Money && !c.currencyColumn.isEmpty()) {
            currency = int(currencies.indexOf(c.currencyColumn));
            if (currency < 0) {
                currency = int(currencies.size());
                currencies.append(c.currencyColumn);
            }
        }
        currencyOf.append(currency);
    }
    // Only now is the number of shown columns final, so the currency positions can be fixed: with
    // 5 shown columns, the first currency column is read at index 5.
    for (int i = 0; i < q.columns.size(); ++i)
        if (currencyOf.at(i) >= 0)
            q.columns[i].currency = int(select.size()) + currencyOf.at(i);
    for (const QString& c : std::as_const(currencies))
        select.append(quoted(c));
    // With every column hidden the statement still needs something to select.
    if (select.isEmpty())
        select.append(QStringLiteral("1"));

    q.sql = dataset.summarySql(select.join(QStringLiteral(", ")), {}, &q.params);
    q.countSql = dataset.summarySql(QStringLiteral("COUNT(*)"), {}, &q.countParams);
    // The order shown: a clicked caption first (the view sorts by the raw values, as the database
    // does), then the dataset's own order.
    QStringList order;
    // The sort section is a logical index, so it picks from columns directly and also works for a
    // hidden column.
    const int sorted = header->sortIndicatorSection();
    if (sorted >= 0 && sorted < columns.size())
        order.append(quoted(columns.at(sorted).column) + (header->sortIndicatorOrder() == Qt::DescendingOrder
                                                              ? QStringLiteral(" DESC")
                                                              : QStringLiteral(" ASC")));
    if (const QString own = dataset.summaryOrder(); !own.isEmpty())
        order.append(own);
    if (!order.isEmpty())
        q.sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    return q;
}

ExportResult runExport(QWidget* parent, Messages& messages, const QSqlDatabase& session,
                       const ExportQuery& query, ExportFormat format, const QString& path) {
    ExportResult result;
    const Job job{format == ExportFormat::Xlsx ? QStringLiteral("Liste Excel dosyasına aktarılıyor...")
                                               : QStringLiteral("Liste CSV dosyasına aktarılıyor...")};
    const JobEnd end = runJob(parent, messages, session, job, [&](db::Worker::Control& c) {
        result = writeList(c.database(), query, format, path,
                           [&](qint64 rows, qint64 all) { return c.report({}, rows, all); });
    });
    if (!end.ran) {
        result.error = end.error; // said already
        return result;
    }
    // A cancel that came after the file was in place does not count: the result stays written.
    if ((end.cancelled || end.sessionEnded) && !result.written) {
        // Also a statement the cancel ended, which fails with the server's words.
        result.cancelled = true;
        result.error.clear();
        return result;
    }
    if (!result.written)
        messages.error(result.error);
    return result;
}

QString proposedExportPath(const QString& name, ExportFormat format) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Without a known documents folder the home folder is proposed instead.
    if (folder.isEmpty())
        folder = QDir::homePath();
    return QDir(folder).filePath(
        fileNameFor(name, QStringLiteral("liste"),
                    format == ExportFormat::Xlsx ? QStringLiteral(".xlsx") : QStringLiteral(".csv")));
}

} // namespace ui
