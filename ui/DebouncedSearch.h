#pragma once
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

class QLineEdit;

namespace ui {

// A search field that never holds up typing with more than one search: the first key after a
// pause is searched at once, and the keys that follow it within the pause (typed fast, or while
// that search ran) are searched together once the keys pause, with the newest text only (texts
// typed meanwhile are never searched).
class DebouncedSearch : public QObject {
    Q_OBJECT
public:
    static constexpr int kPauseMs = 40;

    DebouncedSearch(QLineEdit* field, std::function<void(const QString&)> search, int pauseMs = kPauseMs);

    // Runs a waiting search now (Enter chooses from the rows of what was typed).
    void flush();
    // A search of the newest text waits for the keys to pause.
    bool isWaiting() const { return m_waiting; }

private:
    void searchNow();

    QLineEdit* m_field;
    std::function<void(const QString&)> m_search;
    QTimer m_pause; // runs from the end of a search while keys may still follow it
    bool m_waiting = false;
};

} // namespace ui
