#pragma once
#include "session/Messages.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace testsupport {

// Messages for tests: records every text exactly as given and answers questions from a queue.
// A question with an empty queue is answered No and counted in unansweredQuestions().
class RecordingMessages : public Messages {
public:
    enum class Kind { Information, Warning, Error, Question };
    struct Entry {
        Kind kind;
        QString text;
    };

    void information(const QString& text) override { m_entries.append({Kind::Information, text}); }
    void warning(const QString& text) override { m_entries.append({Kind::Warning, text}); }
    void error(const QString& text) override { m_entries.append({Kind::Error, text}); }
    bool question(const QString& text) override {
        m_entries.append({Kind::Question, text});
        if (m_answers.isEmpty()) {
            ++m_unanswered;
            return false;
        }
        return m_answers.takeFirst();
    }
    // Answered from its own queue; with an empty queue No, counted in unansweredQuestions().
    Answer questionWithCancel(const QString& text) override {
        m_entries.append({Kind::Question, text});
        if (m_choices.isEmpty()) {
            ++m_unanswered;
            return Answer::No;
        }
        return m_choices.takeFirst();
    }

    void answerNext(bool yes) { m_answers.append(yes); }
    void answerNext(Answer answer) { m_choices.append(answer); }
    const QList<Entry>& entries() const { return m_entries; }
    QStringList texts() const {
        QStringList out;
        for (const Entry& e : m_entries)
            out.append(e.text);
        return out;
    }
    QStringList texts(Kind kind) const {
        QStringList out;
        for (const Entry& e : m_entries)
            if (e.kind == kind)
                out.append(e.text);
        return out;
    }
    QString last() const { return m_entries.isEmpty() ? QString() : m_entries.last().text; }
    int unansweredQuestions() const { return m_unanswered; }
    void clear() {
        m_entries.clear();
        m_answers.clear();
        m_choices.clear();
        m_unanswered = 0;
    }

private:
    QList<Entry> m_entries;
    QList<bool> m_answers;
    QList<Answer> m_choices;
    int m_unanswered = 0;
};

} // namespace testsupport
