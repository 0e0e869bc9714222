/*
 * Builds the report template for each customer report mode. Small helpers make the fields and the
 * columns that several lists share, sixPlusOne puts together the lists that differ only in their
 * last column, and the two cards are built from sections of captioned fields. customerReport picks
 * the template by mode and adjusts orientation, titles or page number text where a list departs
 * from the common form. Nothing here reads data: the templates only name KART columns, which must
 * be present in the rows when the fields are bound.
 */
#include "reports/CustomerReports.h"

namespace reports {

namespace {

Field text(const char* column) {
    return {{QString::fromLatin1(column)}, Format::Text};
}
Field date(const char* column) {
    return {{QString::fromLatin1(column)}, Format::Date};
}
Field number(const char* column) {
    return {{QString::fromLatin1(column)}, Format::Number};
}
// Two columns in one field: BoundField::text joins them with a blank, and an empty SOYADI leaves
// ADI alone without a trailing blank.
Field fullName() {
    return {{QStringLiteral("ADI"), QStringLiteral("SOYADI")}, Format::Text};
}

Column column(const QString& caption, Field field, double width) {
    return {caption, std::move(field), width};
}

// Built directly instead of through column(), which has no alignment argument and leaves that
// member at its default.
Column customerNumber() {
    return {QStringLiteral("Müşteri No"), number("CARIKODU"), 1.0, Align::Right};
}
Column cardNumber() {
    return column(QStringLiteral("Kart No"), text("PARSEL"), 0.9);
}
Column identityNumber() {
    return column(QStringLiteral("TC Kimlik No"), text("TCKIMLIKNO"), 1.1);
}
Column firstName() {
    return column(QStringLiteral("Adı"), text("ADI"), 1.2);
}
Column surname() {
    return column(QStringLiteral("Soyadı"), text("SOYADI"), 1.2);
}
// The same KART column that the membership type criterion and CustomerOrder::MembershipType use.
Column membershipType() {
    return column(QStringLiteral("Üyelik Tipi"), text("OZEL_KODU3"), 1.0);
}

ReportTemplate list(const QString& name, const QStringList& titleLines, const QList<Column>& columns) {
    return listReport(name, titleLines, columns);
}

// Modes 4 to 12 except 8: the same six columns and one of their own.
ReportTemplate sixPlusOne(const QString& name, const QString& title, Column last) {
    // The shared columns take 6.4 of width (1.0 + 0.9 + 1.1 + 1.2 + 1.2 + 1.0), so a last column
    // of 1.2 makes 7.6 in all.
    return list(name, {title},
                {customerNumber(), cardNumber(), identityNumber(), firstName(), surname(), membershipType(),
                 std::move(last)});
}

ReportTemplate customerCard() {
    ReportTemplate t;
    t.name = QStringLiteral("Müşteri Kartı");
    t.pageHeader = false;
    t.pageNumberText.clear();
    CardSection s;
    // Go by the caption and not the column name to learn what a value means: ISUNVAN is printed as
    // the gender and DEVIRTARIHI as the start of membership.
    s.left = {
        {QStringLiteral("Müşteri No"), number("CARIKODU")},
        {QStringLiteral("Kart No"), text("PARSEL")},
        {QStringLiteral("Adı Soyadı"), fullName()},
        {QStringLiteral("Doğum Tarihi"), date("DOGUMTARIHI")},
        {QStringLiteral("Görüşen Kişi"), text("UNVANI")},
        {QStringLiteral("Üye Baş. Tarihi"), date("DEVIRTARIHI")},
    };
    s.right = {
        {QStringLiteral("Bitiş Tarihi"), date("IPTALTARIHI")},
        {QStringLiteral("Cinsiyeti"), text("ISUNVAN")},
        {QStringLiteral("Medeni Hali"), text("MEDENIHALI")},
        {QStringLiteral("Ev Tel"), text("EVTEL")},
        {QStringLiteral("Cep Tel"), text("EVCEP")},
    };
    // The section is copied into the block, so its fields must be complete by this point. everyRow
    // repeats the framed card for each customer in the data.
    t.blocks = {FieldBlock{
        .heading = QStringLiteral("Müşteri Kartı"), .sections = {s}, .framed = true, .everyRow = true}};
    return t;
}

} // namespace

// Three captioned sections in one framed block, repeated for each row. It stands outside the
// unnamed namespace because the customer card screen prints it too, so a change here shows in both
// places.
ReportTemplate customerDetailCard() {
    ReportTemplate t;
    t.name = QStringLiteral("Müşteri Detay Kartı");
    t.titleLines = {QStringLiteral("MÜŞTERİ DETAY KARTI")};
    t.pageNumberText.clear();
    CardSection general;
    general.caption = QStringLiteral("Müşteri Genel Bilgileri");
    // The empty Field of "Kart No" names no column, so binding it gives no positions and its text
    // is empty while the caption keeps its place on the card.
    general.left = {
        {QStringLiteral("Müşteri No"), number("CARIKODU")},
        {QStringLiteral("Kart No"), Field{}}, // the detail card leaves the card number blank
        {QStringLiteral("Adı Soyadı"), fullName()},
        {QStringLiteral("T.C Kimlik No"), text("TCKIMLIKNO")},
        {QStringLiteral("Görüşen Kişi"), text("UNVANI")},
        {QStringLiteral("Üyelik Tipi"), text("OZEL_KODU3")},
        {QStringLiteral("Mesleği"), text("BELGE4")},
        {QStringLiteral("Cinsiyeti"), text("ISUNVAN")},
    };
    general.right = {
        {QStringLiteral("Ev Tel"), text("EVTEL")},   {QStringLiteral("İş Tel"), text("ISTEL")},
        {QStringLiteral("Cep Tel"), text("EVCEP")},  {QStringLiteral("E-Mail"), text("E_MAIL")},
        {QStringLiteral("Adres"), text("EVADRESI")}, {QStringLiteral("İl"), text("EVIL")},
        {QStringLiteral("İlçe"), text("EVILCE")},
    };
    // Several values sit in columns with general names: BELGE7 is printed as health problems,
    // BELGE5 as member points and BELGE1 as the service of interest. KABULTARIHI is the wedding
    // date here as in mode 9.
    CardSection detail;
    detail.caption = QStringLiteral("Üye Detay Bilgileri");
    detail.left = {
        {QStringLiteral("Doğum Tarihi"), date("DOGUMTARIHI")},
        {QStringLiteral("Medeni Hali"), text("MEDENIHALI")},
        {QStringLiteral("Üye Baş. Tarihi"), date("DEVIRTARIHI")},
        {QStringLiteral("Boy"), text("BOY")},
        {QStringLiteral("Sağlık Sorunları"), text("BELGE7")},
    };
    detail.right = {
        {QStringLiteral("Evlilik Tarihi"), date("KABULTARIHI")},
        {QStringLiteral("Üye Puanı"), text("BELGE5")},
        {QStringLiteral("Bitiş Tarihi"), date("IPTALTARIHI")},
        {QStringLiteral("Kilo"), text("KILO")},
        {QStringLiteral("İlgilendiği Hizmet"), text("BELGE1")},
    };
    CardSection references;
    references.caption = QStringLiteral("Referanslar");
    references.left = {
        {QStringLiteral("Nerden Duydunuz?"), text("NERDENDUY")},
        {QStringLiteral("Müşteri  Referansı"), text("MUSREF")},
        {QStringLiteral("Diğer"), text("DIGER")},
    };
    // The sections are listed in their order on the card. No heading is given, since the title
    // line already names the report. The picture is named by its column, so RESIM has to be among
    // the columns read.
    t.blocks = {FieldBlock{.sections = {general, detail, references},
                           .pictureColumn = QStringLiteral("RESIM"),
                           .framed = true,
                           .everyRow = true}};
    return t;
}

// Each call builds a fresh template, so the caller may change its copy. The result is empty for a
// mode outside 1 to 12 and must be tested before use.
std::optional<ReportTemplate> customerReport(int mode) {
    switch (mode) {
    case 1:
        return customerCard();
    case 2:
        return customerDetailCard();
    case 3: {
        // "Adres" is one field over three columns, so street address, province and district share
        // a cell with blanks between them; mode 8 gives each its own column.
        ReportTemplate t = list(
            QStringLiteral("Müşteri Fihrist Listesi"), {QStringLiteral("MÜŞTERİ FİHRİST LİSTESİ")},
            {customerNumber(), cardNumber(), firstName(), surname(),
             column(QStringLiteral("Ev Tel"), text("EVTEL"), 1.1),
             column(QStringLiteral("Cep Tel"), text("EVCEP"), 1.1),
             column(QStringLiteral("İş Tel"), text("ISTEL"), 1.1),
             column(QStringLiteral("Adres"),
                    {{QStringLiteral("EVADRESI"), QStringLiteral("EVIL"), QStringLiteral("EVILCE")}}, 3.6)});
        // The widths add up to 11.2 here and in mode 8, against 7.2 to 8.4 for the lists that keep
        // the default orientation.
        t.orientation = QPageLayout::Landscape;
        t.pageNumberText = QStringLiteral("Sayfa : ");
        return t;
    }
    case 4:
        // The six common columns are written out because this list adds two of its own and
        // sixPlusOne takes only one.
        return list(QStringLiteral("Boy Kilo Listesi"), {QStringLiteral("BOY KİLO LİSTESİ")},
                    {customerNumber(), cardNumber(), identityNumber(), firstName(), surname(),
                     membershipType(), column(QStringLiteral("Boy"), text("BOY"), 0.7),
                     column(QStringLiteral("Kilo"), text("KILO"), 0.7)});
    case 5:
        return sixPlusOne(QStringLiteral("Cep Telefon Listesi"), QStringLiteral("CEP TELEFON LİSTESİ"),
                          column(QStringLiteral("Cep Tel"), text("EVCEP"), 1.2));
    case 6:
        return sixPlusOne(QStringLiteral("Cinsiyetine Göre Müşteri Listesi"),
                          QStringLiteral("CİNSİYETİNE GÖRE MÜŞTERİ LİSTESİ"),
                          column(QStringLiteral("Cinsiyet"), text("ISUNVAN"), 0.8));
    case 7:
        return sixPlusOne(QStringLiteral("Doğum Tarihi Listesi"), QStringLiteral("DOĞUM TARİHİ LİSTESİ"),
                          column(QStringLiteral("Doğum Tarihi"), date("DOGUMTARIHI"), 1.0));
    case 8: {
        // The full name shares one column and the membership type is left out, which makes room
        // for an address column of 4.0.
        ReportTemplate t =
            list(QStringLiteral("Müşteri Adres Listesi"), {QStringLiteral("MÜŞTERİ  ADRES LİSTESİ")},
                 {customerNumber(), cardNumber(), identityNumber(),
                  column(QStringLiteral("Adı Soyadı"), fullName(), 2.0),
                  column(QStringLiteral("Adres"), text("EVADRESI"), 4.0),
                  column(QStringLiteral("İlçe"), text("EVILCE"), 1.1),
                  column(QStringLiteral("İl"), text("EVIL"), 1.1)});
        t.orientation = QPageLayout::Landscape;
        return t;
    }
    case 9:
        return sixPlusOne(QStringLiteral("Evlilik Tarihi Listesi"), QStringLiteral("EVLİLİK TARİHİ LİSTESİ"),
                          column(QStringLiteral("Evlilik Tarihi"), date("KABULTARIHI"), 1.0));
    case 10:
        return sixPlusOne(QStringLiteral("Ev Telefon Listesi"), QStringLiteral("EV TELEFON LİSTESİ"),
                          column(QStringLiteral("Ev Tel"), text("EVTEL"), 1.2));
    case 11:
        return sixPlusOne(QStringLiteral("Mail Adres Listesi"), QStringLiteral("MAİL ADRES LİSTESİ"),
                          column(QStringLiteral("Mail Adresi"), text("E_MAIL"), 2.0));
    case 12: {
        // sixPlusOne takes a single title line, so it gets an empty one that the two-line title
        // below replaces; without that step the list would carry a blank title.
        ReportTemplate t = sixPlusOne(QStringLiteral("Mesleklerine Göre Müşteri Listesi"), {},
                                      column(QStringLiteral("Meslek"), text("BELGE4"), 1.0));
        t.titleLines = {QStringLiteral("MESLEKLERİNE GÖRE "), QStringLiteral("MÜŞTERİ LİSTESİ")};
        return t;
    }
    default:
        return std::nullopt;
    }
}

} // namespace reports
