/*
 * Shows messages and questions as modal boxes and turns the button pressed into an answer. The
 * texts pass through shown() first, and the boxes are placed over the window ownerOf() finds.
 */
#include "ui/BoxMessages.h"

#include "ui/Texts.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace ui {

namespace {
// The pair is replaced first; the other way round "a\r\nb" would end up with two line breaks.
QString shown(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// Without a parent the box belongs to the active window, which may itself be null.
QWidget* ownerOf(QWidget* parent) {
    return parent ? parent : QApplication::activeWindow();
}

void notify(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text) {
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

// Enter and Escape both mean no here, so a yes needs a deliberate choice.
bool BoxMessages::question(const QString& text) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Onay"), shown(text), QMessageBox::NoButton,
                    ownerOf(m_parent));
    QPushButton* yes = box.addButton(texts::yes(), QMessageBox::YesRole);
    QPushButton* no = box.addButton(texts::no(), QMessageBox::NoRole);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

Messages::Answer BoxMessages::questionWithCancel(const QString& text) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Onay"), shown(text), QMessageBox::NoButton,
                    ownerOf(m_parent));
    QPushButton* yes = box.addButton(texts::yes(), QMessageBox::YesRole);
    QPushButton* no = box.addButton(texts::no(), QMessageBox::NoRole);
    QPushButton* cancel = box.addButton(texts::callOff(), QMessageBox::RejectRole);
    // Unlike question(), Enter means yes here, while Escape or closing the box calls the action
    // off.
    box.setDefaultButton(yes);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == yes)
        return Answer::Yes;
    if (box.clickedButton() == no)
        return Answer::No;
    // Reached by the cancel button and by closing the box.
    return Answer::Cancel;
}

} // namespace ui
