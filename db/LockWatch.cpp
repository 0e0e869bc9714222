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
        bool wake = false;
        {
            std::lock_guard lock(m_mutex);
            m_entries.push_back(e);
            if (!m_thread.joinable())
                m_thread = std::thread([this] { loop(); });
            wake = m_idle;
            m_idle = false;
        }
        // Only a sleeping watchdog is woken: statements follow one another quickly, and a wake-up
        // per statement would cost more than the statement's own bookkeeping.
        if (wake)
            m_wake.notify_all();
    }

    // After this returns the watchdog no longer touches the entry, so fired() is final.
    void disarm(const std::shared_ptr<LockWatch::Entry>& e) {
        std::lock_guard lock(m_mutex);
        m_entries.remove(e);
    }

private:
    void loop() {
        using namespace std::chrono_literals;
        std::unique_lock lock(m_mutex);
        Clock::time_point idleSince = Clock::now();
        while (!m_stop) {
            const Clock::time_point now = Clock::now();
            for (const auto& e : m_entries) {
                if (!e->fired && e->deadline <= now) {
                    e->fired = true;
                    ISC_STATUS_ARRAY status = {};
                    fb_cancel_operation(status, &e->handle, fb_cancel_raise);
                }
            }
            if (!m_entries.empty()) {
                idleSince = now;
            } else if (now - idleSince > 10s) {
                m_idle = true; // nothing watched for a while: sleep until the next arm
                m_wake.wait(lock, [this] { return m_stop || !m_idle; });
                idleSince = Clock::now();
                continue;
            }
            // Deadlines are seconds away; looking four times a second ends a wait close enough.
            m_wake.wait_for(lock, 250ms);
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::list<std::shared_ptr<LockWatch::Entry>> m_entries;
    std::thread m_thread;
    bool m_stop = false;
    bool m_idle = true;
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
