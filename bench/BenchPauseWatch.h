#pragma once
#include <QElapsedTimer>
#include <QTimer>

// The longest gap between two turns of the window thread's event loop while it lives, from a
// timer that fires every 10 ms.
class PauseWatch {
public:
    PauseWatch() {
        m_tick.setInterval(10);
        QObject::connect(&m_tick, &QTimer::timeout, [this] {
            m_longest = qMax(m_longest, m_since.nsecsElapsed() / 1e6);
            m_since.restart();
        });
        m_since.start();
        m_tick.start();
    }
    double longest() {
        m_longest = qMax(m_longest, m_since.nsecsElapsed() / 1e6);
        return m_longest;
    }

private:
    QTimer m_tick;
    QElapsedTimer m_since;
    double m_longest = 0;
};
