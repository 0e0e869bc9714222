#include "db/ChangeEvents.h"
#include "db/NextNumber.h"
#include "schema/Schema.h"

namespace schema {

const std::vector<Table>& ownTables() {
    static const std::vector<Table> tables = {
        {QString::fromLatin1(db::kClaimsTable),
         {varchar(QStringLiteral("KAPSAM"), 200, Null::Required),
          Column{QStringLiteral("NUMARA"), Type::BigInt, 0, Null::Required}},
         // Descending, so that the highest claim of a scope is read from the top of the index.
         {{QString::fromLatin1(db::kClaimsIndex),
           {QStringLiteral("KAPSAM"), QStringLiteral("NUMARA")},
           Uniqueness::Unique,
           Order::Descending}}},
        // The backups made of this database: where each went, the rows per table it held, the
        // fingerprint of its file, and how its verification went. DOGRULAMA is 1 for a backup that
        // restored, validated and matched its counts, 0 for one that did not, empty until checked;
        // SILINDI is set when the rotation removed its file.
        {QStringLiteral("LAV_YEDEK"),
         {integer(QStringLiteral("SIRA"), Null::Required),
          varchar(QStringLiteral("DOSYA"), 500, Null::Required),
          Column{QStringLiteral("TARIH"), Type::Timestamp, 0, Null::Required},
          Column{QStringLiteral("BOYUT"), Type::BigInt}, varchar(QStringLiteral("OZET"), 64),
          textBlob(QStringLiteral("SAYILAR")), smallint(QStringLiteral("OTOMATIK")),
          varchar(QStringLiteral("ISTASYON"), 60), smallint(QStringLiteral("DOGRULAMA")),
          timestamp(QStringLiteral("DOGRULAMA_TARIHI")), varchar(QStringLiteral("DOGRULAMA_NOTU"), 1000),
          timestamp(QStringLiteral("SILINDI"))},
         {{QStringLiteral("LAV_YEDEK_TARIH"),
           {QStringLiteral("TARIH")},
           Uniqueness::Plain,
           Order::Descending}}},
        // Consent records: one row per change of a customer's consent for one channel (SMS,
        // e-mail, calls, health data); the current state is the row with the highest SIRA.
        {QStringLiteral("LAV_IZIN"),
         {integer(QStringLiteral("SIRA"), Null::Required), integer(QStringLiteral("KARTID"), Null::Required),
          varchar(QStringLiteral("KANAL"), 30, Null::Required),
          varchar(QStringLiteral("DURUM"), 30, Null::Required),
          Column{QStringLiteral("TARIH"), Type::Timestamp, 0, Null::Required},
          varchar(QStringLiteral("KAYNAK"), 30), varchar(QStringLiteral("KULLANICI"), 60),
          varchar(QStringLiteral("FORMSURUM"), 20), varchar(QStringLiteral("ACIKLAMA"), 200)},
         {{QStringLiteral("LAV_IZIN_KARTID_KANAL"), {QStringLiteral("KARTID"), QStringLiteral("KANAL")}}}},
        // The protected SMTP password of an institution (KOOPERATIF.FAX holds only a legacy clear
        // value, and is too short for a sealed one).
        {QStringLiteral("LAV_KOOP_GIZLI"),
         {dbl(QStringLiteral("BLGLKODU"), Null::Required), varchar(QStringLiteral("PAROLA"), 400)},
         {{QStringLiteral("LAV_KOOP_GIZLI_KOD"), {QStringLiteral("BLGLKODU")}, Uniqueness::Unique}}},
        // One row per practitioner whose appointments are being booked or moved: the unit writes
        // the practitioner's row before it looks for overlaps, so two workstations check and write
        // one practitioner's hours one after the other, never side by side.
        {QStringLiteral("LAV_RANDEVU_KILIT"),
         {varchar(QStringLiteral("KAYNAK"), 200, Null::Required), timestamp(QStringLiteral("ZAMAN"))},
         {{QStringLiteral("LAV_RANDEVU_KILIT_KAYNAK"), {QStringLiteral("KAYNAK")}, Uniqueness::Unique}}},
        // The workstations that keep secrets: each one's public key, so that any of them can seal
        // a secret for all the others (the private keys stay in each one's settings file).
        {QStringLiteral("LAV_MASA_ANAHTAR"),
         {varchar(QStringLiteral("KIMLIK"), 40, Null::Required),
          varchar(QStringLiteral("ANAHTAR"), 60, Null::Required), varchar(QStringLiteral("MASA"), 60),
          Column{QStringLiteral("TARIH"), Type::Timestamp, 0, Null::Allowed}},
         {{QStringLiteral("LAV_MASA_ANAHTAR_KIMLIK"), {QStringLiteral("KIMLIK")}, Uniqueness::Unique}}},
        // A secret (the SMTP password of an institution, the password of an SMS account) as one
        // sealed copy per workstation: KAPSAM names the secret, KIMLIK the workstation that opens it.
        {QStringLiteral("LAV_GIZLI"),
         {varchar(QStringLiteral("KAPSAM"), 40, Null::Required),
          varchar(QStringLiteral("KIMLIK"), 40, Null::Required),
          varchar(QStringLiteral("DEGER"), 400, Null::Required),
          Column{QStringLiteral("TARIH"), Type::Timestamp, 0, Null::Allowed}},
         {{QStringLiteral("LAV_GIZLI_KAPSAM"),
           {QStringLiteral("KAPSAM"), QStringLiteral("KIMLIK")},
           Uniqueness::Unique}}},
    };
    return tables;
}

const std::vector<OwnIndex>& ownIndexes() {
    static const std::vector<OwnIndex> indexes = {
        {QStringLiteral("BORC"),
         {QStringLiteral("LAV_BORC_KARTID_ISLEMTIPI"),
          {QStringLiteral("KARTID"), QStringLiteral("ISLEMTIPI")}}},
        // A customer's lines of one kind in the orders the treatment screens show them: read in
        // order from the customer's own entries. Without them the order came from BORC_SIRA or
        // BORC_ISLEMTAR walked over every line of the table (300 lines among a million: 35 ms).
        {QStringLiteral("BORC"),
         {QStringLiteral("LAV_BORC_KARTID_TIP_SIRA"),
          {QStringLiteral("KARTID"), QStringLiteral("ISLEMTIPI"), QStringLiteral("SIRA"),
           QStringLiteral("ISLEMTAR")}}},
        {QStringLiteral("BORC"),
         {QStringLiteral("LAV_BORC_KARTID_TIP_TARIH"),
          {QStringLiteral("KARTID"), QStringLiteral("ISLEMTIPI"), QStringLiteral("ISLEMTAR")}}},
        {QStringLiteral("STOKHAREKETLERI"),
         {QStringLiteral("LAV_STOKHAREKETLERI_KARTID"), {QStringLiteral("KARTID")}}},
        {QStringLiteral("STOKHAREKETLERI"),
         {QStringLiteral("LAV_STOKHAREKETLERI_URUNID"), {QStringLiteral("URUNID")}}},
        // Descending, so that the highest number (NextNumber) is read from the top of the index
        // instead of by scanning the table; equality lookups use it just as well.
        {QStringLiteral("KART"),
         {QStringLiteral("LAV_KART_SIRA"), {QStringLiteral("SIRA")}, Uniqueness::Plain, Order::Descending}},
        // The customer list's order, so its first page is read from the index instead of sorting
        // every customer.
        {QStringLiteral("KART"),
         {QStringLiteral("LAV_KART_CARIKODU_GRUBU"), {QStringLiteral("CARIKODU"), QStringLiteral("GRUBU")}}},
        {QStringLiteral("BORC"),
         {QStringLiteral("LAV_BORC_SIRA"), {QStringLiteral("SIRA")}, Uniqueness::Plain, Order::Descending}},
        {QStringLiteral("RANDEVU"),
         {QStringLiteral("LAV_RANDEVU_ID"), {QStringLiteral("ID")}, Uniqueness::Plain, Order::Descending}},
        {QStringLiteral("RANDEVU"),
         {QStringLiteral("LAV_RANDEVU_ACTUALSTART"), {QStringLiteral("ACTUALSTART")}}},
        // The calendar reads a range by both ends: with the start alone every appointment before
        // the range's end is looked at; the end narrows that to the ones still running.
        {QStringLiteral("RANDEVU"),
         {QStringLiteral("LAV_RANDEVU_ACTUALFINISH"),
          {QStringLiteral("ACTUALFINISH")},
          Uniqueness::Plain,
          Order::Descending}},
        // The changed and deleted occurrences of the series a range shows, wherever they moved to.
        {QStringLiteral("RANDEVU"), {QStringLiteral("LAV_RANDEVU_PARENTID"), {QStringLiteral("PARENTID")}}},
        // Each workstation reads its own work list in order.
        {QStringLiteral("TEMPSMS"),
         {QStringLiteral("LAV_TEMPSMS_MASA"), {QStringLiteral("LAV_MASA"), QStringLiteral("SIRA")}}},
        {QStringLiteral("TEMPKART"),
         {QStringLiteral("LAV_TEMPKART_MASA"), {QStringLiteral("LAV_MASA"), QStringLiteral("GUN")}}},
        // The occasion lists' shown order: their first page without sorting every customer.
        {QStringLiteral("TEMPKART"),
         {QStringLiteral("LAV_TEMPKART_SIRA"), {QStringLiteral("LAV_MASA"), QStringLiteral("LAV_SIRA")}}},
    };
    return indexes;
}

const std::vector<OwnColumn>& ownColumns() {
    // The work lists were shared by every workstation; each row now names the one that built it.
    // The occasion list also keeps each row's place in the order it is shown in.
    static const std::vector<OwnColumn> columns = {
        {QStringLiteral("TEMPSMS"), QStringLiteral("LAV_MASA")},
        {QStringLiteral("TEMPKART"), QStringLiteral("LAV_MASA")},
        {QStringLiteral("TEMPKART"), QStringLiteral("LAV_SIRA")},
    };
    return columns;
}

const std::vector<OwnTrigger>& ownTriggers() {
    // The tables the screens show and edit; scratch tables (TEMP..., CARIDURUM) are left out.
    static const std::vector<OwnTrigger> triggers = [] {
        const QStringList tables = {
            QStringLiteral("KOOPERATIF"),     QStringLiteral("PERSONEL"),
            QStringLiteral("KART"),           QStringLiteral("KURAGRUPTANIM"),
            QStringLiteral("GRUPTANIM"),      QStringLiteral("AILE"),
            QStringLiteral("KISIDETAY"),      QStringLiteral("BORC"),
            QStringLiteral("TURTANIM"),       QStringLiteral("HIZMETGRUPTANIM"),
            QStringLiteral("STOKKART"),       QStringLiteral("STOKHAREKETLERI"),
            QStringLiteral("STOKFISLERI"),    QStringLiteral("STOKHAREKET"),
            QStringLiteral("TANIMLAR"),       QStringLiteral("DEPOTANIM"),
            QStringLiteral("TUKETIMMALZEME"), QStringLiteral("CARI"),
            QStringLiteral("CARIKART"),       QStringLiteral("CARIGRUP"),
            QStringLiteral("GIDERGRUPTANIM"), QStringLiteral("GELIRGRUPTANIM"),
            QStringLiteral("TAHAKKUK"),       QStringLiteral("DURUM"),
            QStringLiteral("ODEME"),          QStringLiteral("BANKAHAREKET"),
            QStringLiteral("HESAPTANIM"),     QStringLiteral("RANDEVU"),
            QStringLiteral("SMSCONNECT"),     QStringLiteral("DOKTORTANIM"),
            QStringLiteral("ISLEM"),          QStringLiteral("BANKA"),
            QStringLiteral("BESLENME"),       QStringLiteral("SABLON"),
        };
        std::vector<OwnTrigger> out;
        for (const QString& t : tables)
            out.push_back({t, QStringLiteral("LAV_EV_") + t});
        return out;
    }();
    return triggers;
}

QString createTriggerDdl(const OwnTrigger& t) {
    // Last among the table's triggers, so that an earlier trigger that refuses the row posts nothing.
    return QStringLiteral("CREATE TRIGGER \"%1\" FOR \"%2\" ACTIVE AFTER INSERT OR UPDATE OR DELETE "
                          "POSITION 32000 AS BEGIN POST_EVENT '%3'; END")
        .arg(t.name, t.table, db::changeEventName(t.table));
}

} // namespace schema
