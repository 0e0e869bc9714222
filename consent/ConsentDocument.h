#pragma once
#include <QList>
#include <QPageLayout>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;
class QWidget;
class Messages;

namespace reports {
class ReportCanvas;
}

// A printed text document (a consent form, a data dump): the institution's title and address at
// the top, a title, then headings, wrapped paragraphs, label/value lines and signature lines. Laid
// out by one renderer on the report engine's canvases, so the preview, the printer and the PDF file
// get the same pages.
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

// A4 portrait with the report margins.
QPageLayout documentLayout();

// Splits text into lines no wider than width for measure(); words longer than a line are broken.
// Line breaks in the text start new lines.
template <class Measure> QStringList wrapText(const QString& text, double width, Measure&& measure);

// Lays the document out on the canvas; returns the page count.
int renderDocument(const Document& doc, reports::ReportCanvas& canvas);
// Writes the document as a PDF file; false and *error when it cannot be written (no file is left).
bool writeDocumentPdf(const Document& doc, const QString& path, QString* error = nullptr);
// Paints the document on a paged device (a printer) whose layout the caller has set.
int paintDocument(const Document& doc, QPagedPaintDevice* device);
// The print preview (zoom, print) of the document, modal.
void previewDocument(const Document& doc, QWidget* parent = nullptr);

template <class Measure> QStringList wrapText(const QString& text, double width, Measure&& measure) {
    QStringList out;
    for (const QString& para : text.split(QLatin1Char('\n'))) {
        QString line;
        const QStringList words = para.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty()) {
            out << QString();
            continue;
        }
        for (QString word : words) {
            const QString tried = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (measure(tried) <= width) {
                line = tried;
                continue;
            }
            if (!line.isEmpty())
                out << line;
            line.clear();
            // A word wider than the line goes on in pieces.
            while (measure(word) > width && word.size() > 1) {
                qsizetype n = word.size() - 1;
                while (n > 1 && measure(word.left(n)) > width)
                    --n;
                out << word.left(n);
                word = word.mid(n);
            }
            line = word;
        }
        out << line;
    }
    return out;
}

} // namespace consent
