/*
 * Checks that the rows tied to one customer can be found, written out as PDF and JSON, and
 * anonymised without touching anyone else. Most tests use seed, which sets customer 7 beside a
 * namesake, so that a match by name alone would show up as an extra or a damaged row. Two tests go
 * by personalTables() and the declared schema instead, so they follow the declarations as tables
 * change. Where a test opens a transaction on f.other() itself, it only reads in it and rolls it
 * back.
 */
#include "ConsentFixture.h"
#include "consent/PersonalData.h"
#include "schema/Schema.h"
#include "tests/reports/PdfText.h"
#include "tests/support/TestDatabase.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

using namespace consent;
using Kind = testsupport::RecordingMessages::Kind;

namespace {

const QByteArray kPhoto("BM\x01\x02\x03 fotoğraf baytları", 24);

// Customer 7 with personal values in many kinds of column, a namesake (8) with another phone and
// rows of both in every table that refers to a customer.
void seed(ConsentFixture& f) {
    // The photo is bound as a parameter because raw bytes cannot be put in the SQL text like the
    // other values.
    f.exec(QStringLiteral(
               "INSERT INTO KART (SIRA, CARIKODU, ADI, SOYADI, TCKIMLIKNO, EVCEP, EVTEL, ISTEL, EVADRESI, "
               "EVILCE, EVIL, E_MAIL, DOGUMTARIHI, KABULTARIHI, B1, L2, ANK1, ANK14, OZELNOT, "
               "LAZEROZGECMIS, RESIM, KOOPID, ISLEM, DEVIRTARIHI) VALUES (7, 7, 'SELİN', 'AKSOY', "
               "'12345678901', '5321234567', '3124441122', '3125550000', 'Gül Sok. 5/3', 'Çankaya', "
               "'Ankara', 'selin@example.com', '1990-04-12', '2015-06-20', 'Kalp Pili Yok', 'Tip 3', "
               "'True', 'Migren', 'Parfüme alerji', 'Bacak lazer isteği', ?, '7', 'NORMAL', "
               "'2024-01-10')"),
           {kPhoto});
    f.addCustomer(8, QStringLiteral("SELİN"), QStringLiteral("AKSOY"), QStringLiteral("5559998877"));
    // Customer 7 has two lines, 1500.5 + 400 = 1900.5; the 999 belongs to the namesake and must
    // stay out of 7's dump.
    f.addCharge(7, 1, QDate(2025, 1, 5), QStringLiteral("Bacak"), 1500.5);
    f.addCharge(7, 2, QDate(2025, 2, 5), QStringLiteral("Koltuk altı"), 400);
    f.addCharge(8, 3, QDate(2025, 2, 6), QStringLiteral("Yüz"), 999);
    const QString movement = QStringLiteral("INSERT INTO STOKHAREKETLERI (SIRA, KARTID, ISLEMTIPI, URUNAD, "
                                            "MIKTAR, TUTAR) VALUES (?, ?, ?, ?, 1, ?)");
    // KARTID is text in this table. Rows 1 and 2 both hold '7', but only the Çıkış row is a sale
    // to customer 7; on the Giriş row the number is that of a firm.
    f.exec(movement, {1, QStringLiteral("7"), QStringLiteral("Çıkış"), QStringLiteral("Güneş Kremi"), 250.0});
    f.exec(movement,
           {2, QStringLiteral("7"), QStringLiteral("Giriş"), QStringLiteral("Alış: firma 7"), 90.0});
    f.exec(movement, {3, QStringLiteral("8"), QStringLiteral("Çıkış"), QStringLiteral("Tonik"), 80.0});
    const QString appointment = QStringLiteral(
        "INSERT INTO RANDEVU (ID, CAPTION, LOCATION, MESSAGE, \"START\") VALUES (?, ?, ?, ?, ?)");
    const QDateTime at(QDate(2025, 3, 1), QTime(14, 0));
    // Appointments carry no card number here, so name and phone decide. For customer 7, row 1
    // matches on both and row 4 has the name and no number; row 2 has the namesake's phone and row
    // 3 another name, so neither of them counts.
    f.exec(appointment,
           {1, QStringLiteral("SELİN AKSOY"), QStringLiteral("5321234567"), QStringLiteral("3. seans"), at});
    f.exec(appointment,
           {2, QStringLiteral("SELİN AKSOY"), QStringLiteral("5559998877"), QStringLiteral("başkası"), at});
    f.exec(appointment,
           {3, QStringLiteral("ALİ KAYA"), QStringLiteral("5321234567"), QStringLiteral("başka ad"), at});
    f.exec(appointment, {4, QStringLiteral("SELİN AKSOY"), QString(), QStringLiteral("numarasız"), at});
    f.exec(QStringLiteral(
        "INSERT INTO TEMPSMS (SIRA, UYENO, AD, SOYAD, CEPTEL, SMS) VALUES (1, '7', 'SELİN', 'AKSOY', "
        "'5321234567', 'True')"));
    f.exec(
        QStringLiteral("INSERT INTO TEMPKART (SIRA, KARTID, AD, SOYAD, CEPTEL, RESIM) VALUES (1, 7, 'SELİN', "
                       "'AKSOY', '5321234567', ?)"),
        {kPhoto});
    // Three history rows: the SMS approval is followed by a refusal, so the latest SMS state is
    // Refused while both rows remain.
    f.setConsent(7, Channel::Sms, State::Approved, QStringLiteral("Islak imzalı form"));
    f.setConsent(7, Channel::Sms, State::Refused);
    f.setConsent(7, Channel::Health, State::Approved, QStringLiteral("Islak imzalı form"));
}

// These must be kept in step with seed: a personal text added there is looked for after the
// anonymisation only if it is listed here too.
QStringList personalValues() {
    return {QStringLiteral("SELİN"),
            QStringLiteral("AKSOY"),
            QStringLiteral("12345678901"),
            QStringLiteral("5321234567"),
            QStringLiteral("3124441122"),
            QStringLiteral("3125550000"),
            QStringLiteral("Gül Sok. 5/3"),
            QStringLiteral("Çankaya"),
            QStringLiteral("Ankara"),
            QStringLiteral("selin@example.com"),
            QStringLiteral("Kalp Pili Yok"),
            QStringLiteral("Tip 3"),
            QStringLiteral("Migren"),
            QStringLiteral("Parfüme alerji"),
            QStringLiteral("Bacak lazer isteği")};
}

} // namespace

class PersonalDataTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dumpHoldsEveryKindOfRow();
    void dumpFilesPdfAndJson();
    void anonymiseRefusedOnNo();
    void anonymiseLeavesNoPersonalValue();
    void everyTableAndColumnIsClassified();
    void anonymisationOverEveryPersonalColumn();
    void dumpUsesCaptionsAndOwnerOnlyFiles();
};

void PersonalDataTest::dumpHoldsEveryKindOfRow() {
    ConsentFixture f;
    seed(f);
    PersonalDataDump d;
    QVERIFY(readPersonalData(f.other(), 7, d));
    const auto count = [&](const char* key) { return d.section(QString::fromLatin1(key))->rows.size(); };
    QCOMPARE(count("KART"), 1);
    QCOMPARE(count("BORC"), 2);
    QCOMPARE(count("STOKHAREKETLERI"), 1); // the sale, not the purchase row with the same number
    QCOMPARE(count("RANDEVU"), 2);         // name and phone, or name with no number; not the namesake
    QCOMPARE(count("TEMPSMS"), 1);
    QCOMPARE(count("TEMPKART"), 1);
    QCOMPARE(count("LAV_IZIN"), 3);
    const DumpSection* appointments = d.section(QStringLiteral("RANDEVU"));
    // The column is looked up by name, so the check does not hang on the column order. The two
    // rows are appointments 1 and 4 of seed.
    const int note = int(appointments->columns.indexOf(QStringLiteral("MESSAGE")));
    QCOMPARE(appointments->rows[0].value(note).toString(), QStringLiteral("3. seans"));
    QCOMPARE(appointments->rows[1].value(note).toString(), QStringLiteral("numarasız"));
    QVERIFY(!readPersonalData(f.other(), 99, d)); // no such card
}

void PersonalDataTest::dumpFilesPdfAndJson() {
    ConsentFixture f;
    seed(f);
    const QString folder = testsupport::scratchDir() + QStringLiteral("/dump");
    QDir().mkpath(folder);
    QString pdf, json;
    // The two paths come back through the pointers, since the file names are made inside from the
    // customer number. The outcome tests as true on success and otherwise carries the error text
    // printed here.
    const db::Outcome o = writePersonalData(*f.dm, 7, folder, &pdf, &json);
    QVERIFY2(o, qPrintable(o.error));
    QCOMPARE(QFileInfo(pdf).fileName(), QStringLiteral("Kişisel Veri Dökümü 7.pdf"));

    QFile file(json);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QJsonParseError error;
    const QJsonObject root = QJsonDocument::fromJson(file.readAll(), &error).object();
    // A text that cannot be parsed gives an empty object, so without this check the failures below
    // would point at the values instead of the file.
    QCOMPARE(error.error, QJsonParseError::NoError);
    // The layout is tablolar, then table name, then an array with one object per row, keyed by the
    // raw column names.
    const QJsonObject tables = root.value(QStringLiteral("tablolar")).toObject();
    const QJsonObject card = tables.value(QStringLiteral("KART")).toArray().at(0).toObject();
    QCOMPARE(card.value(QStringLiteral("TCKIMLIKNO")).toString(), QStringLiteral("12345678901"));
    QCOMPARE(card.value(QStringLiteral("DOGUMTARIHI")).toString(), QStringLiteral("1990-04-12"));
    QCOMPARE(card.value(QStringLiteral("OZELNOT")).toString(), QStringLiteral("Parfüme alerji"));
    // A blob is written as an object with a base64 member, because JSON has no type for bytes.
    QCOMPARE(QByteArray::fromBase64(card.value(QStringLiteral("RESIM"))
                                        .toObject()
                                        .value(QStringLiteral("base64"))
                                        .toString()
                                        .toLatin1()),
             kPhoto);
    // value() gives Undefined for a missing key, and isNull() is false for that, so this proves
    // that an empty column is written as an explicit null.
    QVERIFY(card.value(QStringLiteral("EVEMAIL")).isNull());
    const QJsonArray lines = tables.value(QStringLiteral("BORC")).toArray();
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0).toObject().value(QStringLiteral("TUTAR")).toDouble(), 1500.5);
    QCOMPARE(tables.value(QStringLiteral("STOKHAREKETLERI"))
                 .toArray()
                 .at(0)
                 .toObject()
                 .value(QStringLiteral("URUNAD")),
             QJsonValue(QStringLiteral("Güneş Kremi")));
    QCOMPARE(tables.value(QStringLiteral("LAV_IZIN")).toArray().size(), 3);
    QCOMPARE(tables.value(QStringLiteral("RANDEVU")).toArray().size(), 2);

    const QString text = pdftest::text(pdf);
    for (const QString& part :
         {QStringLiteral("Kişisel Veri Dökümü"), QStringLiteral("IŞIL GÜZELLİK MERKEZİ"),
          QStringLiteral("SELİN AKSOY"), QStringLiteral("12345678901"),
          QStringLiteral("Hizmet ve Ödeme Satırları (2 kayıt)"), QStringLiteral("1.500,50"),
          QStringLiteral("Güneş Kremi"), QStringLiteral("Randevular (2 kayıt)"), QStringLiteral("3. seans"),
          QStringLiteral("SMS Çalışma Listesi (1 kayıt)"),
          QStringLiteral("İzin ve Açık Rıza Geçmişi (3 kayıt)"), QStringLiteral("Sağlık Verisi")})
        QVERIFY2(pdftest::has(text, part), qPrintable(part));
    QVERIFY(!pdftest::has(text, QStringLiteral("Tonik"))); // the namesake's sale
    QVERIFY(!pdftest::has(text, QStringLiteral("başkası")));
}

void PersonalDataTest::anonymiseRefusedOnNo() {
    ConsentFixture f;
    seed(f);
    f.messages.answerNext(false);
    QVERIFY(!anonymiseWithQuestion(*f.dm, 7));
    const QStringList questions = f.messages.texts(Kind::Question);
    QCOMPARE(questions.size(), 1);
    // The question gives the number as well as the name, as the name alone would fit customer 8
    // too.
    QVERIFY(questions.first().startsWith(QStringLiteral("SELİN AKSOY (Müşteri No 7)")));
    QCOMPARE(f.scalar(QStringLiteral("SELECT TCKIMLIKNO FROM KART WHERE SIRA = 7")).toString(),
             QStringLiteral("12345678901"));
    QCOMPARE(f.count(QStringLiteral("LAV_IZIN")), 3);
    QCOMPARE(f.count(QStringLiteral("TEMPKART")), 1);
}

void PersonalDataTest::anonymiseLeavesNoPersonalValue() {
    ConsentFixture f;
    seed(f);
    const double before = f.scalar(QStringLiteral("SELECT SUM(TUTAR) FROM BORC WHERE KARTID = 7")).toDouble();
    f.messages.answerNext(true);
    QVERIFY(anonymiseWithQuestion(*f.dm, 7));
    QCOMPARE(f.messages.last(), QStringLiteral("Müşterinin kişisel verileri anonimleştirildi."));

    // Every column of the card: no personal value is left, the kept columns keep theirs.
    QSqlDatabase db = f.other();
    QVERIFY(db.transaction());
    {
        // This block ends the query before the transaction is rolled back.
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("SELECT * FROM KART WHERE SIRA = 7")));
        QVERIFY(q.next());
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i) {
            const QString column = r.fieldName(i);
            const QVariant v = q.value(i);
            // The two name columns get fixed words and a column outside keptCardColumns() must be
            // null. The text search further down covers the kept columns as well, so one that
            // still holds a personal text fails too.
            if (column == QStringLiteral("ADI"))
                QCOMPARE(v.toString(), QStringLiteral("ANONİM"));
            else if (column == QStringLiteral("SOYADI"))
                QCOMPARE(v.toString(), QStringLiteral("MÜŞTERİ"));
            else if (!keptCardColumns().contains(column))
                QVERIFY2(v.isNull(), qPrintable(column));
            // A text blob comes back as bytes, so it is decoded before the search; contains() then
            // also finds a value inside a longer text.
            const QString text =
                v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
            for (const QString& personal : personalValues())
                QVERIFY2(!text.contains(personal), qPrintable(column + QStringLiteral(": ") + personal));
        }
        QCOMPARE(q.value(r.indexOf(QStringLiteral("CARIKODU"))).toInt(), 7);
        QCOMPARE(q.value(r.indexOf(QStringLiteral("KOOPID"))).toString(), QStringLiteral("7"));
    }
    db.rollback();
    // Financial lines and the consent history stay; the anonymisation is its own row.
    QCOMPARE(f.scalar(QStringLiteral("SELECT SUM(TUTAR) FROM BORC WHERE KARTID = 7")).toDouble(), before);
    QCOMPARE(f.count(QStringLiteral("BORC"), QStringLiteral("KARTID = 7")), 2);
    // Two rows here against one in the dump, because this count takes in the purchase row with the
    // same number.
    QCOMPARE(f.count(QStringLiteral("STOKHAREKETLERI"), QStringLiteral("KARTID = '7'")), 2);
    const QList<db::Row> log =
        f.rows(QStringLiteral("SELECT KANAL, DURUM, KULLANICI FROM LAV_IZIN WHERE KARTID = 7 ORDER BY SIRA"));
    QCOMPARE(log.size(), 4);
    QCOMPARE(log.last(), (db::Row{QStringLiteral("Kişisel Veriler"), QStringLiteral("Anonimleştirildi"),
                                  QStringLiteral("Deniz Yönetici")}));
    QList<Change> h;
    QVERIFY(history(f.other(), 7, h));
    // The added row has a channel of its own, so it does not alter the state of the SMS channel.
    QCOMPARE(currentState(h, Channel::Sms), State::Refused); // still what was allowed
    // The copies in the SMS work lists are gone; the namesake is untouched.
    QCOMPARE(f.count(QStringLiteral("TEMPKART")), 0);
    QCOMPARE(f.count(QStringLiteral("TEMPSMS")), 0);
    QCOMPARE(f.scalar(QStringLiteral("SELECT EVCEP FROM KART WHERE SIRA = 8")).toString(),
             QStringLiteral("5559998877"));
    // The dump now holds no personal value of the card.
    PersonalDataDump d;
    QVERIFY(readPersonalData(f.other(), 7, d));
    QCOMPARE(d.section(QStringLiteral("BORC"))->rows.size(), 2);
    // Appointments were found by name and number, and the card no longer has the old ones. The
    // section itself is still in the dump, only without rows.
    QCOMPARE(d.section(QStringLiteral("RANDEVU"))->rows.size(), 0);
}

// Every table of the schema is either one whose rows belong to a customer (with every one of its
// columns either emptied, marked or kept on purpose) or one that holds no customer's rows: a new
// table or column is not missed silently.
void PersonalDataTest::everyTableAndColumnIsClassified() {
    QSet<QString> personal, without;
    for (const PersonalTable& t : personalTables())
        personal.insert(t.table);
    for (const auto& [table, reason] : tablesWithoutCustomers()) {
        QVERIFY2(!reason.isEmpty(), qPrintable(table));
        without.insert(table);
    }
    // The != works as an exclusive or: a table in neither list fails, and so does one in both.
    for (const auto* list : {&schema::storedTables(), &schema::ownTables()})
        for (const schema::Table& t : *list)
            QVERIFY2(personal.contains(t.name) != without.contains(t.name),
                     qPrintable(t.name + QStringLiteral(": classify it once")));
    for (const PersonalTable& t : personalTables()) {
        const schema::Table* declared = schema::findTable(t.table);
        QVERIFY2(declared, qPrintable(t.table));
        QStringList named = t.emptied + t.kept;
        for (const auto& m : t.marked)
            named << m.first;
        // The check runs the other way too: a listed column that the schema does not have, such as
        // a renamed one, fails.
        for (const QString& c : named)
            QVERIFY2(declared->column(c), qPrintable(t.table + QLatin1Char('.') + c));
        if (t.table == QStringLiteral("KART") || t.rowsGo)
            continue; // the card keeps its list and empties the rest; work lists go whole
        // A count of 0 means that the column is not classified, 2 that it stands in two lists; a
        // new column therefore fails with its name until it is put in one of them.
        for (const schema::Column& c : declared->columns)
            QVERIFY2(named.count(c.name) == 1, qPrintable(t.table + QLatin1Char('.') + c.name +
                                                          QStringLiteral(": emptied, marked or kept")));
    }
}

namespace {
// A value of the column's type, told apart by the row it goes in.
QVariant valueFor(const schema::Column& c, int row) {
    switch (c.type) {
    case schema::Type::Integer:
    case schema::Type::SmallInt:
    case schema::Type::BigInt:
        // The row number goes into the value: 41 for customer 7's row and 42 for the namesake's.
        // It also serves as day and minute below, so it must stay a valid one, from 1 up.
        return 40 + row;
    case schema::Type::Double:
    case schema::Type::Float:
        return 12.5 + row;
    case schema::Type::Date:
        return QDate(2025, 3, row);
    case schema::Type::Time:
        return QTime(9, row);
    case schema::Type::Timestamp:
        return QDateTime(QDate(2025, 3, row), QTime(9, 30));
    case schema::Type::Varchar:
        // The digit comes first so that it survives the cut to the column's length: row 1 of a
        // column EVCEP gives 1EVCEP, or just 1 where the length is 1.
        return QStringLiteral("%1%2").arg(row).arg(c.name).left(c.length);
    case schema::Type::Blob:
    case schema::Type::TextBlob:
        return QByteArray("bayt ") + c.name.toLatin1();
    }
    return {};
}

QString shown(const QVariant& v) {
    return v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
}
} // namespace

// One row of customer 7 and one of a namesake (8, another phone and code) in every table whose rows
// belong to a customer, every column filled; after 7's anonymisation each column the table empties
// is empty, each it marks holds the marker, each it keeps holds what it held, and 8's row is as it was.
void PersonalDataTest::anonymisationOverEveryPersonalColumn() {
    ConsentFixture f;
    // The phone is written with a leading 0 and blanks; the rows below use +90 (532) 123-45-67.
    // Both come down to 5321234567, so the match has to go by the digits.
    f.exec(QStringLiteral(
        "INSERT INTO KART (SIRA, CARIKODU, ADI, SOYADI, EVCEP) VALUES (7, 7, 'SELİN', 'AKSOY', "
        "'0532 123 45 67')"));
    f.exec(QStringLiteral(
        "INSERT INTO KART (SIRA, CARIKODU, ADI, SOYADI, EVCEP) VALUES (8, 8, 'SELİN', 'AKSOY', "
        "'5559998877')"));
    struct Filled {
        // Points into personalTables() after the loop that took the address, so that list must
        // outlive the test.
        const PersonalTable* table;
        int row; // 1: customer 7, 2: customer 8
        QHash<QString, QVariant> values;
    };
    QList<Filled> filled;
    for (const PersonalTable& t : personalTables()) {
        if (t.table == QStringLiteral("KART") || t.table == QStringLiteral("LAV_IZIN"))
            continue; // the card is checked column by column above; the consent rows stay
        const schema::Table* declared = schema::findTable(t.table);
        for (int row = 1; row <= 2; ++row) {
            const int customer = row == 1 ? 7 : 8;
            Filled r{&t, row, {}};
            // Each column is filled first and the linking columns are overwritten after that; the
            // other way round the filler would wipe out the link.
            for (const schema::Column& c : declared->columns)
                r.values.insert(c.name, valueFor(c, row));
            using L = PersonalTable::Link;
            // On both cards SIRA equals CARIKODU, so 7 or 8 serves as card number and as customer
            // code alike; the link kind only decides between number and text.
            if (t.link == L::CardNumber)
                r.values[t.column] = customer;
            if (t.link == L::CardNumberText || t.link == L::CustomerCode || t.link == L::CodeOrNameAndMobile)
                r.values[t.column] = QString::number(customer);
            if (!t.nameColumn.isEmpty()) {
                // Both rows get the same name on purpose: it must not be enough to claim the
                // namesake's row.
                r.values[t.nameColumn] = QStringLiteral("SELİN AKSOY");
                // The same number as the card's, written another way.
                r.values[t.mobileColumn] =
                    row == 1 ? QStringLiteral("+90 (532) 123-45-67") : QStringLiteral("5559998877");
            }
            // Some tables count only the rows with a given value in one column; without it
            // customer 7's row would be passed over.
            if (!t.onlyColumn.isEmpty())
                r.values[t.onlyColumn] = t.onlyValue;
            QStringList names, marks;
            db::Params params;
            // A QHash has no fixed order, but names, marks and values are added in the same pass
            // and so stay lined up.
            for (auto it = r.values.cbegin(); it != r.values.cend(); ++it) {
                names << QLatin1Char('"') + it.key() + QLatin1Char('"');
                marks << QStringLiteral("?");
                params << it.value();
            }
            f.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(t.table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                   params);
            filled << r;
        }
    }
    f.messages.answerNext(true);
    QVERIFY(anonymiseWithQuestion(*f.dm, 7));

    for (const Filled& r : filled) {
        const PersonalTable& t = *r.table;
        // The row as it is now, found by its filled key column (unique per row) or, for rows that go, by all.
        QString key;
        // The first of the three that the table has is taken. For rows that stay it must be a
        // column that is not emptied, otherwise the row could not be found again; an integer key
        // filled by valueFor is 41 or 42.
        for (const char* k : {"ID", "SIRAKOD", "SIRA"})
            if (key.isEmpty() && schema::findTable(t.table)->column(QString::fromLatin1(k)))
                key = QString::fromLatin1(k);
        QSqlDatabase db = f.other();
        QVERIFY(db.transaction());
        QSqlQuery q(db);
        QVERIFY(q.prepare(QStringLiteral("SELECT * FROM %1 WHERE \"%2\" = ?").arg(t.table, key)));
        q.addBindValue(r.values.value(key));
        QVERIFY(q.exec());
        const bool found = q.next();
        const QString where = QStringLiteral("%1 row %2").arg(t.table).arg(r.row);
        if (t.rowsGo) {
            // True for row 2 only. The rollback comes before continue because the next pass opens
            // its own transaction.
            QCOMPARE(found, r.row == 2); // the customer's rows went, the namesake's stay
            db.rollback();
            continue;
        }
        QVERIFY2(found, qPrintable(where));
        const QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i) {
            const QString column = rec.fieldName(i);
            const QVariant now = q.value(i);
            const QString what = where + QLatin1Char(' ') + column;
            QString marker;
            for (const auto& m : t.marked)
                if (m.first == column)
                    marker = m.second;
            // The first two cases are for customer 7 alone. What is left, 7's kept columns and
            // each filled column of the namesake, must be non-null and begin with the first five
            // characters put in, which lets a value come back longer than it went in.
            if (r.row == 1 && t.emptied.contains(column))
                QVERIFY2(now.isNull(), qPrintable(what + QStringLiteral(" = ") + shown(now)));
            else if (r.row == 1 && !marker.isEmpty())
                QVERIFY2(now.toString() == marker, qPrintable(what));
            else if (r.values.contains(column))
                QVERIFY2(shown(now).startsWith(shown(r.values.value(column)).left(5)) && !now.isNull(),
                         qPrintable(what + QStringLiteral(" changed: ") + shown(now)));
        }
        db.rollback();
    }
}

// The printed dump names each value by its screen caption, and both files are the owner's alone.
void PersonalDataTest::dumpUsesCaptionsAndOwnerOnlyFiles() {
    ConsentFixture f;
    seed(f);
    f.exec(QStringLiteral(
        "UPDATE KART SET BELGE4 = 'Öğretmen', OZEL_KODU3 = 'ALTIN', B1 = 'Evet' WHERE SIRA = 7"));
    PersonalDataDump d;
    QVERIFY(readPersonalData(f.other(), 7, d));
    const Document doc = dumpDocument(d, Centre{QStringLiteral("Merkez"), {}, {}});
    // insert() replaces an earlier value, so a caption that comes up more than once keeps the last
    // one.
    QHash<QString, QString> fields;
    for (const Block& b : doc.blocks)
        if (b.kind == Block::Kind::Field)
            fields.insert(b.text, b.value);
    QCOMPARE(fields.value(QStringLiteral("Cep Tel")), QStringLiteral("5321234567"));
    QCOMPARE(fields.value(QStringLiteral("Mesleği")), QStringLiteral("Öğretmen"));
    QCOMPARE(fields.value(QStringLiteral("Üyelik Tipi")), QStringLiteral("ALTIN"));
    QCOMPARE(fields.value(QStringLiteral("TC Kimlik No")), QStringLiteral("12345678901"));
    QCOMPARE(fields.value(QStringLiteral("Ön Görüşme Yanıtı (B1)")), QStringLiteral("Evet"));
    QCOMPARE(fields.value(QStringLiteral("Açıklama ve Detaylar")).isNull(), true); // the lines hold no note
    for (const char* raw : {"EVCEP", "BELGE4", "OZEL_KODU3", "TCKIMLIKNO", "ODEMEAD"})
        QVERIFY2(!fields.contains(QString::fromLatin1(raw)), raw);

    const QString folder = testsupport::scratchDir() + QStringLiteral("/dump-perm");
    QDir().mkpath(folder);
    QString pdf, json;
    QVERIFY(writePersonalData(*f.dm, 7, folder, &pdf, &json));
    // Owner read and write must be all there is, 0600 in Unix terms. The User bits speak of
    // whoever runs the test and are masked out first.
    for (const QString& path : {pdf, json})
        QCOMPARE(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser),
                 QFile::ReadOwner | QFile::WriteOwner);
    const QString text = pdftest::text(pdf);
    QVERIFY(pdftest::has(text, QStringLiteral("Cep Tel")));
    QVERIFY(!pdftest::has(text, QStringLiteral("EVCEP")));
}

QTEST_MAIN(PersonalDataTest)
#include "tst_personaldata.moc"
