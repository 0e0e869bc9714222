#pragma once
#include "session/Messages.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace testsupport {

// Messages for tests: records every text exactly as given and answers questions from a queue.
// A question with an empty queue is answered No and counted in unansweredQuestions(); so is a text,
// a choice or a file asked for with an empty queue of its kind, which is called off. A print
// preview is recorded by its title (Kind::Preview) and not shown, unless onPreview is set: that
// is given the document and decides what the screen is told.
class RecordingMessages : public Messages {
public:
    // Text, Choice and File record the question's label (a file: its title).
    enum class Kind { Information, Warning, Error, Question, Preview, Text, Choice, File };
    struct Entry {
        Kind kind;
        QString text;
    };

    void information(const QString& text) override { m_entries.append({Kind::Information, text}); }
    void warning(const QString& text) override { m_entries.append({Kind::Warning, text}); }
    void error(const QString& text) override { m_entries.append({Kind::Error, text}); }
    bool question(const QString& text) override {
        m_entries.append({Kind::Question, text});
        return next(m_answers, false);
    }
    // Answered from its own queue; with an empty queue No, counted in unansweredQuestions().
    Answer questionWithCancel(const QString& text) override {
        m_entries.append({Kind::Question, text});
        return next(m_choices, Answer::No);
    }
    std::optional<QString> askText(const TextQuestion& question) override {
        m_entries.append({Kind::Text, question.label});
        m_textQuestions.append(question);
        if (m_texts.isEmpty()) {
            ++m_unanswered;
            return std::nullopt;
        }
        return m_texts.takeFirst();
    }
    std::optional<int> askChoice(const QString& title, const QString& label,
                                 const QStringList& choices) override {
        Q_UNUSED(title);
        m_entries.append({Kind::Choice, label});
        m_offered.append(choices);
        if (m_picks.isEmpty()) {
            ++m_unanswered;
            return std::nullopt;
        }
        return m_picks.takeFirst();
    }
    QStringList askFiles(const FileQuestion& question) override {
        m_entries.append({Kind::File, question.title});
        m_fileQuestions.append(question);
        return next(m_files, QStringList());
    }

    bool preview(PrintPreview& document, QWidget*) override {
        m_entries.append({Kind::Preview, document.title()});
        return m_onPreview ? m_onPreview(document) : true;
    }
    void onPreview(std::function<bool(PrintPreview&)> hook) { m_onPreview = std::move(hook); }

    void answerNext(bool yes) { m_answers.append(yes); }
    void answerNext(Answer answer) { m_choices.append(answer); }
    // The next text asked for: typed (or, without a value, called off).
    void answerText(std::optional<QString> typed) { m_texts.append(std::move(typed)); }
    // The next choice: the one at that place of the list (or, without one, called off).
    void answerChoice(std::optional<int> at) { m_picks.append(at); }
    // The next file or folder asked for (an empty path: called off), or several at once.
    void answerFile(const QString& path) {
        m_files.append(path.isEmpty() ? QStringList() : QStringList{path});
    }
    void answerFiles(const QStringList& paths) { m_files.append(paths); }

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
    // What the texts, choices and files asked for were, in order.
    const QList<TextQuestion>& textQuestions() const { return m_textQuestions; }
    const QList<QStringList>& offeredChoices() const { return m_offered; }
    const QList<FileQuestion>& fileQuestions() const { return m_fileQuestions; }
    QString last() const { return m_entries.isEmpty() ? QString() : m_entries.last().text; }
    int unansweredQuestions() const { return m_unanswered; }
    void clear() {
        m_entries.clear();
        m_answers.clear();
        m_choices.clear();
        m_texts.clear();
        m_picks.clear();
        m_files.clear();
        m_textQuestions.clear();
        m_offered.clear();
        m_fileQuestions.clear();
        m_unanswered = 0;
    }

private:
    template <class T> T next(QList<T>& queue, T unanswered) {
        if (queue.isEmpty()) {
            ++m_unanswered;
            return unanswered;
        }
        return queue.takeFirst();
    }

    QList<Entry> m_entries;
    QList<bool> m_answers;
    QList<Answer> m_choices;
    QList<std::optional<QString>> m_texts;
    QList<std::optional<int>> m_picks;
    QList<QStringList> m_files;
    QList<TextQuestion> m_textQuestions;
    QList<QStringList> m_offered;
    QList<FileQuestion> m_fileQuestions;
    std::function<bool(PrintPreview&)> m_onPreview;
    int m_unanswered = 0;
};

} // namespace testsupport
