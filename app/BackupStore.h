#pragma once
#include "db/Backup.h"
#include "db/UnitOfWork.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <optional>

// The log of the backups made of this database (LAV_YEDEK): one row per backup, with the rows per
// table it held, its file's fingerprint and its verification. The log lives in the database, so
// every workstation of a shared database sees the same list and the same last sound backup.
namespace backupStore {

struct BackupEntry {
    qint64 id = 0;  // SIRA; 0 for a file found in the folder that the log does not know
    QString file;   // local path, or "host:/path" on the server's machine
    QDateTime made; // the moment of the backup
    qint64 size = -1;
    QByteArray sha256;
    db::TableCounts counts;
    bool automatic = false;
    QString workstation;
    std::optional<bool> verified; // empty until a verification ran
    QDateTime verifiedAt;
    QString note; // the verification's summary
};

// Adds the row of a backup just made; *id receives its SIRA.
db::Outcome recordBackup(QSqlDatabase db, const db::BackupResult& backup, const QDateTime& made,
                         bool automatic, const QString& workstation, qint64* id);
db::Outcome recordVerification(QSqlDatabase db, qint64 id, const db::VerifyResult& result,
                               const QDateTime& at);
// Marks the rows of files the rotation removed.
db::Outcome markRemoved(QSqlDatabase db, const QStringList& files, const QDateTime& at);

// The backups whose files were not removed by the rotation, newest first.
db::Outcome readBackups(QSqlDatabase db, QList<BackupEntry>& out);
// The moment of the newest backup that passed its verification; invalid when there is none.
db::Outcome lastSoundBackup(QSqlDatabase db, QDateTime* made);

// The log's entries and the backup files of a folder together, newest first: a file the log does
// not know (the log went with a lost database, a file copied in) is listed without its counts. On
// the server's own machine host names the server, and the folder's files are named "host:/path" as
// the server's backups are.
QList<BackupEntry> withFolder(QList<BackupEntry> logged, const QList<db::BackupFileInfo>& files,
                              const QString& host = {});

// What the main window says about the last sound backup; *warn when it is older than warnDays
// days (or there is none) and the text is to be shown in red.
QString statusText(const QDateTime& lastSound, const QDateTime& now, int warnDays, bool* warn);

} // namespace backupStore
