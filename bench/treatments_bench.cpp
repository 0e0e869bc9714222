// A treatment screen on a large database (100,000 customers, 1,000,000 service lines): opening the
// laser screen for a customer with 300 laser lines until its lines, header, totals and pickers are
// shown, and one edit of "Toplam Ödenen" until the line's charge and the footers are updated; each
// beside the screen's own queries run alone through QtSql in the same run.
//
//   treatments_bench --database PATH   (built with lavinta-seed --customers 100000 --lines 10)

#include "bench/BenchLine.h"
#include "bench/BenchQuery.h"
#include "db/UnitOfWork.h"
#include "session/Settings.h"
#include "session/Tdm.h"
#include "tests/support/RecordingMessages.h"
#include "tests/ui/Typing.h"
#include "treatments/ServiceStore.h"
#include "treatments/TreatmentKindScreens.h"
#include "treatments/TreatmentStore.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cstdio>

namespace {

QString selectOf(const ui::DatasetSpec& s) {
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3%4")
        .arg(s.columns.join(QStringLiteral(", ")), s.table, s.where,
             s.orderBy.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + s.orderBy);
}

// The queries the screen runs when it opens, alone.
double screenQueries(QSqlDatabase db, const treatments::TreatmentKind& kind, const QVariant& customer) {
    double ms = 0;
    for (const ui::DatasetSpec& s : {treatments::headerSpec(kind, customer),
                                     treatments::lineSpec(kind, customer), treatments::productSpec(customer)})
        ms += queryAlone(db, selectOf(s), s.whereParams);
    ms += queryAlone(db, treatments::lineTotalsSql(), {customer, kind.serviceKind});
    ms += queryAlone(db, QStringLiteral("SELECT AD FROM DOKTORTANIM WHERE AD IS NOT NULL ORDER BY AD"), {});
    ms += queryAlone(db,
                     QStringLiteral("SELECT %1 FROM TURTANIM WHERE GRUPAD = ? ORDER BY %2")
                         .arg(treatments::serviceRowColumns().join(QStringLiteral(", ")), kind.pickerOrder),
                     {kind.serviceKind});
    ms += queryAlone(db, QStringLiteral("SELECT ACIKLAMA FROM GRUPTANIM WHERE GRUPAD = ? ORDER BY ACIKLAMA"),
                     {kind.serviceKind});
    return ms;
}

// Gives one customer 300 lines of the kind (once; the database keeps them for later runs).
int customerWith300Lines(QSqlDatabase db, const treatments::TreatmentKind& kind) {
    const int customer = 1;
    int have = 0;
    db::Outcome o = db::runUnit(db, [&](db::Work& w) {
        have = w.scalar(QStringLiteral("SELECT COUNT(*) FROM BORC WHERE KARTID = ? AND ISLEMTIPI = ?"),
                        {customer, kind.serviceKind})
                   .toInt();
    });
    if (have >= 300)
        return customer;
    o = db::runUnit(db, [&](db::Work& w) {
        int next = w.scalar(QStringLiteral("SELECT MAX(SIRA) FROM BORC")).toInt();
        for (int i = have; i < 300; ++i) {
            const QDate day = QDate(2024, 1, 1).addDays(i * 2);
            w.exec(
                QStringLiteral(
                    "INSERT INTO BORC (SIRA, KARTID, ISLEMTIPI, ISLEMTAR, ODEMEAD, PERSONEL, DURUMU, "
                    "FIYATI, KDV, ISKONTO, PARABIRIMI, TUTAR, BORCTUTAR, KALANTUTAR, ODEME, MAY, "
                    "OZELKOD, BOLGELER) VALUES (?, ?, ?, ?, 'Tüm Bacak', 'Zeynep', '1. Seans', 100, "
                    "18, 0, 'TL', 118, 150, 32, 'Ödendi', ?, ?, 'Bacak')"),
                {++next, customer, kind.serviceKind, day, day.month(), treatments::monthName(day.month())});
        }
    });
    if (!o)
        std::fprintf(stderr, "cannot add the lines: %s\n", qPrintable(o.serverError));
    return customer;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Treatment screen benchmark"));
    parser.addHelpOption();
    const QCommandLineOption databaseOption(QStringLiteral("database"),
                                            QStringLiteral("Seeded database file."), QStringLiteral("path"));
    parser.addOption(databaseOption);
    parser.process(app);
    const QString path = QFileInfo(parser.value(databaseOption)).absoluteFilePath();
    if (parser.value(databaseOption).isEmpty() || !QFileInfo::exists(path)) {
        std::fprintf(stderr, "treatments_bench --database PATH\n");
        return 1;
    }
    QTemporaryDir scratch;
    Settings settings(scratch.filePath(QStringLiteral("bench.ini")));
    settings.setDatabasePath(path);
    testsupport::RecordingMessages messages;
    Tdm dm(settings, messages);
    QString error;
    if (!dm.open(&error)) {
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(path), qPrintable(error));
        return 1;
    }
    const QSqlDatabase db = dm.database();
    const treatments::TreatmentKind& kind = treatments::laserKind();
    const int customer = customerWith300Lines(db, kind);
    int lines = 0;
    int total = 0;
    (void)db::runUnit(
        db, [&](db::Work& w) { total = w.scalar(QStringLiteral("SELECT COUNT(*) FROM BORC")).toInt(); });

    screenQueries(db, kind, customer); // warm the page cache for both
    const double alone = screenQueries(db, kind, customer);
    dm.CustomerId = QString::number(customer);
    dm.ServiceKind = kind.serviceKind;
    QElapsedTimer timer;
    timer.start();
    auto* screen = new Tfrmborcislemi(dm);
    screen->show();
    QApplication::processEvents();
    screen->grab();
    const double opened = timer.nsecsElapsed() / 1e6;
    lines = screen->lines().rowCount();
    printCase(QStringLiteral("open the laser screen, %1 lines of %2").arg(lines).arg(total).toStdString(),
              "screen", opened, "its queries alone", alone);

    // One edit of "Toplam Ödenen": the charge, "Kalan" and the footers follow the typed digit.
    auto* paid = qobject_cast<QLineEdit*>(screen->lineEditor(QStringLiteral("FIYATI")));
    screen->lines().last();
    paid->setFocus();
    paid->end(false);
    const double totalsAlone = queryAlone(db, treatments::lineTotalsSql(), {customer, kind.serviceKind});
    timer.restart();
    typeText(paid, QStringLiteral("5"));
    QApplication::processEvents();
    screen->grab();
    const double edited = timer.nsecsElapsed() / 1e6;
    printCase("one edit of \"Toplam Ödenen\", charge and footers", "screen", edited, "totals query alone",
              totalsAlone);
    screen->closeDiscardingEdits();
    delete screen;
    if (!messages.texts().isEmpty())
        std::fprintf(stderr, "messages: %s\n", qPrintable(messages.texts().join(QStringLiteral(" | "))));
    dm.close();
    return 0;
}
