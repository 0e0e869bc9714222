#pragma once
#include "db/UnitOfWork.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>

// A screen's query run alone through QtSql, every row copied into values as a screen copies them:
// the time a benchmark puts beside the screen's own. Milliseconds; *rows receives the row count.
inline double queryAlone(QSqlDatabase db, const QString& sql, const db::Params& params, int* rows = nullptr) {
    QElapsedTimer timer;
    timer.start();
    QList<QVariantList> copied;
    const db::Outcome o = db::runUnit(db, [&](db::Work& w) {
        copied.clear();
        QSqlQuery q = w.exec(sql, params);
        const int n = q.record().count();
        while (q.next()) {
            QVariantList r;
            r.reserve(n);
            for (int i = 0; i < n; ++i)
                r.append(q.value(i));
            copied.append(std::move(r));
        }
    });
    if (!o)
        std::fprintf(stderr, "query: %s\n", qPrintable(o.serverError));
    if (rows)
        *rows = int(copied.size());
    return timer.nsecsElapsed() / 1e6;
}
