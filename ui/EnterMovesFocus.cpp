#include "ui/EnterMovesFocus.h"

#include <QKeyEvent>
#include <QVariant>

namespace ui {

namespace {
bool canTakeFocus(const QWidget* w) {
    return w && w->isEnabled() && w->isVisibleTo(w->window()) && (w->focusPolicy() & Qt::TabFocus) &&
           !w->property("readOnly").toBool();
}
} // namespace

void EnterMovesFocus::add(QWidget* editor) {
    m_order.append(editor);
    editor->installEventFilter(this);
    // Composite editors (a picker's line) receive the keys in their inner widget.
    for (QWidget* inner = editor->focusProxy(); inner; inner = inner->focusProxy())
        inner->installEventFilter(this);
}

bool EnterMovesFocus::moveFrom(QObject* from) {
    int at = -1;
    for (int i = 0; i < m_order.size() && at < 0; ++i) {
        QWidget* w = m_order.at(i);
        if (!w)
            continue;
        for (QObject* o = from; o; o = o->parent())
            if (o == w) {
                at = i;
                break;
            }
        for (QWidget* inner = w->focusProxy(); inner && at < 0; inner = inner->focusProxy())
            if (inner == from)
                at = i;
    }
    if (at < 0)
        return false;
    const int n = int(m_order.size());
    for (int step = 1; step <= n; ++step) {
        QWidget* next = m_order.at((at + step) % n);
        if (canTakeFocus(next)) {
            next->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return true;
}

bool EnterMovesFocus::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && moveFrom(watched))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ui
