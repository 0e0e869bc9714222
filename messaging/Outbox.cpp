/*
 * Keeps one message sender for the session and controls its life. ensureRunning creates or
 * replaces the sender for the current database and must succeed before wake, unlock or abandon
 * have any effect; without a sender they do nothing. endSession stops it, either when the
 * application quits or when this object is destroyed.
 */
#include "messaging/Outbox.h"

#include "messaging/SmsStore.h"
#include "session/Settings.h"
#include "session/Tdm.h"

#include <QCoreApplication>

namespace messaging {

Outbox& Outbox::of(Tdm& dm) {
    // The outbox is a direct child of the Tdm, so a later call finds the same one and Qt deletes
    // it together with its parent.
    if (auto* found = dm.findChild<Outbox*>(QString(), Qt::FindDirectChildrenOnly))
        return *found;
    return *new Outbox(dm);
}

Outbox::Outbox(Tdm& dm) : QObject(&dm), m_dm(dm) {
    // The program ends (its window closed, or a signal ended every event loop): no message is left
    // half sent by a sender that is torn down with the process.
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &Outbox::endSession);
}

Outbox::~Outbox() {
    endSession();
    m_sender.reset();
}

QString Outbox::senderId() const {
    return m_sender ? m_sender->id() : QString();
}

bool Outbox::ensureRunning(QString* error) {
    const QSqlDatabase db = m_dm.database();
    if (!db.isOpen()) {
        if (error)
            *error = QStringLiteral("Veritabanı bağlantısı açık değil.");
        return false;
    }
    // A running sender is kept if it works on the same database. If the name has changed, the old
    // one is stopped before a new one is created.
    if (m_sender && m_sender->running() && m_sender->databaseName() == db.databaseName())
        return true;
    if (m_sender)
        m_sender->stop();
    m_ended = false;
    m_sender = std::make_shared<OutboxSender>(db.connectionName(), m_dm.settings().workstation());
    // Gateways and retry values are set before start, so the sender does not begin without them.
    refreshSettings();
    if (!m_sender->start(error)) {
        m_sender.reset();
        return false;
    }
    return true;
}

void Outbox::refreshSettings() {
    if (!m_sender)
        return;
    const Settings& s = m_dm.settings();
    m_sender->setGateways(gatewaySettings(s), {s.smsRetries(), s.smsRetryPauseMs()});
}

void Outbox::unlock(const SmsAccount& account) {
    if (m_sender)
        m_sender->unlock(account);
}

// Unlocks with the first stored account. It gives up silently when there is no account, the
// password cannot be obtained, the request is called off or the password is empty.
void Outbox::unlockStored() {
    std::optional<SmsAccount> account;
    if (!readFirstAccount(m_dm.database(), account) || !account)
        return;
    bool calledOff = false;
    if (accountPassword(m_dm.database(), m_dm.secrets(), *account, {}, &calledOff) && !calledOff &&
        !account->password.isEmpty())
        unlock(*account);
}

void Outbox::wake() {
    if (m_sender)
        m_sender->wake();
}

void Outbox::abandon(qint64 pass) {
    if (m_sender)
        m_sender->abandon(pass);
}

void Outbox::endSession() {
    if (m_ended)
        return;
    // Quitting and destruction both lead here; the flag makes the second call do nothing until
    // ensureRunning clears it for a new sender.
    m_ended = true;
    if (m_sender)
        m_sender->stop();
}

} // namespace messaging
