// The appointment calendar on large books. On 50,000 appointments over three years with 12
// practitioners: switching from the day view to a week grouped by practitioner and painting it.
// On a second book: switching from the day view to the month view (six weeks) with 1,000 and with
// 20,000 appointments in view, plain and grouped by practitioner, and painting it. Each case is put
// beside the very statement the calendar's store runs for those days, run alone through plain QtSql
// in the same run (every row fetched and its values copied), not through the program's own store.
// Options: --database PATH (kept for later runs; built when missing), --weeks N (weeks measured;
// 0 for the month views alone).
// A --database holding other data (bench.sh hands every benchmark its customer database) is left
// alone: the books are then built in appointments-50k.gdb and appointments-months.gdb beside it.

#include "appointments/AppointmentStore.h"
#include "appointments/CalendarModel.h"
#include "appointments/CalendarRules.h"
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
#include <QSqlRecord>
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

double median(QList<double> v) {
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

// The store's statement for the days first..last (AppointmentStore::readRange) run alone through
// plain QtSql, every value copied as a screen copies it; milliseconds, *rows the rows read.
double rowsAlone(QSqlDatabase db, const QDate& first, const QDate& last, int* rows = nullptr) {
    QStringList columns;
    for (const QString& c : appointments::storageColumns())
        columns << QLatin1Char('"') + c + QLatin1Char('"');
    QElapsedTimer t;
    t.start();
    QList<QVariantList> copied;
    db.transaction();
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT %1 FROM RANDEVU WHERE ACTUALSTART <= ? AND ACTUALFINISH >= ?")
                      .arg(columns.join(QStringLiteral(", "))));
        q.addBindValue(last);
        q.addBindValue(first);
        if (!q.exec())
            std::fprintf(stderr, "rows alone: %s\n", qPrintable(q.lastError().text()));
        const int n = q.record().count();
        while (q.next()) {
            QVariantList r;
            r.reserve(n);
            for (int i = 0; i < n; ++i)
                r.append(q.value(i));
            copied.append(std::move(r));
        }
    }
    db.commit();
    if (rows)
        *rows = int(copied.size());
    return double(t.nsecsElapsed()) / 1e6;
}

// Renders the whole view once into an image, as its first paint does. The image stands for the
// window's backing store, which is made when the window is shown or resized, not at each paint: it
// is kept and made anew only when the view's size changes. (A new image at every paint made the
// kernel clear its pages each time: a third of the painting of a month grouped by practitioner,
// which is 6,300 pixels wide.)
void paint(appointments::CalendarView& view) {
    static QImage image;
    if (image.size() != view.size())
        image = QImage(view.size(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    view.render(&painter);
}

// The month book: the six weeks the month view shows for March 2025 hold 1,000 appointments, those
// for October 2025 hold 20,000, over the same 12 practitioners.
const QDate kSmallMonth(2025, 3, 12);
const QDate kLargeMonth(2025, 10, 15);
constexpr int kSmallMonthEvents = 1000;
constexpr int kLargeMonthEvents = 20000;

bool fillMonths(QSqlDatabase db) {
    const db::Outcome o = db::runUnit(db, [](db::Work& w) {
        for (int p = 1; p <= kPractitioners; ++p)
            w.exec(QStringLiteral("INSERT INTO DOKTORTANIM (SIRA, GRUBU, AD, HESAPNO) VALUES (?, ?, ?, ?)"),
                   {p, QStringLiteral("Uzman"), QStringLiteral("Uzman %1").arg(p), QStringLiteral("True")});
        QSqlQuery q(w.database());
        q.prepare(QStringLiteral(
            "INSERT INTO RANDEVU (ID, TYPE, \"START\", FINISH, OPTIONS, CAPTION, RECURRENCEINDEX, "
            "RESOURCEID, LOCATION, MESSAGE, REMINDERDATE, REMINDERMINUTES, STATE, LABELCOLOR, "
            "ACTUALSTART, ACTUALFINISH) "
            "VALUES (?, 0, ?, ?, 2, ?, -1, ?, ?, ?, ?, 15, 2, '536870912', ?, ?)"));
        int id = 0;
        for (const auto& [month, events] :
             {std::pair{kSmallMonth, kSmallMonthEvents}, {kLargeMonth, kLargeMonthEvents}}) {
            const appointments::DateRange shown =
                appointments::visibleRange(appointments::View::Month, month);
            QList<QDate> days;
            for (QDate d = shown.first; d <= shown.last; d = d.addDays(1))
                if (d.dayOfWeek() != 7)
                    days.append(d);
            for (int i = 0; i < events; ++i) {
                const QDate day = days[i * days.size() / events];
                const int practitioner = i % kPractitioners + 1;
                const QDateTime start(day, QTime(9 + (i / kPractitioners) % 10, (i % 4) * 15));
                const QVariantList values = {++id,
                                             start,
                                             start.addSecs(60 * (30 + 15 * (i % 3))),
                                             QStringLiteral("MÜŞTERİ %1").arg(i % 9000),
                                             QStringLiteral("Uzman %1").arg(practitioner),
                                             QStringLiteral("0532 %1").arg(1000000 + i),
                                             QStringLiteral("Cilt bakımı"),
                                             day,
                                             day,
                                             day};
                for (int k = 0; k < values.size(); ++k)
                    q.bindValue(k, values[k]);
                if (!q.exec())
                    throw db::DbFailure(q.lastError().text());
            }
        }
    });
    if (!o)
        std::fprintf(stderr, "cannot fill the months: %s\n",
                     qPrintable(o.serverError.isEmpty() ? o.error : o.serverError));
    return bool(o);
}

// Opens (building it when missing) the month book beside the first book; false, reported, on failure.
bool openMonths(const QString& path) {
    const db::ConnectionSpec spec{path, QStringLiteral("SYSDBA"), QStringLiteral("masterkey")};
    const bool build = !QFileInfo::exists(path);
    QString error;
    if (build && !schema::createDatabase(spec, &error)) {
        std::fprintf(stderr, "cannot create: %s\n", qPrintable(error));
        return false;
    }
    if (!db::openConnection(QStringLiteral("months"), spec, &error)) {
        std::fprintf(stderr, "cannot open: %s\n", qPrintable(error));
        return false;
    }
    return !build || fillMonths(QSqlDatabase::database(QStringLiteral("months")));
}

// The month view of a month, switched to from its day view and painted, beside its rows alone.
void monthCase(QSqlDatabase db, const QDate& month, appointments::Grouping grouping, int runs) {
    testsupport::RecordingMessages messages;
    appointments::CalendarModel model(db);
    if (!model.loadResources())
        return;
    appointments::CalendarView view(model, messages);
    view.resize(1600, 900);
    const appointments::DateRange shown = appointments::visibleRange(appointments::View::Month, month);
    QList<double> switching, alone;
    int rows = 0;
    for (int run = 0; run <= runs; ++run) { // run 0 warms up both
        view.setView(appointments::View::Day);
        view.setDate(month.addMonths(2)); // a day away from the month, so its rows are read anew
        view.setGrouping(grouping);
        const double rowsMs = rowsAlone(db, shown.first, shown.last, &rows);
        QElapsedTimer t;
        t.start();
        view.setDate(month);
        view.setView(appointments::View::Month);
        view.resize(view.sizeHint().expandedTo(QSize(1600, 900)));
        paint(view);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (run > 0) {
            switching.append(ms);
            alone.append(rowsMs);
        }
    }
    if (int(model.stored().size()) != rows)
        std::fprintf(stderr, "the calendar holds %d rows, the statement read %d\n",
                     int(model.stored().size()), rows);
    printCase(QStringLiteral("month view, %1 appointments in view%2: switch and paint (median)")
                  .arg(rows)
                  .arg(grouping == appointments::Grouping::Resource ? QStringLiteral(", by practitioner")
                                                                    : QString())
                  .toStdString(),
              "calendar", median(switching), "rows alone", median(alone));
}
} // namespace

int main(int argc, char** argv) {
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
    if (path.isEmpty())
        path = scratch.filePath(QStringLiteral("appointments.gdb"));
    else if (QFileInfo::exists(path) && !holdsTheBook(path))
        path = QFileInfo(path).absoluteDir().filePath(QStringLiteral("appointments-50k.gdb"));
    const db::ConnectionSpec spec{path, QStringLiteral("SYSDBA"), QStringLiteral("masterkey")};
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
        testsupport::RecordingMessages messages;
        appointments::CalendarModel model(db);
        if (!model.loadResources())
            return 1;
        appointments::CalendarView view(model, messages);
        view.resize(1600, 900);

        const int weeks = parser.value(weeksOption).toInt();
        QList<double> switching;
        QList<double> alone;
        int shownEvents = 0;
        int readRows = 0;
        for (int k = 0; k < weeks; ++k) {
            // Weeks spread over the three years, each measured from the day view of its Wednesday.
            const QDate wednesday = kFirstDay.addDays(2 + 7 * ((k * 37) % 150));
            view.setGrouping(appointments::Grouping::None);
            view.setView(appointments::View::Day);
            view.setDate(wednesday);

            alone.append(rowsAlone(db, wednesday.addDays(-2), wednesday.addDays(4), &readRows));

            QElapsedTimer t;
            t.start();
            view.setGrouping(appointments::Grouping::Resource);
            view.setView(appointments::View::Week);
            view.resize(view.sizeHint().expandedTo(QSize(1600, 900)));
            paint(view);
            switching.append(double(t.nsecsElapsed()) / 1e6);
            shownEvents = int(model.shown().size());
        }
        if (weeks > 0) {
            std::fprintf(stderr, "week: %d events shown, %d rows read alone, %d practitioners\n", shownEvents,
                         readRows, int(model.resources().size()));
            printCase("week grouped by practitioner: switch and paint (median)", "calendar",
                      median(switching), "rows alone", median(alone));
        }
    }
    db = {};
    db::closeConnection(QStringLiteral("bench"));

    if (!openMonths(QFileInfo(path).absoluteDir().filePath(QStringLiteral("appointments-months.gdb"))))
        return 1;
    {
        const QSqlDatabase months = QSqlDatabase::database(QStringLiteral("months"));
        for (const QDate& month : {kSmallMonth, kLargeMonth})
            for (const appointments::Grouping g :
                 {appointments::Grouping::None, appointments::Grouping::Resource})
                monthCase(months, month, g, month == kSmallMonth ? 9 : 5);
    }
    db::closeConnection(QStringLiteral("months"));
    return 0;
}
