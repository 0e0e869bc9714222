#pragma once
#include <QApplication>
#include <QTimer>

// Runs action on the next modal dialog of the given class as soon as it is shown, for driving
// dialogs that a command opens with exec().
template <class Dialog, class Action> void whenShown(Action action) {
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget()); d && d->isVisible()) {
            timer->stop();
            timer->deleteLater();
            action(d);
        }
    });
    timer->start();
}
