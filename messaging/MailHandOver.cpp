#include "messaging/MailHandOver.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrlQuery>

namespace messaging {

XdgEmailHandOver::XdgEmailHandOver(std::function<bool(const QUrl&)> openUrl) : m_openUrl(std::move(openUrl)) {
    if (!m_openUrl)
        m_openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

QStringList XdgEmailHandOver::arguments(const MailMessage& message) {
    // xdg-email refuses an option with an empty value, so empty parts are left out. The
    // recipient text goes with "--to", so a text starting with "-" is never read as an option.
    QStringList args{QStringLiteral("--utf8")};
    if (!message.subject.isEmpty())
        args << QStringLiteral("--subject") << message.subject;
    if (!message.body.isEmpty())
        args << QStringLiteral("--body") << message.body;
    for (const QString& path : message.attachments)
        args << QStringLiteral("--attach") << path;
    if (!message.to.isEmpty())
        args << QStringLiteral("--to") << message.to;
    return args;
}

QUrl XdgEmailHandOver::mailtoUrl(const MailMessage& message) {
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(message.to);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"),
                       QString::fromLatin1(QUrl::toPercentEncoding(message.subject)));
    query.addQueryItem(QStringLiteral("body"), QString::fromLatin1(QUrl::toPercentEncoding(message.body)));
    url.setQuery(query);
    return url;
}

HandOverResult XdgEmailHandOver::handOver(const MailMessage& message) {
    HandOverResult r;
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (!program.isEmpty()) {
        // The mail client stays open on its own; the program does not wait for it.
        r.handedOver = QProcess::startDetached(program, arguments(message));
        if (!r.handedOver)
            r.error = QStringLiteral("Posta programı başlatılamadı (xdg-email).");
        return r;
    }
    r.handedOver = m_openUrl(mailtoUrl(message));
    r.attachmentsLeftOut = r.handedOver && !message.attachments.isEmpty();
    if (!r.handedOver)
        r.error = QStringLiteral("Bu bilgisayarda e-postayı alacak bir posta programı bulunamadı.");
    return r;
}

} // namespace messaging
