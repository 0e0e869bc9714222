#include "db/UnitOfWork.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/LockWatch.h"
#include "db/Win1254.h"

#include <QElapsedTimer>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>
#include <QThread>
#include <atomic>
#include <optional>
#include <utility>

namespace db {

void checkTexts(const Params& params) {
    for (const QVariant& v : params) {
        // Only QString values are checked; other types pass. Callers run this before preparing, so
        // a bad text stops the statement before the server sees it.
        if (v.typeId() != QMetaType::QString)
            continue;
        QString bad;
        if (!fitsWin1254(v.toString(), &bad))
            throw DbFailure(QStringLiteral("Girilen metindeki \"%1\" karakteri Türkçe karakter setinde yok "
                                           "(emoji, Yunan harfi vb. kaydedilemez). Lütfen bu karakteri silip "
                                           "tekrar deneyiniz.")
                                .arg(bad));
    }
}

namespace {
std::atomic<StatementObserver> g_observer = nullptr;

// Tells the observer, when there is one, how long what ran since the timer started took.
void observe(const QString& sql, const QElapsedTimer& timer, bool ok) {
    if (const StatementObserver o = g_observer.load(std::memory_order_relaxed))
        o(sql, timer.nsecsElapsed(), ok);
}

// Statements that may wait for a row another unit holds; plain reads never wait under a snapshot.
bool mayWaitForRows(const QString& sql) {
    // The verb must be the first word, while WITH LOCK may stand anywhere: "select * from T with
    // lock" matches, a plain SELECT does not.
    static const QRegularExpression writing(
        QStringLiteral("^\\s*(INSERT|UPDATE|DELETE|MERGE|EXECUTE)\\b|\\bWITH\\s+LOCK\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return writing.match(sql).hasMatch();
}
} // namespace

QSqlQuery Work::prepare(const QString& sql) {
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw failureFor(q.lastError());
    return q;
}

void setStatementObserver(StatementObserver observer) {
    g_observer.store(observer);
}

void Work::run(QSqlQuery& q, const QString& sql, const std::function<void(QSqlQuery&)>& fetch, bool watched) {
    QElapsedTimer timer;
    timer.start();
    // SELECT ... WITH LOCK takes its locks while the rows are fetched, so the fetch is watched too.
    std::optional<LockWatch> watch;
    if (watched && m_lockWaitSeconds > 0 && mayWaitForRows(sql))
        watch.emplace(m_db, m_lockWaitSeconds);
    bool ok = q.exec();
    if (ok && fetch) {
        fetch(q);
        ok = q.lastError().type() == QSqlError::NoError; // a failed fetch ends the rows early
    }
    observe(sql, timer, ok);
    if (watch && watch->finish())
        throw DbFailure(busyText(m_lockWaitSeconds), q.lastError().databaseText(), Fault::Busy);
    if (!ok)
        throw failureFor(q.lastError());
}

QSqlQuery Work::bound(const QString& sql, const Params& params) {
    checkTexts(params);
    QSqlQuery q = prepare(sql);
    for (const QVariant& v : params)
        q.addBindValue(v);
    return q;
}

QSqlQuery Work::exec(const QString& sql, const Params& params) {
    QSqlQuery q = bound(sql, params);
    run(q, sql);
    return q;
}

QSqlQuery Work::exec(const QString& sql, const NamedParams& params) {
    checkTexts(params.values());
    QSqlQuery q = prepare(sql);
    // Keys work with or without the colon: id and :id both bind :id.
    for (auto it = params.begin(); it != params.end(); ++it)
        q.bindValue(it.key().startsWith(QLatin1Char(':')) ? it.key() : QLatin1Char(':') + it.key(),
                    it.value());
    run(q, sql);
    return q;
}

void Work::undoOnFailure(const QString& sql, const Params& params) {
    if (m_undo)
        m_undo->append({sql, params});
}

int Work::write(const QString& sql, const Params& params) {
    return exec(sql, params).numRowsAffected();
}

QVariant Work::scalar(const QString& sql, const Params& params) {
    QSqlQuery q = bound(sql, params);
    QVariant v;
    // Reads the first row only. Without a row v stays invalid, which differs from the null value
    // of a NULL column.
    run(q, sql, [&](QSqlQuery& r) {
        if (r.next())
            v = r.value(0);
    });
    return v;
}

QVariant Work::claimScalar(const QString& sql, const Params& params) {
    QSqlQuery q = bound(sql, params);
    QVariant v;
    run(
        q, sql,
        [&](QSqlQuery& r) {
            if (r.next())
                v = r.value(0);
        },
        false);
    return v;
}

QList<Row> Work::rows(const QString& sql, const Params& params) {
    QSqlQuery q = bound(sql, params);
    QList<Row> out;
    run(q, sql, [&](QSqlQuery& r) {
        const int n = r.record().count();
        while (r.next()) {
            Row row;
            row.reserve(n);
            for (int i = 0; i < n; ++i)
                row.append(r.value(i));
            out.append(std::move(row));
        }
    });
    return out;
}

namespace {
// The unit running on each connection of this thread, so that a unit started inside it joins it.
thread_local QHash<QString, Work*> t_running;

// Keeps the table entry while body runs, even when it throws. A nested unit joins instead of
// registering, so the removal cannot take away an outer unit's entry.
class Running {
public:
    Running(const QString& connection, Work* work) : m_connection(connection) {
        t_running.insert(connection, work);
    }
    ~Running() { t_running.remove(m_connection); }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

private:
    QString m_connection;
};
} // namespace

Work* runningUnit(const QSqlDatabase& db) {
    return t_running.value(db.connectionName(), nullptr);
}

Outcome runUnit(QSqlDatabase db, const std::function<void(Work&)>& body, const UnitOptions& options) {
    if (Work* running = runningUnit(db)) {
        body(*running);
        return {};
    }
    constexpr int kAttempts = 200;
    bool reattached = false;
    for (int attempt = 1;; ++attempt) {
        QElapsedTimer started;
        started.start();
        const bool began = db.transaction();
        observe(QStringLiteral("START TRANSACTION"), started, began);
        if (!began) {
            const QSqlError e = db.lastError();
            QString server = e.databaseText().isEmpty() ? e.text() : e.databaseText();
            if (server.isEmpty())
                server = db.isOpen() ? QStringLiteral("transaction could not be started")
                                     : QStringLiteral("connection is not open");
            // The server went away since the last unit (or an earlier attempt to attach again
            // failed): nothing of this unit has run yet, so it is safe to attach again and start.
            if (!reattached && (db.isOpen() ? isConnectionLost(server) : isLost(db))) {
                reattached = true;
                QString why;
                if (reattach(db, &why)) {
                    --attempt;
                    continue;
                }
                return {false, serverUnreachableText(), why.isEmpty() ? server : why, Fault::ConnectionLost};
            }
            const QString reason =
                db.isOpen() ? userTextFor(server) : QStringLiteral("Veritabanı bağlantısı açık değil.");
            return {false, QStringLiteral("Veritabanı işlemi başlatılamadı: %1").arg(reason), server,
                    isConnectionLost(server) ? Fault::ConnectionLost : Fault::Error};
        }
        std::optional<DbFailure> failure;
        QList<Work::Undo> undo;
        // Takes back after a rollback what the unit committed on its own.
        auto takeBack = [&db, &undo] {
            if (undo.isEmpty())
                return;
            const QList<Work::Undo> statements = std::exchange(undo, {});
            static_cast<void>(runUnit(db, [&](Work& w) {
                for (const Work::Undo& u : statements)
                    w.exec(u.sql, u.params);
            }));
        };
        try {
            Work w(db, options.lockWaitSeconds);
            w.m_undo = &undo;
            const Running running(db.connectionName(), &w);
            body(w);
        } catch (const DbFailure& f) {
            failure = f;
        } catch (...) {
            // Not a database error: leave the connection outside any transaction and let it pass.
            db.rollback();
            takeBack();
            throw;
        }
        if (!failure) {
            QElapsedTimer timer;
            timer.start();
            const bool committed = db.commit();
            observe(QStringLiteral("COMMIT"), timer, committed);
            if (committed)
                return {};
            failure = failureFor(db.lastError());
            // The commit was sent and no answer came: the server may have committed it or not.
            if (failure->fault() == Fault::ConnectionLost)
                failure = DbFailure(lostDuringCommitText(), failure->serverText(), Fault::ConnectionLost);
        }
        db.rollback();
        if (failure->fault() != Fault::ConnectionLost)
            takeBack();
        if (attempt < kAttempts && failure->fault() == Fault::Collision) {
            // Another workstation took the same number first: start over on a fresh snapshot.
            QThread::usleep(QRandomGenerator::global()->bounded(200, 2000 + 100 * attempt));
            continue;
        }
        return {false, failure->userText(), failure->serverText(), failure->fault()};
    }
}

Outcome readRows(QSqlDatabase db, const QString& sql, const Params& params, QList<Row>& out) {
    QList<Row> result;
    // The result is assigned, not appended, so a repeated attempt leaves no rows twice. out is
    // replaced only on success and keeps its old rows otherwise.
    Outcome o = runUnit(db, [&](Work& w) { result = w.rows(sql, params); });
    if (o)
        out = std::move(result);
    return o;
}

} // namespace db
