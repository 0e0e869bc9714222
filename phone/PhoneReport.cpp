/*
 * Builds the landscape layout of the call list, giving each printed column its caption, data
 * column, width and format. Tfrmtelefonrapor takes the SELECT list of its query from this
 * template, so a data column named here must exist in ISLEM.
 */
#include "phone/PhoneReport.h"

using namespace reports;

namespace phone {

ReportTemplate callReport() {
    auto col = [](const char* caption, const char* column, double width, Format format = Format::Text) {
        return Column{QString::fromUtf8(caption), {{QString::fromLatin1(column)}, format}, width};
    };
    ReportTemplate t = listReport(
        QStringLiteral("Telefon Rapor Listesi"), {QStringLiteral("TELEFON GÖRÜŞME LİSTESİ")},
        {col("Tarih", "TARIH", 1.1, Format::Date), col("Görüşme", "ISLEMAD", 1.6),
         col("Müşteri Kodu", "UYEKOD", 0.9), col("Ad Soyad", "ADI", 1.8), col("Program Adı", "SOYADI", 1.3),
         col("Telefon", "FAX", 1.3), col("Görüşülen Kişi", "GORUSULENKISI", 1.4), col("Konu", "ACIKLAMA", 2),
         col("İçindekiler", "ICINDEKILER", 1.4)});
    t.orientation = QPageLayout::Landscape;
    return t;
}

} // namespace phone
