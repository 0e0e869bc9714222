// The customer card on a large database: opening the screen until its first rows are shown and
// painted, and one keystroke of "Tc Ad Soyad Arama" until its first screenful is shown and painted
// (the pause the search waits for included), each beside the full list query (every matching row
// in the list's order) run alone through QtSql in the same run; then the time until "Toplam : N",
// counted off the window's thread, is there. The database: see BenchDatabase.h.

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
#include "tests/support/RecordingMessages.h"
#include "ui/Dataset.h"
#include "ui/DebouncedSearch.h"

#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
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

// Runs the event loop until the condition holds (at most 30 s).
template <class Condition> void waitFor(Condition done) {
    QElapsedTimer limit;
    limit.start();
    while (!done() && limit.elapsed() < 30000)
        QApplication::processEvents(QEventLoop::AllEvents, 1);
}

// One keystroke: until its first screenful is painted, then until its total is shown.
void keystroke(Tfrmkart* card, QSqlDatabase db, const QString& typed, QChar key) {
    const customers::Condition condition = customers::customerSearch(typed);
    int rows = 0;
    const double queryMs = queryAlone(db, listSql(condition.where), condition.params, &rows);
    QElapsedTimer timer;
    timer.start();
    typeKey(card->searchEdit(), key);
    waitFor([card] { return !card->searchDelay()->isWaiting(); });
    card->grab();
    const double screenMs = timer.nsecsElapsed() / 1e6;
    const QString expected = QStringLiteral("Toplam : %L1").arg(rows);
    waitFor([card, expected] { return card->totalLabel()->text() == expected; });
    const double totalMs = timer.nsecsElapsed() / 1e6;
    if (card->totalLabel()->text() != expected || card->list().rowCount() != std::min(rows, 100))
        std::fprintf(stderr, "\"%s\": the screen shows %d rows and %s, the query found %d\n",
                     qPrintable(typed), card->list().rowCount(), qPrintable(card->totalLabel()->text()),
                     rows);
    printCase(
        QStringLiteral("keystroke \"%1\" -> first screenful of %2 rows").arg(typed).arg(rows).toStdString(),
        "screen", screenMs, "full query alone", queryMs);
    printCase(QStringLiteral("keystroke \"%1\" -> Toplam : %2").arg(typed).arg(rows).toStdString(),
              "total shown", totalMs, "full query alone", queryMs);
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
        printCase(QStringLiteral("open the card, first %1 of %2 customers")
                      .arg(card->list().rowCount())
                      .arg(rows)
                      .toStdString(),
                  "screen", screen, "full query alone", alone);
        waitFor([card] { return !card->totalLabel()->text().isEmpty(); });

        // Each keystroke narrows the list of the one before it.
        QString typed;
        for (const QChar c : QStringLiteral("ayşe")) {
            typed += c;
            keystroke(card, db, typed, c);
        }
        // A narrow search, as the card is mostly used: the last letter of a surname.
        card->searchEdit()->clear();
        for (const QChar c : QStringLiteral("kılı"))
            typeKey(card->searchEdit(), c);
        waitFor([card] { return !card->searchDelay()->isWaiting(); });
        keystroke(card, db, QStringLiteral("kılıç"), QChar(0x00E7)); // ç

        // "Son Kayıt" on every customer: the list reads on, in growing pages, to its last row.
        card->searchEdit()->clear();
        waitFor([card] { return !card->searchDelay()->isWaiting(); });
        timer.restart();
        card->action(ui::Command::Last)->trigger();
        card->grab();
        printCase(QStringLiteral("Son Kayıt, %1 customers read").arg(card->list().rowCount()).toStdString(),
                  "screen", timer.nsecsElapsed() / 1e6, "full query alone", alone);
        delete card;
    }
    return 0;
}
