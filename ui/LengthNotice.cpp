/*
 * Tells the user when a line editor's length limit holds back typed or pasted text. An event
 * filter on the editor works out, before the key is handled, the length the text would reach, and
 * shows a tooltip under the field when that passes the maximum.
 */
#include "ui/LengthNotice.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolTip>

namespace ui {

LengthNotice::LengthNotice(QLineEdit* edit, QString caption, int limit)
    : QObject(edit), m_edit(edit), m_caption(std::move(caption)), m_limit(limit) {
    edit->installEventFilter(this);
}

QString LengthNotice::text(const QString& caption, int limit) {
    return QStringLiteral("\"%1\" alanı en çok %2 karakter alır; fazlası yazılamaz.").arg(caption).arg(limit);
}

void LengthNotice::limit(QLineEdit* edit, int length, const QString& caption) {
    edit->setMaxLength(length);
    // The editor is the parent, so Qt deletes the notice with it.
    new LengthNotice(edit, caption, length);
}

bool LengthNotice::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_edit || event->type() != QEvent::KeyPress || m_edit->isReadOnly())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    QString added;
    if (key->matches(QKeySequence::Paste)) {
        if (const QClipboard* clipboard = QApplication::clipboard())
            added = clipboard->text();
    } else if (!key->text().isEmpty() && key->text().at(0).isPrint() &&
               !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        added = key->text();
    }
    if (added.isEmpty())
        return false;
    // Selected text will be replaced, so it does not count: with limit 30, 30 characters and 5 of
    // them selected, one key gives 26 and stays silent, a paste of 6 gives 31 and tells.
    const qsizetype kept = m_edit->text().size() - m_edit->selectedText().size();
    if (kept + added.size() > m_edit->maxLength())
        tell();
    return false; // the editor itself still takes what fits
}

void LengthNotice::tell() {
    m_last = text(m_caption, m_limit);
    QToolTip::showText(m_edit->mapToGlobal(QPoint(0, m_edit->height())), m_last, m_edit);
}

} // namespace ui
