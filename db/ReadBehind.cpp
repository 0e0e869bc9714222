/*
 * Keeps a registry of background reads, each a Worker tied to the session connection it was
 * started for. readBehind hands a worker to the registry, which starts it; finishReadsBehind takes
 * a session's workers out, cancels them and joins them. One mutex guards the list, and a worker
 * that has ended stays in it until a later add or finish removes it.
 */
#include "db/ReadBehind.h"

#include "db/WorkerConnection.h"

#include <list>
#include <memory>
#include <mutex>

namespace db {

namespace {

struct Read {
    QString session;
    std::unique_ptr<Worker> worker;
};

class Reads {
public:
    ~Reads() { finish({}, true); }

    void add(Read read, std::function<void()> onEnd) {
        std::list<Read> ended;
        {
            std::lock_guard lock(m_mutex);
            for (auto it = m_reads.begin(); it != m_reads.end();) {
                if (it->worker->hasEnded()) {
                    ended.push_back(std::move(*it));
                    it = m_reads.erase(it);
                } else {
                    ++it;
                }
            }
            // Registered before it starts, so a session closed at once still waits for it.
            m_reads.push_back(std::move(read));
            // The lock is held over the start, so finish() cannot take out a worker that has not
            // been started yet.
            m_reads.back().worker->start(std::move(onEnd));
        }
        // Ended reads are joined outside the lock (their threads are done).
        for (Read& r : ended)
            r.worker->wait();
    }

    void finish(const QString& session, bool all) {
        std::list<Read> mine;
        {
            std::lock_guard lock(m_mutex);
            for (auto it = m_reads.begin(); it != m_reads.end();) {
                if (all || it->session == session) {
                    mine.push_back(std::move(*it));
                    it = m_reads.erase(it);
                } else {
                    ++it;
                }
            }
        }
        // Waiting happens without the mutex, so other sessions can add reads meanwhile; running()
        // already answers false for these, though they may still be ending.
        for (Read& r : mine) {
            r.worker->cancel();
            r.worker->wait();
        }
    }

    bool running(const QString& session) {
        std::lock_guard lock(m_mutex);
        for (const Read& r : m_reads)
            if (r.session == session && !r.worker->hasEnded())
                return true;
        return false;
    }

private:
    std::mutex m_mutex;
    std::list<Read> m_reads;
};

Reads& reads() {
    static Reads all;
    return all;
}

} // namespace

void readBehind(const QString& sessionConnection, const QString& sql, const Params& params,
                std::function<void(const Outcome&)> done) {
    // sql, params and done are copied, as the call returns without waiting for the read. The
    // outcome starts as canceled and stays so when the read is no longer wanted.
    auto worker = std::make_unique<Worker>(sessionConnection, [sql, params, done](Worker::Control& c) {
        Outcome o{false, QStringLiteral("İptal edildi"), {}, Fault::Error};
        if (c.stillWanted()) {
            QList<Row> rows;
            o = readRows(c.database(), sql, params, rows);
        }
        if (done)
            done(o);
    });
    // A read whose attachment could not be opened never ran: it is told why all the same.
    const Worker* w = worker.get();
    // The pointer stays good after the move below, which hands over ownership while the Worker
    // itself stays where it is.
    const auto ended = [w, done] {
        if (!w->ran() && done)
            done({false, w->openError(), {}, Fault::Error});
    };
    reads().add({sessionConnection, std::move(worker)}, ended);
}

void finishReadsBehind(const QString& sessionConnection) {
    reads().finish(sessionConnection, false);
}

bool readsBehindRunning(const QString& sessionConnection) {
    return reads().running(sessionConnection);
}

} // namespace db
