// Customer list reports on a large database: time to fetch the rows and time to lay them out into
// a PDF. One line per case. The database: see BenchDatabase.h.

#include "bench/BenchDatabase.h"
#include "bench/BenchLine.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/UnitOfWork.h"
#include "reports/CustomerReportStore.h"
#include "reports/CustomerReports.h"
#include "reports/ReportRenderer.h"
#include "schema/Creation.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

using namespace reports;

namespace {

db::ConnectionSpec specFor(const QString& path) {
    return {path, QStringLiteral("SYSDBA"), QStringLiteral("masterkey")};
}

void runCase(const QString& name, int mode, QSqlDatabase database, const QString& pdf) {
    const ReportTemplate tpl = *customerReport(mode);
    QElapsedTimer timer;
    timer.start();
    ReportData data;
    const db::Outcome o =
        CustomerReportStore(database).readCustomers(tpl.dataColumns(), CustomerFilter{}, data);
    const double fetch = timer.nsecsElapsed() / 1e9;
    if (!o) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(o.serverError));
        return;
    }
    ReportContext context;
    context.institutionTitle = QStringLiteral("Lale Güzellik Merkezi");
    timer.restart();
    int pages = 0;
    exportPdf(tpl, data, context, pdf, &pages);
    const double render = timer.nsecsElapsed() / 1e9;
    const std::string what = QStringLiteral("%1, %2 rows, %3 pages (%4 pages/s)")
                                 .arg(name)
                                 .arg(data.rows.size())
                                 .arg(pages)
                                 .arg(qRound(pages / render))
                                 .toStdString();
    printCase(what + ", rendering", "render", render * 1000, "fetch", fetch * 1000);
    printCase(what + ", whole report", "total", (fetch + render) * 1000, "fetch", fetch * 1000);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir scratch;
    const QString path = prepareBenchDatabase(app, scratch, QStringLiteral("Customer list report benchmark"));
    if (path.isEmpty())
        return 1;
    QString error;
    if (!db::openConnection(QStringLiteral("bench"), specFor(path), &error)) {
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(path), qPrintable(error));
        return 1;
    }
    {
        const QSqlDatabase database = QSqlDatabase::database(QStringLiteral("bench"), false);
        runCase(QStringLiteral("customer directory (mode 3)"), 3, database,
                scratch.filePath(QStringLiteral("mode3.pdf")));
        runCase(QStringLiteral("mobile phone list (mode 5)"), 5, database,
                scratch.filePath(QStringLiteral("mode5.pdf")));
    }
    db::closeConnection(QStringLiteral("bench"));
    return 0;
}
