/*
 * Queues the SMS reminders for a coming day's appointments once a day, after the hour set in the
 * settings. A timer calls check(), which tests the account, password, gateway and outbox in turn
 * and ends at finish() with a note on the first problem. Otherwise it posts a job to the outbox's
 * sender, whose result returns through a queued call to finish(). m_doneFor keeps a day from being
 * tried twice, and m_running keeps runs from overlapping.
 */
#include "messaging/AutoReminders.h"

#include "messaging/OccasionRules.h"
#include "messaging/Outbox.h"
#include "messaging/OutboxStore.h"
#include "messaging/SmsStore.h"
#include "session/Settings.h"
#include "session/Tdm.h"

#include <QCoreApplication>
#include <QPointer>

namespace messaging {

AutoReminders::AutoReminders(Tdm& dm, QObject* parent) : QObject(parent), m_dm(dm) {
    // The first check comes 30 seconds after construction, and a run starts up to that long after
    // the set hour.
    m_timer.setInterval(30 * 1000);
    connect(&m_timer, &QTimer::timeout, this, &AutoReminders::check);
    m_timer.start();
}

QString AutoReminders::queuedNote(const QDate& day, int queued, int leftOut, const QTime& at) {
    const QString date = day.toString(QStringLiteral("dd.MM.yyyy"));
    // The two-argument arg() fills %1 and %2 together, leaving %3 for the count. The time shown is
    // the one passed in, which check() takes from the settings, not the moment of queuing.
    QString note =
        queued > 0 ? QStringLiteral("Saat %1: %2 tarihli randevular için %3 hatırlatma SMS'i kendiliğinden "
                                    "sıraya alındı.")
                         .arg(at.toString(QStringLiteral("HH:mm")), date)
                         .arg(queued)
                   : QStringLiteral("Saat %1: %2 tarihli randevular için gönderilecek yeni hatırlatma yok.")
                         .arg(at.toString(QStringLiteral("HH:mm")), date);
    if (leftOut > 0)
        note += QStringLiteral(" %1 randevunun cep telefonu numarası olmadığı ya da geçersiz olduğu için "
                               "hatırlatması gönderilmeyecek.")
                    .arg(leftOut);
    return note;
}

QString AutoReminders::failedNote(const QString& reason) {
    return QStringLiteral("Randevu hatırlatmaları kendiliğinden gönderilemedi: %1").arg(reason);
}

void AutoReminders::check() {
    const Settings& settings = m_dm.settings();
    if (!settings.autoReminders() || m_running)
        return;
    const QDateTime at = now();
    const QTime hour = settings.autoReminderTime();
    // A program started late catches up: with 09:00 set and a start at 14:00, the first tick runs.
    if (at.time() < hour || m_doneFor == at.date())
        return;
    // Marked before the tests below, so a failure is noted once and not again at every tick; the
    // next attempt comes when the date changes.
    m_doneFor = at.date();
    const QDate day = reminderDate(at.date());

    std::optional<SmsAccount> account;
    if (const db::Outcome o = readFirstAccount(m_dm.database(), account); !o || !account) {
        finish(day, failedNote(o ? QStringLiteral("tanımlı bir Sms hesabı yok.") : o.error));
        return;
    }
    bool calledOff = false;
    if (const db::Outcome o = accountPassword(m_dm.database(), m_dm.secrets(), *account, {}, &calledOff);
        !o || calledOff || account->password.isEmpty()) {
        finish(day,
               failedNote(o ? QStringLiteral("Sms hesabının parolası bu bilgisayarda kayıtlı değil; bir kez "
                                             "elle Sms göndererek girilebilir.")
                            : o.error));
        return;
    }
    const std::optional<Gateway> gateway = gatewayForType(account->type);
    // An empty problem means the route can be used; gateway is dereferenced only when the
    // account's type is known.
    const QString problem =
        gateway ? routeProblem(gatewaySettings(settings), *gateway) : unknownTypeMessage(account->type);
    if (!problem.isEmpty()) {
        finish(day, failedNote(problem));
        return;
    }
    Outbox& box = Outbox::of(m_dm);
    QString error;
    if (!box.ensureRunning(&error)) {
        finish(day, failedNote(error));
        return;
    }
    box.refreshSettings();
    box.unlock(*account);
    // Set only once a job is about to be posted. It still blocks check() if the job runs past
    // midnight, when m_doneFor no longer matches.
    m_running = true;
    // Queued on the sender's own attachment, off the window's thread: the day's appointments are read
    // through the calendar's expansion of series.
    const QString title = m_dm.IBKOOP().value(QStringLiteral("UNVANI")).toString();
    const QString workstation = settings.workstation();
    // This object may be destroyed before the job ends, so the job works on copied values and the
    // pointer is tested only back on the application's thread.
    const QPointer<AutoReminders> self(this);
    box.sender()->post([self, day, title, workstation, hour, a = *account](QSqlDatabase db) {
        outbox::ReminderRun run;
        const db::Outcome o = outbox::queueDayReminders(db, day, title, a, workstation, &run);
        const QString note = o ? queuedNote(day, run.queued, run.leftOut, hour) : failedNote(o.error);
        QMetaObject::invokeMethod(
            qApp,
            [self, day, note] {
                if (self)
                    self->finish(day, note);
            },
            Qt::QueuedConnection);
    });
}

// Ends failed and completed attempts alike. m_running is cleared before the signals go out, and
// day is the appointments' date, not the date of the run.
void AutoReminders::finish(const QDate& day, const QString& note) {
    m_running = false;
    Outbox::of(m_dm).wake();
    emit noted(note);
    emit ran(day);
}

} // namespace messaging
