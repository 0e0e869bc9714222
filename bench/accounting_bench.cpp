// The detailed business ledger of one year on a database of 1,000,000 service lines and 20,000
// general entries: its rows fetched alone, then the whole print to PDF (fetch and layout), then its
// print preview up to the first page drawn, each beside the fetch. One line per case.
//
//   accounting_bench [--database PATH]   (a missing file is seeded first and kept)

#include "accounting/AccountingReports.h"
#include "accounting/LedgerStore.h"
#include "bench/BenchLine.h"
#include "db/Connection.h"
#include "reports/ReportPreview.h"
#include "reports/ReportRenderer.h"
#include "schema/Creation.h"
#include "tools/DemoData.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QPdfPageRenderer>
#include <QPdfView>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

using namespace accounting;

namespace {

// The same account seeds the file and then opens it, so a database named with --database must
// accept it too.
db::ConnectionSpec specFor(const QString& path) {
    return {path, QStringLiteral("SYSDBA"), QStringLiteral("masterkey")};
}

// The ledger's rows and sums for the period; false, reported, on an error. *ms: the time.
bool fetch(QSqlDatabase db, const Period& period, LedgerData& data, double* ms) {
    QElapsedTimer timer;
    timer.start();
    // Each further read runs only while those before it succeeded, so o ends as the first failure
    // and the later parts of data stay as they came in.
    db::Outcome o = customerRows(db, period, &data.customer);
    if (o)
        o = generalRows(db, EntryKind::Expense, period, &data.expense);
    if (o)
        o = generalRows(db, EntryKind::Income, period, &data.income);
    if (o)
        o = ledgerTotals(db, period, &data.totals);
    *ms = timer.nsecsElapsed() / 1e6;
    // The time is set before this check, on failure as well, so callers must go by the return
    // value and not by *ms.
    if (!o)
        std::fprintf(stderr, "fetch: %s\n", qPrintable(o.serverError));
    return bool(o);
}

// Runs a local event loop until the view's renderer reports a page or ms milliseconds pass; true
// only when a page came. The renderer is looked up among the view's child objects, and without one
// the answer is false at once.
bool waitForPage(QPdfView* view, int ms) {
    auto* renderer = view->findChild<QPdfPageRenderer*>();
    if (!renderer)
        return false;
    QEventLoop loop;
    bool drawn = false;
    // With the loop as context object the connection ends when the loop is destroyed, so the
    // lambda cannot run later on references to locals that are gone.
    QObject::connect(renderer, &QPdfPageRenderer::pageRendered, &loop, [&] {
        drawn = true;
        loop.quit();
    });
    // Bound to the loop as well: when the page comes first, the timer still pending finds no
    // receiver and does nothing.
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    // Lets repaints still queued after the signal run before the caller reads its timer.
    QCoreApplication::processEvents();
    return drawn;
}

QString text(const QDate& d) {
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace

int main(int argc, char** argv) {
    db::useOwnLockFolder();
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Business ledger benchmark"));
    parser.addHelpOption();
    const QCommandLineOption databaseOption(QStringLiteral("database"),
                                            QStringLiteral("Seeded database file."), QStringLiteral("path"));
    parser.addOption(databaseOption);
    parser.process(app);
    // Holds the PDF and, without --database, the database too; the folder goes when main returns,
    // while a file named by the user stays.
    QTemporaryDir scratch;
    QString path = parser.value(databaseOption);
    if (path.isEmpty())
        path = scratch.filePath(QStringLiteral("accounts.gdb"));
    // An existing file is taken as it is, whatever it holds; the row count in the printed lines
    // comes from the rows fetched, not from the options below.
    if (!QFileInfo::exists(path)) {
        tools::DemoOptions options;
        // 100,000 customers with 10 lines each make the 1,000,000 service lines.
        options.customers = 100000;
        options.linesPerCustomer = 10;
        options.firms = 50;
        options.generalEntries = 20000;
        std::fprintf(stderr, "seeding %s ...\n", qPrintable(path));
        const db::Outcome o = tools::seedDatabaseFile(specFor(path), options, nullptr);
        if (!o) {
            std::fprintf(stderr, "cannot seed %s: %s\n", qPrintable(path), qPrintable(o.serverError));
            return 1;
        }
    }
    QString error;
    if (!db::openConnection(QStringLiteral("bench"), specFor(path), &error) ||
        !schema::ensureOwnObjects(QSqlDatabase::database(QStringLiteral("bench"), false), &error)) {
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(path), qPrintable(error));
        return 1;
    }
    {
        // This handle lives in an inner block so that it is gone before closeConnection below; Qt
        // expects no copy of a connection to be in use when it is removed.
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("bench"), false);
        const QDate to = QDate::currentDate();
        // One year counting both ends: with today 15 June 2025 it runs from 16 June 2024. It moves
        // with the current date, so a kept database can give other row counts on another day.
        const Period period{to.addYears(-1).addDays(1), to};
        reports::ReportContext context;
        context.institutionTitle = QStringLiteral("Lale Güzellik Merkezi");

        // The rows alone, read twice (the first read warms the cache).
        LedgerData warm;
        double fetchMs = 0;
        // Both calls write fetchMs, and the second value is the one kept.
        if (!fetch(db, period, warm, &fetchMs) || !fetch(db, period, warm, &fetchMs))
            return 1;
        const qsizetype rows = warm.customer.rows.size() + warm.expense.rows.size() + warm.income.rows.size();
        // Drops these rows before the timed print, which fetches its own.
        warm = {};

        // The print to PDF from the command: fetch, lay out, write.
        QElapsedTimer timer;
        timer.start();
        LedgerData data;
        double commandFetch = 0;
        // This fetch is part of total; the PDF line below is still set beside the warm fetchMs,
        // and commandFetch is written again for the preview.
        if (!fetch(db, period, data, &commandFetch))
            return 1;
        const PrintJob job = detailedLedgerReport(data, text(period.from), text(period.to));
        const reports::PdfResult pdf =
            reports::writePdf(job.tpl, job.data, context, scratch.filePath(QStringLiteral("ledger.pdf")));
        const double total = timer.nsecsElapsed() / 1e6;
        if (!pdf.written) {
            std::fprintf(stderr, "pdf: %s\n", qPrintable(pdf.error));
            return 1;
        }
        const std::string what = QStringLiteral("detailed ledger, one year, %1 rows, %2 pages")
                                     .arg(rows)
                                     .arg(pdf.pages)
                                     .toStdString();
        printCase(what + ", to PDF", "pdf", total, "fetch", fetchMs);

        // The preview from the command until its first page is drawn.
        timer.restart();
        LedgerData shown;
        if (!fetch(db, period, shown, &commandFetch))
            return 1;
        const PrintJob previewJob = detailedLedgerReport(shown, text(period.from), text(period.to));
        double first = 0;
        {
            reports::ReportPreviewDialog dialog(previewJob.tpl, previewJob.data, context);
            if (!dialog.prepare()) {
                std::fprintf(stderr, "no preview\n");
                return 1;
            }
            dialog.show();
            // After a timeout the case is still printed, its time then including the 60-second
            // wait; the message on stderr marks such a run.
            if (!waitForPage(dialog.view(), 60000))
                std::fprintf(stderr, "the first page was not drawn\n");
            // Read before the dialog closes, so that closing it is not counted.
            first = timer.nsecsElapsed() / 1e6;
            dialog.close();
        }
        printCase(what + ", preview's first page, from the command", "first page", first, "fetch", fetchMs);
        // Takes off the fetch made inside this same timed span, not the earlier fetchMs: 900 ms to
        // the first page with a fetch of 300 ms leaves 600 ms.
        printCase(what + ", of which laid out, shown and drawn", "preview", first - commandFetch, "fetch",
                  commandFetch);
    }
    db::closeConnection(QStringLiteral("bench"));
    return 0;
}
