#include "db/LockWatch.h"

#include <QSqlDriver>
#include <QVariant>
#include <chrono>
#include <condition_variable>
#include <ibase.h>
#include <list>
#include <mutex>
#include <thread>

namespace db {

using Clock = std::chrono::steady_clock;

struct LockWatch::Entry {
    isc_db_handle handle = 0;
    Clock::time_point deadline;
    bool fired = false;
};

namespace {

class Watchdog {
public:
    ~Watchdog() {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    void arm(const std::shared_ptr<LockWatch::Entry>& e) {
        {
            std::lock_guard lock(m_mutex);
            m_entries.push_back(e);
            if (!m_thread.joinable())
                m_thread = std::thread([this] { loop(); });
        }
        m_wake.notify_all();
    }

    // After this returns the watchdog no longer touches the entry, so fired() is final.
    void disarm(const std::shared_ptr<LockWatch::Entry>& e) {
        std::lock_guard lock(m_mutex);
        m_entries.remove(e);
    }

private:
    void loop() {
        std::unique_lock lock(m_mutex);
        while (!m_stop) {
            Clock::time_point next = Clock::time_point::max();
            const Clock::time_point now = Clock::now();
            for (const auto& e : m_entries) {
                if (e->fired)
                    continue;
                if (e->deadline <= now) {
                    e->fired = true;
                    ISC_STATUS_ARRAY status = {};
                    fb_cancel_operation(status, &e->handle, fb_cancel_raise);
                } else {
                    next = std::min(next, e->deadline);
                }
            }
            if (next == Clock::time_point::max())
                m_wake.wait(lock);
            else
                m_wake.wait_until(lock, next);
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::list<std::shared_ptr<LockWatch::Entry>> m_entries;
    std::thread m_thread;
    bool m_stop = false;
};

Watchdog& watchdog() {
    static Watchdog w;
    return w;
}

} // namespace

LockWatch::LockWatch(const QSqlDatabase& db, int seconds) {
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    if (seconds <= 0 || v.metaType() != QMetaType::fromType<isc_db_handle>())
        return;
    m_entry = std::make_shared<Entry>();
    m_entry->handle = *static_cast<const isc_db_handle*>(v.constData());
    m_entry->deadline = Clock::now() + std::chrono::seconds(seconds);
    watchdog().arm(m_entry);
}

LockWatch::~LockWatch() {
    static_cast<void>(finish());
}

bool LockWatch::finish() {
    if (!m_entry)
        return false;
    watchdog().disarm(m_entry);
    const bool fired = m_entry->fired; // final once disarmed
    m_entry.reset();
    return fired;
}

} // namespace db
