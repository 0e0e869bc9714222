#pragma once
#include <QFont>
#include <QHash>
#include <QRawFont>
#include <QStringView>
#include <array>
#include <deque>
#include <vector>

namespace reports {

// Calls f(codePoint, position, length) for each code point of s, a surrogate pair counting as
// one; f returns false to stop.
template <class F> void forEachCodePoint(QStringView s, F&& f) {
    const char16_t* d = s.utf16();
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n;) {
        char32_t c = d[i];
        qsizetype len = 1;
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(d[i + 1])) {
            c = QChar::surrogateToUcs4(d[i], d[i + 1]);
            len = 2;
        }
        if (!f(c, i, len))
            return;
        i += len;
    }
}

// A font at one size in device units (dots of the given resolution), with the glyphs and advances
// of every character looked up once. Widths use the font's design metrics, so a text measures
// the same on a 96 dpi preview and in a 600 dpi file, and the renderer's layout does not depend on
// the output. A character the font lacks is taken from whichever installed face Qt falls back to;
// those faces are kept beside the main one (face 0).
// The face every printed page uses (DejaVu Sans, outlines preferred) at a size in points.
QFont printFont(qreal points, bool bold);

class ReportFont {
public:
    struct Glyph {
        quint32 index = 0;
        quint32 face = 0; // index into faces()
        qreal dx = 0;     // offset from the start of its character
    };
    // The glyphs glyphs()[first .. first + count) draw one character; the pen then moves by advance.
    struct Shape {
        quint32 first = 0;
        quint32 count = 0;
        qreal advance = 0;
    };

    ReportFont(const QFont& font, qreal dpi);

    const QFont& font() const { return m_font; }
    qreal pointSize() const { return m_font.pointSizeF(); }
    qreal pixelSize() const { return m_pixels; } // the em in device units
    qreal ascent() const { return m_ascent; }
    qreal lineHeight() const { return m_lineHeight; }

    const Shape& shape(char32_t c) {
        if (c < m_low.size()) {
            Shape& s = m_low[c];
            if (s.first == kUnset)
                s = lookUp(c);
            return s;
        }
        auto it = m_high.find(c);
        if (it == m_high.end())
            it = m_high.insert(c, lookUp(c));
        return it.value();
    }
    const std::vector<Glyph>& glyphs() const { return m_glyphs; }
    const std::deque<QRawFont>& faces() const { return m_faces; }

    qreal width(QStringView text);

private:
    static constexpr quint32 kUnset = 0xffffffff;
    Shape lookUp(char32_t c);
    quint32 faceFor(const QRawFont& raw);

    QFont m_font;
    qreal m_pixels;
    qreal m_ascent = 0;
    qreal m_lineHeight = 0;
    std::deque<QRawFont> m_faces; // stable addresses: canvases keep pointers to faces
    std::vector<Glyph> m_glyphs;
    // Latin with the Turkish letters sits in the table; the rest in the hash.
    std::array<Shape, 0x300> m_low;
    QHash<char32_t, Shape> m_high;
};

} // namespace reports
