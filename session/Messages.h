#pragma once
#include <QString>

// Every message box of the program goes through this interface: the desktop shows real boxes,
// tests record the texts and answer the questions.
class Messages {
public:
    // The answer to a question that may also be called off ("Evet", "Hayır", "Vazgeç").
    enum class Answer { Yes, No, Cancel };

    virtual ~Messages() = default;
    virtual void information(const QString& text) = 0;
    virtual void warning(const QString& text) = 0;
    virtual void error(const QString& text) = 0;
    // A Yes/No question; true on Yes.
    virtual bool question(const QString& text) = 0;
    // A Yes/No/Cancel question. A service that offers no third button calls it off (Cancel), so
    // that nothing is decided that the user was not asked.
    virtual Answer questionWithCancel(const QString& text) {
        Q_UNUSED(text);
        return Answer::Cancel;
    }
};
