#pragma once
#include "messaging/SendingPass.h"
#include "session/DeskSecrets.h"

#include <QDialog>
#include <functional>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class Tdm;

namespace messaging {
class SmsTextInfoLabel;
}

// "Tek Tek Sms Yollama": one message to the numbers of its own list. Opened by the customer card
// with the card's mobile number and by the occasion lists with the number and a greeting.
class Tfrmteksms : public QDialog {
    Q_OBJECT
public:
    Tfrmteksms(Tdm& dm, QWidget* parent = nullptr);

    // "Ekle": the typed number, read by the number rule; for a greeting (a commercial message)
    // checked against the SMS consent of the customers it belongs to.
    void addNumber();
    void removeNumber(); // "Çıkar": the screen stays open with the message
    void send();         // "Sms Gönder"
    // "Başarısızları Yeniden Gönder": the failed messages of the last pass go again.
    void sendFailedAgain();
    // The numbers of the list (each item shows its message's state in the last pass beside it).
    QStringList numbers() const;
    const messaging::PassReport& lastPass() const { return m_lastPass; }
    QPushButton* sendAgainButton() const { return m_sendAgain; }

    QLineEdit* numberField() const { return m_number; }
    QListWidget* numberList() const { return m_list; }
    QPlainTextEdit* message() const { return m_message; }
    QPlainTextEdit* reply() const { return m_reply; }
    QLineEdit* sender() const { return m_sender; }
    messaging::SmsTextInfoLabel* info() const { return m_info; }
    // Asks for the SMS account's password when this workstation has no copy of it; tests answer.
    deskSecrets::Ask askPassword;

protected:
    void done(int result) override; // asks before a typed, unsent message is lost

private:
    void showPass(const messaging::PassReport& report, bool fresh);
    Tdm& m_dm;
    messaging::PassOrigin m_origin;
    messaging::PassReport m_lastPass;
    QPushButton* m_sendAgain;
    QString m_sentText; // the message last sent to every number, or the one handed over
    bool m_commercial = false;
    std::function<QString(const QString&)> m_sentForm; // the text as its route sends it
    QLineEdit* m_number;
    QListWidget* m_list;
    QLineEdit* m_sender;
    QPlainTextEdit* m_message;
    QPlainTextEdit* m_reply;
    messaging::SmsTextInfoLabel* m_info;
};
