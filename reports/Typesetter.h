#pragma once
#include "reports/ReportCanvas.h"
#include "reports/ReportFont.h"
#include "reports/ReportTemplate.h"

#include <QImage>
#include <QStringList>
#include <memory>

namespace reports {

// The faces and measures of one layout on one canvas, and what every block does with text: break
// it into lines for a width, and draw one line aligned within its room.
class Typesetter {
public:
    explicit Typesetter(ReportCanvas& canvas, const Faces& faces = {});

    ReportCanvas& canvas() const { return m_canvas; }
    ReportFont& detail() const { return *m_detail; }
    ReportFont& bold() const { return *m_bold; }
    ReportFont& section() const { return *m_section; }
    ReportFont& title() const { return *m_title; }
    ReportFont& institution() const { return *m_institution; }
    ReportFont& note() const { return *m_note; }

    qreal mm(qreal v) const { return v * m_mm; }
    qreal pageWidth() const { return m_width; }
    qreal pageHeight() const { return m_height; }
    qreal pad() const { return m_pad; }           // inside a cell, on either side
    qreal lineStep() const { return m_lineStep; } // from one line of a wrapped value to the next
    qreal line() const { return m_line; }         // pen widths
    qreal thin() const { return m_thin; }
    // A detail row of n lines.
    qreal rowHeight(qsizetype lines = 1) const {
        return m_rowHeight + qreal(std::max<qsizetype>(lines, 1) - 1) * m_lineStep;
    }
    // The baseline of a one-line row of font starting at top.
    qreal baselineIn(qreal top, const ReportFont& font) const {
        return top + (m_rowHeight - font.lineHeight()) / 2 + font.ascent();
    }

    // The lines text takes in a room w wide: broken at blanks where it can, inside a word that is
    // wider than the room, and at line breaks in the value. A value that fits is one line. At most
    // maxLines lines; a longer value is cut there with an ellipsis. The lines go into lines (whose
    // room is reused row after row); returns the width of a value that fits on one line, else -1.
    // Titles and captions break at blanks only (words), unless a word is wider than the room.
    qreal wrap(ReportFont& font, const QString& text, qreal w, int maxLines, QStringList& lines,
               bool atBlanksOnly = false) const;
    // Draws text inside [x, x + w] on the baseline, aligned, cut with an ellipsis when too wide.
    // width: the text's width when the caller has measured it.
    void draw(ReportFont& font, QStringView text, qreal x, qreal w, qreal baseline, Align align,
              qreal width = -1) const;
    // Pictures go into the file at about 200 dpi whatever the device resolution: a scanned photo
    // would otherwise make every page megabytes large.
    QImage forPrint(const QImage& image, const QSizeF& size) const;

private:
    ReportCanvas& m_canvas;
    std::unique_ptr<ReportFont> m_detail, m_bold, m_section, m_title, m_institution, m_note;
    qreal m_mm = 1;
    qreal m_width = 0;
    qreal m_height = 0;
    qreal m_rowHeight = 0;
    qreal m_lineStep = 0;
    qreal m_pad = 0;
    qreal m_line = 0, m_thin = 0;
};

} // namespace reports
