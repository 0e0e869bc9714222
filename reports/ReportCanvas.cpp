/*
 * Draws report pages through QPainter, scaling layout dots to the device. Text is collected as
 * glyph indexes and positions per face and reaches the painter only on a flush, while lines,
 * frames, fills and pictures are drawn at once. A new page, a fill or a picture flushes first. On
 * pages outside the chosen range the drawing calls return early.
 */
#include "reports/ReportCanvas.h"

#include <QGlyphRun>
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <cmath>

namespace reports {

PainterCanvas::PainterCanvas(QPainter& painter, QPagedPaintDevice* device)
    : m_p(painter), m_device(device), m_dpi(kLayoutDpi),
      m_size(device->pageLayout().paintRectPixels(kLayoutDpi).size()),
      m_wholeDots(painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Pdf) {
    const qreal scale = qreal(device->logicalDpiX()) / kLayoutDpi;
    // Rounding to whole dots is right only when a layout unit is exactly one device dot, that is
    // at scale 1.
    m_wholeDots = m_wholeDots && device->logicalDpiX() == kLayoutDpi;
    m_p.scale(scale, qreal(device->logicalDpiY()) / kLayoutDpi);
}

// The flush comes first so that waiting glyphs land on the page they belong to. The painter
// already stands on the device's first page: with the range 2 to 3, page 2 asks for no new page
// and page 3 does.
void PainterCanvas::newPage() {
    flush();
    ++m_pages;
    m_active = (m_from <= 0 || m_pages >= m_from) && (m_to <= 0 || m_pages <= m_to);
    if (m_active && m_printed++ > 0)
        m_device->newPage();
}

PainterCanvas::Batch& PainterCanvas::batchFor(const QRawFont* face) {
    for (Batch& b : m_batches)
        if (b.face == face)
            return b;
    m_batches.push_back({face, {}, {}});
    return m_batches.back();
}

void PainterCanvas::text(ReportFont& font, QStringView text, qreal x, qreal baseline) {
    if (!m_active)
        return;
    const qreal y = m_wholeDots ? std::round(baseline) : baseline;
    forEachCodePoint(text, [&](char32_t c, qsizetype, qsizetype) {
        const ReportFont::Shape shape = font.shape(c);
        // A space leaves no ink, so it only moves the pen.
        if (c != U' ') {
            for (quint32 i = 0; i < shape.count; ++i) {
                const ReportFont::Glyph& g = font.glyphs()[shape.first + i];
                Batch& b = batchFor(&font.faces()[g.face]);
                b.indexes.append(g.index);
                const qreal gx = x + g.dx;
                // Only the drawn position is rounded, not x, so errors do not add up: advances of
                // 10.4 give 0, 10, 21.
                b.positions.append(QPointF(m_wholeDots ? std::round(gx) : gx, y));
            }
        }
        x += shape.advance;
        return true;
    });
}

void PainterCanvas::flush() {
    for (Batch& b : m_batches) {
        if (b.indexes.isEmpty())
            continue;
        QGlyphRun run;
        run.setRawFont(*b.face);
        run.setGlyphIndexes(b.indexes);
        run.setPositions(b.positions);
        m_p.drawGlyphRun(QPointF(0, 0), run);
    }
    // The faces live in the fonts, which may go before the canvas does.
    m_batches.clear();
}

void PainterCanvas::line(const QPointF& from, const QPointF& to, qreal width) {
    if (!m_active)
        return;
    m_p.setPen(QPen(Qt::black, width));
    m_p.drawLine(from, to);
}

void PainterCanvas::frame(const QRectF& rect, qreal width) {
    if (!m_active)
        return;
    m_p.setPen(QPen(Qt::black, width));
    m_p.setBrush(Qt::NoBrush);
    m_p.drawRect(rect);
}

void PainterCanvas::fill(const QRectF& rect, const QColor& color) {
    if (!m_active)
        return;
    // Text drawn earlier must go down first, or it would appear on top of the fill.
    flush();
    m_p.fillRect(rect, color);
}

void PainterCanvas::image(const QRectF& target, const QImage& image) {
    if (!m_active)
        return;
    flush();
    m_p.drawImage(target, image);
}

} // namespace reports
