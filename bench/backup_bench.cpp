#include "BenchDatabase.h"
#include "BenchLine.h"
#include "app/DataExport.h"
#include "db/Backup.h"
#include "db/Connection.h"
#include "db/UnitOfWork.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>

// Backups on a seeded database (bench.sh gives the one with 100,000 customers and 1,000,000
// lines), each beside what the engine's own tool does with the same file in the same run: "Yedek
// Al" (backup through the services API, compressed here) against gbak -b, "Yedekten Dön" against
// gbak -c, the verification (trial restore, validation, counts) against gbak -c, and the full
// export against reading every row of every table.
namespace {

const db::ServiceLogin kLogin{QStringLiteral("SYSDBA"), QStringLiteral("masterkey")};

double msSince(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

bool gbak(const QStringList& args, double* ms) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("gbak"));
    if (program.isEmpty()) {
        std::fprintf(stderr, "gbak not found\n");
        return false;
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    p.start(program,
            QStringList{QStringLiteral("-user"), kLogin.user, QStringLiteral("-password"), kLogin.password} +
                args);
    if (!p.waitForFinished(-1) || p.exitCode() != 0) {
        std::fprintf(stderr, "gbak %s failed\n", qPrintable(args.join(QLatin1Char(' '))));
        return false;
    }
    *ms = msSince(t);
    return true;
}

// Reads the whole file once, so that both sides of the first case find it in the page cache.
void warm(const QString& path) {
    QFile f(path);
    if (f.open(QIODevice::ReadOnly))
        while (!f.read(8 << 20).isEmpty()) {
        }
}

// Every value of every row of every user table, in one transaction: what the export reads.
bool readEveryRow(const QString& path, qint64* rows, double* ms) {
    const QString name = QStringLiteral("bench-read");
    QString error;
    if (!db::openConnection(name, {path, kLogin.user, kLogin.password}, &error))
        return false;
    QElapsedTimer t;
    t.start();
    *rows = 0;
    const db::Outcome o = db::runUnit(QSqlDatabase::database(name, false), [&](db::Work& w) {
        const QList<db::Row> tables =
            w.rows(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE "
                                  "COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL"));
        for (const db::Row& table : tables) {
            QSqlQuery q = w.exec(QStringLiteral("SELECT * FROM \"%1\"").arg(table.value(0).toString()));
            const int columns = q.record().count();
            while (q.next()) {
                for (int c = 0; c < columns; ++c)
                    q.value(c);
                ++*rows;
            }
        }
    });
    *ms = msSince(t);
    db::closeConnection(name);
    return bool(o);
}

} // namespace

int main(int argc, char** argv) {
    db::useOwnLockFolder(); // gbak, started from here, takes the same lock folder
    QCoreApplication app(argc, argv);
    QTemporaryDir scratch;
    const QString source =
        prepareBenchDatabase(app, scratch, QStringLiteral("Backup, restore, verify and export"));
    if (source.isEmpty())
        return 1;
    const QString mb = QString::number(QFileInfo(source).size() / (1024 * 1024));
    warm(source);

    // gbak first: it is another process, and must find the file closed.
    const QString plain = scratch.filePath(QStringLiteral("gbak.fbk"));
    double gbakBackupMs = 0;
    if (!gbak({QStringLiteral("-b"), source, plain}, &gbakBackupMs))
        return 1;
    QElapsedTimer t;
    t.start();
    const db::BackupResult backup = db::backupDatabase(
        {source, scratch.filePath(QStringLiteral("yedek")), QDateTime::currentDateTime(), kLogin});
    const double backupMs = msSince(t);
    if (!backup.ok) {
        std::fprintf(stderr, "backup failed: %s\n", qPrintable(backup.error));
        return 1;
    }
    printCase(QStringLiteral("backup of %1 MiB: %2 MiB compressed, gbak's %3 MiB")
                  .arg(mb)
                  .arg(backup.size / (1024 * 1024))
                  .arg(QFileInfo(plain).size() / (1024 * 1024))
                  .toStdString(),
              "Yedek Al", backupMs, "gbak -b", gbakBackupMs);

    double gbakRestoreMs = 0;
    if (!gbak({QStringLiteral("-c"), plain, scratch.filePath(QStringLiteral("gbak.GDB"))}, &gbakRestoreMs))
        return 1;
    t.restart();
    const db::RestoreResult restored =
        db::restoreBackup(backup.file, scratch.filePath(QStringLiteral("yedekten.GDB")), kLogin);
    const double restoreMs = msSince(t);
    if (!restored.ok) {
        std::fprintf(stderr, "restore failed: %s\n", qPrintable(restored.error));
        return 1;
    }
    printCase("restore of the compressed backup into a new file", "Yedekten Dön", restoreMs, "gbak -c",
              gbakRestoreMs);

    t.restart();
    const db::VerifyResult verified =
        db::verifyBackup({backup.file, backup.counts, backup.sha256, scratch.path(), kLogin});
    const double verifyMs = msSince(t);
    if (!verified.ok) {
        std::fprintf(stderr, "verification failed: %s\n",
                     qPrintable(verified.problems.join(QLatin1Char('\n'))));
        return 1;
    }
    printCase("verification: trial restore, validation, rows of every table", "Doğrula", verifyMs, "gbak -c",
              gbakRestoreMs);

    qint64 rows = 0;
    double readMs = 0;
    if (!readEveryRow(source, &rows, &readMs))
        return 1;
    const QString connection = QStringLiteral("bench-export");
    QString error;
    if (!db::openConnection(connection, {source, kLogin.user, kLogin.password}, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    t.restart();
    const dataExport::ExportReport exported =
        dataExport::exportAll(QSqlDatabase::database(connection, false),
                              scratch.filePath(QStringLiteral("disa")), QDateTime::currentDateTime());
    const double exportMs = msSince(t);
    db::closeConnection(connection);
    if (!exported.outcome) {
        std::fprintf(stderr, "export failed: %s\n", qPrintable(exported.outcome.error));
        return 1;
    }
    printCase(QStringLiteral("export of %1 rows: CSV, workbook, %2 blob files")
                  .arg(rows)
                  .arg(exported.pictures)
                  .toStdString(),
              "Dışa Aktar", exportMs, "read every row", readMs);
    return 0;
}
