#pragma once
#include "db/Backup.h"

#include <QSqlDatabase>
#include <atomic>
#include <functional>
#include <mutex>

class QWidget;

// What long work on a worker thread tells the window, and the window's wish that it stop.
class WorkProgress {
public:
    struct State {
        QString text;
        qint64 value = 0;
        qint64 maximum = 0; // 0: not known, the bar only shows that work goes on
    };

    // Called by the work; false once a stop was asked.
    bool report(const QString& text, qint64 value, qint64 maximum);
    db::BackupProgress callback() {
        return [this](const QString& text, qint64 value, qint64 maximum) {
            return report(text, value, maximum);
        };
    }
    State state() const;
    void cancel() { m_cancel = true; }
    bool canceled() const { return m_cancel; }
    // Ready for the next work: nothing reported, no stop asked.
    void reset();

private:
    mutable std::mutex m_mutex;
    State m_state;
    std::atomic<bool> m_cancel = false;
};

// Runs work on a worker thread, on an attachment of its own to the session's database (the work's
// log writes go through it), while a window-modal progress dialog shows what the work reports and
// offers "İptal". İptal, Escape and the end of the session (which closes the dialog and every
// event loop) ask the work to stop; the call returns once the work has ended. False with *error
// when the worker's attachment could not be opened, and the work did not run.
bool runInBackground(QWidget* parent, const QSqlDatabase& session, const QString& title,
                     const std::function<void(QSqlDatabase, WorkProgress&)>& work, QString* error);
