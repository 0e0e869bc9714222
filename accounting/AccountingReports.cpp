/*
 * Builds report templates from rows already read and totals already computed, and pairs each with
 * its main dataset; no SQL runs here. Small helpers make fields and columns, which the report
 * functions combine into tables, field blocks and summaries. Reports whose tables hold their own
 * rows get the one-row dataset of pageRow, while the entry lists, the receipt and the statement
 * pass real rows as the main dataset. Columns are found by name, so names used here must equal
 * those in ReportData::columns. Ledger summaries use LedgerTotals instead of adding up the printed
 * rows, so both must cover the same period.
 */
#include "accounting/AccountingReports.h"

#include "rules/Money.h"
#include "ui/Formats.h"

using reports::Align;
using reports::CardField;
using reports::CardSection;
using reports::Column;
using reports::Field;
using reports::FieldBlock;
using reports::Format;
using reports::ReportData;
using reports::ReportTemplate;
using reports::Summary;
using reports::SummaryLine;
using reports::Table;
using reports::Title;

namespace accounting {

namespace {

// A field holds a list of columns, and this makes the common one-column case. Fields over several
// columns, such as AD with SOYADI, are written out as nested braces where they are needed.
Field f(const QString& column, Format format = Format::Text) {
    return {{column}, format};
}

Column text(const QString& caption, const QString& column, double width = 1) {
    return {.caption = caption, .field = f(column), .width = width};
}
Column date(const QString& caption, const QString& column) {
    return {.caption = caption, .field = f(column, Format::Date), .width = 0.8};
}
// Amounts take part in the table's total unless sum is false, which the simple ledger uses because
// its totals stand only in the summary.
Column money(const QString& caption, const QString& column, bool sum = true) {
    return {
        .caption = caption, .field = f(column, Format::Money), .width = 1, .align = Align::Right, .sum = sum};
}
// Sets neither a sum nor right alignment, since it serves document numbers, which must not be
// added up. A count that needs a total, such as ADET in the day-end list, is therefore written out
// in full.
Column number(const QString& caption, const QString& column, double width = 0.6) {
    return {.caption = caption, .field = f(column, Format::Number), .width = width};
}

// A one-row main dataset for the reports whose tables carry their own rows: it makes the page.
ReportData pageRow() {
    return {{QStringLiteral("TARIH")}, {{QDate::currentDate()}}};
}

// A table's rows with a constant column added ("İşlem Türü" printed as "Borç").
ReportData withColumn(ReportData d, const QString& column, const QVariant& value) {
    // d is taken by value, so the caller's data stays as it was. The name and the values both go
    // to the end, which keeps the positions of existing columns valid; each row must be as long as
    // the column list beforehand, or the new value lands under the wrong name.
    d.columns.append(column);
    for (QVariantList& r : d.rows)
        r.append(value);
    return d;
}

} // namespace

PrintJob balanceListReport(const ReportData& rows) {
    ReportTemplate t{.name = QStringLiteral("Firma Borç Ödenen Listesi"),
                     .titleLines = {QStringLiteral("FİRMA BORÇ ÖDENEN LİSTESİ")}};
    Table table{
        .columns = {text(QStringLiteral("Firma Kodu"), "CARIKODU", 0.8),
                    text(QStringLiteral("Ünvanı"), "UNVANI", 1.6),
                    {.caption = QStringLiteral("Adı Soyadı"), .field = {{"AD", "SOYADI"}}, .width = 1.4},
                    money(QStringLiteral("Borç"), "BORC"),
                    money(QStringLiteral("Ödenen"), "ODENEN"),
                    money(QStringLiteral("Kalan"), "KALAN")},
        .totalText = QStringLiteral("Toplam : "),
        .rows = rows};
    t.blocks.append(table);
    // The zero lines are added only for an empty list. With rows present, the totals come from the
    // table's own summed money columns.
    if (rows.isEmpty())
        t.blocks.append(Summary{{{QStringLiteral("Toplam Borç :"), 0.0},
                                 {QStringLiteral("Toplam Ödenen :"), 0.0},
                                 {QStringLiteral("Toplam Kalan :"), 0.0}}});
    // The firms travel inside the table, so the main dataset is just the single page row; passing
    // the firms here as well would give the page one row per firm.
    return {t, pageRow()};
}

PrintJob statementReport(const Statement& s) {
    ReportTemplate t{.name = QStringLiteral("Firma Cari Hesap Ekstresi"),
                     .titleLines = {QStringLiteral("FİRMA CARİ HESAP EKSTRESİ")}};
    CardSection firm;
    firm.left = {{QStringLiteral("Firma No"), f("CARIKODU")},
                 {QStringLiteral("Ünvanı"), f("UNVANI")},
                 {QStringLiteral("Adı Soyadı"), {{"ADI", "SOYADI"}}},
                 {QStringLiteral("Tel"), {{"TEL1", "TEL2", "FAX"}}}};
    firm.right = {{QStringLiteral("Firma Adresi"), f("ADRESI")},
                  {QStringLiteral("İlçe-İl"), {{"ILCESI", "ILI"}}},
                  {QStringLiteral("Vergi Dairesi"), f("VERGI_DAIRESI")},
                  {QStringLiteral("Vergi No"), f("VERGI_NO")}};
    t.blocks.append(FieldBlock{.sections = {firm}, .framed = true});
    // Each figure is rounded from the raw sums, not from the other printed figures. A debt of
    // 10.004 and a paid total of 5.006 print as 10.00 and 5.01, and the remainder is 4.998 rounded
    // to 5.00, not 4.99. The three lines can therefore differ by a kuruş when checked by hand.
    t.blocks.append(Summary{{{QStringLiteral("Toplam Borç"), rules::roundedToKurus(s.totals.debt)},
                             {QStringLiteral("Toplam Ödenen"), rules::roundedToKurus(s.totals.paid)},
                             {QStringLiteral("Kalan"), s.totals.remaining()}}});
    // Both tables use these columns, so the two datasets below are brought to the same names: TUR
    // for the kind and AD for the description.
    const QList<Column> columns = {
        date(QStringLiteral("İşlem Tarihi"), "ISLEMTAR"), text(QStringLiteral("İşlem Türü"), "TUR", 0.7),
        text(QStringLiteral("Ödeme Adı"), "AD", 1.6), number(QStringLiteral("Fatura No"), "EVRAKNO", 0.8),
        money(QStringLiteral("Tutar"), "TUTAR")};
    // TUR is a constant on each debt line, added as the last column after ISLEMTAR, OZELKOD,
    // EVRAKNO and TUTAR.
    ReportData debts = withColumn(s.debts, QStringLiteral("TUR"), QStringLiteral("Borç"));
    // Only the name at position 1 changes, from OZELKOD to AD; the row values stay where they are.
    // The column has to be present in s.debts, since its position is used without a check. The
    // payments get the same treatment with ODEMEAD.
    debts.columns.replace(debts.indexOf(QStringLiteral("OZELKOD")), QStringLiteral("AD"));
    ReportData payments = withColumn(s.payments, QStringLiteral("TUR"), QStringLiteral("Ödenen"));
    payments.columns.replace(payments.indexOf(QStringLiteral("ODEMEAD")), QStringLiteral("AD"));
    t.blocks.append(Table{.caption = QStringLiteral("FİRMA BORÇLARI"),
                          .columns = columns,
                          .totalText = QStringLiteral("Toplam :"),
                          .rows = debts});
    t.blocks.append(Table{.caption = QStringLiteral("FİRMA ÖDEMELERİ"),
                          .columns = columns,
                          .totalText = QStringLiteral("Toplam :"),
                          .rows = payments});
    // The framed field block has no rows of its own and takes its values from the main dataset, so
    // this has to be the firm's row and not pageRow().
    return {t, s.firm};
}

QString receiptSentence(const QVariant& amount, const QString& currency, const QString& itemName) {
    // Both texts are passed in one arg call, so they are filled in together and a "%1" inside an
    // item name stays as typed. Chained calls would replace it. An empty currency prints as TL.
    return QStringLiteral("Yukarda Yazılı %1, %2' na verdim.")
        .arg(ui::formatMoney(rules::number(amount), currency.isEmpty() ? QStringLiteral("TL") : currency),
             itemName);
}

PrintJob receiptReport(const ReportData& entry, const QString& institution, const QByteArray& logo) {
    ReportTemplate t{.name = QStringLiteral("Tahsilat Makbuzu")};
    // The receipt does without the page header and page number. The institution's name is printed
    // inside each copy instead, through the KURUM column added below.
    t.pageHeader = false;
    t.pageNumberText.clear();
    CardSection head;
    head.left = {{QString(), f("KURUM")}};
    CardSection s;
    s.left = {{QStringLiteral("İşlem Tarihi"), f("ISLEMTAR", Format::Date)},
              {QStringLiteral("Fatura No"), f("EVRAKNO", Format::Number)},
              {QStringLiteral("Firma Adı"), f("GRUP")},
              {QStringLiteral("Ödeme Şekli"), f("ISLEMTUR")},
              {QStringLiteral("Masraf No"), f("ODEMETURU")},
              {QStringLiteral("Masraf Adı"), f("ODEMEAD")}};
    s.right = {{QStringLiteral("Fiyat"), f("FIYATI", Format::Money)},
               {QStringLiteral("Birim"), f("PARABIRIMI")},
               {QStringLiteral("Kdv %"), f("KDV", Format::Number)},
               {QStringLiteral("İsk. %"), f("ISKONTO", Format::Number)},
               {QStringLiteral("Tutar"), f("TUTAR", Format::Money)}};
    // The sentence is built beforehand and stored in CUMLE, because it joins amount, currency and
    // item name into one text that a plain column list cannot express.
    CardSection sentence;
    sentence.left = {{QString(), f("CUMLE")}, {QStringLiteral("Toplam"), f("TUTAR", Format::Money)}};
    // everyRow prints the block once per row of the main dataset, which is what turns the two
    // equal rows made below into two copies. The picture is read from the LOGO column of the same
    // row.
    t.blocks = {FieldBlock{.heading = QStringLiteral("ÖDEME MAKBUZU"),
                           .sections = {head, s, sentence},
                           .pictureColumn = QStringLiteral("LOGO"),
                           .framed = true,
                           .everyRow = true}};
    ReportData d = entry;
    // An empty entry is passed on unchanged: there is no first row to take, and KURUM, LOGO and
    // CUMLE are not added.
    if (!d.isEmpty()) {
        // This is a copy, not a reference, because the next statement replaces d.rows. It also
        // keeps the original layout, so positions looked up in entry still fit it after d has
        // gained columns.
        const QVariantList row = d.rows.first();
        d.rows = {row, row}; // two copies on the page
        d = withColumn(d, QStringLiteral("KURUM"), institution);
        // A missing logo is stored as a null value instead of an empty byte array.
        d = withColumn(d, QStringLiteral("LOGO"), logo.isEmpty() ? QVariant() : QVariant(logo));
        // The amount, currency and item are read from the unextended row. With TUTAR 220, an empty
        // PARABIRIMI and ODEMEAD "Kira", both copies carry the sentence with 220,00 TL and Kira.
        d = withColumn(d, QStringLiteral("CUMLE"),
                       receiptSentence(row.value(entry.indexOf(QStringLiteral("TUTAR"))),
                                       row.value(entry.indexOf(QStringLiteral("PARABIRIMI"))).toString(),
                                       row.value(entry.indexOf(QStringLiteral("ODEMEAD"))).toString()));
    }
    return {t, d};
}

PrintJob entryListReport(EntryKind kind, const ReportData& rows) {
    // The kind only picks captions and the extra income column; it does not filter. The rows
    // passed in must already be of that kind.
    const bool income = kind == EntryKind::Income;
    ReportTemplate t{.name = income ? QStringLiteral("Genel Gelirlerin Listesi")
                                    : QStringLiteral("Genel Giderlerin Listesi"),
                     .titleLines = {income ? QStringLiteral("GENEL GELİRLERİN LİSTESİ")
                                           : QStringLiteral("GENEL GİDERLERİN LİSTESİ")},
                     .pageNumberText = QStringLiteral("Sayfa : ")};
    QList<Column> columns = {
        date(QStringLiteral("Tarihi"), "ISLEMTAR"),
        text(income ? QStringLiteral("Ödeme Türü") : QStringLiteral("Masraf Adı"), "ODEMEAD", 1.4),
        text(QStringLiteral("Firma Adı"), "GRUP", 1.4),
        number(income ? QStringLiteral("Makbuz No") : QStringLiteral("Fatura No"), "EVRAKNO", 0.7)};
    // Columns print in the order they are added, so the group column has to go in here to stand
    // between the receipt number and the payment type. Expense lists leave it out.
    if (income)
        columns.append(text(QStringLiteral("Grubu"), "OZELKOD", 0.8));
    columns << text(QStringLiteral("Ödeme Tipi"), "ISLEMTUR", 0.8) << money(QStringLiteral("Tutarı"), "TUTAR")
            << text(QStringLiteral("Açıklama"), "ACIKLAMA", 1.4);
    // The table is given no rows of its own, so the rows are returned as the main dataset, unlike
    // in the ledger reports.
    t.blocks = {Table{.columns = columns, .totalText = QStringLiteral("Genel Toplam :")}};
    return {t, rows};
}

PrintJob entryTotalsReport(EntryKind kind, const ReportData& rows) {
    const bool income = kind == EntryKind::Income;
    ReportTemplate t{.name = income ? QStringLiteral("Toplam Genel Gelir Listesi")
                                    : QStringLiteral("Toplam Genel Gider Listesi"),
                     .titleLines = {income ? QStringLiteral("GENEL GELİR LİSTESİ")
                                           : QStringLiteral("GENEL GİDER LİSTESİ")},
                     .pageNumberText = QStringLiteral("Sayfa : ")};
    // One set of columns serves both kinds. The rows arrive already totalled per item, with the
    // item's name under ITEM, and the table adds only the overall sum of TUTAR.
    t.blocks = {
        Table{.columns = {text(QStringLiteral("ÖDEME ADI"), "ITEM", 2),
                          text(QStringLiteral("GRUBU"), "OZELKOD"), money(QStringLiteral("TUTAR"), "TUTAR")},
              .totalText = QStringLiteral("Tutar Toplam :")}};
    return {t, rows};
}

namespace {
// labels needs four texts in this order: customer rows, general income, general expense,
// remainder. With no customer rows, an income of 500 and an expense of 120.50, the lines show an
// empty value, 500, 120.50 and 379.50. Callers may rely on the remainder being last, as the cash
// book does.
QList<SummaryLine> ledgerLines(const LedgerTotals& totals, const QStringList& labels) {
    // A sum over no rows prints empty; it counts as 0 in the remainder.
    auto rounded = [](const QVariant& v) {
        return v.isNull() ? QVariant() : QVariant(rules::roundedToKurus(v.toDouble()));
    };
    return {{labels.at(0), rounded(totals.customer)},
            {labels.at(1), rounded(totals.generalIncome)},
            {labels.at(2), rounded(totals.generalExpense)},
            {labels.at(3), totals.remaining()}};
}
} // namespace

// Puts expenses on the left and customer rows on the right. General income has no table here and
// appears only as a summary line, so the right-hand rows alone do not explain the remainder.
PrintJob simpleLedgerReport(const LedgerData& data) {
    ReportTemplate t{.name = QStringLiteral("İşletme Defteri"),
                     .orientation = QPageLayout::Landscape,
                     .titleLines = {QStringLiteral("İŞLETME DEFTERİ")}};
    const QString bought = QStringLiteral("Alınan Fatura veya Vesikanın");
    const QString given = QStringLiteral("Verilen Fatura veya Vesikanın");
    // The first column has an empty field and rowNumber set, so its number comes from counting the
    // printed rows and not from the data. TUTAR is not summed, as the summary below carries the
    // totals.
    Table left{
        .caption = QStringLiteral("GİDERLER"),
        .columns = {{.caption = QStringLiteral("Sıra No"), .field = {}, .width = 0.5, .rowNumber = true},
                    {.caption = QStringLiteral("Tarih"),
                     .field = f("ISLEMTAR", Format::Date),
                     .width = 0.8,
                     .band = bought},
                    {.caption = QStringLiteral("No"),
                     .field = f("EVRAKNO", Format::Number),
                     .width = 0.6,
                     .band = bought},
                    text(QStringLiteral("İzahat"), "ODEMEAD", 1.2),
                    text(QStringLiteral("Firma Adı"), "GRUP", 1.2),
                    money(QStringLiteral("Tutar"), "TUTAR", false)},
        .rows = data.expense};
    // The rows are copied into the table, and the IZAHAT column is then added to that copy, so the
    // caller's data keeps its columns.
    Table right{
        .caption = QStringLiteral("GELİRLER"),
        .columns = {{.caption = QStringLiteral("Sıra No"), .field = {}, .width = 0.5, .rowNumber = true},
                    {.caption = QStringLiteral("Tarih"),
                     .field = f("ISLEMTAR", Format::Date),
                     .width = 0.8,
                     .band = given},
                    {.caption = QStringLiteral("No"),
                     .field = f("EVRAKNO", Format::Number),
                     .width = 0.6,
                     .band = given},
                    {.caption = QStringLiteral("İzahat"), .field = {{"IZAHAT"}}, .width = 1.4},
                    {.caption = QStringLiteral("Adı Soyadı"), .field = {{"ADI", "SOYADI"}}, .width = 1.2},
                    money(QStringLiteral("Tutar"), "TUTAR", false)},
        .rows = data.customer};
    // "İzahat": the service name, two blanks, the kind.
    ReportData& customer = *right.rows;
    // Both positions are looked up before IZAHAT is added, and stay valid because the new column
    // goes to the end.
    const int name = customer.indexOf(QStringLiteral("ODEMEAD"));
    const int kind = customer.indexOf(QStringLiteral("ISLEMTIPI"));
    customer.columns.append(QStringLiteral("IZAHAT"));
    // Each row gets exactly one value to match the one new column name. A row with ODEMEAD "Kira"
    // and ISLEMTIPI "Nakit" gets "Kira  Nakit".
    for (QVariantList& r : customer.rows)
        r.append(r.value(name).toString() + QStringLiteral("  ") + r.value(kind).toString());
    // The tables are copied into the block here, so IZAHAT has to be filled in before this point;
    // later changes to right would not be printed.
    t.blocks = {
        reports::SideBySide{left, right},
        Summary{ledgerLines(data.totals, {QStringLiteral("İşlem Geliri :"), QStringLiteral("Genel Gelir :"),
                                          QStringLiteral("Genel Gider :"), QStringLiteral("Kalan :")})}};
    return {t, pageRow()};
}

PrintJob detailedLedgerReport(const LedgerData& data, const QString& fromText, const QString& toText) {
    // The period is printed exactly as passed in. It does not select rows, so it has to match the
    // period that data was read for.
    ReportTemplate t{.name = QStringLiteral("Detaylı İşletme Defteri"),
                     .titleLines = {QStringLiteral("İ Ş L E T M E   D E F T E R İ"),
                                    fromText + QStringLiteral(" - ") + toText}};
    // General income and general expense share these columns, so a change here alters both tables.
    // Customer rows have other columns, among them the person and the staff member, and get their
    // own list.
    const QList<Column> general = {date(QStringLiteral("Ödeme Tarihi"), "ISLEMTAR"),
                                   text(QStringLiteral("Hizmet Adı"), "ODEMEAD", 1.4),
                                   number(QStringLiteral("Fatura No"), "EVRAKNO", 0.7),
                                   text(QStringLiteral("Grubu"), "OZELKOD", 0.8),
                                   text(QStringLiteral("Açıklama"), "ACIKLAMA", 1.4),
                                   money(QStringLiteral("Tutarı"), "TUTAR")};
    // The table totals are added up from the printed rows, while the summary prints data.totals.
    // The two agree only if the rows and the totals were read for the same period.
    t.blocks = {Table{.caption = QStringLiteral("GELİRLERİN LİSTESİ"),
                      .columns = {date(QStringLiteral("İşlem Tarihi"), "ISLEMTAR"),
                                  text(QStringLiteral("No"), "ISLEMTIPI", 1.1),
                                  text(QStringLiteral("No"), "CARIKODU", 0.6),
                                  {.caption = QStringLiteral("Adı Soyadı"),
                                   .field = {{"K_ADI", "K_SOYADI"}},
                                   .width = 1.3},
                                  text(QStringLiteral("Uygulayan Personel"), "PERSONEL", 1.1),
                                  text(QStringLiteral("Hizmet Adı"), "ODEMEAD", 1.3),
                                  money(QStringLiteral("Tutar"), "TUTAR")},
                      .totalText = QStringLiteral("Toplam :"),
                      .rows = data.customer},
                Table{.caption = QStringLiteral("GENEL GELİRLERİN LİSTESİ"),
                      .columns = general,
                      .totalText = QStringLiteral("Toplam :"),
                      .rows = data.income},
                Table{.caption = QStringLiteral("GENEL GİDERLERİN LİSTESİ"),
                      .columns = general,
                      .totalText = QStringLiteral("Toplam :"),
                      .rows = data.expense},
                Summary{ledgerLines(data.totals,
                                    {QStringLiteral("Toplam Aidat :"), QStringLiteral("Toplam Genel Gelir :"),
                                     QStringLiteral("Toplam Genel Gider :"), QStringLiteral("Kalan :")})}};
    return {t, pageRow()};
}

PrintJob cashBookReport(const CashBookData& data) {
    ReportTemplate t{.name = QStringLiteral("Gelir Gider Kasa Defteri"),
                     .titleLines = {QStringLiteral("GELİR GİDER KASA DEFTERİ")}};
    // All three grouped lists need the columns ODEMETURU, ODEMEAD and TUTAR, because they share
    // this definition.
    const QList<Column> columns = {text(QStringLiteral("Türü"), "ODEMETURU"),
                                   text(QStringLiteral("Ödeme Adı"), "ODEMEAD", 2),
                                   money(QStringLiteral("Tutar"), "TUTAR")};
    const QString total = QStringLiteral("Toplam Tutar : ");
    // The summary keeps the order of ledgerLines, with income before expense, although the tables
    // below print expenses before general income. The labels must follow the summary's order, not
    // that of the tables.
    QList<SummaryLine> lines = ledgerLines(
        data.totals, {QStringLiteral("İşlem Gelirleri Toplamı"), QStringLiteral("Genel Gelir Toplamı"),
                      QStringLiteral("Genel Gider Toplamı"), QStringLiteral("Toplam Kalan Tutar")});
    // This is the remainder, since ledgerLines puts it last; a line added after it would take the
    // rules instead.
    lines.last().rulesAbove = 2;
    t.blocks = {Table{.caption = QStringLiteral("İŞLEM GELİRLERİ"),
                      .columns = columns,
                      .totalText = total,
                      .rows = data.customer},
                Table{.caption = QStringLiteral("GENEL GİDERLER"),
                      .columns = columns,
                      .totalText = total,
                      .rows = data.expense},
                Table{.caption = QStringLiteral("GENEL GELİRLERİ"),
                      .columns = columns,
                      .totalText = total,
                      .rows = data.income},
                Summary{lines}};
    return {t, pageRow()};
}

PrintJob dayEndReport(const DayEnd& d, const QDate& day, const QString& institution) {
    // The second title line is the day, followed by " - " and the institution. With no institution
    // the dash is dropped too, so the line does not end in a loose separator.
    ReportTemplate t{
        .name = QStringLiteral("Gün Sonu"),
        .titleLines = {QStringLiteral("GÜN SONU LİSTESİ"),
                       ui::formatValue(day, ui::Format::Date) +
                           (institution.isEmpty() ? QString() : QStringLiteral(" - ") + institution)}};
    // The summary uses d.totals: takings are customer rows plus general income, and the cash
    // remainder subtracts general expense. Sums of 1000, 200 and 350 print as 1200, 350 and 850. A
    // NULL expense prints as 0 here, where ledgerLines would leave it empty. The last line's 2
    // plays the part of rulesAbove in the cash book.
    t.blocks = {Table{.caption = QStringLiteral("TAHSİLATLAR"),
                      .columns = {text(QStringLiteral("Kaynak"), "KAYNAK"),
                                  text(QStringLiteral("Ödeme Şekli"), "ISLEMTUR"),
                                  text(QStringLiteral("Para Birimi"), "PARABIRIMI", 0.6),
                                  money(QStringLiteral("Tutar"), "TUTAR")},
                      .totalText = QStringLiteral("Toplam :"),
                      .rows = d.takenIn},
                Table{.caption = QStringLiteral("ÖDEMELER"),
                      .columns = {text(QStringLiteral("Ödeme Şekli"), "ISLEMTUR"),
                                  text(QStringLiteral("Para Birimi"), "PARABIRIMI", 0.6),
                                  money(QStringLiteral("Tutar"), "TUTAR")},
                      .totalText = QStringLiteral("Toplam :"),
                      .rows = d.paidOut},
                Table{.caption = QStringLiteral("AÇIK KALAN TUTARLAR"),
                      .columns = {text(QStringLiteral("Müşteri No"), "CARIKODU", 0.7),
                                  text(QStringLiteral("Adı Soyadı"), "ADSOYAD", 1.4),
                                  text(QStringLiteral("Hizmet Adı"), "ODEMEAD", 1.4),
                                  money(QStringLiteral("Borç Tutar"), "BORCTUTAR"),
                                  money(QStringLiteral("Ödenen"), "TUTAR"),
                                  money(QStringLiteral("Kalan"), "KALANTUTAR")},
                      .totalText = QStringLiteral("Toplam :"),
                      .rows = d.open},
                Table{.caption = QStringLiteral("UYGULAYAN PERSONEL"),
                      .columns = {text(QStringLiteral("Uygulayan Personel"), "PERSONEL", 2),
                                  {.caption = QStringLiteral("İşlem Sayısı"),
                                   .field = f("ADET", Format::Number),
                                   .width = 0.6,
                                   .align = Align::Right,
                                   .sum = true},
                                  money(QStringLiteral("Ciro"), "TUTAR")},
                      .totalText = QStringLiteral("Toplam :"),
                      .rows = d.staff},
                Summary{{{QStringLiteral("Toplam Tahsilat :"), d.totals.takenIn()},
                         {QStringLiteral("Toplam Ödeme :"),
                          rules::roundedToKurus(rules::number(d.totals.generalExpense))},
                         {QStringLiteral("Kasa Kalanı :"), d.totals.remaining(), Format::Money, 2}}}};
    // All four tables bring their own rows, which may each be empty, so the page row keeps the
    // main dataset at one row whatever the day holds.
    return {t, pageRow()};
}

} // namespace accounting
