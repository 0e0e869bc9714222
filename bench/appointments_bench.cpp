// The appointment calendar on a large book: 50,000 appointments over three years with 12
// practitioners. Switching from the day view to a week grouped by practitioner and painting it,
// beside reading that week's rows alone through the calendar's store in the same run.
// Options: --database PATH (kept for later runs; built when missing), --weeks N (weeks measured).
// A --database holding other data (bench.sh hands every benchmark its customer database) is left
// alone: the book is then built in appointments-50k.gdb beside it.

#include "appointments/AppointmentStore.h"
#include "appointments/CalendarModel.h"
#include "appointments/CalendarView.h"
#include "bench/BenchLine.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "schema/Creation.h"
#include "tests/support/RecordingMessages.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {
// fill writes these two counts and holdsTheBook compares against them, so a kept database built
// with other counts no longer passes as this book.
constexpr int kAppointments = 50000;
constexpr int kPractitioners = 12;
// This is a Monday. main relies on that when it adds 2 + 7 * n days to reach a Wednesday.
const QDate kFirstDay(2023, 1, 2);

// Practitioners and appointments go in through one unit, and its Outcome becomes the return value.
// RESOURCEID repeats the practitioner's AD text ("Uzman 3"), so both loops must build the name the
// same way.
bool fill(QSqlDatabase db) {
    const db::Outcome o = db::runUnit(db, [](db::Work& w) {
        for (int p = 1; p <= kPractitioners; ++p)
            w.exec(QStringLiteral("INSERT INTO DOKTORTANIM (SIRA, GRUBU, AD, HESAPNO) VALUES (?, ?, ?, ?)"),
                   {p, QStringLiteral("Uzman"), QStringLiteral("Uzman %1").arg(p), QStringLiteral("True")});
        QSqlQuery q(w.database());
        // Prepared once and run for every appointment with new values. The ten placeholders are
        // bound by position, so the order of the values list below must follow the column list,
        // skipping the columns given as literals.
        q.prepare(QStringLiteral(
            "INSERT INTO RANDEVU (ID, TYPE, \"START\", FINISH, OPTIONS, CAPTION, RECURRENCEINDEX, "
            "RESOURCEID, LOCATION, MESSAGE, REMINDERDATE, REMINDERMINUTES, STATE, LABELCOLOR, "
            "ACTUALSTART, ACTUALFINISH) "
            "VALUES (?, 0, ?, ?, 2, ?, -1, ?, ?, ?, ?, 15, 2, '536870912', ?, ?)"));
        // Three years of working days, the appointments of a day spread over the practitioners.
        QList<QDate> days;
        // The limit counts the days kept, not the days walked: 939 days without Sundays, which is
        // 156 weeks and 3 days from the first Monday.
        for (QDate d = kFirstDay; days.size() < 3 * 313; d = d.addDays(1))
            if (d.dayOfWeek() != 7)
                days.append(d);
        for (int i = 0; i < kAppointments; ++i) {
            // Spreads the appointments evenly in rising date order, about 53 a day: i = 25000
            // gives 25000 * 939 / 50000 = 469, and the last i gives 938, the last valid index.
            const QDate day = days[i * days.size() / kAppointments];
            const int practitioner = i % kPractitioners + 1;
            // Twelve appointments in a row share a slot, one per practitioner, then the next slot
            // follows. The pattern repeats after 60, more than a day holds, so nobody gets a slot
            // twice in a day. The longest case starts at half past and lasts 75 minutes, which
            // still ends before the next slot two hours on. For i = 25: practitioner 2, slot 2,
            // 13:15 to 14:15.
            const int slot = (i / kPractitioners) % 5;
            const QDateTime start(day, QTime(9 + 2 * slot, (i % 3) * 15));
            const QVariantList values = {i + 1,
                                         start,
                                         start.addSecs(60 * (45 + 15 * (i % 3))),
                                         QStringLiteral("MÜŞTERİ %1").arg(i % 9000),
                                         QStringLiteral("Uzman %1").arg(practitioner),
                                         QStringLiteral("0532 %1").arg(1000000 + i),
                                         QStringLiteral("Cilt bakımı"),
                                         day,
                                         day,
                                         day};
            for (int k = 0; k < values.size(); ++k)
                q.bindValue(k, values[k]);
            // QSqlQuery::exec only returns false on failure; throwing is what makes the unit stop
            // and report it.
            if (!q.exec())
                throw db::DbFailure(q.lastError().text());
        }
    });
    if (!o)
        std::fprintf(stderr, "cannot fill: %s\n",
                     qPrintable(o.serverError.isEmpty() ? o.error : o.serverError));
    return bool(o);
}

// True when the file is this benchmark's appointment book (and nothing else was put in it).
bool holdsTheBook(const QString& path) {
    // A file that cannot be opened counts as not being the book, so the caller turns to another
    // path instead of stopping.
    QString error;
    if (!db::openConnection(QStringLiteral("probe"),
                            {path, QStringLiteral("SYSDBA"), QStringLiteral("masterkey")}, &error))
        return false;
    bool ok = false;
    {
        QList<db::Row> rows;
        // RDB$DATABASE is Firebird's one-row system table, so the three counts arrive together as
        // a single row. A database without one of these tables fails the query and is rejected as
        // well.
        const db::Outcome o =
            db::readRows(QSqlDatabase::database(QStringLiteral("probe")),
                         QStringLiteral("SELECT (SELECT COUNT(*) FROM RANDEVU), "
                                        "(SELECT COUNT(*) FROM DOKTORTANIM), (SELECT COUNT(*) FROM KART) "
                                        "FROM RDB$DATABASE"),
                         {}, rows);
        // The row is indexed only after the outcome and the list have been checked. KART must be
        // empty because fill puts no customers in, which tells the book from a customer database.
        ok = o && !rows.isEmpty() && rows[0][0].toInt() == kAppointments &&
             rows[0][1].toInt() == kPractitioners && rows[0][2].toInt() == 0;
    }
    db::closeConnection(QStringLiteral("probe"));
    return ok;
}

// Works on its own copy, so the caller's list keeps its order. With an even count it takes the
// upper of the two middle values: for 20 weeks, index 10, the eleventh smallest.
double median(QList<double> v) {
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}
} // namespace

int main(int argc, char** argv) {
    // Must come before QApplication is constructed, since Qt picks its platform plugin there.
    // Offscreen lets the view be painted without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Appointment calendar benchmark"));
    parser.addHelpOption();
    const QCommandLineOption databaseOption(QStringLiteral("database"), QStringLiteral("Database file."),
                                            QStringLiteral("path"));
    const QCommandLineOption weeksOption(QStringLiteral("weeks"),
                                         QStringLiteral("Weeks measured (default 20)."),
                                         QStringLiteral("count"), QStringLiteral("20"));
    parser.addOption(databaseOption);
    parser.addOption(weeksOption);
    parser.process(app);

    QTemporaryDir scratch;
    QString path = parser.value(databaseOption);
    // Without the option the book lives in the scratch folder and goes with it. A given path that
    // does not exist yet is kept as it is, and the book is built there.
    if (path.isEmpty())
        path = scratch.filePath(QStringLiteral("appointments.gdb"));
    else if (QFileInfo::exists(path) && !holdsTheBook(path))
        path = QFileInfo(path).absoluteDir().filePath(QStringLiteral("appointments-50k.gdb"));
    const db::ConnectionSpec spec{path, QStringLiteral("SYSDBA"), QStringLiteral("masterkey")};
    // Taken before createDatabase makes the file, because the same flag decides further down
    // whether fill runs.
    const bool build = !QFileInfo::exists(path);
    QString error;
    if (build && !schema::createDatabase(spec, &error)) {
        std::fprintf(stderr, "cannot create: %s\n", qPrintable(error));
        return 1;
    }
    if (!db::openConnection(QStringLiteral("bench"), spec, &error)) {
        std::fprintf(stderr, "cannot open: %s\n", qPrintable(error));
        return 1;
    }
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("bench"));
    if (build) {
        QElapsedTimer t;
        t.start();
        if (!fill(db))
            return 1;
        std::fprintf(stderr, "seeded %d appointments in %.1f s\n", kAppointments,
                     double(t.nsecsElapsed()) / 1e9);
    }

    {
        // The model, the view and the store work on this connection, so their block ends before
        // the handle is released and the connection closed.
        testsupport::RecordingMessages messages;
        appointments::CalendarModel model(db);
        if (!model.loadResources())
            return 1;
        appointments::CalendarView view(model, messages);
        view.resize(1600, 900);
        const appointments::AppointmentStore store(db);

        // Text that is not a number gives 0: no week is measured and both medians print as 0.
        const int weeks = parser.value(weeksOption).toInt();
        QList<double> switching;
        QList<double> alone;
        int shownEvents = 0;
        int readRows = 0;
        for (int k = 0; k < weeks; ++k) {
            // Weeks spread over the three years, each measured from the day view of its Wednesday.
            const QDate wednesday = kFirstDay.addDays(2 + 7 * ((k * 37) % 150));
            // Puts the view back to an ungrouped day before the clock starts, so each switch
            // begins from the same state and the reset is not counted.
            view.setGrouping(appointments::Grouping::None);
            view.setView(appointments::View::Day);
            view.setDate(wednesday);

            QElapsedTimer t;
            t.start();
            QList<appointments::Appointment> rows;
            // From Wednesday, two days back is Monday and four days on is Sunday.
            if (!store.readRange(wednesday.addDays(-2), wednesday.addDays(4), &rows))
                return 1;
            alone.append(double(t.nsecsElapsed()) / 1e6);
            readRows = int(rows.size());

            t.restart();
            view.setGrouping(appointments::Grouping::Resource);
            view.setView(appointments::View::Week);
            // Grows the view to its full size hint, so the painting covers the whole grouped week
            // and not just a window's worth. The image below takes its size from the result and
            // must therefore come after it.
            view.resize(view.sizeHint().expandedTo(QSize(1600, 900)));
            QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
            QPainter painter(&image);
            // render paints at once, inside the timed stretch, where an ordinary update would wait
            // for the event loop.
            view.render(&painter);
            painter.end();
            switching.append(double(t.nsecsElapsed()) / 1e6);
            // Overwritten on each pass, as readRows is, so the counts printed at the end belong to
            // the last week measured.
            shownEvents = int(model.shown().size());
        }
        std::fprintf(stderr, "week: %d events shown, %d rows read alone, %d practitioners\n", shownEvents,
                     readRows, int(model.resources().size()));
        printCase("week grouped by practitioner: switch and paint (median)", "calendar", median(switching),
                  "rows alone", median(alone));
    }
    // Drops this function's handle first, since Qt expects no QSqlDatabase copy to be in use when
    // a connection is removed.
    db = {};
    db::closeConnection(QStringLiteral("bench"));
    return 0;
}
