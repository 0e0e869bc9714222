#pragma once
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

// Types text into a widget one character at a time, as a keyboard would, including the Turkish
// letters that QTest::keyClicks cannot map to keys.
inline void typeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// Replaces what a line editor holds by text, as a user selecting all and typing would.
inline void retypeText(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(edit, &press);
    typeText(edit, text);
}
