#pragma once
#include <QSqlDatabase>
#include <QString>
#include <ibase.h>
#include <mutex>

namespace db {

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

} // namespace db
