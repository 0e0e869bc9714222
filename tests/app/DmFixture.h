/*
 * Builds the session a test needs: a fresh database, a settings file, recorded messages and an
 * opened Tdm, with exec() to seed rows and scalar() to read one value back.
 */
#pragma once
#include "db/UnitOfWork.h"
#include "session/Settings.h"
#include "session/Tdm.h"
#include "tests/support/TestDatabase.h"
#include "ui/RecordingMessages.h"

#include <memory>

// A data module on a fresh database file with its own settings file.
struct DmFixture {
    DmFixture() {
        static int n = 0;
        path = testsupport::freshDatabaseFile();
        // The counter gives each fixture of one run its own file (dm1.ini, dm2.ini), so settings
        // stored by one don't reach the next.
        settings = std::make_unique<Settings>(testsupport::scratchDir() + QStringLiteral("/dm%1.ini").arg(++n));
        settings->setDatabasePath(path);
        dm = std::make_unique<Tdm>(*settings, messages);
        QString error;
        if (!dm->open(&error))
            qFatal("%s", qPrintable(error));
    }
    void exec(const QString& sql, const db::Params& params = {}) {
        const db::Outcome o = db::runUnit(dm->database(), [&](db::Work& w) { w.exec(sql, params); });
        if (!o)
            qFatal("%s", qPrintable(o.serverError));
    }
    QVariant scalar(const QString& sql, const db::Params& params = {}) {
        QVariant v;
        db::runUnit(dm->database(), [&](db::Work& w) { v = w.scalar(sql, params); });
        return v;
    }

    QString path;
    ui::RecordingMessages messages;
    std::unique_ptr<Settings> settings;
    // Declared last, so it is destroyed first, while the settings and messages it was built on
    // still exist.
    std::unique_ptr<Tdm> dm;
};
