/*
 * Checks the two operations on a customer's personal data: the dump into PDF and JSON, and the
 * anonymisation after a question. Every test starts from seed(), which gives customer 7 rows in
 * each table concerned and places near matches beside them, so both a missed row and a wrongly
 * taken one show up. The expected counts in all tests depend on those rows, so a change in seed()
 * has to be followed through the whole file. After anonymising, the personal values must be gone
 * while money and consent history stay.
 */
#include "ConsentFixture.h"
#include "consent/PersonalData.h"
#include "tests/reports/PdfText.h"
#include "tests/support/TestDatabase.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlRecord>
#include <QtTest>

using namespace consent;
using Kind = testsupport::RecordingMessages::Kind;

namespace {

// Stored in RESIM of both KART and TEMPKART; the JSON dump must give back the same bytes after
// base64 decoding.
const QByteArray kPhoto("BM\x01\x02\x03 fotoğraf baytları", 24);

// Customer 7 with personal values in many kinds of column, a namesake (8) with another phone and
// rows of both in every table that refers to a customer.
void seed(ConsentFixture& f) {
    // Written as plain SQL to reach many columns at once; only the photo is bound as a parameter.
    // CARIKODU and KOOPID are among the columns that must keep their value when the card is
    // anonymised.
    f.exec(QStringLiteral(
               "INSERT INTO KART (SIRA, CARIKODU, ADI, SOYADI, TCKIMLIKNO, EVCEP, EVTEL, ISTEL, EVADRESI, "
               "EVILCE, EVIL, E_MAIL, DOGUMTARIHI, KABULTARIHI, B1, L2, ANK1, ANK14, OZELNOT, "
               "LAZEROZGECMIS, RESIM, KOOPID, ISLEM, DEVIRTARIHI) VALUES (7, 7, 'SELİN', 'AKSOY', "
               "'12345678901', '5321234567', '3124441122', '3125550000', 'Gül Sok. 5/3', 'Çankaya', "
               "'Ankara', 'selin@example.com', '1990-04-12', '2015-06-20', 'Kalp Pili Yok', 'Tip 3', "
               "'True', 'Migren', 'Parfüme alerji', 'Bacak lazer isteği', ?, '7', 'NORMAL', "
               "'2024-01-10')"),
           {kPhoto});
    // Same name and surname as customer 7, so a search by name alone would mix the two.
    f.addCustomer(8, QStringLiteral("SELİN"), QStringLiteral("AKSOY"), QStringLiteral("5559998877"));
    // The charges of customer 7 add up to 1500.5 + 400 = 1900.5, the sum that must be unchanged
    // after anonymising. The 999 belongs to customer 8.
    f.addCharge(7, 1, QDate(2025, 1, 5), QStringLiteral("Bacak"), 1500.5);
    f.addCharge(7, 2, QDate(2025, 2, 5), QStringLiteral("Koltuk altı"), 400);
    f.addCharge(8, 3, QDate(2025, 2, 6), QStringLiteral("Yüz"), 999);
    // KARTID is bound as text here, which is why the later count compares it with '7' in quotes.
    const QString movement = QStringLiteral("INSERT INTO STOKHAREKETLERI (SIRA, KARTID, ISLEMTIPI, URUNAD, "
                                            "MIKTAR, TUTAR) VALUES (?, ?, ?, ?, 1, ?)");
    f.exec(movement, {1, QStringLiteral("7"), QStringLiteral("Çıkış"), QStringLiteral("Güneş Kremi"), 250.0});
    // Also carries number 7, but on a "Giriş" row the number belongs to a firm. ISLEMTIPI is what
    // tells it from the sale above, and the dump must skip it.
    f.exec(movement,
           {2, QStringLiteral("7"), QStringLiteral("Giriş"), QStringLiteral("Alış: firma 7"), 90.0});
    f.exec(movement, {3, QStringLiteral("8"), QStringLiteral("Çıkış"), QStringLiteral("Tonik"), 80.0});
    // The appointments are given no customer number. They can be tied to a card only through the
    // name in CAPTION and the phone in LOCATION.
    const QString appointment = QStringLiteral(
        "INSERT INTO RANDEVU (ID, CAPTION, LOCATION, MESSAGE, \"START\") VALUES (?, ?, ?, ?, ?)");
    const QDateTime at(QDate(2025, 3, 1), QTime(14, 0));
    // The four appointments cover the combinations: name and phone both match, name with another
    // phone, phone with another name, and name without a phone. Only the first and the last belong
    // to customer 7.
    f.exec(appointment,
           {1, QStringLiteral("SELİN AKSOY"), QStringLiteral("5321234567"), QStringLiteral("3. seans"), at});
    f.exec(appointment,
           {2, QStringLiteral("SELİN AKSOY"), QStringLiteral("5559998877"), QStringLiteral("başkası"), at});
    f.exec(appointment,
           {3, QStringLiteral("ALİ KAYA"), QStringLiteral("5321234567"), QStringLiteral("başka ad"), at});
    f.exec(appointment, {4, QStringLiteral("SELİN AKSOY"), QString(), QStringLiteral("numarasız"), at});
    // The two SMS work lists hold their own copies of name and phone, so clearing the card alone
    // would leave personal data behind.
    f.exec(QStringLiteral(
        "INSERT INTO TEMPSMS (SIRA, UYENO, AD, SOYAD, CEPTEL, SMS) VALUES (1, '7', 'SELİN', 'AKSOY', "
        "'5321234567', 'True')"));
    f.exec(
        QStringLiteral("INSERT INTO TEMPKART (SIRA, KARTID, AD, SOYAD, CEPTEL, RESIM) VALUES (1, 7, 'SELİN', "
                       "'AKSOY', '5321234567', ?)"),
        {kPhoto});
    // Three changes in all, with SMS approved and then refused. The order matters: the current SMS
    // state must still read as refused after anonymising.
    f.setConsent(7, Channel::Sms, State::Approved, QStringLiteral("Islak imzalı form"));
    f.setConsent(7, Channel::Sms, State::Refused);
    f.setConsent(7, Channel::Health, State::Approved, QStringLiteral("Islak imzalı form"));
}

// Must repeat the texts of customer 7 in seed() exactly, since they are searched for as parts of
// each card column. The dates, the photo and the 'True' flag are not listed; for them there is
// only the check that columns outside keptCardColumns() are null.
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
};

void PersonalDataTest::dumpHoldsEveryKindOfRow() {
    ConsentFixture f;
    seed(f);
    PersonalDataDump d;
    QVERIFY(readPersonalData(f.other(), 7, d));
    // Uses the result of section() without a check, so each key must name a table that the dump
    // contains.
    const auto count = [&](const char* key) { return d.section(QString::fromLatin1(key))->rows.size(); };
    QCOMPARE(count("KART"), 1);
    QCOMPARE(count("BORC"), 2);
    QCOMPARE(count("STOKHAREKETLERI"), 1); // the sale, not the purchase row with the same number
    QCOMPARE(count("RANDEVU"), 2);         // name and phone, or name with no number; not the namesake
    QCOMPARE(count("TEMPSMS"), 1);
    QCOMPARE(count("TEMPKART"), 1);
    QCOMPARE(count("LAV_IZIN"), 3);
    // Last used before d is handed to readPersonalData() again at the end of this test.
    const DumpSection* appointments = d.section(QStringLiteral("RANDEVU"));
    // Rows hold bare values in column order, so the position is looked up by name and does not
    // depend on the order of the table's columns.
    const int note = int(appointments->columns.indexOf(QStringLiteral("MESSAGE")));
    QCOMPARE(appointments->rows[0].value(note).toString(), QStringLiteral("3. seans"));
    QCOMPARE(appointments->rows[1].value(note).toString(), QStringLiteral("numarasız"));
    QVERIFY(!readPersonalData(f.other(), 99, d)); // no such card
}

// Both files come from one call and are checked against the same seed: the JSON for exact values
// and types, the PDF for what a reader sees.
void PersonalDataTest::dumpFilesPdfAndJson() {
    ConsentFixture f;
    seed(f);
    const QString folder = testsupport::scratchDir() + QStringLiteral("/dump");
    QDir().mkpath(folder);
    QString pdf, json;
    // The paths come back through the two pointers, so the test opens exactly the files that were
    // written.
    const db::Outcome o = writePersonalData(*f.dm, 7, folder, &pdf, &json);
    QVERIFY2(o, qPrintable(o.error));
    QCOMPARE(QFileInfo(pdf).fileName(), QStringLiteral("Kişisel Veri Dökümü 7.pdf"));

    QFile file(json);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QJsonParseError error;
    // On a parse error object() is simply empty, so the error is compared first; otherwise the
    // failure would look like missing tables.
    const QJsonObject root = QJsonDocument::fromJson(file.readAll(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    // The JSON is laid out as "tablolar", then the table name, then an array with one object per
    // row, keyed by column name.
    const QJsonObject tables = root.value(QStringLiteral("tablolar")).toObject();
    const QJsonObject card = tables.value(QStringLiteral("KART")).toArray().at(0).toObject();
    QCOMPARE(card.value(QStringLiteral("TCKIMLIKNO")).toString(), QStringLiteral("12345678901"));
    QCOMPARE(card.value(QStringLiteral("DOGUMTARIHI")).toString(), QStringLiteral("1990-04-12"));
    QCOMPARE(card.value(QStringLiteral("OZELNOT")).toString(), QStringLiteral("Parfüme alerji"));
    // Binary columns are written as an object with a "base64" member, not as a plain string.
    QCOMPARE(QByteArray::fromBase64(card.value(QStringLiteral("RESIM"))
                                        .toObject()
                                        .value(QStringLiteral("base64"))
                                        .toString()
                                        .toLatin1()),
             kPhoto);
    // A missing key would give an undefined value, for which isNull() is false. This therefore
    // checks that an empty column is written out as null and not dropped.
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
    // The headings carry the row counts, which must agree with the JSON: 2 charges, 2
    // appointments, 3 consent changes.
    for (const QString& part :
         {QStringLiteral("Kişisel Veri Dökümü"), QStringLiteral("IŞIL GÜZELLİK MERKEZİ"),
          QStringLiteral("SELİN AKSOY"), QStringLiteral("12345678901"),
          QStringLiteral("Hizmet ve Ödeme Satırları (2 kayıt)"), QStringLiteral("1.500,50"),
          QStringLiteral("Güneş Kremi"), QStringLiteral("Randevular (2 kayıt)"), QStringLiteral("3. seans"),
          QStringLiteral("SMS Çalışma Listesi (1 kayıt)"),
          QStringLiteral("İzin ve Açık Rıza Geçmişi (3 kayıt)"), QStringLiteral("Sağlık Verisi")})
        QVERIFY2(pdftest::has(text, part), qPrintable(part));
    // The absence checks are meaningful because both texts were seeded, on rows that do not belong
    // to customer 7.
    QVERIFY(!pdftest::has(text, QStringLiteral("Tonik"))); // the namesake's sale
    QVERIFY(!pdftest::has(text, QStringLiteral("başkası")));
}

// Answering no must leave everything as it was, so the test looks at the card, the consent log and
// one of the work lists.
void PersonalDataTest::anonymiseRefusedOnNo() {
    ConsentFixture f;
    seed(f);
    f.messages.answerNext(false);
    QVERIFY(!anonymiseWithQuestion(*f.dm, 7));
    const QStringList questions = f.messages.texts(Kind::Question);
    QCOMPARE(questions.size(), 1);
    // The question names the customer and the number, so the user can see whose data is about to
    // go.
    QVERIFY(questions.first().startsWith(QStringLiteral("SELİN AKSOY (Müşteri No 7)")));
    QCOMPARE(f.scalar(QStringLiteral("SELECT TCKIMLIKNO FROM KART WHERE SIRA = 7")).toString(),
             QStringLiteral("12345678901"));
    // Still the three seeded changes; a refused anonymisation writes no log row.
    QCOMPARE(f.count(QStringLiteral("LAV_IZIN")), 3);
    QCOMPARE(f.count(QStringLiteral("TEMPKART")), 1);
}

void PersonalDataTest::anonymiseLeavesNoPersonalValue() {
    ConsentFixture f;
    seed(f);
    // Read before the change so that the later comparison does not repeat a number from seed().
    const double before = f.scalar(QStringLiteral("SELECT SUM(TUTAR) FROM BORC WHERE KARTID = 7")).toDouble();
    f.messages.answerNext(true);
    QVERIFY(anonymiseWithQuestion(*f.dm, 7));
    QCOMPARE(f.messages.last(), QStringLiteral("Müşterinin kişisel verileri anonimleştirildi."));

    // Every column of the card: no personal value is left, the kept columns keep theirs.
    QSqlDatabase db = f.other();
    // The card is read by hand and not through the fixture's helpers, because the column names are
    // needed as well as the values.
    QVERIFY(db.transaction());
    {
        // The inner block destroys the query before the rollback, so no open result is left on the
        // transaction.
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("SELECT * FROM KART WHERE SIRA = 7")));
        QVERIFY(q.next());
        const QSqlRecord r = q.record();
        // Goes over whatever columns SELECT * returns, so a column added to KART is covered
        // without a change here: if the seeded card still has a value in it, the test fails until
        // the column is cleared or listed in keptCardColumns().
        for (int i = 0; i < r.count(); ++i) {
            const QString column = r.fieldName(i);
            const QVariant v = q.value(i);
            if (column == QStringLiteral("ADI"))
                QCOMPARE(v.toString(), QStringLiteral("ANONİM"));
            else if (column == QStringLiteral("SOYADI"))
                QCOMPARE(v.toString(), QStringLiteral("MÜŞTERİ"));
            else if (!keptCardColumns().contains(column))
                QVERIFY2(v.isNull(), qPrintable(column));
            // Bytes are decoded as UTF-8 so that text inside a binary column is searched too. The
            // search also runs over the kept columns, which the null check skips.
            const QString text =
                v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
            for (const QString& personal : personalValues())
                QVERIFY2(!text.contains(personal), qPrintable(column + QStringLiteral(": ") + personal));
        }
        // The numbers that identify the card survive, so the rows that refer to customer 7 still
        // lead to it.
        QCOMPARE(q.value(r.indexOf(QStringLiteral("CARIKODU"))).toInt(), 7);
        QCOMPARE(q.value(r.indexOf(QStringLiteral("KOOPID"))).toString(), QStringLiteral("7"));
    }
    // Nothing was written, so the rollback only ends the transaction.
    db.rollback();
    // Financial lines and the consent history stay; the anonymisation is its own row.
    QCOMPARE(f.scalar(QStringLiteral("SELECT SUM(TUTAR) FROM BORC WHERE KARTID = 7")).toDouble(), before);
    QCOMPARE(f.count(QStringLiteral("BORC"), QStringLiteral("KARTID = 7")), 2);
    // Both the sale and the purchase row with number 7 remain; stock movements are not touched.
    QCOMPARE(f.count(QStringLiteral("STOKHAREKETLERI"), QStringLiteral("KARTID = '7'")), 2);
    const QList<db::Row> log =
        f.rows(QStringLiteral("SELECT KANAL, DURUM, KULLANICI FROM LAV_IZIN WHERE KARTID = 7 ORDER BY SIRA"));
    // The three seeded changes plus one for the anonymisation, which is stored last and under the
    // name of the user who confirmed it.
    QCOMPARE(log.size(), 4);
    QCOMPARE(log.last(), (db::Row{QStringLiteral("Kişisel Veriler"), QStringLiteral("Anonimleştirildi"),
                                  QStringLiteral("Deniz Yönetici")}));
    QList<Change> h;
    // The history must still be readable with the extra row in it, and that row must not count as
    // a change of the SMS state.
    QVERIFY(history(f.other(), 7, h));
    QCOMPARE(currentState(h, Channel::Sms), State::Refused); // still what was allowed
    // The copies in the SMS work lists are gone; the namesake is untouched.
    QCOMPARE(f.count(QStringLiteral("TEMPKART")), 0);
    QCOMPARE(f.count(QStringLiteral("TEMPSMS")), 0);
    QCOMPARE(f.scalar(QStringLiteral("SELECT EVCEP FROM KART WHERE SIRA = 8")).toString(),
             QStringLiteral("5559998877"));
    // The dump now holds no personal value of the card.
    PersonalDataDump d;
    // Succeeds because the card row itself is kept, only emptied; for a number without a card the
    // same call returns false.
    QVERIFY(readPersonalData(f.other(), 7, d));
    QCOMPARE(d.section(QStringLiteral("BORC"))->rows.size(), 2);
    // The section is still there although it has no rows, which is why section() can be used
    // without a check.
    QCOMPARE(d.section(QStringLiteral("RANDEVU"))->rows.size(), 0);
}

// The moc file has to be included after this because the test class with Q_OBJECT is declared in
// this .cpp.
QTEST_MAIN(PersonalDataTest)
#include "tst_personaldata.moc"
