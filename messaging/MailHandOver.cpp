/*
 * Hands a message to the desktop's mail program and reports how that went. handOver looks for
 * xdg-email: without it, it opens the link from mailtoUrl; with it, it runs the program with the
 * list from arguments and waits a limited time for an exit status written to a temporary file.
 * Long recipient lists are split beforehand with mailBatches, which works independently of the
 * hand-over class.
 */
#include "messaging/MailHandOver.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrlQuery>

namespace messaging {

// With 50 per mail, 120 addresses give batches of 50, 50 and 20, and an empty list gives no batch.
// perMail must be positive, or the loop would not advance.
QList<QStringList> mailBatches(const QStringList& addresses, int perMail) {
    QList<QStringList> out;
    for (qsizetype i = 0; i < addresses.size(); i += perMail)
        out << addresses.mid(i, perMail);
    return out;
}

XdgEmailHandOver::XdgEmailHandOver(std::function<bool(const QUrl&)> openUrl, int waitMs)
    : m_openUrl(std::move(openUrl)), m_waitMs(waitMs) {
    // An empty function would throw when called, so the default opener takes its place here.
    if (!m_openUrl)
        m_openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

QStringList XdgEmailHandOver::arguments(const MailMessage& message) {
    // xdg-email refuses an option with an empty value, so empty parts are left out. Every address
    // goes with its option ("--to", "--bcc"), so a text starting with "-" is never read as one.
    QStringList args{QStringLiteral("--utf8")};
    if (!message.subject.isEmpty())
        args << QStringLiteral("--subject") << message.subject;
    if (!message.body.isEmpty())
        args << QStringLiteral("--body") << message.body;
    for (const QString& path : message.attachments)
        args << QStringLiteral("--attach") << path;
    for (const QString& address : message.bcc)
        if (!address.isEmpty())
            args << QStringLiteral("--bcc") << address;
    if (!message.to.isEmpty())
        args << QStringLiteral("--to") << message.to;
    return args;
}

QUrl XdgEmailHandOver::mailtoUrl(const MailMessage& message) {
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(message.to);
    QUrlQuery query;
    // The texts are percent-encoded before they enter the query, so that "&", "=" or "+" in them
    // is not read as query syntax: "a&b" becomes "a%26b".
    query.addQueryItem(QStringLiteral("subject"),
                       QString::fromLatin1(QUrl::toPercentEncoding(message.subject)));
    query.addQueryItem(QStringLiteral("body"), QString::fromLatin1(QUrl::toPercentEncoding(message.body)));
    if (!message.bcc.isEmpty())
        query.addQueryItem(QStringLiteral("bcc"),
                           QString::fromLatin1(QUrl::toPercentEncoding(message.bcc.join(QLatin1Char(',')))));
    url.setQuery(query);
    return url;
}

HandOverResult XdgEmailHandOver::handOver(const MailMessage& message) {
    HandOverResult r;
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (program.isEmpty()) {
        r.handedOver = m_openUrl(mailtoUrl(message));
        // A mailto link carries no files, so this is reported when the link was opened and the
        // message had some.
        r.attachmentsLeftOut = r.handedOver && !message.attachments.isEmpty();
        if (!r.handedOver) {
            r.noMailProgram = true;
            r.error = QStringLiteral("Bu bilgisayarda e-postayı alacak bir posta programı bulunamadı.");
        }
        return r;
    }
    // The mail program stays open on its own after the hand-over, so xdg-email runs detached; a
    // small shell around it leaves its exit status in a file of ours, which is waited for.
    QTemporaryDir scratch;
    const QString status = scratch.path() + QStringLiteral("/durum");
    QProcess p;
    // With "sh -c", the argument after the script becomes $0 and the rest "$@", so subject and
    // body arrive as parameters and are not parsed as script. The status is written under a
    // temporary name and then renamed, which keeps the poll below from reading a half-written
    // file.
    p.setProgram(QStringLiteral("/bin/sh"));
    p.setArguments(QStringList{QStringLiteral("-c"),
                               QStringLiteral("\"$0\" \"$@\" 2>/dev/null; echo $? > \"$LAV_DURUM.yaz\" && "
                                              "mv \"$LAV_DURUM.yaz\" \"$LAV_DURUM\""),
                               program} +
                   arguments(message));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LAV_DURUM"), status);
    p.setProcessEnvironment(env);
    // The directory is checked first, since without it the status could not be reported and
    // nothing should be started.
    if (!scratch.isValid() || !p.startDetached()) {
        r.error = QStringLiteral("Posta programı başlatılamadı (xdg-email).");
        return r;
    }
    QElapsedTimer waited;
    waited.start();
    QEventLoop loop;
    QTimer poll;
    // A local event loop keeps the window responsive while the file is looked for every 20 ms. It
    // ends when the file appears or the first tick after m_waitMs finds none.
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (QFile::exists(status) || waited.elapsed() > m_waitMs)
            loop.quit();
    });
    poll.start(20);
    loop.exec();
    QFile file(status);
    // No status file after the wait counts as success. scratch is removed on return, and a shell
    // finishing later then fails at its redirection and skips the mv.
    if (!file.open(QIODevice::ReadOnly)) {
        r.handedOver = true; // still running: the mail program has the message open
        return r;
    }
    const int code = file.readAll().trimmed().toInt();
    if (code == 0) {
        r.handedOver = true;
    } else if (code == 3) {
        r.noMailProgram = true;
        r.error =
            QStringLiteral("Bu bilgisayarda e-postayı alacak bir posta programı tanımlı değil (xdg-email: "
                           "\"no method available\").");
    } else {
        r.error = QStringLiteral("Posta programına aktarılamadı (xdg-email çıkış kodu %1).").arg(code);
    }
    return r;
}

} // namespace messaging
