/*
 * Clones a named connection under a fresh name, opens the clone and copies out its native Firebird
 * handle, so that another thread can cancel the statement running on it. The mutex guards that
 * handle: the constructor sets it, cancelRunning uses it under the lock, and the destructor zeroes
 * it before the connection is closed. A clone or open that fails leaves isOpen false and a text in
 * error.
 */
#include "db/WorkerConnection.h"

#include "db/Connection.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QVariant>
#include <atomic>

namespace db {

namespace {
QString uniqueName(const QString& of) {
    // Shared by the whole process and atomic, so two workers cloned from one connection get
    // different names even when they start together.
    static std::atomic<int> next = 0;
    return QStringLiteral("%1-worker%2").arg(of).arg(++next);
}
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
    // With a handle of another type m_handle stays 0, and cancelRunning then does nothing.
    if (v.metaType() == QMetaType::fromType<isc_db_handle>()) {
        std::lock_guard lock(m_mutex);
        m_handle = *static_cast<const isc_db_handle*>(v.constData());
    }
}

WorkerConnection::~WorkerConnection() {
    {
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

} // namespace db
