#pragma once
#include "tools/DemoData.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

// The database a benchmark runs on: --database PATH, filled with the demo data (as lavinta-seed
// does) when the file does not exist yet and then kept for later runs; without --database, a
// scratch file with --customers customers (100,000 by default). Empty on failure, reported.
inline QString prepareBenchDatabase(const QCoreApplication& app, const QTemporaryDir& scratch,
                                    const QString& description) {
    QCommandLineParser parser;
    parser.setApplicationDescription(description);
    parser.addHelpOption();
    const QCommandLineOption databaseOption(QStringLiteral("database"),
                                            QStringLiteral("Seeded database file (default: build one)."),
                                            QStringLiteral("path"));
    const QCommandLineOption customersOption(
        QStringLiteral("customers"), QStringLiteral("Customers in the database built (default 100000)."),
        QStringLiteral("count"), QStringLiteral("100000"));
    parser.addOption(databaseOption);
    parser.addOption(customersOption);
    parser.process(app);

    QString path = parser.value(databaseOption);
    if (path.isEmpty())
        path = scratch.filePath(QStringLiteral("bench.gdb"));
    if (QFileInfo::exists(path))
        return path;
    tools::DemoOptions options;
    options.customers = parser.value(customersOption).toInt();
    QElapsedTimer timer;
    timer.start();
    const db::Outcome o = tools::seedDatabaseFile(
        {path, QStringLiteral("SYSDBA"), QStringLiteral("masterkey")}, options, nullptr);
    if (!o) {
        std::fprintf(stderr, "cannot build the database: %s\n",
                     qPrintable(o.serverError.isEmpty() ? o.error : o.serverError));
        return {};
    }
    std::fprintf(stderr, "seeded %d customers in %.1f s\n", options.customers,
                 double(timer.nsecsElapsed()) / 1e9);
    return path;
}
