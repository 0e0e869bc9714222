#pragma once
#include "db/UnitOfWork.h"
#include "db/WorkerConnection.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>

class Messages;
class QWidget;

namespace ui {

// How a screen runs long work (a list built, a long read, a file written, a copy):
//
//   - Work of one unit on the database (the usual case): runUnitJob. The lambda gets the job's own
//     attachment and stillWanted; it opens its store on that attachment (never on the screen's
//     connection, which belongs to the window's thread), makes its whole unit there and asks
//     stillWanted between its steps. What it returns is the unit's outcome; a failure is already
//     said, a cancel says nothing, so the screen only looks at the result:
//
//         QList<Row> rows;
//         const ui::UnitJobEnd read = ui::runUnitJob(this, dm.messages(), dm.database(),
//             QStringLiteral("Liste okunuyor..."), [&](QSqlDatabase db, const db::StillWanted& wanted) {
//                 return MyStore(db).readAll(rows, wanted);
//             });
//         if (!read)
//             return; // said, or cancelled: what the screen showed stays
//
//   - Work that reports progress, writes files or needs no attachment (a backup through the
//     services API: Attachment::None): runJob, with the work given a db::Worker::Control (its
//     database(), stillWanted(), report(text, value, maximum)).
//
//   - A work list of a workstation: ui/WorkTable.h (rebuildInBackground, clearInBackground).
//
// What the lambda captures by reference lives on the screen's stack, which is safe: runJob returns
// only after the work has ended. The lambda touches no widget (it runs on the worker's thread);
// the screen shows what it made after the call.

// What long work that a screen waits for runs on: a worker (db::Worker: a thread and an attachment
// of its own) under a window-modal progress dialog with "İptal", while the window's event loop goes
// on, so the window never stands still.
struct Job {
    // The dialog's text ("Liste hazırlanıyor..."); the title bar names the work with it, without
    // its dots. The work's reports replace it while it runs.
    QString label;
    db::Worker::Attachment attachment = db::Worker::Attachment::Own;
};

// How a job ended.
struct JobEnd {
    bool ran = false;          // the work ran: its attachment opened (or it needed none)
    bool cancelled = false;    // "İptal", Escape or the end of the session stopped it
    bool sessionEnded = false; // the session ended while it ran
    QString error = {};        // why the work did not run (the attachment could not be opened)
};

// Runs work and returns once it has ended. The dialog shows what the work reports (a bar that only
// moves while the work knows no maximum). "İptal", Escape and the end of the session (EndOnSignal
// ends every event loop and cancels the progress dialogs; a loop that ends before the work means
// the same) cancel it: the work's stillWanted() answers false and the statement that runs on its
// attachment is ended, so its unit rolls back and nothing is half written. When the attachment
// cannot be opened the work does not run, and why is said through messages.
JobEnd runJob(QWidget* parent, Messages& messages, const QSqlDatabase& session, const Job& job,
              const db::Worker::Work& work);

// How a job of one unit ended.
struct UnitJobEnd {
    db::Outcome outcome;
    bool cancelled = false;    // stopped before its unit was in: the unit rolled back
    bool sessionEnded = false; // the session ended while it ran
    explicit operator bool() const { return outcome.ok; }
};

// A job that makes one unit of work on its attachment (a list built, a long read), asking
// stillWanted between its steps: runJob, with the unit's failure said through messages. A
// cancelled unit says nothing (it rolled back; what was there stays); a unit that was complete
// when the cancel came counts as done.
UnitJobEnd runUnitJob(QWidget* parent, Messages& messages, const QSqlDatabase& session, const QString& label,
                      const std::function<db::Outcome(QSqlDatabase, const db::StillWanted&)>& unit);

} // namespace ui
