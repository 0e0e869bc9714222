#pragma once
#include <QDialog>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class Tdm;

// "Tek Tek Sms Yollama": one message to the numbers of its own list. Opened by the customer card
// with the card's mobile number and by the occasion lists with the number and a greeting.
class Tfrmteksms : public QDialog {
    Q_OBJECT
public:
    Tfrmteksms(Tdm& dm, QWidget* parent = nullptr);

    void addNumber();    // "Ekle"
    void removeNumber(); // "Çıkar": the screen stays open with the message
    void send();         // "Sms Gönder"
    QStringList numbers() const;

    QLineEdit* numberField() const { return m_number; }
    QListWidget* numberList() const { return m_list; }
    QPlainTextEdit* message() const { return m_message; }
    QPlainTextEdit* reply() const { return m_reply; }
    QLineEdit* sender() const { return m_sender; }

protected:
    void done(int result) override; // asks before a typed, unsent message is lost

private:
    Tdm& m_dm;
    QString m_sentText; // the message last sent to every number, or the one handed over
    QLineEdit* m_number;
    QListWidget* m_list;
    QLineEdit* m_sender;
    QPlainTextEdit* m_message;
    QPlainTextEdit* m_reply;
};
