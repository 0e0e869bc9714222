#pragma once
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

class QLineEdit;

namespace ui {

// A search field that never holds up typing: the search runs once the keys pause for a moment,
// with the newest text only (texts typed meanwhile are never searched).
class DebouncedSearch : public QObject {
    Q_OBJECT
public:
    static constexpr int kPauseMs = 40;

    DebouncedSearch(QLineEdit* field, std::function<void(const QString&)> search, int pauseMs = kPauseMs);

    // Runs a waiting search now (Enter chooses from the rows of what was typed).
    void flush();
    bool isWaiting() const { return m_timer.isActive(); }

private:
    QLineEdit* m_field;
    std::function<void(const QString&)> m_search;
    QTimer m_timer;
};

} // namespace ui
