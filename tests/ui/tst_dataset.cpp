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
    // The counter gives each connection a new name (ds1, ds2 and so on). Qt keeps connections in a
    // registry by name, and adding one under a used name would replace the earlier connection.
    // otherWorkstation draws on the same counter.
    QSqlDatabase freshDb(const QList<db::Row>& rows = {}) {
        return kittable::open(QStringLiteral("ds%1").arg(++m_connection), rows);
    }
    // The spec holds the address of the table declaration. That is sound because declaration()
    // returns a function-local static, which outlives every dataset built here.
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
        // Without a key hook SIRA would go to the server as NULL and the required column would
        // refuse the row, as databaseErrorKeepsTheTypedRow shows.
        ds.setNewKey(Dataset::nextNumberKey("KITDENEME", "SIRA"));
        QVERIFY(ds.open());
        QCOMPARE(ds.rowCount(), 2);
        ds.append();
        QCOMPARE(ds.state(), Dataset::State::Insert);
        ds.setValue("AD", QStringLiteral("Şükrü"));
        ds.setValue("NOTLAR", QStringLiteral("çok satırlı\nnot"));
        QVERIFY(ds.post());
        QCOMPARE(ds.state(), Dataset::State::Browse);
        // The key is known only after the post: the highest stored SIRA is 2, so the new row gets
        // 3. The dataset must also be standing on that row, since value() reads the current one.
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
        // No explicit call starts an edit; setting a value while in Browse does. After open the
        // current row is the first, so this changes Ali.
        ds.setValue("AD", QStringLiteral("Ayşe"));
        QCOMPARE(ds.state(), Dataset::State::Edit);
        QVERIFY(ds.post());
        // Reads past the dataset to the stored row. Had the UPDATE written every column, TUTAR
        // would be back at the 10 read on opening instead of 99.
        const QList<db::Row> rows = kittable::stored(database, "AD, TUTAR");
        QCOMPARE(rows.first().at(0).toString(), QStringLiteral("Ayşe"));
        QCOMPARE(rows.first().at(1).toDouble(), 99.0);
        QCOMPARE(ds.value("TUTAR").toDouble(), 99.0); // re-read after the command
    }

    // A value typed into an empty dataset starts a new row; when that row is refused (the rows
    // saved together with it cannot be stored), the value goes nowhere and the other row keeps
    // what was typed.
    void valueWithoutARowIsNotTaken() {
        QSqlDatabase database = freshDb({{1, "Ali", 10.0}});
        testsupport::RecordingMessages messages;
        ui::DatasetSpec none = spec();
        none.where = "SIRA = 0";
        Dataset empty(database, messages, none);
        Dataset other(database, messages, spec());
        empty.saveTogetherWith(other);
        QVERIFY(empty.open());
        QVERIFY(other.open());
        other.setValue("AD", QStringLiteral("Abdurrahman Ş")); // longer than the column: refused
        empty.setValue("AD", QStringLiteral("Veli"));
        QCOMPARE(empty.state(), Dataset::State::Browse);
        QVERIFY(empty.value("AD").isNull());
        QCOMPARE(other.value("AD").toString(), QStringLiteral("Abdurrahman Ş"));
        QCOMPARE(messages.texts(testsupport::RecordingMessages::Kind::Warning).size(), 1);
        QCOMPARE(kittable::stored(database, "AD").first().first().toString(), QStringLiteral("Ali"));
    }

    // Refused texts: a Turkish message naming the field, the typed row kept, nothing stored.
    void refusedTextsStoreNothing_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // The text has 13 characters against the 10 that the AD column holds.
        QTest::newRow("longer than the column")
            << QStringLiteral("Abdurrahman Ş")
            << QStringLiteral("\"Adı\" alanına en fazla 10 karakter girilebilir");
        QTest::newRow("emoji") << QStringLiteral("Ali 😀")
                               << QStringLiteral("\"Adı\" alanındaki \"😀\" karakteri kaydedilemez");
        // The expected text is only the beginning of the message; the test compares with
        // startsWith, so the wording after it is left open.
        QTest::newRow("greek letter")
            << QStringLiteral("Ωmega") << QStringLiteral("\"Adı\" alanındaki \"Ω\" karakteri");
    }
    void refusedTextsStoreNothing() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QSqlDatabase database = freshDb({{1, "Ali", 10.0}});
        testsupport::RecordingMessages messages;
        Dataset ds(database, messages, spec());
        // The messages quote the caption, not the column name, which is why the expected texts say
        // "Adı" where the column is AD.
        ds.setCaption("AD", QStringLiteral("Adı"));
        ds.setNewKey(Dataset::nextNumberKey("KITDENEME", "SIRA"));
        QVERIFY(ds.open());
        // The same refusal is tried twice on one dataset: first as an edit of Ali, then as an
        // appended row. The recorder is emptied each time so that the count of one warning belongs
        // to this pass alone.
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
            // Drops the refused text. Without it the second pass would call append with the edit
            // still pending.
            ds.cancel();
        }
        const QList<db::Row> rows = kittable::stored(database);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().at(1).toString(), QStringLiteral("Ali"));
        // The claims table took no number for the refused insert either: the next one is 2.
        ds.append();
        ds.setValue("AD", QStringLiteral("Can"));
        QVERIFY(ds.post());
        // Ali holds 1, so the next number is 2. A number spent on the refused insert would have
        // made this 3.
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
        // A refusal by the server is recorded as an Error, whereas texts the dataset refuses
        // itself are recorded as Warnings.
        QCOMPARE(messages.texts(testsupport::RecordingMessages::Kind::Error).size(), 1);
        QCOMPARE(ds.state(), Dataset::State::Insert);
        QCOMPARE(ds.value("AD").toString(), QStringLiteral("Ali"));
        QVERIFY(kittable::stored(database).isEmpty());
        // The row is still in Insert with AD as typed, so supplying the missing key is enough for
        // the second post to succeed.
        ds.setValue("SIRA", 7); // the user corrects and saves again
        QVERIFY(ds.post());
        QCOMPARE(kittable::stored(database).size(), 1);
    }

    // A read that fails (here a condition value longer than its column) is an error shown to the
    // user, never a shorter or empty list passed off as the whole one.
    void fetchErrorIsNoShorterList() {
        QSqlDatabase database = freshDb({{1, "Ali", 1.0}, {2, "Veli", 2.0}});
        testsupport::RecordingMessages messages;
        Dataset ds(database, messages, spec());
        QVERIFY(ds.open());
        QCOMPARE(ds.rowCount(), 2);
        QVERIFY(!ds.setFilter("AD = ?", {QString(11, QLatin1Char('x'))}));
        QCOMPARE(messages.texts(testsupport::RecordingMessages::Kind::Error).size(), 1);
        QCOMPARE(ds.rowCount(), 2); // what was shown stays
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
        // The rows are now 5, 6, 10, 20, 30, so key 20 has moved from index 1 to index 3.
        QCOMPARE(ds.currentRow(), 3);
        QCOMPARE(ds.value("AD").toString(), QStringLiteral("Veli"));
        // When the current row is deleted elsewhere it stays near its position.
        QVERIFY(db::runUnit(database, [](db::Work& w) { w.exec("DELETE FROM KITDENEME WHERE SIRA = 20"); }));
        QVERIFY(ds.refresh());
        // With 20 gone the rows are 5, 6, 10, 30. Index 3, where Veli stood, now holds 30, which
        // is Can.
        QCOMPARE(ds.value("AD").toString(), QStringLiteral("Can"));
    }

    void navigationPostsAndDeleteRemoves() {
        QSqlDatabase database = freshDb({{1, "Ali", 1.0}, {2, "Veli", 2.0}});
        testsupport::RecordingMessages messages;
        Dataset ds(database, messages, spec());
        QVERIFY(ds.open());
        ds.setValue("AD", QStringLiteral("Alp"));
        // Moving on saves the pending edit first, which the stored name Alp confirms below. If
        // that post is refused the move fails as well, as validateHookRefusesEveryPost shows.
        QVERIFY(ds.next());
        QCOMPARE(ds.state(), Dataset::State::Browse);
        QCOMPARE(ds.value("AD").toString(), QStringLiteral("Veli"));
        QCOMPARE(kittable::stored(database).first().at(1).toString(), QStringLiteral("Alp"));
        QVERIFY(!ds.next()); // already on the last row
        // Deletes Veli, the last row, so the dataset has to fall back to the row before it.
        QVERIFY(ds.remove());
        QCOMPARE(ds.rowCount(), 1);
        QCOMPARE(ds.value("AD").toString(), QStringLiteral("Alp"));
        QCOMPARE(kittable::stored(database).size(), 1);
    }

    void validateHookRefusesEveryPost() {
        QSqlDatabase database = freshDb({{1, "Ali", 1.0}, {2, "Veli", 2.0}});
        testsupport::RecordingMessages messages;
        Dataset ds(database, messages, spec());
        // An empty string from the hook lets the post through; a non-empty one refuses it and is
        // shown to the user as it stands. The hook reads the dataset's current values, so it
        // judges the typed row, not the stored one.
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
        // The length is given because the data contains a zero byte; without it QByteArray would
        // treat the data as a C string and stop after "BM".
        const QByteArray bytes("BM\x00\x01binary\xff", 11);
        QVERIFY(db::runUnit(database, [&](db::Work& w) {
            w.exec("UPDATE KITDENEME SET RESIM = ? WHERE SIRA = 2", {bytes});
        }));
        testsupport::RecordingMessages messages;
        Dataset ds(database, messages, spec());
        QVERIFY(ds.open());
        // The first row has no picture, so this null is the stored value, unlike the one on the
        // next line, which stands for a column not read.
        QVERIFY(ds.value("RESIM").isNull());
        QCOMPARE(ds.rowValue(1, ds.columnIndex("RESIM")), QVariant()); // not the current row: not read
        QVERIFY(ds.next());
        QCOMPARE(ds.value("RESIM").toByteArray(), bytes);
        // Editing another column leaves the picture as stored.
        ds.setValue("AD", QStringLiteral("Vedat"));
        // Posts a change of AD on the row whose picture has been loaded, then reads RESIM straight
        // from the table to see that its bytes survived.
        QVERIFY(ds.post());
        QList<db::Row> rows;
        QVERIFY(db::readRows(database, "SELECT RESIM FROM KITDENEME WHERE SIRA = 2", {}, rows));
        QCOMPARE(rows.first().first().toByteArray(), bytes);
    }

    void readOnlyQuery() {
        QSqlDatabase database = freshDb({{1, "Ali", 1.5}, {2, "Veli", 2.5}, {3, "Ali", 4.0}});
        testsupport::RecordingMessages messages;
        // Here the spec gives a whole SELECT and neither a column list nor a declaration. The
        // column names then come from the result, and whereParams fills the placeholder in the
        // statement.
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
        // All three amounts exceed 1.0, so Ali's group sums 1.5 and 4.0 to 5.5, and Veli's holds
        // 2.5 alone.
        QCOMPARE(ds.value("TOPLAM").toDouble(), 5.5);
        // On a read-only query a set value is ignored: the state stays Browse and no edit begins.
        ds.setValue("AD", QStringLiteral("X"));
        QCOMPARE(ds.state(), Dataset::State::Browse);
        QVERIFY(ds.locate(QStringLiteral("Veli")));
        QCOMPARE(ds.value("TOPLAM").toDouble(), 2.5);
    }

    void modelFollowsTheDataset() {
        QSqlDatabase database = freshDb({{1, "Ali", 1.0}, {2, "Veli", 2.0}});
        testsupport::RecordingMessages messages;
        Dataset ds(database, messages, spec());
        // Attached before open so that it watches the model through the reset, edits and removal
        // that follow. In QtTest mode a broken model rule is reported as a failure of this test.
        QAbstractItemModelTester tester(ds.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy changed(ds.model(), &QAbstractItemModel::dataChanged);
        QVERIFY(ds.open());
        QCOMPARE(ds.model()->rowCount(), 2);
        // Section 1 is AD because the spec lists SIRA first and AD second; the cell checks below
        // use the same column index.
        QCOMPARE(ds.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("AD"));
        ds.setValue("AD", QStringLiteral("Alp"));
        QVERIFY(!changed.isEmpty());
        QCOMPARE(ds.model()->index(0, 1).data().toString(), QStringLiteral("Alp"));
        ds.cancel();
        // Cancel has to bring back the value read from the database in the model too, not only in
        // the dataset.
        QCOMPARE(ds.model()->index(0, 1).data().toString(), QStringLiteral("Ali"));
        QVERIFY(ds.remove());
        QCOMPARE(ds.model()->rowCount(), 1);
    }

    // Another workstation committing on the same file: a second connection of its own.
    QSqlDatabase otherWorkstation(QSqlDatabase database) {
        // A separate connection to the same database file has transactions of its own, so what it
        // commits reaches the dataset as a foreign change. The shared counter keeps its name apart
        // from the others.
        const QString name = QStringLiteral("andere%1").arg(++m_connection);
        QString error;
        if (!db::openConnection(name, testsupport::specFor(database.databaseName()), &error))
            qFatal("%s", qPrintable(error));
        return QSqlDatabase::database(name);
    }
    // A failed read returns a one-element marker list, which matches none of the expected lists,
    // so the caller's comparison fails and shows the reason. The order text goes into the SQL
    // unescaped, so pass column names only.
    static QStringList storedNames(QSqlDatabase database, const QString& order = QStringLiteral("SIRA")) {
        QList<db::Row> rows;
        if (!db::readRows(database, QStringLiteral("SELECT AD FROM KITDENEME ORDER BY %1").arg(order), {},
                          rows))
            return {QStringLiteral("(okunamadı)")};
        QStringList names;
        for (const db::Row& r : rows)
            names << r.value(0).toString();
        return names;
    }

    // A save or delete against a record that another workstation changed or deleted since it was
    // read stores nothing over the other change, says so and shows what is there now.
    void commandAfterAnotherWorkstationsChange_data() {
        QTest::addColumn<QString>("elsewhere");
        QTest::addColumn<bool>("removing");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("storedAfter");
        // Veli is in every expected list, which also proves that a conflict on row 1 leaves row 2
        // alone.
        QTest::newRow("save, row deleted") << "DELETE FROM KITDENEME WHERE SIRA = 1" << false
                                           << "başka bir iş istasyonunda silinmiş" << QStringList{"Veli"};
        QTest::newRow("save, same column changed")
            << "UPDATE KITDENEME SET AD = 'Eda' WHERE SIRA = 1" << false
            << "başka bir iş istasyonunda değiştirilmiş" << QStringList{"Eda", "Veli"};
        QTest::newRow("delete, row deleted")
            << "DELETE FROM KITDENEME WHERE SIRA = 1" << true << "zaten silinmiş" << QStringList{"Veli"};
        // A delete is refused even though only TUTAR changed. A save is more lenient:
        // updateWritesOnlyTheChangedColumns shows it passing when the other change is in a column
        // it doesn't write.
        QTest::newRow("delete, row changed") << "UPDATE KITDENEME SET TUTAR = 5 WHERE SIRA = 1" << true
                                             << "değiştirilmiş; silinmedi" << QStringList{"Ali", "Veli"};
    }
    void commandAfterAnotherWorkstationsChange() {
        QFETCH(QString, elsewhere);
        QFETCH(bool, removing);
        QFETCH(QString, message);
        QFETCH(QStringList, storedAfter);
        QSqlDatabase database = freshDb({{1, "Ali", 10.0}, {2, "Veli", 20.0}});
        testsupport::RecordingMessages messages;
        Dataset ds(database, messages, spec());
        QSignalSpy posted(&ds, &Dataset::posted);
        QSignalSpy removed(&ds, &Dataset::removed);
        QVERIFY(ds.open());
        if (!removing)
            ds.setValue("AD", QStringLiteral("Ayşe"));
        // Has to come after open: committed earlier, the change would simply be part of what the
        // dataset read, and there would be no conflict to detect.
        QVERIFY(db::runUnit(otherWorkstation(database), [&](db::Work& w) { w.exec(elsewhere); }));

        QVERIFY(removing ? !ds.remove() : !ds.post());
        QCOMPARE(messages.texts(testsupport::RecordingMessages::Kind::Warning).size(), 1);
        QVERIFY2(messages.last().contains(message), qPrintable(messages.last()));
        QVERIFY(messages.last().contains(QStringLiteral("yeniden okundu")));
        // Neither signal may fire for a refused command, so listeners are not told of a save or
        // delete that did not happen.
        QCOMPARE(posted.count() + removed.count(), 0);
        QCOMPARE(storedNames(database), storedAfter);
        // The dataset shows the other workstation's version, and the next command works on it.
        QCOMPARE(ds.state(), Dataset::State::Browse);
        QCOMPARE(ds.rowCount(), int(storedAfter.size()));
        // The typed "Ayşe" is given up here, unlike after a refused text or a database error,
        // where the typed row is kept. If row 1 was deleted, Veli becomes the current row.
        QCOMPARE(ds.value("AD").toString(), storedAfter.first());
        ds.setValue("AD", QStringLiteral("Ayşe"));
        // Succeeds because the re-read gave the dataset the current version of the row to compare
        // with. In the deleted cases this renames Veli.
        QVERIFY(ds.post());
        QCOMPARE(storedNames(database).first(), QStringLiteral("Ayşe"));
    }

    // General entries share BORC.SIRA with customer lines: every command touches the one record shown.
    void rowsSharingANumber() {
        QSqlDatabase database = freshDb({{5, "Gelir", 1.0}, {5, "Satır", 2.0}, {6, "Başka", 3.0}});
        const QByteArray bytes("BM\x02resim", 8);
        QVERIFY(db::runUnit(database, [&](db::Work& w) {
            w.exec("UPDATE KITDENEME SET RESIM = ? WHERE AD = 'Satır'", {bytes});
        }));
        testsupport::RecordingMessages messages;
        ui::DatasetSpec s = spec();
        // SIRA alone would leave the order of the two number 5 rows open. TUTAR settles it: Gelir
        // (1.0) at index 0, Satır (2.0) at index 1, Başka at index 2.
        s.orderBy = "SIRA, TUTAR";
        Dataset ds(database, messages, s);
        QVERIFY(ds.open());
        QVERIFY(ds.value("RESIM").isNull());
        QVERIFY(ds.next());
        QCOMPARE(ds.value("RESIM").toByteArray(), bytes); // this record's picture, not the first number 5's

        ds.setValue("AD", QStringLiteral("Değişti"));
        QVERIFY(ds.post());
        // Sorted by TUTAR, which is different in each row, so the list shows exactly which record
        // changed. Matching on SIRA alone would have renamed Gelir too.
        QCOMPARE(storedNames(database, "TUTAR"), QStringList({"Gelir", "Değişti", "Başka"}));
        QCOMPARE(ds.currentRow(), 1); // still on the record saved
        QCOMPARE(ds.value("AD").toString(), QStringLiteral("Değişti"));

        // A new record with the same number: the re-read lands on it, not on the first number 5.
        ds.append();
        ds.setValue("SIRA", 5);
        ds.setValue("AD", QStringLiteral("Yeni"));
        ds.setValue("TUTAR", 9.0);
        QVERIFY(ds.post());
        // Number 5 with TUTAR 9.0 sorts after the other two number 5 rows and before number 6,
        // which gives index 2.
        QCOMPARE(ds.currentRow(), 2);
        QCOMPARE(ds.value("AD").toString(), QStringLiteral("Yeni"));

        QVERIFY(ds.first());
        QCOMPARE(ds.value("AD").toString(), QStringLiteral("Gelir"));
        QVERIFY(ds.remove());
        // Only the first number 5 is gone. The rest, by TUTAR, are 2.0, 3.0 and 9.0.
        QCOMPARE(storedNames(database, "TUTAR"), QStringList({"Değişti", "Başka", "Yeni"}));
        QVERIFY(messages.entries().isEmpty());
    }

    // "Yeni" shows the number the save will most likely claim and the columns that repeat it; the
    // save claims the real number and writes it and its mirrors in the INSERT itself.
    void numberingPreviewAndMirrors_data() {
        QTest::addColumn<QString>("typedMirror"); // empty: the text mirror is left as shown
        QTest::addColumn<bool>("otherTakesIt");   // another workstation claims the shown number first
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("textMirror");
        QTest::addColumn<double>("numberMirror");
        // The claims table stands at 7, so the preview is 8, and with nobody in between the save
        // claims that same 8.
        QTest::newRow("left as shown") << QString() << false << 8 << "8" << 8.0;
        // The other workstation takes 8, so the save claims 9, and both mirrors must follow
        // although they were showing 8.
        QTest::newRow("shown number taken meanwhile") << QString() << true << 9 << "9" << 9.0;
        // A mirror the user typed over keeps the typed text, while the untouched number mirror
        // still moves on to 9.
        QTest::newRow("mirror typed over") << QStringLiteral("özel") << true << 9 << "özel" << 9.0;
    }
    void numberingPreviewAndMirrors() {
        QFETCH(QString, typedMirror);
        QFETCH(bool, otherTakesIt);
        QFETCH(int, key);
        QFETCH(QString, textMirror);
        QFETCH(double, numberMirror);
        QSqlDatabase database = freshDb({{1, "Ali", 1.0}, {2, "Veli", 2.0}});
        const db::NumberScope scope{"KITDENEME", "SIRA"};
        // Number 7 was handed out once (its row since deleted); the table itself is only at 2.
        QVERIFY(db::runUnit(database, [&](db::Work& w) {
            // Puts the claims ahead of the table, so the next number must be 8. Numbering from the
            // highest stored SIRA would give 3.
            w.exec("INSERT INTO LAV_NUMARA (KAPSAM, NUMARA) VALUES (?, 7)", {scope.key()});
        }));
        // The table refuses every UPDATE, so a follow-up UPDATE after the INSERT would fail the save.
        for (const char* ddl : {"CREATE EXCEPTION KIT_GUNCELLEME 'no update'",
                                "CREATE TRIGGER KIT_GUNCELLEMEZ FOR KITDENEME BEFORE UPDATE AS BEGIN "
                                "EXCEPTION KIT_GUNCELLEME; END"})
            QVERIFY(db::runUnit(database, [&](db::Work& w) { w.exec(QString::fromUtf8(ddl)); }));

        testsupport::RecordingMessages messages;
        Dataset ds(database, messages, spec());
        // One mirror is a text column and the other a number, so the same key has to appear as "8"
        // in TUR and as 8.0 in TUTAR.
        ds.setNumbering({.scope = scope, .mirrors = {"TUR", "TUTAR"}});
        QVERIFY(ds.open());
        ds.append();
        // The preview fills the key and its mirrors on append, before anything is saved. It
        // reserves nothing, which is why another workstation can still claim 8 below.
        QCOMPARE(ds.previewNumber(), 8);
        QCOMPARE(ds.value("SIRA").toLongLong(), 8);
        QCOMPARE(ds.value("TUR").toString(), QStringLiteral("8"));
        QCOMPARE(ds.value("TUTAR").toDouble(), 8.0);
        ds.setValue("AD", QStringLiteral("Yeni"));
        if (!typedMirror.isEmpty())
            ds.setValue("TUR", typedMirror);
        // Must run after append, so that the number already on screen is the one taken away.
        if (otherTakesIt)
            QVERIFY(db::runUnit(otherWorkstation(database),
                                [&](db::Work& w) { QCOMPARE(db::NextNumber(w, scope), 8); }));
        // The update trigger is in force here, so success means the final key and mirrors were all
        // part of the INSERT.
        QVERIFY(ds.post());
        QVERIFY2(messages.entries().isEmpty(), qPrintable(messages.last()));
        QCOMPARE(ds.key().toInt(), key);
        QList<db::Row> rows;
        QVERIFY(db::readRows(database, "SELECT SIRA, TUR, TUTAR FROM KITDENEME WHERE AD = 'Yeni'", {}, rows));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().at(0).toInt(), key);
        QCOMPARE(rows.first().at(1).toString(), textMirror);
        QCOMPARE(rows.first().at(2).toDouble(), numberMirror);
        // The next "Yeni" shows the number after the one just claimed.
        ds.append();
        // After key 8 the preview is 9, after key 9 it is 10: it follows the number claimed by the
        // save, not the one shown before.
        QCOMPARE(ds.previewNumber(), key + 1);
        ds.cancel();
    }
};

// Supplies main() and runs the slots. The moc file has to be included in this source because the
// Q_OBJECT class is declared in a .cpp and not in a header.
QTEST_MAIN(TestDataset)
#include "tst_dataset.moc"
