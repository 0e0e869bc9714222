#include "BenchDatabase.h"
#include "BenchLine.h"
#include "app/InstitutionStore.h"
#include "db/Services.h"

#include <QCoreApplication>
#include <QFile>

// A new institution's database file on a seeded database: the consistent copy (backup streamed to
// the client and restored) beside a plain file copy of the same file (what a copy of a closed file
// costs), then the removal of customers, charges, payments and bank movements from the copy.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir scratch;
    const QString source =
        prepareBenchDatabase(app, scratch, QStringLiteral("New institution database file"));
    if (source.isEmpty())
        return 1;
    const db::ServiceLogin login{QStringLiteral("SYSDBA"), QStringLiteral("masterkey")};
    const QString target = scratch.filePath(QStringLiteral("LavKoop2.GDB"));
    const QString raw = scratch.filePath(QStringLiteral("raw.GDB"));

    QElapsedTimer timer;
    timer.start();
    qint64 stream = 0;
    const db::ServiceOutcome copied =
        db::copyDatabase(source, target, login, [&](db::CopyPhase phase, qint64, qint64 total) {
            if (phase == db::CopyPhase::Restore)
                stream = total;
            return true;
        });
    const double copyMs = double(timer.nsecsElapsed()) / 1e6;
    if (!copied) {
        std::fprintf(stderr, "copy failed: %s\n", qPrintable(copied.error));
        return 1;
    }
    timer.restart();
    QFile::copy(source, raw);
    const double rawMs = double(timer.nsecsElapsed()) / 1e6;
    printCase("database file " + std::to_string(QFileInfo(source).size() / (1024 * 1024)) + " MiB, stream " +
                  std::to_string(stream / (1024 * 1024)) + " MiB",
              "backup+restore", copyMs, "file copy", rawMs);

    timer.restart();
    const db::Outcome cleared = institutionStore::clearCopiedData({target, login.user, login.password}, 2);
    const double clearMs = double(timer.nsecsElapsed()) / 1e6;
    if (!cleared) {
        std::fprintf(stderr, "clearing failed: %s\n", qPrintable(cleared.serverError));
        return 1;
    }
    printCase("customers and their rows removed from the copy", "clear", clearMs, "copy", copyMs);
    return 0;
}
