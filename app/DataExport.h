#pragma once
#include "db/Backup.h"
#include "db/UnitOfWork.h"

#include <QDateTime>
#include <QMap>
#include <QSqlDatabase>

// "Tüm Verileri Dışa Aktar": every table of the database, as the owner can take it elsewhere.
//
// Into a new folder "LAVKOOP-Tum-Veriler-yyyy-MM-dd-HHmm": csv/<TABLE>.csv for each table (UTF-8
// with a byte-order mark, ';' between fields, a header row, CR LF), one workbook LAVKOOP.xlsx with
// a sheet per table, the binary blob columns (pictures) as files resimler/<TABLE>-<COLUMN>-<key>
// named by table and key, and a Turkish README.txt that says what each file holds. Every table is
// read in one snapshot, so the files agree with each other. While the work runs the folder is
// named "…-TAMAMLANMADI" and holds TAMAMLANMADI.txt; only a finished export takes its own name and
// loses that file, so an interrupted one says what it is.
//
// The folder is its owner's only (mode 0700), as the backups are. Passwords are left out (their columns stay,
// empty): user and practitioner passwords or their hashes, the institution's mail password, the SMS account's
// and the customers' web passwords.
namespace dataExport {

struct ExportReport {
    db::Outcome outcome;
    bool canceled = false;
    QString folder;             // the folder written (finished or not)
    QMap<QString, qint64> rows; // rows written per table
    int pictures = 0;           // blob files written
};

// Writes the export of the database db into a new folder under parent. progress is told the
// rows done of all rows; false from it cancels.
ExportReport exportAll(QSqlDatabase db, const QString& parent, const QDateTime& stamp,
                       const db::BackupProgress& progress = {});

} // namespace dataExport
