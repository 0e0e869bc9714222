#pragma once
#include <QLabel>
#include <QPlainTextEdit>
#include <functional>

class Messages;

namespace messaging {

// The bulk message field: letters raised as typed by the Turkish rules (i → İ, ı → I, ç → Ç …;
// the send folds them), and at most maxLength characters. A keystroke beyond the limit is refused;
// a longer paste is refused whole with a message naming the field, so nothing is cut silently.
class SmsTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    SmsTextEdit(Messages& messages, int maxLength, QWidget* parent = nullptr);
    int maxLength() const { return m_max; }

private:
    void follow();
    Messages& m_messages;
    int m_max;
    QString m_accepted;
    bool m_busy = false;
};

// The line under a message field that follows the typing: the length and the number of SMS of the
// text as it will be sent (sentForm turns the typed text into that), and the characters that will
// not arrive, shown in red.
class SmsTextInfoLabel : public QLabel {
    Q_OBJECT
public:
    SmsTextInfoLabel(QPlainTextEdit* edit, std::function<QString(const QString&)> sentForm,
                     QWidget* parent = nullptr);
    void setSentForm(std::function<QString(const QString&)> sentForm);
    void refresh();

private:
    QPlainTextEdit* m_edit;
    std::function<QString(const QString&)> m_sentForm;
};

} // namespace messaging
