#pragma once
#include "db/UnitOfWork.h"

#include <QString>
#include <functional>

namespace db {

// Runs one read on a worker of its own (an attachment and a thread: Worker) and returns at once. It is
// for housekeeping that nobody waits for: after a list of every customer has been replaced, the
// first read that passes the earlier list's deleted rows removes them from the file, which takes
// seconds; run behind the shown list, that cost is no longer the user's. done (when given) is told
// the read's outcome on that thread.
//
// closeConnection(sessionConnection) cancels the reads still running behind that session and
// waits for them, so no attachment outlives the session that started it.
void readBehind(const QString& sessionConnection, const QString& sql, const Params& params = {},
                std::function<void(const Outcome&)> done = {});

// Cancels the reads behind the session that still run and waits until each has ended.
void finishReadsBehind(const QString& sessionConnection);
// True while a read behind the session runs.
bool readsBehindRunning(const QString& sessionConnection);

} // namespace db
