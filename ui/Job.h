#pragma once
#include "db/UnitOfWork.h"
#include "db/WorkerConnection.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>

class Messages;
class QWidget;

namespace ui {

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
