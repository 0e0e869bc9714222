#pragma once
#include "messaging/MailHandOver.h"

#include <QDialog>
#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class Tdm;

// "Toplu Mail Gönderme İşlemi": one e-mail to the ticked customers' addresses (and typed ones), as
// blind copies in batches the mail servers take, handed to the workstation's mail client, which
// shows it for the user to send. Without a mail program the addresses and the e-mail as a file are
// offered instead.
class Tfrmmailsend : public QDialog {
    Q_OBJECT
public:
    Tfrmmailsend(Tdm& dm, QWidget* parent = nullptr);
    ~Tfrmmailsend() override;

    void addAllCustomers(); // "Tüm Üyeleri Ekle" (also on opening)
    void addAddress();      // "Üye Ekle"
    void removeAddress();   // "Posta Sil"
    void clearAddresses();  // "Tüm Üyeleri Sil"
    void addFiles();        // "Dosya Ekle"
    void removeFile();      // "Dosya Sil"
    void send();            // "Mail Gönder"

    // The addresses of the ticked entries, in list order, each once.
    QStringList recipientAddresses() const;

    QLineEdit* sender() const { return m_from; }
    QLineEdit* subject() const { return m_subject; }
    QListWidget* recipients() const { return m_recipients; }
    QListWidget* attachments() const { return m_files; }
    QPlainTextEdit* body() const { return m_body; }
    QLabel* total() const { return m_total; }
    QPushButton* removeFileButton() const { return m_removeFile; }

    void setHandOver(std::unique_ptr<messaging::MailHandOver> handOver) { m_handOver = std::move(handOver); }

private:
    void addEntry(const QString& text);
    void updateTotal();

    Tdm& m_dm;
    std::unique_ptr<messaging::MailHandOver> m_handOver;
    QLineEdit* m_from;
    QLineEdit* m_subject;
    QListWidget* m_files;
    QListWidget* m_recipients;
    QPlainTextEdit* m_body;
    QLabel* m_total;
    QPushButton* m_removeFile;
};
