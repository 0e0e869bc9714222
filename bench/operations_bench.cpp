// The operation search and the monthly totals list on a million service lines (100,000 customers),
// each beside its statements alone in isql on the same file in the same run. Rounds alternate
// between the two sides (the program's session is closed while isql runs, since the embedded
// engine lets one process at a time open the file); round 0 warms both up, and the medians of the
// others are compared.
//
//  - "İşlem Arama Ekranı" with a one-year date range and a practitioner: "Filtrele" until the grid
//    holds its first page and its total of "Tutar", beside isql's server time (SET STATS) for the
//    first page's statement and the total's;
//  - "Aylık Uygulanan İşlem Toplamı" over every year (its opening dates, 01.01.2011 to the end of the
//    month): "Rapor Al"'s reading and the printed list (laid out into its PDF, as the preview does),
//    beside isql's server time for the totals statement.
//
//   operations_bench --database PATH   (built with lavinta-seed --customers 100000 --lines 10)

#include "bench/BenchDatabase.h"
#include "bench/BenchLine.h"
#include "bench/BenchSession.h"
#include "operations/OperationStore.h"
#include "operations/Tfrmaramaekrani.h"
#include "operations/Tfrmdurum.h"
#include "reports/ReportRenderer.h"
#include "ui/DataGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int kRounds = 5;

double median(QList<double> values) {
    if (values.isEmpty())
        return -1;
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

QString literal(const QVariant& v) {
    if (v.typeId() == QMetaType::QDate)
        return QLatin1Char('\'') + v.toDate().toString(Qt::ISODate) + QLatin1Char('\'');
    if (v.typeId() == QMetaType::QString) {
        QString s = v.toString();
        s.replace(QLatin1Char('\''), QStringLiteral("''"));
        return QLatin1Char('\'') + s + QLatin1Char('\'');
    }
    return v.toString();
}

QString withValues(const QString& sql, const db::Params& params) {
    QString out;
    qsizetype next = 0;
    for (const QChar ch : sql)
        out += ch == QLatin1Char('?') ? literal(params.value(next++)) : QString(ch);
    return out;
}

// The server's time of each statement (SET STATS), in ms; empty on failure.
QList<double> isqlTimes(const QString& isql, const QString& path, const QTemporaryDir& scratch,
                        const QStringList& statements) {
    const QString file = scratch.filePath(QStringLiteral("bench.sql"));
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    QString script = QStringLiteral("SET STATS ON;\nSET LIST OFF;\nSET HEADING OFF;\nOUTPUT /dev/null;\n");
    for (const QString& s : statements)
        script += s + QStringLiteral(";\n");
    f.write(script.toUtf8());
    f.close();
    QProcess p;
    p.start(isql, {QStringLiteral("-user"), QStringLiteral("SYSDBA"), QStringLiteral("-password"),
                   QStringLiteral("masterkey"), QStringLiteral("-q"), QStringLiteral("-ch"),
                   QStringLiteral("UTF8"), QStringLiteral("-i"), file, path});
    if (!p.waitForFinished(600000) || p.exitCode() != 0) {
        std::fprintf(stderr, "isql: %s\n", p.readAllStandardError().constData());
        return {};
    }
    const QString out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    static const QRegularExpression elapsed(QStringLiteral("Elapsed time\\s*=\\s*([0-9.]+) sec"));
    QList<double> ms;
    for (auto m = elapsed.globalMatch(out); m.hasNext();)
        ms << m.next().captured(1).toDouble() * 1000;
    if (ms.size() != statements.size()) {
        std::fprintf(stderr, "isql: %lld timed statements of %lld\n%s\n", qlonglong(ms.size()),
                     qlonglong(statements.size()), qPrintable(out));
        return {};
    }
    return ms;
}

// The statements the screen ran in the first round, shown once so that the comparison can be read.
bool g_showStatements = false;
void showStatement(const QString& sql, qint64 ns, bool ok) {
    if (g_showStatements)
        std::fprintf(stderr, "  screen ran (%.1f ms%s): %s\n", double(ns) / 1e6, ok ? "" : ", failed",
                     qPrintable(sql.left(400)));
}

double sum(const QList<double>& values) {
    double s = 0;
    for (double v : values)
        s += v;
    return s;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir scratch;
    const QString path = prepareBenchDatabase(app, scratch, QStringLiteral("Operations benchmark"));
    if (path.isEmpty())
        return 1;
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    if (isql.isEmpty()) {
        std::fprintf(stderr, "isql-fb is not installed\n");
        return 1;
    }
    db::setStatementObserver(&showStatement);
    BenchSession session(scratch, path);
    Tdm& dm = session.dm;

    // The search's year and practitioner: the last whole year of the lines, and its busiest
    // practitioner.
    if (!session.open())
        return 1;
    QList<db::Row> found;
    const int year = QDate::currentDate().year() - 1;
    if (!db::readRows(
            dm.database(),
            QStringLiteral("SELECT FIRST 1 PERSONEL, COUNT(*) FROM BORC WHERE ISLEMTAR BETWEEN ? AND ? AND "
                           "KARTID <> 0 AND PERSONEL IS NOT NULL GROUP BY PERSONEL ORDER BY 2 DESC"),
            {QDate(year, 1, 1), QDate(year, 12, 31)}, found) ||
        found.isEmpty()) {
        std::fprintf(stderr, "no practitioner found\n");
        return 1;
    }
    const QString practitioner = found.first().value(0).toString();
    const qint64 practitionerLines = found.first().value(1).toLongLong();
    QList<db::Row> all;
    if (db::readRows(dm.database(), QStringLiteral("SELECT COUNT(*) FROM BORC"), {}, all))
        std::fprintf(stderr, "%lld service lines; %s had %lld lines in %d\n",
                     all.value(0).value(0).toLongLong(), qPrintable(practitioner), practitionerLines, year);
    dm.close();

    // The statements the search's first page and total run, with their values written in.
    const QString condition =
        QStringLiteral("(b.KARTID <> 0) AND b.ISLEMTAR BETWEEN ? AND ? AND b.PERSONEL = ?");
    const db::Params params = {QDate(year, 1, 1), QDate(year, 12, 31), practitioner};
    const QString select = operations::searchSelect();
    const QStringList searchStatements = {
        withValues(QStringLiteral("SELECT FIRST 200 %1 WHERE %2 ORDER BY b.UYENO, b.ISLEMTAR, b.SIRA")
                       .arg(select.mid(7), condition),
                   params),
        withValues(QStringLiteral("SELECT SUM(TUTAR) FROM (%1 WHERE %2) d").arg(select, condition), params)};
    operations::OperationFilter monthly{.from = QDate(2011, 1, 1),
                                        .to = operations::lastDayOfMonth(QDate::currentDate())};
    const operations::Query totals = operations::monthlyTotalsQuery(monthly);
    const QStringList totalsStatements = {withValues(totals.sql, totals.params)};

    QList<double> searchScreen, searchIsql, readScreen, printScreen, totalsIsql;
    int pageRows = 0, totalsRows = 0, pages = 0;
    double shownTotal = 0;
    for (int round = 0; round <= kRounds; ++round) {
        if (!session.open())
            return 1;
        {
            Tfrmdurum search(dm);
            search.setValue(QStringLiteral("TARIH1"), QDate(year, 1, 1));
            search.setValue(QStringLiteral("TARIH2"), QDate(year, 12, 31));
            search.setValue(QStringLiteral("PERSONEL"), practitioner);
            QElapsedTimer timer;
            g_showStatements = round == 0;
            timer.start();
            if (!search.Filtrele())
                return 1;
            const double ms = timer.nsecsElapsed() / 1e6;
            g_showStatements = false;
            pageRows = search.resultList()->rowCount();
            shownTotal = search.resultGrid()->summaryValue(QStringLiteral("Tutar")).toDouble();
            if (round > 0)
                searchScreen << ms;
        }
        {
            dm.ReportMode = 8;
            Tfrmaramaekrani list(dm);
            QElapsedTimer timer;
            timer.start();
            auto prepared = list.prepareList();
            if (!prepared)
                return 1;
            const double read = timer.nsecsElapsed() / 1e6;
            const reports::PdfResult pdf = reports::writePdf(prepared->first.report, prepared->second, {},
                                                             scratch.filePath(QStringLiteral("m8.pdf")));
            const double printed = timer.nsecsElapsed() / 1e6;
            if (!pdf.written)
                return 1;
            totalsRows = int(prepared->second.rows.size());
            pages = pdf.pages;
            if (round > 0) {
                readScreen << read;
                printScreen << printed;
            }
        }
        dm.close();
        const QList<double> s = isqlTimes(isql, path, scratch, searchStatements);
        const QList<double> t = isqlTimes(isql, path, scratch, totalsStatements);
        if (s.isEmpty() || t.isEmpty())
            return 1;
        if (round > 0) {
            searchIsql << sum(s);
            totalsIsql << sum(t);
        }
    }
    std::fprintf(stderr, "search: %d rows on the first page, total %.2f TL; list 8: %d rows, %d pages\n",
                 pageRows, shownTotal, totalsRows, pages);
    printCase("search, one year and a practitioner: first page and total", "screen", median(searchScreen),
              "isql server", median(searchIsql));
    printCase("list 8 over every year: lines read", "screen", median(readScreen), "isql server",
              median(totalsIsql));
    printCase("list 8 over every year: printed list (read and laid out)", "screen", median(printScreen),
              "isql server", median(totalsIsql));
    return 0;
}
