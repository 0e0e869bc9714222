// Customer list reports on a large database: time to fetch the rows and time to lay them out into
// a PDF. One line per case. Without --database, or when the file it names does not exist, a
// database with --customers rows (100,000 by default) is built first, all inserted in one
// transaction (a named file is kept for later runs).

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

bool seed(QSqlDatabase database, int customers, QString* error) {
    const QStringList names = {"AYŞE",   "FATMA", "ŞÜKRÜ", "İSMAİL", "ÇAĞLA",
                               "GÜLŞEN", "IŞIL",  "ÖZGÜR", "EMİNE",  "HATİCE"};
    const QStringList surnames = {"YILMAZ", "ÖZTÜRK", "ÇELİK", "ŞAHİN", "DEMİR",
                                  "KILIÇ",  "AYDIN",  "GÜNEŞ", "IŞIK"};
    const QStringList provinces = {"İstanbul", "Ankara", "İzmir", "Mersin",
                                   "Bursa",    "Muğla",  "Iğdır", "Şanlıurfa"};
    const QStringList districts = {"Şişli",   "Çankaya", "Karşıyaka", "Yenişehir",
                                   "Nilüfer", "Bodrum",  "Merkez"};
    const db::Outcome o = db::runUnit(database, [&](db::Work& w) {
        QSqlQuery q(w.database());
        if (!q.prepare(QStringLiteral("INSERT INTO KART (SIRA, CARIKODU, PARSEL, ADI, SOYADI, TCKIMLIKNO, "
                                      "OZEL_KODU3, EVTEL, EVCEP, ISTEL, "
                                      "EVADRESI, EVIL, EVILCE, ISUNVAN, DOGUMTARIHI) VALUES (?, ?, ?, ?, ?, "
                                      "?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")))
            throw db::DbFailure(q.lastError().text());
        for (int i = 1; i <= customers; ++i) {
            const QVariantList row = {
                double(i),
                i,
                QStringLiteral("K%1").arg(i, 6, 10, QLatin1Char('0')),
                names.at(i % names.size()),
                surnames.at((i / 7) % surnames.size()),
                QStringLiteral("%1").arg(10000000000LL + i * 37LL),
                i % 3 ? QStringLiteral("ALTIN") : QStringLiteral("GÜMÜŞ"),
                QStringLiteral("0212%1").arg(1000000 + i),
                QStringLiteral("0532%1").arg(2000000 + i),
                i % 4 ? QString() : QStringLiteral("0216%1").arg(3000000 + i),
                QStringLiteral("Gül Sokak No:%1 Daire %2 Çiçek Mahallesi").arg(i % 200).arg(i % 17),
                provinces.at(i % provinces.size()),
                districts.at(i % districts.size()),
                i % 5 ? QStringLiteral("Kadın") : QStringLiteral("Erkek"),
                QDate(1960, 1, 1).addDays(i % 15000),
            };
            for (const QVariant& v : row)
                q.addBindValue(v);
            if (!q.exec())
                throw db::DbFailure(q.lastError().text(), q.lastError().databaseText());
        }
    });
    if (!o && error)
        *error = o.serverError.isEmpty() ? o.error : o.serverError;
    return bool(o);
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
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Customer list report benchmark"));
    parser.addHelpOption();
    const QCommandLineOption databaseOption(QStringLiteral("database"),
                                            QStringLiteral("Seeded database file (default: build one)."),
                                            QStringLiteral("path"));
    const QCommandLineOption customersOption(
        QStringLiteral("customers"), QStringLiteral("Customers in the database built (default 100000)."),
        QStringLiteral("count"), QStringLiteral("100000"));
    parser.addOption(databaseOption);
    parser.addOption(customersOption);
    parser.process(app);

    QTemporaryDir scratch;
    QString path = parser.value(databaseOption);
    QString error;
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        // A named file that does not exist yet is built and kept for later runs.
        if (path.isEmpty())
            path = scratch.filePath(QStringLiteral("reports_bench.gdb"));
        const int customers = parser.value(customersOption).toInt();
        QElapsedTimer timer;
        timer.start();
        if (!schema::createDatabase(specFor(path), &error) ||
            !db::openConnection(QStringLiteral("bench"), specFor(path), &error) ||
            !seed(QSqlDatabase::database(QStringLiteral("bench"), false), customers, &error)) {
            std::fprintf(stderr, "cannot build the database: %s\n", qPrintable(error));
            return 1;
        }
        std::fprintf(stderr, "seeded %d customers in %.1f s\n", customers, timer.nsecsElapsed() / 1e9);
    } else if (!db::openConnection(QStringLiteral("bench"), specFor(path), &error)) {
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
