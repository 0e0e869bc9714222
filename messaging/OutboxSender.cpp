#include "messaging/OutboxSender.h"

#include "db/WorkerConnection.h"
#include "messaging/OutboxStore.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSet>
#include <QThread>
#include <QUuid>
#include <cerrno>
#include <csignal>
#include <future>
#include <unistd.h>

namespace messaging {

namespace {
bool processAlive(qint64 pid) {
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

outbox::Delivery readDelivery(const ReportRequest& report, const QString& body) {
    const QString answer = body.trimmed();
    if (!report.deliveredPattern.isEmpty() &&
        QRegularExpression(report.deliveredPattern).match(answer).hasMatch())
        return outbox::Delivery::Delivered;
    if (!report.notDeliveredPattern.isEmpty() &&
        QRegularExpression(report.notDeliveredPattern).match(answer).hasMatch())
        return outbox::Delivery::NotDelivered;
    return outbox::Delivery::Pending;
}
} // namespace

OutboxSender::OutboxSender(QString sessionConnection, QString workstation, SenderOptions options)
    : m_session(std::move(sessionConnection)), m_workstation(std::move(workstation)),
      m_id(QUuid::createUuid().toString(QUuid::WithoutBraces)), m_options(options) {
    m_databaseName = QSqlDatabase::database(m_session, false).databaseName();
}

OutboxSender::~OutboxSender() {
    stop();
}

bool OutboxSender::running() const {
    QMutexLocker lock(&m_mutex);
    return m_thread && !m_stopping;
}

bool OutboxSender::start(QString* error) {
    if (m_thread)
        return true;
    auto ready = std::make_shared<std::promise<QString>>();
    std::future<QString> started = ready->get_future();
    m_thread.reset(QThread::create([this, ready] {
        db::WorkerConnection c(m_session);
        if (!c.isOpen()) {
            ready->set_value(c.error());
            return;
        }
        const outbox::SenderRow me{m_id, m_workstation, outbox::thisMachine(), qint64(::getpid())};
        if (const db::Outcome o = outbox::heartbeat(c.database(), me); !o) {
            ready->set_value(o.error);
            return;
        }
        ready->set_value(QString());
        run(c.database(), me);
    }));
    m_thread->start();
    const QString problem = started.get();
    if (!problem.isEmpty()) {
        m_thread->wait();
        m_thread.reset();
        if (error)
            *error = QStringLiteral("Sms gönderimi başlatılamadı: %1").arg(problem);
        return false;
    }
    return true;
}

void OutboxSender::stop() {
    if (!m_thread)
        return;
    {
        QMutexLocker lock(&m_mutex);
        m_stopping = true;
        if (m_inFlightCancel)
            m_inFlightCancel->store(true);
        m_wakeUp.wakeAll();
    }
    m_thread->wait();
    m_thread.reset();
}

void OutboxSender::setGateways(const GatewaySettings& gateways, const outbox::RetryPolicy& retries) {
    QMutexLocker lock(&m_mutex);
    m_gateways = gateways;
    m_retries = retries;
    m_gatewaysChanged = true;
}

void OutboxSender::unlock(const SmsAccount& account) {
    QMutexLocker lock(&m_mutex);
    m_accounts.insert(account.number, account);
}

void OutboxSender::wake() {
    QMutexLocker lock(&m_mutex);
    m_woken = true;
    m_wakeUp.wakeAll();
}

void OutboxSender::abandon(qint64 pass) {
    QMutexLocker lock(&m_mutex);
    if (m_inFlightCancel && m_inFlightPass == pass)
        m_inFlightCancel->store(true);
    m_woken = true;
    m_wakeUp.wakeAll();
}

void OutboxSender::post(Job job) {
    QMutexLocker lock(&m_mutex);
    m_jobs.append(std::move(job));
    m_woken = true;
    m_wakeUp.wakeAll();
}

namespace {
QElapsedTimer& clock() {
    static QElapsedTimer c = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return c;
}
qint64 now() {
    return clock().elapsed();
}
} // namespace

bool OutboxSender::sleepUntil(qint64 at) {
    QMutexLocker lock(&m_mutex);
    while (!m_stopping && !m_woken) {
        const qint64 left = at - now();
        if (left <= 0)
            break;
        m_wakeUp.wait(&m_mutex, QDeadlineTimer(left));
    }
    m_woken = false;
    return !m_stopping;
}

void OutboxSender::run(QSqlDatabase db, const outbox::SenderRow& me) {
    int stale = m_options.staleSeconds;
    auto collect = [&] {
        if (stale <= 0) {
            QMutexLocker lock(&m_mutex);
            stale = qMax(60, 2 * m_gateways.timeoutMs / 1000 + 30);
        }
        // A failed look is made again at the next turn.
        [[maybe_unused]] const db::Outcome o = outbox::collectGoneSenders(db, me, stale, processAlive);
    };
    collect();
    qint64 lastHeartbeat = now(), lastCollect = now(), lastReports = 0;
    QHash<qint64, qint64> lastPost;  // pass -> when its last request was answered
    QHash<qint64, qint64> notBefore; // pass -> when its next retry is due
    for (;;) {
        QList<Job> jobs;
        QHash<qint64, SmsAccount> accounts;
        {
            QMutexLocker lock(&m_mutex);
            if (m_stopping)
                break;
            jobs.swap(m_jobs);
            accounts = m_accounts;
        }
        for (const Job& job : jobs)
            job(db);
        if (now() - lastHeartbeat >= m_options.heartbeatMs &&
            outbox::heartbeat(db, me)) // a failed one is made again at the next turn
            lastHeartbeat = now();
        if (now() - lastCollect >= m_options.collectMs) {
            collect();
            lastCollect = now();
        }
        QList<outbox::LivePass> passes;
        if (!outbox::livePasses(db, passes)) {
            if (!sleepUntil(now() + m_options.idlePollMs))
                break;
            continue;
        }
        // The pass whose next message is due first, among the ones this sender can send; a pass
        // whose messages all wait for a retry later is looked at again when the first is due.
        std::optional<outbox::LivePass> next;
        qint64 dueAt = 0;
        qint64 wakeAt = now() + m_options.idlePollMs;
        QSet<qint64> live;
        for (const outbox::LivePass& p : passes) {
            live.insert(p.number);
            if (!accounts.contains(p.account))
                continue;
            if (const qint64 later = notBefore.value(p.number); later > now()) {
                wakeAt = qMin(wakeAt, later);
                continue;
            }
            const qint64 due = lastPost.contains(p.number) ? lastPost.value(p.number) + p.pauseMs : 0;
            if (!next || due < dueAt) {
                next = p;
                dueAt = due;
            }
        }
        for (auto* seen : {&lastPost, &notBefore})
            seen->removeIf([&](const auto& entry) { return !live.contains(entry.key()); });
        if (!next) {
            if (now() - lastReports >= m_options.reportPollMs) {
                queryReports(db, accounts);
                lastReports = now();
            }
            if (!sleepUntil(wakeAt))
                break;
            continue;
        }
        // The pause is kept between two requests of a pass. The claim is made within the pause,
        // as late as its own time allows, so that a crash meanwhile leaves nothing claimed long
        // before its request would have left.
        if (dueAt - m_claimMs > now() && !sleepUntil(dueAt - m_claimMs))
            break;
        QElapsedTimer claiming;
        claiming.start();
        std::optional<outbox::Claimed> claimed;
        bool done = false;
        int nextDue = -1;
        const db::Outcome o = outbox::claimNext(db, *next, m_id, claimed, &done, &nextDue);
        m_claimMs = (3 * m_claimMs + claiming.elapsed()) / 4;
        if (!o || !claimed) {
            // Nothing due in this pass now: it is looked at again when its next retry is due (or a
            // moment later after a failed claim), the other passes meanwhile.
            if (!done)
                notBefore.insert(next->number, now() + qBound(1,
                                                              !o             ? 200
                                                              : nextDue >= 0 ? nextDue
                                                                             : m_options.idlePollMs,
                                                              m_options.idlePollMs));
            continue;
        }
        std::atomic<bool> cancel = false;
        {
            QMutexLocker lock(&m_mutex);
            cancel = m_stopping;
            m_inFlightPass = next->number;
            m_inFlightCancel = &cancel;
        }
        while (dueAt > now() && !cancel.load())
            QThread::usleep(quint64(qMin<qint64>(dueAt - now(), 5)) * 1000);
        // The pause runs from the answer: its writing falls within the pause.
        lastPost.insert(next->number, sendOne(db, *claimed, accounts.value(next->account), cancel));
    }
    // The passes the session watched end with it; a sender that cannot say so is found gone by the
    // next sender of this machine, or by its silence.
    [[maybe_unused]] const db::Outcome closed = outbox::closeSender(db, m_id);
}

qint64 OutboxSender::sendOne(QSqlDatabase db, const outbox::Claimed& c, const SmsAccount& account,
                             std::atomic<bool>& cancel) {
    GatewaySettings gateways;
    outbox::RetryPolicy retries;
    {
        QMutexLocker lock(&m_mutex);
        gateways = m_gateways;
        retries = m_retries;
        if (m_gatewaysChanged) {
            m_endpoints.clear();
            m_gatewaysChanged = false;
        }
    }
    gateways.today = QDate::currentDate();
    const SmsJob job{c.pass.gateway, c.text, c.number, -1, c.name};
    SmsResult r{job};
    if (cancel.load()) {
        r.fault = PostFault::Cancelled;
        r.failure = QStringLiteral("İptal edildi");
    } else if (c.number.isEmpty()) {
        // The customer's personal data were erased while the message waited.
        r.fault = PostFault::NotConfigured;
        r.failure = QStringLiteral("Mesajın gideceği numara silinmiş; mesaj gönderilmedi.");
    } else {
        HttpPoster http(gateways.timeoutMs, gateways.extraCertificates);
        http.setCancelFlag(&cancel);
        // Whether a host without a scheme answers on HTTPS is found once in a while, not per message.
        auto known = m_endpoints.constFind(c.pass.gateway);
        if (known == m_endpoints.cend() || now() - known->second > 10 * 60 * 1000)
            known =
                m_endpoints.insert(c.pass.gateway, {resolveEndpoint(http, gateways, c.pass.gateway), now()});
        r = sendJob(http, known->first, account, job, gateways);
    }
    const qint64 answered = now();
    {
        QMutexLocker lock(&m_mutex);
        m_inFlightCancel = nullptr;
        m_inFlightPass = 0;
    }
    const outbox::Judgement j = outbox::judgeAttempt(r, c.attempts, retries);
    // The answer must be written: a database that is away for a moment is waited for a while (the
    // message stays "gönderiliyor" under this sender meanwhile, and unknown if it never comes back).
    for (int i = 0;
         i < 20 && !outbox::recordAttempt(db, m_id, c, r, j, gateways.reports.contains(c.pass.gateway)); ++i)
        QThread::msleep(500);
    return answered;
}

void OutboxSender::queryReports(QSqlDatabase db, const QHash<qint64, SmsAccount>& accounts) {
    GatewaySettings gateways;
    {
        QMutexLocker lock(&m_mutex);
        gateways = m_gateways;
    }
    if (gateways.reports.isEmpty())
        return;
    QList<outbox::ReportDue> due;
    if (!outbox::claimReports(db, 20, m_options.reports, due))
        return;
    HttpPoster http(gateways.timeoutMs, gateways.extraCertificates);
    std::atomic<bool> cancel = false;
    {
        QMutexLocker lock(&m_mutex);
        m_inFlightCancel = &cancel;
        cancel = m_stopping;
    }
    http.setCancelFlag(&cancel);
    for (const outbox::ReportDue& d : std::as_const(due)) {
        const ReportRequest report = gateways.reports.value(d.gateway);
        if (!report.configured() || !accounts.contains(d.account) || cancel.load())
            continue;
        const SmsAccount a = accounts.value(d.account);
        QString problem = report.settingsProblem;
        const std::optional<HttpRequest> request =
            problem.isEmpty() ? buildHttpRequest(report.request,
                                                 {{QStringLiteral("kullanici"), a.user},
                                                  {QStringLiteral("parola"), a.password},
                                                  {QStringLiteral("gonderen"), a.client},
                                                  {QStringLiteral("numara"), d.number},
                                                  {QStringLiteral("referans"), d.reference}},
                                                 &problem)
                              : std::nullopt;
        // A report that cannot be written is asked for again at its next turn.
        if (!request) {
            [[maybe_unused]] const db::Outcome o =
                outbox::recordReport(db, d, outbox::Delivery::Pending, {},
                                     QStringLiteral("Rapor isteği kurulamadı: %1").arg(problem), m_id);
            continue;
        }
        const PostOutcome o = http.send(*request);
        QString answer = o.reply;
        if (!a.password.isEmpty())
            answer.replace(a.password, QStringLiteral("****"));
        [[maybe_unused]] const db::Outcome recorded =
            outbox::recordReport(db, d, o.ok ? readDelivery(report, o.reply) : outbox::Delivery::Pending,
                                 answer, o.ok ? QString() : o.failure, m_id);
    }
    QMutexLocker lock(&m_mutex);
    m_inFlightCancel = nullptr;
}

} // namespace messaging
