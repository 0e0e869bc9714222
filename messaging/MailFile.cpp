/*
 * Turns a composed message into the bytes of a draft file and puts them on disk. writeEml reads
 * the attachments into memory, makes a boundary and passes both to emlBytes, which lays out the
 * headers, the body part and the attachment parts in that order. The helpers above it encode
 * header text, wrap base64 and format the date, and they keep no state. Nothing is opened for
 * writing until the attachments have been read.
 */
#include "messaging/MailFile.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QUuid>

namespace messaging {

namespace {

// An RFC 2047 encoded word when the text is not plain ASCII (or holds what would end a quoted name).
QByteArray headerText(const QString& text) {
    // A quote or backslash also forces encoding, because attachment names are placed between
    // quotes. Control characters do too, so a line break in a subject cannot start a new header.
    bool ascii = true;
    for (const QChar c : text)
        ascii = ascii && c.unicode() >= 0x20 && c.unicode() < 0x7F && c != QLatin1Char('"') &&
                c != QLatin1Char('\\');
    if (ascii)
        return text.toLatin1();
    return "=?UTF-8?B?" + text.toUtf8().toBase64() + "?=";
}

// Breaks base64 into lines of at most 76 characters, the MIME limit: 100 characters give lines of
// 76 and 24. Empty input gives no line.
QByteArray lines76(const QByteArray& base64) {
    QByteArray out;
    for (qsizetype i = 0; i < base64.size(); i += 76)
        out += base64.mid(i, 76) + "\r\n";
    return out;
}

QByteArray rfcDate(const QDateTime& at) {
    // The C locale keeps day and month names English, as the mail date format requires, whatever
    // the desktop's language.
    const QLocale c(QLocale::C);
    const int offset = at.offsetFromUtc() / 60;
    // The sign is taken separately and the rest from the absolute value: an offset of -210 minutes
    // gives "-0330".
    const QByteArray zone = (offset < 0 ? "-" : "+") +
                            QByteArray::number(qAbs(offset) / 60).rightJustified(2, '0') +
                            QByteArray::number(qAbs(offset) % 60).rightJustified(2, '0');
    return c.toString(at, QStringLiteral("ddd, d MMM yyyy HH:mm:ss ")).toLatin1() + zone;
}

} // namespace

QByteArray emlBytes(const MailMessage& message, const QList<MailFilePart>& attachments, const QDateTime& at,
                    const QByteArray& boundary) {
    QByteArray out;
    out += "From: " + headerText(message.from) + "\r\n";
    if (!message.to.isEmpty())
        out += "To: " + headerText(message.to) + "\r\n";
    if (!message.bcc.isEmpty()) {
        QByteArrayList bcc;
        for (const QString& address : message.bcc)
            bcc << headerText(address);
        // The space after the line break marks a continuation of the same header.
        out += "Bcc: " + bcc.join(",\r\n ") + "\r\n"; // one address a line
    }
    out += "Subject: " + headerText(message.subject) + "\r\n";
    out += "Date: " + rfcDate(at) + "\r\n";
    out += "MIME-Version: 1.0\r\nX-Unsent: 1\r\n";
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    out += "--" + boundary +
           "\r\nContent-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    out += lines76(message.body.toUtf8().toBase64());
    for (const MailFilePart& a : attachments) {
        const QByteArray name = headerText(a.name);
        out += "--" + boundary + "\r\nContent-Type: application/octet-stream; name=\"" + name +
               "\"\r\nContent-Disposition: attachment; filename=\"" + name +
               "\"\r\nContent-Transfer-Encoding: base64\r\n\r\n";
        out += lines76(a.bytes.toBase64());
    }
    // The trailing "--" marks the end of the last part.
    out += "--" + boundary + "--\r\n";
    return out;
}

bool writeEml(const QString& path, const MailMessage& message, QString* error) {
    QList<MailFilePart> parts;
    for (const QString& file : message.attachments) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) {
            if (error)
                *error = QStringLiteral("Ek dosya okunamadı: %1").arg(file);
            return false;
        }
        parts.append({QFileInfo(file).fileName(), f.readAll()});
    }
    // Base64 text holds no "-", so a boundary line cannot occur inside a part.
    const QByteArray boundary = "lavinta-" + QUuid::createUuid().toByteArray(QUuid::Id128);
    // QSaveFile replaces the target at commit. If an earlier step fails, the chain stops and an
    // existing file at path stays as it was.
    QSaveFile out(path);
    // The file holds every recipient's address: the owner's alone, before anything is written.
    const bool ok = out.open(QIODevice::WriteOnly) &&
                    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
                    out.write(emlBytes(message, parts, QDateTime::currentDateTime(), boundary)) >= 0 &&
                    out.commit();
    if (!ok && error)
        *error = QStringLiteral("E-posta dosyası yazılamadı: %1").arg(path);
    return ok;
}

} // namespace messaging
