/*
 * Collects one customer's rows from the tables that can hold them, writes them out as a JSON file
 * and a PDF, and on request erases the personal values among them. Both jobs walk the same list,
 * personalTables, and turn each entry into a bound WHERE condition with rowsOf, so changing an
 * entry changes the dump and the anonymisation together. Either job reads the customer's card
 * first, because some tables can be matched only by name, mobile or customer code. The
 * anonymisation works inside one unit of work: tables first, then the change trail, then its own
 * row in the consent history.
 */
#include "consent/PersonalData.h"

#include "audit/HistoryLines.h"
#include "audit/TrailStore.h"
#include "consent/ConsentStore.h"
#include "db/DbError.h"
#include "schema/Schema.h"
#include "session/Tdm.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSaveFile>
#include <QSqlRecord>

namespace consent {

namespace {

// Fills the section with whatever columns the live table has. The table, condition and order are
// pasted into the SQL as written, so they must come from code; customer values travel in params,
// in the order of the placeholders. Rows are appended without clearing, so the section must arrive
// with none.
void readSection(db::Work& w, DumpSection& s, const QString& where, const db::Params& params,
                 const QString& order = {}) {
    QSqlQuery q =
        w.exec(QStringLiteral("SELECT * FROM %1 WHERE %2%3")
                   .arg(s.table, where, order.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + order),
               params);
    // The column names are taken from the executed query, so a condition that matches no row still
    // gives the section its columns.
    const QSqlRecord rec = q.record();
    s.columns.clear();
    for (int i = 0; i < rec.count(); ++i)
        s.columns << rec.fieldName(i);
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < rec.count(); ++i)
            row << q.value(i);
        s.rows << row;
    }
}

// The declared schema decides whether bytes are text or binary. A table or column the schema does
// not know counts as binary, so its bytes are never decoded as UTF-8.
bool isTextBlob(const QString& table, const QString& column) {
    const schema::Table* t = schema::findTable(table);
    const schema::Column* c = t ? t->column(column) : nullptr;
    return c && c->type == schema::Type::TextBlob;
}

// Null stays a JSON null, so a reader can tell an empty field from a column that does not exist.
// Dates and times are written in ISO form, numbers as JSON numbers, and every type without a case
// of its own as its string form.
QJsonValue jsonValue(const QString& table, const QString& column, const QVariant& v) {
    if (v.isNull())
        return QJsonValue::Null;
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return v.toDateTime().toString(Qt::ISODate);
    case QMetaType::QTime:
        return v.toTime().toString(Qt::ISODate);
    case QMetaType::QByteArray:
        if (isTextBlob(table, column))
            return QString::fromUtf8(v.toByteArray());
        // Binary content is wrapped in an object so that it cannot be mistaken for ordinary text:
        // the bytes 01 02 03 become {"base64": "AQID"}.
        return QJsonObject{{QStringLiteral("base64"), QString::fromLatin1(v.toByteArray().toBase64())}};
    case QMetaType::Double:
    case QMetaType::Float:
        return v.toDouble();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return v.toLongLong();
    default:
        return v.toString();
    }
}

// The form for the PDF, meant for reading rather than for loading back: strings are trimmed, dates
// are written day first and binary content is only described. An empty result tells dumpDocument
// to leave the field out.
QString printedValue(const QString& table, const QString& column, const QVariant& v) {
    if (v.isNull())
        return {};
    // The trail's old and new values, a line per column rather than as stored.
    if (table == QLatin1String("LAV_ISLEM_GECMISI") && column == QLatin1String("DEGERLER"))
        return audit::readableColumns(v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray())
                                                                          : v.toString());
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    case QMetaType::QByteArray:
        if (isTextBlob(table, column))
            return QString::fromUtf8(v.toByteArray()).trimmed();
        // Only the size is printed, with a pointer to the JSON file that carries the bytes; an
        // empty blob gives no text and so no line.
        return v.toByteArray().isEmpty()
                   ? QString()
                   : QStringLiteral("(ikili veri, %1 bayt; JSON dosyasında base64 olarak)")
                         .arg(v.toByteArray().size());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        // A whole number is printed without decimals or grouping, anything else with two decimals
        // in Turkish form: 1250.0 gives "1250" and 1250.5 gives "1.250,50".
        return d == double(qint64(d)) ? QString::number(qint64(d)) : tr.toString(d, 'f', 2);
    }
    default:
        return v.toString().trimmed();
    }
}

} // namespace

namespace {
// Splits at blanks and reads the text as Latin-1, so it suits only plain column names. A name that
// contains a blank has to be listed on its own, as the DURUM entry does.
QStringList words(const char* text) {
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}
} // namespace

// Written into appointments, and also compared with a customer's fullName() in rowsOf to recognise
// a card that is already anonymised. The comparison holds only while both join first and last name
// in the same way.
QString anonymousName() {
    return anonymousFirstName() + QLatin1Char(' ') + anonymousLastName();
}

// The one place that says which tables hold a customer's rows and what happens to each column. The
// order of the entries is the order of the sections in the PDF. For tables other than KART,
// emptied and marked drive the UPDATE, while kept is what the trail is judged by: a column in none
// of the lists keeps its value in the row, yet its old and new values in the trail are blanked.
const QList<PersonalTable>& personalTables() {
    using L = PersonalTable::Link;
    // Built once, on the first call, and shared by later ones. The designated initialisers must
    // follow the order in which PersonalTable declares its fields, or the code does not compile.
    static const QList<PersonalTable> tables = [] {
        QList<PersonalTable> t;
        // The card: keptCardColumns() stay, every other column of the live table is emptied.
        t.append({.table = QStringLiteral("KART"),
                  .caption = QStringLiteral("Müşteri Kartı"),
                  .link = L::CardNumber,
                  .column = QStringLiteral("SIRA"),
                  .kept = keptCardColumns()});
        // D1 to D43 are generated instead of typed out and join the emptied columns of BORC below.
        QStringList diet;
        for (int i = 1; i <= 43; ++i)
            diet << QStringLiteral("D%1").arg(i);
        // The amounts, dates and payment columns stay so that the accounts still add up, while the
        // descriptions, the health answers and the measurements go. The name copied into each line
        // is replaced by the marker instead of being emptied.
        t.append(
            {.table = QStringLiteral("BORC"),
             .caption = QStringLiteral("Hizmet ve Ödeme Satırları"),
             .column = QStringLiteral("KARTID"),
             .emptied =
                 words("ACIKLAMA CILTTIPI TUYOG TUYRENK TUYCINS DAHAONCE LAZERCINCI LAZERBOLGE "
                       "UYGULAYANMERKEZ HERHANGIALERJI DEV KALP RAHATSIZLIKLARI HORMON TESTSONUCU V1 V2 V3 "
                       "V4 V5 V6 V7 V8 OT1 OT2 OT3 OT4 OT5 OT6 OT7 OT8 OT9 KILO KAS YAG SU GOGUS MIDE BEL "
                       "KARIN KALCA ABACAK UBACAK BALDIR KOL TOPLAM CILTFORMU CILTOZZELLIGI UYGULANANISLEM "
                       "BIOGORUSME BIOSONUC RESIM") +
                 diet,
             .marked = {{QStringLiteral("ADI"), anonymousFirstName()},
                        {QStringLiteral("SOYADI"), anonymousLastName()}},
             .kept = words(
                 "SIRA TUTAR OZELKOD EVRAKNO VADETAR ISLEMTAR ISLEMTUR KARTID TUR ODEDI BANKNO PARABIRIMI "
                 "GRUP "
                 "ORAN ODEMETURU KOOPID GENELTOPLAM ODEMEAD KULLANICI CARINO ODEMETIPI TSEANS HIZMETTUR KDV "
                 "ISKONTO FIYATI GSEANS PERSONEL ISLEMTIPI CIHAZ DURUMU SONUC BELIRTILERI ILACADI O1 O2 O3 "
                 "O4 O5 O6 O7 O8 UYENO UYESIRA PUAN SURE ODEME BOLGELER MAY KUR BORCTUTAR KALANTUTAR"),
             .order = QStringLiteral("ISLEMTAR, SIRA")});
        // KARTID is matched as text here, so rowsOf binds the number as a string. Only rows whose
        // ISLEMTIPI is "Çıkış" count as the customer's; rows of another kind with the same KARTID
        // are neither dumped nor changed.
        t.append(
            {.table = QStringLiteral("STOKHAREKETLERI"),
             .caption = QStringLiteral("Ürün Satışları"),
             .link = L::CardNumberText,
             .column = QStringLiteral("KARTID"),
             .onlyColumn = QStringLiteral("ISLEMTIPI"),
             .onlyValue = QStringLiteral("Çıkış"),
             .emptied = words("CINSI ACIKLAMA"),
             .kept = words("SIRA KARTID ISLEMAD ISLEMTIPI URUNKODU URUNAD MARKA MODEL SERINO BARKODU URUNID "
                           "ODEMESEKLI MAKBUZNO DURUMU FIYATI BIRIMI KDV ISKONTO KUR TUTAR TARIHI MIKTAR "
                           "ISLEMNO ISLEMTURU TAKSIT GEL"),
             .order = QStringLiteral("SIRA")});
        // Appointments are matched by the name in CAPTION and the mobile in LOCATION, not by a
        // card number. Anonymising overwrites both, so these rows cannot be found again from the
        // customer afterwards. The order text goes into the SQL untouched and therefore brings its
        // own quotes around START.
        t.append({.table = QStringLiteral("RANDEVU"),
                  .caption = QStringLiteral("Randevular"),
                  .link = L::NameAndMobile,
                  .nameColumn = QStringLiteral("CAPTION"),
                  .mobileColumn = QStringLiteral("LOCATION"),
                  .emptied = words("LOCATION MESSAGE"),
                  .marked = {{QStringLiteral("CAPTION"), anonymousName()}},
                  .kept = words(
                      "ID PARENTID TYPE START FINISH OPTIONS RECURRENCEINDEX RECURRENCEINFO RESOURCEID "
                      "REMINDERDATE REMINDERMINUTES STATE LABELCOLOR ACTUALSTART ACTUALFINISH SYNCIDFIELD "
                      "UYGULAYAN SEANS ISLEMDURUM SENAS"),
                  .order = QStringLiteral("\"START\", ID")});
        t.append({.table = QStringLiteral("TAHAKKUK"),
                  .caption = QStringLiteral("Taksitler"),
                  .column = QStringLiteral("KARTID"),
                  .emptied = words("ACIKLAMA"),
                  .kept = words(
                      "SIRAKOD KARTID TAHAKKUKTARIH ISLEMTARIHI ODEMETURU ISLEMADI TUTAR ISLEMTUR PARABIRIMI "
                      "MAKBUZNO ODEMEAD AY GENELTUTAR RENGI BORC ODENEN KALAN FAIZ KULLANICI ODEMETIPI"),
                  .order = QStringLiteral("SIRAKOD")});
        // The list is written out because "TAHAKKUK TARIHI" contains a blank that words() would
        // split into two names. Nothing is emptied or marked, so anonymise leaves the rows of this
        // table as they are.
        t.append(
            {.table = QStringLiteral("DURUM"),
             .caption = QStringLiteral("Hesap Durumu"),
             .column = QStringLiteral("KARTID"),
             .kept = {QStringLiteral("SIRA"), QStringLiteral("KARTID"), QStringLiteral("TAHAKKUK TARIHI"),
                      QStringLiteral("BORC"), QStringLiteral("ALACAK"), QStringLiteral("FAIZ"),
                      QStringLiteral("TOPLAM"), QStringLiteral("BIRIM")},
             .order = QStringLiteral("SIRA")});
        t.append({.table = QStringLiteral("ODEME"),
                  .caption = QStringLiteral("Ödemeler"),
                  .column = QStringLiteral("KARTID"),
                  .emptied = words("ACIKLAMA"),
                  .kept = words(
                      "SIRA TUTAR OZELKOD EVRAKNO VADETAR ISLEMTAR ISLEMTUR KARTID TUR ODEDI BANKNO "
                      "PARABIRIMI ODEMETURU DEKONTNO GRUPKOD KOOPID MAKBUZNO ORAN ODEMETARIHI GENELTOPLAM "
                      "OTUTARI BANKHESAP ODEMEAD KULLANICI"),
                  .order = QStringLiteral("SIRA")});
        t.append(
            {.table = QStringLiteral("TEMPALACAK"),
             .caption = QStringLiteral("Alacak Çalışma Listesi"),
             .column = QStringLiteral("KARTID"),
             .emptied = words("ACIKLAMA"),
             .kept = words("SIRA TUTAR OZELKOD EVRAKNO VADETAR ISLEMTAR ISLEMTUR KARTID TUR ODEDI BANKNO "
                           "PARABIRIMI ORTAKNO DEKONTNO ODEMETURU MAKBUZNO"),
             .order = QStringLiteral("SIRA")});
        t.append(
            {.table = QStringLiteral("BANKAHAREKET"),
             .caption = QStringLiteral("Banka Hareketleri"),
             .column = QStringLiteral("KARTID"),
             .emptied = words("ADSOYAD ACIKLAMA"),
             .kept = words("SIRA BANKANO DEKONT ODETAR BORCTUTAR ISLEMTIPI ALACAKTUTAR KARTID PARABIRIMI"),
             .order = QStringLiteral("SIRA")});
        t.append({.table = QStringLiteral("BESLENME"),
                  .caption = QStringLiteral("Diyet Menüleri"),
                  .column = QStringLiteral("KARTID"),
                  .emptied = words("ACIKLAMA CINSIYET SABAH SABAHARA OGLE OGLEARA AKSAM AKSAMARA"),
                  .kept = words("SIRA KARTID TARIH HAZIRLAYANKISI KALORISI MENUAD"),
                  .order = QStringLiteral("SIRA")});
        // Calls are linked by the customer code, not the card number. CARIKODU is among the
        // columns kept on the card, so these rows can still be found after the anonymisation.
        t.append({.table = QStringLiteral("ISLEM"),
                  .caption = QStringLiteral("Telefon Görüşmeleri"),
                  .link = L::CustomerCode,
                  .column = QStringLiteral("UYEKOD"),
                  .emptied = words("UNVANI ADI SOYADI TEL FAX MAIL ADRES IL KONU ACIKLAMA GORUSULENKISI"),
                  .kept = words(
                      "SIRAKOD TARIH ISLEMTIPI ISLEMAD KURUMKOD KURUMAD ILGILIKISIKOD ILGILIKISIAD CINSI "
                      "KARGONO KARGOAD ICINDEKILER IRSALIYENO FISNO TUR1 TUR2 UCRET VERGINO VERGIDAIRESI "
                      "BANKANO BANKAAD GIDISTARIHI DONUSTARIHI SEYAHATFIRMASI IZINGEREKCE IZINTEL IZINADRES "
                      "AVANSTIPI AVANSODEMETIPI UYEKOD GIZLILIK EVRAKTURU GELISSAAT CIKISSAAT"),
                  .order = QStringLiteral("TARIH, SIRAKOD")});
        // A working list whose rows are deleted whole, so no column lists are needed. With no kept
        // columns, anything the trail holds about this table is blanked too. A row belongs to the
        // customer by code, or by name and mobile when the code does not match.
        t.append({.table = QStringLiteral("TEMPSMS"),
                  .caption = QStringLiteral("SMS Çalışma Listesi"),
                  .link = L::CodeOrNameAndMobile,
                  .column = QStringLiteral("UYENO"),
                  .nameColumn = QStringLiteral("AD"),
                  .mobileColumn = QStringLiteral("CEPTEL"),
                  .rowsGo = true,
                  .order = QStringLiteral("SIRA")});
        t.append({.table = QStringLiteral("TEMPKART"),
                  .caption = QStringLiteral("Doğum Günü ve Yıl Dönümü Listesi"),
                  .column = QStringLiteral("KARTID"),
                  .rowsGo = true,
                  .order = QStringLiteral("SIRA")});
        // The messages sent: the customer's by card, or to the customer's mobile. Anonymised, a
        // message keeps its state, dates and the gateway's number, not the person.
        t.append({.table = QStringLiteral("LAV_SMS"),
                  .caption = QStringLiteral("Gönderilen Mesajlar"),
                  .link = L::CardNumber,
                  .column = QStringLiteral("KARTID"),
                  .mobileColumn = QStringLiteral("NUMARA"),
                  .emptied = words("AD NUMARA METIN CEVAP HATA"),
                  .kept = words(
                      "GONDERIM SIRA KAYNAK KARTID RANDEVUID RANDEVUGUNU DURUM DENEME SONRAKI GECERLILIK "
                      "GONDERICI ALINDI BITTI REFERANS RAPOR RAPORTARIHI YENIDEN"),
                  .order = QStringLiteral("GONDERIM, SIRA")});
        // A mobileColumn without a nameColumn makes rowsOf match the number as well as the card,
        // as for LAV_SMS above. Once NUMARA and the card's mobile are emptied, only the card
        // number still leads to these rows.
        t.append({.table = QStringLiteral("LAV_SMS_CEVAP"),
                  .caption = QStringLiteral("Mesajların Gönderim Kayıtları"),
                  .link = L::CardNumber,
                  .column = QStringLiteral("KARTID"),
                  .mobileColumn = QStringLiteral("NUMARA"),
                  .emptied = words("NUMARA CEVAP HATA"),
                  .kept = words("GONDERIM SIRA DENEME TARIH TUR SONUC GONDERICI KARTID"),
                  .order = QStringLiteral("GONDERIM, SIRA, TARIH")});
        // The consent history is the evidence of what the customer allowed: it stays whole.
        t.append({.table = QStringLiteral("LAV_IZIN"),
                  .caption = QStringLiteral("İzin ve Açık Rıza Geçmişi"),
                  .column = QStringLiteral("KARTID"),
                  .kept = words("SIRA KARTID KANAL DURUM TARIH KAYNAK KULLANICI FORMSURUM ACIKLAMA"),
                  .order = QStringLiteral("SIRA")});
        // Who changed or read the customer's rows, and when: the rows stay. The personal values
        // among the old and new ones in DEGERLER are blanked by the anonymisation, column by
        // column, so that the change and its amounts remain.
        t.append({.table = QStringLiteral("LAV_ISLEM_GECMISI"),
                  .caption = QStringLiteral("İşlem Geçmişi"),
                  .column = QStringLiteral("KARTID"),
                  .kept = words("SIRA ZAMAN ISLEM TABLO ANAHTAR KARTID KULLANICI PERSONELID ISTASYON KOOPID "
                                "SAYFA SATIR DEGERLER METIN"),
                  .order = QStringLiteral("SIRA")});
        return t;
    }();
    return tables;
}

// Pairs each table with the reason it is left out of personalTables. The dump and the
// anonymisation do not read this list, so moving a table here takes its rows out of both. In the
// trail such a table has no kept columns, and its values in the customer's entries are marked for
// blanking.
const QList<std::pair<QString, QString>>& tablesWithoutCustomers() {
    static const QList<std::pair<QString, QString>> tables = [] {
        const QString definitions = QStringLiteral("definitions of the centre, no customer's rows");
        const QString firms = QStringLiteral("firms and their accounts, not customers");
        const QString stock = QStringLiteral("products and stock vouchers, no customer named");
        QList<std::pair<QString, QString>> t;
        for (const char* name : {"KOOPERATIF", "KURAGRUPTANIM", "GRUPTANIM", "TURTANIM", "HIZMETGRUPTANIM",
                                 "TANIMLAR", "DEPOTANIM", "GIDERGRUPTANIM", "GELIRGRUPTANIM", "HESAPTANIM",
                                 "SMSCONNECT", "BANKA", "SABLON", "KISIDETAY"})
            t.append({QString::fromLatin1(name), definitions});
        for (const char* name : {"PERSONEL", "DOKTORTANIM"})
            t.append({QString::fromLatin1(name), QStringLiteral("users and staff, not customers")});
        for (const char* name : {"CARI", "CARIKART", "CARIDURUM", "CARIGRUP"})
            t.append({QString::fromLatin1(name), firms});
        for (const char* name : {"STOKKART", "STOKFISLERI", "STOKHAREKET", "TEMPSTOK", "TUKETIMMALZEME"})
            t.append({QString::fromLatin1(name), stock});
        t.append({QStringLiteral("AILE"),
                  QStringLiteral("no screen writes it and its rows carry no customer's key")});
        for (const char* name : {"LAV_NUMARA", "LAV_KOOP_GIZLI", "LAV_MASA_ANAHTAR", "LAV_GIZLI"})
            t.append({QString::fromLatin1(name),
                      QStringLiteral("the program's own numbers and sealed passwords")});
        t.append({QStringLiteral("LAV_YEDEK"),
                  QStringLiteral("the log of the backups: files, moments and row counts")});
        t.append({QStringLiteral("LAV_RANDEVU_KILIT"),
                  QStringLiteral("one row per practitioner being booked, no customer named")});
        t.append(
            {QStringLiteral("LAV_SMS_GONDERIM"),
             QStringLiteral("one row per sending pass: the screen, the user and the account, no customer")});
        t.append({QStringLiteral("LAV_SMS_GONDERICI"),
                  QStringLiteral("the programs that send, by workstation and process, no customer")});
        t.append({QStringLiteral("LAV_SMS_HATIRLATMA"),
                  QStringLiteral("appointment numbers and days already reminded, no customer named")});
        return t;
    }();
    return tables;
}

namespace {

// The digits of a phone number, its last ten: the form every way of writing it shares.
QString lastTenDigits(const QString& phone) {
    // Only the digits 0 to 9 count; digits of other scripts are dropped. "0 (555) 123 45 67" gives
    // 05551234567 and "+90 555 123 45 67" gives 905551234567, and both end up as 5551234567. A
    // number with fewer than ten digits comes back short, which callers have to allow for.
    QString digits;
    for (const QChar c : phone)
        if (c.isDigit() && c.unicode() < 0x80)
            digits += c;
    return digits.right(10);
}

// The SQL side of lastTenDigits: nests one REPLACE per sign around the column, so that a stored
// number can be compared by its last ten characters. Unlike the C++ version it removes only the
// listed signs, so a letter in the column remains and keeps the number from matching.
QString digitsOf(const QString& column) {
    QString sql = column;
    for (const char* sign : {" ", "-", ".", "/", "(", ")", "+"})
        sql = QStringLiteral("REPLACE(%1, '%2', '')").arg(sql, QString::fromLatin1(sign));
    return sql;
}

// The values must stand in the order of the question marks in sql. Whoever joins two conditions,
// or puts a SET list in front, has to join the params in the same order.
struct Condition {
    QString sql;
    db::Params params;
};

// The rows of the table that belong to the customer, as a condition written in code with every
// value bound. None (false) when the customer has nothing the link needs (no code, no name).
std::optional<Condition> rowsOf(const PersonalTable& t, int customer, const CustomerInfo& c) {
    using L = PersonalTable::Link;
    // An anonymised card names nobody: no row is found by its name any more.
    const bool named = !c.fullName().isEmpty() && c.fullName() != anonymousName();
    // The name must be equal, and the mobile can only rule a row out: it is compared when both the
    // card and the row have one, and a missing number on either side lets the name decide. The
    // name is first cut to 120 characters for RANDEVU and 30 otherwise, so a longer name still
    // matches a copy stored at that length.
    const auto nameAndMobile = [&](const PersonalTable& p) -> Condition {
        const qsizetype length = p.table == QLatin1String("RANDEVU") ? 120 : 30;
        const QString mobile = lastTenDigits(c.mobile);
        // The mobile is bound twice, once to ask whether it is empty and once to compare. The CAST
        // gives the first placeholder a type wide enough for ten digits, since an empty literal
        // offers none. The outer brackets let callers add AND or OR safely around the whole
        // condition.
        return {
            QStringLiteral(
                "(%1 = ? AND (CAST(? AS VARCHAR(10)) = '' OR COALESCE(%2, '') = '' OR RIGHT(%3, 10) = ?))")
                .arg(p.nameColumn, p.mobileColumn, digitsOf(p.mobileColumn)),
            {c.fullName().left(length), mobile, mobile}};
    };
    Condition out;
    switch (t.link) {
    case L::CardNumber:
        // The card's own key is bound as a double, the card number in other tables as an integer.
        out = {QStringLiteral("%1 = ?").arg(t.column),
               {t.table == QLatin1String("KART") ? QVariant(double(customer)) : QVariant(customer)}};
        // The messages sent: also the ones to the customer's mobile that name no card.
        if (!t.mobileColumn.isEmpty() && t.nameColumn.isEmpty())
            if (const QString mobile = lastTenDigits(c.mobile); mobile.size() == 10)
                out = {QStringLiteral("(%1 = ? OR %2 = ?)").arg(t.column, t.mobileColumn),
                       {customer, mobile}};
        break;
    case L::CardNumberText:
        out = {QStringLiteral("%1 = ?").arg(t.column), {QString::number(customer)}};
        break;
    case L::CustomerCode:
        // Without a code there is nothing to match on, so the table is passed over instead of
        // being searched for an empty code.
        if (c.code.isEmpty())
            return std::nullopt;
        out = {QStringLiteral("%1 = ?").arg(t.column), {c.code}};
        break;
    case L::NameAndMobile:
        if (!named)
            return std::nullopt;
        out = nameAndMobile(t);
        break;
    case L::CodeOrNameAndMobile: {
        if (!named && c.code.isEmpty())
            return std::nullopt;
        // A customer with a code but no usable name is matched by the code alone; "1 = 0" keeps
        // the shape of the OR without adding a row or a value.
        const Condition byName = named ? nameAndMobile(t) : Condition{QStringLiteral("1 = 0"), {}};
        out = {QStringLiteral("(%1 = ? OR %2)").arg(t.column, byName.sql),
               db::Params{c.code} + byName.params};
        break;
    }
    }
    // Narrows what the link found. The AND applies to the whole link because every condition above
    // that contains an OR is already in brackets, and its value goes last, like its placeholder.
    if (!t.onlyColumn.isEmpty()) {
        out.sql += QStringLiteral(" AND %1 = ?").arg(t.onlyColumn);
        out.params << t.onlyValue;
    }
    return out;
}

// Quoting lets reserved words and names with blanks be used as columns. A quote inside a name is
// doubled, so A"B becomes "A""B". Quoted names are case-sensitive in Firebird, so the spelling
// must be the one in the system tables.
QString quotedName(const QString& column) {
    QString q = column;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// The live table's columns: older files lack some of the declared ones.
QStringList liveColumns(db::Work& w, const QString& table) {
    // The system table pads its names with blanks; without TRIM the comparisons with the column
    // lists would fail. The names come back in the order of the columns in the table.
    QStringList out;
    for (const db::Row& f :
         w.rows(QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE "
                               "RDB$RELATION_NAME = ? ORDER BY RDB$FIELD_POSITION"),
                {table}))
        out << f.value(0).toString();
    return out;
}

} // namespace

// The pointer leads into sections and is valid only until that list changes; it is null when no
// section has the key.
const DumpSection* PersonalDataDump::section(const QString& key) const {
    for (const DumpSection& s : sections)
        if (s.key == key)
            return &s;
    return nullptr;
}

QString dumpTitle() {
    return QStringLiteral("Kişisel Veri Dökümü");
}

// The card is read before the unit because its name, mobile and code are needed to build the
// conditions. The sections are then read in one unit. They are appended directly to out, so after
// a failure it may hold only some of them and must not be used.
db::Outcome readPersonalData(QSqlDatabase db, int customer, PersonalDataDump& out) {
    out = {};
    db::Outcome o = readCustomer(db, customer, out.customer);
    if (!o)
        return o;
    out.at = QDateTime::currentDateTime();
    o = db::runUnit(db, [&](db::Work& w) {
        out.sections.clear(); // a retried unit starts again from empty sections
        for (const PersonalTable& t : personalTables()) {
            DumpSection s{t.table, t.caption, t.table, {}, {}};
            const std::optional<Condition> c = rowsOf(t, customer, out.customer);
            // A table the customer cannot be linked to is still queried, with a condition that is
            // never true, so the dump shows it with its columns and no records instead of leaving
            // it out.
            readSection(w, s, c ? c->sql : QStringLiteral("1 = 0"), c ? c->params : db::Params{}, t.order);
            out.sections.append(s);
        }
    });
    return o;
}

// Each table becomes an array under its key, empty when there are no rows. QJsonObject sorts its
// keys, so tables and columns appear alphabetically in the file; only the rows inside an array
// keep the order they were read in.
QByteArray dumpJson(const PersonalDataDump& dump) {
    QJsonObject root;
    root.insert(QStringLiteral("baslik"), dumpTitle());
    root.insert(QStringLiteral("musteriNo"), dump.customer.sira);
    root.insert(QStringLiteral("olusturma"), dump.at.toString(Qt::ISODate));
    root.insert(
        QStringLiteral("not"),
        QStringLiteral(
            "Müşteriye gönderilen SMS'ler, Sms sunucularının cevaplarıyla birlikte dökümdedir (LAV_SMS, "
            "LAV_SMS_CEVAP), müşterinin yer aldığı SMS çalışma listeleri de (TEMPSMS, TEMPKART). "
            "Program gönderilen e-postaların ayrı bir kaydını tutmaz."));
    QJsonObject tables;
    for (const DumpSection& s : dump.sections) {
        QJsonArray rows;
        for (const QVariantList& r : s.rows) {
            QJsonObject o;
            for (int i = 0; i < s.columns.size(); ++i)
                o.insert(s.columns[i], jsonValue(s.table, s.columns[i], r.value(i)));
            rows.append(o);
        }
        tables.insert(s.key, rows);
    }
    root.insert(QStringLiteral("tablolar"), tables);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// Lays the same sections out for printing, in the order of personalTables. Empty fields are
// skipped here but stay as nulls in the JSON, which is what the opening paragraph tells the
// reader.
Document dumpDocument(const PersonalDataDump& dump, const Centre& centre) {
    Document d;
    d.title = dumpTitle();
    d.institutionTitle = centre.title;
    d.institutionLines = {centre.address};
    d.footer =
        QStringLiteral("%1 · Müşteri No %2 · %3")
            .arg(dumpTitle(), dump.customer.code, dump.at.toString(QStringLiteral("dd.MM.yyyy HH:mm")));
    // The three values are filled in by one arg call, so a percent sign followed by a digit in a
    // customer's name is not taken for another placeholder.
    d.paragraph(
        QStringLiteral("%1 (Müşteri No %2) hakkında veritabanında kayıtlı bütün bilgiler, %3 tarihi "
                       "itibarıyla aşağıdadır. Boş alanlar yazdırılmamıştır; aynı bilgiler eksiksiz olarak "
                       "JSON dosyasında da verilmiştir. Müşteriye gönderilen SMS'ler \"Gönderilen Mesajlar\" "
                       "başlığı altındadır; program gönderilen e-postaların ayrı bir kaydını tutmaz.")
            .arg(dump.customer.fullName(), dump.customer.code,
                 dump.at.toString(QStringLiteral("dd.MM.yyyy HH:mm"))));
    for (const DumpSection& s : dump.sections) {
        d.heading(QStringLiteral("%1 (%2 kayıt)").arg(s.caption).arg(s.rows.size()));
        if (s.rows.isEmpty())
            d.paragraph(QStringLiteral("Kayıt yok."));
        for (int r = 0; r < s.rows.size(); ++r) {
            // The rows are numbered only when there are several; a single record follows its
            // heading directly.
            if (s.rows.size() > 1)
                d.paragraph(QStringLiteral("— %1. kayıt").arg(r + 1));
            for (int i = 0; i < s.columns.size(); ++i) {
                const QString v = printedValue(s.table, s.columns[i], s.rows[r].value(i));
                if (!v.isEmpty())
                    d.field(dumpCaption(s.table, s.columns[i]), v);
            }
        }
    }
    return d;
}

// Leaves either both files or neither: the JSON is written first and removed again if the PDF
// fails. The two paths differ only in their extension, and a second dump of the same customer into
// the same folder replaces the first. pdf and json may be null and are set only on success.
db::Outcome writePersonalData(Tdm& dm, int customer, const QString& folder, QString* pdf, QString* json) {
    PersonalDataDump dump;
    db::Outcome o = readPersonalData(dm.database(), customer, dump);
    if (!o)
        return o;
    const QString base = QDir(folder).filePath(QStringLiteral("%1 %2").arg(dumpTitle(), dump.customer.code));
    const QString pdfPath = base + QStringLiteral(".pdf"), jsonPath = base + QStringLiteral(".json");
    // QSaveFile writes to a temporary file and puts it in place on commit, so a write that fails
    // halfway leaves no truncated dump under the final name.
    QSaveFile file(jsonPath);
    QString error;
    // Everything the centre holds about a person: for the owner's eyes only, before a byte is written.
    if (!file.open(QIODevice::WriteOnly) ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        file.write(dumpJson(dump)) < 0 || !file.commit()) {
        o.ok = false;
        o.error = QStringLiteral("Döküm dosyası yazılamadı: %1").arg(jsonPath);
        return o;
    }
    if (!writeDocumentPdf(dumpDocument(dump, Centre::fromInstitution(dm.IBKOOP())), pdfPath, &error)) {
        QFile::remove(jsonPath);
        o.ok = false;
        o.error = error;
        return o;
    }
    if (pdf)
        *pdf = pdfPath;
    if (json)
        *json = jsonPath;
    return o;
}

// For the card the rule is turned round: a live column not named here is emptied, so a column
// added to KART later is erased unless it is listed. SIRA and CARIKODU must stay, since the other
// tables refer to the customer by them.
QStringList keptCardColumns() {
    return {QStringLiteral("SIRA"),        QStringLiteral("CARIKODU"),    QStringLiteral("KOOPID"),
            QStringLiteral("ISLEM"),       QStringLiteral("GRUBU"),       QStringLiteral("OZEL_KODU3"),
            QStringLiteral("DEVIRTARIHI"), QStringLiteral("IPTALTARIHI"), QStringLiteral("YAPIALANI")};
}

// Part of the marker that rowsOf recognises. If the text changed, cards anonymised before would
// count as named again, and a search by that name could match the appointments of every customer
// who carries the old marker.
QString anonymousFirstName() {
    return QStringLiteral("ANONİM");
}

QString anonymousLastName() {
    return QStringLiteral("MÜŞTERİ");
}

// Runs inside the caller's unit, so that a failure in any table can undo the whole. The customer
// is read once, before the loop: the card is the first table to be overwritten, and the later
// conditions still need the old name and mobile.
void anonymise(db::Work& work, int customer, const QString& user) {
    // The name and the mobile are read first: the copies in the appointments are found by them.
    CustomerInfo c;
    // The failed outcome is thrown on with its server error and fault, so the caller's unit sees
    // the original cause and nothing is changed for a customer who could not be read.
    if (const db::Outcome o = readCustomer(work.database(), customer, c); !o)
        throw db::DbFailure(o.error, o.serverError, o.fault);
    for (const PersonalTable& t : personalTables()) {
        const std::optional<Condition> rows = rowsOf(t, customer, c);
        if (!rows)
            continue;
        if (t.rowsGo) {
            work.exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(t.table, rows->sql), rows->params);
            continue;
        }
        // Naming a column that the file lacks would make the whole UPDATE fail, so the columns to
        // set are checked against the live table.
        const QStringList live = liveColumns(work, t.table);
        const bool card = t.table == QLatin1String("KART");
        QStringList sets;
        db::Params params;
        for (const auto& [column, marker] : t.marked)
            if (live.contains(column)) {
                // For an appointment this leads to CAPTION = ? with LOCATION and MESSAGE set to
                // NULL, and the values are bound as marker, name, mobile, mobile: those of SET
                // first, then those of WHERE.
                sets << quotedName(column) + QStringLiteral(" = ?");
                params << marker;
            }
        for (const QString& column : live) {
            // The card empties what is not kept, other tables only what is listed. ADI and SOYADI
            // are left out here because they receive the marker below, and a column may be set
            // only once in an UPDATE.
            const bool emptied = card ? !t.kept.contains(column) && column != QLatin1String("ADI") &&
                                            column != QLatin1String("SOYADI")
                                      : t.emptied.contains(column);
            if (emptied)
                sets << quotedName(column) + QStringLiteral(" = NULL");
        }
        if (card) {
            sets << quotedName(QStringLiteral("ADI")) + QStringLiteral(" = ?")
                 << quotedName(QStringLiteral("SOYADI")) + QStringLiteral(" = ?");
            params << anonymousFirstName() << anonymousLastName();
        }
        // DURUM, LAV_IZIN and LAV_ISLEM_GECMISI have nothing to empty or mark; an UPDATE with an
        // empty SET list would be a syntax error.
        if (sets.isEmpty())
            continue;
        work.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                      .arg(t.table, sets.join(QStringLiteral(", ")), rows->sql),
                  params + rows->params);
    }
    // The trail keeps who changed what and the amounts, not the person: the values of every
    // column a table does not keep on purpose are blanked in the customer's entries.
    audit::blankCustomerValues(work, customer, [](const QString& table, const QString& column) {
        // Answers true when the value is to be blanked. For TAHAKKUK, TUTAR is kept and stays
        // readable while ACIKLAMA is blanked; for a table that is not in the list, every column is
        // blanked.
        for (const PersonalTable& t : personalTables())
            if (t.table == table)
                return !t.kept.contains(column);
        return true;
    });
    recordAnonymised(work, customer, user, QDateTime::currentDateTime());
}

// Returns true only after the data has really been anonymised. A refusal returns false without a
// message, a failure after showing its error.
bool anonymiseWithQuestion(Tdm& dm, int customer) {
    CustomerInfo c;
    db::Outcome o = readCustomer(dm.database(), customer, c);
    if (!o) {
        dm.messages().error(o.error);
        return false;
    }
    const QString question =
        QStringLiteral(
            "%1 (Müşteri No %2) müşterisinin kişisel verileri (adı soyadı, kimlik numarası, telefonları, "
            "adresi, e-posta adresi, sağlık yanıtları ve fotoğrafı) kalıcı olarak silinecek. Hizmet ve ödeme "
            "satırları ile izin geçmişi saklanır. Bu işlem geri alınamaz. Devam edilsin mi?")
            .arg(c.fullName().isEmpty() ? QStringLiteral("Adı boş") : c.fullName(), c.code);
    if (!dm.messages().question(question))
        return false;
    // anonymise reads the customer again inside the unit, so it works with the name and mobile
    // stored at that moment, not with the ones shown in the question.
    o = db::runUnit(dm.database(), [&](db::Work& w) { anonymise(w, customer, dm.UserFullName); });
    if (!o) {
        dm.messages().error(o.error);
        return false;
    }
    dm.messages().information(QStringLiteral("Müşterinin kişisel verileri anonimleştirildi."));
    return true;
}

} // namespace consent
