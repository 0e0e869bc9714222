/*
 * Seeds a fresh embedded database with demo data once and checks the result from many sides: row
 * counts, appointments, customer fields, charges, stock balances, logins and numbering. Most tests
 * share the database and the summary filled before the first test, so a new test must leave the
 * KART rows as they are. Later tests seed databases of their own, to compare seeds, to create a
 * missing file, and to recover a file left with inactive indexes or forced writes off. Expected
 * figures follow from the fixed options, for example 200 customers with 3 lines each give 600
 * lines.
 */
#include "db/NextNumber.h"
#include "schema/Creation.h"
#include "schema/Schema.h"
#include "session/PasswordHash.h"
#include "tests/support/TestDatabase.h"
#include "tools/BulkLoad.h"
#include "tools/DemoData.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <cmath>

namespace {
// Fixed so that every date check gives the same answer whatever day the tests run on; the seeder
// receives it as its own today.
const QDate kToday(2024, 11, 20);

// Ends the whole test binary when a query fails. QVERIFY cannot be used here, because it leaves
// the function with a plain return and this one has to return a value. Callers can therefore read
// the result of an aggregate query without checking for an error.
QList<db::Row> rows(QSqlDatabase db, const QString& sql, const db::Params& params = {}) {
    QList<db::Row> out;
    const db::Outcome o = db::readRows(db, sql, params, out);
    if (!o)
        qFatal("%s", qPrintable(o.serverError));
    return out;
}

// The text is placed after FROM as it stands, so callers may add a join or a WHERE clause to the
// table name, as appointmentBook does.
int count(QSqlDatabase db, const QString& table) {
    return rows(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).first().first().toInt();
}

// A null flag counts as active, hence the COALESCE. Zero after a load or a refusal means that
// every index is in use.
int inactiveIndexes(QSqlDatabase db) {
    return rows(db, "SELECT COUNT(*) FROM RDB$INDICES WHERE COALESCE(RDB$INDEX_INACTIVE, 0) <> 0")
        .first()
        .first()
        .toInt();
}

// The seed is the only thing callers pass in; tests that need a smaller load change customers on
// the returned copy.
tools::DemoOptions options(quint64 seed = 7) {
    tools::DemoOptions o;
    o.customers = 200;
    o.linesPerCustomer = 3;
    o.seed = seed;
    o.today = kToday;
    return o;
}
} // namespace

class TestSeed : public QObject {
    Q_OBJECT
    QSqlDatabase m_db;
    // Filled by initTestCase and compared later with what the tables hold, so the figures reported
    // to the user are tested too.
    tools::DemoSummary m_summary;

private slots:
    // Qt Test runs this before the other slots. If the load fails here, none of the tests run,
    // since they all count on this setup.
    void initTestCase() {
        m_db = testsupport::openFreshDatabase(QStringLiteral("seed"));
        const db::Outcome o = tools::fillDemoData(m_db, options(), &m_summary);
        QVERIFY2(o.ok,
                 qPrintable(o.error + QLatin1Char(' ') + o.serverError)); // every text fitted its column
    }

    // The row label is only for the test report; the streamed table name is what gets queried. The
    // label and the name differ for STOKHAREKETLERI.
    void counts_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("expected"); // -1: some rows
        QTest::newRow("KOOPERATIF") << "KOOPERATIF" << 2;
        QTest::newRow("PERSONEL") << "PERSONEL" << 2;
        QTest::newRow("SMSCONNECT") << "SMSCONNECT" << 1;
        QTest::newRow("KART") << "KART" << 200;
        QTest::newRow("BORC") << "BORC" << 600;
        QTest::newRow("STOKHAREKETLERI: 50 sales, 8 purchases") << "STOKHAREKETLERI" << 58;
        for (const char* t : {"KURAGRUPTANIM", "GRUPTANIM", "HIZMETGRUPTANIM", "GIDERGRUPTANIM",
                              "GELIRGRUPTANIM", "DOKTORTANIM", "TURTANIM", "STOKKART", "RANDEVU"})
            QTest::newRow(t) << t << -1;
    }
    // Each count is checked twice: against the summary the seeder returned and, where the number
    // is fixed, against that number. A table marked -1 must hold at least two rows.
    void counts() {
        QFETCH(QString, table);
        QFETCH(int, expected);
        const int n = count(m_db, table);
        QCOMPARE(m_summary.rows.value(table), n);
        if (expected >= 0)
            QCOMPARE(n, expected);
        else
            QVERIFY(n > 1);
    }

    void appointmentBook() {
        // Weeks of appointments around today, for every practitioner, never overlapping one another.
        const QList<db::Row> span =
            rows(m_db, "SELECT MIN(ACTUALSTART), MAX(ACTUALSTART), "
                       "COUNT(DISTINCT CAST(RESOURCEID AS VARCHAR(60))) FROM RANDEVU");
        // Dates are compared without their time. With today at 20 November, the first appointment
        // must fall before 6 November and the last one after 27 November.
        QVERIFY(span[0][0].toDate() < kToday.addDays(-14));
        QVERIFY(span[0][1].toDate() > kToday.addDays(7));
        // The number of different resources in the book must equal the number of DOKTORTANIM rows
        // whose HESAPNO is 'True'; other rows of that table are not expected to have appointments.
        QCOMPARE(span[0][2].toInt(), count(m_db, "DOKTORTANIM WHERE HESAPNO = 'True'"));
        QCOMPARE(count(m_db, "RANDEVU WHERE NOT (FINISH > \"START\") OR ACTUALSTART <> REMINDERDATE"), 0);
        // Joining on a.ID < b.ID looks at each pair once and never pairs a row with itself. Two
        // appointments clash when each starts before the other ends, so 10:00-10:30 and
        // 10:30-11:00 do not count as a clash.
        QCOMPARE(count(m_db, "RANDEVU a JOIN RANDEVU b ON a.ID < b.ID AND "
                             "CAST(a.RESOURCEID AS VARCHAR(60)) = CAST(b.RESOURCEID AS VARCHAR(60)) AND "
                             "a.\"START\" < b.FINISH AND b.\"START\" < a.FINISH"),
                 0);
    }

    void customersLookTurkish() {
        const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
        // Accepts numbers laid out like 0500 000 00 00, with the spaces in exactly these places.
        const QRegularExpression mobile(QStringLiteral("^05\\d\\d \\d{3} \\d{2} \\d{2}$"));
        QString letters;
        int number = 0;
        for (const db::Row& r :
             rows(m_db, "SELECT SIRA, CARIKODU, ADI, SOYADI, TCKIMLIKNO, EVCEP, ISUNVAN, "
                        "MEDENIHALI, KOOPID, ISLEM, EVIL, DEVIRTARIHI FROM KART ORDER BY SIRA")) {
            // Reading in SIRA order while counting along proves that the numbers run from 1
            // without gaps or repeats.
            ++number;
            QCOMPARE(r.at(0).toInt(), number);
            QCOMPARE(r.at(1).toInt(), number); // CARIKODU = SIRA
            for (int c : {2, 3}) {
                const QString name = r.at(c).toString();
                // Upper-casing by Turkish rules must change nothing. Those rules turn i into İ and
                // ı into I, so a lower-case letter left in a name shows up here.
                QCOMPARE(turkish.toUpper(name), name);
                QVERIFY2(!name.contains(QChar(0x0307)), qPrintable(name)); // no "i" + combining dot
                letters += name;
            }
            const QString id = r.at(4).toString();
            QVERIFY2(QRegularExpression(QStringLiteral("^[1-9]\\d{10}$")).match(id).hasMatch(),
                     qPrintable(id));
            // Rebuilds the whole number from its first nine digits and compares, so the last two
            // digits must be the ones identityNumber derives from them.
            QCOMPARE(tools::identityNumber(id.left(9).toLongLong()), id);
            QVERIFY2(mobile.match(r.at(5).toString()).hasMatch(), qPrintable(r.at(5).toString()));
            QVERIFY(QStringList({"Kadın", "Erkek"}).contains(r.at(6).toString()));
            QVERIFY(QStringList({"Evli", "Bekar"}).contains(r.at(7).toString()));
            QCOMPARE(r.at(8).toString(), QStringLiteral("1"));
            QCOMPARE(r.at(9).toString(), QStringLiteral("NORMAL"));
            QVERIFY(!r.at(10).toString().isEmpty());
            QVERIFY(r.at(11).toDate() <= kToday);
        }
        for (const QChar c : QStringLiteral("ŞİIĞÇÖÜ"))
            QVERIFY2(letters.contains(c), qPrintable(QString(c)));
        QCOMPARE(rows(m_db, "SELECT COUNT(DISTINCT TCKIMLIKNO) FROM KART").first().first().toInt(), 200);
    }

    void serviceLinesFollowTheChargeRule() {
        // Each line is read together with its customer, so that the name and number copied into
        // the line can be compared with the KART row they belong to.
        const QList<db::Row> lines = rows(
            m_db, "SELECT b.FIYATI, b.KDV, b.ISKONTO, b.PARABIRIMI, b.KUR, b.TUTAR, b.BORCTUTAR, "
                  "b.KALANTUTAR, b.ISLEMTAR, b.MAY, b.OZELKOD, b.ADI, b.SOYADI, b.UYENO, k.ADI, k.SOYADI, "
                  "k.CARIKODU, b.ISLEMTIPI, b.ODEME FROM BORC b JOIN KART k ON k.SIRA = b.KARTID");
        // The inner join drops a line whose KARTID matches no customer, so getting all 600 back
        // also proves that no line is orphaned.
        QCOMPARE(lines.size(), 600);
        const QStringList kinds = {"Kuaför ve Cilt Bakımı",
                                   "Lazer Epilasyon",
                                   "Spa Solarium Masaj",
                                   "Mezoterapi",
                                   "Akapunktur ve Zayıflama",
                                   "Biorezonans",
                                   "Botox",
                                   "Kavitasyon",
                                   "Power",
                                   "Lenf Dranej"};
        const QStringList months = {"Ocak",   "Şubat",   "Mart",  "Nisan", "Mayıs", "Haziran",
                                    "Temmuz", "Ağustos", "Eylül", "Ekim",  "Kasım", "Aralık"};
        bool partlyPaid = false;
        for (const db::Row& l : lines) {
            const double price = l.at(0).toDouble();
            // Tax and discount are both percentages of the bare price and are netted first: a
            // price of 100 with KDV 18 and ISKONTO 10 gives 108, not the 106.20 that applying them
            // one after the other would give. A price not in TL is then multiplied by the line's
            // rate.
            double expected = price + price * (l.at(1).toInt() - l.at(2).toInt()) / 100.0;
            if (l.at(3).toString() != QLatin1String("TL"))
                expected *= l.at(4).toDouble();
            QVERIFY(std::abs(l.at(5).toDouble() - expected) < 1e-6);
            QVERIFY(std::abs(l.at(7).toDouble() - (l.at(6).toDouble() - l.at(5).toDouble())) < 1e-6);
            QVERIFY(l.at(7).toDouble() > -1e-6);
            // "Ödenmedi": nothing paid of a debt; a line paid in part is "Ödendi" with a remainder.
            QCOMPARE(l.at(18).toString(), l.at(5).toDouble() <= 0.005 && l.at(7).toDouble() > 0.005
                                              ? QStringLiteral("Ödenmedi")
                                              : QStringLiteral("Ödendi"));
            partlyPaid = partlyPaid || l.at(7).toDouble() > 0.005;
            const QDate day = l.at(8).toDate();
            QVERIFY(day <= kToday);
            QCOMPARE(l.at(9).toInt(), day.month());
            // Months count from 1 and the list from 0, so a November line (11) reads entry 10,
            // "Kasım".
            QCOMPARE(l.at(10).toString(), months.at(day.month() - 1));
            QCOMPARE(l.at(11), l.at(14));
            QCOMPARE(l.at(12), l.at(15));
            // The line keeps the customer number as text, so the number from KART is turned into
            // text before comparing.
            QCOMPARE(l.at(13).toString(), QString::number(l.at(16).toInt()));
            QVERIFY2(kinds.contains(l.at(17).toString()), qPrintable(l.at(17).toString()));
        }
        QVERIFY(partlyPaid);
        // Every kind's lines name a service of that kind and a practitioner of the list.
        QCOMPARE(rows(m_db,
                      "SELECT COUNT(*) FROM BORC b WHERE NOT EXISTS (SELECT 1 FROM TURTANIM t WHERE "
                      "t.TURAD = b.ODEMETURU AND t.GRUPAD = b.ISLEMTIPI AND t.ACIKLAMA = b.ODEMEAD) OR NOT "
                      "EXISTS (SELECT 1 FROM DOKTORTANIM d WHERE d.AD = b.PERSONEL)")
                     .first()
                     .first()
                     .toInt(),
                 0);
    }

    // Adds the quantity of 'Giriş' movements and subtracts that of every other type, per product.
    // A balance of zero fails as well, so the seeded sales may not use up a product.
    void productBalancesArePositive() {
        const QList<db::Row> balances = rows(m_db, "SELECT URUNID, SUM(CASE WHEN ISLEMTIPI = 'Giriş' THEN "
                                                   "MIKTAR ELSE -MIKTAR END) FROM STOKHAREKETLERI "
                                                   "GROUP BY URUNID");
        // One group per product, so this also fixes the number of products that have movements at
        // eight.
        QCOMPARE(balances.size(), 8);
        for (const db::Row& b : balances)
            QVERIFY(b.at(1).toDouble() > 0);
    }

    // Looks only at lines with more than one piece, because a line of one piece would pass even if
    // the quantity were left out of the total. For example, 3 pieces at 100 with KDV 18 must come
    // to 354.
    void productLinesChargeEveryPiece() {
        const QList<db::Row> lines =
            rows(m_db, "SELECT FIYATI, KDV, MIKTAR, TUTAR FROM STOKHAREKETLERI WHERE MIKTAR > 1");
        // Without this the loop could run zero times and the test would pass having checked
        // nothing.
        QVERIFY(!lines.isEmpty());
        for (const db::Row& l : lines) {
            const double unit = l.at(0).toDouble() + l.at(0).toDouble() * l.at(1).toDouble() / 100.0;
            QVERIFY2(std::abs(l.at(3).toDouble() - unit * l.at(2).toDouble()) < 1e-6,
                     qPrintable(l.at(3).toString()));
        }
    }

    // The summary carries each password in plain form while PERSONEL must hold only a hash that
    // verifies against it, so both the stored form and the match are checked.
    void usersLogInWithThePrintedPasswords() {
        QCOMPARE(m_summary.logins.size(), 2);
        for (const tools::DemoLogin& login : m_summary.logins) {
            const QList<db::Row> r =
                rows(m_db, "SELECT PAROLA FROM PERSONEL WHERE KULLANICI = ?", {login.user});
            QCOMPARE(r.size(), 1);
            QVERIFY(isPasswordHashForm(r.first().first().toString()));
            QVERIFY(verifyPassword(login.password, r.first().first().toString()));
        }
    }

    void numberingContinuesAfterTheSeed() {
        qint64 next = 0;
        // Draws the number through the same call the program uses. Since the load stored SIRA 1 to
        // 200, the next number has to be 201, or the first new customer would collide with a
        // seeded one.
        QVERIFY(db::runUnit(m_db, [&](db::Work& w) { next = db::NextNumber(w, {"KART", "SIRA"}); }));
        QCOMPARE(next, 201);
        QCOMPARE(inactiveIndexes(m_db), 0); // the load switched them off and on again
    }

    // Runs the seeder a second time on the shared, already filled database. It must fail, name the
    // table and its row count in the message, and leave both the rows and the indexes as they
    // were.
    void refusesADatabaseWithRows() {
        const int before = count(m_db, "KART");
        tools::DemoSummary summary;
        const db::Outcome o = tools::fillDemoData(m_db, options(), &summary);
        QVERIFY(!o.ok);
        QVERIFY2(o.error.contains("KART (200 satır)"), qPrintable(o.error));
        QCOMPARE(count(m_db, "KART"), before);
        QCOMPARE(inactiveIndexes(m_db), 0);
    }

    void sameSeedSameData_data() {
        QTest::addColumn<quint64>("seed");
        QTest::addColumn<bool>("same");
        QTest::newRow("same seed") << quint64(7) << true;
        QTest::newRow("other seed") << quint64(8) << false;
    }
    // Seeds a second database and compares its customers with the shared one, which used seed 7.
    // Seed 8 must give different rows; otherwise a seeder that ignored its seed would pass.
    void sameSeedSameData() {
        QFETCH(quint64, seed);
        QFETCH(bool, same);
        // Gives each data row its own connection name, because Qt replaces an existing connection
        // when its name is added again.
        static int n = 0;
        QSqlDatabase other = testsupport::openFreshDatabase(QStringLiteral("seed-again%1").arg(++n));
        QVERIFY(tools::fillDemoData(other, options(seed), nullptr).ok);
        const QString sql = QStringLiteral("SELECT ADI, SOYADI, EVCEP, DOGUMTARIHI FROM KART ORDER BY SIRA");
        QCOMPARE(rows(other, sql) == rows(m_db, sql), same);
    }

    void toolCreatesAMissingFile() {
        // Nothing in this test creates the file, so the seeder has to do so and report it through
        // created.
        const QString path = testsupport::scratchDir() + QStringLiteral("/new/demo.gdb");
        tools::DemoOptions o = options();
        o.customers = 20;
        tools::DemoSummary summary;
        bool created = false;
        const db::Outcome outcome =
            tools::seedDatabaseFile(testsupport::specFor(path), o, &summary, &created);
        QVERIFY2(outcome.ok, qPrintable(outcome.error));
        QVERIFY(created);
        QCOMPARE(summary.rows.value("BORC"), 60);
        QString error;
        QVERIFY(db::openConnection(QStringLiteral("seeded-file"), testsupport::specFor(path), &error));
        {
            // The handle lives in an inner block so that it is gone before the connection is
            // closed; Qt expects no copies in use when a connection is removed. The false argument
            // keeps Qt from opening the connection by itself.
            QSqlDatabase db = QSqlDatabase::database(QStringLiteral("seeded-file"), false);
            QCOMPARE(count(db, "KART"), 20);
            QCOMPARE(inactiveIndexes(db), 0);
            // Synchronous writes are back on after the load.
            QCOMPARE(rows(db, "SELECT MON$FORCED_WRITES FROM MON$DATABASE").first().first().toInt(), 1);
        }
        db::closeConnection(QStringLiteral("seeded-file"));
    }

    // A run killed during the load leaves the indexes it switched off inactive and forced writes
    // off; the next run ends with both restored, whether it loads or refuses.
    void runAfterAnInterruptedRun_data() {
        QTest::addColumn<bool>("indexesOff");
        QTest::addColumn<bool>("forcedWritesOff");
        QTest::addColumn<bool>("rowsLeft"); // the killed run had committed its rows: this run refuses
        QTest::newRow("killed during the load") << true << true << false;
        QTest::newRow("killed before switching the indexes on") << true << true << true;
        QTest::newRow("forced writes off only") << false << true << false;
        QTest::newRow("indexes off only, rows left") << true << false << true;
    }
    // Builds an empty database, puts it into the state a killed run leaves, checks that state,
    // then seeds and looks at the file again. The final index and forced-write checks are the same
    // for all data rows; only the outcome and the row count depend on rowsLeft.
    void runAfterAnInterruptedRun() {
        QFETCH(bool, indexesOff);
        QFETCH(bool, forcedWritesOff);
        QFETCH(bool, rowsLeft);
        static int n = 0;
        const QString path = testsupport::scratchDir() + QStringLiteral("/interrupted%1.gdb").arg(++n);
        const db::ConnectionSpec spec = testsupport::specFor(path);
        QString error;
        QVERIFY2(schema::createDatabase(spec, &error), qPrintable(error));
        const QString name = QStringLiteral("interrupted");
        QVERIFY2(db::openConnection(name, spec, &error), qPrintable(error));
        {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            if (indexesOff) {
                QStringList off;
                QVERIFY(tools::deactivateIndexes(db, {"KART", "BORC", "STOKHAREKETLERI"}, &off));
                // One of the program's own indexes on a table the load does not touch, too.
                const auto own = std::find_if(schema::ownIndexes().begin(), schema::ownIndexes().end(),
                                              [](const schema::OwnIndex& i) { return i.table == "RANDEVU"; });
                // The search could come back empty if the index list changes, and reading its end
                // iterator would be undefined, so this check stays ahead of the ALTER.
                QVERIFY(own != schema::ownIndexes().end());
                QVERIFY(db::runUnit(db, [&](db::Work& w) {
                    w.exec(QStringLiteral("ALTER INDEX %1 INACTIVE").arg(own->index.name));
                }));
                QVERIFY(off.size() > 3);
                // The extra one is the RANDEVU index switched off by hand, which is not in the
                // list returned for the three load tables.
                QCOMPARE(inactiveIndexes(db), off.size() + 1);
            }
            // A single customer is enough to make the seeder refuse, and the message checked below
            // must then report exactly one row.
            if (rowsLeft)
                QVERIFY(db::runUnit(db, [](db::Work& w) {
                    w.exec(QStringLiteral("INSERT INTO KART (SIRA, CARIKODU, ADI) VALUES (1, 1, 'ALİ')"));
                }));
        }
        db::closeConnection(name);
        if (forcedWritesOff)
            QVERIFY2(tools::setForcedWrites(spec, false, &error), qPrintable(error));
        // Reads the setting back before seeding, so that a setForcedWrites without effect cannot
        // make the recovery check pass for nothing.
        bool forced = true;
        QVERIFY2(tools::forcedWrites(spec, &forced, &error), qPrintable(error));
        QCOMPARE(forced, !forcedWritesOff);

        tools::DemoOptions o = options();
        o.customers = 20;
        const db::Outcome outcome = tools::seedDatabaseFile(spec, o, nullptr);
        QCOMPARE(outcome.ok, !rowsLeft);
        if (rowsLeft)
            QVERIFY2(outcome.error.contains("KART (1 satır)"), qPrintable(outcome.error));

        QVERIFY2(db::openConnection(name, spec, &error), qPrintable(error));
        {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            QCOMPARE(inactiveIndexes(db), 0);
            QCOMPARE(rows(db, "SELECT MON$FORCED_WRITES FROM MON$DATABASE").first().first().toInt(), 1);
            QCOMPARE(count(db, "KART"), rowsLeft ? 1 : 20);
        }
        db::closeConnection(name);
    }
};

// Starts without a GUI application, since these tests open no windows.
QTEST_GUILESS_MAIN(TestSeed)
#include "tst_seed.moc"
