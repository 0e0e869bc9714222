// Costs of the dataset's safe write path on a seeded database: a card save that finds its record
// by RDB$DB_KEY, locks it and compares it with what was read, against a plain UPDATE by key with the
// same re-read; and the change-event trigger on a table against the same inserts without it.
// The database: see BenchDatabase.h; the benchmark works on a copy of it.
#include "bench/BenchDatabase.h"
#include "bench/BenchLine.h"
#include "db/Connection.h"
#include "db/UnitOfWork.h"
#include "session/Messages.h"
#include "ui/Dataset.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

namespace {
class PrintedMessages : public Messages {
public:
    void information(const QString&) override {}
    void warning(const QString& text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    void error(const QString& text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    bool question(const QString&) override { return false; }
};

template <class F> double timeMs(F&& f, int repeat) {
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < repeat; ++i)
        f(i);
    return double(t.nsecsElapsed()) / 1e6 / repeat;
}

void must(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "failed: %s\n", what);
        std::exit(1);
    }
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir scratch;
    const QString seeded = prepareBenchDatabase(app, scratch, QStringLiteral("Dataset write path benchmark"));
    if (seeded.isEmpty())
        return 1;
    // The benchmark writes, so it works on a copy and leaves the seeded file as it was.
    const QString copy = scratch.filePath(QStringLiteral("copy.gdb"));
    QString error;
    if (!QFile::copy(seeded, copy) ||
        !db::openConnection(QStringLiteral("b"),
                            {copy, QStringLiteral("SYSDBA"), QStringLiteral("masterkey")}, &error)) {
        std::fprintf(stderr, "cannot open a copy of %s: %s\n", qPrintable(seeded), qPrintable(error));
        return 1;
    }
    {
        QSqlDatabase conn = QSqlDatabase::database(QStringLiteral("b"));
        PrintedMessages messages;
        const QStringList columns{QStringLiteral("SIRA"),   QStringLiteral("CARIKODU"),
                                  QStringLiteral("ADI"),    QStringLiteral("SOYADI"),
                                  QStringLiteral("CEPTEL"), QStringLiteral("E_MAIL")};
        ui::Dataset card(conn, messages,
                         {.table = QStringLiteral("KART"),
                          .keyColumn = QStringLiteral("SIRA"),
                          .columns = columns,
                          .orderBy = QStringLiteral("SIRA DESC"),
                          .limit = 100});
        must(card.open() && card.rowCount() > 0, "open KART");

        constexpr int kSaves = 200;
        const double checked = timeMs(
            [&](int i) {
                must(card.moveTo(i % card.rowCount()), "move");
                card.setValue(QStringLiteral("E_MAIL"), QStringLiteral("deneme%1@ornek.com.tr").arg(i));
                must(card.post(), "post");
            },
            kSaves);
        QList<db::Row> keys;
        must(bool(db::readRows(conn, QStringLiteral("SELECT FIRST 100 SIRA FROM KART ORDER BY SIRA DESC"), {},
                               keys)),
             "keys");
        const double plain = timeMs(
            [&](int i) {
                must(bool(db::runUnit(conn,
                                      [&](db::Work& w) {
                                          w.exec(QStringLiteral("UPDATE KART SET E_MAIL = ? WHERE SIRA = ?"),
                                                 {QStringLiteral("duz%1@ornek.com.tr").arg(i),
                                                  keys.at(i % keys.size()).at(0)});
                                      })),
                     "update");
                QList<db::Row> rows;
                must(bool(db::readRows(
                         conn,
                         QStringLiteral("SELECT FIRST 100 SIRA, CARIKODU, ADI, SOYADI, CEPTEL, E_MAIL "
                                        "FROM KART ORDER BY SIRA DESC"),
                         {}, rows)),
                     "re-read");
            },
            kSaves);
        printCase("card save, checked record vs plain UPDATE by key (each + re-read)", "checked", checked,
                  "plain", plain);

        // Many lines in one unit, as an import writes them, with the change-event trigger on and off.
        constexpr int kLines = 20000;
        qint64 number = 60'000'000;
        int lockWait = db::kLockWaitSeconds;
        auto insertLines = [&](int) {
            must(bool(db::runUnit(
                     conn,
                     [&](db::Work& w) {
                         for (int i = 0; i < kLines; ++i)
                             w.exec(QStringLiteral(
                                        "INSERT INTO BORC (SIRA, KARTID, ISLEMTIPI) VALUES (?, 0, 'Gider')"),
                                    {++number});
                     },
                     {.lockWaitSeconds = lockWait})),
                 "insert lines");
        };
        insertLines(0); // the first batch of a run is slower whatever it measures
        const double withTrigger = timeMs(insertLines, 3);
        lockWait = 0;
        const double unwatched = timeMs(insertLines, 3);
        printCase("20,000 BORC lines in one unit, lock watch on vs off", "watched", withTrigger, "unwatched",
                  unwatched);
        lockWait = db::kLockWaitSeconds;
        must(bool(db::runUnit(
                 conn, [](db::Work& w) { w.exec(QStringLiteral("ALTER TRIGGER LAV_EV_BORC INACTIVE")); })),
             "trigger off");
        const double withoutTrigger = timeMs(insertLines, 3);
        printCase("20,000 BORC lines in one unit, change-event trigger on vs off", "on", withTrigger, "off",
                  withoutTrigger);
    }
    db::closeConnection(QStringLiteral("b"));
    return 0;
}
