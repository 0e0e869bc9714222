#include "app/BackupJob.h"

#include "db/Connection.h"
#include "session/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QSysInfo>

namespace backupJob {

namespace {
// The folder part of a path on the server's machine, whichever separator it uses.
QString folderOf(const QString& file) {
    const qsizetype slash = std::max(file.lastIndexOf(QLatin1Char('/')), file.lastIndexOf(QLatin1Char('\\')));
    return slash <= 0 ? file.left(slash + 1) : file.left(slash);
}
} // namespace

QString BackupPlace::description() const {
    if (!onServer)
        return QStringLiteral("Yedekler bu bilgisayarda şu klasöre alınır: %1").arg(folder);
    return QStringLiteral("Yedekler sunucuda (%1) alınır, dosyalar sunucunun şu klasörüne yazılır: %2")
        .arg(host, folder);
}

bool isThisMachine(const QString& host) {
    const QString name = host.section(QLatin1Char('/'), 0, 0).trimmed();
    if (name.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
        name.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(name);
    if (address.isNull())
        return false;
    if (address.isLoopback())
        return true;
    const QList<QHostAddress> own = QNetworkInterface::allAddresses();
    return std::any_of(own.cbegin(), own.cend(), [&](const QHostAddress& a) { return a.isEqual(address); });
}

BackupPlace backupPlace(const Settings& settings, const QString& databasePath) {
    BackupPlace place;
    const db::ServicePath where = db::servicePathFor(databasePath);
    if (!db::isRemotePath(databasePath)) {
        place.folder = settings.backupFolder();
        place.databaseFolder = QFileInfo(databasePath).absolutePath();
        place.scratchFolder = place.databaseFolder;
        place.holdsData = true;
        return place;
    }
    place.onServer = true;
    place.host = where.host;
    place.databaseFolder = folderOf(where.file);
    place.folder =
        settings.serverBackupFolder().isEmpty() ? place.databaseFolder : settings.serverBackupFolder();
    place.scratchFolder = place.folder;
    place.holdsData = isThisMachine(where.host);
    return place;
}

BackupReport makeBackup(QSqlDatabase log, const QString& databasePath, const BackupPlace& place,
                        const db::ServiceLogin& login, const BackupOrder& order,
                        const db::BackupProgress& progress) {
    BackupReport report;
    report.backup = db::backupDatabase({databasePath, order.folder, order.stamp, login}, progress);
    if (!report.backup.ok)
        return report;
    qint64 id = 0;
    report.logged =
        backupStore::recordBackup(log, report.backup, order.stamp, order.automatic, order.workstation, &id);
    backupStore::BackupEntry entry;
    entry.id = report.logged ? id : 0;
    entry.file = report.backup.file;
    entry.sha256 = report.backup.sha256;
    entry.counts = report.backup.counts;
    db::VerifyResult verdict = verifyEntry(log, place, entry, login, progress);
    if (!verdict.canceled)
        report.verification = verdict;
    if (order.keep > 0 && (!place.onServer || place.holdsData)) {
        // On the server's own machine its folder is a folder of this machine too.
        QStringList sound;
        QList<backupStore::BackupEntry> logged;
        if (backupStore::readBackups(log, logged))
            for (const backupStore::BackupEntry& e : logged)
                if (e.verified.value_or(false)) {
                    // The log names a server's file "host:/path"; the folder lists it as a path.
                    const qsizetype colon = place.onServer ? e.file.indexOf(QLatin1Char(':')) : -1;
                    sound << (colon >= 0 ? e.file.mid(colon + 1) : e.file);
                    break; // newest first: the newest sound one
                }
        report.rotation = db::keepNewestBackups(order.folder, order.keep, sound);
        QStringList removed = report.rotation.removed;
        if (place.onServer)
            for (QString& f : removed)
                f = place.host + QLatin1Char(':') + f;
        [[maybe_unused]] const db::Outcome marked =
            backupStore::markRemoved(log, removed, QDateTime::currentDateTime()); // a stale row stays listed
    }
    return report;
}

db::VerifyResult verifyEntry(QSqlDatabase log, const BackupPlace& place,
                             const backupStore::BackupEntry& entry, const db::ServiceLogin& login,
                             const db::BackupProgress& progress) {
    db::VerifyRequest request;
    request.backupFile = entry.file;
    request.expected = entry.counts;
    request.sha256 = entry.sha256;
    request.scratchFolder = place.scratchFolder;
    request.login = login;
    db::VerifyResult result = db::verifyBackup(request, progress);
    if (!result.canceled && entry.id > 0) {
        const db::Outcome o =
            backupStore::recordVerification(log, entry.id, result, QDateTime::currentDateTime());
        if (!o)
            result.problems << QStringLiteral("Doğrulama sonucu kaydedilemedi: %1").arg(o.error);
    }
    return result;
}

QString restoreTarget(const BackupPlace& place, const backupStore::BackupEntry& entry) {
    QString base = QFileInfo(db::servicePathFor(entry.file).file).fileName();
    for (const QString& suffix : {QStringLiteral(".fbk.gz"), QStringLiteral(".fbk")})
        if (base.endsWith(suffix, Qt::CaseInsensitive)) {
            base.chop(suffix.size());
            break;
        }
    const QString prefix = QStringLiteral("LAVKOOP-");
    base = base.startsWith(prefix) ? prefix + QStringLiteral("yedekten-") + base.mid(prefix.size())
                                   : base + QStringLiteral("-yedekten");
    const QString file = place.databaseFolder + QLatin1Char('/') + base + QStringLiteral(".GDB");
    return place.onServer ? place.host + QLatin1Char(':') + file : file;
}

db::Outcome listBackups(QSqlDatabase log, const BackupPlace& place, QList<backupStore::BackupEntry>& out) {
    QList<backupStore::BackupEntry> logged;
    const db::Outcome o = backupStore::readBackups(log, logged);
    if (!o)
        return o;
    out = place.holdsData ? backupStore::withFolder(logged, db::backupsInFolder(place.folder),
                                                    place.onServer ? place.host : QString())
                          : logged;
    return o;
}

} // namespace backupJob
