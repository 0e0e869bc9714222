#include "KitTable.h"
#include "tests/support/RecordingMessages.h"
#include "ui/Dataset.h"
#include "ui/DatasetModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using ui::Dataset;

class TestDataset : public QObject {
    Q_OBJECT

    int m_connection = 0;
    QSqlDatabase freshDb(const QList<db::Row>& rows = {}) {
        return kittable::open(QStringLiteral("ds%1").arg(++m_connection), rows);
    }
    static ui::DatasetSpec spec() {
        return {.table = "KITDENEME",
                .keyColumn = "SIRA",
                .columns = kittable::columns(),
                .orderBy = "SIRA",
                .declaration = &kittable::declaration()};
    }

private slots:
    void insertTakesNumberInsideTheUnit() {
        QSqlDatabase database = freshDb({{1, "Ali", 10.0}, {2, "Veli", 20.0}});
        testsupport::RecordingMessages messages;
        Dataset ds(database, messages, spec());
        ds.setNewKey(Dataset::nextNumberKey("KITDENEME", "SIRA"));
        QVERIFY(ds.open());
        QCOMPARE(ds.rowCount(), 2);
        ds.append();
        QCOMPARE(ds.state(), Dataset::State::Insert);
        ds.setValue("AD", QStringLiteral("Şükrü"));
        ds.setValue("NOTLAR", QStringLiteral("çok satırlı\nnot"));
        QVERIFY(ds.post());
        QCOMPARE(ds.state(), Dataset::State::Browse);
        QCOMPARE(ds.key().toInt(), 3);
        QCOMPARE(ds.value("AD").toString(), QStringLiteral("Şükrü"));
        QCOMPARE(ds.value("NOTLAR").toString(), QStringLiteral("çok satırlı\nnot"));
        QCOMPARE(kittable::stored(database).size(), 3);
        QVERIFY(messages.entries().isEmpty());
    }

    void updateWritesOnlyTheChangedColumns() {
        QSqlDatabase database = freshDb({{1, "Ali", 10.0}});
        testsupport::RecordingMessages messages;
        Dataset ds(database, messages, spec());
        QVERIFY(ds.open());
        // Another workstation changes TUTAR after our read; our edit of AD must not undo it.
        QVERIFY(db::runUnit(database,
                            [](db::Work& w) { w.exec("UPDATE KITDENEME SET TUTAR = 99 WHERE SIRA = 1"); }));
        ds.setValue("AD", QStringLiteral("Ayşe"));
        QCOMPARE(ds.state(), Dataset::State::Edit);
        QVERIFY(ds.post());
        const QList<db::Row> rows = kittable::stored(database, "AD, TUTAR");
        QCOMPARE(rows.first().at(0).toString(), QStringLiteral("Ayşe"));
        QCOMPARE(rows.first().at(1).toDouble(), 99.0);
        QCOMPARE(ds.value("TUTAR").toDouble(), 99.0); // re-read after the command
    }

    // Refused texts: a Turkish message naming the field, the typed row kept, nothing stored.
    void refusedTextsStoreNothing_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("longer than the column")
            << QStringLiteral("Abdurrahman Ş")
            << QStringLiteral("\"Adı\" alanına en fazla 10 karakter girilebilir");
        QTest::newRow("emoji") << QStringLiteral("Ali 😀")
                               << QStringLiteral("\"Adı\" alanındaki \"😀\" karakteri kaydedilemez");
        QTest::newRow("greek letter")
            << QStringLiteral("Ωmega") << QStringLiteral("\"Adı\" alanındaki \"Ω\" karakteri");
    }
    void refusedTextsStoreNothing() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QSqlDatabase database = freshDb({{1, "Ali", 10.0}});
        testsupport::RecordingMessages messages;
        Dataset ds(database, messages, spec());
        ds.setCaption("AD", QStringLiteral("Adı"));
        ds.setNewKey(Dataset::nextNumberKey("KITDENEME", "SIRA"));
        QVERIFY(ds.open());
        for (const bool inserting : {false, true}) {
            messages.clear();
            if (inserting)
                ds.append();
            ds.setValue("AD", typed);
            QVERIFY(!ds.post());
            QCOMPARE(messages.texts(testsupport::RecordingMessages::Kind::Warning).size(), 1);
            QVERIFY2(messages.last().startsWith(message), qPrintable(messages.last()));
            QCOMPARE(ds.state(), inserting ? Dataset::State::Insert : Dataset::State::Edit);
            QCOMPARE(ds.value("AD").toString(), typed);
            ds.cancel();
        }
        const QList<db::Row> rows = kittable::stored(database);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().at(1).toString(), QStringLiteral("Ali"));
        // The claims table took no number for the refused insert either: the next one is 2.
        ds.append();
        ds.setValue("AD", QStringLiteral("Can"));
        QVERIFY(ds.post());
        QCOMPARE(ds.key().toInt(), 2);
    }

    void databaseErrorKeepsTheTypedRow() {
        QSqlDatabase database = freshDb();
        testsupport::RecordingMessages messages;
        Dataset ds(database, messages, spec()); // no key hook: SIRA stays NULL, which the table refuses
        QVERIFY(ds.open());
        ds.append();
        ds.setValue("AD", QStringLiteral("Ali"));
        QVERIFY(!ds.post());
        QCOMPARE(messages.texts(testsupport::RecordingMessages::Kind::Error).size(), 1);
        QCOMPARE(ds.state(), Dataset::State::Insert);
        QCOMPARE(ds.value("AD").toString(), QStringLiteral("Ali"));
        QVERIFY(kittable::stored(database).isEmpty());
        ds.setValue("SIRA", 7); // the user corrects and saves again
        QVERIFY(ds.post());
        QCOMPARE(kittable::stored(database).size(), 1);
    }

    void refreshKeepsTheCurrentKey() {
        QSqlDatabase database = freshDb({{10, "Ali", 1.0}, {20, "Veli", 2.0}, {30, "Can", 3.0}});
        testsupport::RecordingMessages messages;
        Dataset ds(database, messages, spec());
        QVERIFY(ds.open());
        QVERIFY(ds.locate(20));
        QCOMPARE(ds.currentRow(), 1);
        // Rows committed elsewhere in front of ours move it down; the dataset follows the key.
        QVERIFY(db::runUnit(database, [](db::Work& w) {
            w.exec("INSERT INTO KITDENEME (SIRA, AD) VALUES (5, 'Ece')");
            w.exec("INSERT INTO KITDENEME (SIRA, AD) VALUES (6, 'Efe')");
        }));
        QVERIFY(ds.refresh());
        QCOMPARE(ds.rowCount(), 5);
        QCOMPARE(ds.currentRow(), 3);
        QCOMPARE(ds.value("AD").toString(), QStringLiteral("Veli"));
        // When the current row is deleted elsewhere it stays near its position.
        QVERIFY(db::runUnit(database, [](db::Work& w) { w.exec("DELETE FROM KITDENEME WHERE SIRA = 20"); }));
        QVERIFY(ds.refresh());
        QCOMPARE(ds.value("AD").toString(), QStringLiteral("Can"));
    }

    void navigationPostsAndDeleteRemoves() {
        QSqlDatabase database = freshDb({{1, "Ali", 1.0}, {2, "Veli", 2.0}});
        testsupport::RecordingMessages messages;
        Dataset ds(database, messages, spec());
        QVERIFY(ds.open());
        ds.setValue("AD", QStringLiteral("Alp"));
        QVERIFY(ds.next());
        QCOMPARE(ds.state(), Dataset::State::Browse);
        QCOMPARE(ds.value("AD").toString(), QStringLiteral("Veli"));
        QCOMPARE(kittable::stored(database).first().at(1).toString(), QStringLiteral("Alp"));
        QVERIFY(!ds.next()); // already on the last row
        QVERIFY(ds.remove());
        QCOMPARE(ds.rowCount(), 1);
        QCOMPARE(ds.value("AD").toString(), QStringLiteral("Alp"));
        QCOMPARE(kittable::stored(database).size(), 1);
    }

    void validateHookRefusesEveryPost() {
        QSqlDatabase database = freshDb({{1, "Ali", 1.0}, {2, "Veli", 2.0}});
        testsupport::RecordingMessages messages;
        Dataset ds(database, messages, spec());
        ds.setValidate([&ds] {
            return ds.value("AD").toString().isEmpty() ? QStringLiteral("Adı Alanını Boş Geçmeyiniz!")
                                                       : QString();
        });
        QVERIFY(ds.open());
        ds.setValue("AD", QVariant());
        QVERIFY(!ds.next()); // navigation posts, so the hook refuses it and the row stays
        QCOMPARE(ds.currentRow(), 0);
        QCOMPARE(messages.last(), QStringLiteral("Adı Alanını Boş Geçmeyiniz!"));
        QCOMPARE(kittable::stored(database).first().at(1).toString(), QStringLiteral("Ali"));
    }

    void pictureColumnIsReadForTheCurrentRowOnly() {
        QSqlDatabase database = freshDb({{1, "Ali", 1.0}, {2, "Veli", 2.0}});
        const QByteArray bytes("BM\x00\x01binary\xff", 11);
        QVERIFY(db::runUnit(database, [&](db::Work& w) {
            w.exec("UPDATE KITDENEME SET RESIM = ? WHERE SIRA = 2", {bytes});
        }));
        testsupport::RecordingMessages messages;
        Dataset ds(database, messages, spec());
        QVERIFY(ds.open());
        QVERIFY(ds.value("RESIM").isNull());
        QCOMPARE(ds.rowValue(1, ds.columnIndex("RESIM")), QVariant()); // not the current row: not read
        QVERIFY(ds.next());
        QCOMPARE(ds.value("RESIM").toByteArray(), bytes);
        // Editing another column leaves the picture as stored.
        ds.setValue("AD", QStringLiteral("Vedat"));
        QVERIFY(ds.post());
        QList<db::Row> rows;
        QVERIFY(db::readRows(database, "SELECT RESIM FROM KITDENEME WHERE SIRA = 2", {}, rows));
        QCOMPARE(rows.first().first().toByteArray(), bytes);
    }

    void readOnlyQuery() {
        QSqlDatabase database = freshDb({{1, "Ali", 1.5}, {2, "Veli", 2.5}, {3, "Ali", 4.0}});
        testsupport::RecordingMessages messages;
        Dataset ds(
            database, messages,
            {.table = "KITDENEME",
             .keyColumn = "AD",
             .whereParams = {1.0},
             .select =
                 "SELECT AD, SUM(TUTAR) AS TOPLAM FROM KITDENEME WHERE TUTAR > ? GROUP BY AD ORDER BY AD"});
        QVERIFY(ds.open());
        QCOMPARE(ds.columns(), QStringList({"AD", "TOPLAM"}));
        QCOMPARE(ds.rowCount(), 2);
        QCOMPARE(ds.value("TOPLAM").toDouble(), 5.5);
        ds.setValue("AD", QStringLiteral("X"));
        QCOMPARE(ds.state(), Dataset::State::Browse);
        QVERIFY(ds.locate(QStringLiteral("Veli")));
        QCOMPARE(ds.value("TOPLAM").toDouble(), 2.5);
    }

    void modelFollowsTheDataset() {
        QSqlDatabase database = freshDb({{1, "Ali", 1.0}, {2, "Veli", 2.0}});
        testsupport::RecordingMessages messages;
        Dataset ds(database, messages, spec());
        QAbstractItemModelTester tester(ds.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy changed(ds.model(), &QAbstractItemModel::dataChanged);
        QVERIFY(ds.open());
        QCOMPARE(ds.model()->rowCount(), 2);
        QCOMPARE(ds.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("AD"));
        ds.setValue("AD", QStringLiteral("Alp"));
        QVERIFY(!changed.isEmpty());
        QCOMPARE(ds.model()->index(0, 1).data().toString(), QStringLiteral("Alp"));
        ds.cancel();
        QCOMPARE(ds.model()->index(0, 1).data().toString(), QStringLiteral("Ali"));
        QVERIFY(ds.remove());
        QCOMPARE(ds.model()->rowCount(), 1);
    }
};

QTEST_MAIN(TestDataset)
#include "tst_dataset.moc"
