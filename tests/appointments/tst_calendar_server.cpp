#include "appointments/CalendarView.h"
#include "db/Connection.h"
#include "schema/Creation.h"
#include "tests/support/FirebirdServer.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/TestDatabase.h"

#include <QtTest>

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
} // namespace

class CalendarOnServer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void twoDesks();
};

void CalendarOnServer::twoDesks() {
    testsupport::FirebirdServer server;
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    const QString remote = server.host() + QLatin1Char(':') + server.root() + QStringLiteral("/randevu.gdb");
    QVERIFY2(schema::createDatabase(testsupport::specFor(remote), &error), qPrintable(error));
    {
        QVERIFY(db::openConnection(QStringLiteral("setup"), testsupport::specFor(remote), &error));
        const db::Outcome o = db::runUnit(QSqlDatabase::database(QStringLiteral("setup")), [](db::Work& w) {
            w.exec(QStringLiteral(
                "INSERT INTO DOKTORTANIM (SIRA, GRUBU, AD, HESAPNO) VALUES (1, 'Uzman', 'Ayşe', 'True')"));
            w.exec(QStringLiteral(
                "INSERT INTO DOKTORTANIM (SIRA, GRUBU, AD, HESAPNO) VALUES (2, 'Uzman', 'Fatma', 'True')"));
        });
        QVERIFY(o);
        db::closeConnection(QStringLiteral("setup"));
    }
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
    QCOMPARE(a.messages.texts(testsupport::RecordingMessages::Kind::Error),
             QStringList{changedElsewhereText()});
    QCOMPARE(a.model->storedById(e.id)->start, QDateTime(kMonday, QTime(14, 0)));
    QTRY_COMPARE_WITH_TIMEOUT(b.model->storedById(e.id)->start, QDateTime(kMonday, QTime(14, 0)), 1000);

    // With "Kesişim" off, a booking over the other desk's appointment is refused at once.
    a.model->rules().allowOverlap = false;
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
    QCOMPARE(o.error, conflictNotice());

    // Desk B deletes; desk A's delete of the same row says so.
    b.messages.answerNext(true);
    QTest::mouseClick(b.view.get(), Qt::LeftButton, {}, b.view->eventRect(e.id).center());
    QTest::keyClick(b.view.get(), Qt::Key_Delete);
    QVERIFY(!b.model->storedById(e.id));
    a.messages.clear();
    a.messages.answerNext(true);
    QTest::mouseClick(a.view.get(), Qt::LeftButton, {}, a.view->eventRect(e.id).center());
    QTest::keyClick(a.view.get(), Qt::Key_Delete);
    QCOMPARE(a.messages.texts(testsupport::RecordingMessages::Kind::Error),
             QStringList{changedElsewhereText()});
    QVERIFY(!a.model->storedById(e.id));
}

QTEST_MAIN(CalendarOnServer)
#include "tst_calendar_server.moc"
