/*
 * Keeps a message field in capitals and within its limit, and shows below it what the text amounts
 * to as SMS. Both widgets react to textChanged: SmsTextEdit::follow rewrites the field where
 * needed, while SmsTextInfoLabel::refresh measures the current text afresh. The label holds the
 * edit by a bare pointer, so the edit must still exist whenever refresh runs.
 */
#include "messaging/SmsTextEdit.h"

#include "messaging/SmsText.h"
#include "session/Messages.h"
#include "ui/TextRules.h"

namespace messaging {

SmsTextEdit::SmsTextEdit(Messages& messages, int maxLength, QWidget* parent)
    : QPlainTextEdit(parent), m_messages(messages), m_max(maxLength) {
    connect(this, &QPlainTextEdit::textChanged, this, &SmsTextEdit::follow);
}

void SmsTextEdit::follow() {
    if (m_busy)
        return;
    // setPlainText below emits textChanged again; the flag makes that nested call return at once.
    m_busy = true;
    const QString typed = toPlainText();
    QTextCursor cursor = textCursor();
    int position = cursor.position();
    QString next = ui::upperTurkish(typed);
    if (next.size() > m_max) {
        const bool paste = next.size() - m_accepted.size() > 1;
        // Steps back by the refused growth: with 160 accepted and a key typed at position 10, the
        // cursor goes from 11 back to 10.
        position = qMax(0, position - int(next.size() - m_accepted.size()));
        next = m_accepted;
        if (paste)
            m_messages.warning(QStringLiteral("Sms metni en fazla %1 karakter olabilir; yapıştırılan metin "
                                              "sığmadığı için eklenmedi.")
                                   .arg(m_max));
    }
    if (next != typed) {
        setPlainText(next);
        // setPlainText puts the cursor at the start, so the remembered place is set again.
        cursor = textCursor();
        cursor.setPosition(qMin(position, int(next.size())));
        setTextCursor(cursor);
    }
    m_accepted = next;
    m_busy = false;
}

SmsTextInfoLabel::SmsTextInfoLabel(QPlainTextEdit* edit, std::function<QString(const QString&)> sentForm,
                                   QWidget* parent)
    : QLabel(parent), m_edit(edit), m_sentForm(std::move(sentForm)) {
    setObjectName(QStringLiteral("smsInfo"));
    setWordWrap(true);
    connect(edit, &QPlainTextEdit::textChanged, this, &SmsTextInfoLabel::refresh);
    refresh();
}

void SmsTextInfoLabel::setSentForm(std::function<QString(const QString&)> sentForm) {
    m_sentForm = std::move(sentForm);
    refresh();
}

void SmsTextInfoLabel::refresh() {
    const QString typed = m_edit->toPlainText();
    const SmsTextInfo info = smsTextInfo(m_sentForm ? m_sentForm(typed) : typed);
    setText(smsTextInfoLine(info));
    setStyleSheet(info.unsupported.isEmpty() ? QString() : QStringLiteral("color: #b71c1c;"));
}

} // namespace messaging
