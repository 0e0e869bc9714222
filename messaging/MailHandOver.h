#pragma once
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace messaging {

// A composed e-mail for the workstation's mail client, which shows it for the user to send.
struct MailMessage {
    QString from; // the sender's address ("Kimden")
    QString to;   // the recipient text, addresses separated by ";"
    QString subject;
    QString body;                 // plain text
    QStringList attachments = {}; // file paths
};

// How the outcome of a hand-over reads for the user: handed over, or handed over without the
// attachments (the fallback can carry none), or not at all.
struct HandOverResult {
    bool handedOver = false;
    bool attachmentsLeftOut = false;
    QString error = {};
};

// The desktop's mail hand-over; screens know only this interface.
class MailHandOver {
public:
    virtual ~MailHandOver() = default;
    virtual HandOverResult handOver(const MailMessage& message) = 0;
};

// The Linux hand-over: "xdg-email" with subject, body, every attachment and the recipient text.
// When xdg-email is not on the PATH, a "mailto:" link (subject and body, no attachments) is opened.
// The sender cannot be handed over either way: the mail client sends from its own account.
class XdgEmailHandOver : public MailHandOver {
public:
    // openUrl opens a link on the desktop (by default QDesktopServices); tests record instead.
    explicit XdgEmailHandOver(std::function<bool(const QUrl&)> openUrl = {});
    HandOverResult handOver(const MailMessage& message) override;

    static QStringList arguments(const MailMessage& message);
    static QUrl mailtoUrl(const MailMessage& message);

private:
    std::function<bool(const QUrl&)> m_openUrl;
};

} // namespace messaging
