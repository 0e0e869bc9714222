// Costs of the trail on a seeded database: saving a treatment line (a new line, then a change of its
// amounts) with its trail entry against the same saves on a connection that records nothing; and
// the history of a customer with 300 lines and 3,000 entries among 30,000 others, opened in the
// "İşlem Geçmişi" screen (its first page read, unpacked and put in its grid's model), against the
// bare query of that page.
// The database: see BenchDatabase.h; the benchmark works on a copy of it.
#include "audit/Trail.h"
#include "audit/TrailStore.h"
#include "audit/screen/HistoryModel.h"
#include "audit/screen/Tfrmislemgecmisi.h"
#include "bench/BenchDatabase.h"
#include "bench/BenchLine.h"
#include "db/Connection.h"
#include "session/Settings.h"
#include "session/Tdm.h"
#include "ui/Dataset.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

namespace {
// Sends warnings and errors to stderr, drops information and answers no to every question, so a
// run without a user never waits on a dialog.
class PrintedMessages : public Messages {
public:
    void information(const QString&) override {}
    void warning(const QString& text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    void error(const QString& text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    bool question(const QString&) override { return false; }
};

// Ends the process with code 1 at the first failed step, so that no later case is measured on
// incomplete data.
void must(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "failed: %s\n", what);
        std::exit(1);
    }
}

double msSince(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

// Outside the range 1 to 90,000 that the other customers' trail entries use below, so a history
// filtered by this number finds none of theirs.
constexpr int kCustomer = 900001;
const QString kKind = QStringLiteral("Lazer Epilasyon");
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir scratch;
    const QString seeded = prepareBenchDatabase(app, scratch, QStringLiteral("Trail benchmark"));
    if (seeded.isEmpty())
        return 1;
    // The lines and trail entries added below go into this copy, so the seeded file keeps its
    // contents for another run.
    const QString copy = scratch.filePath(QStringLiteral("copy.gdb"));
    if (!QFile::copy(seeded, copy)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(seeded));
        return 1;
    }
    PrintedMessages messages;
    Settings settings(scratch.filePath(QStringLiteral("bench.ini")));
    settings.setDatabasePath(copy);
    Tdm dm(settings, messages);
    QString error;
    if (!dm.open(&error)) {
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(copy), qPrintable(error));
        return 1;
    }
    // Filled in before audit::follow is first handed this module; save also writes UserFullName
    // into each new line.
    dm.UserFullName = QStringLiteral("Deniz Yılmaz");
    dm.UserRow = 1;
    dm.InstitutionCode = QStringLiteral("1");
    QSqlDatabase conn = dm.database();

    // The customer's 300 lines.
    must(bool(db::runUnit(
             conn,
             [](db::Work& w) {
                 w.exec(QStringLiteral("INSERT INTO KART (SIRA, CARIKODU, ADI, SOYADI) VALUES (?, ?, "
                                       "'AYŞE', 'KAYA')"),
                        {kCustomer, kCustomer});
                 // Gives keys 80,000,001 to 80,000,300, dated 2 January to 28 October 2025. The
                 // trail entries recorded further down refer to these same keys.
                 for (int i = 1; i <= 300; ++i)
                     w.exec(QStringLiteral("INSERT INTO BORC (SIRA, KARTID, ISLEMTIPI, ISLEMTAR, ODEMEAD, "
                                           "TUTAR, BORCTUTAR, KALANTUTAR, PARABIRIMI) VALUES (?, ?, ?, ?, "
                                           "'Bacak', 100, 150, 50, 'TL')"),
                            {80'000'000 + i, kCustomer, kKind, QDate(2025, 1, 1).addDays(i)});
             })),
         "lines");

    // Saving a line as the treatment screen does: the customer's lines of the kind, a new line, then
    // a change of its amounts; with the trail and without.
    {
        const QStringList columns = {
            QStringLiteral("SIRA"),      QStringLiteral("KARTID"),     QStringLiteral("ISLEMTIPI"),
            QStringLiteral("ISLEMTAR"),  QStringLiteral("ODEMEAD"),    QStringLiteral("TUTAR"),
            QStringLiteral("BORCTUTAR"), QStringLiteral("KALANTUTAR"), QStringLiteral("FIYATI"),
            QStringLiteral("KDV"),       QStringLiteral("ISKONTO"),    QStringLiteral("PARABIRIMI"),
            QStringLiteral("PERSONEL"),  QStringLiteral("BOLGELER"),   QStringLiteral("KULLANICI"),
            QStringLiteral("GSEANS"),    QStringLiteral("TSEANS"),     QStringLiteral("SURE"),
            QStringLiteral("PUAN"),      QStringLiteral("ACIKLAMA")};
        // Opens on the 300 lines just inserted. The lines save adds carry the same KARTID and
        // ISLEMTIPI, so they meet this condition too.
        ui::Dataset lines(conn, messages,
                          {.table = QStringLiteral("BORC"),
                           .keyColumn = QStringLiteral("SIRA"),
                           .columns = columns,
                           .where = QStringLiteral("KARTID = ? AND ISLEMTIPI = ?"),
                           .whereParams = {kCustomer, kKind},
                           .orderBy = QStringLiteral("SIRA")});
        // save sets no SIRA; the key of a new line is left to this numbering.
        lines.setNumbering({.scope = {QStringLiteral("BORC"), QStringLiteral("SIRA")}});
        must(lines.open(), "open lines");
        // One save is two posts, an insert and then a change of the same line. The amounts agree:
        // 120 plus 18 percent is 141.6, of which 100 is in TUTAR and 41.6 in KALANTUTAR; the
        // change moves them to 141.6 and 0.
        const auto save = [&](int i) {
            lines.append();
            lines.setValue(QStringLiteral("KARTID"), kCustomer);
            lines.setValue(QStringLiteral("ISLEMTIPI"), kKind);
            lines.setValue(QStringLiteral("ISLEMTAR"), QDate(2026, 1, 1).addDays(i % 300));
            lines.setValue(QStringLiteral("ODEMEAD"), QStringLiteral("Koltuk Altı"));
            lines.setValue(QStringLiteral("FIYATI"), 120.0);
            lines.setValue(QStringLiteral("KDV"), 18);
            lines.setValue(QStringLiteral("TUTAR"), 100.0);
            lines.setValue(QStringLiteral("BORCTUTAR"), 141.6);
            lines.setValue(QStringLiteral("KALANTUTAR"), 41.6);
            lines.setValue(QStringLiteral("PARABIRIMI"), QStringLiteral("TL"));
            lines.setValue(QStringLiteral("PERSONEL"), QStringLiteral("Zeynep"));
            lines.setValue(QStringLiteral("KULLANICI"), dm.UserFullName);
            must(lines.post(), "new line");
            // There is no append here, so these values go to the line just posted and the second
            // post is a change, not another insert.
            lines.setValue(QStringLiteral("TUTAR"), 141.6);
            lines.setValue(QStringLiteral("KALANTUTAR"), 0.0);
            lines.setValue(QStringLiteral("ACIKLAMA"), QStringLiteral("kalanı ödendi"));
            must(lines.post(), "changed line");
        };
        for (int i = 0; i < 20; ++i)
            save(i); // warm up
        // Rounds of both kinds in turn, so that the table growing under them weighs on both alike.
        constexpr int kRounds = 10, kSaves = 25;
        // Sums over all rounds: 10 rounds of 25 make 250 saves of each kind. With the 20 for
        // warming up, 520 lines are added in all.
        double with = 0, without = 0;
        for (int r = 0; r < kRounds; ++r) {
            // The trail is switched before the timer starts, so the cost of switching is in
            // neither sum.
            for (const bool trail : {true, false}) {
                if (trail)
                    audit::follow(dm);
                else
                    audit::forget(dm);
                QElapsedTimer t;
                t.start();
                for (int i = 0; i < kSaves; ++i)
                    save(i);
                (trail ? with : without) += msSince(t);
            }
        }
        audit::forget(dm);
        // The printed figures are per save, which means per pair of posts.
        const int saves = kRounds * kSaves;
        printCase("a treatment line saved new and changed, trail on vs off", "trail", with / saves, "none",
                  without / saves);
    }

    // The trail: 3,000 entries of the customer among 30,000 of others.
    must(bool(db::runUnit(
             conn,
             [&](db::Work& w) {
                 // The trail was left off after the timed saves and has to be on again for the
                 // entries recorded here.
                 audit::follow(dm);
                 // Every eleventh entry is the customer's: i = 0, 11, 22 and so on up to 32,989
                 // gives 3,000 of 33,000. As 11 and 300 share no factor, these entries go evenly
                 // round the 300 lines, 10 to each.
                 for (int i = 0; i < 33000; ++i) {
                     const bool ours = i % 11 == 0;
                     audit::record(
                         w, {.table = QStringLiteral("BORC"),
                             .key = 80'000'000 + (i % 300) + 1,
                             .kind = audit::Kind::Change,
                             .customer = ours ? kCustomer : 1 + i % 90000,
                             .columns = {
                                 {QStringLiteral("TUTAR"), QStringLiteral("100"), QStringLiteral("141,6")},
                                 {QStringLiteral("KALANTUTAR"), QStringLiteral("41,6"), QStringLiteral("0")},
                                 {QStringLiteral("ACIKLAMA"), QString(), QStringLiteral("kalanı ödendi")}}});
                 }
             })),
         "trail");
    audit::forget(dm);
    {
        audit::HistoryFilter filter;
        filter.customer = kCustomer;
        db::Params params;
        // historyCondition adds its own values to params while the text is built, so the value for
        // ROWS must be added after this statement to match the last placeholder.
        const QString sql = audit::historyColumns() + QStringLiteral(" WHERE ") +
                            audit::historyCondition(filter, &params) +
                            QStringLiteral(" ORDER BY SIRA DESC ROWS ?");
        // One row more than a page holds, enough to tell whether another page follows.
        params << audit::Tfrmislemgecmisi::kPageEntries + 1;
        constexpr int kOpenings = 30;
        double screen = 0, query = 0;
        // 31 turns with the first left out of both sums, hence the division by 30. In each turn
        // the bare query goes first, so the screen reads rows that were read a moment before.
        for (int i = 0; i < kOpenings + 1; ++i) {
            QElapsedTimer t;
            t.start();
            QList<db::Row> rows;
            must(bool(db::readRows(conn, sql, params, rows)), "query");
            if (i > 0)
                query += msSince(t);
            // A new screen for every turn, so nothing is held over from the last one. Building it
            // and setting the customer come before the timer restarts; only listing and the row
            // check are timed.
            audit::Tfrmislemgecmisi history(dm);
            history.setCustomer(kCustomer);
            t.restart();
            must(history.list(), "list");
            // Each entry takes one grid row per changed column, so a full page shows three times
            // kPageEntries. This holds because the newest entries come first: they are the uniform
            // ones recorded above, not those left by the timed saves, which changed other sets of
            // columns.
            must(history.model()->rowCount() == 3 * audit::Tfrmislemgecmisi::kPageEntries, "lines shown");
            if (i > 0)
                screen += msSince(t);
        }
        printCase("a customer's history (300 lines, 3,000 entries) opened vs its query", "screen",
                  screen / kOpenings, "query", query / kOpenings);
    }
    // Lets go of this copy of the connection before dm closes it, since Qt expects no copy to be
    // left in use.
    conn = QSqlDatabase();
    dm.close();
    return 0;
}
