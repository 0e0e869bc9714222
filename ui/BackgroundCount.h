#pragma once
#include "db/UnitOfWork.h"

#include <QObject>
#include <QSqlDatabase>
#include <QThread>
#include <atomic>
#include <memory>

namespace ui {

class CountWorker;

// Counts rows off the window's thread, on a connection of its own to the same database, so a count
// over a long table never holds up typing. Only the newest request is answered: a request made
// while an older one runs makes the older one's answer void.
class BackgroundCount : public QObject {
    Q_OBJECT
public:
    explicit BackgroundCount(QSqlDatabase database, QObject* parent = nullptr);
    ~BackgroundCount() override;

    // sql gives one row with the count in its first column.
    void request(const QString& sql, const db::Params& params);

signals:
    void counted(qint64 count);
    void failed(); // the count could not run there (no second connection): count another way

private:
    QThread m_thread;
    CountWorker* m_worker;
    std::shared_ptr<std::atomic<quint64>> m_newest;
};

} // namespace ui
