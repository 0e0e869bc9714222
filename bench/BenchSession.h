#pragma once
#include "session/Settings.h"
#include "session/Tdm.h"
#include "tests/support/RecordingMessages.h"

#include <QTemporaryDir>
#include <cstdio>

// The data module a screen benchmark runs with: its own settings file in the scratch folder,
// pointing at the benchmark database, and messages recorded instead of shown (printed at the end).
struct BenchSession {
    BenchSession(const QTemporaryDir& scratch, const QString& path)
        : settings(scratch.filePath(QStringLiteral("bench.ini"))), dm(settings, messages) {
        settings.setDatabasePath(path);
    }
    ~BenchSession() {
        if (!messages.texts().isEmpty())
            std::fprintf(stderr, "messages: %s\n", qPrintable(messages.texts().join(QStringLiteral(" | "))));
        dm.close();
    }
    BenchSession(const BenchSession&) = delete;
    BenchSession& operator=(const BenchSession&) = delete;

    // Opens the database; false (reported) on failure.
    bool open() {
        QString error;
        if (dm.open(&error))
            return true;
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(settings.databasePath()), qPrintable(error));
        return false;
    }

    Settings settings;
    testsupport::RecordingMessages messages;
    Tdm dm;
};
