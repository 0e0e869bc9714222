/*
 * Sends a plan's messages on a worker thread while the calling thread shows progress in a local
 * event loop. The worker appends each result to a list under a mutex, and a 30 ms timer empties
 * that list on the calling thread, which counts the results and passes them on. A cancel travels
 * the other way, through an atomic flag given to sendPlan. sendFromScreen puts the account, the
 * plan and the closing message around such a pass.
 */
#include "messaging/SendingPass.h"

#include "messaging/SmsStore.h"
#include "session/Tdm.h"
#include "ui/Progress.h"

#include <QEventLoop>
#include <QMutex>
#include <QPlainTextEdit>
#include <QThread>
#include <QTimer>
#include <memory>

namespace messaging {

PassReport runSendingPass(QWidget* parent, const SmsAccount& account, const GatewaySettings& gateways,
                          const SmsPlan& plan, const std::function<void(const SmsResult&)>& onResult) {
    const int total = int(plan.jobs.size());
    std::atomic<bool> cancel = false;
    QMutex mutex;
    QList<SmsResult> arrived; // handed from the worker to this thread
    PassReport report;

    std::unique_ptr<QThread> worker(QThread::create([&] {
        report = sendPlan(account, gateways, plan, &cancel, [&](const SmsResult& r) {
            QMutexLocker lock(&mutex);
            arrived.append(r);
        });
    }));

    // At least 1, because a maximum of 0 stands for work of unknown length.
    ui::Progress progress(QStringLiteral("Mesajlar gönderiliyor..."), qMax(1, total), parent);
    int done = 0, failed = 0;
    auto drain = [&] {
        QList<SmsResult> batch;
        {
            // Swapping keeps the lock short: onResult and the dialog run without it, so they do
            // not hold up the worker.
            QMutexLocker lock(&mutex);
            batch.swap(arrived);
        }
        for (const SmsResult& r : batch) {
            ++done;
            failed += r.ok ? 0 : 1;
            if (onResult)
                onResult(r);
        }
        // Before the first result the starting text is refreshed; later only a new batch changes
        // it. With 10 jobs, 4 done and 1 failed, it shows 3 sent, 1 failed and 6 left.
        if (!batch.isEmpty() || done == 0)
            progress.advance(done, QStringLiteral("Gönderilen: %1   Gönderilemeyen: %2   Kalan: %3")
                                       .arg(done - failed)
                                       .arg(failed)
                                       .arg(total - done));
        if (progress.wasCanceled())
            cancel = true;
    };

    QEventLoop loop;
    QTimer tick;
    tick.setInterval(30);
    QObject::connect(&tick, &QTimer::timeout, &loop, drain);
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    tick.start();
    drain();
    loop.exec();
    // The worker writes to this function's locals, so it must have ended before report is read and
    // they go out of scope.
    worker->wait();
    tick.stop();
    // Takes the results that arrived after the last tick, which would otherwise miss onResult and
    // the counts.
    drain();
    progress.finish();
    return report;
}

PassReport sendFromScreen(QWidget* parent, Tdm& dm, const std::function<SmsPlan(const SmsAccount&)>& makePlan,
                          QPlainTextEdit* replyBox) {
    PassReport report;
    std::optional<SmsAccount> account;
    if (const db::Outcome o = readFirstAccount(dm.database(), account); !o) {
        dm.messages().error(o.error);
        // Set for a failed read too, so the caller sees that nothing was sent; the message shown
        // is then the database's.
        report.noAccount = true;
        return report;
    }
    if (!account) {
        report.noAccount = true;
        dm.messages().error(passSummary(report));
        return report;
    }
    const SmsPlan plan = makePlan(*account);
    if (plan.jobs.isEmpty()) {
        // No pass runs for an empty plan, so its skipped count is carried into the summary here.
        report.skipped = plan.skipped;
    } else {
        report =
            runSendingPass(parent, *account, gatewaySettings(dm.settings()), plan, [&](const SmsResult& r) {
                if (plan.showReplies && replyBox)
                    replyBox->setPlainText(r.reply);
            });
    }
    const QString summary = passSummary(report);
    if (report.allWentThrough())
        dm.messages().information(summary);
    else
        dm.messages().warning(summary);
    return report;
}

} // namespace messaging
