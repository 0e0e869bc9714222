#pragma once
#include "messaging/OutboxRules.h"
#include "messaging/OutboxStore.h"
#include "messaging/SmsSender.h"

#include <QHash>
#include <QMutex>
#include <QSqlDatabase>
#include <QString>
#include <QWaitCondition>
#include <atomic>
#include <functional>
#include <memory>

class QThread;

namespace messaging {

struct SenderOptions {
    int idlePollMs = 2000;    // how often an idle sender looks for work queued elsewhere
    int heartbeatMs = 5000;   // how often it says it is alive
    int collectMs = 15000;    // how often it looks for senders that are gone
    int reportPollMs = 30000; // how often it asks for delivery reports that are due
    int staleSeconds = 0;     // a sender silent this long is gone (0: from the HTTP time-out)
    outbox::ReportTiming reports = {};
};

// Works off the outbox: a long-lived worker on a thread and an attachment of its own, one per
// program. It claims each message in a unit before its request leaves (so that two senders never
// send one message, and a crash leaves the message "gönderiliyor" for the next sender to find),
// posts it once through the pass's gateway, writes the answer, retries what may pass later with
// growing pauses, keeps each pass's pause between its messages, asks for delivery reports where
// the gateway offers them, and runs the small jobs it is handed (the automatic reminders) between
// two messages. It sends only for the accounts whose password this session gave it (unlock).
class OutboxSender {
public:
    // sessionConnection: the Qt connection whose database (file or server) it attaches to.
    OutboxSender(QString sessionConnection, QString workstation, SenderOptions options = {});
    ~OutboxSender();
    OutboxSender(const OutboxSender&) = delete;
    OutboxSender& operator=(const OutboxSender&) = delete;

    // Starts the worker; returns once the sender is known in the database, or with the reason.
    bool start(QString* error);
    // No further claims; a message in flight is abandoned (unknown when its request had left,
    // waiting again otherwise) and written; the passes this sender's session watched are closed.
    // Returns when the worker has ended.
    void stop();
    bool running() const;

    // The sender's identity in LAV_SMS_GONDERICI and as the owner of the session's passes.
    const QString& id() const { return m_id; }
    QString databaseName() const { return m_databaseName; }

    void setGateways(const GatewaySettings& gateways, const outbox::RetryPolicy& retries);
    // The account (with its password as this workstation holds it) whose passes it may send.
    void unlock(const SmsAccount& account);
    // Something was queued or a pass changed: look now.
    void wake();
    // The pass has ended: its message in flight, if any, is abandoned at once.
    void abandon(qint64 pass);

    using Job = std::function<void(QSqlDatabase)>;
    // Runs the job on the sender's thread and attachment, before its next message.
    void post(Job job);

private:
    void run(QSqlDatabase db, const outbox::SenderRow& me);
    // Sends and writes the claimed message; the time its answer came.
    qint64 sendOne(QSqlDatabase db, const outbox::Claimed& claimed, const SmsAccount& account,
                   std::atomic<bool>& cancel);
    void queryReports(QSqlDatabase db, const QHash<qint64, SmsAccount>& accounts);
    // Waits until the time (ms on the sender's clock) or a wake; false when stopping.
    bool sleepUntil(qint64 at);

    QString m_session;
    QString m_workstation;
    QString m_id;
    QString m_databaseName;
    SenderOptions m_options;
    std::unique_ptr<QThread> m_thread;

    mutable QMutex m_mutex;
    QWaitCondition m_wakeUp;
    bool m_stopping = false;
    bool m_woken = false;
    GatewaySettings m_gateways;
    outbox::RetryPolicy m_retries;
    bool m_gatewaysChanged = false;
    QHash<qint64, SmsAccount> m_accounts;
    QList<Job> m_jobs;
    qint64 m_inFlightPass = 0;
    std::atomic<bool>* m_inFlightCancel = nullptr;
    // The sender thread's own: how each gateway is reached (and since when), and how long a claim
    // takes lately.
    QHash<Gateway, std::pair<Endpoint, qint64>> m_endpoints;
    qint64 m_claimMs = 5;
};

} // namespace messaging
