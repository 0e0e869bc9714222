// The customer card on a large database: opening the screen until its list is filled and painted,
// and one keystroke of "Tc Ad Soyad Arama" until the list is refreshed and painted, each beside the
// same query run alone through QtSql in the same run. The database: see BenchDatabase.h.

#include "bench/BenchDatabase.h"
#include "bench/BenchLine.h"
#include "bench/BenchSession.h"
#include "customers/CustomerStore.h"
#include "customers/Tfrmkart.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/UnitOfWork.h"
#include "schema/Creation.h"
#include "session/Settings.h"
#include "session/Tdm.h"
#include "ui/Dataset.h"
#include "ui/RecordingMessages.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// The list query alone: every row read into values, as a screen copies them. Milliseconds.
double queryAlone(QSqlDatabase db, const QString& sql, const db::Params& params, int* rows) {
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
    *rows = int(copied.size());
    return timer.nsecsElapsed() / 1e6;
}

QString listSql(const QString& where) {
    const ui::DatasetSpec s = customers::cardListSpec();
    QStringList quoted;
    for (const QString& c : s.columns)
        quoted << QLatin1Char('"') + c + QLatin1Char('"');
    return QStringLiteral("SELECT %1 FROM \"KART\"%2 ORDER BY %3")
        .arg(quoted.join(QStringLiteral(", ")),
             where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where, s.orderBy);
}

void typeKey(QWidget* w, QChar c) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &release);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir scratch;
    const QString path = prepareBenchDatabase(app, scratch, QStringLiteral("Customer card benchmark"));
    if (path.isEmpty())
        return 1;

    BenchSession session(scratch, path);
    if (!session.open())
        return 1;
    Tdm& dm = session.dm;
    {
        const QSqlDatabase db = dm.database();
        int rows = 0;
        queryAlone(db, listSql({}), {}, &rows); // warm the page cache for both
        const double alone = queryAlone(db, listSql({}), {}, &rows);
        QElapsedTimer timer;
        timer.start();
        auto* card = new Tfrmkart(dm);
        card->show();
        QApplication::processEvents();
        card->grab();
        const double screen = timer.nsecsElapsed() / 1e6;
        printCase(
            QStringLiteral("open the card, list of %1 customers").arg(card->list().rowCount()).toStdString(),
            "screen", screen, "query alone", alone);

        // Each keystroke narrows the list of the one before it.
        QString typed;
        for (const QChar c : QStringLiteral("ayşe")) {
            typed += c;
            const customers::Condition condition = customers::customerSearch(typed);
            const double queryMs = queryAlone(db, listSql(condition.where), condition.params, &rows);
            timer.restart();
            typeKey(card->searchEdit(), c);
            card->grab();
            const double screenMs = timer.nsecsElapsed() / 1e6;
            if (card->list().rowCount() != rows)
                std::fprintf(stderr, "the screen lists %d rows, the query %d\n", card->list().rowCount(),
                             rows);
            printCase(QStringLiteral("keystroke \"%1\" -> %2 rows").arg(typed).arg(rows).toStdString(),
                      "screen", screenMs, "query alone", queryMs);
        }
        // A narrow search, as the card is mostly used: the last letter of a surname.
        card->searchEdit()->clear();
        for (const QChar c : QStringLiteral("kılı"))
            typeKey(card->searchEdit(), c);
        const customers::Condition narrow = customers::customerSearch(QStringLiteral("kılıç"));
        const double narrowQuery = queryAlone(db, listSql(narrow.where), narrow.params, &rows);
        timer.restart();
        typeKey(card->searchEdit(), QChar(0x00E7)); // ç
        card->grab();
        printCase(QStringLiteral("keystroke \"kılıç\" -> %1 rows").arg(card->list().rowCount()).toStdString(),
                  "screen", timer.nsecsElapsed() / 1e6, "query alone", narrowQuery);
        delete card;
    }
    return 0;
}
