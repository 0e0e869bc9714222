#include "tests/schema/CatalogCompare.h"
#include "tests/support/TestDatabase.h"

#include "db/NextNumber.h"
#include "db/UnitOfWork.h"
#include "schema/Schema.h"
#include "schema/Upgrade.h"

#include <QTest>

using namespace schema;

namespace {
QString s(const char* text) {
    return QString::fromUtf8(text);
}

// What the layout of an earlier version lacks, relative to the declarations.
struct Layout {
    // Compared as exact text with table name, dot and column name. An entry that matches nothing
    // is ignored silently, and the column is then created after all.
    QStringList droppedColumns; // "TABLE.COLUMN"
    // The indexes declared with such a table go with it, and so do the own triggers on it. Own
    // indexes are not filtered by table, so with ownAdditions set, dropping a table that carries
    // one ends the program in openLayout.
    QStringList droppedTables;
    // Covers only indexes declared inside their table; the program's own indexes depend on
    // ownAdditions alone.
    QStringList droppedIndexes;
    // Switches own tables, own columns in stored tables, own indexes and own triggers together.
    bool ownAdditions = true;
    // Run last, on the finished layout, so they may alter any table created before.
    QStringList extraStatements;
};

// The columns the upgrade adds, and the message each one gives, in the upgrade's order.
const QList<QPair<const char*, const char*>> kUpgradedColumns = {
    {"TEMPSTOK.KRITIK", "Tempstok alanına KRITIK adlı Yeni Alanı Eklenecektir."},
    {"STOKHAREKETLERI.ACIKLAMA", "Stokhareket alanına ACIKLAMA adlı Yeni Alanı Eklenecektir."},
    {"STOKHAREKETLERI.GEL", "Stokhareket alanına GEL adlı Yeni Alanı Eklenecektir."},
    {"STOKHAREKETLERI.TAKSIT", "Stokhareket alanına TAKSIT adlı Yeni Alanı Eklenecektir."},
    {"BORC.RESIM", "Borç tablosuna RESIM adlı Yeni Alanı Eklenecektir."},
    {"TAHAKKUK.ACIKLAMA", "Tahakkuk alanına ACIKLAMA adlı Yeni Alanı Eklenecektir."},
    {"KART.EABONE", "Daire Kayıta Elektrik Abone No adlı Yeni Alanı Eklenecektir."},
    {"KART.SUABONE", "Daire Kayıta Su Abone No adlı Yeni Alanı Eklenecektir."},
    {"KART.KIRAARTIS", "Daire Kayıta Kira Artış adlı Yeni Alanı Eklenecektir."},
    {"DURUM.BIRIM", "DURUM alanına PARABIRIMI adlı Yeni Alanı Eklenecektir."},
    {"TURTANIM.HESAPKODU", "TURTANIM alanına HESAPKODU adlı Yeni Alanı Eklenecektir."},
    {"TURTANIM.HESAPADI", "TURTANIM alanına HESAPADI adlı Yeni Alanı Eklenecektir."},
    {"BANKAHAREKET.PARABIRIMI", "Banka Hareketlerine Para Birimi adlı Yeni Alanı Eklenecektir."},
    {"KART.KIRACIMESLEK", "Daire Kayıta Kiracı Meslek adlı Yeni Alanı Eklenecektir."},
    {"KOOPERATIF.LOGO", "Kooperatife LOGO adlı Yeni Alanı Eklenecektir."},
    {"AILE.RESIM", "Aile Tablosuna Resim adlı Yeni Alanı Eklenecektir."},
    {"KART.KIRACIPLAKA1", "Daire Kayıta Kiracı Plaka 1 adlı Yeni Alanı Eklenecektir."},
    {"KART.WEBKULLANICI", "Daire Kayıta  Web Kullanıcı adlı Yeni Alanı Eklenecektir."},
    {"KART.WEBPAROLA", "Daire Kayıta web parola adlı Yeni Alanı Eklenecektir."},
    {"KART.KIRACIPLAKA2", "Daire Kayıta Kiracı Plaka 2 adlı Yeni Alanı Eklenecektir."},
    {"KART.ARACPLAKASI", "Daire Kayıta Plaka 1 adlı Yeni Alanı Eklenecektir."},
    {"KART.ARACPLAKASI2", "Daire Kayıta Plaka 2 adlı Yeni Alanı Eklenecektir."},
    {"KART.KIRACICEPTEL", "Daire Kayıta kiracı cep tel adlı Yeni Alanı Eklenecektir."},
    {"KART.KIRACIISTEL", "Daire Kayıta kiracı iş tel adlı Yeni Alanı Eklenecektir."},
    {"KART.KIRACIEVTEL", "Daire Kayıta kiracı EV tel adlı Yeni Alanı Eklenecektir."},
    {"KART.KIRACIEMAIL", "Daire Kayıta kiracı E MAİL adlı Yeni Alanı Eklenecektir."},
    {"AILE.EMAIL", "Aile Kayıta E MAİL adlı Yeni Alanı Eklenecektir."},
    {"AILE.ISTEL", "Aile Kayıta ISTEL adlı Yeni Alanı Eklenecektir."},
    {"AILE.ACIKLAMA", "Aile Kayıta ACIKLAMA adlı Yeni Alanı Eklenecektir."},
    {"KART.KIRACIADSOYAD", "Daire Kayıta kiracı AD SOYAD adlı Yeni Alanı Eklenecektir."},
    {"KART.KIRACITCKIMLIK", "Daire Kayıta kiracı TCKİMLİK adlı Yeni Alanı Eklenecektir."},
    {"BORC.CARINO", "Borç tablosuna Carino adlı Yeni Alanı Eklenecektir."},
    {"TEMPALACAK.MAKBUZNO", "Daire Kayıta MAKBUZNO tel adlı Yeni Alanı Eklenecektir."},
};

// Not tied to a change: it is given on each run in which the ISPROJE table is absent, so it is
// expected from the second run as well.
const char* const kIsprojeSkipped =
    "ISPROJE tablosu bu veritabanında bulunmadığından ISPROJE_BLOK indeksi oluşturulmadı, bu adım atlandı.";

QStringList allUpgradedColumns() {
    QStringList out;
    for (const auto& c : kUpgradedColumns)
        out << s(c.first);
    return out;
}

// The messages from the start of the list up to and including the one for lastColumn.
// "KOOPERATIF.LOGO", for instance, yields fifteen messages, the last being the one for LOGO. A
// name that is not in the list yields them all.
QStringList messagesUpTo(const char* lastColumn) {
    QStringList out;
    for (const auto& c : kUpgradedColumns) {
        out << s(c.second);
        if (qstrcmp(c.first, lastColumn) == 0)
            break;
    }
    return out;
}

// The layout of the oldest files: none of the upgraded columns, none of the tables and indexes the
// upgrade creates, and none of the program's own additions.
Layout oldestLayout() {
    // The values are matched to the Layout members by position; three of them are string lists, so
    // swapping two would still compile. ADI and SOYADI in the third list are index names, not
    // columns.
    return {allUpgradedColumns(),
            {s("CARIDURUM"), s("HESAPTANIM")},
            {s("CARIKODU"), s("UNVANI"), s("ADI"), s("SOYADI")},
            false,
            {}};
}

bool run(QSqlDatabase db, const QString& sql) {
    const db::Outcome o = db::runUnit(db, [&](db::Work& w) { w.exec(sql); });
    if (!o)
        qWarning("%s: %s", qPrintable(sql), qPrintable(o.serverError));
    return o.ok;
}

// A new database file built from the declarations minus what the layout drops.
QSqlDatabase openLayout(const QString& connection, const Layout& layout) {
    // Numbers the files older1.gdb, older2.gdb and so on, so that each data row and each test
    // starts from a file of its own.
    static int counter = 0;
    const QString path = testsupport::scratchDir() + QStringLiteral("/older%1.gdb").arg(++counter);
    const db::ConnectionSpec spec = testsupport::specFor(path);
    QString error;
    // The connection is opened only if the file could be created, and error then belongs to
    // whichever step failed. Preparation errors end the program, because no test could say
    // anything useful without the database.
    if (!db::createDatabaseFile(spec, &error) || !db::openConnection(connection, spec, &error))
        qFatal("cannot prepare %s: %s", qPrintable(path), qPrintable(error));
    // The connection is already open; false keeps Qt from trying to open it again while fetching
    // the handle.
    QSqlDatabase db = QSqlDatabase::database(connection, false);

    std::vector<Table> tables;
    for (const Table& t : storedTables())
        if (!layout.droppedTables.contains(t.name))
            tables.push_back(t);
    if (layout.ownAdditions)
        tables.insert(tables.end(), ownTables().begin(), ownTables().end());
    // Recognises the columns that the program itself adds to stored tables. They are part of the
    // declared tables, so a layout without own additions has to filter them out one by one.
    auto ownColumn = [](const QString& table, const QString& column) {
        for (const OwnColumn& oc : ownColumns())
            if (oc.table == table && oc.column == column)
                return true;
        return false;
    };
    for (Table t : tables) {
        // Edits the loop's own copy of the table before any DDL is generated from it, so the
        // declarations stay whole for the comparison later. A dropped "KART.EABONE" simply never
        // appears in the CREATE TABLE statement.
        std::erase_if(t.columns, [&](const Column& c) {
            return layout.droppedColumns.contains(t.name + QLatin1Char('.') + c.name) ||
                   (!layout.ownAdditions && ownColumn(t.name, c.name));
        });
        // An index on a dropped column has to be listed in droppedIndexes too; otherwise its
        // statement names a column that does not exist and the preparation stops.
        std::erase_if(t.indexes, [&](const Index& i) { return layout.droppedIndexes.contains(i.name); });
        if (!run(db, createTableDdl(t)))
            qFatal("cannot create %s", qPrintable(t.name));
        for (const Index& i : t.indexes)
            if (!run(db, createIndexDdl(t.name, i)))
                qFatal("cannot create %s", qPrintable(i.name));
    }
    // Waits until the loop above has created all the tables, since these indexes are not held by
    // their Table and may lie on stored or own ones.
    if (layout.ownAdditions)
        for (const OwnIndex& oi : ownIndexes())
            if (!run(db, createIndexDdl(oi.table, oi.index)))
                qFatal("cannot create %s", qPrintable(oi.index.name));
    // The test for dropped tables comes first in the condition, so no trigger is attempted on a
    // table that was left out.
    if (layout.ownAdditions)
        for (const OwnTrigger& t : ownTriggers())
            if (!layout.droppedTables.contains(t.table) && !run(db, createTriggerDdl(t)))
                qFatal("cannot create %s", qPrintable(t.name));
    for (const QString& sql : layout.extraStatements)
        if (!run(db, sql))
            qFatal("cannot run %s", qPrintable(sql));
    return db;
}

// Compares names exactly, so "eabone" and "EABONE" are two different columns here. A missing table
// has no columns and gives false.
bool hasColumn(QSqlDatabase db, const QString& table, const QString& column) {
    for (const schematest::LiveColumn& c : schematest::liveColumns(db, table))
        if (c.name == column)
            return true;
    return false;
}

// QCOMPARE on two string lists reports only the first element that differs; a joined text shows
// all the differences at once.
QString joined(const QStringList& l) {
    return l.join(QLatin1Char('\n'));
}
} // namespace

// Each test uses a connection name of its own and closes that connection at its end, so the data
// rows of the first test can reuse the same name.
class tst_upgrade : public QObject {
    Q_OBJECT

private slots:
    void upgradeBringsLayoutUpToDate_data();
    void upgradeBringsLayoutUpToDate();
    void messageFollowsItsStatement();
    void rejectedStatementStopsTheRun();
};

void tst_upgrade::upgradeBringsLayoutUpToDate_data() {
    QTest::addColumn<QStringList>("droppedColumns");
    QTest::addColumn<QStringList>("droppedTables");
    QTest::addColumn<QStringList>("droppedIndexes");
    QTest::addColumn<bool>("ownAdditions");
    QTest::addColumn<QStringList>("extraStatements");
    QTest::addColumn<bool>("behind");                // the layout lacks something the declarations have
    QTest::addColumn<QStringList>("messages");       // of the first run
    QTest::addColumn<QStringList>("secondMessages"); // of the run after it
    QTest::addColumn<QStringList>("differences");    // from the declarations, after the upgrade

    const QStringList cariIndexes{s("CARIKODU"), s("UNVANI"), s("ADI"), s("SOYADI")};
    const QStringList upgradeTables{s("CARIDURUM"), s("HESAPTANIM")};
    const QStringList skipped{s(kIsprojeSkipped)};

    const Layout old = oldestLayout();
    QTest::newRow("oldest layout") << old.droppedColumns << old.droppedTables << old.droppedIndexes << false
                                   << QStringList() << true << messagesUpTo("TEMPALACAK.MAKBUZNO") + skipped
                                   << skipped << QStringList();
    QTest::newRow("only KIRACIMESLEK missing, no upgrade tables or indexes")
        << QStringList{s("KART.KIRACIMESLEK")} << upgradeTables << cariIndexes << false << QStringList()
        << true
        << QStringList{s("Daire Kayıta Kiracı Meslek adlı Yeni Alanı Eklenecektir."), s(kIsprojeSkipped)}
        << skipped << QStringList();
    QTest::newRow("own additions missing only")
        << QStringList() << QStringList() << QStringList() << false << QStringList() << true << skipped
        << skipped << QStringList();
    QTest::newRow("up to date") << QStringList() << QStringList() << QStringList() << true << QStringList()
                                << false << skipped << skipped << QStringList();
    // A column stored under a lower-case quoted name counts as present: no second column, no message.
    QTest::newRow("column stored in lower case")
        << QStringList{s("KART.EABONE")} << QStringList() << QStringList() << true
        << QStringList{s(
               "ALTER TABLE KART ADD \"eabone\" VARCHAR(80) CHARACTER SET WIN1254 COLLATE PXW_TURK")}
        << false << skipped << skipped << QStringList();
    // The balance list of an earlier version: FLOAT amounts and no workstation column.
    QTest::newRow("balance list in single precision")
        << QStringList() << QStringList{s("CARIDURUM")} << QStringList() << false
        << QStringList{s(
               "CREATE TABLE CARIDURUM (SIRA INTEGER, CARIKODU VARCHAR(40) CHARACTER SET WIN1254 COLLATE "
               "PXW_TURK, UNVANI VARCHAR(150) CHARACTER SET WIN1254 COLLATE PXW_TURK, AD VARCHAR(80) "
               "CHARACTER SET WIN1254 COLLATE PXW_TURK, SOYADI VARCHAR(80) CHARACTER SET WIN1254 "
               "COLLATE PXW_TURK, BORC FLOAT, ODENEN FLOAT, KALAN FLOAT)")}
        << true << skipped << skipped << QStringList();
    // Where the other product's table does exist, its index is made once and no message is given.
    QTest::newRow("ISPROJE present") << QStringList() << QStringList() << QStringList() << true
                                     << QStringList{s(
                                            "CREATE TABLE ISPROJE (BLOK VARCHAR(20), CARIKODU VARCHAR(20))")}
                                     << true << QStringList() << QStringList()
                                     << QStringList{s("ISPROJE: table not declared")};
}

void tst_upgrade::upgradeBringsLayoutUpToDate() {
    QFETCH(QStringList, droppedColumns);
    QFETCH(QStringList, droppedTables);
    QFETCH(QStringList, droppedIndexes);
    QFETCH(bool, ownAdditions);
    QFETCH(QStringList, extraStatements);
    QFETCH(bool, behind);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, secondMessages);
    QFETCH(QStringList, differences);

    // The braces fill a Layout from the fetched values, so their order has to follow its members.
    QSqlDatabase db = openLayout(QStringLiteral("layout"), {droppedColumns, droppedTables, droppedIndexes,
                                                            ownAdditions, extraStatements});
    // Proves that the starting point is what the row claims; otherwise a layout that dropped
    // nothing would pass unnoticed. In the row with ISPROJE the value is true because of a table
    // too many, not one too few.
    QCOMPARE(!schematest::fullSchemaDifferences(db, schematest::ColumnOrder::Ignored).isEmpty(), behind);

    QStringList informed;
    const UpgradeReport first = upgradeSchema(db, [&](const QString& m) { informed << m; });
    QVERIFY2(first.ok, qPrintable(first.error));
    QVERIFY(first.error.isEmpty());
    // The report and the callback must deliver the same messages in the same order.
    QCOMPARE(first.messages, messages);
    QCOMPARE(informed, messages);

    // Added columns stand at the end of their tables, so the stored order is not compared here.
    QCOMPARE(joined(schematest::fullSchemaDifferences(db, schematest::ColumnOrder::Ignored)),
             joined(differences));
    // The comparison names an undeclared table without going into its indexes, so the index made
    // by the upgrade needs a check of its own.
    if (extraStatements.join(QString()).contains(QLatin1String("ISPROJE")))
        QCOMPARE(schematest::liveIndex(db, s("ISPROJE_BLOK")), s("ISPROJE (BLOK, CARIKODU)"));
    // The comparison accepts the lower-case column as the declared one, so it cannot show whether
    // a second column was added. The exact names are therefore looked up here.
    if (droppedColumns.contains(s("KART.EABONE")) && !extraStatements.isEmpty()) {
        QVERIFY(hasColumn(db, s("KART"), s("eabone")));
        QVERIFY(!hasColumn(db, s("KART"), s("EABONE")));
    }

    // Runs again on the upgraded database, this time with an empty callback, which upgradeSchema
    // has to accept. The same differences must come out as after the first run.
    const UpgradeReport second = upgradeSchema(db, {});
    QVERIFY2(second.ok, qPrintable(second.error));
    QCOMPARE(second.messages, secondMessages);
    QCOMPARE(joined(schematest::fullSchemaDifferences(db, schematest::ColumnOrder::Ignored)),
             joined(differences));
    // Qt expects no handle to refer to a connection when it is removed, so the local one is
    // released first. The name is then free for the next row.
    db = QSqlDatabase();
    db::closeConnection(QStringLiteral("layout"));
}

void tst_upgrade::messageFollowsItsStatement() {
    Layout layout;
    // Both are in the upgrade's list, KIRACIMESLEK directly before LOGO, which fixes the order
    // expected in seen. The own additions stay in place by default.
    layout.droppedColumns = QStringList{s("KART.KIRACIMESLEK"), s("KOOPERATIF.LOGO")};
    QSqlDatabase db = openLayout(QStringLiteral("order"), layout);
    QStringList seen;
    // The callback queries the same connection while the upgrade is still running, so it records
    // the state at the moment of each message, not the final one.
    const UpgradeReport r = upgradeSchema(db, [&](const QString& m) {
        // By the time the user is told, the column is there (and committed: read in a unit of its own).
        if (m.contains(s("Kiracı Meslek")))
            seen << (hasColumn(db, s("KART"), s("KIRACIMESLEK")) ? s("KIRACIMESLEK added")
                                                                 : s("KIRACIMESLEK not yet"));
        if (m.contains(QLatin1String("LOGO")))
            seen << (hasColumn(db, s("KOOPERATIF"), s("LOGO")) ? s("LOGO added") : s("LOGO not yet"));
    });
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(seen, (QStringList{s("KIRACIMESLEK added"), s("LOGO added")}));
    // The logo is a binary blob, as declared (sub-type 3 is refused by the server).
    const auto cols = schematest::liveColumns(db, s("KOOPERATIF"));
    // In a fresh database LOGO is column 27 of 29. Here it was left out and added again by ALTER
    // TABLE, so it stands last.
    QCOMPARE(cols.last().name, s("LOGO"));
    QCOMPARE(cols.last().type, s("BLOB SUB_TYPE 0"));
    db = QSqlDatabase();
    db::closeConnection(QStringLiteral("order"));
}

void tst_upgrade::rejectedStatementStopsTheRun() {
    // A file without the family table: the first statement that names it is refused by the server.
    Layout layout = oldestLayout();
    // Own additions are off in this layout, so openLayout attempts no own index that could depend
    // on the missing table.
    layout.droppedTables << s("AILE");
    QSqlDatabase db = openLayout(QStringLiteral("rejected"), layout);
    const UpgradeReport r = upgradeSchema(db, {});
    QVERIFY(!r.ok);
    QVERIFY2(r.error.contains(QLatin1String("AILE")), qPrintable(r.error));
    // AILE.RESIM is the entry after KOOPERATIF.LOGO, so the messages end just before it. The
    // refused step gives none, and the notice about ISPROJE is absent because its step is not
    // reached.
    QCOMPARE(r.messages, messagesUpTo("KOOPERATIF.LOGO"));

    // The steps before it stay done, the ones after it were not run.
    QVERIFY(hasColumn(db, s("TEMPSTOK"), s("KRITIK")));
    QVERIFY(hasColumn(db, s("KOOPERATIF"), s("LOGO")));
    // The steps before the refusal include silent ones: the CARIDURUM table and the index on CARI
    // are there without any message to show for it.
    QVERIFY(!schematest::liveColumns(db, s("CARIDURUM")).isEmpty());
    QCOMPARE(schematest::liveIndex(db, s("SOYADI")), s("CARI (SOYADI)"));
    // KIRACIPLAKA1 follows AILE.RESIM directly in the list, so its absence shows that the run
    // stopped at once and did not skip the failed step.
    QVERIFY(!hasColumn(db, s("KART"), s("KIRACIPLAKA1")));
    QVERIFY(schematest::liveColumns(db, s("HESAPTANIM")).isEmpty());
    // The claims table must be absent as well, so the own additions also belong to the part that
    // is not reached.
    QVERIFY(schematest::liveColumns(db, QString::fromLatin1(db::kClaimsTable)).isEmpty());
    db = QSqlDatabase();
    db::closeConnection(QStringLiteral("rejected"));
}

// As the test class is defined in this source file, its moc code is included after the main
// function.
QTEST_GUILESS_MAIN(tst_upgrade)
#include "tst_upgrade.moc"
