#pragma once
#include "messaging/WorkListScreen.h"

namespace messaging {
class SmsTextEdit;
class SmsTextInfoLabel;
} // namespace messaging

// "Toplu Sms Atma İşlemi": one message to every ticked customer of this workstation's work list.
class Tfrmtoplusms : public messaging::WorkListScreen {
    Q_OBJECT
public:
    Tfrmtoplusms(Tdm& dm, QWidget* parent = nullptr);

    void addAllCustomers(); // "Tüm Üyeleri Ekle" (also on opening)
    // "Telefon Ekle": one number at the end of the list, read by the number rule and checked against
    // the SMS consent of the customers it belongs to.
    void addPhone();
    void addStoredText(); // "Sms Metni Ekle": a stored text into the message at the cursor
    void send();          // "Toplu Sms Gönder"

    messaging::SmsTextEdit* message() const { return m_message; }
    messaging::SmsTextInfoLabel* info() const { return m_info; }
    // The text as the bulk route sends it: with the refusal text, made safe and folded (kept as
    // typed when the account's generic gateway carries Turkish letters).
    QString sentForm(const QString& typed) const;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override; // asks before a typed, unsent message is lost

private:
    messaging::SmsTextEdit* m_message;
    messaging::SmsTextInfoLabel* m_info;
    QString m_sentText; // the message last sent to every ticked number
    bool m_opened = false;
    bool m_keepLetters = false;
};
