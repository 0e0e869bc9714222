// Export of a list of every customer (the customer directory's columns, as a grid shows them) to
// XLSX and to CSV, against fetching the same rows with the same statement. One line per case. The
// database: see BenchDatabase.h.

#include "bench/BenchDatabase.h"
#include "bench/BenchLine.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/UnitOfWork.h"
#include "ui/BoxMessages.h"
#include "ui/DataGrid.h"
#include "ui/Dataset.h"
#include "ui/GridExport.h"
#include "ui/ListExport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cstdio>

namespace {

db::ConnectionSpec specFor(const QString& path) {
    return {path, QStringLiteral("SYSDBA"), QStringLiteral("masterkey")};
}

// Reads every row of the export's statement as the export does (one unit, forward-only, every
// value taken); the row count, -1 on an error.
qint64 fetch(QSqlDatabase database, const ui::ExportQuery& q) {
    qint64 rows = 0;
    const db::Outcome o = db::runUnit(database, [&](db::Work& w) {
        // The count itself is dropped; the statement runs so that its cost is part of the fetch
        // time too.
        w.scalar(q.countSql, q.countParams);
        QSqlQuery query = w.exec(q.sql, q.params);
        const int width = query.record().count();
        while (query.next()) {
            // A new row is built for each record and dropped at the end of the pass, so the time
            // includes taking the values over while memory holds one row at a time.
            db::Row row(width);
            for (int i = 0; i < width; ++i)
                row[i] = query.value(i);
            ++rows;
        }
        // next() returns false both after the last row and when a fetch fails. Without this check
        // a read that broke off halfway would pass for a shorter list.
        if (query.lastError().type() != QSqlError::NoError)
            throw db::failureFor(query.lastError());
    });
    if (!o) {
        std::fprintf(stderr, "fetch: %s\n", qPrintable(o.serverError));
        return -1;
    }
    return rows;
}

// Times up to the given number of runs and returns the fastest in milliseconds, which leaves out
// slower runs such as a first one on a cold cache. The first run that reports false ends the
// measurement with -1, whatever the earlier runs took.
double best(int runs, const std::function<bool()>& once) {
    double fastest = -1;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (!once())
            return -1;
        const double ms = timer.nsecsElapsed() / 1e6;
        // A negative value means that no run has been timed yet; a bare std::min would keep the -1
        // for good. Runs of 12, 9 and 10 ms leave 12, then 9, then 9.
        fastest = fastest < 0 ? ms : std::min(fastest, ms);
    }
    return fastest;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Holds the exported files as well; QTemporaryDir deletes them with itself when main returns.
    QTemporaryDir scratch;
    const QString path = prepareBenchDatabase(app, scratch, QStringLiteral("List export benchmark"));
    if (path.isEmpty())
        return 1;
    QString error;
    if (!db::openConnection(QStringLiteral("bench"), specFor(path), &error)) {
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(path), qPrintable(error));
        return 1;
    }
    {
        // This handle, the dataset and the grid live in an inner block so that they are gone
        // before closeConnection below: Qt expects no copy of a QSqlDatabase to be in use when its
        // connection is removed.
        const QSqlDatabase database = QSqlDatabase::database(QStringLiteral("bench"), false);
        ui::BoxMessages messages;
        ui::Dataset customers(
            database, messages,
            {.table = QStringLiteral("KART"),
             .keyColumn = QStringLiteral("SIRA"),
             .columns = {"CARIKODU", "PARSEL", "ADI", "SOYADI", "TCKIMLIKNO", "EVTEL", "EVCEP", "ISTEL",
                         "DOGUMTARIHI", "OZEL_KODU3", "EVIL", "EVILCE", "EVADRESI"},
             .orderBy = QStringLiteral("CARIKODU"),
             .pageSize = 200});
        using ui::Format;
        // The dataset is never opened here; grid and dataset serve to describe the list for
        // exportQuery. The grid is declared after the dataset it refers to, so it is destroyed
        // first.
        ui::DataGrid grid(customers,
                          {{.column = "CARIKODU", .caption = "Müşteri No", .format = Format::Number},
                           {.column = "PARSEL", .caption = "Kart No"},
                           {.column = "ADI", .caption = "Adı"},
                           {.column = "SOYADI", .caption = "Soyadı"},
                           {.column = "TCKIMLIKNO", .caption = "TC Kimlik No"},
                           {.column = "EVTEL", .caption = "Ev Tel"},
                           {.column = "EVCEP", .caption = "Cep Tel"},
                           {.column = "ISTEL", .caption = "İş Tel"},
                           {.column = "DOGUMTARIHI", .caption = "Doğum Tarihi", .format = Format::Date},
                           {.column = "OZEL_KODU3", .caption = "Üyelik Tipi"},
                           {.column = "EVIL", .caption = "İl"},
                           {.column = "EVILCE", .caption = "İlçe"},
                           {.column = "EVADRESI", .caption = "Adres"}});
        // Built once and handed to both fetch and writeList, so the two sides of each case run the
        // same SQL with the same parameters.
        const ui::ExportQuery query = ui::exportQuery(grid);
        qint64 rows = 0;
        // Must come before the exports: rows keeps the count of the last fetch, and exportTo
        // checks each file against it.
        const double fetchMs = best(3, [&] { return (rows = fetch(database, query)) >= 0; });
        const QString xlsx = scratch.filePath(QStringLiteral("musteriler.xlsx"));
        const QString csv = scratch.filePath(QStringLiteral("musteriler.csv"));
        // A run counts only if the file was written with as many rows as the fetch found, so an
        // incomplete export yields no timing.
        const auto exportTo = [&](ui::ExportFormat format, const QString& file) {
            const ui::ExportResult r = ui::writeList(database, query, format, file);
            if (!r.written)
                std::fprintf(stderr, "export: %s\n", qPrintable(r.error));
            return r.written && r.rows == rows;
        };
        const double xlsxMs = best(3, [&] { return exportTo(ui::ExportFormat::Xlsx, xlsx); });
        const double csvMs = best(3, [&] { return exportTo(ui::ExportFormat::Csv, csv); });
        const std::string what =
            QStringLiteral("%1 customers, %2 columns").arg(rows).arg(query.columns.size()).toStdString();
        // The size is that of the file at this path after the last run, in whole KiB rounded down:
        // 2,000,000 bytes show as 1953.
        printCase(what + ", XLSX (" + std::to_string(QFileInfo(xlsx).size() / 1024) + " KiB)", "export",
                  xlsxMs, "fetch", fetchMs);
        printCase(what + ", CSV (" + std::to_string(QFileInfo(csv).size() / 1024) + " KiB)", "export", csvMs,
                  "fetch", fetchMs);
    }
    db::closeConnection(QStringLiteral("bench"));
    return 0;
}
