#pragma once
#include <QString>

// Every message box of the program goes through this interface: the desktop shows real boxes,
// tests record the texts and answer the questions.
class Messages {
public:
    virtual ~Messages() = default;
    virtual void information(const QString& text) = 0;
    virtual void warning(const QString& text) = 0;
    virtual void error(const QString& text) = 0;
    // A Yes/No question; true on Yes.
    virtual bool question(const QString& text) = 0;
    // A Yes/No/Cancel question. The default asks Yes/No and so never answers Cancel.
    enum class Answer { Yes, No, Cancel };
    virtual Answer questionWithCancel(const QString& text) { return question(text) ? Answer::Yes : Answer::No; }
};
