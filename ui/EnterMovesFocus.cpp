#include "ui/EnterMovesFocus.h"

#include "session/Tdm.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTextEdit>
#include <QVariant>
#include <QWidget>

namespace ui {

namespace {
bool isEnter(const QKeyEvent* key) {
    return key && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool isMultiLine(const QWidget* w) {
    return qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w);
}

// The widget that has the keyboard in the window of w. A window still takes keys while the
// system has made no window active (a message box just closed without a window manager to hand
// the activation back); QApplication then names no focus widget, the window still has its own.
QWidget* focusIn(const QWidget* w) {
    if (QWidget* focus = QApplication::focusWidget())
        return focus;
    return w ? w->window()->focusWidget() : nullptr;
}
} // namespace

bool takesEnterFocus(const QWidget* w) {
    return w && w->isEnabled() && w->isVisibleTo(w->window()) && (w->focusPolicy() & Qt::TabFocus) &&
           !w->property("readOnly").toBool() && !isMultiLine(w) &&
           !qobject_cast<const QAbstractItemView*>(w) && !qobject_cast<const QTabBar*>(w);
}

EnterMovesFocus::EnterMovesFocus(QWidget* form) : QObject(form), m_form(form) {}

EnterMovesFocus* EnterMovesFocus::install(QWidget* form) {
    auto* enter = new EnterMovesFocus(form);
    enter->add(form);
    return enter;
}

void EnterMovesFocus::add(QWidget* editor) {
    editor->installEventFilter(this);
    for (QWidget* inner : editor->findChildren<QWidget*>())
        inner->installEventFilter(this);
}

bool EnterMovesFocus::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    QWidget* focus = focusIn(qobject_cast<QWidget*>(watched));
    // Keys of another window (a calendar or picker popup), of multi-line editors and of lists
    // and grids (Enter picks their row) pass.
    if (!isEnter(key) || !focus || !m_form->isAncestorOf(focus) || isMultiLine(focus) ||
        qobject_cast<QAbstractItemView*>(focus))
        return QObject::eventFilter(watched, event);
    if (auto* button = qobject_cast<QAbstractButton*>(focus);
        button && !qobject_cast<QCheckBox*>(button) && !qobject_cast<QRadioButton*>(button)) {
        button->click();
        return true;
    }
    Tdm::FocusNextOnEnter(m_form, key);
    return true;
}

} // namespace ui

// The widget half of the data module lives here, with the rest of the screen kit, so the session
// library stays free of widgets.
void Tdm::FocusNextOnEnter(QWidget* form, const QKeyEvent* key) {
    if (!form || !ui::isEnter(key))
        return;
    QWidget* current = ui::focusIn(form);
    if (!current || !form->isAncestorOf(current))
        return;
    // The focus chain is circular, so the last field wraps to the first. A widget that hands its
    // focus on (an editable combo's line hands it to the combo) counts as the one that takes it.
    for (QWidget* next = current->nextInFocusChain(); next && next != current;
         next = next->nextInFocusChain()) {
        QWidget* target = next;
        while (target->focusProxy())
            target = target->focusProxy();
        if (target != current && form->isAncestorOf(next) && ui::takesEnterFocus(next)) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}
