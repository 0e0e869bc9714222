/*
 * Turns a screen's notices of what it shows into recorded reads, dropping repeats.
 */
#include "audit/HealthReads.h"

#include "audit/Trail.h"

namespace audit {

void HealthReads::shown(int customer, const QString& page) {
    if (customer <= 0 || page.isEmpty()) {
        m_customer = 0;
        m_page.clear();
        return;
    }
    if (customer == m_customer && page == m_page)
        return;
    // Remembered before the write, so a failed entry is not tried again on a mere re-read.
    m_customer = customer;
    m_page = page;
    if (const db::Outcome o = recordRead(m_db, customer, page); !o)
        m_messages.error(o.error);
}

} // namespace audit
