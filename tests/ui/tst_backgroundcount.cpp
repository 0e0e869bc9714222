#include "db/Connection.h"
#include "db/UnitOfWork.h"
#include "tests/support/TestDatabase.h"
#include "ui/BackgroundCount.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <mutex>

using ui::BackgroundCount;

namespace {
// The counts the database ran, as the statement observer saw them: when each ended, how long it
// took, and whether it succeeded.
struct Ran {
    qint64 endedMs;
    qint64 tookMs;
    bool ok;
};
std::mutex g_mutex;
QList<Ran> g_counts;
QElapsedTimer g_clock;

void noteCount(const QString& sql, qint64 nanoseconds, bool ok) {
    if (!sql.startsWith(QLatin1String("SELECT COUNT(*)")))
        return;
    std::lock_guard lock(g_mutex);
    g_counts.append({g_clock.elapsed(), nanoseconds / 1000000, ok});
}

QList<Ran> counts() {
    std::lock_guard lock(g_mutex);
    return g_counts;
}

// Counts over cross joins of the engine's own list of types (some 250 rows): minutes of work for
// the server, and about half a second.
const QString kEndlessCount = QStringLiteral(
    "SELECT COUNT(*) FROM RDB$TYPES a, RDB$TYPES b, RDB$TYPES c, RDB$TYPES d WHERE a.RDB$TYPE >= ?");
const QString kSlowCount =
    QStringLiteral("SELECT COUNT(*) FROM RDB$TYPES a, RDB$TYPES b, RDB$TYPES c WHERE a.RDB$TYPE <= ?");
// A count of one row.
const QString kQuickCount = QStringLiteral("SELECT COUNT(*) FROM RDB$DATABASE WHERE 1 = ?");
} // namespace

// The count behind a list: only once the typing pauses, cancelled by the next key, one at a time.
class TestBackgroundCount : public QObject {
    Q_OBJECT

    QSqlDatabase m_db;

private slots:
    void initTestCase() {
        g_clock.start();
        db::setStatementObserver(&noteCount);
        m_db = testsupport::openFreshDatabase(QStringLiteral("count"));
    }
    void cleanupTestCase() {
        db::setStatementObserver(nullptr);
        m_db = QSqlDatabase();
        db::closeConnection(QStringLiteral("count"));
    }
    void init() {
        std::lock_guard lock(g_mutex);
        g_counts.clear();
    }

    // Keys typed 50 ms apart: no count while they come, one count of the last text after the pause.
    void countsOnceTheRequestsPause() {
        BackgroundCount counter(m_db, nullptr, 200);
        QSignalSpy counted(&counter, &BackgroundCount::counted);
        QElapsedTimer typing;
        typing.start();
        for (int key = 0; key < 6; ++key) {
            counter.request(kQuickCount, {key == 5 ? 1 : 0});
            QTest::qWait(50);
        }
        QVERIFY(counts().isEmpty());
        QVERIFY(counter.isBusy());
        QTRY_COMPARE(counted.count(), 1);
        QCOMPARE(counted.first().first().toLongLong(), 1); // the newest request's count
        QVERIFY(typing.elapsed() >= 250 + 200);
        QCOMPARE(counts().size(), 1);
        QVERIFY(!counter.isBusy());
    }

    // A count running for an older text is ended on the server by a newer request (or by closing),
    // so the newer count is answered at once and nothing old runs on.
    void newerRequestCancelsTheRunningCount_data() {
        QTest::addColumn<bool>("closing"); // the screen closes instead of another request
        QTest::newRow("another key") << false;
        QTest::newRow("the screen closes") << true;
    }
    void newerRequestCancelsTheRunningCount() {
        QFETCH(bool, closing);
        auto counter = std::make_unique<BackgroundCount>(m_db, nullptr, 50);
        QSignalSpy counted(counter.get(), &BackgroundCount::counted);
        counter->request(kEndlessCount, {0});
        QTest::qWait(400); // the count runs by now
        QVERIFY(counter->isBusy());
        QElapsedTimer t;
        t.start();
        if (closing) {
            counter.reset();
            QVERIFY2(t.elapsed() < 1000, qPrintable(QString::number(t.elapsed())));
        } else {
            counter->request(kQuickCount, {1});
            QTRY_COMPARE(counted.count(), 1);
            QCOMPARE(counted.first().first().toLongLong(), 1);
            QVERIFY2(t.elapsed() < 1500, qPrintable(QString::number(t.elapsed())));
        }
        QTRY_VERIFY(!counts().isEmpty());
        const Ran slow = counts().first();
        QVERIFY(!slow.ok); // cancelled, not finished
        QVERIFY2(slow.tookMs < 1500, qPrintable(QString::number(slow.tookMs)));
    }

    // Two screens counting at once (the card and the lookup over it): the second count starts
    // when the first has ended.
    void oneCountAtATimeInTheProcess() {
        BackgroundCount first(m_db, nullptr, 20);
        BackgroundCount second(m_db, nullptr, 20);
        QSignalSpy firstDone(&first, &BackgroundCount::counted);
        QSignalSpy secondDone(&second, &BackgroundCount::counted);
        const QVariant bound = 3; // a count of a good fraction of a second

        first.request(kSlowCount, {bound});
        second.request(kSlowCount, {bound});
        QTRY_VERIFY_WITH_TIMEOUT(firstDone.count() == 1 && secondDone.count() == 1, 60000);
        const QList<Ran> ran = counts();
        QCOMPARE(ran.size(), 2);
        QVERIFY(ran.at(0).ok && ran.at(1).ok);
        QVERIFY2(ran.at(0).tookMs >= 100, qPrintable(QString::number(ran.at(0).tookMs)));
        // The later one began after the earlier one had ended.
        QVERIFY2(ran.at(1).endedMs - ran.at(1).tookMs >= ran.at(0).endedMs - 5,
                 qPrintable(QStringLiteral("%1 %2 %3 %4")
                                .arg(ran.at(0).endedMs)
                                .arg(ran.at(0).tookMs)
                                .arg(ran.at(1).endedMs)
                                .arg(ran.at(1).tookMs)));
    }
};

QTEST_GUILESS_MAIN(TestBackgroundCount)
#include "tst_backgroundcount.moc"
