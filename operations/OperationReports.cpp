/*
 * Describes the operation lists as report templates and completes them once their rows have been
 * read. transactionList and searchList choose titles, columns, groups and sort order, and return
 * an OperationList that also names its source and the columns to read. The customer block and the
 * month heading are not read as such: readColumns replaces them with the columns they are made
 * from, and completeList builds their text in each row. completeList must therefore run between
 * reading and laying out, and only once per list, because it appends columns, title lines and a
 * summary.
 */
#include "operations/OperationReports.h"

#include "operations/OperationStore.h"

#include "ui/Formats.h"

using namespace reports;

namespace operations {

namespace {
const QString kDetailTitle = QStringLiteral("İŞLEM DETAY LİSTESİ");
// This name and kMonthHeading are columns that completeList adds to the data, so they must not be
// asked of the database.
const QString kCustomerBlock = QStringLiteral("MUSTERIBLOK");
const QString kMonthHeading = QStringLiteral("AYBASLIK");

// Captions arrive as UTF-8 bytes and are decoded here. Of the columns below, only amount and count
// set sum; a price per line is not added up.
Column col(const char* caption, QStringList columns, double width, Format format = Format::Text,
           Align align = Align::Left, bool sum = false) {
    return {QString::fromUtf8(caption), {std::move(columns), format}, width, align, sum};
}
Column kind() {
    return col("İşlem Tipi", {"ISLEMTIPI"}, 1.4);
}
Column practitioner() {
    return col("Uygulayan Kişi", {"PERSONEL"}, 1.3);
}
Column date() {
    return col("Tarih", {"ISLEMTAR"}, 0.9, Format::Date);
}
// Not to be confused with sessions below: this one shows DURUMU as text, the other shows GSEANS as
// a number.
Column session() {
    return col("Seans", {"DURUMU"}, 0.8);
}
Column sessions() {
    return col("Seans Sayısı", {"GSEANS"}, 0.6, Format::Number, Align::Right);
}
Column price() {
    return col("Fiyatı", {"FIYATI"}, 0.9, Format::Number, Align::Right);
}
Column vat() {
    return col("Kdv %", {"KDV"}, 0.5, Format::Number, Align::Right);
}
Column discount() {
    return col("İnd %", {"ISKONTO"}, 0.5, Format::Number, Align::Right);
}
Column amount() {
    return col("Tutar", {"TUTAR"}, 1.1, Format::Money, Align::Right, true);
}
Column currency() {
    return col("Birimi", {"PARABIRIMI"}, 0.5);
}
Column paid() {
    return col("Ödeme Durumu", {"ODEME"}, 0.8);
}
// One printed column is filled from three data columns, so all three have to be among the columns
// read.
Column customer() {
    return col("Müşteri", {"CARIKODU", "ADI", "SOYADI"}, 1.8);
}
Column service() {
    return col("Hizmet Adı", {"ODEMEAD"}, 1.6);
}
Column serviceCode() {
    return col("Hizmet Kodu", {"ODEMETURU"}, 0.8);
}
Column count() {
    return col("Adet", {"SAYI"}, 0.6, Format::Number, Align::Right, true);
}

// The lists pass an empty header for the customer block and the month heading, whose text already
// carries its own wording.
Group group(const char* header, const QString& column) {
    return {{{column}}, QString::fromUtf8(header)};
}

// Every list starts as landscape with a single table; the two totals lists in transactionList turn
// to portrait afterwards, and completeList adds their summary behind the table.
ReportTemplate listOf(const QString& name, const QStringList& titles, const QList<Column>& columns,
                      const QList<Group>& groups = {}) {
    ReportTemplate t{.name = name, .titleLines = titles};
    t.orientation = QPageLayout::Landscape;
    t.blocks = {Table{.columns = columns, .groups = groups, .totalText = QStringLiteral("Toplam :")}};
    return t;
}

// Works out what to read from what the template shows, so a column added to a detail list is read
// without further change.
QStringList readColumns(const ReportTemplate& t) {
    QStringList out;
    for (const QString& c : t.dataColumns()) {
        // The block stands for six columns, and completeList looks up each of them by name.
        // Dropping one here would leave it without a position to read from.
        if (c == kCustomerBlock)
            out << QStringLiteral("CARIKODU") << QStringLiteral("ADI") << QStringLiteral("SOYADI")
                << QStringLiteral("TCKIMLIKNO") << QStringLiteral("EVTEL") << QStringLiteral("EVCEP");
        else if (c == kMonthHeading)
            out << QStringLiteral("MAY") << QStringLiteral("OZELKOD");
        else
            out << c;
    }
    // Keeps a name from being read twice when a list shows a column by itself and also needs it
    // for a block.
    out.removeDuplicates();
    return out;
}

OperationList detail(ReportTemplate t, const QString& order) {
    OperationList l{std::move(t), Source::Detail, {}, order};
    // t has been moved from by now, so the columns must be worked out from l.report.
    l.columns = readColumns(l.report);
    return l;
}

const QString kByPractitioner = QStringLiteral("UYGULAYAN PERSONELE GÖRE ");
} // namespace

// The chosen order has an effect only in mode 1. Modes 3 to 5 pass it on, but those search layouts
// sort in a fixed way, and the others name their own order or none.
std::optional<OperationList> transactionList(int mode, LineOrder order) {
    switch (mode) {
    case 1:
        return detail(
            listOf(QStringLiteral("İki Tarih Arası İşlem Listesi"), {kDetailTitle},
                   {kind(), practitioner(), date(), session(), amount(), currency(), customer(), service()}),
            orderOf(order));
    // Sorting by customer number and card first keeps the rows of one customer together under
    // their block.
    case 2:
        return detail(listOf(QStringLiteral("Müşteri Cari Hesap Ekstresi"),
                             {QStringLiteral("CARİ HESAP EKSTRESİ")},
                             {kind(), date(), practitioner(), amount(), paid(), service()},
                             {group("", kCustomerBlock)}),
                      QStringLiteral("b.UYENO, b.KARTID, b.ISLEMTAR"));
    case 3:
        // Modes 3 to 5 are the search's own layouts, so a change to one of them in searchList
        // changes this report too.
        return searchList(SearchLayout::ByService, order);
    case 4:
        return searchList(SearchLayout::ByPractitioner, order);
    case 5:
        return searchList(SearchLayout::ByKind, order);
    // The totals lists do not go through detail, so their columns are named by hand. SAYI has to
    // be among them, because completeList adds it up.
    case 6: {
        OperationList l{listOf(QStringLiteral("Uygulayan Personel Toplam Listesi"),
                               {kByPractitioner, QStringLiteral("TOPLAM İŞLEM LİSTESİ")},
                               {service(), serviceCode(), count(), amount()},
                               {group("Uygulayan Kişi : ", QStringLiteral("PERSONEL"))}),
                        Source::PractitionerTotals,
                        {QStringLiteral("PERSONEL"), QStringLiteral("ODEMEAD"), QStringLiteral("ODEMETURU"),
                         QStringLiteral("SAYI"), QStringLiteral("TUTAR")}};
        l.report.orientation = QPageLayout::Portrait;
        return l;
    }
    case 7: {
        ReportTemplate t =
            listOf(QStringLiteral("Aylık İşlem Detay Listesi"), {kByPractitioner, kDetailTitle},
                   {kind(), date(), sessions(), price(), vat(), discount(), amount(), currency(), customer(),
                    service()},
                   {group("", kMonthHeading), group("Uygulayan Personel : ", QStringLiteral("PERSONEL"))});
        // The sort follows the nesting of the groups, month first and then practitioner, with the
        // date ordering the lines inside.
        return detail(std::move(t), QStringLiteral("b.MAY, b.PERSONEL, b.ISLEMTAR"));
    }
    // AYBASLIK is a group here but is missing from the columns read; OZELKOD is read in its place
    // and completeList makes the heading from it.
    case 8: {
        OperationList l{listOf(QStringLiteral("Aylık Uygulanan İşlem Toplamı"),
                               {QStringLiteral("AYLIK UYGULANAN"), QStringLiteral("İŞLEM TOPLAMI")},
                               {kind(), practitioner(), service(), count(), amount()},
                               {group("", kMonthHeading)}),
                        Source::MonthlyTotals,
                        {QStringLiteral("ISLEMTIPI"), QStringLiteral("MAY"), QStringLiteral("OZELKOD"),
                         QStringLiteral("PERSONEL"), QStringLiteral("ODEMEAD"), QStringLiteral("ODEMETURU"),
                         QStringLiteral("SAYI"), QStringLiteral("TUTAR")}};
        l.report.orientation = QPageLayout::Portrait;
        return l;
    }
    // An unknown mode yields no list, so the caller has to test the result before using it.
    default:
        return std::nullopt;
    }
}

// The caption is also the report's name in searchList, so changing a text here changes both.
QString searchLayoutCaption(SearchLayout layout) {
    switch (layout) {
    case SearchLayout::Detail:
        return QStringLiteral("İşlem Detay Listesi");
    case SearchLayout::ByService:
        return QStringLiteral("Hizmet Adına Göre Detay Listesi");
    case SearchLayout::ByCustomer:
        return QStringLiteral("Müşteriye Göre Cari Hesap Ekstresi");
    case SearchLayout::ByPractitioner:
        return QStringLiteral("Uygulayan Personele Göre İşlem Detay Listesi");
    case SearchLayout::ByKind:
        return QStringLiteral("İşlem Tipine Göre Detay Listesi");
    }
    return {};
}

// Only the Detail layout follows the chosen order. The others are grouped and bring a fixed sort
// that ends with the operation date.
OperationList searchList(SearchLayout layout, LineOrder order) {
    const QString name = searchLayoutCaption(layout);
    switch (layout) {
    case SearchLayout::Detail:
        return detail(listOf(name, {kDetailTitle},
                             {kind(), practitioner(), date(), session(), price(), vat(), discount(), amount(),
                              paid(), customer(), service()}),
                      orderOf(order));
    case SearchLayout::ByService:
        return detail(listOf(name, {QStringLiteral("HİZMET ADINA GÖRE "), kDetailTitle},
                             {date(), session(), price(), vat(), discount(), amount(), currency(), customer(),
                              practitioner(), serviceCode(), kind()},
                             {group("Hizmet Adı : ", QStringLiteral("ODEMEAD"))}),
                      QStringLiteral("b.ISLEMTIPI, b.ODEMEAD, b.ISLEMTAR"));
    case SearchLayout::ByCustomer:
        return detail(
            listOf(name, {QStringLiteral("MÜŞTERİYE GÖRE "), kDetailTitle},
                   {kind(), date(), session(), price(), vat(), discount(), amount(), currency(), service()},
                   {group("", kCustomerBlock)}),
            QStringLiteral("b.UYENO, b.KARTID, b.ISLEMTAR"));
    case SearchLayout::ByPractitioner:
        return detail(listOf(name, {kByPractitioner, kDetailTitle},
                             {kind(), date(), sessions(), price(), vat(), discount(), amount(), currency(),
                              customer(), service()},
                             {group("Uygulayan Personel : ", QStringLiteral("PERSONEL"))}),
                      QStringLiteral("b.PERSONEL, b.ISLEMTAR"));
    case SearchLayout::ByKind:
        return detail(listOf(name, {QStringLiteral("İŞLEM TİPİNE GÖRE "), kDetailTitle},
                             {practitioner(), date(), sessions(), price(), vat(), discount(), amount(),
                              currency(), customer(), service()},
                             {group("İşlem Tipi : ", QStringLiteral("ISLEMTIPI"))}),
                      QStringLiteral("b.ISLEMTIPI, b.ISLEMTAR"));
    }
    return {};
}

// Changes both the template and the rows in place. The filter is used only for the date line of
// the practitioner totals.
void completeList(OperationList& list, ReportData& data, const OperationFilter& filter) {
    const QStringList wanted = list.report.dataColumns();
    // Positions are looked up by name, so the code does not depend on the order in which the
    // columns were read.
    const auto at = [&](const char* column) { return data.indexOf(QString::fromLatin1(column)); };
    if (wanted.contains(kCustomerBlock)) {
        const int number = at("CARIKODU"), name = at("ADI"), surname = at("SOYADI"),
                  identity = at("TCKIMLIKNO"), home = at("EVTEL"), mobile = at("EVCEP");
        const bool phones = list.report.titleLines.value(0) == QLatin1String("CARİ HESAP EKSTRESİ");
        // The name goes to the end of the columns and the text to the end of each row; the two
        // must stay in step, or the new column would point at the wrong cell.
        data.columns << kCustomerBlock;
        for (QVariantList& row : data.rows) {
            QString text = QStringLiteral("Müşteri No : %1    Adı Soyadı : %2 %3    TC Kimlik No : %4")
                               .arg(row.at(number).toString(), row.at(name).toString(),
                                    row.at(surname).toString(), row.at(identity).toString());
            if (phones)
                text += QStringLiteral("    Ev Tel : %1    Cep Tel : %2")
                            .arg(row.at(home).toString(), row.at(mobile).toString());
            row << text;
        }
    }
    if (wanted.contains(kMonthHeading)) {
        // The larger of the two positions is used; the lists built here read OZELKOD.
        const int month = std::max(at("OZELKOD"), at("AY"));
        data.columns << kMonthHeading;
        for (QVariantList& row : data.rows) {
            // A row without a month name gets an empty heading instead of a lone "Ayı"; "Mart"
            // becomes "Mart Ayı" with trailing spaces.
            const QString name = row.at(month).toString();
            row << (name.isEmpty() ? QString() : name + QStringLiteral(" Ayı  "));
        }
    }
    // The range is printed only when both ends are valid dates, as a further title line below the
    // fixed ones.
    if (list.source == Source::PractitionerTotals && filter.hasDateRange())
        list.report.titleLines << ui::formatValue(filter.from, ui::Format::Date) + QStringLiteral(" - ") +
                                      ui::formatValue(filter.to, ui::Format::Date);
    // A row of a totals list stands for several operations, so SAYI is summed instead of counting
    // rows: rows with 3, 5 and 2 give "10 Adet İşlem", and no rows give 0. Detail lists get no
    // such summary.
    if (list.source != Source::Detail) {
        const int count = at("SAYI");
        qint64 lines = 0;
        for (const QVariantList& row : data.rows)
            lines += row.at(count).toLongLong();
        list.report.blocks.append(
            Summary{{{QStringLiteral("Toplam :"), QString::number(lines) + QStringLiteral(" Adet İşlem"),
                      Format::Text, 1}}});
    }
}

} // namespace operations
