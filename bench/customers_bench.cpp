// The customer card on a large database: opening the screen until its first rows are shown and
// painted, and one keystroke of "Tc Ad Soyad Arama" until its first screenful is shown and painted
// (the pause the search waits for included), each beside the very statement of that screenful run
// alone through QtSql in the same run (the list's first page: FIRST 100 of the rows that match, in
// the list's order); then the time until "Toplam : N" is there (counted off the window's thread
// once the typing pauses) beside the count alone; and "Son Kayıt" on every customer beside every
// row read alone. The database: see BenchDatabase.h.

#include "bench/BenchDatabase.h"
#include "bench/BenchLine.h"
#include "bench/BenchQuery.h"
#include "bench/BenchSession.h"
#include "bench/DatasetQuery.h"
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

// Every row of the card's list that matches, or its first page only (what the screen reads first).
QString listSql(const QString& where, bool firstPage) {
    const ui::DatasetSpec s = customers::cardListSpec();
    return datasetSelect(s, firstPage ? s.pageSize : 0, where);
}

QString countSql(const QString& where) {
    return QStringLiteral("SELECT COUNT(*) FROM \"KART\"") +
           (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where);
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
    const double pageMs = queryAlone(db, listSql(condition.where, true), condition.params);
    QList<db::Row> counted;
    QElapsedTimer counting;
    counting.start();
    if (!db::readRows(db, countSql(condition.where), condition.params, counted))
        std::fprintf(stderr, "the count failed\n");
    const double countMs = counting.nsecsElapsed() / 1e6;
    rows = counted.value(0).value(0).toInt();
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
        "screen", screenMs, "first page alone", pageMs);
    printCase(QStringLiteral("keystroke \"%1\" -> Toplam : %2").arg(typed).arg(rows).toStdString(),
              "total shown", totalMs, "count alone", countMs);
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
        queryAlone(db, listSql({}, false), {}, &rows); // warm the page cache for both
        const double alone = queryAlone(db, listSql({}, false), {}, &rows);
        const double firstPage = queryAlone(db, listSql({}, true), {});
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
                  "screen", screen, "first page alone", firstPage);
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
                  "screen", timer.nsecsElapsed() / 1e6, "every row alone", alone);
        delete card;
    }
    return 0;
}
