/*
 * Runs a callable on a thread of its own and, for Attachment::Own, on a cloned connection that is
 * opened, used and closed on that same thread. Worker::run() publishes the connection in m_running
 * only while the work executes, so other threads find it under m_mutex or find null. Cancelling
 * has two halves: the atomic flag read by stillWanted(), and fb_cancel_operation for the statement
 * under way. wait() repeats the second half until run() sets m_ended, then joins the thread.
 */
#include "db/WorkerConnection.h"

#include "db/Connection.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QVariant>
#include <chrono>

namespace db {

namespace {
// The counter is atomic because constructors run on several worker threads at once. It is raised
// before use: "main" gives "main-worker1", then "main-worker2".
QString uniqueName(const QString& of) {
    static std::atomic<int> next = 0;
    return QStringLiteral("%1-worker%2").arg(of).arg(++next);
}

// How often a cancel is sent again while cancelled work runs.
constexpr std::chrono::milliseconds kCancelAgain(20);
} // namespace

WorkerConnection::WorkerConnection(const QString& sessionConnection) : m_name(uniqueName(sessionConnection)) {
    useOwnLockFolder();
    // The overload by name is the one Qt allows from another thread than the original's.
    QSqlDatabase db = QSqlDatabase::cloneDatabase(sessionConnection, m_name);
    if (!db.isValid()) {
        m_error = QStringLiteral("Veritabanı bağlantısı açık değil.");
        return;
    }
    if (!db.open()) {
        const QSqlError e = db.lastError();
        m_error = openErrorText(db.databaseName(), e.databaseText().isEmpty() ? e.text() : e.databaseText());
        return;
    }
    m_open = true;
    const QVariant v = db.driver()->handle();
    // The type is checked before the raw cast. With any other handle type m_handle stays 0 and
    // cancelRunning() does nothing.
    if (v.metaType() == QMetaType::fromType<isc_db_handle>()) {
        std::lock_guard lock(m_mutex);
        m_handle = *static_cast<const isc_db_handle*>(v.constData());
    }
}

WorkerConnection::~WorkerConnection() {
    {
        // Cleared under the lock before the connection closes, so a late cancelRunning() sees 0
        // instead of a detached handle.
        std::lock_guard lock(m_mutex);
        m_handle = 0;
    }
    closeConnection(m_name);
}

QSqlDatabase WorkerConnection::database() const {
    return QSqlDatabase::database(m_name, false);
}

void WorkerConnection::cancelRunning() {
    std::lock_guard lock(m_mutex);
    if (!m_handle)
        return;
    ISC_STATUS_ARRAY status = {};
    fb_cancel_operation(status, &m_handle, fb_cancel_raise);
}

QSqlDatabase Worker::Control::database() const {
    return m_database;
}

bool Worker::Control::stillWanted() const {
    return !m_worker.m_cancel;
}

bool Worker::Control::report(const QString& text, qint64 value, qint64 maximum) {
    {
        std::lock_guard lock(m_worker.m_mutex);
        if (!text.isEmpty())
            m_worker.m_progress.text = text;
        m_worker.m_progress.value = value;
        m_worker.m_progress.maximum = maximum;
    }
    return stillWanted();
}

Worker::Worker(QString sessionConnection, Work work, Attachment attachment)
    : m_session(std::move(sessionConnection)), m_work(std::move(work)), m_attachment(attachment) {}

Worker::~Worker() {
    // Cancel comes first to shorten the wait; the join inside wait() is required, since destroying
    // a joinable std::thread terminates the program.
    cancel();
    wait();
}

void Worker::start(std::function<void()> ended) {
    // A worker starts once: joinable() covers a thread not yet joined, m_ended one that was.
    if (m_thread.joinable() || m_ended)
        return;
    m_endedCallback = std::move(ended);
    m_thread = std::thread([this] { run(); });
}

void Worker::run() {
    {
        Control control(*this);
        if (m_attachment == Attachment::Own) {
            WorkerConnection c(m_session);
            if (c.isOpen()) {
                control.m_database = c.database();
                setAttachment(&c);
                m_ran = true;
                m_work(control);
                // Once this returns, no canceller can still be using c, because they reach it only
                // under m_mutex.
                setAttachment(nullptr);
                // control outlives c in this scope, so its copy of the database is dropped before
                // c's destructor closes the connection.
                control.m_database = QSqlDatabase();
            } else {
                std::lock_guard lock(m_mutex);
                m_openError = c.error();
            }
        } else {
            m_ran = true;
            m_work(control);
        }
    }
    {
        // Set under the mutex although atomic, so the change cannot slip between a waiter's test
        // and its sleep. The callback below runs unlocked and must not call wait(), which would
        // join its own thread.
        std::lock_guard lock(m_mutex);
        m_ended = true;
    }
    m_changed.notify_all();
    if (m_endedCallback)
        m_endedCallback();
}

void Worker::setAttachment(WorkerConnection* attachment) {
    std::lock_guard lock(m_mutex);
    m_running = attachment;
    // A cancel that came while the attachment opened reaches its first statement too.
    if (m_running && m_cancel)
        m_running->cancelRunning();
}

void Worker::cancel() {
    // The flag is set before the lock is taken: either m_running is already there to cancel, or
    // setAttachment() sees the flag later.
    m_cancel = true;
    std::lock_guard lock(m_mutex);
    if (m_running)
        m_running->cancelRunning();
}

void Worker::wait() {
    while (!wait(60 * 60 * 1000)) {
    }
}

bool Worker::wait(int milliseconds) {
    if (!m_thread.joinable())
        return true;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    {
        std::unique_lock lock(m_mutex);
        while (!m_ended) {
            const auto now = std::chrono::steady_clock::now();
            if (now >= until)
                return false;
            // Sleeps for the shorter of 20 ms and the time left: wait(50) wakes after about 20, 40
            // and 50 ms.
            m_changed.wait_for(lock,
                               std::min<std::chrono::steady_clock::duration>(kCancelAgain, until - now));
            if (!m_ended && m_cancel && m_running)
                m_running->cancelRunning();
        }
    }
    // The lock is released by now. The join also covers the ended callback, which runs after
    // m_ended is set.
    m_thread.join();
    return true;
}

Worker::Progress Worker::progress() const {
    std::lock_guard lock(m_mutex);
    return m_progress;
}

QString Worker::openError() const {
    std::lock_guard lock(m_mutex);
    return m_openError;
}

} // namespace db
