/*
 * Brings an existing database file up to the current layout by walking one fixed table of DDL
 * steps. wouldRun holds the single test of whether a step is still needed: upgradePending only
 * asks it and stops at the first yes, while upgradeSchema asks it in a unit per step and executes
 * the statement in that same unit. The order of the table matters, because some steps build on
 * what earlier ones created. When the list is through, ensureOwnObjects adds the program's own
 * objects, and the result goes back in an UpgradeReport.
 */
#include "schema/Upgrade.h"

#include "db/UnitOfWork.h"
#include "schema/Catalogue.h"
#include "schema/Creation.h"
#include "schema/Schema.h"

namespace schema {

namespace {

// Selects the test that wouldRun makes before the statement. A new value needs a case there, since
// a kind without one ends at the final false and its steps would never be executed. The kind also
// governs the messages: an added column is announced, but a created index or table or a widened
// amount stays silent even if its step carries a text.
enum class Kind {
    AddColumn,    // when table.name has no such column
    CreateIndex,  // when no index of that name exists
    CreateTable,  // when no table of that name exists
    IndexOnTable, // an index on a table that may be absent: skipped with a message when it is
    // Repeatable because the change removes its own condition: after the ALTER the column is no
    // longer single precision.
    ToDouble,     // when table.name is stored in single precision
};

// One row of the list. The tests use only kind, table and name and never look into sql, so these
// must name exactly what the statement creates or alters. Firebird stores unquoted identifiers in
// upper case, which is why "ADD eabone" is checked as EABONE.
struct Step {
    Kind kind;
    // Not consulted for CreateIndex and CreateTable, which are tested by name alone.
    const char* table; // the table concerned
    const char* name;  // column, index or table name checked before the statement
    const char* sql;   // the statement, as earlier versions ran it
    const char* message = nullptr;
};

// The fixed list of the earlier versions, in their order and with their texts, except that the
// institution logo is added as a plain binary blob (Firebird 3 refuses sub-type 3) and the balance
// list's amounts are double precision. Each step first
// checks whether its column, index or table is already there, so that a second run changes nothing.
const Step kSteps[] = {
    {Kind::AddColumn, "TEMPSTOK", "KRITIK", "ALTER TABLE tempstok ADD KRITIK float ",
     "Tempstok alanına KRITIK adlı Yeni Alanı Eklenecektir."},
    {Kind::AddColumn, "STOKHAREKETLERI", "ACIKLAMA",
     "ALTER TABLE STOKHAREKETLERI ADD ACIKLAMA VARCHAR(200) CHARACTER SET WIN1254 COLLATE PXW_TURK",
     "Stokhareket alanına ACIKLAMA adlı Yeni Alanı Eklenecektir."},
    {Kind::AddColumn, "STOKHAREKETLERI", "GEL",
     "ALTER TABLE STOKHAREKETLERI ADD GEL VARCHAR(140) CHARACTER SET WIN1254 COLLATE PXW_TURK",
     "Stokhareket alanına GEL adlı Yeni Alanı Eklenecektir."},
    {Kind::AddColumn, "STOKHAREKETLERI", "TAKSIT",
     "ALTER TABLE STOKHAREKETLERI ADD TAKSIT VARCHAR(20) CHARACTER SET WIN1254 COLLATE PXW_TURK ",
     "Stokhareket alanına TAKSIT adlı Yeni Alanı Eklenecektir."},
    {Kind::AddColumn, "BORC", "RESIM",
     "ALTER TABLE BORC ADD RESIM BLOB SUB_TYPE 1 SEGMENT SIZE 1024 CHARACTER SET WIN1254 ",
     "Borç tablosuna RESIM adlı Yeni Alanı Eklenecektir."},
    {Kind::CreateIndex, "CARI", "CARIKODU", "CREATE INDEX CARIKODU  ON CARI (CARIKODU)"},
    {Kind::CreateIndex, "CARI", "UNVANI", "CREATE INDEX UNVANI ON CARI (UNVANI) "},
    {Kind::CreateIndex, "CARI", "ADI", "CREATE INDEX ADI ON CARI (ADI) "},
    {Kind::CreateIndex, "CARI", "SOYADI", "CREATE INDEX SOYADI ON CARI (SOYADI);  "},
    {Kind::CreateTable, "CARIDURUM", "CARIDURUM",
     "CREATE TABLE CARIDURUM (SIRA INTEGER, CARIKODU VARCHAR(40) CHARACTER SET WIN1254 COLLATE PXW_TURK, "
     "UNVANI VARCHAR(150) CHARACTER SET WIN1254 COLLATE PXW_TURK, AD VARCHAR(80) CHARACTER SET WIN1254 "
     "COLLATE PXW_TURK, SOYADI VARCHAR(80) CHARACTER SET WIN1254 COLLATE PXW_TURK, BORC DOUBLE PRECISION, "
     "ODENEN DOUBLE PRECISION, KALAN DOUBLE PRECISION)"},
    // Earlier versions made the balance list's amounts FLOAT, which keeps about seven digits.
    {Kind::ToDouble, "CARIDURUM", "BORC", "ALTER TABLE CARIDURUM ALTER BORC TYPE DOUBLE PRECISION"},
    {Kind::ToDouble, "CARIDURUM", "ODENEN", "ALTER TABLE CARIDURUM ALTER ODENEN TYPE DOUBLE PRECISION"},
    {Kind::ToDouble, "CARIDURUM", "KALAN", "ALTER TABLE CARIDURUM ALTER KALAN TYPE DOUBLE PRECISION"},
    {Kind::AddColumn, "TAHAKKUK", "ACIKLAMA",
     "ALTER TABLE TAHAKKUK ADD ACIKLAMA VARCHAR(120) CHARACTER SET WIN1254 COLLATE PXW_TURK ",
     "Tahakkuk alanına ACIKLAMA adlı Yeni Alanı Eklenecektir."},
    {Kind::AddColumn, "KART", "EABONE",
     "ALTER TABLE KART ADD eabone VARCHAR(80) CHARACTER SET WIN1254 COLLATE PXW_TURK ",
     "Daire Kayıta Elektrik Abone No adlı Yeni Alanı Eklenecektir."},
    {Kind::AddColumn, "KART", "SUABONE",
     "ALTER TABLE KART ADD suabone VARCHAR(80) CHARACTER SET WIN1254 COLLATE PXW_TURK ",
     "Daire Kayıta Su Abone No adlı Yeni Alanı Eklenecektir."},
    {Kind::AddColumn, "KART", "KIRAARTIS",
     "ALTER TABLE KART ADD KIRAARTIS VARCHAR(80) CHARACTER SET WIN1254 COLLATE PXW_TURK ",
     "Daire Kayıta Kira Artış adlı Yeni Alanı Eklenecektir."},
    {Kind::AddColumn, "DURUM", "BIRIM",
     "ALTER TABLE DURUM ADD BIRIM VARCHAR(20) CHARACTER SET WIN1254 COLLATE PXW_TURK ",
     "DURUM alanına PARABIRIMI adlı Yeni Alanı Eklenecektir."},
    {Kind::AddColumn, "TURTANIM", "HESAPKODU",
     "ALTER TABLE TURTANIM ADD HESAPKODU VARCHAR(40) CHARACTER SET WIN1254 COLLATE PXW_TURK ",
     "TURTANIM alanına HESAPKODU adlı Yeni Alanı Eklenecektir."},
    {Kind::AddColumn, "TURTANIM", "HESAPADI",
     "ALTER TABLE TURTANIM ADD HESAPADI VARCHAR(140) CHARACTER SET WIN1254 COLLATE PXW_TURK ",
     "TURTANIM alanına HESAPADI adlı Yeni Alanı Eklenecektir."},
    {Kind::AddColumn, "BANKAHAREKET", "PARABIRIMI",
     "ALTER TABLE BANKAHAREKET ADD PARABIRIMI VARCHAR(20) CHARACTER SET WIN1254 COLLATE PXW_TURK ",
     "Banka Hareketlerine Para Birimi adlı Yeni Alanı Eklenecektir."},
    {Kind::AddColumn, "KART", "KIRACIMESLEK",
     "ALTER TABLE KART ADD KIRACIMESLEK VARCHAR(30) CHARACTER SET WIN1254 COLLATE PXW_TURK ",
     "Daire Kayıta Kiracı Meslek adlı Yeni Alanı Eklenecektir."},
    {Kind::AddColumn, "KOOPERATIF", "LOGO",
     "ALTER TABLE KOOPERATIF ADD LOGO BLOB SUB_TYPE 0 SEGMENT SIZE 1024 ",
     "Kooperatife LOGO adlı Yeni Alanı Eklenecektir."},
    {Kind::AddColumn, "AILE", "RESIM", "ALTER TABLE AILE ADD RESIM BLOB SUB_TYPE 1 SEGMENT SIZE 1024 ",
     "Aile Tablosuna Resim adlı Yeni Alanı Eklenecektir."},
    {Kind::AddColumn, "KART", "KIRACIPLAKA1",
     "ALTER TABLE KART ADD KIRACIPLAKA1 VARCHAR(30) CHARACTER SET WIN1254 COLLATE PXW_TURK ",
     "Daire Kayıta Kiracı Plaka 1 adlı Yeni Alanı Eklenecektir."},
    {Kind::AddColumn, "KART", "WEBKULLANICI",
     "ALTER TABLE KART ADD WEBKULLANICI VARCHAR(80) CHARACTER SET WIN1254 COLLATE PXW_TURK ",
     "Daire Kayıta  Web Kullanıcı adlı Yeni Alanı Eklenecektir."},
    {Kind::AddColumn, "KART", "WEBPAROLA",
     "ALTER TABLE KART ADD WEBPAROLA VARCHAR(80) CHARACTER SET WIN1254 COLLATE PXW_TURK ",
     "Daire Kayıta web parola adlı Yeni Alanı Eklenecektir."},
    {Kind::AddColumn, "KART", "KIRACIPLAKA2",
     "ALTER TABLE KART ADD KIRACIPLAKA2 VARCHAR(30) CHARACTER SET WIN1254 COLLATE PXW_TURK ",
     "Daire Kayıta Kiracı Plaka 2 adlı Yeni Alanı Eklenecektir."},
    {Kind::AddColumn, "KART", "ARACPLAKASI",
     "ALTER TABLE KART ADD ARACPLAKASI VARCHAR(40) CHARACTER SET WIN1254 COLLATE PXW_TURK ",
     "Daire Kayıta Plaka 1 adlı Yeni Alanı Eklenecektir."},
    {Kind::AddColumn, "KART", "ARACPLAKASI2",
     "ALTER TABLE KART ADD ARACPLAKASI2 VARCHAR(40) CHARACTER SET WIN1254 COLLATE PXW_TURK ",
     "Daire Kayıta Plaka 2 adlı Yeni Alanı Eklenecektir."},
    {Kind::AddColumn, "KART", "KIRACICEPTEL",
     "ALTER TABLE KART ADD KIRACICEPTEL VARCHAR(30) CHARACTER SET WIN1254 COLLATE PXW_TURK ",
     "Daire Kayıta kiracı cep tel adlı Yeni Alanı Eklenecektir."},
    {Kind::AddColumn, "KART", "KIRACIISTEL",
     "ALTER TABLE KART ADD KIRACIISTEL VARCHAR(40) CHARACTER SET WIN1254 COLLATE PXW_TURK ",
     "Daire Kayıta kiracı iş tel adlı Yeni Alanı Eklenecektir."},
    {Kind::AddColumn, "KART", "KIRACIEVTEL",
     "ALTER TABLE KART ADD KIRACIEVTEL VARCHAR(40) CHARACTER SET WIN1254 COLLATE PXW_TURK ",
     "Daire Kayıta kiracı EV tel adlı Yeni Alanı Eklenecektir."},
    {Kind::AddColumn, "KART", "KIRACIEMAIL",
     "ALTER TABLE KART ADD KIRACIEMAIL VARCHAR(40) CHARACTER SET WIN1254 COLLATE PXW_TURK ",
     "Daire Kayıta kiracı E MAİL adlı Yeni Alanı Eklenecektir."},
    {Kind::CreateTable, "HESAPTANIM", "HESAPTANIM",
     " CREATE TABLE HESAPTANIM ( SIRA       INTEGER, HESAPKODU  VARCHAR(80) COLLATE PXW_TURK, HESAPADI   "
     "VARCHAR(140) COLLATE PXW_TURK, ACIKLAMA   VARCHAR(140) COLLATE PXW_TURK);"},
    {Kind::CreateIndex, "HESAPTANIM", "HESAPTANIM_KODU",
     " CREATE INDEX HESAPTANIM_KODU ON HESAPTANIM (HESAPKODU); "},
    {Kind::AddColumn, "AILE", "EMAIL",
     "ALTER TABLE AILE ADD EMAIL VARCHAR(40) CHARACTER SET WIN1254 COLLATE PXW_TURK ",
     "Aile Kayıta E MAİL adlı Yeni Alanı Eklenecektir."},
    {Kind::AddColumn, "AILE", "ISTEL",
     "ALTER TABLE AILE ADD ISTEL VARCHAR(40) CHARACTER SET WIN1254 COLLATE PXW_TURK ",
     "Aile Kayıta ISTEL adlı Yeni Alanı Eklenecektir."},
    {Kind::AddColumn, "AILE", "ACIKLAMA",
     "ALTER TABLE AILE ADD ACIKLAMA VARCHAR(140) CHARACTER SET WIN1254 COLLATE PXW_TURK ",
     "Aile Kayıta ACIKLAMA adlı Yeni Alanı Eklenecektir."},
    {Kind::AddColumn, "KART", "KIRACIADSOYAD",
     "ALTER TABLE KART ADD KIRACIADSOYAD VARCHAR(80) CHARACTER SET WIN1254 COLLATE PXW_TURK ",
     "Daire Kayıta kiracı AD SOYAD adlı Yeni Alanı Eklenecektir."},
    {Kind::AddColumn, "KART", "KIRACITCKIMLIK",
     "ALTER TABLE KART ADD KIRACITCKIMLIK VARCHAR(20) CHARACTER SET WIN1254 COLLATE PXW_TURK ",
     "Daire Kayıta kiracı TCKİMLİK adlı Yeni Alanı Eklenecektir."},
    {Kind::AddColumn, "BORC", "CARINO",
     "ALTER TABLE BORC ADD CARINO VARCHAR(20) CHARACTER SET WIN1254 COLLATE PXW_TURK ",
     "Borç tablosuna Carino adlı Yeni Alanı Eklenecektir."},
    {Kind::AddColumn, "TEMPALACAK", "MAKBUZNO",
     " ALTER TABLE TEMPALACAK ADD MAKBUZNO VARCHAR(40) CHARACTER SET WIN1254 COLLATE PXW_TURK ",
     "Daire Kayıta MAKBUZNO tel adlı Yeni Alanı Eklenecektir."},
    // This schema has no ISPROJE table; the index is made only in a file that does have one.
    {Kind::IndexOnTable, "ISPROJE", "ISPROJE_BLOK", "CREATE INDEX ISPROJE_BLOK  ON ISPROJE (BLOK,CARIKODU) ",
     "ISPROJE tablosu bu veritabanında bulunmadığından ISPROJE_BLOK indeksi oluşturulmadı, bu adım atlandı."},
};

// The literals are decoded as UTF-8 because the messages hold Turkish letters: ı takes two bytes,
// and a Latin-1 conversion would show it as two wrong characters.
QString text(const char* s) {
    return QString::fromUtf8(s);
}

// Whether the step would change the file, and whether it is skipped because its table is absent.
bool wouldRun(db::Work& w, const Step& step, bool& skipped) {
    const QString table = text(step.table), name = text(step.name);
    // Cleared on each call, since upgradePending passes the same variable for step after step and
    // only one case below sets it.
    skipped = false;
    switch (step.kind) {
    case Kind::AddColumn:
        return !hasColumn(w, table, name);
    case Kind::CreateIndex:
        // Index names are unique within a Firebird database, so the table is not part of the
        // question. An index of this name on another table counts as present too.
        return !hasIndex(w, name);
    case Kind::CreateTable:
        return !hasTable(w, name);
    case Kind::IndexOnTable:
        // Only the absent table counts as skipped. If the index already exists, the result is
        // false with skipped still false, so nothing is said; a file without the table gets the
        // message on every run.
        skipped = !hasTable(w, table);
        return !skipped && !hasIndex(w, name);
    case Kind::ToDouble:
        // A CARIDURUM made by the earlier step already has double amounts and is passed over; only
        // older FLOAT columns are altered. In FLOAT an amount of 1234567.89 is held as
        // 1234567.875, and widening the column does not bring lost digits back.
        return isSinglePrecision(w, table, name);
    }
    return false;
}

} // namespace

// Makes the same tests as the upgrade but executes no step. A step skipped for its absent table
// does not count as pending; otherwise a file without ISPROJE would be reported as out of date for
// ever.
db::Outcome upgradePending(QSqlDatabase db, bool& pending) {
    // Set before the unit so that it is defined even if the unit fails before its body starts.
    // False then proves nothing, so callers must look at the outcome first.
    pending = false;
    return db::runUnit(db, [&](db::Work& w) {
        pending = false;
        bool skipped = false;
        for (const Step& step : kSteps)
            if (wouldRun(w, step, skipped)) {
                // One missing object settles the answer, so the remaining steps are not queried.
                pending = true;
                return;
            }
    });
}

// After a failure the report still carries the messages given so far. Calling again is the way to
// resume: the finished steps test as done, and the run gets back to the one that failed.
UpgradeReport upgradeSchema(QSqlDatabase db, const std::function<void(const QString&)>& inform) {
    UpgradeReport report;
    // The message is recorded even when no callback was given; calling an empty std::function
    // would throw, hence the test.
    auto tell = [&](const QString& message) {
        report.messages << message;
        if (inform)
            inform(message);
    };
    // Prefers the server's wording and falls back to the outcome's general text when the server
    // gave none.
    auto fail = [&](const db::Outcome& o) {
        report.ok = false;
        report.error = o.serverError.isEmpty() ? o.error : o.serverError;
        return report;
    };

    for (const Step& step : kSteps) {
        const QString sql = text(step.sql);
        // Declared outside the unit because the messages are decided after it has ended, from what
        // its body found.
        bool ran = false, skipped = false;
        // With a unit per step, a new object is committed before a later step relies on it:
        // HESAPTANIM exists by the time its index is created. The test shares the unit with the
        // statement, so it sees what the steps before it left behind.
        const db::Outcome o = db::runUnit(db, [&](db::Work& w) {
            ran = wouldRun(w, step, skipped);
            if (ran)
                w.exec(sql);
        });
        // Must come before the message: ran is already true when the statement fails, and the user
        // would be told of a column that was not added.
        if (!o)
            return fail(o);
        // On a file without TEMPSTOK.KRITIK, ran is true and the text is told; on the next run
        // both flags are false and the step is silent.
        if (step.message && ((step.kind == Kind::AddColumn && ran) || skipped))
            tell(text(step.message));
    }

    // The program's own columns, tables, indexes and triggers, where an earlier version did not
    // create them: the same additions every open makes.
    QString own;
    // Reached only when every listed step went through. The text in own serves as both the general
    // and the server message, so fail reports it whichever one it picks.
    if (!ensureOwnObjects(db, &own))
        return fail({false, own, own});
    return report;
}

} // namespace schema
