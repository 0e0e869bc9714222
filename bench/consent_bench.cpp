// Consent in the commercial work lists, on 100,000 customers with consent rows for a third of them:
// the bulk list built in one INSERT ... SELECT with and without the consent condition, the count of
// left-out customers in one query, and the split of a candidate list read in bounded pages.
#include "BenchDatabase.h"
#include "BenchLine.h"
#include "consent/ConsentStore.h"
#include "db/Connection.h"
#include "schema/Creation.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

// Reports a failed unit; the benchmark goes on with what it has.
void check(const db::Outcome& o) {
    if (!o)
        std::fprintf(stderr, "%s\n", qPrintable(o.serverError.isEmpty() ? o.error : o.serverError));
}

double ms(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

// The bulk list's own statement (customers with both names), optionally with the consent condition.
double buildBulkList(QSqlDatabase db, const consent::SqlCondition* condition, int* rows) {
    QElapsedTimer t;
    t.start();
    check(db::runUnit(db, [&](db::Work& w) {
        w.exec(QStringLiteral("DELETE FROM TEMPSMS"));
        db::Params params;
        QString sql =
            QStringLiteral("INSERT INTO TEMPSMS (SIRA, SMS, UYENO, AD, SOYAD, CEPTEL, GRUBU) SELECT "
                           "ROW_NUMBER() OVER (ORDER BY k.CARIKODU), 'True', CAST(k.CARIKODU AS "
                           "VARCHAR(30)), k.ADI, k.SOYADI, k.EVCEP, k.GRUBU FROM KART k WHERE k.ADI <> '' "
                           "AND k.SOYADI <> ''");
        if (condition) {
            sql += QStringLiteral(" AND ") + condition->sql;
            params = condition->params;
        }
        *rows = w.exec(sql, params).numRowsAffected();
    }));
    return ms(t);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir scratch;
    const QString path = prepareBenchDatabase(app, scratch, QStringLiteral("Consent work-list benchmark"));
    if (path.isEmpty())
        return 1;
    QString error;
    if (!db::openConnection(QStringLiteral("bench"),
                            {path, QStringLiteral("SYSDBA"), QStringLiteral("masterkey")}, &error) ||
        !schema::ensureOwnObjects(QSqlDatabase::database(QStringLiteral("bench")), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("bench"));

    // Consent rows for every third customer (a third of them refused), once per database.
    QList<int> customers;
    QList<db::Row> ids;
    check(db::readRows(db, QStringLiteral("SELECT CAST(SIRA AS INTEGER) FROM KART ORDER BY CARIKODU"), {},
                       ids));
    for (const db::Row& r : ids)
        customers << r.value(0).toInt();
    QVariant existing;
    check(db::runUnit(
        db, [&](db::Work& w) { existing = w.scalar(QStringLiteral("SELECT COUNT(*) FROM LAV_IZIN")); }));
    if (existing.toInt() == 0) {
        check(db::runUnit(db, [&](db::Work& w) {
            int sira = 0;
            for (int i = 0; i < customers.size(); i += 3)
                w.exec(QStringLiteral(
                           "INSERT INTO LAV_IZIN (SIRA, KARTID, KANAL, DURUM, TARIH, KAYNAK) VALUES (?, ?, "
                           "'SMS', ?, CURRENT_TIMESTAMP, 'Sözlü')"),
                       {++sira, customers[i],
                        (i / 3) % 3 == 0 ? QStringLiteral("Ret") : QStringLiteral("Onaylı")});
        }));
    }
    std::fprintf(stderr, "%lld customers, %d consent rows\n", qlonglong(customers.size()),
                 existing.toInt() ? existing.toInt() : int((customers.size() + 2) / 3));

    int plainRows = 0, filteredRows = 0;
    buildBulkList(db, nullptr, &plainRows); // warm the cache
    const double plain = buildBulkList(db, nullptr, &plainRows);
    const consent::SqlCondition c =
        consent::workListCondition(consent::Channel::Sms, false, QStringLiteral("k.SIRA"));
    const double filtered = buildBulkList(db, &c, &filteredRows);
    printCase("bulk list INSERT ... SELECT, consent condition (" + std::to_string(filteredRows) + " of " +
                  std::to_string(plainRows) + ")",
              "with", filtered, "without", plain);

    QElapsedTimer t;
    t.start();
    consent::WorkListCounts counts;
    check(consent::countWorkList(db, consent::Channel::Sms, false,
                                 QStringLiteral("FROM KART k WHERE k.ADI <> '' AND k.SOYADI <> ''"), {},
                                 counts));
    printCase("left-out count in one query (" + std::to_string(counts.leftOut()) + " left out)", "count",
              ms(t), "list", plain);

    t.restart();
    consent::WorkListSplit split;
    check(consent::splitWorkList(db, consent::Channel::Sms, customers, false, split));
    printCase("split of every customer in pages of 200 (" + std::to_string(split.included.size()) + " in)",
              "split", ms(t), "list", plain);
    check(db::runUnit(db, [](db::Work& w) { w.exec(QStringLiteral("DELETE FROM TEMPSMS")); }));
    db = QSqlDatabase();
    db::closeConnection(QStringLiteral("bench"));
    return 0;
}
