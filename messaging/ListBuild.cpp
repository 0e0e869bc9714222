#include "messaging/ListBuild.h"

#include "db/WorkerConnection.h"
#include "ui/Progress.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <memory>
#include <mutex>

namespace messaging {

ListBuildResult runListBuild(QWidget* parent, const QSqlDatabase& session, const QString& label,
                             const std::function<db::Outcome(QSqlDatabase, const StillWanted&)>& build) {
    std::atomic<bool> cancel = false, workerDone = false;
    std::mutex mutex;
    db::WorkerConnection* running = nullptr; // the worker's attachment while it lives
    db::Outcome outcome;
    const QString connection = session.connectionName();

    std::unique_ptr<QThread> worker(QThread::create([&] {
        db::WorkerConnection c(connection);
        if (!c.isOpen()) {
            outcome = {false, c.error(), {}, db::Fault::Error};
            return;
        }
        {
            std::lock_guard lock(mutex);
            running = &c;
        }
        outcome = build(c.database(), [&] { return !cancel.load(); });
        std::lock_guard lock(mutex);
        running = nullptr;
    }));
    QObject::connect(worker.get(), &QThread::finished, [&] { workerDone = true; });

    // No count is known while one statement runs: the bar shows that work goes on.
    ui::Progress progress(label, 0, parent);
    auto stop = [&] {
        cancel = true;
        std::lock_guard lock(mutex);
        if (running)
            running->cancelRunning();
    };
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(50);
    // A cancel that reached the attachment between two statements is lost, so it is sent again
    // until the worker has ended.
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (cancel || progress.wasCanceled())
            stop();
    });
    QObject::connect(progress.dialog(), &QProgressDialog::canceled, &loop, stop);
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    tick.start();
    loop.exec();
    // The loop ends before the worker only when it was told to from outside: the session ends, and
    // the build is cancelled like İptal (its unit rolls back; the earlier list stays). No event
    // loop runs any more, so the cancel is repeated here until the worker has ended.
    const bool ended = !workerDone;
    while (!worker->wait(QDeadlineTimer(50)))
        stop();
    tick.stop();
    progress.finish();
    return {outcome, (cancel || ended) && !outcome.ok, ended};
}

} // namespace messaging
