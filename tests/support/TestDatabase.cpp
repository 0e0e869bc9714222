/*
 * Gives tests databases they may change freely, either as a file or as an open named connection.
 * Files live in one scratch folder, which its static QTemporaryDir removes when the binary ends. A
 * failure at any step ends the binary through qFatal, so callers need not check for one.
 */
#include "tests/support/TestDatabase.h"

#include "schema/Creation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace testsupport {

namespace {
// Every test binary opens the embedded engine; give it the user's own lock folder before anything
// attaches, as the programs do at their start.
[[maybe_unused]] const QString lockFolder = db::useOwnLockFolder();
} // namespace

QString scratchDir() {
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/lavinta-test-XXXXXX"));
    return dir.path();
}

db::ConnectionSpec specFor(const QString& path) {
    return {path, QStringLiteral("SYSDBA"), QStringLiteral("masterkey")};
}

QString freshDatabaseFile() {
    // The static initialiser runs on the first call only, so later calls cost just a file copy.
    static const QString templ = [] {
        const QString path = scratchDir() + QStringLiteral("/template.gdb");
        QString error;
        if (!schema::createDatabase(specFor(path), &error))
            qFatal("cannot build the template database: %s", qPrintable(error));
        return path;
    }();
    static int counter = 0;
    const QString copy = scratchDir() + QStringLiteral("/db%1.gdb").arg(++counter);
    if (!QFile::copy(templ, copy))
        qFatal("cannot copy the template database to %s", qPrintable(copy));
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    return copy;
}

QSqlDatabase openFreshDatabase(const QString& connectionName, QString* path) {
    const QString file = freshDatabaseFile();
    if (path)
        *path = file;
    QString error;
    if (!db::openConnection(connectionName, specFor(file), &error))
        qFatal("cannot open %s: %s", qPrintable(file), qPrintable(error));
    // The false keeps Qt from opening the connection here, since openConnection() has already done
    // so.
    return QSqlDatabase::database(connectionName, false);
}

} // namespace testsupport
