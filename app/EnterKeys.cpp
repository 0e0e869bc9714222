/*
 * Filters key presses of a form and its children: plain Enter clicks a focused button or moves the
 * focus on, while multi-line editors keep it.
 */
#include "app/EnterKeys.h"

#include "session/Tdm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

EnterMovesOn::EnterMovesOn(QWidget* form) : QObject(form), m_form(form) {
    // Children added later are not watched, so install this after the form is built.
    for (QWidget* w : form->findChildren<QWidget*>())
        w->installEventFilter(this);
    form->installEventFilter(this);
}

bool EnterMovesOn::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // The keypad's Enter carries KeypadModifier, so that one is allowed; Shift+Enter passes
    // through.
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
        key->modifiers() & ~Qt::KeypadModifier)
        return false;
    QWidget* focus = QApplication::focusWidget();
    if (!focus || qobject_cast<QTextEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus))
        return false;
    if (auto* button = qobject_cast<QAbstractButton*>(focus)) {
        button->click();
        return true;
    }
    Tdm::FocusNextOnEnter(m_form, key);
    return true;
}
