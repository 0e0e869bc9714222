#include "messaging/SendingPass.h"

#include "db/WorkerConnection.h"
#include "messaging/Outbox.h"
#include "messaging/SmsStore.h"
#include "session/Messages.h"
#include "session/Settings.h"
#include "session/Tdm.h"
#include "ui/Job.h"
#include "ui/Progress.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QMutex>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <QWaitCondition>
#include <memory>
#include <optional>

namespace messaging {

using outbox::MessageRow;
using outbox::PassState;
using outbox::State;

namespace {

// What the watching thread and the window's thread hand each other.
struct Shared {
    QMutex mutex;
    QWaitCondition changed;
    QList<MessageRow> arrived; // messages whose state or attempts changed, for the window
    std::optional<QString> question;
    std::optional<bool> answer;
    bool cancel = false;       // İptal
    bool sessionEnded = false; // the window's loop was ended from outside
    bool done = false;
    PassState state = PassState::Running;
    QList<MessageRow> final;
    QString error;
};

constexpr int kPollMs = 100;
// How far back the changed messages are read again each time: a unit that wrote its rows just
// before a read committed just after it is seen by the next read.
constexpr int kOverlapMs = 2000;
// How long an ending session waits for the message in flight to be written.
constexpr int kEndWaitMs = 3000;

// The watching thread: reads the pass on an attachment of its own, passes the changes on, writes
// İptal, the end of the session and the answers to questions.
void watch(const QString& connection, qint64 pass, const std::shared_ptr<OutboxSender>& sender,
           Shared& shared) {
    db::WorkerConnection c(connection);
    if (!c.isOpen()) {
        QMutexLocker lock(&shared.mutex);
        shared.error = c.error();
        shared.done = true;
        return;
    }
    const QSqlDatabase db = c.database();
    QHash<int, std::pair<State, int>> known; // sira -> (state, attempts) as last passed on
    QDateTime since = QDateTime::fromMSecsSinceEpoch(0);
    bool cancelWritten = false, endWritten = false, asked = false;
    QElapsedTimer ending;
    for (;;) {
        bool cancel = false, ended = false;
        std::optional<bool> answer;
        {
            QMutexLocker lock(&shared.mutex);
            cancel = shared.cancel;
            ended = shared.sessionEnded;
            answer = shared.answer;
            shared.answer.reset();
        }
        // A write that fails (the row held by a sender for longer than the wait) is made again at
        // the next turn.
        if (cancel && !cancelWritten) {
            if (sender)
                sender->abandon(pass);
            cancelWritten = bool(outbox::endPass(db, pass, PassState::Cancelled));
        }
        if (ended && !endWritten) {
            if (!ending.isValid())
                ending.start();
            endWritten = bool(outbox::endPass(db, pass, PassState::Closed));
        }
        if (answer) {
            if (outbox::answerQuestion(db, pass, *answer)) {
                asked = false;
                if (sender)
                    sender->wake();
            } else {
                QMutexLocker lock(&shared.mutex);
                shared.answer = answer;
            }
        }
        outbox::PassView view;
        if (const db::Outcome o = outbox::readPassView(db, pass, since, view); !o) {
            QMutexLocker lock(&shared.mutex);
            shared.error = o.error;
            shared.done = true;
            return;
        }
        since = view.serverNow.addMSecs(-kOverlapMs);
        QList<MessageRow> news;
        for (const MessageRow& m : std::as_const(view.changed)) {
            const std::pair<State, int> now{m.state, m.attempts};
            if (known.value(m.sira, {State::Waiting, 0}) == now)
                continue;
            known.insert(m.sira, now);
            news.append(m);
        }
        if (view.state == PassState::Asking && !asked && !cancel && !ended) {
            asked = true;
            int left = 0;
            if (!outbox::waitingCount(db, pass, left))
                left = 0;
            QString reason;
            for (auto it = view.changed.crbegin(); it != view.changed.crend() && reason.isEmpty(); ++it)
                reason = it->failure;
            QMutexLocker lock(&shared.mutex);
            shared.question = unansweredQuestion(kUnansweredBeforeAsking, reason, left);
        }
        const bool over = !outbox::passIsLive(view.state) &&
                          (!view.inFlight || (ending.isValid() && ending.elapsed() > kEndWaitMs));
        QList<MessageRow> final;
        if (over)
            if (const db::Outcome o = outbox::readPassMessages(db, pass, final); !o) {
                QMutexLocker lock(&shared.mutex);
                shared.error = o.error;
                shared.done = true;
                return;
            }
        {
            QMutexLocker lock(&shared.mutex);
            shared.arrived.append(news);
            shared.state = view.state;
            if (over) {
                shared.final = final;
                shared.done = true;
                return;
            }
            shared.changed.wait(&shared.mutex, QDeadlineTimer(kPollMs));
        }
    }
}

SmsResult resultOf(const SmsJob& job, const MessageRow& m) {
    SmsResult r{job};
    r.ok = m.state == State::Sent;
    r.reply = m.reply;
    r.failure = m.failure;
    r.reference = m.reference;
    r.mayHaveArrived = m.state == State::Unknown;
    return r;
}

} // namespace

PassReport watchPass(QWidget* parent, Tdm& dm, qint64 pass, const QList<SmsJob>& jobs,
                     const std::function<void(const SmsResult&)>& onResult,
                     const std::function<bool(const QString& question)>& ask) {
    Outbox& box = Outbox::of(dm);
    const std::shared_ptr<OutboxSender> sender = box.sender();
    const int total = int(jobs.size());
    Shared shared;
    std::unique_ptr<QThread> worker(QThread::create(
        [&, connection = dm.database().connectionName()] { watch(connection, pass, sender, shared); }));

    ui::Progress progress(QStringLiteral("Mesajlar gönderiliyor..."), qMax(1, total), parent);
    QHash<int, State> states;
    int retrying = 0;
    bool asking = false;
    auto show = [&] {
        int sent = 0, failed = 0, finals = 0;
        for (State s : std::as_const(states)) {
            sent += s == State::Sent ? 1 : 0;
            failed += s == State::Failed || s == State::Unknown ? 1 : 0;
            finals += outbox::isFinal(s) ? 1 : 0;
        }
        QString label = QStringLiteral("Gönderilen: %1   Gönderilemeyen: %2   Kalan: %3")
                            .arg(sent)
                            .arg(failed)
                            .arg(total - finals);
        if (retrying > 0)
            label += QStringLiteral("   Yeniden denenecek: %1").arg(retrying);
        progress.advance(finals, label);
    };
    auto drain = [&] {
        if (asking)
            return; // a question box is open; its own loop calls here again
        QList<MessageRow> batch;
        std::optional<QString> question;
        {
            QMutexLocker lock(&shared.mutex);
            batch.swap(shared.arrived);
            if (shared.question && !shared.answer) {
                question = shared.question;
                shared.question.reset();
            }
        }
        for (const MessageRow& m : std::as_const(batch)) {
            const bool wasRetrying = states.value(m.sira) == State::Waiting && m.attempts > 0;
            states.insert(m.sira, m.state);
            retrying += (m.retrying() ? 1 : 0) - (wasRetrying ? 1 : 0);
            if (onResult &&
                (m.state == State::Sent || m.state == State::Failed || m.state == State::Unknown) &&
                m.sira >= 1 && m.sira <= total)
                onResult(resultOf(jobs.at(m.sira - 1), m));
        }
        show();
        if (progress.wasCanceled()) {
            QMutexLocker lock(&shared.mutex);
            shared.cancel = true;
            shared.changed.wakeAll();
        }
        if (question) {
            asking = true;
            const bool yes = !progress.wasCanceled() && ask && ask(*question);
            asking = false;
            QMutexLocker lock(&shared.mutex);
            shared.answer = yes;
            shared.changed.wakeAll();
        }
    };

    QEventLoop loop;
    QTimer tick;
    tick.setInterval(30);
    QObject::connect(&tick, &QTimer::timeout, &loop, drain);
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    QObject::connect(progress.dialog(), &QProgressDialog::canceled, &loop, [&] {
        QMutexLocker lock(&shared.mutex);
        shared.cancel = true;
        shared.changed.wakeAll();
    });
    worker->start();
    tick.start();
    show();
    loop.exec();
    // The loop ends before the watch only when it was told to from outside: the session ends.
    // Nothing more leaves this program then, and the message in flight is abandoned.
    bool ended = false;
    {
        QMutexLocker lock(&shared.mutex);
        ended = !shared.done;
        if (ended) {
            shared.sessionEnded = true;
            shared.changed.wakeAll();
        }
    }
    if (ended)
        box.endSession();
    worker->wait();
    tick.stop();
    drain();
    progress.finish();

    PassReport report;
    report.pass = pass;
    if (!shared.error.isEmpty()) {
        report.fault = shared.error;
        return report;
    }
    for (const MessageRow& m : std::as_const(shared.final)) {
        if (m.sira < 1 || m.sira > total)
            continue;
        const SmsJob& job = jobs.at(m.sira - 1);
        if (m.state == State::Sent || m.state == State::Failed || m.state == State::Unknown)
            report.results.append(resultOf(job, m));
        else
            report.notSent.append(job);
    }
    report.cancelled = shared.state == PassState::Cancelled;
    report.stopped = shared.state == PassState::Stopped;
    report.sessionEnded = ended;
    return report;
}

deskSecrets::Ask passwordQuestion(Messages& messages) {
    return [&messages](const QString& question) {
        return messages.askText({QStringLiteral("Parola"), question, {}, true});
    };
}

namespace {

// The first account with its password as this workstation holds it (asked once when it has none),
// the outbox running with it. Nothing (and the user told why) when no pass can go.
std::optional<SmsAccount> readyAccount(Tdm& dm, const deskSecrets::Ask& askPassword, PassReport& report) {
    std::optional<SmsAccount> account;
    if (const db::Outcome o = readFirstAccount(dm.database(), account); !o) {
        dm.messages().error(o.error);
        report.noAccount = true;
        return std::nullopt;
    }
    if (!account) {
        report.noAccount = true;
        dm.messages().error(passSummary(report));
        return std::nullopt;
    }
    bool calledOff = false;
    if (const db::Outcome o = accountPassword(dm.database(), dm.secrets(), *account, askPassword, &calledOff);
        !o) {
        dm.messages().error(o.error);
        return std::nullopt;
    }
    if (calledOff) {
        dm.messages().warning(
            QStringLiteral("Sms hesabının parolası bu bilgisayarda girilmediği için hiçbir mesaj "
                           "gönderilmedi."));
        return std::nullopt;
    }
    return account;
}

// Starts the outbox with the account; false (said) when it cannot run.
bool readyOutbox(Tdm& dm, const SmsAccount& account) {
    Outbox& box = Outbox::of(dm);
    QString error;
    if (!box.ensureRunning(&error)) {
        dm.messages().error(error);
        return false;
    }
    box.refreshSettings();
    box.unlock(account);
    return true;
}

// Queues the pass off the window's thread (a pass of every customer is many rows); the number, or
// nothing when it failed (said) or was cancelled.
std::optional<qint64>
queue(QWidget* parent, Tdm& dm,
      const std::function<db::Outcome(QSqlDatabase, const StillWanted&, qint64*)>& write) {
    qint64 number = 0;
    const ui::UnitJobEnd queued = ui::runUnitJob(
        parent, dm.messages(), dm.database(), QStringLiteral("Mesajlar sıraya alınıyor..."),
        [&](QSqlDatabase db, const StillWanted& stillWanted) { return write(db, stillWanted, &number); });
    if (!queued)
        return std::nullopt;
    return number;
}

void tell(Tdm& dm, const PassReport& report) {
    const QString summary = passSummary(report);
    if (report.allWentThrough())
        dm.messages().information(summary);
    else
        dm.messages().warning(summary);
}

std::function<void(const SmsResult&)> intoReplyBox(QPlainTextEdit* replyBox) {
    return [replyBox](const SmsResult& r) {
        if (replyBox)
            replyBox->setPlainText(r.ok || !r.reply.isEmpty() ? r.reply : r.failure);
    };
}

} // namespace

PassReport sendFromScreen(QWidget* parent, Tdm& dm, const PassOrigin& origin,
                          const std::function<SmsPlan(const SmsAccount&)>& makePlan, QPlainTextEdit* replyBox,
                          const deskSecrets::Ask& askPassword,
                          const std::function<bool(const SmsPlan&)>& confirm) {
    PassReport report;
    const std::optional<SmsAccount> account = readyAccount(dm, askPassword, report);
    if (!account)
        return report;
    const SmsPlan plan = makePlan(*account);
    if (plan.fault) {
        report.fault = *plan.fault;
        dm.messages().error(report.fault);
        return report;
    }
    report.skipped = plan.skipped;
    report.refused = plan.refused;
    if (plan.jobs.isEmpty()) {
        tell(dm, report);
        return report;
    }
    const Gateway gateway = plan.jobs.first().gateway;
    if (const QString problem = routeProblem(gatewaySettings(dm.settings()), gateway); !problem.isEmpty()) {
        report.fault = problem;
        dm.messages().error(problem);
        return report;
    }
    for (const SmsJob& j : plan.jobs)
        if (j.text.size() > outbox::kTextLength) {
            report.fault = outbox::textTooLongMessage();
            dm.messages().warning(report.fault);
            return report;
        }
    if (confirm && !confirm(plan))
        return {};
    if (!readyOutbox(dm, *account))
        return report;
    outbox::NewPass pass{origin.screen, dm.UserFullName, dm.settings().workstation(), account->number,
                         gateway,       plan.pauseMs,    Outbox::of(dm).senderId(),   plan.jobs};
    pass.reminders = origin.reminders;
    const std::optional<qint64> number =
        queue(parent, dm, [&](QSqlDatabase db, const StillWanted& stillWanted, qint64* made) {
            return outbox::queuePass(db, pass, made, stillWanted);
        });
    if (!number)
        return report;
    Outbox::of(dm).wake();
    PassReport watched = watchPass(parent, dm, *number, plan.jobs, intoReplyBox(replyBox),
                                   [&](const QString& question) { return dm.messages().question(question); });
    watched.skipped = plan.skipped;
    watched.refused = plan.refused;
    if (!watched.sessionEnded) // nobody is there to read a summary
        tell(dm, watched);
    return watched;
}

QString nothingToSendAgainMessage() {
    return QStringLiteral("Yeniden gönderilecek başarısız mesaj yok.");
}

QString unknownAgainQuestion(int unknown) {
    return QStringLiteral(
               "%1 mesajın ulaşıp ulaşmadığı bilinmiyor: Sms sunucusu mesajı aldıktan sonra cevap "
               "veremeden bağlantı koptu ya da program kapandı.\rBu mesajlar da yeniden gönderilsin mi? "
               "Müşteri mesajı iki kez alabilir.")
        .arg(unknown);
}

PassReport sendAgain(QWidget* parent, Tdm& dm, const QList<outbox::MessageKey>& failed,
                     const QList<outbox::MessageKey>& unknown, QPlainTextEdit* replyBox,
                     const deskSecrets::Ask& askPassword) {
    PassReport report;
    QList<outbox::MessageKey> keys = failed;
    if (!unknown.isEmpty() && dm.messages().question(unknownAgainQuestion(int(unknown.size()))))
        keys += unknown;
    if (keys.isEmpty()) {
        dm.messages().information(nothingToSendAgainMessage());
        return report;
    }
    const std::optional<SmsAccount> account = readyAccount(dm, askPassword, report);
    if (!account)
        return report;
    const std::optional<Gateway> gateway = gatewayForType(account->type);
    if (!gateway) {
        report.fault = unknownTypeMessage(account->type);
        dm.messages().error(report.fault);
        return report;
    }
    if (const QString problem = routeProblem(gatewaySettings(dm.settings()), *gateway); !problem.isEmpty()) {
        report.fault = problem;
        dm.messages().error(problem);
        return report;
    }
    if (!readyOutbox(dm, *account))
        return report;
    outbox::NewPass pass{outbox::resendScreen(),   dm.UserFullName, dm.settings().workstation(),
                         account->number,          *gateway,        100,
                         Outbox::of(dm).senderId()};
    QList<SmsJob> jobs;
    int count = 0;
    const std::optional<qint64> number =
        queue(parent, dm, [&](QSqlDatabase db, const StillWanted&, qint64* made) {
            return outbox::queueAgain(db, keys, pass, made, &count, &jobs);
        });
    if (!number)
        return report;
    if (count == 0) {
        dm.messages().information(nothingToSendAgainMessage());
        return report;
    }
    Outbox::of(dm).wake();
    PassReport watched = watchPass(parent, dm, *number, jobs, intoReplyBox(replyBox),
                                   [&](const QString& question) { return dm.messages().question(question); });
    if (!watched.sessionEnded)
        tell(dm, watched);
    return watched;
}

QString passLine(const PassReport& report) {
    if (report.pass == 0)
        return {};
    int sent = 0, failed = 0, unknown = 0;
    for (const SmsResult& r : report.results) {
        sent += r.ok ? 1 : 0;
        failed += !r.ok && !r.mayHaveArrived ? 1 : 0;
        unknown += r.mayHaveArrived ? 1 : 0;
    }
    QStringList parts{QStringLiteral("%1 gönderildi").arg(sent)};
    if (failed > 0)
        parts << QStringLiteral("%1 başarısız").arg(failed);
    if (unknown > 0)
        parts << QStringLiteral("%1 durumu bilinmiyor").arg(unknown);
    if (!report.notSent.isEmpty())
        parts << QStringLiteral("%1 gönderilmedi").arg(report.notSent.size());
    return QStringLiteral("Son gönderim: ") + parts.join(QStringLiteral(" · "));
}

} // namespace messaging
