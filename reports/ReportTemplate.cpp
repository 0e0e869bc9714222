/*
 * Works out which data columns a template needs, finds a column's position in the rows, and builds
 * the page context from an institution row.
 */
#include "reports/ReportTemplate.h"

namespace reports {

namespace {
// Names differing only in case count as one, and the first spelling stays: "NO" followed by "no"
// gives just "NO".
void addColumns(QStringList& out, const Field& field) {
    for (const QString& c : field.columns)
        if (!out.contains(c, Qt::CaseInsensitive))
            out.append(c);
}
} // namespace

QStringList ReportTemplate::dataColumns() const {
    QStringList out;
    for (const Column& c : columns)
        addColumns(out, c.field);
    if (group)
        addColumns(out, group->key);
    if (card) {
        for (const CardSection& s : card->sections) {
            for (const CardField& f : s.left)
                addColumns(out, f.field);
            for (const CardField& f : s.right)
                addColumns(out, f.field);
        }
        if (!card->pictureColumn.isEmpty())
            addColumns(out, Field{{card->pictureColumn}});
    }
    return out;
}

int ReportData::indexOf(const QString& column) const {
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).compare(column, Qt::CaseInsensitive) == 0)
            return i;
    // No column has this name, so check for -1 before indexing a row.
    return -1;
}

ReportContext ReportContext::fromInstitution(const QVariantMap& row) {
    ReportContext c;
    c.institutionTitle = row.value(QStringLiteral("UNVANI")).toString();
    const QByteArray logo = row.value(QStringLiteral("LOGO")).toByteArray();
    // Without picture bytes the logo stays a null QImage.
    if (!logo.isEmpty())
        c.logo = QImage::fromData(logo);
    return c;
}

} // namespace reports
