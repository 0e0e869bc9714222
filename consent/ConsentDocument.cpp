/*
 * Turns a Document, a flat list of blocks, into the template, data and context that the report
 * engine takes, then hands them to the PDF writer or the print preview. Field labels go into the
 * template, while their values travel apart as the single data row, tied to the labels by
 * generated column names. Both output functions go through documentReport, so a layout change
 * there reaches the PDF and the preview alike.
 */
#include "consent/ConsentDocument.h"

#include "reports/ReportPreview.h"
#include "reports/ReportRenderer.h"

#include <QFile>

namespace consent {

DocumentReport documentReport(const Document& doc) {
    DocumentReport r;
    reports::ReportTemplate& t = r.report;
    t.name = doc.title;
    t.headerStyle = reports::HeaderStyle::Letterhead;
    if (!doc.title.isEmpty())
        t.titleLines = {doc.title};
    t.pageNumberText = QStringLiteral("Sayfa ");
    t.footerText = doc.footer;
    t.margins = QMarginsF(18, 15, 18, 15);
    t.faces = {.detail = 9.5, .section = 9.5, .title = 13, .institution = 9.5, .note = 7.5};

    // The values of the field lines are the columns of the one row the document prints.
    QVariantList row;
    // An index and not a pointer, because t.blocks may move its elements as it grows; -1 means
    // that no field block is open.
    qsizetype lines = -1; // the field block that the next field line joins
    for (const Block& b : doc.blocks) {
        // Neighbouring fields share one block and a block of another kind ends it: Heading, Field,
        // Field, Paragraph, Field gives one block with ALAN1 and ALAN2 and, after the paragraph, a
        // second with ALAN3.
        if (b.kind != Block::Kind::Field)
            lines = -1;
        switch (b.kind) {
        case Block::Kind::Heading:
            t.blocks.append(reports::Paragraph{b.text, reports::Paragraph::Style::Heading});
            break;
        case Block::Kind::Paragraph:
            t.blocks.append(reports::Paragraph{b.text});
            break;
        case Block::Kind::Field: {
            if (lines < 0) {
                reports::FieldBlock block;
                block.style = reports::FieldBlock::Style::Lines;
                block.sections.append(reports::CardSection{});
                t.blocks.append(std::move(block));
                lines = t.blocks.size() - 1;
            }
            // Numbered over the whole document, so names stay unique between field blocks. Column
            // and value are appended together to keep both lists in the same order.
            const QString column = QStringLiteral("ALAN%1").arg(row.size() + 1);
            r.data.columns.append(column);
            row.append(b.value);
            std::get<reports::FieldBlock>(t.blocks[lines]).sections.first().left.append({b.text, {{column}}});
            break;
        }
        case Block::Kind::Signature:
            t.blocks.append(reports::Signature{b.text.split(QLatin1Char('\t'))});
            break;
        case Block::Kind::Space:
            t.blocks.append(reports::Space{});
            break;
        }
    }
    r.data.rows = {row};
    r.context.institutionTitle = doc.institutionTitle;
    r.context.institutionLines = doc.institutionLines;
    return r;
}

bool writeDocumentPdf(const Document& doc, const QString& path, QString* error) {
    // The documents name a person: the file is the owner's alone from its first byte on (the PDF
    // writer then writes into it, keeping its permissions).
    {
        // The inner scope closes the file before the PDF writer opens the same path. open()
        // applies the permissions only to a file it creates, so setPermissions() covers one that
        // already exists.
        QFile file(path);
        const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate, owner) || !file.setPermissions(owner)) {
            if (error)
                *error = QStringLiteral("PDF dosyası yazılamadı: %1").arg(path);
            return false;
        }
    }
    const DocumentReport r = documentReport(doc);
    const reports::PdfResult written = reports::writePdf(r.report, r.data, r.context, path);
    if (!written.written && error)
        *error = written.error;
    return written.written;
}

bool previewDocument(Messages& messages, const Document& doc, QWidget* parent) {
    const DocumentReport r = documentReport(doc);
    return reports::preview(messages, r.report, r.data, r.context, parent);
}

} // namespace consent
