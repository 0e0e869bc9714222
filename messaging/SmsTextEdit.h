#pragma once
#include <QPlainTextEdit>

class Messages;

namespace messaging {

// The bulk message field: letters a to z raised as typed (Turkish letters stay), and at most
// maxLength characters. A keystroke beyond the limit is refused; a longer paste is refused
// whole with a message naming the field, so nothing is cut silently.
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

} // namespace messaging
