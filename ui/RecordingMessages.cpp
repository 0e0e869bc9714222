/*
 * Answers questions without showing a box: each text is logged in m_entries, and the reply is
 * taken from the front of m_answers or m_choices.
 */
#include "ui/RecordingMessages.h"

namespace ui {

bool RecordingMessages::question(const QString& text) {
    m_entries.append({Kind::Question, text});
    if (m_answers.isEmpty()) {
        ++m_unanswered;
        return false;
    }
    return m_answers.takeFirst();
}

Messages::Answer RecordingMessages::questionWithCancel(const QString& text) {
    m_entries.append({Kind::Question, text});
    if (m_choices.isEmpty()) {
        ++m_unanswered;
        // For RecordScreen::done this means closing and dropping the edits, so a test that expects
        // a save must queue Yes.
        return Answer::No;
    }
    return m_choices.takeFirst();
}

QStringList RecordingMessages::texts() const {
    QStringList out;
    for (const Entry& e : m_entries)
        out.append(e.text);
    return out;
}

QStringList RecordingMessages::texts(Kind kind) const {
    QStringList out;
    for (const Entry& e : m_entries)
        if (e.kind == kind)
            out.append(e.text);
    return out;
}

void RecordingMessages::clear() {
    m_entries.clear();
    m_answers.clear();
    m_choices.clear();
    m_unanswered = 0;
}

} // namespace ui
