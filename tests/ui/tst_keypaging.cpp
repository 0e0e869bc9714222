#include "KitTable.h"
#include "db/KeyPage.h"
#include "tests/support/RecordingMessages.h"
#include "ui/Dataset.h"

#include <QSet>
#include <QTest>

using ui::Dataset;

namespace {

// 30 rows whose order columns tie often (TUTAR takes four values, AD seven) and hold NULLs (TARIH
// every fifth row), so that the key decides between many rows and NULL stands in the order.
QList<db::Row> seedRows() {
    QList<db::Row> rows;
    for (int i = 1; i <= 30; ++i)
        rows.append({i, QStringLiteral("K%1").arg(i % 7), double((i % 4) * 10)});
    return rows;
}

QList<int> keysOf(const Dataset& d) {
    QList<int> out;
    for (int i = 0; i < d.rowCount(); ++i)
        out.append(d.rowKey(i).toInt());
    return out;
}

QList<int> orderedKeys(QSqlDatabase database, const QString& orderBy) {
    QList<db::Row> rows;
    const db::Outcome o = db::readRows(
        database, QStringLiteral("SELECT SIRA FROM KITDENEME ORDER BY %1, SIRA").arg(orderBy), {}, rows);
    if (!o)
        qFatal("cannot read the order: %s", qPrintable(o.serverError));
    QList<int> out;
    for (const db::Row& r : rows)
        out.append(r.value(0).toInt());
    return out;
}

} // namespace

class TestKeyPaging : public QObject {
    Q_OBJECT
    int m_connection = 0;

private slots:
    // Another workstation inserts and deletes rows before and after the last row read between
    // every two pages: no row is read twice, none that stayed is missed, a row inserted ahead of
    // the position is read and one deleted ahead of it is not.
    void insertsAndDeletesBetweenPages_data() {
        QTest::addColumn<QString>("orderBy");
        QTest::addColumn<bool>("query");
        QTest::newRow("by key") << "SIRA" << false;
        QTest::newRow("ties decided by the key") << "TUTAR" << false;
        QTest::newRow("descending") << "TUTAR DESC" << false;
        QTest::newRow("two columns") << "AD, TUTAR DESC" << false;
        QTest::newRow("NULLs first") << "TARIH" << false;
        QTest::newRow("NULLs last") << "TARIH DESC" << false;
        QTest::newRow("NULLs placed") << "TARIH NULLS LAST, AD" << false;
        QTest::newRow("a query's rows") << "TUTAR, AD" << true;
    }
    void insertsAndDeletesBetweenPages() {
        QFETCH(QString, orderBy);
        QFETCH(bool, query);
        QString path;
        const QString name = QStringLiteral("kp%1").arg(++m_connection);
        QSqlDatabase here = testsupport::openFreshDatabase(name, &path);
        QVERIFY(
            db::runUnit(here, [](db::Work& w) { w.exec(schema::createTableDdl(kittable::declaration())); }));
        QVERIFY(db::runUnit(here, [](db::Work& w) {
            for (const db::Row& r : seedRows())
                w.exec(QStringLiteral("INSERT INTO KITDENEME (SIRA, AD, TUTAR) VALUES (?, ?, ?)"), r);
            w.exec(
                QStringLiteral("UPDATE KITDENEME SET TARIH = DATEADD(MOD(SIRA, 9) DAY TO DATE '2024-01-01') "
                               "WHERE MOD(SIRA, 5) <> 0"));
        }));
        QString error;
        QVERIFY2(db::openConnection(name + QStringLiteral("b"), testsupport::specFor(path), &error),
                 qPrintable(error));
        QSqlDatabase there = QSqlDatabase::database(name + QStringLiteral("b"));

        testsupport::RecordingMessages messages;
        ui::DatasetSpec spec{.table = "KITDENEME",
                             .keyColumn = "SIRA",
                             .columns = {"SIRA", "AD", "TUTAR", "TARIH"},
                             .orderBy = orderBy,
                             .declaration = &kittable::declaration(),
                             .pageSize = 4};
        if (query) {
            spec.select = QStringLiteral("SELECT SIRA, AD, TUTAR, TARIH FROM KITDENEME");
            spec.table.clear();
        }
        Dataset list(here, messages, spec);
        QVERIFY(list.open());
        QCOMPARE(list.rowCount(), 4);

        QSet<int> deletedAhead;
        QSet<int> insertedAhead;
        QSet<int> insertedBehind;
        int round = 0;
        while (list.canFetchMore()) {
            ++round;
            // Where the list stands now, in the other workstation's view of the same order.
            const QList<int> order = orderedKeys(there, orderBy);
            const int at = int(order.indexOf(list.rowKey(list.rowCount() - 1).toInt()));
            QVERIFY(at >= 0);
            const QList<int> behind = order.mid(0, at);
            const QList<int> ahead = order.mid(at + 1);
            QVERIFY(db::runUnit(there, [&](db::Work& w) {
                // A copy of a row's order values under another key stands beside that row: a
                // negative key before it (behind, as that row is), a large key after it (ahead).
                auto copy = [&](int of, int key) {
                    w.exec(QStringLiteral("INSERT INTO KITDENEME (SIRA, AD, TUTAR, TARIH) "
                                          "SELECT ?, AD, TUTAR, TARIH FROM KITDENEME WHERE SIRA = ?"),
                           {key, of});
                };
                if (!behind.isEmpty()) {
                    copy(behind.first(), -round);
                    insertedBehind.insert(-round);
                    w.exec(QStringLiteral("DELETE FROM KITDENEME WHERE SIRA = ?"), {behind.last()});
                }
                if (ahead.size() > 1) {
                    copy(ahead.at(1), 1000 + round);
                    insertedAhead.insert(1000 + round);
                    // The very next row goes, so the page must start past a row that is gone.
                    w.exec(QStringLiteral("DELETE FROM KITDENEME WHERE SIRA = ?"), {ahead.first()});
                    deletedAhead.insert(ahead.first());
                }
            }));
            QVERIFY(list.fetchMore());
        }
        QCOMPARE(messages.texts(), QStringList());
        QVERIFY(round >= 5);

        const QList<int> read = keysOf(list);
        const QSet<int> seen(read.begin(), read.end());
        QCOMPARE(seen.size(), read.size()); // none twice
        QSet<int> expected;
        for (int i = 1; i <= 30; ++i)
            expected.insert(i);
        expected += insertedAhead; // a row inserted ahead may be deleted ahead in a later round
        expected -= deletedAhead;
        QCOMPARE(seen, expected);
        QVERIFY(!seen.intersects(insertedBehind));
        // And in the order: the rows read keep the order the database gives them now, with the
        // rows deleted since they were read left where they were.
        QList<int> now = orderedKeys(here, orderBy);
        QList<int> stillThere;
        for (int k : read)
            if (now.contains(k))
                stillThere.append(k);
        QList<int> nowRead;
        for (int k : now)
            if (seen.contains(k))
                nowRead.append(k);
        QCOMPARE(stillThere, nowRead);

        list.deleteLater();
        there = here = QSqlDatabase();
        db::closeConnection(name + QStringLiteral("b"));
    }

    // The condition of a position, term by term, against the rows the database orders itself.
    void keyConditionSplitsTheOrder_data() {
        QTest::addColumn<QString>("orderBy");
        QTest::newRow("one column and the key") << "TUTAR, SIRA";
        QTest::newRow("descending, NULLs first") << "TARIH DESC NULLS FIRST, SIRA";
        QTest::newRow("three columns") << "AD DESC, TARIH, SIRA DESC";
    }
    void keyConditionSplitsTheOrder() {
        QFETCH(QString, orderBy);
        QSqlDatabase database = kittable::open(QStringLiteral("kc%1").arg(++m_connection), seedRows());
        QVERIFY(db::runUnit(database, [](db::Work& w) {
            w.exec(
                QStringLiteral("UPDATE KITDENEME SET TARIH = DATEADD(MOD(SIRA, 3) DAY TO DATE '2024-01-01') "
                               "WHERE MOD(SIRA, 4) <> 0"));
        }));
        QList<db::OrderTerm> terms;
        QVERIFY(db::parseOrder(orderBy, &terms)); // the key among the terms: every row has one place
        QStringList columns;
        for (const db::OrderTerm& t : terms)
            columns.append(t.expression);
        QList<db::Row> all;
        const db::Outcome o = db::readRows(database,
                                           QStringLiteral("SELECT %1 FROM KITDENEME ORDER BY %2")
                                               .arg(columns.join(QStringLiteral(", ")), db::orderSql(terms)),
                                           {}, all);
        QVERIFY2(o, qPrintable(o.serverError));
        const int key = int(columns.indexOf(QStringLiteral("SIRA")));
        for (int at = 0; at < all.size(); at += 7) {
            const db::Row position = all.at(at);
            for (const db::Side side : {db::Side::AtOrAfter, db::Side::AtOrBefore}) {
                db::Params params;
                const QString where = db::keyCondition(terms, position, side, &params);
                QList<db::Row> rows;
                QVERIFY(db::readRows(database,
                                     QStringLiteral("SELECT SIRA FROM KITDENEME WHERE %1 ORDER BY %2")
                                         .arg(where, db::orderSql(terms)),
                                     params, rows));
                QList<db::Row> expected = side == db::Side::AtOrAfter ? all.mid(at) : all.mid(0, at + 1);
                QList<int> want, got;
                for (const db::Row& r : expected)
                    want.append(r.at(key).toInt());
                for (const db::Row& r : rows)
                    got.append(r.value(0).toInt());
                QCOMPARE(got, want);
            }
        }
    }
};

QTEST_MAIN(TestKeyPaging)
#include "tst_keypaging.moc"
