/*
 * Runs a query on a thread of its own, over a WorkerConnection made for the session, and hands the
 * Outcome to a callback. A shared registry lists the jobs, and a thread is joined either when a
 * later read is added after it has ended or when its session is finished. Each job's mutex guards
 * the pointer through which another thread cancels the running statement. The registry's mutex
 * protects the list and is not held during a join, so a slow read does not block other sessions.
 */
#include "db/ReadBehind.h"

#include "db/WorkerConnection.h"

#include <QThread>
#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace db {

namespace {

struct Job {
    QString session;
    std::thread thread;
    std::mutex mutex;
    WorkerConnection* attachment = nullptr; // while the read runs
    bool stopped = false;
    std::atomic<bool> ended = false;

    // Cancels the statement of the read; false once the read has ended.
    bool cancel() {
        std::lock_guard lock(mutex);
        stopped = true;
        if (attachment)
            attachment->cancelRunning();
        return !ended;
    }
};

class Jobs {
public:
    ~Jobs() { finish({}, true); }

    void add(const std::shared_ptr<Job>& job) {
        std::list<std::shared_ptr<Job>> ended;
        {
            std::lock_guard lock(m_mutex);
            for (auto it = m_jobs.begin(); it != m_jobs.end();) {
                if ((*it)->ended) {
                    ended.push_back(*it);
                    it = m_jobs.erase(it);
                } else {
                    ++it;
                }
            }
            m_jobs.push_back(job);
        }
        for (const auto& j : ended)
            j->thread.join();
    }

    void finish(const QString& session, bool all) {
        std::list<std::shared_ptr<Job>> mine;
        {
            std::lock_guard lock(m_mutex);
            for (auto it = m_jobs.begin(); it != m_jobs.end();) {
                if (all || (*it)->session == session) {
                    mine.push_back(*it);
                    it = m_jobs.erase(it);
                } else {
                    ++it;
                }
            }
        }
        for (const auto& j : mine) {
            // A cancel that reaches the attachment between its opening and the statement's start
            // is lost, so it is sent again until the read has ended.
            while (j->cancel())
                QThread::msleep(10);
            j->thread.join();
        }
    }

    bool running(const QString& session) {
        std::lock_guard lock(m_mutex);
        for (const auto& j : m_jobs)
            if (j->session == session && !j->ended)
                return true;
        return false;
    }

private:
    std::mutex m_mutex;
    std::list<std::shared_ptr<Job>> m_jobs;
};

Jobs& jobs() {
    static Jobs all;
    return all;
}

void run(Job& job, const QString& sql, const Params& params,
         const std::function<void(const Outcome&)>& done) {
    Outcome outcome;
    {
        WorkerConnection c(job.session);
        if (!c.isOpen()) {
            outcome = {false, c.error(), {}, Fault::Error};
        } else {
            bool stopped = false;
            {
                // The check and the publishing of the attachment share one lock, so a cancel is
                // either seen here or finds the attachment.
                std::lock_guard lock(job.mutex);
                stopped = job.stopped;
                if (!stopped)
                    job.attachment = &c;
            }
            if (stopped) {
                outcome = {false, QStringLiteral("İptal edildi"), {}, Fault::Error};
            } else {
                QList<Row> rows;
                outcome = readRows(c.database(), sql, params, rows);
            }
            // The pointer is cleared before c is destroyed at the end of this block, so cancel
            // never calls a dead connection.
            std::lock_guard lock(job.mutex);
            job.attachment = nullptr;
        }
    }
    // The callback runs on this thread and before ended is set, so finishing a session also waits
    // for it. A callback must not finish its own session, since it would wait for itself.
    if (done)
        done(outcome);
    job.ended = true;
}

} // namespace

void readBehind(const QString& sessionConnection, const QString& sql, const Params& params,
                std::function<void(const Outcome&)> done) {
    auto job = std::make_shared<Job>();
    job->session = sessionConnection;
    // The registry holds the job before its thread starts, so a session closed at once still waits.
    Job& j = *job;
    // cancel needs this mutex too, so a finish started meanwhile cannot reach the join before
    // j.thread holds the new thread.
    std::lock_guard startLock(j.mutex);
    jobs().add(job);
    // The thread keeps a plain reference to the job, which stays alive because its shared pointer
    // is released only after the join; sql and params are copied, as the caller's may be gone by
    // then.
    j.thread = std::thread([&j, sql, params, done = std::move(done)] { run(j, sql, params, done); });
}

void finishReadsBehind(const QString& sessionConnection) {
    jobs().finish(sessionConnection, false);
}

bool readsBehindRunning(const QString& sessionConnection) {
    return jobs().running(sessionConnection);
}

} // namespace db
