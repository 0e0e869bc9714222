#pragma once
#include "session/Messages.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace testsupport {

// Messages for tests: records every text exactly as given and answers questions from a queue.
// A question with an empty queue is answered No and counted in unansweredQuestions(). A print
// preview is recorded by its title (Kind::Preview) and not shown, unless onPreview is set: that
// is given the document and decides what the screen is told.
class RecordingMessages : public Messages {
public:
    enum class Kind { Information, Warning, Error, Question, Preview };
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

    bool preview(PrintPreview& document, QWidget*) override {
        m_entries.append({Kind::Preview, document.title()});
        return m_onPreview ? m_onPreview(document) : true;
    }
    void onPreview(std::function<bool(PrintPreview&)> hook) { m_onPreview = std::move(hook); }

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
    std::function<bool(PrintPreview&)> m_onPreview;
    int m_unanswered = 0;
};

} // namespace testsupport
