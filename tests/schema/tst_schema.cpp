/*
 * Builds databases on a Firebird server and checks that what the server stored is what the schema
 * declares. One test compares a new database with all declarations, another plants single faults
 * in a small table to prove that the comparison notices them, and most of the rest pin chosen
 * columns, widths and indexes by literal values, so that a wrong declaration cannot confirm
 * itself. The last two insert names and check searching and sorting by Turkish rules. Each test
 * opens its database under a name of its own.
 */
#include "tests/schema/CatalogCompare.h"
#include "tests/support/TestDatabase.h"

#include "db/UnitOfWork.h"
#include "schema/Schema.h"

#include <QTest>

using namespace schema;

namespace {
// The source holds Turkish letters as UTF-8, so literals are decoded here explicitly.
QString s(const char* text) {
    return QString::fromUtf8(text);
}

// Runs statements one by one, each committed, failing the test on the first error.
bool runAll(QSqlDatabase db, const QStringList& statements) {
    for (const QString& sql : statements) {
        // Firebird finishes much of a DDL statement's work at commit, so each statement gets a
        // unit of its own and a CREATE INDEX finds the table from the statement before it.
        const db::Outcome o = db::runUnit(db, [&](db::Work& w) { w.exec(sql); });
        if (!o) {
            qWarning("%s: %s", qPrintable(sql), qPrintable(o.serverError));
            return false;
        }
    }
    return true;
}

// Returns the first column of each row as text. A failed read prints a warning and does not stop
// the test by itself.
QStringList readTexts(QSqlDatabase db, const QString& sql, const db::Params& params = {}) {
    QList<db::Row> rows;
    const db::Outcome o = db::readRows(db, sql, params, rows);
    if (!o)
        qWarning("%s: %s", qPrintable(sql), qPrintable(o.serverError));
    QStringList out;
    for (const db::Row& r : rows)
        out << r.value(0).toString();
    return out;
}
} // namespace

class tst_schema : public QObject {
    Q_OBJECT

private slots:
    void freshDatabaseMatchesDeclarations();
    void comparisonReportsFaults_data();
    void comparisonReportsFaults();
    void everyTextColumnIsTurkish();
    void storedColumn_data();
    void storedColumn();
    void tableWidth_data();
    void tableWidth();
    void storedIndex_data();
    void storedIndex();
    void containingFollowsTurkishLetters_data();
    void containingFollowsTurkishLetters();
    void orderFollowsTurkishAlphabet();
};

void tst_schema::freshDatabaseMatchesDeclarations() {
    QSqlDatabase db = testsupport::openFreshDatabase(QStringLiteral("fresh"));
    // The default argument checks the column order as well, which holds because a newly created
    // database has had no columns added at the end.
    const QStringList diffs = schematest::fullSchemaDifferences(db);
    QVERIFY2(diffs.isEmpty(), qPrintable(diffs.join(QLatin1Char('\n'))));
}

// Each case builds a small table by hand that departs from its declaration in one way; the
// comparison must name exactly that departure.
void tst_schema::comparisonReportsFaults_data() {
    QTest::addColumn<QStringList>("ddl");
    QTest::addColumn<QString>("expected");

    // The table as the declaration in comparisonReportsFaults() expects it. The two are written
    // separately, so a change to one has to be made in the other, or the matching row fails.
    const QString ok =
        s("CREATE TABLE LAVT (A INTEGER NOT NULL, B VARCHAR(25) CHARACTER SET WIN1254 COLLATE PXW_TURK, "
          "C DOUBLE PRECISION, D BLOB SUB_TYPE 1 CHARACTER SET WIN1254)");
    const QString index = s("CREATE INDEX LAVT_B ON LAVT (B, A)");
    auto withB = [](const char* b) {
        return QString::fromUtf8("CREATE TABLE LAVT (A INTEGER NOT NULL, B %1, C DOUBLE PRECISION, "
                                 "D BLOB SUB_TYPE 1 CHARACTER SET WIN1254)")
            .arg(QString::fromUtf8(b));
    };
    QTest::newRow("matching table") << QStringList{ok, index} << QString();
    QTest::newRow("wrong type") << QStringList{withB("INTEGER"), index}
                                << s("LAVT.B: expected VARCHAR(25) WIN1254 PXW_TURK, found INTEGER");
    QTest::newRow("wrong length")
        << QStringList{withB("VARCHAR(20) CHARACTER SET WIN1254 COLLATE PXW_TURK"), index}
        << s("LAVT.B: expected VARCHAR(25) WIN1254 PXW_TURK, found VARCHAR(20) WIN1254 PXW_TURK");
    // Without COLLATE the server takes the default collation of the character set, which bears the
    // set's own name; hence WIN1254 twice in the found text.
    QTest::newRow("default collation")
        << QStringList{withB("VARCHAR(25) CHARACTER SET WIN1254"), index}
        << s("LAVT.B: expected VARCHAR(25) WIN1254 PXW_TURK, found VARCHAR(25) WIN1254 "
             "WIN1254");
    QTest::newRow("other character set")
        << QStringList{withB("VARCHAR(25) CHARACTER SET UTF8"), index}
        << s("LAVT.B: expected VARCHAR(25) WIN1254 PXW_TURK, found VARCHAR(25) UTF8 UTF8");
    QTest::newRow("required text")
        << QStringList{withB("VARCHAR(25) CHARACTER SET WIN1254 NOT NULL COLLATE PXW_TURK"), index}
        << s("LAVT.B: expected VARCHAR(25) WIN1254 PXW_TURK, found VARCHAR(25) WIN1254 "
             "PXW_TURK NOT NULL");
    QTest::newRow("single precision") << QStringList{s("CREATE TABLE LAVT (A INTEGER NOT NULL, B VARCHAR(25) "
                                                       "CHARACTER SET WIN1254 COLLATE PXW_TURK, "
                                                       "C FLOAT, D BLOB SUB_TYPE 1 CHARACTER SET WIN1254)"),
                                                     index}
                                      << s("LAVT.C: expected DOUBLE PRECISION, found FLOAT");
    // A binary blob has no character set, so the found text ends after the sub-type.
    QTest::newRow("binary blob for text")
        << QStringList{s("CREATE TABLE LAVT (A INTEGER NOT NULL, B VARCHAR(25) CHARACTER SET WIN1254 COLLATE "
                         "PXW_TURK, "
                         "C DOUBLE PRECISION, D BLOB SUB_TYPE 0)"),
                       index}
        << s("LAVT.D: expected BLOB SUB_TYPE 1 WIN1254, found BLOB SUB_TYPE 0");
    QTest::newRow("nullable key column")
        << QStringList{s("CREATE TABLE LAVT (A INTEGER, B VARCHAR(25) CHARACTER SET WIN1254 COLLATE "
                         "PXW_TURK, "
                         "C DOUBLE PRECISION, D BLOB SUB_TYPE 1 CHARACTER SET WIN1254)"),
                       index}
        << s("LAVT.A: expected INTEGER NOT NULL, found INTEGER");
    // D is the last column, so its absence shifts no other column and no order difference joins
    // the expected line.
    QTest::newRow("missing column") << QStringList{s("CREATE TABLE LAVT (A INTEGER NOT NULL, B VARCHAR(25) "
                                                     "CHARACTER SET WIN1254 COLLATE PXW_TURK, "
                                                     "C DOUBLE PRECISION)"),
                                                   index}
                                    << s("LAVT.D: column missing");
    QTest::newRow("extra column") << QStringList{ok, s("ALTER TABLE LAVT ADD E DATE"), index}
                                  << s("LAVT.E: column not declared");
    // Both A and B are out of place, but the comparison has to report only the first wrong
    // position, in one line.
    QTest::newRow("column order")
        << QStringList{s("CREATE TABLE LAVT (B VARCHAR(25) CHARACTER SET WIN1254 COLLATE PXW_TURK, A INTEGER "
                         "NOT NULL, "
                         "C DOUBLE PRECISION, D BLOB SUB_TYPE 1 CHARACTER SET WIN1254)"),
                       index}
        << s("LAVT: column B stands at position 1, expected A");
    QTest::newRow("missing index") << QStringList{ok} << s("LAVT: index LAVT_B (B, A) missing");
    QTest::newRow("index columns in other order") << QStringList{ok, s("CREATE INDEX LAVT_B ON LAVT (A, B)")}
                                                  << s("LAVT: index LAVT_B expected (B, A), found (A, B)");
    QTest::newRow("index made unique") << QStringList{ok, s("CREATE UNIQUE INDEX LAVT_B ON LAVT (B, A)")}
                                       << s("LAVT: index LAVT_B expected (B, A), found (B, A) UNIQUE");
    QTest::newRow("index descending") << QStringList{ok, s("CREATE DESCENDING INDEX LAVT_B ON LAVT (B, A)")}
                                      << s("LAVT: index LAVT_B expected (B, A), found (B, A) DESCENDING");
    QTest::newRow("undeclared index") << QStringList{ok, index, s("CREATE INDEX LAVT_C ON LAVT (C)")}
                                      << s("LAVT: index LAVT_C (C) not declared");
    // Firebird backs a key with an index of its own. The single expected line shows that this
    // index must be reported as a key and not a second time as an undeclared index.
    QTest::newRow("undeclared primary key")
        << QStringList{ok, index, s("ALTER TABLE LAVT ADD PRIMARY KEY (A)")}
        << s("LAVT: primary key expected (), found (A)");
    QTest::newRow("undeclared unique key") << QStringList{ok, index, s("ALTER TABLE LAVT ADD UNIQUE (B)")}
                                           << s("LAVT: unique key expected (), found (B)");
}

void tst_schema::comparisonReportsFaults() {
    QFETCH(QStringList, ddl);
    QFETCH(QString, expected);
    // Opened again for each row, not kept static, because each row creates its own LAVT and would
    // collide with the one before.
    QSqlDatabase db = testsupport::openFreshDatabase(QStringLiteral("faults"));
    QVERIFY(runAll(db, ddl));
    // Declared with no primary or unique key, which is why the key rows expect empty parentheses.
    const Table declared{
        s("LAVT"),
        {integer(s("A"), Null::Required), varchar(s("B"), 25), dbl(s("C")), textBlob(s("D"))},
        {{s("LAVT_B"), {s("B"), s("A")}}}};
    // The scope is limited to LAVT, since the database also holds the full schema and its tables
    // would be reported as not declared.
    const QStringList diffs =
        schematest::catalogDifferences(db, {declared}, {}, schematest::Scope::ListedTables);
    // No expected text must become an empty list; a list holding one empty string would not equal
    // it. Comparing whole lists also rejects additional differences.
    const QStringList want = expected.isEmpty() ? QStringList() : QStringList{expected};
    QCOMPARE(diffs, want);

    // The whole-database comparison sees the scratch table as one that the schema does not declare.
    const QStringList whole = schematest::fullSchemaDifferences(db);
    // The table is named once and its columns, indexes and keys are not listed, whichever fault
    // the row planted.
    QCOMPARE(whole, QStringList{s("LAVT: table not declared")});
}

// Asks the system tables directly instead of going through the declarations. A collation set on
// the column wins over the one on its domain, and 0 stands for the default of the character set;
// collations are numbered within their character set, so both numbers are joined. The LEFT JOINs
// keep columns without a match, and IS DISTINCT FROM then counts the NULL as wrong, where a plain
// <> would drop the row.
void tst_schema::everyTextColumnIsTurkish() {
    QSqlDatabase db = testsupport::openFreshDatabase(QStringLiteral("turkish"));
    // Text columns of user tables whose effective collation is not PXW_TURK, or whose blobs are
    // not stored in the Turkish code page.
    const QStringList wrong = readTexts(
        db,
        s("SELECT TRIM(rf.RDB$RELATION_NAME) || '.' || TRIM(rf.RDB$FIELD_NAME) "
          "FROM RDB$RELATION_FIELDS rf "
          "JOIN RDB$RELATIONS r ON r.RDB$RELATION_NAME = rf.RDB$RELATION_NAME "
          "JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
          "LEFT JOIN RDB$CHARACTER_SETS cs ON cs.RDB$CHARACTER_SET_ID = f.RDB$CHARACTER_SET_ID "
          "LEFT JOIN RDB$COLLATIONS co ON co.RDB$CHARACTER_SET_ID = f.RDB$CHARACTER_SET_ID "
          " AND co.RDB$COLLATION_ID = COALESCE(rf.RDB$COLLATION_ID, f.RDB$COLLATION_ID, 0) "
          "WHERE COALESCE(r.RDB$SYSTEM_FLAG, 0) = 0 AND ("
          " (f.RDB$FIELD_TYPE IN (14, 37) AND (TRIM(cs.RDB$CHARACTER_SET_NAME) IS DISTINCT FROM 'WIN1254' "
          "   OR TRIM(co.RDB$COLLATION_NAME) IS DISTINCT FROM 'PXW_TURK')) "
          " OR (f.RDB$FIELD_TYPE = 261 AND f.RDB$FIELD_SUB_TYPE = 1 "
          "   AND TRIM(cs.RDB$CHARACTER_SET_NAME) IS DISTINCT FROM 'WIN1254'))"));
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char(' '))));
    // The same catalogue query does see the text columns (it is not looking at nothing).
    const QStringList turkish =
        readTexts(db, s("SELECT TRIM(rf.RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS rf "
                        "JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                        "JOIN RDB$COLLATIONS co ON co.RDB$CHARACTER_SET_ID = f.RDB$CHARACTER_SET_ID "
                        " AND co.RDB$COLLATION_ID = COALESCE(rf.RDB$COLLATION_ID, f.RDB$COLLATION_ID, 0) "
                        "WHERE rf.RDB$RELATION_NAME = 'KART' AND f.RDB$FIELD_TYPE = 37 "
                        "AND TRIM(co.RDB$COLLATION_NAME) = 'PXW_TURK'"));
    // ADI stands second and KASYUZDESI last in KART, so the query is seen to reach both ends of
    // the table.
    QVERIFY(turkish.contains(s("ADI")));
    QVERIFY(turkish.contains(s("KASYUZDESI")));
}

// A column added in the middle of a table moves the ones behind it, and their positions here have
// to move too.
void tst_schema::storedColumn_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("position"); // 1-based; 0 = last
    QTest::addColumn<QString>("type");

    auto row = [](const char* tag, const char* t, const char* c, int p, const char* type) {
        QTest::newRow(tag) << s(t) << s(c) << p << s(type);
    };
    row("KART.SIRA first, required", "KART", "SIRA", 1, "DOUBLE PRECISION NOT NULL");
    row("KART.ADI", "KART", "ADI", 2, "VARCHAR(25) WIN1254 PXW_TURK");
    row("KART.TCKIMLIKNO", "KART", "TCKIMLIKNO", 34, "VARCHAR(11) WIN1254 PXW_TURK");
    row("KART.OZELNOT", "KART", "OZELNOT", 42, "VARCHAR(2000) WIN1254 PXW_TURK");
    // RESIM is binary here but text in BORC, DOKTORTANIM and AILE, so the type cannot be inferred
    // from the column name.
    row("KART.RESIM", "KART", "RESIM", 43, "BLOB SUB_TYPE 0");
    row("KART.ANK111 before ANK11", "KART", "ANK111", 168, "VARCHAR(15) WIN1254 PXW_TURK");
    row("KART.HISSEORANI1 is text", "KART", "HISSEORANI1", 191, "VARCHAR(30) WIN1254 PXW_TURK");
    row("KART.EABONE", "KART", "EABONE", 216, "VARCHAR(80) WIN1254 PXW_TURK");
    row("KART.BLKOOPKODU after KIRACIEMAIL", "KART", "BLKOOPKODU", 230, "DOUBLE PRECISION");
    row("KART.KIRACIADSOYAD", "KART", "KIRACIADSOYAD", 257, "VARCHAR(80) WIN1254 PXW_TURK");
    row("KART.KASYUZDESI last", "KART", "KASYUZDESI", 0, "VARCHAR(20) WIN1254 PXW_TURK");
    row("BORC.SIRA first", "BORC", "SIRA", 1, "INTEGER");
    row("BORC.V1", "BORC", "V1", 50, "VARCHAR(10) WIN1254 PXW_TURK");
    row("BORC.D1", "BORC", "D1", 74, "VARCHAR(50) WIN1254 PXW_TURK");
    // The numbered columns do not follow their numbers: D21 stands directly behind D1 at 75, and
    // D2 comes only at 94, followed by D22 at 95. Sorting the declaration would break these rows.
    row("BORC.D21 after D1", "BORC", "D21", 75, "VARCHAR(50) WIN1254 PXW_TURK");
    row("BORC.D2 after D3", "BORC", "D2", 94, "VARCHAR(50) WIN1254 PXW_TURK");
    row("BORC.D22 after D2", "BORC", "D22", 95, "VARCHAR(50) WIN1254 PXW_TURK");
    row("BORC.D43", "BORC", "D43", 116, "VARCHAR(50) WIN1254 PXW_TURK");
    row("BORC.UYGULANANISLEM", "BORC", "UYGULANANISLEM", 140, "BLOB SUB_TYPE 1 WIN1254");
    row("BORC.RESIM text blob", "BORC", "RESIM", 147, "BLOB SUB_TYPE 1 WIN1254");
    row("BORC.KALANTUTAR last", "BORC", "KALANTUTAR", 0, "DOUBLE PRECISION");
    row("KOOPERATIF.BLGLKODU", "KOOPERATIF", "BLGLKODU", 1, "DOUBLE PRECISION NOT NULL");
    row("KOOPERATIF.LOGO", "KOOPERATIF", "LOGO", 27, "BLOB SUB_TYPE 0");
    row("TEMPSTOK.KRITIK single", "TEMPSTOK", "KRITIK", 13, "FLOAT");
    // The balance list keeps its amounts whole (1234567.89), then the workstation's own columns.
    row("CARIDURUM.BORC double", "CARIDURUM", "BORC", 6, "DOUBLE PRECISION");
    row("CARIDURUM.KALAN double", "CARIDURUM", "KALAN", 8, "DOUBLE PRECISION");
    row("CARIDURUM.LAV_SIRA", "CARIDURUM", "LAV_SIRA", 0, "INTEGER");
    // The names here and in the next row need quotes in SQL, but the server stores them without,
    // and so they are compared.
    row("DURUM quoted name", "DURUM", "TAHAKKUK TARIHI", 3, "DATE");
    row("BANKA reserved word", "BANKA", "NOT", 0, "VARCHAR(120) WIN1254 PXW_TURK");
    row("TUKETIMMALZEME.NO", "TUKETIMMALZEME", "NO", 5, "VARCHAR(20) WIN1254 PXW_TURK");
    row("RANDEVU.START", "RANDEVU", "START", 4, "TIMESTAMP");
    row("RANDEVU.RECURRENCEINFO binary", "RANDEVU", "RECURRENCEINFO", 9, "BLOB SUB_TYPE 0");
    row("RANDEVU.RESOURCEID text", "RANDEVU", "RESOURCEID", 10, "BLOB SUB_TYPE 1 WIN1254");
    row("ISLEM.GELISSAAT", "ISLEM", "GELISSAAT", 44, "TIME");
    row("ISLEM.UCRET", "ISLEM", "UCRET", 20, "DOUBLE PRECISION");
    row("DOKTORTANIM.RESIM text", "DOKTORTANIM", "RESIM", 0, "BLOB SUB_TYPE 1 WIN1254");
    row("AILE.RESIM text", "AILE", "RESIM", 33, "BLOB SUB_TYPE 1 WIN1254");
    row("STOKKART.FIYAT_SATIS4", "STOKKART", "FIYAT_SATIS4", 15, "DOUBLE PRECISION");
    row("STOKKART.STOKKODU required", "STOKKART", "STOKKODU", 2, "VARCHAR(30) WIN1254 PXW_TURK NOT NULL");
    row("STOKFISLERI.UNVANI6", "STOKFISLERI", "UNVANI6", 32, "VARCHAR(80) WIN1254 PXW_TURK");
    row("STOKHAREKET.MIKTAR whole", "STOKHAREKET", "MIKTAR", 5, "INTEGER");
    row("STOKHAREKETLERI.GEL last", "STOKHAREKETLERI", "GEL", 0, "VARCHAR(140) WIN1254 PXW_TURK");
    row("CARIKART.BILKOD", "CARIKART", "BILKOD", 1, "DOUBLE PRECISION NOT NULL");
    row("CARIGRUP.GRUP_ADI", "CARIGRUP", "GRUP_ADI", 2, "VARCHAR(25) WIN1254 PXW_TURK NOT NULL");
    row("BESLENME.AKSAMARA", "BESLENME", "AKSAMARA", 0, "BLOB SUB_TYPE 1 WIN1254");
    row("SABLON.SABLON", "SABLON", "SABLON", 3, "BLOB SUB_TYPE 0");
    row("HESAPTANIM.HESAPADI", "HESAPTANIM", "HESAPADI", 3, "VARCHAR(140) WIN1254 PXW_TURK");
    row("KISIDETAY.SIRA", "KISIDETAY", "SIRA", 1, "INTEGER");
}

void tst_schema::storedColumn() {
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(int, position);
    QFETCH(QString, type);
    // Opened on the first row and shared by the later ones, which is possible because the rows
    // only read.
    static QSqlDatabase db = testsupport::openFreshDatabase(QStringLiteral("columns"));
    const QList<schematest::LiveColumn> cols = schematest::liveColumns(db, table);
    // Also guards the next step: with no columns, position 0 would give index -1.
    QVERIFY2(!cols.isEmpty(), qPrintable(table));
    // Turns the 1-based position into an index: 34 becomes 33, and 0 in a table of 260 columns
    // becomes 259.
    const qsizetype at = position == 0 ? cols.size() - 1 : position - 1;
    QVERIFY(at < cols.size());
    QCOMPARE(cols[at].name, column);
    QCOMPARE(cols[at].type, type);
}

// The width catches what the positions miss. In KART, KIRACIADSOYAD is pinned at 257 and
// KASYUZDESI merely as last, so a column slipped in between them would show only in the count of
// 260.
void tst_schema::tableWidth_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("columns");
    QTest::newRow("KART") << s("KART") << 260;
    QTest::newRow("BORC") << s("BORC") << 149;
    QTest::newRow("STOKKART") << s("STOKKART") << 71;
    QTest::newRow("STOKHAREKETLERI") << s("STOKHAREKETLERI") << 28;
    QTest::newRow("ISLEM") << s("ISLEM") << 45;
    QTest::newRow("STOKFISLERI") << s("STOKFISLERI") << 33;
    QTest::newRow("AILE") << s("AILE") << 35;
    QTest::newRow("KOOPERATIF") << s("KOOPERATIF") << 29;
}

void tst_schema::tableWidth() {
    QFETCH(QString, table);
    QFETCH(int, columns);
    static QSqlDatabase db = testsupport::openFreshDatabase(QStringLiteral("widths"));
    QCOMPARE(schematest::liveColumns(db, table).size(), columns);
}

void tst_schema::storedIndex_data() {
    QTest::addColumn<QString>("index");
    QTest::addColumn<QString>("expected");
    QTest::newRow("BORC_SIRA") << s("BORC_SIRA") << s("BORC (SIRA, ISLEMTAR)");
    QTest::newRow("BORC_TARIH on due date") << s("BORC_TARIH") << s("BORC (VADETAR)");
    QTest::newRow("CR_TCKIMLIK") << s("CR_TCKIMLIK") << s("KART (TCKIMLIKNO)");
    QTest::newRow("ISNO") << s("ISNO") << s("STOKKART (SNO)");
    // Index names are unique across a Firebird database, so ADI alone identifies the index on CARI
    // although KART has a column of that name.
    QTest::newRow("CARI ADI") << s("ADI") << s("CARI (ADI)");
    QTest::newRow("GELIRGRUPTANIM_GRUPAD") << s("GELIRGRUPTANIM_GRUPAD") << s("GELIRGRUPTANIM (GRUPAD)");
    QTest::newRow("ISABLON_ADI") << s("ISABLON_ADI") << s("SABLON (SABLON_ADI)");
    QTest::newRow("own: customer lines") << s("LAV_BORC_KARTID_ISLEMTIPI") << s("BORC (KARTID, ISLEMTIPI)");
    QTest::newRow("own: customer lines by number")
        << s("LAV_BORC_KARTID_TIP_SIRA") << s("BORC (KARTID, ISLEMTIPI, SIRA, ISLEMTAR)");
    QTest::newRow("own: customer lines by date")
        << s("LAV_BORC_KARTID_TIP_TARIH") << s("BORC (KARTID, ISLEMTIPI, ISLEMTAR)");
    // UNIQUE lets the server refuse a second row with the same KAPSAM and NUMARA. A Firebird index
    // is walked in one direction, so DESCENDING puts the highest NUMARA of a KAPSAM within first
    // reach.
    QTest::newRow("own: claims key") << s("LAV_NUMARA_KAPSAM")
                                     << s("LAV_NUMARA (KAPSAM, NUMARA) UNIQUE DESCENDING");
    QTest::newRow("no index on KART.SIRA in the stored set") << s("CR_SIRA") << QString();
}

void tst_schema::storedIndex() {
    QFETCH(QString, index);
    QFETCH(QString, expected);
    static QSqlDatabase db = testsupport::openFreshDatabase(QStringLiteral("indexes"));
    QCOMPARE(schematest::liveIndex(db, index), expected);
}

void tst_schema::containingFollowsTurkishLetters_data() {
    // The found lists are in the order in which containingFollowsTurkishLetters() inserts the
    // names, since its query sorts by SIRA.
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("found");
    // Dotted i/İ and dotless ı/I are different letters; each pair matches only itself in either case.
    QTest::newRow("ali") << s("ali") << QStringList{s("ali"), s("Ali"), s("ALİ")};
    QTest::newRow("ALİ") << s("ALİ") << QStringList{s("ali"), s("Ali"), s("ALİ")};
    QTest::newRow("alı") << s("alı") << QStringList{s("alı"), s("ALI")};
    QTest::newRow("ALI") << s("ALI") << QStringList{s("alı"), s("ALI")};
    QTest::newRow("şeb") << s("şeb") << QStringList{s("Şebnem")};
}

void tst_schema::containingFollowsTurkishLetters() {
    QFETCH(QString, search);
    QFETCH(QStringList, found);
    // The lambda runs once, on the first row, so the names are inserted a single time; the later
    // rows only search.
    static QSqlDatabase db = [] {
        QSqlDatabase d = testsupport::openFreshDatabase(QStringLiteral("containing"));
        const QStringList names{s("ali"), s("Ali"), s("ALİ"), s("alı"), s("ALI"), s("Şebnem"), s("Veli")};
        const db::Outcome o = db::runUnit(d, [&](db::Work& w) {
            // SIRA is required in KART and counts from 1 here, so ORDER BY SIRA gives back the
            // order of the list.
            for (int i = 0; i < names.size(); ++i)
                w.exec(s("INSERT INTO KART (SIRA, ADI) VALUES (?, ?)"), {i + 1, names[i]});
        });
        // QVERIFY returns without a value and cannot stand in a lambda that returns a database, so
        // an error ends the program through qFatal.
        if (!o)
            qFatal("%s", qPrintable(o.serverError));
        return d;
    }();
    const QStringList got =
        readTexts(db, s("SELECT ADI FROM KART WHERE ADI CONTAINING ? ORDER BY SIRA"), {search});
    QCOMPARE(got, found);
}

void tst_schema::orderFollowsTurkishAlphabet() {
    QSqlDatabase db = testsupport::openFreshDatabase(QStringLiteral("order"));
    const QStringList names{s("TUNA"), s("ŞEN"),  s("SARI"), s("ÇAM"), s("CAN"),  s("DEMİR"),
                            s("İNCE"), s("IŞIK"), s("ÖZ"),   s("OK"),  s("ÜNAL"), s("UZ")};
    const db::Outcome o = db::runUnit(db, [&](db::Work& w) {
        for (int i = 0; i < names.size(); ++i)
            w.exec(s("INSERT INTO KART (SIRA, SOYADI) VALUES (?, ?)"), {i + 1, names[i]});
    });
    QVERIFY2(o.ok, qPrintable(o.serverError));
    const QStringList sorted = readTexts(db, s("SELECT SOYADI FROM KART ORDER BY SOYADI"));
    // Ç, İ, Ö, Ş and Ü are letters of their own, each after its plain partner. CAN before ÇAM and
    // UZ before ÜNAL prove it: if C equalled Ç, or U equalled Ü, the later letters would decide
    // and ÇAM and ÜNAL would come first. Sorting by character code would instead put ÇAM behind
    // UZ. The extra parentheses keep the commas in the braces from splitting the macro's
    // arguments.
    QCOMPARE(sorted, (QStringList{s("CAN"), s("ÇAM"), s("DEMİR"), s("IŞIK"), s("İNCE"), s("OK"), s("ÖZ"),
                                  s("SARI"), s("ŞEN"), s("TUNA"), s("UZ"), s("ÜNAL")}));
}

// Runs with a QCoreApplication, so no display is needed. The moc output is included below because
// the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(tst_schema)
#include "tst_schema.moc"
