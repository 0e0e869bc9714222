#pragma once
#include "reports/ReportFont.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace reports {

// What the renderer draws on: the page's painting area in device units (dots of dpi() per inch,
// origin at the top left of the area inside the margins). The renderer decides every position,
// alignment and cut; a canvas only puts the result on the page. Implementations: PainterCanvas
// (preview, printer) and PdfCanvas (the PDF file written directly).
class ReportCanvas {
public:
    virtual ~ReportCanvas() = default;

    virtual qreal dpi() const = 0;
    virtual QSizeF pageSize() const = 0;

    // Starts a page; the first call starts the first page.
    virtual void newPage() = 0;
    // One line of text in one font, its baseline starting at (x, baseline).
    virtual void text(ReportFont& font, QStringView text, qreal x, qreal baseline) = 0;
    virtual void line(const QPointF& from, const QPointF& to, qreal width) = 0;
    virtual void frame(const QRectF& rect, qreal width) = 0;
    virtual void fill(const QRectF& rect, const QColor& color) = 0;
    virtual void image(const QRectF& target, const QImage& image) = 0;
    // Completes the last page.
    virtual void finish() = 0;
};

// The resolution of the layout: the renderer places everything in dots of this many per inch,
// whatever the output's own resolution.
inline constexpr int kLayoutDpi = 600;

// Draws through QPainter on a paged device. The canvas speaks the layout's units (kLayoutDpi over
// the painting area of the device's page layout) and scales them to the device, so a screen-
// resolution printer gets the same pages as the PDF file. Glyphs of many texts are collected and
// drawn as one glyph run per face, at the positions the font's advances give.
class PainterCanvas : public ReportCanvas {
public:
    PainterCanvas(QPainter& painter, QPagedPaintDevice* device);

    // Only pages from..to (1-based; 0: no limit) reach the device; the others are laid out and
    // dropped.
    void setPageRange(int from, int to) {
        m_from = from;
        m_to = to;
    }

    qreal dpi() const override { return m_dpi; }
    QSizeF pageSize() const override { return m_size; }
    void newPage() override;
    void text(ReportFont& font, QStringView text, qreal x, qreal baseline) override;
    void line(const QPointF& from, const QPointF& to, qreal width) override;
    void frame(const QRectF& rect, qreal width) override;
    void fill(const QRectF& rect, const QColor& color) override;
    void image(const QRectF& target, const QImage& image) override;
    void finish() override { flush(); }

private:
    struct Batch {
        const QRawFont* face;
        QList<quint32> indexes;
        QList<QPointF> positions;
    };
    void flush();
    Batch& batchFor(const QRawFont* face);

    QPainter& m_p;
    QPagedPaintDevice* m_device;
    qreal m_dpi;
    QSizeF m_size;
    bool m_wholeDots;  // Qt's PDF engine writes shorter operators for whole-dot positions
    int m_pages = 0;   // pages laid out
    int m_printed = 0; // pages that reached the device
    int m_from = 0, m_to = 0;
    bool m_active = false; // the current page reaches the device
    std::vector<Batch> m_batches;
};

} // namespace reports
