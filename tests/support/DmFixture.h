#pragma once
#include "db/UnitOfWork.h"
#include "session/Settings.h"
#include "session/Tdm.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/TestDatabase.h"

#include <functional>
#include <memory>

// A data module on a fresh database file with its own settings file, recording its messages, plus
// a second connection of its own on the same file: what that one reads is what every other
// workstation would see. Header-only, for the test folders that link the session and the kit.
struct DmFixture {
    DmFixture() {
        static int n = 0;
        ++n;
        path = testsupport::freshDatabaseFile();
        settings = std::make_unique<Settings>(testsupport::scratchDir() + QStringLiteral("/dm%1.ini").arg(n));
        settings->setDatabasePath(path);
        dm = std::make_unique<Tdm>(*settings, messages);
        QString error;
        if (!dm->open(&error))
            qFatal("%s", qPrintable(error));
        otherName = QStringLiteral("fixture-other%1").arg(n);
        if (!db::openConnection(otherName, testsupport::specFor(path), &error))
            qFatal("%s", qPrintable(error));
    }
    ~DmFixture() {
        dm.reset();
        db::closeConnection(otherName);
    }
    DmFixture(const DmFixture&) = delete;
    DmFixture& operator=(const DmFixture&) = delete;

    QSqlDatabase other() const { return QSqlDatabase::database(otherName, false); }

    void exec(const QString& sql, const db::Params& params = {}) {
        const db::Outcome o = db::runUnit(dm->database(), [&](db::Work& w) { w.exec(sql, params); });
        if (!o)
            qFatal("%s", qPrintable(o.serverError));
    }
    // Runs body as one unit on the session's connection: the exec() calls inside it join that
    // unit, so a fixture's rows are stored in one commit rather than one commit each. A fixture
    // seeds before any other workstation holds a row, so its statements are not watched for lock
    // waits.
    void inOneUnit(const std::function<void()>& body) {
        const db::Outcome o = db::runUnit(
            dm->database(), [&](db::Work&) { body(); }, db::UnitOptions{.lockWaitSeconds = 0});
        if (!o)
            qFatal("%s", qPrintable(o.serverError));
    }
    QVariant scalar(const QString& sql, const db::Params& params = {}) {
        QVariant v;
        const db::Outcome o = db::runUnit(other(), [&](db::Work& w) { v = w.scalar(sql, params); });
        if (!o)
            qFatal("%s", qPrintable(o.serverError));
        return v;
    }
    // Rows as another workstation sees them now.
    QList<db::Row> rows(const QString& sql, const db::Params& params = {}) {
        QList<db::Row> out;
        const db::Outcome o = db::readRows(other(), sql, params, out);
        if (!o)
            qFatal("%s", qPrintable(o.serverError));
        return out;
    }

    QString path;
    testsupport::RecordingMessages messages;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<Tdm> dm;
    QString otherName;
};
