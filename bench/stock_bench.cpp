// The stock status screen on a large database (10,000 cards, 1,000,000 movement lines): showing it
// rebuilds this workstation's TEMPSTOK rows from every balance and shows the first rows by product
// name. Timed from showing the window until the grid holds its first rows and has painted them,
// beside one grouped query over the same lines in isql, in the same run, on the same file (the
// embedded engine lets one process open it, so each side runs while the other is closed). The
// per-product form (two queries per card) is timed on a sample of cards and extrapolated, for
// comparison.
//
//   stock_bench --database PATH   (built with lavinta-seed --stock-cards 10000 --stock-lines 1000000)

#include "bench/BenchLine.h"
#include "db/Connection.h"
#include "session/Settings.h"
#include "session/Tdm.h"
#include "stock/StockLineScreen.h"
#include "stock/StockStore.h"
#include "stock/Tfrmdurumekrani.h"
#include "tests/support/RecordingMessages.h"
#include "ui/DataGrid.h"
#include "ui/Dataset.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int kRuns = 3;
constexpr int kSample = 200;

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// The grouped query as isql runs it: the rebuild's totals with the directions as literals, summed
// into one row so that isql's own printing costs nothing. isql's "Elapsed time" is the query's.
double isqlGrouped(const QString& isql, const QString& path, QString* error) {
    QString sql = stock::groupedBalanceSql();
    for (const char* movement : {"Giriş", "Çıkış", "Giriş", "Çıkış", "Giriş", "Çıkış"})
        sql.replace(sql.indexOf(QLatin1Char('?')), 1,
                    QStringLiteral("'%1'").arg(QString::fromUtf8(movement)));
    QProcess p;
    p.start(isql,
            {QStringLiteral("-q"), QStringLiteral("-ch"), QStringLiteral("UTF8"), QStringLiteral("-user"),
             QStringLiteral("SYSDBA"), QStringLiteral("-password"), QStringLiteral("masterkey"), path});
    if (!p.waitForStarted()) {
        *error = QStringLiteral("isql could not start");
        return -1;
    }
    p.write(QStringLiteral(
                "SET STATS ON;\nSELECT COUNT(*), SUM(GM), SUM(CM), SUM(GT), SUM(CT) FROM (%1);\nQUIT;\n")
                .arg(sql)
                .toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(-1);
    const QString out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Elapsed time\\s*=\\s*([0-9.]+)")).match(out);
    if (!m.hasMatch()) {
        *error = out;
        return -1;
    }
    return m.captured(1).toDouble() * 1000;
}

} // namespace

int main(int argc, char** argv) {
    db::useOwnLockFolder();
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption database(QStringLiteral("database"), QStringLiteral("database file"),
                                      QStringLiteral("PATH"));
    const QCommandLineOption isql(QStringLiteral("isql"), QStringLiteral("isql program"),
                                  QStringLiteral("PATH"), QStringLiteral("/usr/bin/isql-fb"));
    parser.addOptions({database, isql});
    parser.process(app);
    const QString path = parser.value(database);
    if (path.isEmpty()) {
        std::fprintf(stderr, "usage: stock_bench --database PATH\n");
        return 2;
    }
    QTemporaryDir scratch;
    Settings settings(scratch.filePath(QStringLiteral("bench.ini")));
    settings.setDatabasePath(path);

    QList<double> screen;
    QList<double> grouped;
    QList<double> saleScreen;
    double perProduct = 0;
    int cards = 0;
    for (int run = 0; run < kRuns; ++run) {
        QString error;
        const double q = isqlGrouped(parser.value(isql), path, &error);
        if (q < 0) {
            std::fprintf(stderr, "isql: %s\n", qPrintable(error));
            return 1;
        }
        grouped << q;

        testsupport::RecordingMessages messages;
        Tdm dm(settings, messages);
        if (!dm.open(&error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        {
            Tfrmdurumekrani s(dm);
            s.resize(1200, 800);
            QElapsedTimer timer;
            timer.start();
            s.show();
            while (s.grid()->view()->model()->rowCount() == 0 && timer.elapsed() < 3600 * 1000 &&
                   messages.texts().isEmpty())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            s.grid()->view()->viewport()->repaint();
            screen << double(timer.nsecsElapsed()) / 1e6;
            if (!messages.texts().isEmpty()) {
                std::fprintf(stderr, "%s\n", qPrintable(messages.texts().join(QLatin1Char('\n'))));
                return 1;
            }
        }
        {
            // The sale screen opens on its first page of lines, in date order.
            Tfrmstokcikis sale(dm);
            QElapsedTimer timer;
            timer.start();
            sale.show();
            while (sale.dataset().rowCount() == 0 && timer.elapsed() < 600 * 1000 &&
                   messages.texts().isEmpty())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            saleScreen << double(timer.nsecsElapsed()) / 1e6;
        }
        if (run == 0) {
            // The per-product form on a sample of cards, extrapolated to every card.
            QList<db::Row> numbers;
            qint64 all = 0;
            if (!db::readRows(dm.database(), QStringLiteral("SELECT COUNT(*) FROM STOKKART"), {}, numbers))
                return 1;
            all = numbers.value(0).value(0).toLongLong();
            numbers.clear();
            if (!db::readRows(dm.database(),
                              QStringLiteral("SELECT FIRST %1 SNO FROM STOKKART ORDER BY SNO").arg(kSample),
                              {}, numbers))
                return 1;
            QElapsedTimer t;
            t.start();
            for (const db::Row& n : numbers) {
                stock::Balance b;
                if (!stock::ProductBalance(dm.database(), n.value(0).toLongLong(), &b))
                    return 1;
            }
            perProduct =
                double(t.nsecsElapsed()) / 1e6 * double(all) / double(std::max<qsizetype>(1, numbers.size()));
            cards = int(all);
        }
        dm.close();
    }
    printCase("status screen rebuilt, first rows shown", "screen", median(screen), "isql grouped",
              median(grouped));
    std::printf("%-58s screen %10.2f ms\n", "sale screen opened, first page of lines", median(saleScreen));
    std::printf(
        "%-58s %d cards; per-product form (two queries a card), extrapolated from %d cards: %.0f ms\n", "",
        cards, kSample, perProduct);
    return 0;
}
