#pragma once
#include "db/UnitOfWork.h"
#include "ui/Formats.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <functional>

namespace ui {

enum class ExportFormat {
    Xlsx, // "Excel'e Aktar"
    Csv,  // "CSV'ye Aktar"
};

// One column of an exported list: its caption and how its values are written.
struct ExportColumn {
    QString caption;
    Format format = Format::Auto;
    int currency = -1; // Money: where the row holds its currency ("PARABIRIMI"); -1: every row in TL
};

// What an export reads: a forward-only statement over every row of a list in the list's order,
// whose first columns are the exported ones (currency columns may follow), and the statement that
// counts those rows. Identifiers come from code; every value is in the parameters.
struct ExportQuery {
    QString sql;
    db::Params params = {};
    QString countSql = {};
    db::Params countParams = {};
    QList<ExportColumn> columns = {};
    // When given, each row read becomes the rows it returns, at least one (a row holding a list of
    // values that the sheet shows one per line); countSql then counts the rows read.
    std::function<QList<db::Row>(const db::Row&)> expand = {};
};

// The text of a CSV cell, as a Turkish spreadsheet reads it back: numbers with the decimal comma and
// without grouping (amounts with two decimals, without their currency: "1234,56"), dates dd.MM.yyyy,
// a ticked box "Evet" and a cleared one "Hayır", texts as stored. A text that a spreadsheet would
// take for a formula (starting with = + - @, a tab or a carriage return) gets an apostrophe before
// it, so that opening the file never runs what someone typed into a field.
QString csvCell(const QVariant& value, Format format);

// The line of a CSV file for its cells: separated by ';', a cell that holds ';', a quote or a line
// break in quotes (its quotes doubled), ended by CR LF.
QByteArray csvLine(const QStringList& cells);

// The most rows an XLSX sheet takes under its caption row.
inline constexpr qint64 kXlsxMaxRows = 1048575;
// Rows read and written at a time.
inline constexpr int kExportPageRows = 1000;

struct ExportResult {
    bool written = false;
    bool cancelled = false;
    qint64 rows = 0;
    QString error; // why nothing was written, unless cancelled
};

// Told the rows written of all rows, on the thread that writes; returning false stops the work.
using ExportProgress = std::function<bool(qint64 done, qint64 total)>;

// Writes every row of query to path as a spreadsheet: XLSX (a caption row, then amounts, numbers
// and dates as typed cells with Turkish cell formats: "#,##0.00 \"TL\"", "dd.mm.yyyy") or CSV (UTF-8
// with a byte order mark, ';' separated, see csvCell). The rows are counted and read in one
// read-only unit of work, one snapshot, forward-only and kExportPageRows at a time, so neither memory
// nor a page's cost grows with the list and no row is missed or repeated while other workstations
// change it. The file is written beside path under a temporary name and takes its place only when
// complete: a failure or a cancel leaves what was there, and no partial file.
ExportResult writeList(QSqlDatabase db, const ExportQuery& query, ExportFormat format, const QString& path,
                       const ExportProgress& progress = {});

} // namespace ui
