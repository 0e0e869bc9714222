#pragma once
#include <QString>

class Messages;
class QWidget;

// A document laid out for the print preview (a report of the report engine). It reaches the
// screen only through Messages::preview, so every preview of the program takes the session's
// messages and tests see what would have been shown.
class PrintPreview {
public:
    virtual ~PrintPreview() = default;
    virtual QString title() const = 0; // the report's name, never a customer's data
    // Shows the preview modally, saying what goes wrong through messages; false when nothing was
    // shown (no pages, the preparation cancelled or failed).
    virtual bool show(Messages& messages, QWidget* parent) = 0;
};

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
    // Shows a print preview; true when it was shown.
    virtual bool preview(PrintPreview& document, QWidget* parent) { return document.show(*this, parent); }
};
