#pragma once
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

// Types text into a widget one character at a time, as a keyboard would, including the Turkish
// letters that QTest::keyClicks cannot map to keys. A character beyond the basic plane (an emoji)
// is one key, as on a keyboard.
inline void typeText(QWidget* widget, const QString& text) {
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString key = text.mid(i, n);
        i += n;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, key);
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, key);
        QApplication::sendEvent(widget, &release);
    }
}

// Replaces what a line editor holds by typing, as a user selecting it all and typing over it.
inline void retypeText(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    typeText(edit, text);
}

// The line editor a screen shows for a column (screen.editor(column)); fails the test when none.
template <class Screen> QLineEdit* lineEditOf(Screen& screen, const char* column) {
    auto* e = qobject_cast<QLineEdit*>(screen.editor(QLatin1String(column)));
    if (!e)
        qFatal("no line editor for %s", column);
    return e;
}
