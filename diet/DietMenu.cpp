/*
 * Describes the diet menu table to the dataset layer and turns one menu row into a printable
 * report. The report has two halves that must be built from the same map: menuReport() lays out
 * the page and writes the meal texts straight into it, while menuReportData() supplies the card
 * values that the layout refers to by column name. The list from meals() drives both the table's
 * columns and the report's sections.
 */
#include "diet/DietMenu.h"

namespace diet {

namespace {
// Byte arrays are decoded as UTF-8, other types use QVariant's own conversion. A null value
// becomes an empty string.
QString text(const QVariant& v) {
    if (v.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(v.toByteArray());
    return v.toString();
}

// These names must match the ones given to line() in menuReport(), which finds its values by them.
const QStringList kCardColumns = {QStringLiteral("MENUAD"),         QStringLiteral("TARIH"),
                                  QStringLiteral("CINSIYET"),       QStringLiteral("KALORISI"),
                                  QStringLiteral("HAZIRLAYANKISI"), QStringLiteral("ACIKLAMA")};
} // namespace

const QList<Meal>& meals() {
    static const QList<Meal> list = {{QStringLiteral("SABAH"), QStringLiteral("Sabah Menü")},
                                     {QStringLiteral("SABAHARA"), QStringLiteral("Sabah Ara Öğün")},
                                     {QStringLiteral("OGLE"), QStringLiteral("Öğle Menü")},
                                     {QStringLiteral("OGLEARA"), QStringLiteral("Öğle Ara Öğün")},
                                     {QStringLiteral("AKSAM"), QStringLiteral("Akşam Menü")},
                                     {QStringLiteral("AKSAMARA"), QStringLiteral("Akşam Ara Öğün")}};
    return list;
}

ui::DatasetSpec menusSpec() {
    // The key, six card columns and six meal columns make 13. SIRA in the ordering settles menus
    // of the same date.
    QStringList columns = {QStringLiteral("SIRA")};
    columns << kCardColumns;
    for (const Meal& m : meals())
        columns << m.column;
    return {.table = QStringLiteral("BESLENME"),
            .keyColumn = QStringLiteral("SIRA"),
            .columns = columns,
            .orderBy = QStringLiteral("TARIH, SIRA")};
}

db::Outcome practitionerNames(QSqlDatabase db, QStringList& out) {
    QList<db::Row> rows;
    const db::Outcome o = db::readRows(
        db, QStringLiteral("SELECT DISTINCT AD FROM DOKTORTANIM WHERE AD IS NOT NULL ORDER BY AD"), {}, rows);
    // Earlier contents are dropped even on failure, so the caller needs the Outcome to tell an
    // error from an empty list.
    out.clear();
    for (const db::Row& r : rows)
        out << r.value(0).toString();
    return o;
}

reports::ReportTemplate menuReport(const QVariantMap& menu) {
    using namespace reports;
    auto line = [](const char* label, const char* column, Format format = Format::Text) {
        return CardField{QString::fromUtf8(label), {{QString::fromLatin1(column)}, format}};
    };
    ReportTemplate t{.name = QStringLiteral("Beslenme Menüsü"),
                     .titleLines = {QStringLiteral("BESLENME MENÜSÜ")}};
    FieldBlock card;
    card.style = FieldBlock::Style::Lines;
    card.sections.append(
        {.left = {line("Menü Adı", "MENUAD"), line("İşlem Tarihi", "TARIH", Format::Date),
                  line("Cinsiyet", "CINSIYET"), line("Günlük Kalorisi", "KALORISI"),
                  line("Menüyü Hazırlayan", "HAZIRLAYANKISI"), line("Açıklama", "ACIKLAMA")}});
    t.blocks.append(card);
    for (const Meal& m : meals()) {
        t.blocks.append(Space{});
        t.blocks.append(Paragraph{m.caption, Paragraph::Style::Heading});
        // Trimming makes a meal of only blanks count as empty; it prints "-" so its caption does
        // not stand alone.
        const QString meal = text(menu.value(m.column)).trimmed();
        t.blocks.append(Paragraph{meal.isEmpty() ? QStringLiteral("-") : meal});
    }
    return t;
}

reports::ReportData menuReportData(const QVariantMap& menu) {
    reports::ReportData data{kCardColumns, {}};
    QVariantList row;
    // TARIH keeps its original type for the card's Format::Date; the others become text. Walking
    // kCardColumns keeps the values in the order of the column names above.
    for (const QString& c : kCardColumns)
        row << (c == QLatin1String("TARIH") ? menu.value(c) : QVariant(text(menu.value(c))));
    data.rows.append(row);
    return data;
}

} // namespace diet
