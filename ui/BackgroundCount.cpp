/*
 * Runs count queries on a worker thread and reports back through queued signals. A generation
 * number shared by both threads ties a reply to its request: request() raises it, the worker skips
 * a call whose number is no longer the newest, and the owner compares again when the reply
 * arrives, since a newer request may have come meanwhile.
 */
#include "ui/BackgroundCount.h"

#include <QSqlQuery>

namespace ui {

class CountWorker : public QObject {
    Q_OBJECT
public:
    // The object's address makes the connection name unique among the live workers.
    CountWorker(QString source, std::shared_ptr<std::atomic<quint64>> newest)
        : m_source(std::move(source)), m_newest(std::move(newest)),
          m_name(QStringLiteral("lav-count-%1").arg(quintptr(this))) {}
    ~CountWorker() override { close(); }

    void close() {
        if (!QSqlDatabase::contains(m_name))
            return;
        {
            // The handle must go out of scope before removeDatabase, which otherwise warns that
            // the connection is still in use.
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }

    void count(quint64 generation, const QString& sql, const db::Params& params) {
        if (generation != m_newest->load())
            return; // a newer request is waiting
        // Opened at the first count, on the worker's thread, because a Qt SQL connection belongs
        // to the thread that creates it.
        if (!QSqlDatabase::contains(m_name)) {
            QSqlDatabase db = QSqlDatabase::cloneDatabase(m_source, m_name);
            if (!db.open()) {
                close();
                emit failed(generation);
                return;
            }
        }
        qint64 n = 0;
        const db::Outcome o = db::runUnit(QSqlDatabase::database(m_name, false),
                                          [&](db::Work& w) { n = w.scalar(sql, params).toLongLong(); });
        if (!o) {
            emit failed(generation);
            return;
        }
        emit done(generation, n);
    }

signals:
    void done(quint64 generation, qint64 count);
    void failed(quint64 generation);

private:
    QString m_source;
    std::shared_ptr<std::atomic<quint64>> m_newest;
    QString m_name;
};

BackgroundCount::BackgroundCount(QSqlDatabase database, QObject* parent)
    : QObject(parent), m_newest(std::make_shared<std::atomic<quint64>>(0)) {
    m_worker = new CountWorker(database.connectionName(), m_newest);
    m_worker->moveToThread(&m_thread);
    // The worker is deleted as its thread ends, so its connection is closed there too.
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(m_worker, &CountWorker::done, this, [this](quint64 generation, qint64 n) {
        if (generation == m_newest->load())
            emit counted(n);
    });
    connect(m_worker, &CountWorker::failed, this, [this](quint64 generation) {
        if (generation == m_newest->load())
            emit failed();
    });
    m_thread.start();
}

BackgroundCount::~BackgroundCount() {
    // The highest number matches no queued generation, so wait() lasts no longer than the running
    // count.
    m_newest->store(quint64(-1)); // nothing waiting runs any more
    m_thread.quit();
    m_thread.wait();
}

void BackgroundCount::request(const QString& sql, const db::Params& params) {
    const quint64 generation = ++*m_newest;
    QMetaObject::invokeMethod(m_worker,
                              [w = m_worker, generation, sql, params] { w->count(generation, sql, params); });
}

} // namespace ui

#include "BackgroundCount.moc"
