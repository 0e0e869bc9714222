#pragma once
#include "db/UnitOfWork.h"

#include <QObject>
#include <QSqlDatabase>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <memory>

namespace ui {

class CountWorker;

// Counts rows off the window's thread, on a connection of its own to the same database, so a count
// over a long table never holds up typing, and never the first page of a search: a count is a full
// pass over the rows that match, the page is not.
//
// A count starts only once the requests have paused for pauseMs (the user has stopped typing), and
// only the newest request is answered: a newer request, or cancel(), cancels the count that is
// running for an older one on the server (fb_cancel_operation on the count's own attachment). The
// counts of the whole process run one at a time, so one workstation never loads the server with
// more than one count.
class BackgroundCount : public QObject {
    Q_OBJECT
public:
    static constexpr int kPauseMs = 300;

    explicit BackgroundCount(QSqlDatabase database, QObject* parent = nullptr, int pauseMs = kPauseMs);
    ~BackgroundCount() override;

    // sql gives one row with the count in its first column.
    void request(const QString& sql, const db::Params& params);
    // Forgets the waiting request and cancels a running count (the text it counted is changing).
    void cancel();
    // A count is waiting for the pause or running.
    bool isBusy() const;

signals:
    void counted(qint64 count);
    // The count could not run there (no second connection, the server went away): count another
    // way, where a failure is shown.
    void failed();

private:
    void cancelOlder();

    QThread m_thread;
    CountWorker* m_worker;
    std::shared_ptr<std::atomic<quint64>> m_newest;
    QTimer m_pause;
    QTimer m_cancelling; // asks again until a cancelled count has ended
    QString m_sql;
    db::Params m_params;
    bool m_running = false; // a count was handed to the worker and has not answered yet
};

} // namespace ui
