/*
 * Measures, breaks and draws report text on one canvas, with all distances in the canvas's own
 * units. The constructor derives fonts and distances from the dpi; wrap() then splits a value into
 * lines and draw() places one line. The two share a convention: wrap() returns a width only for a
 * value it kept whole and -1 otherwise, and draw() takes a negative width as a request to measure.
 */
#include "reports/Typesetter.h"

namespace reports {

namespace {
constexpr char32_t kEllipsis = 0x2026;
} // namespace

Typesetter::Typesetter(ReportCanvas& canvas, const Faces& faces) : m_canvas(canvas) {
    const qreal dpi = canvas.dpi();
    m_detail = std::make_unique<ReportFont>(printFont(faces.detail, false), dpi);
    m_bold = std::make_unique<ReportFont>(printFont(faces.detail, true), dpi);
    m_section = std::make_unique<ReportFont>(printFont(faces.section, true), dpi);
    m_title = std::make_unique<ReportFont>(printFont(faces.title, true), dpi);
    m_institution = std::make_unique<ReportFont>(printFont(faces.institution, true), dpi);
    m_note = std::make_unique<ReportFont>(printFont(faces.note, false), dpi);
    // Has to be set before the mm() calls below. At 300 dpi a millimetre is about 11.8 units.
    m_mm = dpi / 25.4;
    m_width = canvas.pageSize().width();
    m_height = canvas.pageSize().height();
    // Only the first line carries the extra 0.3, which baselineIn() splits above and below the
    // text; a row of three lines is 3.3 line heights.
    m_rowHeight = m_detail->lineHeight() * 1.3;
    m_lineStep = m_detail->lineHeight();
    m_pad = mm(1);
    m_line = mm(0.25);
    m_thin = mm(0.15);
}

qreal Typesetter::wrap(ReportFont& font, const QString& text, qreal w, int maxLines, QStringList& lines,
                       bool atBlanksOnly) const {
    lines.clear();
    // A value with a line break skips this shortcut even if it is narrow, so "abc" followed by a
    // break yields one line but returns -1.
    if (!text.contains(QLatin1Char('\n'))) {
        const qreal width = font.width(text);
        if (width <= w) {
            lines.append(text);
            return width;
        }
    }
    QString value = text;
    value.remove(QLatin1Char('\r'));
    for (const QString& paragraph : value.split(QLatin1Char('\n'))) {
        qsizetype start = 0;  // first character of the line being built
        qsizetype end = -1;   // the line may end here: at a blank, or after - / @ . _
        qsizetype next = 0;   // where the following line then starts
        qreal width = 0;      // of [start, current)
        qreal throughEnd = 0; // of [start, next)
        forEachCodePoint(paragraph, [&](char32_t c, qsizetype at, qsizetype length) {
            const qreal advance = font.shape(c).advance;
            // With w = 4 and characters 1 wide, "ab cd" overflows at d: "ab" is stored, start
            // moves to c, and width drops from 4 to 1, the c already counted. Requiring at > start
            // gives each line at least one character, even one wider than the room.
            if (width + advance > w && at > start) {
                if (end > start) {
                    lines.append(paragraph.mid(start, end - start).trimmed());
                    start = next;
                    width -= throughEnd;
                } else {
                    lines.append(paragraph.mid(start, at - start));
                    start = at;
                    width = 0;
                }
                end = -1;
            }
            if (c == U' ' && at == start) { // no line starts with a blank
                start = at + length;
                return true;
            }
            width += advance;
            if (c == U' ' ||
                (!atBlanksOnly && (c == U'-' || c == U'/' || c == U'@' || c == U'.' || c == U'_'))) {
                // A blank is left out of the line it ends, while a hyphen or the like stays on it.
                // throughEnd includes either one, so subtracting it leaves just the width already
                // on the next line.
                end = c == U' ' ? at : at + length;
                next = at + length;
                throughEnd = width;
            }
            return true;
        });
        lines.append(paragraph.mid(start).trimmed());
    }
    while (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    // maxLines must be at least 1, since maxLines - 1 is used as an index and a size.
    if (lines.size() > maxLines) {
        // The draw call cuts the last line that is kept with the ellipsis.
        QString rest = lines.mid(maxLines - 1).join(QLatin1Char(' '));
        // Short lines can fit once joined: with maxLines 2, the lines a, b, c become "a" and "b c"
        // plus the ellipsis.
        if (font.width(rest) <= w)
            rest += QChar(char16_t(kEllipsis));
        lines.resize(maxLines - 1);
        lines.append(rest);
    }
    return -1;
}

void Typesetter::draw(ReportFont& font, QStringView text, qreal x, qreal w, qreal baseline, Align align,
                      qreal width) const {
    if (text.isEmpty() || w <= 0)
        return;
    qreal tw = width >= 0 ? width : font.width(text);
    QString cut;
    if (tw > w) {
        const qreal ellipsis = font.shape(kEllipsis).advance;
        const qreal room = w - ellipsis;
        qreal used = 0;
        qsizetype n = 0;
        // Cuts between whole code points, so a surrogate pair is never split. With w = 10, an
        // ellipsis of 2 and characters of 3, two characters stay and tw becomes 8. If not even one
        // fits, the ellipsis stands alone.
        forEachCodePoint(text, [&](char32_t c, qsizetype at, qsizetype length) {
            const qreal advance = font.shape(c).advance;
            if (used + advance > room)
                return false;
            used += advance;
            n = at + length;
            return true;
        });
        cut = text.left(n).toString() + QChar(char16_t(kEllipsis));
        // text now views cut, which is therefore declared outside this block to last until the
        // canvas call.
        text = cut;
        tw = used + ellipsis;
    }
    qreal left = x;
    if (align == Align::Right)
        left = x + w - tw;
    else if (align == Align::Center)
        left = x + (w - tw) / 2;
    m_canvas.text(font, text, left, baseline);
}

// size is in canvas units and m_mm * 25.4 is the dpi, so at 600 dpi a room of 1200 x 600 becomes
// 400 x 200 pixels. Smaller pictures are returned as they are, never enlarged.
QImage Typesetter::forPrint(const QImage& image, const QSizeF& size) const {
    const QSize pixels = (size * (200.0 / (m_mm * 25.4))).toSize().expandedTo(QSize(1, 1));
    if (image.width() <= pixels.width() && image.height() <= pixels.height())
        return image;
    return image.scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace reports
