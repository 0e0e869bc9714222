/*
 * Builds the treatment printouts as pairs of a report template and the rows it prints. Templates
 * name their columns by text while rows hold the cells by position, so a column list and its rows
 * must grow together. The two lists share listTemplate and return the given rows unchanged,
 * reading the customer and memo text from those same rows. The two forms share formTemplate, while
 * the receipt and the interview form compose rows of their own. A list or form without data still
 * yields its template, only without the customer block.
 */
#include "treatments/TreatmentPrints.h"

#include "rules/Money.h"
#include "ui/Formats.h"

#include <QLocale>

using reports::Align;
using reports::CardField;
using reports::CardSection;
using reports::Column;
using reports::Field;
using reports::FieldBlock;
using reports::Format;
using reports::Paragraph;
using reports::ReportData;
using reports::ReportTemplate;
using reports::Signature;
using reports::Table;

namespace treatments {

namespace {

// Wraps one column name as the column list a report field takes.
Field f(const QString& column, Format format = Format::Text) {
    return {{column}, format};
}

// Finds the cell by column name; a column the data lacks gives an empty string. The row is taken
// with at(), so callers must know that it exists.
QString value(const ReportData& d, int row, const QString& column) {
    const int i = d.indexOf(column);
    return i < 0 ? QString() : ui::formatValue(d.rows.at(row).value(i), ui::Format::Auto);
}

// The customer block printed under the titles of the lists.
QStringList customerLines(const ReportData& lines) {
    // Row 0 stands for the customer, since the card columns sit unprefixed beside the B_ columns
    // of a line. Without rows value() would have nothing to index.
    if (lines.isEmpty())
        return {};
    // The several-argument arg() fills all markers in one pass, so a percent sign with a digit
    // inside a name prints as it is. Chained calls would replace it.
    QStringList out = {
        QStringLiteral("Adı Soyadı : %1 %2    TC Kimlik No : %3    Müşteri No : %4")
            .arg(value(lines, 0, "ADI"), value(lines, 0, "SOYADI"), value(lines, 0, "TCKIMLIKNO"),
                 value(lines, 0, "CARIKODU")),
        QStringLiteral("Ev Tel : %1    İş Tel : %2    Cep Tel : %3")
            .arg(value(lines, 0, "EVTEL"), value(lines, 0, "ISTEL"), value(lines, 0, "EVCEP"))};
    return out;
}

// The wishes and result memos of the kind, from the card or (bio-resonance) the last line.
QStringList memoLines(const TreatmentKind& kind, const ReportData& lines) {
    QStringList out;
    if (lines.isEmpty())
        return out;
    // A memo kept on the line is read from the last row only, in the order the rows were given;
    // the memos of earlier lines are not printed.
    const int last = int(lines.rows.size()) - 1;
    const QList<std::pair<QString, KindMemo>> memos = {{QStringLiteral("İstek ve Şikayetleri"), kind.wishes},
                                                       {kind.resultPage, kind.result}};
    for (const auto& [caption, memo] : memos) {
        const QString text = memo.record == Record::Card
                                 ? value(lines, 0, memo.column)
                                 : value(lines, last, QStringLiteral("B_") + memo.column);
        // A memo of blanks gets no caption. Its line breaks become spaces because listTemplate
        // joins the entries with line breaks, so a memo typed on two lines still prints as one
        // entry.
        if (!text.trimmed().isEmpty())
            out.append(caption + QStringLiteral(" : ") +
                       QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    }
    return out;
}

// The titles on every page; whom the list is about, once, under them (it wraps at the page width),
// then the lines.
ReportTemplate listTemplate(const TreatmentKind& kind, const QString& title, const QString& name,
                            const ReportData& lines, QList<Column> columns) {
    ReportTemplate t;
    t.name = kind.title + QStringLiteral(" - ") + name;
    // The kind's title stands above the list's title; formTemplate uses the reverse order.
    t.titleLines = QStringList{kind.printTitle, title};
    const QStringList about = customerLines(lines) + memoLines(kind, lines);
    // Empty only when there are no lines, and then no blank paragraph is added above the table.
    if (!about.isEmpty())
        t.blocks.append(Paragraph{about.join(QLatin1Char('\n'))});
    t.blocks.append(Table{.columns = std::move(columns), .totalText = QStringLiteral("Toplam :")});
    return t;
}

QString fullName(const ReportData& card) {
    // Trimming drops the joining space when one of the names is empty. Reads row 0, so callers
    // must check first that the card has a row.
    return (value(card, 0, "ADI") + QLatin1Char(' ') + value(card, 0, "SOYADI")).trimmed();
}

// A section of one sentence (a composed column), printed without a label.
CardSection paragraph(const QString& caption, const QString& column) {
    CardSection s;
    s.caption = caption;
    s.left = {{QString(), f(column)}};
    return s;
}

// Adds a column with one value for the card row(s).
void addColumn(ReportData& d, const QString& column, const QString& text) {
    // The name and the cells are added together because cells are found by their column's
    // position. Call it once the rows are in place and as wide as the column list: a row added
    // later would lack the cell, and a short row would hold it under the wrong column.
    d.columns.append(column);
    for (QVariantList& r : d.rows)
        r.append(text);
}

// Where the customer signs the forms.
Signature signature() {
    return {{QStringLiteral("Adı Soyadı"), QStringLiteral("İmza"), QStringLiteral("Tarih")}};
}

} // namespace

QString receiptSentence(const QVariant& paid, const QString& firstName, const QString& surname) {
    // The fixed Turkish locale keeps the dot for thousands and the comma for decimals whatever the
    // machine is set to: 1234.5 becomes 1.234,50.
    const QString amount = QLocale(QLocale::Turkish, QLocale::Turkey).toString(rules::number(paid), 'f', 2);
    return QStringLiteral("Yukarıda yazılı ") + amount +
           QStringLiteral("TL  uygulanan hizmet karşılığında ") + firstName + QLatin1Char(' ') + surname +
           QStringLiteral("' den tahsil edilmiştir.");
}

QString yesNoBoxes(const QVariant& stored) {
    // NULL and empty text are tested first because isChecked has only two outcomes and could not
    // show a question left unanswered.
    if (stored.isNull() || stored.toString().isEmpty())
        return QStringLiteral("( ) EVET  ( ) HAYIR");
    return ui::isChecked(stored) ? QStringLiteral("(X) EVET  ( ) HAYIR")
                                 : QStringLiteral("( ) EVET  (X) HAYIR");
}

PrintJob operationList(const TreatmentKind& kind, const ReportData& lines) {
    ReportTemplate t =
        listTemplate(kind, QStringLiteral("İŞLEM LİSTESİ"), QStringLiteral("Müşteri İşlem Listesi"), lines,
                     {{QStringLiteral("Hizmet Adı"), f("B_ODEMEAD"), 2.4},
                      {QStringLiteral("Uygulayan Kişi"), f("B_PERSONEL"), 1.6},
                      {QStringLiteral("İşlem Tarihi"), f("B_ISLEMTAR", Format::Date), 1.2},
                      {QStringLiteral("Seans"), f("B_DURUMU"), 1},
                      {QStringLiteral("Süre (dk)"), f("B_SURE", Format::Number), 1.0, Align::Right},
                      {QStringLiteral("Puan"), f("B_PUAN", Format::Number), 0.7, Align::Right},
                      {QStringLiteral("Fiyatı"), f("B_FIYATI", Format::Money), 1.2, Align::Right},
                      {QStringLiteral("Kdv %"), f("B_KDV", Format::Number), 0.8, Align::Right},
                      {QStringLiteral("İnd. %"), f("B_ISKONTO", Format::Number), 0.8, Align::Right},
                      {QStringLiteral("Tutar"), f("B_TUTAR", Format::Money), 1.2, Align::Right, true},
                      {QStringLiteral("İşlem Durumu"), f("B_SONUC"), 1.5},
                      {QStringLiteral("Ödendi"), f("B_ODEME"), 0.9}});
    // Twelve columns need the wide side of the page; the statement, with eight, keeps the
    // template's default orientation.
    t.orientation = QPageLayout::Landscape;
    return {t, lines};
}

// Takes the same rows and customer block as operationList, but without the duration, points,
// operation state and payment state columns.
PrintJob accountStatement(const TreatmentKind& kind, const ReportData& lines) {
    ReportTemplate t = listTemplate(
        kind, QStringLiteral("CARİ HESAP EKSTRESİ"), QStringLiteral("Cari Hesap Ekstresi"), lines,
        {{QStringLiteral("Hizmet Adı"), f("B_ODEMEAD"), 2.2},
         {QStringLiteral("Uygulayan Kişi"), f("B_PERSONEL"), 1.6},
         {QStringLiteral("İşlem Tarihi"), f("B_ISLEMTAR", Format::Date), 1.2},
         {QStringLiteral("Seans"), f("B_DURUMU"), 1},
         {QStringLiteral("Fiyatı"), f("B_FIYATI", Format::Money), 1.3, Align::Right},
         {QStringLiteral("Kdv %"), f("B_KDV", Format::Number), 0.8, Align::Right},
         {QStringLiteral("İnd. %"), f("B_ISKONTO", Format::Number), 0.8, Align::Right},
         {QStringLiteral("Tutar"), f("B_TUTAR", Format::Money), 1.3, Align::Right, true}});
    return {t, lines};
}

// Lays out the template first and then builds the data it refers to. BASIM and CUMLE are not
// columns of the line: they are added to the rows at the end, under exactly the names used in the
// sections.
PrintJob paymentReceipt(const QVariantMap& line, const QVariantMap& card, const QDateTime& printedAt) {
    ReportTemplate t;
    t.name = QStringLiteral("Ödeme Makbuzu");
    t.pageNumberText.clear();
    CardSection s;
    s.left = {{QStringLiteral("Makbuz No"), f("EVRAKNO", Format::Number)},
              {QStringLiteral("Hizmet Adı"), f("ODEMEAD")},
              {QStringLiteral("Ödeme Şekli"), f("ISLEMTUR")},
              {QStringLiteral("Fiyatı"), f("FIYATI", Format::Money)},
              {QStringLiteral("Kdv %"), f("KDV", Format::Number)},
              {QStringLiteral("İnd. %"), f("ISKONTO", Format::Number)},
              {QStringLiteral("Tutar"), f("TUTAR", Format::Money)}};
    s.right = {{QStringLiteral("Uygulayan Kişi"), f("PERSONEL")},
               {QStringLiteral("Süre (dk)"), f("SURE", Format::Number)},
               {QStringLiteral("Seans"), f("DURUMU")},
               {QStringLiteral("İşlem Tarihi"), f("ISLEMTAR", Format::Date)},
               {QStringLiteral("Basım Tarihi"), f("BASIM")}};
    // everyRow works together with the two identical rows below: the framed block is printed for
    // each of them, which gives the two copies.
    t.blocks = {FieldBlock{.heading = QStringLiteral("ÖDEME MAKBUZU"),
                           .sections = {s, paragraph({}, QStringLiteral("CUMLE"))},
                           .framed = true,
                           .everyRow = true}};

    ReportData d;
    // This order fixes the order of the cells in the row. A further line column shown in the
    // sections above must also be listed here, or its field finds no value.
    const QStringList columns = {"EVRAKNO", "ODEMEAD",  "ISLEMTUR", "FIYATI", "KDV",     "ISKONTO",
                                 "TUTAR",   "PERSONEL", "SURE",     "DURUMU", "ISLEMTAR"};
    d.columns = columns;
    QVariantList row;
    // A column missing from the line gives an invalid QVariant instead of being skipped, so the
    // later cells stay under their own names.
    for (const QString& c : columns)
        row.append(line.value(c));
    d.rows = {row, row}; // two copies on the page
    // Added after both rows exist, so that each copy gets it. The time is already formatted text
    // here, which is why the BASIM field asks for no date format.
    addColumn(d, QStringLiteral("BASIM"), printedAt.toString(QStringLiteral("dd.MM.yyyy HH:mm")));
    // The amount is taken from TUTAR, the same value the Tutar field prints, so the sentence and
    // the box agree.
    addColumn(
        d, QStringLiteral("CUMLE"),
        receiptSentence(line.value("TUTAR"), card.value("ADI").toString(), card.value("SOYADI").toString()));
    return {t, d};
}

namespace {
// The customer block of the forms, printed under their titles.
QStringList formCustomerLines(const ReportData& card) {
    if (card.isEmpty())
        return {};
    // trimmed() applies to the address entry alone and removes the spaces left at its end when
    // address parts are empty.
    return {QStringLiteral("Adı Soyadı : %1    Doğum Tarihi : %2")
                .arg(fullName(card), value(card, 0, "DOGUMTARIHI")),
            QStringLiteral("Ev Tel : %1    İş Tel : %2    Cep Tel : %3    E-Mail : %4")
                .arg(value(card, 0, "EVTEL"), value(card, 0, "ISTEL"), value(card, 0, "EVCEP"),
                     value(card, 0, "E_MAIL")),
            QStringLiteral("Adres : %1 %2 %3")
                .arg(value(card, 0, "EVADRESI"), value(card, 0, "EVILCE"), value(card, 0, "EVIL"))
                .trimmed()};
}

// The common head of both forms. The blocks that the callers append follow the customer block.
ReportTemplate formTemplate(const TreatmentKind& kind, const QString& title, const QString& name,
                            const ReportData& card) {
    ReportTemplate t;
    t.name = kind.title + QStringLiteral(" - ") + name;
    t.titleLines = QStringList{title, kind.printTitle};
    const QStringList about = formCustomerLines(card);
    if (!about.isEmpty())
        t.blocks.append(Paragraph{about.join(QLatin1Char('\n'))});
    // Clears the page number text on the forms; the lists keep the template's default.
    t.pageNumberText.clear();
    return t;
}

// Printed between the questions and the signature, so that the customer signs for the answers
// above it.
const QString kDeclaration = QStringLiteral(
    "Yukarıdaki sorulara verdiğim cevapların doğru ve eksiksiz olduğunu, sağlık durumumda bir değişiklik "
    "olduğunda uygulamadan önce merkeze bildireceğimi, eksik veya yanlış bilgi vermemden doğacak sonuçların "
    "sorumluluğunun bana ait olduğunu beyan ederim.");
// An EVET or HAYIR box of the pre-interview form.
QString box(bool ticked) {
    // Each check box question prints two of these, one per column, so both can be clear at once.
    return ticked ? QStringLiteral("[X]") : QStringLiteral("[  ]");
}
} // namespace

// Turns the kind's card-bound interview fields into one table row each, in the order of the
// groups, so a question added to the kind appears without a change here. An empty card still lists
// the questions, with their boxes clear.
PrintJob interviewForm(const TreatmentKind& kind, const ReportData& card) {
    ReportTemplate t =
        formTemplate(kind, QStringLiteral("ÖNGÖRÜŞME  FORMU"), QStringLiteral("Ön Görüşme Formu"), card);
    t.blocks.append(Table{.columns = {{QStringLiteral("Sağlık Soruları"), f("SORU"), 4},
                                      {QStringLiteral("EVET"), f("EVET"), 0.6, Align::Center},
                                      {QStringLiteral("HAYIR"), f("HAYIR"), 0.6, Align::Center},
                                      {QStringLiteral("Açıklama"), f("CEVAP"), 2.4}}});
    t.blocks.append(Paragraph{kDeclaration});
    t.blocks.append(signature());
    ReportData d;
    d.columns = {"SORU", "EVET", "HAYIR", "CEVAP"};
    // Despite its name, this holds the first card row; it is an empty list only when the card has
    // no rows.
    const QVariantList empty = card.isEmpty() ? QVariantList() : card.rows.first();
    for (const FieldGroup& g : kind.interview.groups)
        for (const KindField& k : g.fields) {
            // Questions bound to the service line are left out, because this form is given the
            // card row alone.
            if (k.record != Record::Card)
                continue;
            const int at = card.indexOf(k.field.column);
            // A column the card lacks and a cell beyond the row both end as an invalid QVariant,
            // which counts as unanswered below.
            const QVariant stored = at < 0 ? QVariant() : empty.value(at);
            if (k.field.editor == ui::Editor::Check) {
                // Keeps three outcomes apart: a ticked answer marks EVET, a cleared one marks
                // HAYIR, and NULL or empty text marks neither. Without this test a missing answer
                // could print as HAYIR.
                const bool answered = !stored.isNull() && !stored.toString().isEmpty();
                const bool yes = ui::isChecked(stored);
                d.rows.append({k.field.caption, box(answered && yes), box(answered && !yes), QString()});
            } else {
                // Fields with another editor have no yes or no: their text goes under Açıklama and
                // both box cells stay blank.
                d.rows.append(
                    {k.field.caption, QString(), QString(), ui::formatValue(stored, ui::Format::Text)});
            }
        }
    return {t, d};
}

PrintJob consentForm(const TreatmentKind& kind, const ReportData& card) {
    ReportTemplate t = formTemplate(kind, QStringLiteral("ONAY  FORMU"), QStringLiteral("Onay Formu"), card);
    // fullName reads row 0, so without a card row the name in the declaration is left empty.
    const QString name = card.isEmpty() ? QString() : fullName(card);
    const auto heading = [](const QString& text) { return Paragraph{text, Paragraph::Style::Heading}; };
    // Two declarations follow the information text, the patient's with the name filled in and then
    // the practitioner's, and each is closed by its own signature block.
    t.blocks.append(
        {heading(QStringLiteral("Bilgilendirme ve Onay")), Paragraph{kind.consentText},
         heading(QStringLiteral("Hastanın Beyanı")),
         Paragraph{
             QStringLiteral("Ben, %1, yukarıdaki bilgilendirmeyi okudum ve anladım; sorularım yanıtlandı. "
                            "Uygulamanın sonucunun kişiden kişiye değişebileceğini ve kesin bir sonuç "
                            "garantisi verilmediğini biliyorum. Uygulamanın yapılmasını kendi özgür "
                            "irademle kabul ediyorum.")
                 .arg(name)},
         signature(), heading(QStringLiteral("Uygulayıcının Beyanı")),
         Paragraph{
             QStringLiteral("Uygulama hakkında hastaya ayrıntılı bilgi verdim, sorularını yanıtladım ve "
                            "hastanın bu formu okuyup onayladığını beyan ederim.")},
         signature()});
    // The form prints for the customer of the card row: its data is that row.
    return {t, card};
}

} // namespace treatments
