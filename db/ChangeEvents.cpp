/*
 * Turns the database driver's event notifications into a changed signal per table. A caller gets
 * the connection's object from of, then pairs each listen with an unlisten; the count kept per
 * event name decides when the driver's subscription ends. After a reconnect, reattached rebuilds
 * the subscriptions from those counts.
 */
#include "db/ChangeEvents.h"

#include "db/Connection.h"

#include <QSqlDriver>

namespace db {

namespace {
const QString kPrefix = QStringLiteral("LAV_");
}

QString changeEventName(const QString& table) {
    return kPrefix + table.toUpper();
}

ChangeEvents* ChangeEvents::of(const QSqlDatabase& db) {
    QSqlDriver* driver = db.driver();
    if (!driver || !db.isOpen() || !isRemotePath(db.databaseName()) ||
        !driver->hasFeature(QSqlDriver::EventNotifications))
        return nullptr;
    // Reusing the driver's direct child gives every caller on this connection the same listener
    // counts.
    if (auto* existing = driver->findChild<ChangeEvents*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new ChangeEvents(driver);
}

ChangeEvents::ChangeEvents(QSqlDriver* driver) : QObject(driver), m_driver(driver) {
    connect(driver, &QSqlDriver::notification, this, [this](const QString& name) {
        if (name.startsWith(kPrefix))
            emit changed(name.mid(kPrefix.size()));
    });
}

void ChangeEvents::listen(const QString& table) {
    const QString name = changeEventName(table);
    // Counted even when subscribing fails, so reattached tries this name again.
    ++m_listeners[name];
    // The driver forgets its subscriptions when the connection is closed and opened again.
    if (!m_driver->subscribedToNotifications().contains(name) && !m_driver->subscribeToNotification(name))
        qWarning("Değişiklik olayı dinlenemiyor: %s", qPrintable(name));
}

void ChangeEvents::unlisten(const QString& table) {
    const QString name = changeEventName(table);
    auto it = m_listeners.find(name);
    if (it == m_listeners.end())
        return;
    // With two listeners the first unlisten leaves 1 and returns; the second reaches 0 and
    // unsubscribes.
    if (--*it > 0)
        return;
    m_listeners.erase(it);
    if (m_driver->subscribedToNotifications().contains(name))
        m_driver->unsubscribeFromNotification(name);
}

void ChangeEvents::reattached() {
    // A copy of the names, because a slot run by changed may call listen or unlisten and alter the
    // hash.
    const QStringList names = m_listeners.keys();
    for (const QString& name : names)
        if (!m_driver->subscribedToNotifications().contains(name) && !m_driver->subscribeToNotification(name))
            qWarning("Değişiklik olayı dinlenemiyor: %s", qPrintable(name));
    for (const QString& name : names)
        emit changed(name.mid(kPrefix.size()));
}

} // namespace db
