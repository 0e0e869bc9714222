#pragma once
#include "reports/ReportTemplate.h"

#include <QList>
#include <QString>
#include <QStringList>

class Messages;
class QWidget;

// A printed text document (a consent form, a data dump): the institution's title and address at
// the top, a title, then headings, wrapped paragraphs, label/value lines and signature lines. It is
// a report of the report engine (a letterhead, the documents' margins and faces, and a main
// dataset of one row that holds the values of its lines), so the preview, the printer and the PDF
// file get the same pages, and the preview goes through the session's messages as every other.
namespace consent {

struct Block {
    enum class Kind { Heading, Paragraph, Field, Signature, Space };
    Kind kind = Kind::Paragraph;
    QString text;  // heading, paragraph, field label, signature captions joined by '\t'
    QString value; // field value
};

struct Document {
    QString title; // printed under the institution, also the PDF's title
    QString institutionTitle;
    QStringList institutionLines; // address, phone
    QList<Block> blocks;
    QString footer; // printed at the bottom of every page before the page number

    void heading(const QString& t) { blocks.append({Block::Kind::Heading, t, {}}); }
    void paragraph(const QString& t) { blocks.append({Block::Kind::Paragraph, t, {}}); }
    void field(const QString& label, const QString& value) {
        blocks.append({Block::Kind::Field, label, value});
    }
    void signature(const QStringList& captions) {
        blocks.append({Block::Kind::Signature, captions.join(QLatin1Char('\t')), {}});
    }
    void space() { blocks.append({Block::Kind::Space, {}, {}}); }
};

// The document as the report engine prints it: its template, its one row and its page context.
struct DocumentReport {
    reports::ReportTemplate report;
    reports::ReportData data;
    reports::ReportContext context;
};
DocumentReport documentReport(const Document& doc);

// Writes the document as a PDF file, readable by its owner only (the documents name a person);
// false and *error when it cannot be written (no file is left).
bool writeDocumentPdf(const Document& doc, const QString& path, QString* error = nullptr);
// The print preview (zoom, pages, print, save as PDF) of the document, through the messages.
bool previewDocument(Messages& messages, const Document& doc, QWidget* parent = nullptr);

} // namespace consent
