#include "messaging/SendingPass.h"

#include "messaging/SmsStore.h"
#include "session/Tdm.h"
#include "ui/Progress.h"

#include <QEventLoop>
#include <QInputDialog>
#include <QLineEdit>
#include <QMutex>
#include <QPlainTextEdit>
#include <QThread>
#include <QTimer>
#include <QWaitCondition>
#include <memory>
#include <optional>

namespace messaging {

namespace {
// A question the worker puts to the user-interface thread, waiting for the answer.
struct Asked {
    QMutex mutex;
    QWaitCondition answered;
    std::optional<QString> question;
    std::optional<bool> answer;
    bool closed = false; // no more questions: every later one is answered No
};
} // namespace

PassReport runSendingPass(QWidget* parent, const SmsAccount& account, const GatewaySettings& gateways,
                          const SmsPlan& plan, const std::function<void(const SmsResult&)>& onResult,
                          const std::function<bool(const QString& question)>& ask) {
    const int total = int(plan.jobs.size());
    std::atomic<bool> cancel = false, workerDone = false;
    QMutex mutex;
    QList<SmsResult> arrived; // handed from the worker to this thread
    Asked asked;
    PassReport report;

    const auto goOn = [&](const QString& question) {
        QMutexLocker lock(&asked.mutex);
        if (asked.closed)
            return false;
        asked.question = question;
        asked.answer.reset();
        while (!asked.answer && !asked.closed)
            asked.answered.wait(&asked.mutex);
        asked.question.reset();
        return asked.answer.value_or(false);
    };
    std::unique_ptr<QThread> worker(QThread::create([&] {
        report = sendPlan(
            account, gateways, plan, &cancel,
            [&](const SmsResult& r) {
                QMutexLocker lock(&mutex);
                arrived.append(r);
            },
            ask ? std::function<bool(const QString&)>(goOn) : std::function<bool(const QString&)>());
        workerDone = true;
    }));

    ui::Progress progress(QStringLiteral("Mesajlar gönderiliyor..."), qMax(1, total), parent);
    int done = 0, failed = 0;
    bool asking = false;
    auto drain = [&] {
        if (asking)
            return; // a question box is open; its own loop calls here again
        QList<SmsResult> batch;
        {
            QMutexLocker lock(&mutex);
            batch.swap(arrived);
        }
        for (const SmsResult& r : batch) {
            ++done;
            failed += r.ok ? 0 : 1;
            if (onResult)
                onResult(r);
        }
        if (!batch.isEmpty() || done == 0)
            progress.advance(done, QStringLiteral("Gönderilen: %1   Gönderilemeyen: %2   Kalan: %3")
                                       .arg(done - failed)
                                       .arg(failed)
                                       .arg(total - done));
        if (progress.wasCanceled())
            cancel = true;
        std::optional<QString> question;
        {
            QMutexLocker lock(&asked.mutex);
            if (asked.question && !asked.answer)
                question = asked.question;
        }
        if (question) {
            asking = true;
            const bool yes = !cancel && ask(*question);
            asking = false;
            QMutexLocker lock(&asked.mutex);
            asked.answer = yes;
            asked.answered.wakeAll();
        }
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
    // The loop ends before the worker only when it was told to from outside: the session ends.
    // Nothing more goes out then, and the message in flight is abandoned.
    const bool ended = !workerDone;
    if (ended)
        cancel = true;
    {
        QMutexLocker lock(&asked.mutex);
        asked.closed = true;
        asked.answered.wakeAll();
    }
    worker->wait();
    tick.stop();
    drain();
    progress.finish();
    report.sessionEnded = ended;
    return report;
}

deskSecrets::Ask passwordDialog(QWidget* parent) {
    return [parent](const QString& question) -> std::optional<QString> {
        bool ok = false;
        const QString typed =
            QInputDialog::getText(parent, QStringLiteral("Parola"), question, QLineEdit::Password, {}, &ok);
        return ok ? std::optional<QString>(typed) : std::nullopt;
    };
}

PassReport sendFromScreen(QWidget* parent, Tdm& dm, const std::function<SmsPlan(const SmsAccount&)>& makePlan,
                          QPlainTextEdit* replyBox, const deskSecrets::Ask& askPassword,
                          const std::function<bool(const SmsPlan&)>& confirm) {
    PassReport report;
    std::optional<SmsAccount> account;
    if (const db::Outcome o = readFirstAccount(dm.database(), account); !o) {
        dm.messages().error(o.error);
        report.noAccount = true;
        return report;
    }
    if (!account) {
        report.noAccount = true;
        dm.messages().error(passSummary(report));
        return report;
    }
    bool calledOff = false;
    if (const db::Outcome o = accountPassword(dm.database(), dm.secrets(), *account, askPassword, &calledOff);
        !o) {
        dm.messages().error(o.error);
        return report;
    }
    if (calledOff) {
        dm.messages().warning(
            QStringLiteral("Sms hesabının parolası bu bilgisayarda girilmediği için hiçbir mesaj "
                           "gönderilmedi."));
        return report;
    }
    const SmsPlan plan = makePlan(*account);
    if (plan.fault) {
        report.fault = *plan.fault;
        dm.messages().error(report.fault);
        return report;
    }
    if (plan.jobs.isEmpty()) {
        report.skipped = plan.skipped;
        report.refused = plan.refused;
    } else {
        if (confirm && !confirm(plan))
            return {};
        report = runSendingPass(
            parent, *account, gatewaySettings(dm.settings()), plan,
            [&](const SmsResult& r) {
                if (replyBox)
                    replyBox->setPlainText(r.ok || !r.reply.isEmpty() ? r.reply : r.failure);
            },
            [&](const QString& question) { return dm.messages().question(question); });
        if (report.sessionEnded)
            return report; // nobody is there to read a summary
    }
    const QString summary = passSummary(report);
    if (report.allWentThrough())
        dm.messages().information(summary);
    else
        dm.messages().warning(summary);
    return report;
}

} // namespace messaging
