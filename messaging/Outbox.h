#pragma once
#include "messaging/OutboxSender.h"

#include <QObject>
#include <memory>

class Tdm;

namespace messaging {

// The SMS outbox of a session: its sender, started when the session first needs it (the main
// window starts it after the login), kept on the session's database, handed the gateway settings
// and the passwords the session holds, and ended with the session. One per data module.
class Outbox : public QObject {
    Q_OBJECT
public:
    static Outbox& of(Tdm& dm);
    ~Outbox() override;

    // The sender running on the session's database as it is now (a switch to the server moves it
    // there); false with the Turkish reason when it cannot run.
    bool ensureRunning(QString* error);
    // The sender; kept alive by whoever holds it (a watch of a pass) even when the session ends.
    std::shared_ptr<OutboxSender> sender() const { return m_sender; }
    QString senderId() const;

    // The gateways and the retries as the settings say now.
    void refreshSettings();
    // The account with its password as this workstation holds it: its passes may be sent.
    void unlock(const SmsAccount& account);
    // The first account, when this workstation holds its password, without asking anything (the
    // start of the session, for the automatic reminders and the passes left waiting).
    void unlockStored();

    void wake();
    void abandon(qint64 pass);
    // The session ends: no further message leaves this program; the one in flight is abandoned
    // and the passes the session watched are closed. A later ensureRunning starts a new sender.
    void endSession();

private:
    explicit Outbox(Tdm& dm);
    Tdm& m_dm;
    std::shared_ptr<OutboxSender> m_sender;
    bool m_ended = false;
};

} // namespace messaging
