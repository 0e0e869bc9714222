// A treatment screen on a large database (100,000 customers, 1,000,000 service lines): opening the
// laser screen for a customer with 300 laser lines, and one edit of "Toplam Ödenen"; each beside the
// screen's own queries run alone through QtSql in the same run, on the same connection.
//
// The headline is the whole opening, built, read and painted, as a user waits for it; its three
// parts are given beside it. The reading: the screen reads its practitioners, the
// customer's card (header), the lines with their totals (the footer) and the product lines into
// its datasets, grids and fields, which is what the queries alone are put beside. The building of
// the window's widgets before it, and the first paint after it: the clock stops once every widget
// named has received its paint event, as a user waits for it. A further line adds rendering the
// whole window once more into an image (QWidget::grab), which no user waits for, for comparison
// with earlier runs.
// The edit is timed until the line's charge and the footers are updated and painted (what Qt
// repaints because it changed).
//
// The first screen of the process also pays what a program pays once (fonts, styles), which a user
// has paid in the main window before any treatment screen opens: it is reported on its own line.
// Then the screen is opened kRuns times, each opening after one run of the queries alone, and the
// edit is made kRuns times (a digit typed, then taken back), each after one run of the totals
// query alone; each case reports the median of both sides, so that a busy machine weighs on both.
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
#include "ui/DataGrid.h"
#include "ui/PopupPicker.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kRuns = 9;

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

QString selectOf(const ui::DatasetSpec& s) {
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3%4")
        .arg(s.columns.join(QStringLiteral(", ")), s.table, s.where,
             s.orderBy.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + s.orderBy);
}

// The queries the screen runs when it opens, alone: the customer's card (header), the lines, the
// product lines, the footer totals of both grids and the practitioners offered. The service and
// region pickers read their lists when they are opened, not when the screen opens.
double screenQueries(QSqlDatabase db, const treatments::TreatmentKind& kind, const QVariant& customer) {
    double ms = 0;
    for (const ui::DatasetSpec& s : {treatments::headerSpec(kind, customer),
                                     treatments::lineSpec(kind, customer), treatments::productSpec(customer)})
        ms += queryAlone(db, selectOf(s), s.whereParams);
    ms += queryAlone(db, treatments::lineTotalsSql(), {customer, kind.serviceKind});
    const ui::DatasetSpec products = treatments::productSpec(customer);
    ms +=
        queryAlone(db, QStringLiteral("SELECT SUM(TUTAR) FROM STOKHAREKETLERI WHERE %1").arg(products.where),
                   products.whereParams);
    ms += queryAlone(db, QStringLiteral("SELECT AD FROM DOKTORTANIM WHERE AD IS NOT NULL ORDER BY AD"), {});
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
            w.exec(QStringLiteral(
                       "INSERT INTO BORC (SIRA, KARTID, ISLEMTIPI, ISLEMTAR, ODEMEAD, PERSONEL, DURUMU, "
                       "FIYATI, KDV, ISKONTO, PARABIRIMI, TUTAR, BORCTUTAR, KALANTUTAR, ODEME, MAY, "
                       "OZELKOD, BOLGELER) VALUES (?, ?, ?, ?, 'Tüm Bacak', 'Zeynep', '1. Seans', 100, "
                       "18, 0, 'TL', 118, 150, 32, 'Ödendi', ?, ?, 'Bacak')"),
                   {++next, customer, kind.serviceKind, day, day.month(), rules::monthName(day.month())});
        }
    });
    if (!o)
        std::fprintf(stderr, "cannot add the lines: %s\n", qPrintable(o.serverError));
    return customer;
}

// Notes the paint events of a set of widgets.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(const QList<QWidget*>& widgets) {
        for (QWidget* w : widgets) {
            if (!w) {
                std::fprintf(stderr, "a watched widget is missing\n");
                std::exit(1);
            }
            w->installEventFilter(this);
            m_waiting.insert(w);
        }
    }
    // Runs the event loop until every watched widget has been painted (at most ten seconds).
    bool waitUntilPainted() {
        QElapsedTimer limit;
        limit.start();
        while (!m_waiting.isEmpty() && limit.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::AllEvents);
        return m_waiting.isEmpty();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            m_waiting.remove(watched);
        return false;
    }

private:
    QSet<QObject*> m_waiting;
};

struct Opening {
    Tfrmborcislemi* screen;
    double built;    // ms to build the window's widgets
    double read;     // ms for the screen's reading of its data
    double painted;  // ms from the start until the window's widgets were painted
    double rendered; // ms from the start until the whole window was rendered once more into an image
};

// Opens the laser screen for the session's customer and waits until it is painted.
Opening openScreen(Tdm& dm) {
    QElapsedTimer timer;
    timer.start();
    auto* screen = new Tfrmborcislemi(dm);
    const double built = timer.nsecsElapsed() / 1e6;
    // What the screen does when it is first shown, here just before, so that it is timed alone.
    if (!screen->openScreen())
        std::fprintf(stderr, "the screen could not read its data\n");
    const double read = timer.nsecsElapsed() / 1e6 - built;
    // Lines, header, totals (the footer under the lines) and the pickers of the treatment page.
    PaintWatch watch({screen, screen->headerLabel(), screen->lineGrid()->view()->viewport(),
                      screen->lineGrid()->footer(), screen->lineEditor(QStringLiteral("ODEMETURU")),
                      screen->regionPicker(), screen->lineEditor(QStringLiteral("PERSONEL"))});
    screen->show();
    if (!watch.waitUntilPainted())
        std::fprintf(stderr, "the screen was not painted\n");
    const double painted = timer.nsecsElapsed() / 1e6;
    screen->grab();
    const double rendered = timer.nsecsElapsed() / 1e6;
    if (screen->lines().rowCount() != 300 || screen->lineGrid()->footerText().isEmpty() ||
        !screen->headerLabel()->text().contains(screen->header().value(QStringLiteral("ADI")).toString()))
        std::fprintf(stderr, "the screen does not show the customer's lines\n");
    return {screen, built, read, painted, rendered};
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
    QSqlDatabase db = dm.database();
    const treatments::TreatmentKind& kind = treatments::laserKind();
    const int customer = customerWith300Lines(db, kind);
    int total = 0;
    (void)db::runUnit(
        db, [&](db::Work& w) { total = w.scalar(QStringLiteral("SELECT COUNT(*) FROM BORC")).toInt(); });

    screenQueries(db, kind, customer); // warm the page cache for both
    const double aloneFirst = screenQueries(db, kind, customer);
    dm.CustomerId = QString::number(customer);
    dm.ServiceKind = kind.serviceKind;

    Opening first = openScreen(dm);
    const std::string what = QStringLiteral("open the laser screen, %1 lines of %2")
                                 .arg(first.screen->lines().rowCount())
                                 .arg(total)
                                 .toStdString();
    const double firstPainted = first.painted;
    first.screen->closeDiscardingEdits();
    delete first.screen;

    QList<double> alone, built, read, painted, rendered;
    Tfrmborcislemi* screen = nullptr;
    for (int run = 0; run < kRuns; ++run) {
        alone.append(screenQueries(db, kind, customer));
        if (screen) {
            screen->closeDiscardingEdits();
            delete screen;
        }
        const Opening o = openScreen(dm);
        screen = o.screen;
        built.append(o.built);
        read.append(o.read);
        painted.append(o.painted);
        rendered.append(o.rendered);
    }
    // What a user waits for: the whole opening, built, read and painted; its parts beside it.
    printCase(what + ", whole opening (built, read, painted), median", "screen", median(painted),
              "its queries alone", median(alone));
    printCase("  the first opening of the process, whole", "screen", firstPainted, "its queries alone",
              aloneFirst);
    printCase("  of which the screen's reading, median", "reading", median(read), "its queries alone",
              median(alone));
    printCase("  of which building the window before it, median", "build", median(built), "its queries alone",
              median(alone));
    printCase("  the whole opening, then the whole window rendered again", "screen", median(rendered),
              "its queries alone", median(alone));

    // One edit of "Toplam Ödenen": the charge, "Kalan" and the footers follow the typed digit.
    auto* paid = qobject_cast<QLineEdit*>(screen->lineEditor(QStringLiteral("FIYATI")));
    auto* left = qobject_cast<QLineEdit*>(screen->lineEditor(QStringLiteral("KALANTUTAR")));
    screen->lines().last();
    paid->setFocus();
    paid->end(false);
    QApplication::processEvents();
    QList<double> totalsAlone, edited, editedAndRendered;
    for (int run = 0; run < 2 * kRuns; ++run) {
        const QString leftBefore = left->text();
        const QString footerBefore = screen->lineGrid()->footerText();
        PaintWatch editing({left, screen->lineGrid()->footer(), screen->lineGrid()->view()->viewport()});
        totalsAlone.append(queryAlone(db, treatments::lineTotalsSql(), {customer, kind.serviceKind}));
        QElapsedTimer timer;
        timer.start();
        // A digit typed, then taken back: both are edits of the amount.
        if (run % 2 == 0)
            typeText(paid, QStringLiteral("5"));
        else
            QTest::keyClick(paid, Qt::Key_Backspace);
        if (!editing.waitUntilPainted())
            std::fprintf(stderr, "the edit was not painted\n");
        edited.append(timer.nsecsElapsed() / 1e6);
        screen->grab();
        editedAndRendered.append(timer.nsecsElapsed() / 1e6);
        if (left->text() == leftBefore || screen->lineGrid()->footerText() == footerBefore)
            std::fprintf(stderr, "the edit did not reach \"Kalan\" and the footers\n");
    }
    printCase("one edit of \"Toplam Ödenen\", charge and footers, median", "screen", median(edited),
              "totals query alone", median(totalsAlone));
    printCase("  the same, then the whole window rendered again", "screen", median(editedAndRendered),
              "totals query alone", median(totalsAlone));
    screen->closeDiscardingEdits();
    delete screen;
    if (!messages.texts().isEmpty())
        std::fprintf(stderr, "messages: %s\n", qPrintable(messages.texts().join(QStringLiteral(" | "))));
    db = QSqlDatabase(); // the connection's last handle is the session's, which closes it
    dm.close();
    return 0;
}
