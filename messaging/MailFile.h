#pragma once
#include "messaging/MailHandOver.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <utility>

namespace messaging {

// An attachment's name and bytes, as they go into a message file.
struct MailFilePart {
    QString name;
    QByteArray bytes;
};

// The e-mail as a message file (.eml, RFC 5322 with MIME) that a mail program opens as a draft to
// send: From, To, the blind copies in Bcc, the subject in UTF-8, the date, "X-Unsent: 1"; the body
// as UTF-8 text and each attachment, all in base64. boundary separates the parts.
QByteArray emlBytes(const MailMessage& message, const QList<MailFilePart>& attachments, const QDateTime& at,
                    const QByteArray& boundary);

// Writes the message with its attachments (read from their paths) into path, readable by the
// owner only, whole or not at all; false and *error (Turkish) when it cannot.
bool writeEml(const QString& path, const MailMessage& message, QString* error);

} // namespace messaging
