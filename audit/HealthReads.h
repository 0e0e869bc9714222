#pragma once
#include "session/Messages.h"

#include <QSqlDatabase>
#include <QString>

namespace audit {

// The read entries of a screen that shows a customer's health pages: it is told what it shows
// after every change of page or customer, and writes one entry each time a health page of a
// customer comes into view (switching back to it is another opening; a re-read of the same
// customer on the same page is not).
class HealthReads {
public:
    HealthReads(QSqlDatabase db, Messages& messages) : m_db(std::move(db)), m_messages(messages) {}
    // customer: KART.SIRA (0: none, or a card not saved yet); page: the health page's caption, empty
    // when what is shown is no health page.
    void shown(int customer, const QString& page);

private:
    QSqlDatabase m_db;
    Messages& m_messages;
    int m_customer = 0;
    QString m_page;
};

} // namespace audit
