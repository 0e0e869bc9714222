#include "ui/BackgroundCount.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <chrono>
#include <ibase.h>
#include <mutex>

namespace ui {

namespace {
// One count at a time in the whole process: a workstation never runs two passes over its
// customers at once, whatever screens it has open.
std::timed_mutex g_oneCount;
} // namespace

class CountWorker : public QObject {
    Q_OBJECT
public:
    // The object's address makes the connection name unique among the live workers.
    CountWorker(QString source, std::shared_ptr<std::atomic<quint64>> newest)
        : m_source(std::move(source)), m_newest(std::move(newest)),
          m_name(QStringLiteral("lav-count-%1").arg(quintptr(this))) {}
    ~CountWorker() override { close(); }

    void close() {
        {
            std::lock_guard lock(m_handleMutex);
            m_handle = 0;
        }
        if (!QSqlDatabase::contains(m_name))
            return;
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }

    void count(quint64 generation, const QString& sql, const db::Params& params) {
        auto stale = [&] { return generation != m_newest->load(); };
        // Waits its turn behind another screen's count, unless a newer request makes it void.
        std::unique_lock one(g_oneCount, std::defer_lock);
        while (!stale() && !one.try_lock_for(std::chrono::milliseconds(20))) {
        }
        if (stale()) {
            emit skipped(generation);
            return;
        }
        if (!QSqlDatabase::contains(m_name)) {
            QSqlDatabase db = QSqlDatabase::cloneDatabase(m_source, m_name);
            if (!db.open()) {
                close();
                emit failed(generation);
                return;
            }
        }
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        {
            std::lock_guard lock(m_handleMutex);
            const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
            m_handle = v.metaType() == QMetaType::fromType<isc_db_handle>()
                           ? *static_cast<const isc_db_handle*>(v.constData())
                           : 0;
            m_running = generation;
        }
        // A newer request that came while the connection opened found no count to cancel yet.
        if (stale()) {
            std::lock_guard lock(m_handleMutex);
            m_running = 0;
            one.unlock();
            emit skipped(generation);
            return;
        }
        qint64 n = 0;
        const db::Outcome o = db::runUnit(db, [&](db::Work& w) { n = w.scalar(sql, params).toLongLong(); });
        {
            std::lock_guard lock(m_handleMutex);
            m_running = 0;
        }
        one.unlock();
        // A count cancelled (only an older request's is) or finished after a newer request is void.
        if (stale()) {
            emit skipped(generation);
            return;
        }
        if (!o) {
            emit failed(generation);
            return;
        }
        emit done(generation, n);
    }

    // From the window's thread: cancels the running count when it is for an older request; true
    // while such a count still runs. Firebird keeps no cancel for a statement that has not started
    // yet, so the caller asks again until the count has ended.
    bool cancelStale() {
        std::lock_guard lock(m_handleMutex);
        if (m_running == 0 || m_running == m_newest->load())
            return false;
        if (m_handle != 0) {
            ISC_STATUS_ARRAY status = {};
            fb_cancel_operation(status, &m_handle, fb_cancel_raise);
        }
        return true;
    }

signals:
    void done(quint64 generation, qint64 count);
    void failed(quint64 generation);
    void skipped(quint64 generation);

private:
    QString m_source;
    std::shared_ptr<std::atomic<quint64>> m_newest;
    QString m_name;
    std::mutex m_handleMutex;
    isc_db_handle m_handle = 0; // the count's attachment while a count runs on it
    quint64 m_running = 0;      // the request whose count runs now
};

BackgroundCount::BackgroundCount(QSqlDatabase database, QObject* parent, int pauseMs)
    : QObject(parent), m_newest(std::make_shared<std::atomic<quint64>>(0)) {
    m_worker = new CountWorker(database.connectionName(), m_newest);
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    auto answered = [this](quint64 generation) {
        if (generation == m_newest->load())
            m_running = false;
        return generation == m_newest->load();
    };
    connect(m_worker, &CountWorker::done, this, [this, answered](quint64 generation, qint64 n) {
        if (answered(generation))
            emit counted(n);
    });
    connect(m_worker, &CountWorker::failed, this, [this, answered](quint64 generation) {
        if (answered(generation))
            emit failed();
    });
    connect(m_worker, &CountWorker::skipped, this, [answered](quint64 generation) { answered(generation); });
    m_cancelling.setInterval(10);
    connect(&m_cancelling, &QTimer::timeout, this, [this] {
        if (!m_worker->cancelStale())
            m_cancelling.stop();
    });
    m_pause.setSingleShot(true);
    m_pause.setInterval(pauseMs);
    connect(&m_pause, &QTimer::timeout, this, [this] {
        const quint64 generation = m_newest->load();
        m_running = true;
        QMetaObject::invokeMethod(m_worker, [w = m_worker, generation, sql = m_sql, params = m_params] {
            w->count(generation, sql, params);
        });
    });
    m_thread.start();
}

BackgroundCount::~BackgroundCount() {
    m_newest->store(quint64(-1)); // nothing waiting runs any more
    // and the running count ends now, not when it is done
    while (m_worker->cancelStale())
        QThread::msleep(5);
    m_thread.quit();
    m_thread.wait();
}

void BackgroundCount::cancelOlder() {
    if (m_worker->cancelStale())
        m_cancelling.start();
}

void BackgroundCount::request(const QString& sql, const db::Params& params) {
    ++*m_newest;
    cancelOlder();
    m_sql = sql;
    m_params = params;
    m_running = false;
    m_pause.start();
}

void BackgroundCount::cancel() {
    ++*m_newest;
    cancelOlder();
    m_running = false;
    m_pause.stop();
}

bool BackgroundCount::isBusy() const {
    return m_pause.isActive() || m_running;
}

} // namespace ui

#include "BackgroundCount.moc"
