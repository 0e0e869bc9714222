#include "db/Connection.h"
#include "db/DbError.h"
#include "db/ReadBehind.h"
#include "db/UnitOfWork.h"
#include "session/EndOnSignal.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/TestDatabase.h"
#include "ui/Job.h"
#include "ui/WorkTable.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <csignal>

using testsupport::RecordingMessages;
using Kind = RecordingMessages::Kind;

namespace {

// Minutes of work for the server: a count over cross joins of the engine's own list of types.
const QString kEndlessCount =
    QStringLiteral("SELECT COUNT(*) FROM RDB$TYPES a, RDB$TYPES b, RDB$TYPES c, RDB$TYPES d");
// Once reached is set and a progress dialog shows, act on the dialog.
void whenReached(const std::atomic<bool>& reached, const std::function<void(QProgressDialog*)>& action) {
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, &reached, action] {
        if (!reached)
            return;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QProgressDialog*>(w); d && d->isVisible()) {
                poll->stop();
                poll->deleteLater();
                action(d);
                return;
            }
    });
    poll->start();
}

// The session's end as the program has it: the signal ends every event loop; with closeScreens the
// open progress dialogs are then cancelled as the program's closing of its screens does.
struct Session {
    explicit Session(bool closeScreens) {
        if (closeScreens)
            QObject::connect(&ending, &EndOnSignal::ending, [] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* p = qobject_cast<QProgressDialog*>(w); p && p->isVisible())
                        emit p->canceled();
            });
    }
    ~Session() {
        // Every loop of this thread was told to end; a fresh application loop clears that for the
        // tests that follow.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
    EndOnSignal ending;
};

QList<db::Row> read(QSqlDatabase db, const QString& sql, const db::Params& params = {}) {
    QList<db::Row> out;
    const db::Outcome o = db::readRows(db, sql, params, out);
    if (!o)
        qFatal("%s", qPrintable(o.serverError));
    return out;
}

void exec(QSqlDatabase db, const QString& sql, const db::Params& params = {}) {
    const db::Outcome o = db::runUnit(db, [&](db::Work& w) { w.exec(sql, params); });
    if (!o)
        qFatal("%s", qPrintable(o.serverError));
}

QStringList names(const QList<db::Row>& rows, int column = 0) {
    QStringList out;
    for (const db::Row& r : rows)
        out << r.value(column).toString();
    return out;
}

ui::WorkTable smsList(QSqlDatabase db, const QString& workstation) {
    return ui::WorkTable(std::move(db), {.table = QStringLiteral("TEMPSMS")}, workstation);
}

// Adds rows named prefix1, prefix2, ... to the list, numbered from 1, asking goOn after each.
ui::WorkTable::Fill rowsNamed(const ui::WorkTable& list, const QString& prefix, int n) {
    const QString workstation = list.workstation();
    return [=](db::Work& w, const ui::WorkTable::GoOn& goOn) {
        for (int i = 1; i <= n; ++i) {
            w.exec(QStringLiteral("INSERT INTO TEMPSMS (SIRA, AD, LAV_MASA) VALUES (?, ?, ?)"),
                   {i, prefix + QString::number(i), workstation});
            goOn();
        }
        return n;
    };
}

QStringList listed(QSqlDatabase db, const QString& workstation) {
    return names(
        read(db, QStringLiteral("SELECT AD FROM TEMPSMS WHERE LAV_MASA = ? ORDER BY SIRA"), {workstation}));
}

} // namespace

// Long work on the kit's job: off the window's thread on an attachment of its own, stopped by
// "İptal" and by the end of the session without leaving half of its unit behind; and the work
// tables that several workstations share.
class TestJobs : public QObject {
    Q_OBJECT

    QSqlDatabase m_db;
    QSqlDatabase m_other; // a second workstation on the same file
    RecordingMessages m_messages;

    // The attachments to the file other than the session's and the second workstation's.
    int strayAttachments() {
        return read(m_db, QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0"))
                   .value(0)
                   .value(0)
                   .toInt() -
               2;
    }

private slots:
    void initTestCase() {
        QString path;
        m_db = testsupport::openFreshDatabase(QStringLiteral("jobs"), &path);
        QString error;
        QVERIFY2(db::openConnection(QStringLiteral("jobs-other"), testsupport::specFor(path), &error),
                 qPrintable(error));
        m_other = QSqlDatabase::database(QStringLiteral("jobs-other"), false);
        exec(m_db, QStringLiteral("CREATE TABLE ADIMLAR (ADIM INTEGER, AD VARCHAR(20))"));
    }
    void cleanupTestCase() {
        m_db = QSqlDatabase();
        m_other = QSqlDatabase();
        db::closeConnection(QStringLiteral("jobs"));
        db::closeConnection(QStringLiteral("jobs-other"));
    }
    void init() {
        m_messages.clear();
        db::finishReadsBehind(QStringLiteral("jobs"));
        exec(m_db, QStringLiteral("DELETE FROM ADIMLAR"));
        exec(m_db, QStringLiteral("INSERT INTO ADIMLAR (ADIM, AD) VALUES (0, 'önceki')"));
        exec(m_db, QStringLiteral("DELETE FROM TEMPSMS"));
    }

    // A unit that writes row after row, stopped by İptal or by the end of the session, either
    // between two of its statements or while its long statement runs: the work stops (the job
    // returns, the work's own attachment is closed) and none of its rows is in the file.
    void cancelledJobLeavesNothingHalfWritten_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("duringStatement");
        for (const bool during : {false, true}) {
            const char* where = during ? "during a statement" : "between statements";
            QTest::addRow("İptal, %s", where) << "click" << during;
            QTest::addRow("SIGTERM, %s", where) << "SIGTERM" << during;
            QTest::addRow("SIGTERM, screens closed, %s", where) << "SIGTERM, close" << during;
        }
    }
    void cancelledJobLeavesNothingHalfWritten() {
        QFETCH(QString, how);
        QFETCH(bool, duringStatement);
        std::optional<Session> session;
        if (how.startsWith(QLatin1String("SIG")))
            session.emplace(how.endsWith(QLatin1String("close")));
        std::atomic<bool> reached = false;
        whenReached(reached, [how](QProgressDialog* dialog) {
            if (how == QLatin1String("click"))
                QTest::mouseClick(dialog->findChild<QPushButton*>(), Qt::LeftButton);
            else
                ::raise(SIGTERM); // SIGINT and SIGHUP end it alike, but a caller may ignore those
        });
        std::atomic<int> written = 0;
        std::atomic<bool> returned = false;
        const ui::UnitJobEnd end = ui::runUnitJob(
            nullptr, m_messages, m_db, QStringLiteral("Adımlar yazılıyor..."),
            [&](QSqlDatabase db, const db::StillWanted& stillWanted) {
                const db::Outcome o = db::runUnit(db, [&](db::Work& w) {
                    for (int i = 1;; ++i) {
                        w.exec(QStringLiteral("INSERT INTO ADIMLAR (ADIM, AD) VALUES (?, 'yeni')"), {i});
                        ++written;
                        if (i == 3) {
                            // The cancel comes once the first rows are in: it finds half a unit.
                            reached = true;
                            if (duringStatement)
                                w.scalar(kEndlessCount);
                        }
                        if (!stillWanted())
                            throw db::DbFailure(QStringLiteral("İptal edildi"));
                        QThread::msleep(2);
                    }
                });
                returned = true;
                return o;
            });
        session.reset();
        QVERIFY(returned);
        QVERIFY(!end.outcome.ok);
        QVERIFY(end.cancelled);
        QCOMPARE(end.sessionEnded, how.startsWith(QLatin1String("SIG")));
        QVERIFY(written >= 3);
        QCOMPARE(names(read(m_other, QStringLiteral("SELECT AD FROM ADIMLAR ORDER BY ADIM")), 0),
                 QStringList{QStringLiteral("önceki")});
        QCOMPARE(strayAttachments(), 0);
        QVERIFY2(m_messages.entries().isEmpty(), qPrintable(m_messages.texts().join(u'\n')));
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<QProgressDialog*>(w) || !w->isVisible());
    }

    // A unit that fails says why through the messages, and a cancel that comes once the unit is in
    // changes nothing: the job counts as done.
    void jobOutcomeIsSaid_data() {
        QTest::addColumn<bool>("fails");
        QTest::addRow("failed") << true;
        QTest::addRow("done") << false;
    }
    void jobOutcomeIsSaid() {
        QFETCH(bool, fails);
        const ui::UnitJobEnd end = ui::runUnitJob(
            nullptr, m_messages, m_db, QStringLiteral("Adımlar yazılıyor..."),
            [&](QSqlDatabase db, const db::StillWanted&) {
                return db::runUnit(db, [&](db::Work& w) {
                    w.exec(QStringLiteral("INSERT INTO ADIMLAR (ADIM, AD) VALUES (1, 'yeni')"));
                    w.exec(fails ? QStringLiteral(
                                       "INSERT INTO ADIMLAR (ADIM, AD) VALUES (2, 'çok uzun bir ad, sütuna "
                                       "sığmaz')")
                                 : QStringLiteral("INSERT INTO ADIMLAR (ADIM, AD) VALUES (2, 'yeni')"));
                });
            });
        QCOMPARE(bool(end), !fails);
        QVERIFY(!end.cancelled);
        QCOMPARE(m_messages.texts(Kind::Error).size(), fails ? 1 : 0);
        if (fails)
            QCOMPARE(m_messages.last(), end.outcome.error);
        QCOMPARE(read(m_other, QStringLiteral("SELECT COUNT(*) FROM ADIMLAR")).value(0).value(0).toInt(),
                 fails ? 1 : 3);
        QCOMPARE(strayAttachments(), 0);
    }

    // Two workstations share TEMPSMS and number their lists from 1 alike: whatever one of them does
    // to its list, the other's rows are never read, deleted or replaced, and its count and pages
    // stay its own.
    void workstationsKeepTheirOwnLists_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("mine");
        const QStringList earlier = {"A1", "A2", "A3"};
        QTest::addRow("rebuilt") << "rebuild" << QStringList{"Y1", "Y2"};
        QTest::addRow("rebuilt, cancelled") << "rebuild cancelled" << earlier;
        QTest::addRow("rebuilt, failed") << "rebuild failed" << earlier;
        QTest::addRow("cleared") << "clear" << QStringList{};
        QTest::addRow("rebuilt in a job") << "job rebuild" << QStringList{"Y1", "Y2"};
        QTest::addRow("cleared in a job") << "job clear" << QStringList{};
    }
    void workstationsKeepTheirOwnLists() {
        QFETCH(QString, action);
        QFETCH(QStringList, mine);
        const ui::WorkTable a = smsList(m_db, QStringLiteral("MASA-A"));
        const ui::WorkTable b = smsList(m_other, QStringLiteral("MASA-B"));
        QVERIFY(a.rebuild(rowsNamed(a, QStringLiteral("A"), 3)).ok);
        QVERIFY(b.rebuild(rowsNamed(b, QStringLiteral("B"), 4)).ok);
        const QStringList theirs = {"B1", "B2", "B3", "B4"};

        db::Outcome o;
        if (action == QLatin1String("rebuild")) {
            o = a.rebuild(rowsNamed(a, QStringLiteral("Y"), 2));
        } else if (action == QLatin1String("rebuild cancelled")) {
            int asked = 0;
            o = a.rebuild(rowsNamed(a, QStringLiteral("Y"), 5), [&] { return ++asked < 3; });
            QVERIFY(!o.ok);
        } else if (action == QLatin1String("rebuild failed")) {
            o = a.rebuild([&](db::Work& w, const ui::WorkTable::GoOn& goOn) {
                rowsNamed(a, QStringLiteral("Y"), 2)(w, goOn);
                w.exec(QStringLiteral("INSERT INTO TEMPSMS (SIRA, AD, LAV_MASA) VALUES (3, ?, 'MASA-A')"),
                       {QString(40, u'x')}); // longer than its column
                return 3;
            });
            QVERIFY(!o.ok);
        } else if (action == QLatin1String("clear")) {
            o = a.clear();
        } else if (action == QLatin1String("job rebuild")) {
            o = ui::rebuildInBackground(nullptr, m_messages, a, QStringLiteral("Liste hazırlanıyor..."),
                                        [](const ui::WorkTable& list, const db::StillWanted& stillWanted) {
                                            return list.rebuild(rowsNamed(list, QStringLiteral("Y"), 2),
                                                                stillWanted);
                                        })
                    .outcome;
        } else {
            o = ui::clearInBackground(nullptr, m_messages, a, QStringLiteral("Liste siliniyor...")).outcome;
        }
        QCOMPARE(o.ok,
                 !action.contains(QLatin1String("cancelled")) && !action.contains(QLatin1String("failed")));
        db::finishReadsBehind(QStringLiteral("jobs"));

        QCOMPARE(listed(m_other, QStringLiteral("MASA-A")), mine);
        QCOMPARE(listed(m_db, QStringLiteral("MASA-B")), theirs);
        for (const auto& [list, expected] : {std::pair{a, mine}, std::pair{b, theirs}}) {
            int rows = -1;
            qint64 last = -1;
            QVERIFY(list.count(rows, &last).ok);
            QCOMPARE(rows, expected.size());
            QCOMPARE(last, qint64(expected.size()));
            QList<db::Row> page;
            QVERIFY(list.page({QStringLiteral("AD")}, 0, 100, page).ok);
            QCOMPARE(names(page), expected);
            // A page after a place and bounded at another reads only the rows between them.
            page.clear();
            QVERIFY(list.page({QStringLiteral("AD")}, 1, 100, page, 2).ok);
            QCOMPARE(names(page), expected.mid(1, 1));
        }
        // The condition a dataset over the list takes reads the same rows.
        QCOMPARE(names(read(m_db,
                            QStringLiteral("SELECT AD FROM TEMPSMS WHERE ") + b.where() +
                                QStringLiteral(" ORDER BY SIRA"),
                            b.whereParams())),
                 theirs);
    }

    // A workstation rebuilds its list while another's rebuild is still open (not committed): they
    // touch no common row, so neither waits for the other, and each ends with its own list.
    void rebuildsOfTwoWorkstationsDoNotWaitForEachOther() {
        const ui::WorkTable a = smsList(m_db, QStringLiteral("MASA-A"));
        const ui::WorkTable b = smsList(m_other, QStringLiteral("MASA-B"));
        QVERIFY(a.rebuild(rowsNamed(a, QStringLiteral("A"), 3)).ok);
        QVERIFY(b.rebuild(rowsNamed(b, QStringLiteral("B"), 2)).ok);

        QVERIFY(m_other.transaction());
        {
            QSqlQuery q(m_other);
            QVERIFY(q.exec(QStringLiteral("DELETE FROM TEMPSMS WHERE LAV_MASA = 'MASA-B'")));
            QVERIFY(q.exec(
                QStringLiteral("INSERT INTO TEMPSMS (SIRA, AD, LAV_MASA) VALUES (1, 'Z1', 'MASA-B')")));
        }
        const db::Outcome o = a.rebuild(rowsNamed(a, QStringLiteral("Y"), 2));
        QVERIFY2(o.ok, qPrintable(o.serverError));
        QVERIFY(m_other.commit());

        QCOMPARE(listed(m_db, QStringLiteral("MASA-A")), (QStringList{"Y1", "Y2"}));
        QCOMPARE(listed(m_db, QStringLiteral("MASA-B")), QStringList{"Z1"});
    }
};

QTEST_MAIN(TestJobs)
#include "tst_jobs.moc"
