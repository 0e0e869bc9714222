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
        // The SMS outbox: one row per sending pass (a press of a screen's send command, the
        // automatic reminders of a day, a sending again of failed messages), with the screen,
        // the user and the workstation, the account and the gateway, the pause between its
        // messages and its state. SAHIP names the sender of the session that watches the pass; a
        // pass without one (the automatic reminders) is any sender's.
        {QStringLiteral("LAV_SMS_GONDERIM"),
         {Column{QStringLiteral("SIRA"), Type::BigInt, 0, Null::Required},
          Column{QStringLiteral("TARIH"), Type::Timestamp, 0, Null::Required},
          varchar(QStringLiteral("EKRAN"), 40), varchar(QStringLiteral("KULLANICI"), 60),
          varchar(QStringLiteral("MASA"), 60), integer(QStringLiteral("HESAP")),
          varchar(QStringLiteral("YOL"), 20), integer(QStringLiteral("ARALIK")),
          varchar(QStringLiteral("DURUM"), 20, Null::Required), varchar(QStringLiteral("SAHIP"), 40),
          integer(QStringLiteral("ARDISIK")), integer(QStringLiteral("SAYI")),
          varchar(QStringLiteral("SEBEP"), 300)},
         {{QStringLiteral("LAV_SMS_GONDERIM_SIRA"), {QStringLiteral("SIRA")}, Uniqueness::Unique},
          {QStringLiteral("LAV_SMS_GONDERIM_DURUM"), {QStringLiteral("DURUM")}},
          {QStringLiteral("LAV_SMS_GONDERIM_TARIH"), {QStringLiteral("TARIH")}}}},
        // One row per message of a pass: the recipient, the text as it goes, its state (bekliyor,
        // gönderiliyor, gönderildi, başarısız, iptal, durumu bilinmiyor), the attempts, the sender
        // that claimed it, the gateway's last answer and number, the delivery report, and which
        // later pass sent it again.
        {QStringLiteral("LAV_SMS"),
         {Column{QStringLiteral("GONDERIM"), Type::BigInt, 0, Null::Required},
          integer(QStringLiteral("SIRA"), Null::Required),
          integer(QStringLiteral("KAYNAK")),
          integer(QStringLiteral("KARTID")),
          Column{QStringLiteral("RANDEVUID"), Type::BigInt, 0, Null::Allowed},
          date(QStringLiteral("RANDEVUGUNU")),
          varchar(QStringLiteral("AD"), 120),
          varchar(QStringLiteral("NUMARA"), 20),
          varchar(QStringLiteral("METIN"), 2000),
          varchar(QStringLiteral("DURUM"), 30, Null::Required),
          integer(QStringLiteral("DENEME")),
          timestamp(QStringLiteral("SONRAKI")),
          timestamp(QStringLiteral("GECERLILIK")),
          varchar(QStringLiteral("GONDERICI"), 40),
          timestamp(QStringLiteral("ALINDI")),
          timestamp(QStringLiteral("BITTI")),
          varchar(QStringLiteral("CEVAP"), 500),
          varchar(QStringLiteral("HATA"), 500),
          varchar(QStringLiteral("REFERANS"), 60),
          varchar(QStringLiteral("RAPOR"), 30),
          timestamp(QStringLiteral("RAPORTARIHI")),
          Column{QStringLiteral("YENIDEN"), Type::BigInt, 0, Null::Allowed}},
         {{QStringLiteral("LAV_SMS_NO"),
           {QStringLiteral("GONDERIM"), QStringLiteral("SIRA")},
           Uniqueness::Unique},
          // The history, newest first, read in pages from the top of the index.
          {QStringLiteral("LAV_SMS_NO_AZALAN"),
           {QStringLiteral("GONDERIM"), QStringLiteral("SIRA")},
           Uniqueness::Plain,
           Order::Descending},
          // A pass's next waiting message, and whether any is left.
          {QStringLiteral("LAV_SMS_SIRADAKI"),
           {QStringLiteral("GONDERIM"), QStringLiteral("DURUM"), QStringLiteral("SIRA")}},
          // The messages in flight of a sender, the reports still awaited.
          {QStringLiteral("LAV_SMS_DURUM"), {QStringLiteral("DURUM")}},
          {QStringLiteral("LAV_SMS_RAPOR"), {QStringLiteral("RAPOR")}},
          // What changed in a pass lately (the screen that watches it).
          {QStringLiteral("LAV_SMS_BITTI"), {QStringLiteral("GONDERIM"), QStringLiteral("BITTI")}},
          {QStringLiteral("LAV_SMS_KARTID"), {QStringLiteral("KARTID")}},
          {QStringLiteral("LAV_SMS_NUMARA"), {QStringLiteral("NUMARA")}}}},
        // The delivery log: every answer of a gateway to a message (each attempt) and to a
        // delivery report query, with the state it led to.
        {QStringLiteral("LAV_SMS_CEVAP"),
         {Column{QStringLiteral("GONDERIM"), Type::BigInt, 0, Null::Required},
          integer(QStringLiteral("SIRA"), Null::Required), integer(QStringLiteral("DENEME")),
          Column{QStringLiteral("TARIH"), Type::Timestamp, 0, Null::Required},
          varchar(QStringLiteral("TUR"), 20), varchar(QStringLiteral("SONUC"), 30),
          varchar(QStringLiteral("CEVAP"), 500), varchar(QStringLiteral("HATA"), 500),
          varchar(QStringLiteral("GONDERICI"), 40), integer(QStringLiteral("KARTID")),
          varchar(QStringLiteral("NUMARA"), 20)},
         {{QStringLiteral("LAV_SMS_CEVAP_NO"), {QStringLiteral("GONDERIM"), QStringLiteral("SIRA")}},
          {QStringLiteral("LAV_SMS_CEVAP_KARTID"), {QStringLiteral("KARTID")}},
          {QStringLiteral("LAV_SMS_CEVAP_NUMARA"), {QStringLiteral("NUMARA")}}}},
        // The senders running now, one per program: their workstation, machine and process, and
        // the last time each said it was alive. A message in flight of a sender that is gone is
        // "durumu bilinmiyor".
        {QStringLiteral("LAV_SMS_GONDERICI"),
         {varchar(QStringLiteral("KIMLIK"), 40, Null::Required), varchar(QStringLiteral("MASA"), 60),
          varchar(QStringLiteral("MAKINE"), 100), integer(QStringLiteral("PID")),
          timestamp(QStringLiteral("BASLADI")), timestamp(QStringLiteral("NABIZ"))},
         {{QStringLiteral("LAV_SMS_GONDERICI_KIMLIK"), {QStringLiteral("KIMLIK")}, Uniqueness::Unique}}},
        // The appointments reminded, one row per appointment and day: the unique key is what keeps
        // the automatic reminders of two workstations from reminding one appointment twice.
        {QStringLiteral("LAV_SMS_HATIRLATMA"),
         {Column{QStringLiteral("RANDEVUID"), Type::BigInt, 0, Null::Required},
          Column{QStringLiteral("GUN"), Type::Date, 0, Null::Required},
          Column{QStringLiteral("GONDERIM"), Type::BigInt, 0, Null::Allowed},
          timestamp(QStringLiteral("TARIH"))},
         {{QStringLiteral("LAV_SMS_HATIRLATMA_GUN"),
           {QStringLiteral("RANDEVUID"), QStringLiteral("GUN")},
           Uniqueness::Unique}}},
        // Who changed what: one row per saved or deleted record (ISLEM yeni, değişiklik, silme),
        // per opening of a customer's health pages (okuma) and per statement of the SQL console
        // (konsol); written in the unit of the change itself. DEGERLER holds each changed column
        // with its old and new value; KARTID the customer the record belongs to, if any.
        {QStringLiteral("LAV_ISLEM_GECMISI"),
         {Column{QStringLiteral("SIRA"), Type::BigInt, 0, Null::Required, Numbered::Identity},
          Column{QStringLiteral("ZAMAN"), Type::Timestamp, 0, Null::Required},
          varchar(QStringLiteral("ISLEM"), 20, Null::Required), varchar(QStringLiteral("TABLO"), 31),
          varchar(QStringLiteral("ANAHTAR"), 40), integer(QStringLiteral("KARTID")),
          varchar(QStringLiteral("KULLANICI"), 60), integer(QStringLiteral("PERSONELID")),
          varchar(QStringLiteral("ISTASYON"), 60), varchar(QStringLiteral("KOOPID"), 20),
          varchar(QStringLiteral("SAYFA"), 80), integer(QStringLiteral("SATIR")),
          textBlob(QStringLiteral("DEGERLER")), textBlob(QStringLiteral("METIN"))},
         // Newest first, from the top of the indexes: the whole trail, a customer's.
         {{QStringLiteral("LAV_ISLEM_GECMISI_SIRA"),
           {QStringLiteral("SIRA")},
           Uniqueness::Unique,
           Order::Descending},
          {QStringLiteral("LAV_ISLEM_GECMISI_KARTID"),
           {QStringLiteral("KARTID"), QStringLiteral("SIRA")},
           Uniqueness::Plain,
           Order::Descending},
          {QStringLiteral("LAV_ISLEM_GECMISI_ZAMAN"), {QStringLiteral("ZAMAN")}}}},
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
        // The operation search and the practitioner lists: one practitioner's lines of a period
        // from that practitioner's own entries, instead of every line of the period.
        {QStringLiteral("BORC"),
         {QStringLiteral("LAV_BORC_PERSONEL_TARIH"),
          {QStringLiteral("PERSONEL"), QStringLiteral("ISLEMTAR")}}},
        {QStringLiteral("STOKHAREKETLERI"),
         {QStringLiteral("LAV_STOKHAREKETLERI_KARTID"), {QStringLiteral("KARTID")}}},
        {QStringLiteral("STOKHAREKETLERI"),
         {QStringLiteral("LAV_STOKHAREKETLERI_URUNID"), {QStringLiteral("URUNID")}}},
        // The purchase and sale screens read one direction's lines in date order, a page at a time:
        // from this index instead of sorting every line of the direction.
        {QStringLiteral("STOKHAREKETLERI"),
         {QStringLiteral("LAV_STOKHAREKETLERI_TIP_TARIH"),
          {QStringLiteral("ISLEMTIPI"), QStringLiteral("TARIHI"), QStringLiteral("SIRA")}}},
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
        {QStringLiteral("CARIDURUM"),
         {QStringLiteral("LAV_CARIDURUM_MASA"), {QStringLiteral("LAV_MASA"), QStringLiteral("LAV_SIRA")}}},
        // A firm's debt lines and its general entries, read for every firm of the balance list.
        {QStringLiteral("CARIKART"), {QStringLiteral("LAV_CARIKART_CARINO"), {QStringLiteral("CARINO")}}},
        {QStringLiteral("BORC"),
         {QStringLiteral("LAV_BORC_KARTID_CARINO"), {QStringLiteral("KARTID"), QStringLiteral("CARINO")}}},
        {QStringLiteral("BORC"),
         {QStringLiteral("LAV_BORC_KARTID_GRUP"), {QStringLiteral("KARTID"), QStringLiteral("GRUP")}}},
        {QStringLiteral("TEMPSTOK"),
         {QStringLiteral("LAV_TEMPSTOK_MASA"), {QStringLiteral("LAV_MASA"), QStringLiteral("SIRA")}}},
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
        {QStringLiteral("CARIDURUM"), QStringLiteral("LAV_MASA")},
        {QStringLiteral("CARIDURUM"), QStringLiteral("LAV_SIRA")},
        {QStringLiteral("TEMPSTOK"), QStringLiteral("LAV_MASA")},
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
