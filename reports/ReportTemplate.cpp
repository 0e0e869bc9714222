/*
 * Walks a template's blocks to collect the main dataset's columns they name or to find the first
 * block of one type, builds the one-table list report, and looks up columns and page header data.
 * dataColumns hands the blocks to helpers that append to one shared list, which keeps the order of
 * first mention. Column names compare without regard to case both here and in ReportData::indexOf,
 * so "Tarih" and "TARIH" count as one column.
 */
#include "reports/ReportTemplate.h"

namespace reports {

namespace {
void addColumns(QStringList& out, const Field& field) {
    for (const QString& c : field.columns)
        if (!out.contains(c, Qt::CaseInsensitive))
            out.append(c);
}

// Rows of its own mean that the table prints nothing from the main dataset, so neither its columns
// nor its group keys are wanted.
void addTable(QStringList& out, const Table& t) {
    if (t.rows)
        return;
    for (const Column& c : t.columns)
        if (!c.rowNumber)
            addColumns(out, c.field);
    // A group key need not be among the printed columns, but the group headers and changes are
    // worked out from it.
    for (const Group& g : t.groups)
        addColumns(out, g.key);
}

void addFields(QStringList& out, const FieldBlock& b) {
    if (b.rows)
        return;
    for (const CardSection& s : b.sections) {
        for (const CardField& f : s.left)
            addColumns(out, f.field);
        for (const CardField& f : s.right)
            addColumns(out, f.field);
    }
    if (!b.pictureColumn.isEmpty())
        addColumns(out, Field{{b.pictureColumn}});
}

// Blocks deduces as const or not from the caller, so one body serves both overloads. A table
// inside a SideBySide is not found.
template <class T, class Blocks> auto firstOf(Blocks& blocks) -> decltype(std::get_if<T>(&blocks.first())) {
    for (auto& b : blocks)
        if (auto* t = std::get_if<T>(&b))
            return t;
    return nullptr;
}
} // namespace

QStringList ReportTemplate::dataColumns() const {
    QStringList out;
    for (const Block& b : blocks) {
        if (const auto* t = std::get_if<Table>(&b)) {
            addTable(out, *t);
        } else if (const auto* s = std::get_if<SideBySide>(&b)) {
            addTable(out, s->left);
            addTable(out, s->right);
        } else if (const auto* f = std::get_if<FieldBlock>(&b)) {
            addFields(out, *f);
        }
    }
    return out;
}

Table* ReportTemplate::firstTable() {
    return firstOf<Table>(blocks);
}

const Table* ReportTemplate::firstTable() const {
    return firstOf<Table>(blocks);
}

FieldBlock* ReportTemplate::firstFieldBlock() {
    return firstOf<FieldBlock>(blocks);
}

const FieldBlock* ReportTemplate::firstFieldBlock() const {
    return firstOf<FieldBlock>(blocks);
}

ReportTemplate listReport(const QString& name, const QStringList& titleLines, const QList<Column>& columns) {
    ReportTemplate t;
    t.name = name;
    t.titleLines = titleLines;
    t.blocks = {Table{.columns = columns,
                      .rowCountText = QStringLiteral("Toplam Satır Sayısı:"),
                      .totalText = QStringLiteral("Genel Toplam :")}};
    return t;
}

// The first match wins when a name occurs twice; -1 when there is none.
int ReportData::indexOf(const QString& column) const {
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).compare(column, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

ReportContext ReportContext::fromInstitution(const QVariantMap& row) {
    ReportContext c;
    c.institutionTitle = row.value(QStringLiteral("UNVANI")).toString();
    const QByteArray logo = row.value(QStringLiteral("LOGO")).toByteArray();
    if (!logo.isEmpty())
        c.logo = QImage::fromData(logo);
    return c;
}

} // namespace reports
