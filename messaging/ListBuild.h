#pragma once
#include "db/UnitOfWork.h"
#include "messaging/SmsStore.h"

#include <QSqlDatabase>
#include <functional>

class QWidget;

namespace messaging {

struct ListBuildResult {
    db::Outcome outcome;
    bool cancelled = false;    // "İptal" or the session's end: the earlier list is in place
    bool sessionEnded = false; // the window's loop was ended from outside during the build
};

// Builds a work list off the user-interface thread: build runs on a worker thread on a second
// attachment to the session's database, while a progress dialog with "İptal" is shown and the
// window's event loop keeps running. build must make its whole list in one unit on the connection
// it is given, asking stillWanted between its steps: "İptal" both answers false from then on and
// ends the statement that runs at that moment, so the unit rolls back and the earlier list stays.
// Returns when the build has ended; the caller then reads the list through its own connection. When
// the window's loop is ended from outside (the session ends), the build is cancelled as by İptal.
ListBuildResult runListBuild(QWidget* parent, const QSqlDatabase& session, const QString& label,
                             const std::function<db::Outcome(QSqlDatabase, const StillWanted&)>& build);

} // namespace messaging
