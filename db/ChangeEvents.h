#pragma once
#include <QHash>
#include <QObject>
#include <QSqlDatabase>

class QSqlDriver;

namespace db {

// The Firebird event that the program's own trigger on a table posts when a transaction that
// inserted, changed or deleted rows of it commits ("LAV_KART" for KART).
QString changeEventName(const QString& table);

// The change events of one server connection: each table's event is subscribed once, however many
// datasets follow it, and every commit reported by the server is passed on as changed(table).
// Lives as a child of the connection's driver, so it ends with the connection.
class ChangeEvents : public QObject {
    Q_OBJECT
public:
    // The connection's change events; nullptr on the embedded engine (no other program can open
    // the file, so nothing changes behind the program's back) or when the driver has no events.
    static ChangeEvents* of(const QSqlDatabase& db);

    void listen(const QString& table);
    void unlisten(const QString& table);
    // After the connection was attached again (db::reattach): every followed event is subscribed
    // again, and each followed table reported as changed.
    void reattached();

signals:
    void changed(const QString& table);

private:
    explicit ChangeEvents(QSqlDriver* driver);
    QSqlDriver* m_driver;
    QHash<QString, int> m_listeners; // event name -> datasets following it
};

} // namespace db
