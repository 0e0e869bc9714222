#pragma once
#include "app/BackupStore.h"
#include "db/Backup.h"

#include <QSqlDatabase>
#include <optional>

class Settings;

// The backup work as the screens and the automatic backup run it, without widgets: each step
// through the engine (db/Backup) and the log (backupStore), on whatever thread the caller runs it.
namespace backupJob {

// Where this installation's backups go and from where they are restored.
struct BackupPlace {
    bool onServer = false;
    QString host;           // the server ("10.0.0.5/3050"); empty on the embedded engine
    QString folder;         // a local folder, or the folder of the server's machine
    QString scratchFolder;  // where a verification restores its trial copy
    QString databaseFolder; // beside the database: where a restore puts its new file
    // This machine holds the file (the embedded engine) or is the server itself: the automatic
    // backups run here, and here the folder can be listed and its old backups removed.
    bool holdsData = false;
    QString description() const; // in Turkish, for the screen
};
BackupPlace backupPlace(const Settings& settings, const QString& databasePath);

// True when host ("name", "address" or "address/port") names this machine; decided without a name
// lookup (loopback, this machine's own addresses and host name).
bool isThisMachine(const QString& host);

struct BackupReport {
    db::BackupResult backup;
    db::Outcome logged;                           // the log row of the backup
    std::optional<db::VerifyResult> verification; // empty when it did not run (cancelled first)
    db::Rotation rotation;
};

struct BackupOrder {
    QString folder; // where this backup goes (the place's own folder, or one chosen for it)
    bool automatic = false;
    int keep = 0; // backups the place's folder keeps after this one; 0: no rotation
    QString workstation;
    QDateTime stamp;
};

// Makes a backup, logs it, verifies it and logs the verdict; then, when order.keep is set, keeps the
// newest backups of the folder and marks the removed ones in the log. log is a connection of the
// caller's thread to the database being backed up.
BackupReport makeBackup(QSqlDatabase log, const QString& databasePath, const BackupPlace& place,
                        const db::ServiceLogin& login, const BackupOrder& order,
                        const db::BackupProgress& progress);

// Verifies a listed backup against what its log row holds, and logs the verdict when it has a row.
db::VerifyResult verifyEntry(QSqlDatabase log, const BackupPlace& place,
                             const backupStore::BackupEntry& entry, const db::ServiceLogin& login,
                             const db::BackupProgress& progress);

// The new file a restore of the backup makes beside the database: "LAVKOOP-yedekten-….GDB".
QString restoreTarget(const BackupPlace& place, const backupStore::BackupEntry& entry);

// The listed backups: the log's, plus the files of the folder where this machine can list it.
db::Outcome listBackups(QSqlDatabase log, const BackupPlace& place, QList<backupStore::BackupEntry>& out);

} // namespace backupJob
