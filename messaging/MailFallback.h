#pragma once
#include "messaging/MailHandOver.h"

#include <QDialog>

class Messages;
class QPlainTextEdit;
class QPushButton;

namespace messaging {

// What the bulk e-mail offers when this desktop has no mail program to take the e-mail: the
// recipients' addresses to copy into a mail program of the user's choice, and the e-mails
// themselves as message files (.eml) that a mail program opens as drafts, one per batch of blind
// copies.
class MailFallback : public QDialog {
    Q_OBJECT
public:
    MailFallback(Messages& messages, QList<MailMessage> mails, QWidget* parent = nullptr);

    void copyAddresses(); // "Adresleri Kopyala": every address, separated by ", "
    // "E-postayı Dosyaya Kaydet": asks for the file through the messages (a path in the documents
    // folder proposed), writes one per e-mail.
    void saveFiles();

    QPlainTextEdit* addresses() const { return m_addresses; }
    QPushButton* copyButton() const { return m_copy; }
    QPushButton* saveButton() const { return m_save; }

    // The paths the e-mails go to for a chosen path: that path for one e-mail, "<name> 1.eml",
    // "<name> 2.eml" … for several.
    static QStringList filePaths(const QString& chosen, int mails);

private:
    Messages& m_messages;
    QList<MailMessage> m_mails;
    QPlainTextEdit* m_addresses;
    QPushButton* m_copy;
    QPushButton* m_save;
};

} // namespace messaging
