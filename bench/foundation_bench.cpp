// Costs of the data layer on a seeded database: a row number claimed with NextNumber against a
// plain insert, and the program's own indexes against the full scans they replace.
// Usage: foundation_bench --database PATH (a database filled by lavinta-seed; it is copied first)
#include "bench/BenchLine.h"
#include "db/Connection.h"
#include "db/NextNumber.h"
#include "db/UnitOfWork.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

namespace {
db::ConnectionSpec spec(const QString& path) {
    return {path, QStringLiteral("SYSDBA"), QStringLiteral("masterkey")};
}

// Returns the mean per call, so runs with different repeat counts can be compared directly.
template <class F> double timeMs(F&& f, int repeat = 1) {
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < repeat; ++i)
        f();
    return double(t.nsecsElapsed()) / 1e6 / repeat;
}

// Ends the process at the first failed unit, so no figure is printed for work that was not done.
void must(const db::Outcome& o) {
    if (!o) {
        std::fprintf(stderr, "%s\n", qPrintable(o.serverError));
        std::exit(1);
    }
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int at = args.indexOf(QStringLiteral("--database"));
    // Also catches --database given as the last argument, with no path after it. Wrong usage
    // returns 2, failures later on return 1.
    if (at < 0 || at + 1 >= args.size()) {
        std::fprintf(stderr, "usage: foundation_bench --database PATH\n");
        return 2;
    }
    QTemporaryDir dir;
    // The inserts and dropped indexes below stay in the file they are made in, so they go to a
    // copy in the temporary folder.
    const QString copy = dir.path() + QStringLiteral("/copy.gdb");
    if (!QFile::copy(args[at + 1], copy)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(args[at + 1]));
        return 1;
    }
    QString error;
    if (!db::openConnection(QStringLiteral("b"), spec(copy), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    {
        // Declared in an inner block so that the handle is gone before closeConnection runs.
        QSqlDatabase conn = QSqlDatabase::database(QStringLiteral("b"));

        // A new service line: number claimed inside the unit, against the same insert with a known number.
        constexpr int kInserts = 200;
        // Raised before each use, so the plain inserts take 50,000,001 to 50,000,200 without
        // asking the database for a number.
        qint64 fixed = 50'000'000;
        // Each insert is a unit of its own here and in insertNumbered, so both figures carry the
        // same cost per unit and differ by the claiming of the number.
        const double plain = timeMs(
            [&] {
                must(db::runUnit(conn, [&](db::Work& w) {
                    w.exec(
                        QStringLiteral("INSERT INTO BORC (SIRA, KARTID, ISLEMTIPI) VALUES (?, 1, 'Botox')"),
                        {++fixed});
                }));
            },
            kInserts);
        // Named because it is timed twice, before and after LAV_BORC_SIRA is dropped.
        auto insertNumbered = [&] {
            must(db::runUnit(conn, [&](db::Work& w) {
                const qint64 n = db::NextNumber(w, {QStringLiteral("BORC"), QStringLiteral("SIRA")});
                w.exec(QStringLiteral("INSERT INTO BORC (SIRA, KARTID, ISLEMTIPI) VALUES (?, 1, 'Botox')"),
                       {n});
            }));
        };
        const double numbered = timeMs(insertNumbered, kInserts);
        printCase("new BORC line, NextNumber vs fixed number (per insert)", "NextNumber", numbered, "plain",
                  plain);
        // Nothing creates the index again, so the indexed timing has to be finished by this point.
        must(db::runUnit(conn, [](db::Work& w) { w.exec(QStringLiteral("DROP INDEX LAV_BORC_SIRA")); }));
        // Ten runs instead of 200 keep the slower case short; the result is still per insert.
        const double numberedScan = timeMs(insertNumbered, 10);
        printCase("new BORC line, NextNumber without vs with own SIRA index", "scan", numberedScan, "index",
                  numbered);

        // One customer's lines of one kind and their totals, with the own index and after dropping it.
        QList<db::Row> some;
        // The lines inserted above all have KARTID 1, so taking the highest KARTID picks a
        // customer from the seeded data whenever it has one above 1.
        must(db::readRows(
            conn,
            QStringLiteral(
                "SELECT FIRST 1 KARTID, ISLEMTIPI FROM BORC WHERE KARTID > 0 ORDER BY KARTID DESC"),
            {}, some));
        // value() gives a default for a missing index, so with no row found both keys are null and
        // the queries below match nothing.
        const db::Params key{some.value(0).value(0), some.value(0).value(1)};
        // The three queries read their rows into a fresh list on each call, so fetching and
        // copying are part of the time.
        auto lines = [&] {
            QList<db::Row> rows;
            must(db::readRows(conn,
                              QStringLiteral("SELECT SIRA, ISLEMTAR, ODEMEAD, TUTAR, KALANTUTAR FROM BORC "
                                             "WHERE KARTID = ? AND ISLEMTIPI = ? ORDER BY ISLEMTAR"),
                              key, rows));
        };
        auto totals = [&] {
            QList<db::Row> rows;
            // Placeholders are filled by position and this WHERE names ISLEMTIPI first, hence the
            // swapped keys.
            must(db::readRows(conn,
                              QStringLiteral("SELECT SUM(TUTAR), SUM(BORCTUTAR), SUM(KALANTUTAR) FROM BORC "
                                             "WHERE ISLEMTIPI = ? AND KARTID = ?"),
                              {key[1], key[0]}, rows));
        };
        auto productLines = [&] {
            QList<db::Row> rows;
            must(db::readRows(
                conn,
                QStringLiteral("SELECT TARIHI, URUNAD, MIKTAR, TUTAR FROM STOKHAREKETLERI WHERE KARTID = ?"),
                {key[0].toString()}, rows));
        };
        // All three indexed timings come before the first DROP, because the indexes are not
        // restored.
        const double linesIndexed = timeMs(lines, 20);
        const double totalsIndexed = timeMs(totals, 20);
        const double productsIndexed = timeMs(productLines, 20);
        // This one index serves both lines and totals, which filter BORC on the same two columns;
        // productLines reads another table and has its own.
        must(db::runUnit(
            conn, [](db::Work& w) { w.exec(QStringLiteral("DROP INDEX LAV_BORC_KARTID_ISLEMTIPI")); }));
        must(db::runUnit(
            conn, [](db::Work& w) { w.exec(QStringLiteral("DROP INDEX LAV_STOKHAREKETLERI_KARTID")); }));
        const double linesScanned = timeMs(lines, 3);
        const double totalsScanned = timeMs(totals, 3);
        const double productsScanned = timeMs(productLines, 3);
        // The scan goes first, so the ratio says how many times faster the index is: 12 ms against
        // 0.5 ms prints 24.00.
        printCase("customer's lines of one kind, full scan vs own index", "scan", linesScanned, "index",
                  linesIndexed);
        printCase("customer's totals of one kind, full scan vs own index", "scan", totalsScanned, "index",
                  totalsIndexed);
        printCase("customer's product lines, full scan vs own index", "scan", productsScanned, "index",
                  productsIndexed);
    }
    db::closeConnection(QStringLiteral("b"));
    return 0;
}
