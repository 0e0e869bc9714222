#include "ui/DebouncedSearch.h"

#include <QLineEdit>

namespace ui {

DebouncedSearch::DebouncedSearch(QLineEdit* field, std::function<void(const QString&)> search, int pauseMs)
    : QObject(field), m_field(field), m_search(std::move(search)) {
    m_pause.setSingleShot(true);
    m_pause.setInterval(pauseMs);
    connect(&m_pause, &QTimer::timeout, this, [this] {
        if (m_waiting)
            searchNow();
    });
    connect(field, &QLineEdit::textChanged, this, [this] {
        if (m_pause.isActive()) {
            m_waiting = true; // more keys may follow: search once they pause
            m_pause.start();
        } else {
            searchNow();
        }
    });
}

void DebouncedSearch::searchNow() {
    m_waiting = false;
    m_search(m_field->text());
    // From the end of the search: keys typed while it ran are searched together after it.
    m_pause.start();
}

void DebouncedSearch::flush() {
    if (m_waiting)
        searchNow();
}

} // namespace ui
