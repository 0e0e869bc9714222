// Reading a long list a page at a time by key: the page after a position deep in the list (row
// 900,000 of the 1,000,000 service lines of `lavinta-seed --customers 100000 --lines 10`, or 90 %
// of the lines of any other database) against the page after the first page, through ui::Dataset
// as a screen reads it; beside them, what the same deep page costs when it is read by skipping the
// rows before it (FIRST n SKIP m), as the lists did before. Also the lookup's jump to a row deep in
// the list (Dataset::seek, Seek::StartThere). The database: see BenchDatabase.h; nothing is written.
#include "bench/BenchDatabase.h"
#include "bench/BenchLine.h"
#include "db/Connection.h"
#include "db/UnitOfWork.h"
#include "session/Messages.h"
#include "ui/Dataset.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>

namespace {
class PrintedMessages : public Messages {
public:
    void information(const QString&) override {}
    void warning(const QString& text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    void error(const QString& text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    bool question(const QString&) override { return false; }
};

void must(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "failed: %s\n", what);
        std::exit(1);
    }
}

// The median of repeat runs of f, in milliseconds; prepare runs before each, untimed.
template <class P, class F> double medianMs(int repeat, P&& prepare, F&& f) {
    QList<double> times;
    for (int i = 0; i < repeat; ++i) {
        prepare();
        QElapsedTimer t;
        t.start();
        f();
        times.append(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

constexpr int kPage = 100;
constexpr int kRepeat = 15;
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir scratch;
    const QString seeded = prepareBenchDatabase(app, scratch, QStringLiteral("Paging by key benchmark"));
    if (seeded.isEmpty())
        return 1;
    QString error;
    if (!db::openConnection(QStringLiteral("b"),
                            {seeded, QStringLiteral("SYSDBA"), QStringLiteral("masterkey")}, &error)) {
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(seeded), qPrintable(error));
        return 1;
    }
    {
        QSqlDatabase conn = QSqlDatabase::database(QStringLiteral("b"));
        PrintedMessages messages;
        QList<db::Row> count;
        must(bool(db::readRows(conn, QStringLiteral("SELECT COUNT(*) FROM BORC"), {}, count)), "count");
        const qint64 lines = count.value(0).value(0).toLongLong();
        const qint64 deep = std::min<qint64>(900000, lines * 9 / 10);
        must(deep > 2 * kPage, "enough lines");
        // The line at the deep position and the one a page after the first page, in the list's order.
        auto keyAt = [&](qint64 row) {
            QList<db::Row> r;
            must(bool(db::readRows(
                     conn, QStringLiteral("SELECT SIRA FROM BORC ORDER BY SIRA ROWS %1 TO %1").arg(row), {},
                     r)),
                 "key at a row");
            return r.value(0).value(0);
        };
        const QVariant deepKey = keyAt(deep);

        // The service lines in number order, as the operation search lists them.
        const ui::DatasetSpec spec{.table = QStringLiteral("BORC"),
                                   .keyColumn = QStringLiteral("SIRA"),
                                   .columns = {QStringLiteral("SIRA"), QStringLiteral("KARTID"),
                                               QStringLiteral("ISLEMTAR"), QStringLiteral("OZELKOD"),
                                               QStringLiteral("TUTAR")},
                                   .orderBy = QStringLiteral("SIRA"),
                                   .pageSize = kPage};
        ui::Dataset list(conn, messages, spec);
        const double firstPage = medianMs(
            kRepeat, [] {}, [&] { must(list.open(), "open"); });
        const double secondPage = medianMs(
            kRepeat, [&] { must(list.open(), "open"); }, [&] { must(list.fetchMore(), "next page"); });
        const double jump = medianMs(
            kRepeat, [&] { must(list.open(), "open"); },
            [&] {
                must(list.seek(QStringLiteral("SIRA >= ?"), {deepKey}, ui::Dataset::Seek::StartThere),
                     "jump deep");
            });
        const double deepPage = medianMs(
            kRepeat,
            [&] {
                must(list.open() &&
                         list.seek(QStringLiteral("SIRA >= ?"), {deepKey}, ui::Dataset::Seek::StartThere),
                     "jump deep");
            },
            [&] { must(list.fetchMore(), "deep page"); });
        must(list.rowCount() == 2 * kPage, "two pages read");
        // The same deep page read by skipping the rows before it.
        QList<db::Row> rows;
        const double skipped = medianMs(
            3, [] {},
            [&] {
                must(bool(db::readRows(
                         conn,
                         QStringLiteral("SELECT FIRST %1 SKIP %2 SIRA, KARTID, ISLEMTAR, OZELKOD, TUTAR "
                                        "FROM BORC ORDER BY SIRA")
                             .arg(kPage)
                             .arg(deep + kPage),
                         {}, rows)),
                     "skip");
            });

        std::printf("service lines: %lld, deep position: row %lld, pages of %d lines, median of %d runs\n",
                    lines, deep, kPage, kRepeat);
        printCase("page after the deep position vs page after the first (<= 1.5)", "deep", deepPage, "second",
                  secondPage);
        printCase("lookup jump to the deep position vs opening the list", "jump", jump, "open", firstPage);
        printCase("deep page read by skipping rows vs by key", "skip", skipped, "key", deepPage);
    }
    db::closeConnection(QStringLiteral("b"));
    return 0;
}
