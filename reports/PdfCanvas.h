#pragma once
#include "reports/ReportCanvas.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QPageLayout>
#include <QString>
#include <memory>
#include <string>
#include <vector>

namespace reports {

// Writes a PDF file directly: one content stream per page, each text as one show operator in an
// embedded TrueType face (CIDFontType2, Identity-H, glyph ids as codes, with a ToUnicode map so
// that the text can be searched and copied), lines and frames as path operators, pictures as
// image objects written once however often they are drawn. Faces are subset by emptying the
// outlines of glyphs the document does not use; glyph ids stay as they are. A face without
// TrueType outlines is drawn as filled glyph paths instead.
class PdfCanvas : public ReportCanvas {
public:
    // Painting area and page size come from layout; device units are dots of dpi per inch.
    PdfCanvas(const QString& path, const QPageLayout& layout, int dpi = kLayoutDpi);
    ~PdfCanvas() override;

    PdfCanvas(const PdfCanvas&) = delete;
    PdfCanvas& operator=(const PdfCanvas&) = delete;

    void setTitle(const QString& title) { m_title = title; }
    // zlib level of the page contents: 0 stores them as they are, 1 is the fastest compression.
    void setCompression(int level) { m_level = level; }

    // Opens the file; false when it cannot be created.
    bool open(QString* error = nullptr);
    // Writes the fonts, the page tree and the cross-reference table and closes the file; false
    // when any write failed.
    bool close(QString* error = nullptr);
    int pageCount() const { return int(m_pageObjects.size()); }

    qreal dpi() const override { return m_dpi; }
    QSizeF pageSize() const override { return m_size; }
    void newPage() override;
    void text(ReportFont& font, QStringView text, qreal x, qreal baseline) override;
    void line(const QPointF& from, const QPointF& to, qreal width) override;
    void frame(const QRectF& rect, qreal width) override;
    void fill(const QRectF& rect, const QColor& color) override;
    void image(const QRectF& target, const QImage& image) override;
    void finish() override { endPage(); }

private:
    struct Face;

    int newObject() {
        m_offsets.push_back(-1);
        return int(m_offsets.size() - 1);
    }
    void beginObject(int number);
    void write(const char* data, qsizetype size);
    void write(const QByteArray& data) { write(data.constData(), data.size()); }
    void writeStream(int number, const QByteArray& dictionary, const char* data, qsizetype size);

    void endPage();
    void writePage(const QByteArray& contents, bool compressed);
    void beginText();
    void endText();
    void endString();
    void moveText(qint64 x, qint64 y);
    Face* faceFor(const QRawFont& raw);
    void outlineGlyph(const Face& face, quint32 index, qreal x, qreal baseline);
    void setLineWidth(qreal width);
    qint64 pdfX(qreal x) const { return qRound64((m_left + x * m_scale) * 100); }
    qint64 pdfY(qreal y) const { return qRound64((m_top - y * m_scale) * 100); }
    qint64 pdfLength(qreal v) const { return qRound64(v * m_scale * 100); }
    void number(qint64 hundredths); // appends to the page with a trailing blank
    int imageObject(const QImage& image);
    void writeFace(Face& face);

    QFile m_file;
    QString m_title;
    qreal m_dpi;
    QSizeF m_size;      // painting area in device units
    qreal m_scale;      // points per device unit
    qreal m_left;       // painting area's left edge in points
    qreal m_top;        // painting area's top edge in points, from the bottom of the page
    QByteArray m_media; // "[0 0 w h]"
    int m_level = 1;
    bool m_failed = false;
    qint64 m_written = 0;
    std::vector<qint64> m_offsets; // per object number; 0 is the free head
    std::vector<int> m_pageObjects;

    // The page being written.
    bool m_pageOpen = false;
    QByteArray m_content;
    bool m_inText = false;
    bool m_inString = false;
    const Face* m_textFace = nullptr;
    qreal m_textSize = 0;
    qint64 m_lineX = 0, m_lineY = 0; // text line origin, hundredths of a point
    qreal m_lineWidth = -1;

    std::vector<std::unique_ptr<Face>> m_faces;
    struct Known {
        const QRawFont* address;
        QRawFont raw;
        Face* face;
    };
    std::vector<Known> m_known;  // faceFor's answers so far
    std::string m_string;        // the bytes of the string being shown
    QHash<qint64, int> m_images; // QImage::cacheKey -> XObject number
    std::vector<int> m_imageObjects;
};

} // namespace reports
