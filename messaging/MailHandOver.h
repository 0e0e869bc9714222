#pragma once
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace messaging {

// A composed e-mail for the workstation's mail client, which shows it for the user to send. The
// recipients go as blind copies, so that no customer sees the others' addresses; the visible
// recipient is the sender's own address.
struct MailMessage {
    QString from; // the sender's address ("Kimden")
    QString to;   // the visible recipient
    QStringList bcc = {};
    QString subject = {};
    QString body = {};            // plain text
    QStringList attachments = {}; // file paths
};

// How the outcome of a hand-over reads for the user: handed over, or handed over without the
// attachments (the fallback can carry none), or not at all; noMailProgram when the desktop has no
// program that takes an e-mail.
struct HandOverResult {
    bool handedOver = false;
    bool attachmentsLeftOut = false;
    bool noMailProgram = false;
    QString error = {};
};

// The desktop's mail hand-over; screens know only this interface.
class MailHandOver {
public:
    virtual ~MailHandOver() = default;
    virtual HandOverResult handOver(const MailMessage& message) = 0;
};

// The Linux hand-over: "xdg-email" with subject, body, every attachment, the blind copies and the
// visible recipient. Its exit status is waited for a few seconds: 3 is xdg-email's "no method
// available" (no mail program on this desktop); a mail program that is still open after the wait
// has taken the message. When xdg-email is not on the PATH, a "mailto:" link (subject, body, blind
// copies, no attachments) is opened.
class XdgEmailHandOver : public MailHandOver {
public:
    // openUrl opens a link on the desktop (by default QDesktopServices); tests record instead.
    explicit XdgEmailHandOver(std::function<bool(const QUrl&)> openUrl = {}, int waitMs = 4000);
    HandOverResult handOver(const MailMessage& message) override;

    static QStringList arguments(const MailMessage& message);
    static QUrl mailtoUrl(const MailMessage& message);

private:
    std::function<bool(const QUrl&)> m_openUrl;
    int m_waitMs;
};

// How many blind copies go into one e-mail: mail servers refuse a message with too many recipients
// (often above 50 or 100), so a long list is handed over as several e-mails.
inline constexpr int kBlindCopiesPerMail = 50;
// The addresses in batches of at most kBlindCopiesPerMail, in order.
QList<QStringList> mailBatches(const QStringList& addresses, int perMail = kBlindCopiesPerMail);

} // namespace messaging
