// Costs of the data layer on a seeded database: a row number claimed with NextNumber against a
// plain insert, and the program's own indexes against the full scans they replace. Every case's plan
// is checked: the indexed side must use the program's own index, the scanned side must read the
// table in its natural order (an explicit PLAN ... NATURAL; for NextNumber, its index dropped), so
// that no other index serves a "full scan".
// Usage: foundation_bench --database PATH (a database filled by lavinta-seed; it is copied first)
#include "bench/BenchLine.h"
#include "db/Connection.h"
#include "db/NextNumber.h"
#include "db/QueryPlan.h"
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

void must(const db::Outcome& o) {
    if (!o) {
        std::fprintf(stderr, "%s\n", qPrintable(o.serverError));
        std::exit(1);
    }
}

// The plan of a case's statement, printed; false when it is not the kind of plan the case is about
// (the program's own index, or the table read whole in its natural order).
bool planIs(QSqlDatabase conn, const char* what, const QString& sql, bool naturalScan) {
    QString error;
    const QString plan = db::queryPlan(conn, sql, &error);
    const bool ok = naturalScan
                        ? plan.contains(QLatin1String("NATURAL")) && !plan.contains(QLatin1String("INDEX")) &&
                              !plan.contains(QLatin1String("ORDER"))
                        : plan.contains(QLatin1String("INDEX (LAV_"));
    std::fprintf(stderr, "%s plan: %s%s\n", what, qPrintable(plan.isEmpty() ? error : plan.simplified()),
                 ok ? "" : "   <- not the plan this case is about");
    return ok;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int at = args.indexOf(QStringLiteral("--database"));
    if (at < 0 || at + 1 >= args.size()) {
        std::fprintf(stderr, "usage: foundation_bench --database PATH\n");
        return 2;
    }
    QTemporaryDir dir;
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
        QSqlDatabase conn = QSqlDatabase::database(QStringLiteral("b"));

        // A new service line: number claimed inside the unit, against the same insert with a known number.
        constexpr int kInserts = 200;
        qint64 fixed = 50'000'000;
        const double plain = timeMs(
            [&] {
                must(db::runUnit(conn, [&](db::Work& w) {
                    w.exec(
                        QStringLiteral("INSERT INTO BORC (SIRA, KARTID, ISLEMTIPI) VALUES (?, 1, 'Botox')"),
                        {++fixed});
                }));
            },
            kInserts);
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
        const QString highest = QStringLiteral("SELECT MAX(\"SIRA\") FROM \"BORC\"");
        bool plans = planIs(conn, "NextNumber's highest number, indexed", highest, false);
        must(db::runUnit(conn, [](db::Work& w) { w.exec(QStringLiteral("DROP INDEX LAV_BORC_SIRA")); }));
        plans = planIs(conn, "NextNumber's highest number, scanned", highest, true) && plans;
        const double numberedScan = timeMs(insertNumbered, 10);
        printCase("new BORC line, NextNumber without vs with own SIRA index", "scan", numberedScan, "index",
                  numbered);

        // One customer's lines of one kind and their totals, with the own index and read whole.
        QList<db::Row> some;
        must(db::readRows(
            conn,
            QStringLiteral(
                "SELECT FIRST 1 KARTID, ISLEMTIPI FROM BORC WHERE KARTID > 0 ORDER BY KARTID DESC"),
            {}, some));
        const db::Params key{some.value(0).value(0), some.value(0).value(1)};
        // The scanned side reads the table in its natural order, whatever indexes it has: another
        // index on the customer (or on the order, ISLEMTAR) would make it no full scan.
        const QString linesSql =
            QStringLiteral("SELECT SIRA, ISLEMTAR, ODEMEAD, TUTAR, KALANTUTAR FROM BORC WHERE KARTID = ? AND "
                           "ISLEMTIPI = ?%1 ORDER BY ISLEMTAR");
        const QString totalsSql = QStringLiteral("SELECT SUM(TUTAR), SUM(BORCTUTAR), SUM(KALANTUTAR) FROM "
                                                 "BORC WHERE ISLEMTIPI = ? AND KARTID = ?%1");
        const QString productsSql =
            QStringLiteral("SELECT TARIHI, URUNAD, MIKTAR, TUTAR FROM STOKHAREKETLERI WHERE KARTID = ?%1");
        const QString sortedScan = QStringLiteral(" PLAN SORT (BORC NATURAL)");
        const QString borcScan = QStringLiteral(" PLAN (BORC NATURAL)");
        const QString productScan = QStringLiteral(" PLAN (STOKHAREKETLERI NATURAL)");
        plans = planIs(conn, "lines, indexed", linesSql.arg(QString()), false) && plans;
        plans = planIs(conn, "lines, scanned", linesSql.arg(sortedScan), true) && plans;
        plans = planIs(conn, "totals, indexed", totalsSql.arg(QString()), false) && plans;
        plans = planIs(conn, "totals, scanned", totalsSql.arg(borcScan), true) && plans;
        plans = planIs(conn, "product lines, indexed", productsSql.arg(QString()), false) && plans;
        plans = planIs(conn, "product lines, scanned", productsSql.arg(productScan), true) && plans;
        auto read = [&](const QString& sql, const db::Params& params) {
            return [&conn, sql, params] {
                QList<db::Row> rows;
                must(db::readRows(conn, sql, params, rows));
            };
        };
        const double linesIndexed = timeMs(read(linesSql.arg(QString()), key), 20);
        const double totalsIndexed = timeMs(read(totalsSql.arg(QString()), {key[1], key[0]}), 20);
        const double productsIndexed = timeMs(read(productsSql.arg(QString()), {key[0].toString()}), 20);
        const double linesScanned = timeMs(read(linesSql.arg(sortedScan), key), 3);
        const double totalsScanned = timeMs(read(totalsSql.arg(borcScan), {key[1], key[0]}), 3);
        const double productsScanned = timeMs(read(productsSql.arg(productScan), {key[0].toString()}), 3);
        printCase("customer's lines of one kind, full scan vs own index", "scan", linesScanned, "index",
                  linesIndexed);
        printCase("customer's totals of one kind, full scan vs own index", "scan", totalsScanned, "index",
                  totalsIndexed);
        printCase("customer's product lines, full scan vs own index", "scan", productsScanned, "index",
                  productsIndexed);
        if (!plans)
            std::fprintf(stderr, "a plan is not the one its case is about: see above\n");
    }
    db::closeConnection(QStringLiteral("b"));
    return 0;
}
