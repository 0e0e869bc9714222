#include "appointments/CalendarRules.h"
#include "appointments/CalendarView.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "schema/Creation.h"
#include "tests/support/FirebirdServer.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/TestDatabase.h"

#include <QtTest>
#include <atomic>
#include <latch>
#include <thread>

using namespace appointments;

namespace {
const QDate kMonday(2025, 3, 3);

void drag(QWidget* w, const QPoint& from, const QPoint& to) {
    QTest::mousePress(w, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, to, w->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    QTest::mouseRelease(w, Qt::LeftButton, {}, to);
}

// One reception desk: its own connection to the shared database, its calendar on Monday.
struct Desk {
    Desk(const QString& name, const QString& remote) : name(name) {
        QString error;
        if (!db::openConnection(name, testsupport::specFor(remote), &error))
            qFatal("%s", qPrintable(error));
        model = std::make_unique<CalendarModel>(QSqlDatabase::database(name));
        if (!model->loadResources())
            qFatal("resources");
        view = std::make_unique<CalendarView>(*model, messages);
        view->resize(900, 700);
        view->setDate(kMonday);
    }
    ~Desk() {
        view.reset();
        model.reset();
        db::closeConnection(name);
    }
    QString name;
    testsupport::RecordingMessages messages;
    std::unique_ptr<CalendarModel> model;
    std::unique_ptr<CalendarView> view;
};

// The refusal a desk sees when another desk changed the row it shows.
QString changedWarning() {
    return db::rowChangedText() + QStringLiteral(" Kaydın güncel hali yeniden okundu.");
}
QString goneWarning() {
    return db::rowGoneText() + QStringLiteral(" Kaydın güncel hali yeniden okundu.");
}

// What one desk does in a race, on its own connection in its own thread: prepare reads what the
// desk shows (before the start), act writes it.
struct RaceMove {
    std::function<void(AppointmentStore&)> prepare;
    std::function<db::Outcome(AppointmentStore&)> act;
};

// Two desks act at the same moment, each on its own connection to the server; their outcomes.
QPair<db::Outcome, db::Outcome> race(const QString& remote, const RaceMove& a, const RaceMove& b) {
    static std::atomic<int> serial{0};
    std::latch start(2);
    db::Outcome outcomes[2];
    auto desk = [&](int k, const RaceMove& move) {
        const QString name = QStringLiteral("race%1").arg(++serial);
        QString error;
        if (!db::openConnection(name, testsupport::specFor(remote), &error))
            qFatal("%s", qPrintable(error));
        {
            AppointmentStore store(QSqlDatabase::database(name));
            move.prepare(store);
            start.arrive_and_wait();
            outcomes[k] = move.act(store);
        }
        db::closeConnection(name);
    };
    std::thread one(desk, 0, std::cref(a));
    std::thread two(desk, 1, std::cref(b));
    one.join();
    two.join();
    return {outcomes[0], outcomes[1]};
}

QString makeServer(testsupport::FirebirdServer& server, QString* error) {
    if (!server.start(error))
        return {};
    const QString remote = server.host() + QLatin1Char(':') + server.root() + QStringLiteral("/randevu.gdb");
    if (!schema::createDatabase(testsupport::specFor(remote), error))
        return {};
    if (!db::openConnection(QStringLiteral("setup"), testsupport::specFor(remote), error))
        return {};
    const db::Outcome o = db::runUnit(QSqlDatabase::database(QStringLiteral("setup")), [](db::Work& w) {
        w.exec(QStringLiteral(
            "INSERT INTO DOKTORTANIM (SIRA, GRUBU, AD, HESAPNO) VALUES (1, 'Uzman', 'Ayşe', 'True')"));
        w.exec(QStringLiteral(
            "INSERT INTO DOKTORTANIM (SIRA, GRUBU, AD, HESAPNO) VALUES (2, 'Uzman', 'Fatma', 'True')"));
    });
    db::closeConnection(QStringLiteral("setup"));
    if (!o) {
        *error = o.serverError;
        return {};
    }
    return remote;
}

Appointment booking(const QString& caption, const QDate& day, int hour, int minute = 0) {
    Appointment e;
    e.caption = caption;
    e.resource = QStringLiteral("Ayşe");
    e.start = QDateTime(day, QTime(hour, minute));
    e.finish = e.start.addSecs(3600);
    return e;
}
} // namespace

class CalendarOnServer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void twoDesks();
    void racesIntoOneSlot_data();
    void racesIntoOneSlot();
};

void CalendarOnServer::twoDesks() {
    testsupport::FirebirdServer server;
    QString error;
    const QString remote = makeServer(server, &error);
    QVERIFY2(!remote.isEmpty(), qPrintable(error));
    Desk a(QStringLiteral("deskA"), remote);
    Desk b(QStringLiteral("deskB"), remote);
    const QString ayse = QStringLiteral("Ayşe");

    // Desk A books; desk B sees it when it reads its visible days again.
    Appointment e;
    e.caption = QStringLiteral("AYŞE YILMAZ");
    e.resource = ayse;
    e.start = QDateTime(kMonday, QTime(10, 0));
    e.finish = QDateTime(kMonday, QTime(11, 0));
    QVERIFY(a.model->followsChanges());
    QVERIFY(b.model->shown().isEmpty());
    QVERIFY(a.model->create(&e));
    // Within a second, through the server's change event, without any command at desk B.
    QTRY_COMPARE_WITH_TIMEOUT(b.model->shown().size(), 1, 1000);
    QVERIFY(!b.view->eventRect(e.id).isNull());

    // Desk B moves it to 14:00; desk A, still showing 10:00, cannot store its own move over it.
    drag(b.view.get(), b.view->slotPoint(e.start, ayse),
         b.view->slotPoint(QDateTime(kMonday, QTime(14, 0)), ayse));
    QVERIFY(b.messages.entries().isEmpty());
    drag(a.view.get(), a.view->slotPoint(e.start, ayse),
         a.view->slotPoint(QDateTime(kMonday, QTime(16, 0)), ayse));
    QCOMPARE(a.messages.texts(testsupport::RecordingMessages::Kind::Warning), QStringList{changedWarning()});
    QCOMPARE(a.model->storedById(e.id)->start, QDateTime(kMonday, QTime(14, 0)));
    QTRY_COMPARE_WITH_TIMEOUT(b.model->storedById(e.id)->start, QDateTime(kMonday, QTime(14, 0)), 1000);

    // With "Kesişim" off, a booking over the other desk's appointment is refused at once.
    b.model->rules().allowOverlap = true;
    Appointment clash = e;
    clash.id = 0;
    clash.caption = QStringLiteral("ÇAKIŞAN");
    clash.start = QDateTime(kMonday, QTime(14, 30));
    clash.finish = QDateTime(kMonday, QTime(15, 30));
    QVERIFY(b.model->create(&clash)); // desk B allows overlaps
    Appointment third = clash;
    third.id = 0;
    // Meets only the row desk B just added, which desk A has not read: the check reads the table.
    third.start = QDateTime(kMonday, QTime(15, 15));
    third.finish = QDateTime(kMonday, QTime(16, 0));
    const db::Outcome o = a.model->create(&third);
    QVERIFY(!o);
    QVERIFY2(isConflictNotice(o.error), qPrintable(o.error));
    QVERIFY2(o.error.contains(QStringLiteral("ÇAKIŞAN")), qPrintable(o.error));

    // Desk B deletes; desk A's delete of the same row says so.
    b.messages.answerNext(true);
    QTest::mouseClick(b.view.get(), Qt::LeftButton, {}, b.view->eventRect(e.id).center());
    QTest::keyClick(b.view.get(), Qt::Key_Delete);
    QVERIFY(!b.model->storedById(e.id));
    a.messages.clear();
    a.messages.answerNext(true);
    QTest::mouseClick(a.view.get(), Qt::LeftButton, {}, a.view->eventRect(e.id).center());
    QTest::keyClick(a.view.get(), Qt::Key_Delete);
    QCOMPARE(a.messages.texts(testsupport::RecordingMessages::Kind::Warning), QStringList{goneWarning()});
    QVERIFY(!a.model->storedById(e.id));
}

void CalendarOnServer::racesIntoOneSlot_data() {
    QTest::addColumn<bool>("newBooking"); // desk A books anew instead of moving its own
    QTest::newRow("move against move") << false;
    QTest::newRow("new booking against move") << true;
}

void CalendarOnServer::racesIntoOneSlot() {
    QFETCH(bool, newBooking);
    testsupport::FirebirdServer server;
    QString error;
    const QString remote = makeServer(server, &error);
    QVERIFY2(!remote.isEmpty(), qPrintable(error));
    QVERIFY(db::openConnection(QStringLiteral("check"), testsupport::specFor(remote), &error));
    AppointmentStore setup(QSqlDatabase::database(QStringLiteral("check")));
    constexpr int kRaces = 40;
    int first = 0; // races desk A won
    for (int k = 0; k < kRaces; ++k) {
        // A day of its own for each race: Ayşe has X at 09:00 and Y at 11:00; both desks move one of
        // them (or desk A books anew) into 14:00.
        const QDate day = kMonday.addDays(k);
        Appointment x = booking(QStringLiteral("X%1").arg(k), day, 9);
        Appointment y = booking(QStringLiteral("Y%1").arg(k), day, 11);
        QVERIFY(setup.insert(&x));
        QVERIFY(setup.insert(&y));
        auto mover = [&](const Appointment& shown, int minute) {
            auto before = std::make_shared<Appointment>();
            return RaceMove{[=](AppointmentStore& s) {
                                bool found = false;
                                if (!s.readOne(shown.id, before.get(), &found) || !found)
                                    qFatal("the row to move is not there");
                            },
                            [=](AppointmentStore& s) {
                                Appointment after = *before;
                                after.start = QDateTime(day, QTime(14, minute));
                                after.finish = after.start.addSecs(3600);
                                return s.update(*before, &after);
                            }};
        };
        const RaceMove a = newBooking
                               ? RaceMove{[](AppointmentStore&) {},
                                          [=](AppointmentStore& s) {
                                              Appointment fresh = booking(QStringLiteral("YENİ"), day, 14);
                                              return s.insert(&fresh);
                                          }}
                               : mover(x, 0);
        const auto [oa, ob] = race(remote, a, mover(y, 30));
        // Exactly one desk is told it worked; the other is refused with the notice, not a lock message.
        QVERIFY2(bool(oa) != bool(ob),
                 qPrintable(QStringLiteral("race %1: %2 / %3").arg(k).arg(oa.error, ob.error)));
        const db::Outcome& refused = oa ? ob : oa;
        QVERIFY2(isConflictNotice(refused.error), qPrintable(refused.error));
        first += oa ? 1 : 0;
        QList<Appointment> afternoon;
        QVERIFY(setup.occurrences(day, day, &afternoon));
        afternoon.erase(std::remove_if(afternoon.begin(), afternoon.end(),
                                       [](const Appointment& e) { return e.start.time() < QTime(13, 0); }),
                        afternoon.end());
        QCOMPARE(afternoon.size(), 1);
    }
    qInfo("desk A won %d of %d races", first, kRaces);
    setup = AppointmentStore(QSqlDatabase());
    db::closeConnection(QStringLiteral("check"));
}

QTEST_MAIN(CalendarOnServer)
#include "tst_calendar_server.moc"
