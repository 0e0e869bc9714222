/*
 * Measures and looks up characters for one font at one device size. A character is sought in the
 * main face first; if it is not there, a small text layout lets Qt pick another face, which is
 * kept for later characters. Each result is a range in the shared glyph list plus an advance, and
 * widths are sums of these advances.
 */
#include "reports/ReportFont.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QTextLayout>
#include <cmath>

namespace reports {

QFont printFont(qreal points, bool bold) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferOutline);
    return f;
}

// The font must be sized in points, since pointSizeF() gives -1 for one sized in pixels. 10 points
// at 600 dpi make 83.33 dots. Without a valid raw font the face list starts empty and the metrics
// come from QFontMetricsF.
ReportFont::ReportFont(const QFont& font, qreal dpi)
    : m_font(font), m_pixels(font.pointSizeF() * dpi / 72.0) {
    m_low.fill(Shape{kUnset, 0, 0});
    QRawFont raw = QRawFont::fromFont(m_font);
    if (raw.isValid()) {
        raw.setPixelSize(m_pixels);
        m_faces.push_back(raw);
        m_ascent = raw.ascent();
        m_lineHeight = raw.ascent() + raw.descent() + raw.leading();
    } else {
        QFont sized(m_font);
        sized.setPixelSize(std::max(1, qRound(m_pixels)));
        const QFontMetricsF metrics(sized);
        m_ascent = metrics.ascent();
        m_lineHeight = metrics.lineSpacing();
    }
}

qreal ReportFont::width(QStringView text) {
    qreal w = 0;
    forEachCodePoint(text, [&](char32_t c, qsizetype, qsizetype) {
        w += shape(c).advance;
        return true;
    });
    return w;
}

// Size is left out of the comparison because the layout's faces come in whole pixels, while those
// kept here have the exact size.
quint32 ReportFont::faceFor(const QRawFont& raw) {
    for (quint32 i = 0; i < m_faces.size(); ++i) {
        const QRawFont& f = m_faces[i];
        if (f.familyName() == raw.familyName() && f.styleName() == raw.styleName() &&
            f.weight() == raw.weight() && f.style() == raw.style())
            return i;
    }
    QRawFont sized(raw);
    sized.setPixelSize(m_pixels);
    m_faces.push_back(sized);
    return quint32(m_faces.size() - 1);
}

ReportFont::Shape ReportFont::lookUp(char32_t c) {
    const QString s = QString::fromUcs4(&c, 1);
    Shape shape{quint32(m_glyphs.size()), 0, 0};
    if (!m_faces.empty()) {
        const QRawFont& main = m_faces.front();
        const QList<quint32> indexes = main.glyphIndexesForString(s);
        // Glyph index 0 is the face's missing-glyph box, so it counts as not found.
        if (indexes.size() == 1 && indexes.first() != 0) {
            m_glyphs.push_back({indexes.first(), 0, 0});
            shape.count = 1;
            shape.advance = main.advancesForGlyphIndexes(indexes, QRawFont::UseDesignMetrics).value(0).x();
            return shape;
        }
    }
    // Let Qt choose a face that has the character, then keep that face at our size.
    QFont sized(m_font);
    sized.setPixelSize(std::max(1, qRound(m_pixels)));
    QTextLayout layout(s, sized);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    qreal start = 0;
    bool first = true;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        if (!raw.isValid() || raw.pixelSize() <= 0)
            continue;
        const quint32 face = faceFor(raw);
        // The layout ran at a whole pixel size, so its positions are stretched to the exact one,
        // for example by 83.33 / 83. The advances below need no scaling, as they come from the
        // face already at the exact size.
        const qreal scale = m_pixels / raw.pixelSize();
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        const QList<QPointF> advances =
            m_faces[face].advancesForGlyphIndexes(indexes, QRawFont::UseDesignMetrics);
        for (qsizetype i = 0; i < indexes.size(); ++i) {
            const qreal x = positions.value(i).x() * scale;
            if (first) {
                start = x;
                first = false;
            }
            m_glyphs.push_back({indexes.at(i), face, x - start});
            // The advance reaches the furthest right end of the glyphs, so a mark of zero width
            // placed over a letter does not shorten it.
            shape.advance = std::max(shape.advance, x - start + advances.value(i).x());
            ++shape.count;
        }
    }
    return shape;
}

} // namespace reports
