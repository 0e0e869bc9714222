#include "ui/ListBesideCard.h"

#include "ui/BackgroundCount.h"
#include "ui/Dataset.h"
#include "ui/RecordController.h"

namespace ui {

ListBesideCard::ListBesideCard(Dataset& list, Dataset& card, RecordController& controller, QObject* parent)
    : QObject(parent), m_list(list), m_card(card), m_controller(controller),
      m_counter(new BackgroundCount(list.database(), this)) {
    controller.setNavigation(list);
    connect(&list, &Dataset::currentChanged, this, &ListBesideCard::followList);
    connect(&list, &Dataset::reloaded, this, [this] {
        // A list read whole is its own count; a bounded one is counted by the database.
        if (!m_list.canFetchMore()) {
            m_total = m_list.rowCount();
            emit totalChanged(m_total);
            return;
        }
        // Until the count is there no total of other rows is shown.
        m_total = -1;
        emit totalChanged(-1);
        db::Params params;
        const QString sql = m_list.summarySql(QStringLiteral("COUNT(*)"), {}, &params);
        m_counter->request(sql, params);
    });
    connect(m_counter, &BackgroundCount::counted, this, [this](qint64 n) {
        m_total = n;
        emit totalChanged(n);
    });
    connect(m_counter, &BackgroundCount::failed, this, &ListBesideCard::countNow);
    connect(&card, &Dataset::posted, this, [this](const QVariant& key) { cardPosted(key); });
    connect(&card, &Dataset::removed, this, &ListBesideCard::cardRemoved);
}

bool ListBesideCard::open() {
    m_following = true;
    const bool read = m_list.open();
    m_following = false;
    if (!read)
        return false;
    showKey(m_list.key());
    if (m_card.isEmpty() && !m_card.isEditing())
        m_controller.newRecord();
    return true;
}

void ListBesideCard::countNow() {
    qint64 n = 0;
    if (!m_list.countRows(&n))
        n = m_list.rowCount();
    m_total = n;
    emit totalChanged(n);
}

void ListBesideCard::showKey(const QVariant& key) {
    m_card.setFilter(QStringLiteral("\"%1\" = ?").arg(m_card.spec().keyColumn), {key});
}

void ListBesideCard::followList() {
    if (m_following)
        return;
    const QVariant target = m_list.key();
    const QVariant shown = m_card.rowKey(m_card.currentRow());
    if (m_card.state() != Dataset::State::Insert && !m_card.isEmpty() && sameKey(shown, target))
        return;
    if (m_card.hasPendingEdit()) {
        // Another row: the card is saved first; when that is refused the list goes back.
        m_keepListAt = target;
        const bool posted = m_card.postPending();
        m_keepListAt = QVariant();
        if (!posted) {
            if (m_card.state() == Dataset::State::Edit || !m_card.isEditing()) {
                m_following = true;
                m_list.locate(m_card.rowKey(m_card.currentRow()));
                m_following = false;
            }
            return;
        }
    }
    showKey(target);
}

bool ListBesideCard::moveTo(const QVariant& key) {
    bool found = m_list.locate(key);
    if (!found && m_widen && m_widen())
        found = m_list.locate(key);
    // Found, but the card's pending edit was refused: the list went back to the card's row.
    return found && sameKey(m_list.key(), key);
}

void ListBesideCard::cardPosted(const QVariant& key) {
    const bool movingOn = m_keepListAt.isValid();
    const QVariant keep = movingOn ? m_keepListAt : key;
    m_following = true;
    m_list.refresh();
    m_list.locate(keep);
    m_following = false;
    // The card read by the key it had: show the saved row (a new row, or an edited key).
    if (!movingOn)
        showKey(key);
}

void ListBesideCard::cardRemoved() {
    m_following = true;
    m_list.refresh(); // lands on the row that followed the deleted one
    m_following = false;
    if (m_list.isEmpty()) {
        m_controller.newRecord();
        return;
    }
    showKey(m_list.key());
}

} // namespace ui
