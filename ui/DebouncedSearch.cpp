/*
 * Restarts a single-shot timer at every text change, whether typed or set by code, and searches
 * when it runs out or is flushed.
 */
#include "ui/DebouncedSearch.h"

#include <QLineEdit>

namespace ui {

DebouncedSearch::DebouncedSearch(QLineEdit* field, std::function<void(const QString&)> search, int pauseMs)
    : QObject(field), m_field(field), m_search(std::move(search)) {
    m_timer.setSingleShot(true);
    m_timer.setInterval(pauseMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { m_search(m_field->text()); });
    connect(field, &QLineEdit::textChanged, this, [this] { m_timer.start(); });
}

void DebouncedSearch::flush() {
    if (!m_timer.isActive())
        return;
    // Stopped first, so the timeout cannot repeat this search.
    m_timer.stop();
    m_search(m_field->text());
}

} // namespace ui
