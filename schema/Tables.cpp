/*
 * Declares the stored tables as data, one function per table, and hands them out as one list in
 * creation order. creationStatements and findTable read this list, so a change here alters both
 * the DDL and the lookups.
 */
#include "schema/Schema.h"

namespace schema {

namespace {
QString s(const char* text) { return QString::fromUtf8(text); }

Table kooperatif() {
    // The empty braces hold the place of the index list, so that BLGLKODU lands in primaryKey. It
    // is Required because Firebird accepts only NOT NULL columns in a primary key.
    return {s("KOOPERATIF"),
            {dbl(s("BLGLKODU"), Null::Required), varchar(s("UNVANI"), 80), varchar(s("ADI_SOYADI"), 40),
             varchar(s("TEL1"), 15), varchar(s("TEL2"), 15), varchar(s("FAX"), 15), varchar(s("VERGI_DR"), 20),
             varchar(s("VERGI_NO"), 20), varchar(s("ADRESI"), 150), varchar(s("TCKIMLIK"), 30),
             varchar(s("DOGYER"), 60), date(s("DOGTAR")), date(s("VERGIDAIRE")), varchar(s("VERGINO"), 60),
             varchar(s("ODA"), 50), varchar(s("TEL"), 40), varchar(s("TEL3"), 30), varchar(s("CEP"), 40),
             varchar(s("EMAIL"), 30), blob(s("RESIM")), varchar(s("REGISTER"), 100), integer(s("AKTIF")),
             dbl(s("FAIZORANI")), varchar(s("FAIZTIPI"), 30), integer(s("OPSIYONGUN")), integer(s("SAYAC")),
             blob(s("LOGO")), integer(s("DONEM")), dbl(s("INDIRIM"))},
            {},
            {s("BLGLKODU")}};
}

Table personel() {
    // Ends after the columns, so the indexes and both keys stay empty and the table gets no key
    // constraint.
    return {s("PERSONEL"),
            {integer(s("SIRA")), varchar(s("AD"), 60), varchar(s("SOYAD"), 60), varchar(s("BABAAD"), 80),
             varchar(s("SICILNO"), 80), varchar(s("ADRES1"), 100), varchar(s("ADRES2"), 80),
             varchar(s("CEPTEL"), 40), varchar(s("TEL1"), 40), varchar(s("TEL2"), 40), varchar(s("FAX"), 40),
             varchar(s("EMAIL"), 60), varchar(s("BANKAAD"), 80), varchar(s("HESAPNO"), 60),
             varchar(s("ACIKLAMA"), 100), varchar(s("KULLANICI"), 60), varchar(s("PAROLA"), 60),
             varchar(s("TCKIMLIK"), 20), varchar(s("OGDURUMU"), 30), varchar(s("UYRUGU"), 20),
             varchar(s("ISTIHDAM"), 30), blob(s("RESIM"))}};
}
} // namespace

const std::vector<Table>& storedTables() {
    // Built once, on the first call; findTable hands out pointers into it.
    static const std::vector<Table> tables = {kooperatif(), personel()};
    return tables;
}

} // namespace schema
