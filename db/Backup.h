#pragma once
#include "db/Services.h"

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

// Backups of the open database through the services API, their restore and their verification.
//
// On the embedded engine (a local path) the backup is written by the engine in this process into a
// pipe and compressed here into "LAVKOOP-yyyy-MM-dd-HHmm.fbk.gz" (gzip), under a hidden temporary
// name that is renamed only when the file is complete and on disk; a cancel or a failure removes
// it. On a server ("host:/path") the server writes "LAVKOOP-yyyy-MM-dd-HHmm.fbk" into a folder of
// its own machine (the engine offers no compression there); when that backup fails or is cancelled
// the engine removes its file. Either way the database stays in use, and the backup holds the one
// snapshot the engine read, with the number of rows it wrote for each table.
namespace db {

// Rows per table, by table name.
using TableCounts = QMap<QString, qint64>;
QString countsText(const TableCounts& counts); // "TABLE=rows" lines, for keeping in the log
TableCounts countsFromText(const QString& text);

// Told how the work goes (a Turkish line; value of maximum, maximum 0 when unknown); false asks it
// to stop. Called on the thread that runs the work.
using BackupProgress = std::function<bool(const QString& text, qint64 value, qint64 maximum)>;

// Backup file names: "LAVKOOP-2024-05-01-1430.fbk.gz", a second one of the same minute "-2", ….
QString backupFileName(const QDateTime& stamp, bool compressed, int serial = 1);
// The moment a backup's name gives, invalid for a name that is not a backup's.
QDateTime backupStamp(const QString& fileName);

struct BackupFileInfo {
    QString path;
    QDateTime stamp;
    qint64 size = 0;
};
// The backups in a local folder by their names, newest first.
QList<BackupFileInfo> backupsInFolder(const QString& folder);

struct Rotation {
    QStringList removed;
    QStringList failed; // could not be removed (no permission)
};
// Keeps the newest keep backups of a local folder and removes the older ones; a file named in
// alsoKeep (the newest backup that passed its verification) stays however old it is, so that a run
// of damaged backups never rotates the last sound one away.
Rotation keepNewestBackups(const QString& folder, int keep, const QStringList& alsoKeep = {});

struct BackupRequest {
    QString database; // the path the program is connected to ("host:/path" on a server)
    QString folder;   // where the file goes: a local folder, or a folder of the server's machine
    QDateTime stamp;  // the moment the name carries
    ServiceLogin login;
};

struct BackupResult {
    bool ok = false;
    bool canceled = false;
    QString error;      // Turkish, with the engine's text
    QString file;       // the finished file: a local path, or "host:/path" on the server's machine
    qint64 size = -1;   // bytes; -1 when the file is on a server
    QByteArray sha256;  // hex of the file's bytes; empty when the file is on a server
    TableCounts counts; // the rows the backup holds, per table
};

// Makes one backup. A local folder is created when missing; a file of the same name is never
// replaced (the next serial is taken).
BackupResult backupDatabase(const BackupRequest& request, const BackupProgress& progress = {});

struct RestoreResult {
    bool ok = false;
    bool canceled = false;
    bool targetExisted = false; // a file is already at the target: nothing was touched
    bool damaged = false;       // the backup is cut short, altered or no backup at all
    QString error;              // Turkish
};

// Restores the backup file into a new database at target, never over an existing file. A local
// backup (compressed or the engine's own plain file) is restored by the engine in this process
// under a hidden name beside the target and renamed once complete; a backup on a server
// ("host:/file.fbk") is restored by that server into target on the same machine ("host:/path"),
// which the engine cannot stop: a cancel waits for it and then removes the file. A failed or
// cancelled restore leaves no file at the target.
RestoreResult restoreBackup(const QString& backupFile, const QString& target, const ServiceLogin& login,
                            const BackupProgress& progress = {});

struct VerifyRequest {
    QString backupFile;    // a local path, or "host:/file.fbk"
    TableCounts expected;  // the rows the backup held when it was made; empty when unknown
    QByteArray sha256;     // the file's fingerprint when it was made; empty when unknown
    QString scratchFolder; // where the trial restore goes: a local folder, or one of the server's
    ServiceLogin login;
};

struct VerifyResult {
    bool ok = false;
    bool canceled = false;
    QString summary;      // one Turkish line for the backup list
    QStringList problems; // each fault found, in Turkish
    TableCounts restored; // the rows the trial restore holds
};

// Restores the backup into a scratch file, runs the engine's validation on it and compares its
// rows per table with expected (and the file with its fingerprint); the scratch file is removed.
VerifyResult verifyBackup(const VerifyRequest& request, const BackupProgress& progress = {});

// Rows per table of the database at path (user tables, in name order).
bool countRows(const QString& path, const ServiceLogin& login, TableCounts* counts, QString* error,
               const std::function<bool()>& stillWanted = {});

} // namespace db
