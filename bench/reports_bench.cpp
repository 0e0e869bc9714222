// Customer list reports on a large database: time to fetch the rows and time to lay them out into
// a PDF; then the print preview of the same rows: time from the command until its first page is
// drawn (against the fetch alone), the preview's peak memory (against the memory with the rows read) and the
// memory left once it is closed (against the memory before it opened). One line per case. The database: see
// BenchDatabase.h.

#include "bench/BenchDatabase.h"
#include "bench/BenchLine.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/UnitOfWork.h"
#include "reports/CustomerReportStore.h"
#include "reports/CustomerReports.h"
#include "reports/ReportPreview.h"
#include "reports/ReportRenderer.h"
#include "schema/Creation.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDate>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPdfPageRenderer>
#include <QPdfView>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

using namespace reports;

namespace {

db::ConnectionSpec specFor(const QString& path) {
    return {path, QStringLiteral("SYSDBA"), QStringLiteral("masterkey")};
}

// Reads the rows of the whole list (no condition); false, reported, on an error. *ms: the time.
bool fetch(const QString& name, const ReportTemplate& tpl, QSqlDatabase database, ReportData& data,
           double* ms) {
    QElapsedTimer timer;
    timer.start();
    const db::Outcome o =
        CustomerReportStore(database).readCustomers(tpl.dataColumns(), CustomerFilter{}, data);
    *ms = timer.nsecsElapsed() / 1e6;
    if (!o)
        std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(o.serverError));
    return bool(o);
}

void runCase(const QString& name, int mode, QSqlDatabase database, const QString& pdf) {
    const ReportTemplate tpl = *customerReport(mode);
    ReportData data;
    double fetchMs = 0;
    if (!fetch(name, tpl, database, data, &fetchMs))
        return;
    const double fetch = fetchMs / 1000;
    QElapsedTimer timer;
    ReportContext context;
    context.institutionTitle = QStringLiteral("Lale Güzellik Merkezi");
    timer.start();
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

// Resident memory of the process now and its high-water mark, in MB, from /proc/self/status.
struct Memory {
    double rss = 0;
    double peak = 0;
};
Memory memory() {
    Memory m;
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return m;
    for (const QByteArray& line : status.readAll().split('\n')) {
        const auto kb = [&line] { return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024; };
        if (line.startsWith("VmRSS:"))
            m.rss = kb();
        else if (line.startsWith("VmHWM:"))
            m.peak = kb();
    }
    return m;
}
// Starts the high-water mark again from the memory in use now (Linux: "5" into clear_refs).
void resetPeak() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

void printMemory(const std::string& name, const std::string& firstLabel, double firstMb,
                 const std::string& secondLabel, double secondMb) {
    std::printf("%-58s %s %10.1f MB | %s %10.1f MB | ratio %7.2f\n", name.c_str(), firstLabel.c_str(),
                firstMb, secondLabel.c_str(), secondMb, secondMb > 0 ? firstMb / secondMb : 0.0);
    std::fflush(stdout);
}

// Runs the event loop until the view has drawn a page (or ms have passed); false on time-out.
bool waitForPage(QPdfView* view, int ms) {
    auto* renderer = view->findChild<QPdfPageRenderer*>();
    if (!renderer)
        return false;
    QEventLoop loop;
    bool drawn = false;
    QObject::connect(renderer, &QPdfPageRenderer::pageRendered, &loop, [&] {
        drawn = true;
        loop.quit();
    });
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    QCoreApplication::processEvents(); // the view paints the page it got
    return drawn;
}

// The print preview as a user opens it on the whole list, timed from the command: rows fetched,
// then the preview laid out, shown and its first page drawn; a jump to the middle and to the last
// page; closed. The first page is put beside the fetch of its rows alone, run just before.
void previewCase(const QString& name, int mode, QSqlDatabase database) {
    const ReportTemplate tpl = *customerReport(mode);
    ReportContext context;
    context.institutionTitle = QStringLiteral("Lale Güzellik Merkezi");
    double fetchMs = 0;
    {
        ReportData alone;
        if (!fetch(name, tpl, database, alone, &fetchMs))
            return;
    }
    QElapsedTimer timer;
    timer.start();
    ReportData data;
    double commandFetchMs = 0;
    if (!fetch(name, tpl, database, data, &commandFetchMs))
        return;
    const Memory before = memory();
    resetPeak();
    double first = 0;
    int pages = 0;
    bool drawn = false;
    {
        ReportPreviewDialog dialog(tpl, data, context);
        if (!dialog.prepare()) {
            std::fprintf(stderr, "%s: no preview\n", qPrintable(name));
            return;
        }
        dialog.show();
        drawn = waitForPage(dialog.view(), 30000);
        first = timer.nsecsElapsed() / 1e6;
        pages = dialog.pageCount();
        for (int page : {pages / 2, pages - 1}) {
            dialog.showPage(page);
            drawn = waitForPage(dialog.view(), 30000) && drawn;
        }
        dialog.close();
    }
    QCoreApplication::processEvents();
    returnFreedMemory(); // as the preview does once its dialog is gone
    const Memory during = memory();
    const std::string what =
        QStringLiteral("%1, %2 rows, %3 pages").arg(name).arg(data.rows.size()).arg(pages).toStdString();
    if (!drawn)
        std::fprintf(stderr, "%s: a page was not drawn\n", what.c_str());
    printCase(what + ", first page shown, from the command", "first page", first, "fetch", fetchMs);
    printCase(what + ", of which laid out, shown and drawn", "preview", first - commandFetchMs, "fetch",
              commandFetchMs);
    printMemory(what + ", peak memory of the preview", "peak", during.peak, "rows held", before.rss);
    printMemory(what + ", memory after closing it", "after", during.rss, "before", before.rss);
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
        previewCase(QStringLiteral("preview, customer directory (mode 3)"), 3, database);
        previewCase(QStringLiteral("preview, customer address list (mode 8)"), 8, database);
    }
    db::closeConnection(QStringLiteral("bench"));
    return 0;
}
