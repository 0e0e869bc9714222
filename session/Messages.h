#pragma once
#include <QString>
#include <QStringList>
#include <optional>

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

// A line the user is asked to type ("Telefon Ekle", the access code of the data transfer).
struct TextQuestion {
    QString title;
    QString label;
    QString text = {};   // offered, as if typed
    bool masked = false; // a code or a password: what is typed is not shown
};

// A file or a folder the user is asked to choose.
struct FileQuestion {
    enum class Kind {
        Open,        // an existing file
        OpenSeveral, // any number of existing files
        Save,        // a file to write (it may exist)
        Folder,      // an existing folder
    };
    Kind kind = Kind::Open;
    QString title;
    QString proposed = {}; // the path or the folder offered
    QString filter = {};   // the kinds of file offered: "PDF (*.pdf)"
};

// Every message box and every question of the program goes through this interface: the desktop
// shows real boxes and dialogs, tests record the texts and answer the questions. No screen opens a
// message box, an input box or a file dialog of its own.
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
    // The typed text; none when called off. A service that cannot ask calls it off, as do the
    // choice and the file below.
    virtual std::optional<QString> askText(const TextQuestion& question) {
        Q_UNUSED(question);
        return std::nullopt;
    }
    // One of the choices, by its place in the list; none when called off.
    virtual std::optional<int> askChoice(const QString& title, const QString& label,
                                         const QStringList& choices) {
        Q_UNUSED(title);
        Q_UNUSED(label);
        Q_UNUSED(choices);
        return std::nullopt;
    }
    // The chosen paths (one, or for OpenSeveral any number); none when called off.
    virtual QStringList askFiles(const FileQuestion& question) {
        Q_UNUSED(question);
        return {};
    }
    // The chosen path; empty when called off.
    QString askFile(const FileQuestion& question) { return askFiles(question).value(0); }
    // Shows a print preview; true when it was shown.
    virtual bool preview(PrintPreview& document, QWidget* parent) { return document.show(*this, parent); }
};
