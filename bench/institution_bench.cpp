#include "BenchDatabase.h"
#include "BenchLine.h"
#include "app/InstitutionStore.h"
#include "db/Services.h"

#include <QCoreApplication>
#include <QFile>

// A new institution's database file on a seeded database: the consistent copy without the
// customers and their traces (backup streamed to the client without those tables' rows, restored,
// the rest cleared and renamed into place) beside a plain file copy of the same file (what a copy
// of a closed file costs).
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
    const institutionStore::Preparation prepared = institutionStore::prepareDatabase(
        source, target, login, [&](db::CopyPhase phase, qint64, qint64 total) {
            if (phase == db::CopyPhase::Restore)
                stream = total;
            return true;
        });
    const double prepareMs = double(timer.nsecsElapsed()) / 1e6;
    if (prepared.result != institutionStore::Preparation::Result::Done) {
        std::fprintf(stderr, "preparation failed: %s\n", qPrintable(prepared.error));
        return 1;
    }
    timer.restart();
    QFile::copy(source, raw);
    const double rawMs = double(timer.nsecsElapsed()) / 1e6;
    printCase("database file " + std::to_string(QFileInfo(source).size() / (1024 * 1024)) + " MiB, stream " +
                  std::to_string(stream / (1024 * 1024)) + " MiB without the customers",
              "prepare", prepareMs, "file copy", rawMs);
    return 0;
}
