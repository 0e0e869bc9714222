#include "db/LockWatch.h"

#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ibase.h>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

namespace db {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {
// The first look at a statement, and the time between two looks.
constexpr auto kFirstLook = 1s;
constexpr auto kLookEvery = 1s;
// A look that found a record wait without an earlier look to compare with is confirmed this soon.
constexpr auto kConfirm = 200ms;
} // namespace

struct LockWatch::Entry {
    // Set before the entry is armed, never changed afterwards.
    isc_db_handle handle = 0;
    qint64 attachment = 0; // MON$ATTACHMENT_ID of the watched connection; 0 when unknown
    QString path, user, password, options;
    Clock::time_point started;
    Clock::duration allowed{};
    // The watchdog's, under its mutex.
    Clock::time_point nextLook;
    Clock::time_point lastLook;
    qint64 lastFetches = -1; // page fetches at the last look; -1 before the first
    bool compared = false;   // a look has been compared with an earlier one
    bool waiting = false;
    Clock::time_point waitingSince;
    bool fired = false;
};

namespace {

std::atomic<int> g_examined = 0;
std::atomic<int> g_cancelled = 0;

// What the monitoring tables say of the statement an attachment is running.
struct Look {
    bool seen = false; // false: nothing runs there now, or the tables could not be read
    bool readable = true;
    qint64 recordWaits = 0;
    qint64 pageFetches = 0;
};

// The watchdog's own attachments, one per database, on its own thread (Qt's connections belong to
// the thread that made them).
class Monitors {
public:
    ~Monitors() { closeAll(); }

    Look look(const LockWatch::Entry& e) {
        Look out;
        QSqlDatabase db = open(e);
        if (!db.isValid() || !db.isOpen()) {
            out.readable = false;
            return out;
        }
        // One transaction per look: the monitoring tables are a snapshot taken once per transaction.
        if (!db.transaction()) {
            drop(e);
            out.readable = false;
            return out;
        }
        {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            q.prepare(QStringLiteral("SELECT r.MON$RECORD_WAITS, i.MON$PAGE_FETCHES FROM MON$STATEMENTS s "
                                     "JOIN MON$RECORD_STATS r ON r.MON$STAT_ID = s.MON$STAT_ID "
                                     "JOIN MON$IO_STATS i ON i.MON$STAT_ID = s.MON$STAT_ID "
                                     "WHERE s.MON$ATTACHMENT_ID = ? AND s.MON$STATE = 1"));
            q.addBindValue(e.attachment);
            if (!q.exec()) {
                out.readable = false;
            } else {
                while (q.next()) {
                    out.seen = true;
                    out.recordWaits += q.value(0).toLongLong();
                    out.pageFetches += q.value(1).toLongLong();
                }
            }
        }
        db.commit();
        if (!out.readable)
            drop(e);
        return out;
    }

    void closeAll() {
        for (const QString& name : std::as_const(m_names)) {
            {
                QSqlDatabase db = QSqlDatabase::database(name, false);
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        }
        m_names.clear();
    }

private:
    static QString keyOf(const LockWatch::Entry& e) { return e.path + QLatin1Char('\n') + e.user; }

    QSqlDatabase open(const LockWatch::Entry& e) {
        const QString key = keyOf(e);
        auto it = m_names.find(key);
        if (it == m_names.end()) {
            static std::atomic<int> serial = 0;
            const QString name = QStringLiteral("lav-lockwatch-%1").arg(++serial);
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), name);
            db.setDatabaseName(e.path);
            db.setUserName(e.user);
            db.setPassword(e.password);
            db.setConnectOptions(e.options);
            it = m_names.insert(key, name);
        }
        QSqlDatabase db = QSqlDatabase::database(*it, false);
        if (!db.isOpen() && !db.open()) {
            drop(e);
            return {};
        }
        return db;
    }

    void drop(const LockWatch::Entry& e) {
        const QString name = m_names.take(keyOf(e));
        if (name.isEmpty())
            return;
        {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

    QHash<QString, QString> m_names; // path and user -> connection name
};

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

    // After this returns the watchdog no longer touches the entry, so fired is final.
    void disarm(const std::shared_ptr<LockWatch::Entry>& e) {
        std::lock_guard lock(m_mutex);
        m_entries.remove(e);
    }

    // The attachment id of a connection's handle, as read once per attachment; 0 when unknown.
    // Handles are numbers the client library never gives twice in a process, so a reopened
    // connection is asked again.
    qint64 attachmentOf(isc_db_handle handle) {
        std::lock_guard lock(m_mutex);
        return m_attachments.value(handle, 0);
    }
    void noteAttachment(isc_db_handle handle, qint64 id) {
        std::lock_guard lock(m_mutex);
        if (m_attachments.size() > 1000)
            m_attachments.clear();
        m_attachments.insert(handle, id);
    }

private:
    void cancel(LockWatch::Entry& e) {
        e.fired = true;
        ++g_cancelled;
        ISC_STATUS_ARRAY status = {};
        fb_cancel_operation(status, &e.handle, fb_cancel_raise);
    }

    // Under the mutex: what a look found, and whether the statement is now cancelled.
    void judge(LockWatch::Entry& e, const Look& look, Clock::time_point now) {
        if (!look.readable) {
            // Nothing to judge by: the plain deadline, as a lock wait must never hang a workstation.
            if (now - e.started >= e.allowed)
                cancel(e);
            else
                e.nextLook = e.started + e.allowed;
            return;
        }
        const bool comparable = look.seen && e.lastFetches >= 0;
        const bool stuck = comparable && look.recordWaits > 0 && look.pageFetches == e.lastFetches;
        if (stuck && !e.waiting) {
            e.waiting = true;
            // Seen waiting at the first comparison: it has most likely waited since it started
            // (a statement meets the held row at once); later, since the look before.
            e.waitingSince = e.compared ? e.lastLook : e.started;
        } else if (!stuck) {
            e.waiting = false;
        }
        e.compared = e.compared || comparable;
        if (e.waiting && now - e.waitingSince >= e.allowed) {
            cancel(e);
            return;
        }
        const bool confirm = look.seen && look.recordWaits > 0 && !comparable;
        e.lastFetches = look.seen ? look.pageFetches : -1;
        e.lastLook = now;
        e.nextLook = now + (confirm ? Clock::duration(kConfirm) : Clock::duration(kLookEvery));
        if (e.waiting)
            e.nextLook = std::min(e.nextLook, e.waitingSince + e.allowed);
    }

    void loop() {
        Monitors monitors;
        std::unique_lock lock(m_mutex);
        Clock::time_point idleSince = Clock::now();
        while (!m_stop) {
            Clock::time_point now = Clock::now();
            std::vector<std::shared_ptr<LockWatch::Entry>> due;
            for (const auto& e : m_entries)
                if (!e->fired && e->nextLook <= now)
                    due.push_back(e);
            if (!due.empty()) {
                // The looks run without the mutex, so that no statement waits for them to arm or
                // end its own watch.
                lock.unlock();
                std::vector<Look> looks;
                looks.reserve(due.size());
                for (const auto& e : due) {
                    ++g_examined;
                    looks.push_back(e->attachment > 0 ? monitors.look(*e) : Look{.readable = false});
                }
                lock.lock();
                now = Clock::now();
                for (std::size_t i = 0; i < due.size(); ++i)
                    if (std::find(m_entries.begin(), m_entries.end(), due[i]) != m_entries.end() &&
                        !due[i]->fired)
                        judge(*due[i], looks[i], now);
            }
            // A statement that has run for a while keeps the attachment for its next look.
            const bool looking = std::any_of(m_entries.begin(), m_entries.end(), [now](const auto& e) {
                return !e->fired && now - e->started >= kFirstLook;
            });
            if (!looking) {
                lock.unlock();
                monitors.closeAll();
                lock.lock();
            }
            if (!m_entries.empty()) {
                idleSince = now;
            } else if (now - idleSince > 10s) {
                m_idle = true; // nothing watched for a while: sleep until the next arm
                m_wake.wait(lock, [this] { return m_stop || !m_idle; });
                idleSince = Clock::now();
                continue;
            }
            // Looks are a second apart; waking four times a second starts each close enough.
            m_wake.wait_for(lock, 100ms);
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::list<std::shared_ptr<LockWatch::Entry>> m_entries;
    QHash<isc_db_handle, qint64> m_attachments;
    std::thread m_thread;
    bool m_stop = false;
    bool m_idle = true;
};

Watchdog& watchdog() {
    static Watchdog w;
    return w;
}

// MON$ATTACHMENT_ID of the connection, asked of the server once per attachment.
qint64 attachmentId(const QSqlDatabase& db, isc_db_handle handle) {
    if (const qint64 known = watchdog().attachmentOf(handle))
        return known;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")) || !q.next())
        return 0;
    const qint64 id = q.value(0).toLongLong();
    watchdog().noteAttachment(handle, id);
    return id;
}

} // namespace

LockWatchCounts lockWatchCounts() {
    return {g_examined.load(), g_cancelled.load()};
}

LockWatch::LockWatch(const QSqlDatabase& db, int seconds) {
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    if (seconds <= 0 || v.metaType() != QMetaType::fromType<isc_db_handle>())
        return;
    m_entry = std::make_shared<Entry>();
    m_entry->handle = *static_cast<const isc_db_handle*>(v.constData());
    m_entry->attachment = attachmentId(db, m_entry->handle);
    m_entry->path = db.databaseName();
    m_entry->user = db.userName();
    m_entry->password = db.password();
    m_entry->options = db.connectOptions();
    m_entry->started = Clock::now();
    m_entry->allowed = std::chrono::seconds(seconds);
    m_entry->nextLook =
        m_entry->attachment > 0 ? m_entry->started + kFirstLook : m_entry->started + m_entry->allowed;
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
