#pragma once
#include <QSqlDatabase>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <ibase.h>
#include <mutex>
#include <thread>

namespace db {

// Asked between the steps of long work; false once the work is no longer wanted ("İptal", the end
// of the session), which ends it where it is.
using StillWanted = std::function<bool()>;

// A second attachment to the database of an open connection, for long work on a thread of its
// own (a list built off the user-interface thread). Qt's connections belong to the thread that
// opened them, so this is made, used and destroyed on the worker thread; it takes the file (or
// host:path), user, password and options of the named connection. The embedded engine allows
// several attachments to one file in one process, and a server allows them anyway.
class WorkerConnection {
public:
    explicit WorkerConnection(const QString& sessionConnection);
    ~WorkerConnection();
    WorkerConnection(const WorkerConnection&) = delete;
    WorkerConnection& operator=(const WorkerConnection&) = delete;

    bool isOpen() const { return m_open; }
    QString error() const { return m_error; } // Turkish, when it could not be opened
    QSqlDatabase database() const;

    // Cancels the statement running on this attachment now; may be called from any thread while
    // the connection lives. The statement fails with "operation was cancelled", so its unit rolls
    // back. Nothing happens when no statement runs (Firebird keeps no cancel for the next one).
    void cancelRunning();

private:
    QString m_name;
    QString m_error;
    bool m_open = false;
    std::mutex m_mutex;
    isc_db_handle m_handle = 0; // the attachment, while open
};

// Work on a thread of its own and, unless it needs none, on an attachment of its own to the
// session's database (WorkerConnection). Every piece of long work of the program runs on one: a
// list built, a file exported, a backup, the copy for a new centre, a read behind a shown list.
//
// The work asks stillWanted() between its steps and tells how far it is through report(). cancel()
// makes stillWanted() false from then on and ends the statement that runs on the attachment at that
// moment, so its unit rolls back and nothing is half written. A cancel that reaches the attachment
// between two statements is lost, so it is sent again as long as the work runs (wait() does so, and
// so does every further cancel()).
//
// Started and waited for on one thread; cancel(), the progress and the state may be used from any.
class Worker {
public:
    enum class Attachment {
        Own,  // the work gets a second attachment to the session's database
        None, // the work reaches its files another way (the services API): no attachment
    };

    // How far the work is, as it last said.
    struct Progress {
        QString text;
        qint64 value = 0;
        qint64 maximum = 0; // 0: not known, the work only goes on
    };

    // What the work sees of its worker.
    class Control {
    public:
        // The work's own attachment; an invalid database for work without one.
        QSqlDatabase database() const;
        bool stillWanted() const;
        // Tells how far the work is (an empty text keeps the last one); returns stillWanted().
        bool report(const QString& text, qint64 value = 0, qint64 maximum = 0);
        // stillWanted as a callable, for the stores' long units.
        StillWanted asStillWanted() const {
            return [this] { return stillWanted(); };
        }
        // report as a callable, for work that tells its progress through one (a backup).
        std::function<bool(const QString&, qint64, qint64)> asReport() {
            return [this](const QString& text, qint64 value, qint64 maximum) {
                return report(text, value, maximum);
            };
        }

    private:
        friend class Worker;
        explicit Control(Worker& worker) : m_worker(worker) {}
        Worker& m_worker;
        QSqlDatabase m_database;
    };

    using Work = std::function<void(Control&)>;

    Worker(QString sessionConnection, Work work, Attachment attachment = Attachment::Own);
    // Cancels work that still runs and waits for it.
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Starts the work. ended (when given) is told on the worker's thread once the work has ended
    // and its attachment is closed.
    void start(std::function<void()> ended = {});
    void cancel();
    bool cancelled() const { return m_cancel; }
    bool hasEnded() const { return m_ended; }
    // Until the work has ended (at once when it never started), sending a cancel again while the
    // work is cancelled. With a timeout: false when the work still runs after it.
    void wait();
    bool wait(int milliseconds);

    Progress progress() const;
    // True when the work ran; false when its attachment could not be opened (openError() says why).
    bool ran() const { return m_ran; }
    QString openError() const;

private:
    void run();
    void setAttachment(WorkerConnection* attachment);

    QString m_session;
    Work m_work;
    Attachment m_attachment;
    std::function<void()> m_endedCallback;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    WorkerConnection* m_running = nullptr; // the attachment while the work runs on it
    Progress m_progress;
    QString m_openError;
    std::atomic<bool> m_cancel = false;
    std::atomic<bool> m_ended = false;
    std::atomic<bool> m_ran = false;
};

} // namespace db
