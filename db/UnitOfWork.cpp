#include "db/UnitOfWork.h"

#include "db/DbError.h"
#include "db/NextNumber.h"
#include "db/Win1254.h"

#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlRecord>
#include <QThread>

namespace db {

void checkTexts(const Params& params) {
    for (const QVariant& v : params) {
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

QSqlQuery Work::prepare(const QString& sql) {
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw DbFailure(userTextFor(q.lastError()), q.lastError().databaseText());
    return q;
}

QSqlQuery Work::exec(const QString& sql, const Params& params) {
    checkTexts(params);
    QSqlQuery q = prepare(sql);
    for (const QVariant& v : params)
        q.addBindValue(v);
    if (!q.exec())
        throw DbFailure(userTextFor(q.lastError()), q.lastError().databaseText());
    return q;
}

QSqlQuery Work::exec(const QString& sql, const NamedParams& params) {
    checkTexts(params.values());
    QSqlQuery q = prepare(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.bindValue(it.key().startsWith(QLatin1Char(':')) ? it.key() : QLatin1Char(':') + it.key(),
                    it.value());
    if (!q.exec())
        throw DbFailure(userTextFor(q.lastError()), q.lastError().databaseText());
    return q;
}

QVariant Work::scalar(const QString& sql, const Params& params) {
    QSqlQuery q = exec(sql, params);
    return q.next() ? q.value(0) : QVariant();
}

QList<Row> Work::rows(const QString& sql, const Params& params) {
    QSqlQuery q = exec(sql, params);
    QList<Row> out;
    const int n = q.record().count();
    while (q.next()) {
        Row r;
        r.reserve(n);
        for (int i = 0; i < n; ++i)
            r.append(q.value(i));
        out.append(std::move(r));
    }
    return out;
}

namespace {
bool isNumberCollision(const QString& serverText) {
    return serverText.contains(QLatin1String(kClaimsIndex), Qt::CaseInsensitive) ||
           serverText.contains(QLatin1String("deadlock"), Qt::CaseInsensitive) ||
           serverText.contains(QLatin1String("update conflicts with concurrent update"), Qt::CaseInsensitive);
}
} // namespace

Outcome runUnit(QSqlDatabase db, const std::function<void(Work&)>& body) {
    constexpr int kAttempts = 200;
    for (int attempt = 1;; ++attempt) {
        if (!db.transaction()) {
            const QString server = db.lastError().databaseText().isEmpty() ? db.lastError().text()
                                                                           : db.lastError().databaseText();
            return {false, userTextFor(server), server};
        }
        QString user, server;
        try {
            Work w(db);
            body(w);
            if (db.commit())
                return {};
            server = db.lastError().databaseText();
            user = userTextFor(db.lastError());
        } catch (const DbFailure& f) {
            user = f.userText();
            server = f.serverText();
        }
        db.rollback();
        if (attempt < kAttempts && isNumberCollision(server)) {
            // Another workstation took the same number first: start over on a fresh snapshot.
            QThread::usleep(QRandomGenerator::global()->bounded(200, 2000 + 100 * attempt));
            continue;
        }
        return {false, user, server};
    }
}

Outcome readRows(QSqlDatabase db, const QString& sql, const Params& params, QList<Row>& out) {
    QList<Row> result;
    Outcome o = runUnit(db, [&](Work& w) { result = w.rows(sql, params); });
    if (o)
        out = std::move(result);
    return o;
}

} // namespace db
