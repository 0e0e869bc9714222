#pragma once
#include <QApplication>
#include <QKeyEvent>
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
