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
        // Consent records: one row per change of a customer's consent for one channel (SMS,
        // e-mail, calls, health data); the current state is the row with the highest SIRA.
        {QStringLiteral("LAV_IZIN"),
         {integer(QStringLiteral("SIRA"), Null::Required),
          integer(QStringLiteral("KARTID"), Null::Required),
          varchar(QStringLiteral("KANAL"), 30, Null::Required),
          varchar(QStringLiteral("DURUM"), 30, Null::Required),
          Column{QStringLiteral("TARIH"), Type::Timestamp, 0, Null::Required},
          varchar(QStringLiteral("KAYNAK"), 30),
          varchar(QStringLiteral("KULLANICI"), 60),
          varchar(QStringLiteral("FORMSURUM"), 20),
          varchar(QStringLiteral("ACIKLAMA"), 200)},
         {{QStringLiteral("LAV_IZIN_KARTID_KANAL"), {QStringLiteral("KARTID"), QStringLiteral("KANAL")}}}},
    };
    return tables;
}

const std::vector<OwnIndex>& ownIndexes() {
    static const std::vector<OwnIndex> indexes = {
        {QStringLiteral("BORC"),
         {QStringLiteral("LAV_BORC_KARTID_ISLEMTIPI"),
          {QStringLiteral("KARTID"), QStringLiteral("ISLEMTIPI")}}},
        {QStringLiteral("STOKHAREKETLERI"),
         {QStringLiteral("LAV_STOKHAREKETLERI_KARTID"), {QStringLiteral("KARTID")}}},
        {QStringLiteral("STOKHAREKETLERI"),
         {QStringLiteral("LAV_STOKHAREKETLERI_URUNID"), {QStringLiteral("URUNID")}}},
        // Descending, so that the highest number (NextNumber) is read from the top of the index
        // instead of by scanning the table; equality lookups use it just as well.
        {QStringLiteral("KART"),
         {QStringLiteral("LAV_KART_SIRA"), {QStringLiteral("SIRA")}, Uniqueness::Plain, Order::Descending}},
        {QStringLiteral("BORC"),
         {QStringLiteral("LAV_BORC_SIRA"), {QStringLiteral("SIRA")}, Uniqueness::Plain, Order::Descending}},
        {QStringLiteral("RANDEVU"),
         {QStringLiteral("LAV_RANDEVU_ID"), {QStringLiteral("ID")}, Uniqueness::Plain, Order::Descending}},
        {QStringLiteral("RANDEVU"),
         {QStringLiteral("LAV_RANDEVU_ACTUALSTART"), {QStringLiteral("ACTUALSTART")}}},
    };
    return indexes;
}

} // namespace schema
