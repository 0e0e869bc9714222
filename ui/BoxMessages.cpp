/*
 * Shows a notice, a question or a file dialog, waits until the user closes it, and turns the way
 * it was closed into a plain value for the caller. The three notices share notify(); the questions
 * build their own box, because each needs its own buttons and its own default. Before its box or
 * dialog is made, each method sets up an ActiveAgain, which remembers the active window and gives
 * it the activation back when the method returns. A closed or cancelled input gives no value
 * (nullopt or an empty list), so callers can tell it from an answer.
 */
#include "ui/BoxMessages.h"

#include "ui/Texts.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace ui {

namespace {
// The pair goes first, so that it becomes one break: "a\r\nb\rc" gives three lines. With the
// single '\r' replaced first, the pair would leave an empty line between a and b.
QString shown(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QWidget* ownerOf(QWidget* parent) {
    return parent ? parent : QApplication::activeWindow();
}

// The window that was active before a box is active again once the box has closed. A desktop's
// window manager hands the activation back by itself; without one (a kiosk, a bare X session) the
// screen stayed inactive, and its keys (F2 "Kaydet", Enter) went nowhere until it was clicked.
class ActiveAgain {
public:
    // Must be made before the box, while the old window is still the active one. Locals are
    // destroyed in reverse order, so the box is gone by the time the destructor runs.
    ActiveAgain() : m_window(QApplication::activeWindow()) {}
    ~ActiveAgain() {
        // The QPointer is null when the window was deleted while the box ran. A window hidden
        // meanwhile is left alone.
        if (m_window && m_window->isVisible() && QApplication::activeWindow() != m_window)
            m_window->activateWindow();
    }
    ActiveAgain(const ActiveAgain&) = delete;
    ActiveAgain& operator=(const ActiveAgain&) = delete;

private:
    QPointer<QWidget> m_window;
};

void notify(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text) {
    const ActiveAgain activeAgain;
    QMessageBox box(icon, title, shown(text), QMessageBox::NoButton, ownerOf(parent));
    box.addButton(texts::ok(), QMessageBox::AcceptRole);
    box.exec();
}
} // namespace

void BoxMessages::information(const QString& text) {
    notify(m_parent, QMessageBox::Information, QStringLiteral("Bilgi"), text);
}

void BoxMessages::warning(const QString& text) {
    notify(m_parent, QMessageBox::Warning, QStringLiteral("Uyarı"), text);
}

void BoxMessages::error(const QString& text) {
    notify(m_parent, QMessageBox::Critical, QStringLiteral("Hata"), text);
}

bool BoxMessages::question(const QString& text) {
    const ActiveAgain activeAgain;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Onay"), shown(text), QMessageBox::NoButton,
                    ownerOf(m_parent));
    QPushButton* yes = box.addButton(texts::yes(), QMessageBox::YesRole);
    QPushButton* no = box.addButton(texts::no(), QMessageBox::NoRole);
    // Enter and Escape both answer no, so a yes has to be chosen on purpose.
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    // Compared by button: what exec() returns for buttons added with a text of their own is not a
    // standard button code.
    return box.clickedButton() == yes;
}

Messages::Answer BoxMessages::questionWithCancel(const QString& text) {
    const ActiveAgain activeAgain;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Onay"), shown(text), QMessageBox::NoButton,
                    ownerOf(m_parent));
    QPushButton* yes = box.addButton(texts::yes(), QMessageBox::YesRole);
    QPushButton* no = box.addButton(texts::no(), QMessageBox::NoRole);
    QPushButton* cancel = box.addButton(texts::callOff(), QMessageBox::RejectRole);
    // Unlike question(), Enter means yes here; Escape calls off instead of answering no.
    box.setDefaultButton(yes);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == yes)
        return Answer::Yes;
    if (box.clickedButton() == no)
        return Answer::No;
    return Answer::Cancel;
}

namespace {
void turkishButtons(QInputDialog& dialog) {
    dialog.setOkButtonText(texts::ok());
    dialog.setCancelButtonText(texts::callOff());
}
} // namespace

// An accepted empty text comes back as an empty string, a cancelled box as nullopt: callers must
// not treat the two alike.
std::optional<QString> BoxMessages::askText(const TextQuestion& question) {
    const ActiveAgain activeAgain;
    QInputDialog dialog(ownerOf(m_parent));
    dialog.setWindowTitle(question.title);
    dialog.setLabelText(shown(question.label));
    dialog.setTextValue(question.text);
    dialog.setTextEchoMode(question.masked ? QLineEdit::Password : QLineEdit::Normal);
    turkishButtons(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

std::optional<int> BoxMessages::askChoice(const QString& title, const QString& label,
                                          const QStringList& choices) {
    // With nothing to choose from, no box appears and the caller gets the same answer as for a
    // cancelled one.
    if (choices.isEmpty())
        return std::nullopt;
    const ActiveAgain activeAgain;
    QInputDialog dialog(ownerOf(m_parent));
    dialog.setWindowTitle(title);
    dialog.setLabelText(shown(label));
    dialog.setComboBoxItems(choices);
    dialog.setComboBoxEditable(false);
    turkishButtons(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // By its place: two choices may read the same.
    const auto* combo = dialog.findChild<QComboBox*>();
    // For "A", "B", "A" with the last one chosen, the combo gives 2, while a search by text would
    // give 0. The search only stands in when no combo is found; its -1 for an unknown text becomes
    // nullopt below.
    const int at = combo ? combo->currentIndex() : int(choices.indexOf(dialog.textValue()));
    return at >= 0 ? std::optional<int>(at) : std::nullopt;
}

// An empty list means the dialog was cancelled. The kinds that give one path wrap it, since a list
// holding one empty string would look like a chosen file.
QStringList BoxMessages::askFiles(const FileQuestion& question) {
    const ActiveAgain activeAgain;
    QWidget* owner = ownerOf(m_parent);
    switch (question.kind) {
    case FileQuestion::Kind::Open: {
        const QString path =
            QFileDialog::getOpenFileName(owner, question.title, question.proposed, question.filter);
        return path.isEmpty() ? QStringList() : QStringList{path};
    }
    case FileQuestion::Kind::OpenSeveral:
        return QFileDialog::getOpenFileNames(owner, question.title, question.proposed, question.filter);
    case FileQuestion::Kind::Save: {
        const QString path =
            QFileDialog::getSaveFileName(owner, question.title, question.proposed, question.filter);
        return path.isEmpty() ? QStringList() : QStringList{path};
    }
    case FileQuestion::Kind::Folder: {
        const QString path = QFileDialog::getExistingDirectory(owner, question.title, question.proposed);
        return path.isEmpty() ? QStringList() : QStringList{path};
    }
    }
    return {};
}

} // namespace ui
