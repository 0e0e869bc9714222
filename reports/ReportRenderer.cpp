/*
 * Lays a report's blocks out page by page on a canvas, for a printer or a PDF file. A Pass visits
 * the blocks in order, and the place() overloads share one position, m_y, which runs down from
 * m_bodyTop to m_bottom; what does not fit asks for a new page. newPage() draws the footer and the
 * header first, because they set those two bounds. Finished rows go through rowDone(), which
 * reports progress and records a cancel, and run() then answers 0 pages. ReportRenderer turns away
 * empty data before a Pass starts, so writePdf(), which checks the data itself as well, can read 0
 * pages as a cancel.
 */
#include "reports/ReportRenderer.h"

#include "reports/BoundField.h"
#include "reports/PdfCanvas.h"
#include "reports/TableFlow.h"
#include "reports/Typesetter.h"
#include "reports/ValueFormat.h"

#include <QFile>
#include <QPagedPaintDevice>
#include <QPainter>
#include <array>
#include <climits>
#include <vector>

namespace reports {

namespace {

constexpr int kProgressRows = 256; // rows between two progress reports
constexpr int kTitleLines = 3;     // lines a title may take

// Joins several lambdas into one visitor for std::visit; the guide below lets the compiler work
// the types out from the braces.
template <class... F> struct Overloaded : F... { using F::operator()...; };
template <class... F> Overloaded(F...) -> Overloaded<F...>;

// One pass over the blocks, page by page: the page frame (header and footer) on every page, the
// blocks in their order between them.
class Pass {
public:
    Pass(const ReportTemplate& tpl, const ReportData& data, const ReportContext& context,
         ReportCanvas& canvas, const RenderProgress& progress)
        : m_tpl(tpl), m_data(data), m_ctx(context), m_canvas(canvas), m_progress(progress),
          m_type(canvas, tpl.faces), m_width(m_type.pageWidth()), m_height(m_type.pageHeight()) {
        // The total has to be known before the first progress report, and it must count the same
        // rows that later reach rowDone(). A table of 300 rows and a card block with 20 rows give
        // 320; a field block that shows just its first row adds nothing.
        for (const Block& b : m_tpl.blocks)
            std::visit(Overloaded{[&](const Table& t) { m_total += rowsOf(t).rows.size(); },
                                  [&](const SideBySide& s) {
                                      m_total += rowsOf(s.left).rows.size() + rowsOf(s.right).rows.size();
                                  },
                                  [&](const FieldBlock& f) {
                                      if (f.everyRow)
                                          m_total += rowsOf(f).rows.size();
                                  },
                                  [](const auto&) {}},
                       b);
    }

    // The page count; 0 when the progress callback stopped the work.
    int run() {
        // Started before the blocks, so a template without blocks still gives one page with its
        // frame.
        newPage();
        for (const Block& b : m_tpl.blocks) {
            std::visit([this](const auto& block) { place(block); }, b);
            if (m_cancelled)
                break;
        }
        // Reached after a cancel too, so the canvas is brought to its end in both cases.
        m_canvas.finish();
        // The rows are reported in steps of 256, so the last few would go unreported without this
        // call. Its answer is ignored, as the work is done.
        if (m_progress && !m_cancelled)
            m_progress(int(m_total), int(m_total));
        // At least 1 after a full run, since newPage() has counted the first page; 0 is therefore
        // free to mean cancelled.
        return m_cancelled ? 0 : m_page;
    }

private:
    qreal mm(qreal v) const { return m_type.mm(v); }

    template <class T> const ReportData& rowsOf(const T& block) const {
        // A block without rows of its own shows the report's main data.
        return block.rows ? *block.rows : m_data;
    }

    // Counts a row laid out and reports every few hundred rows; false once the callback asked to stop.
    bool rowDone() {
        ++m_done;
        // With 1000 rows the callback is asked at 256, 512 and 768. Once set, m_cancelled stays
        // set, so later calls also answer false.
        if (m_progress && m_done % kProgressRows == 0 && !m_progress(int(m_done), int(m_total)))
            m_cancelled = true;
        return !m_cancelled;
    }

    // Page frame --------------------------------------------------------------------------------

    void newPage() {
        // The order matters: the footer prints m_page, so the count is raised first, and it moves
        // m_bottom up from the full height. The header then leaves m_y below itself, and that
        // position is kept as m_bodyTop.
        m_canvas.newPage();
        ++m_page;
        m_y = 0;
        m_bottom = m_height;
        if (!m_tpl.pageNumberText.isEmpty() || !m_tpl.footerText.isEmpty())
            footer();
        if (m_tpl.pageHeader && m_tpl.headerStyle == HeaderStyle::Letterhead)
            letterhead();
        else if (m_tpl.pageHeader)
            header();
        m_bodyTop = m_y;
    }

    // Nothing has been placed under the page header yet.
    bool atTop() const { return m_y <= m_bodyTop; }

    // Starts a new page unless height fits below the current position (or the page is empty).
    void ensure(qreal height) {
        // The atTop() test keeps something taller than a page from starting one empty page after
        // another: it is placed on the fresh page as it is.
        if (m_y + height > m_bottom && !atTop())
            newPage();
    }

    // Space at the top of a page is dropped, so a page does not begin with a hole.
    void gap(qreal height) {
        if (!atTop())
            m_y += height;
    }

    // "Sayfa No : 2", after the footer text when there is one, at the right under a rule (a list)
    // or at the foot of the page alone (a letter).
    void footer() {
        ReportFont& f = m_type.note();
        QString text =
            m_tpl.pageNumberText.isEmpty() ? QString() : m_tpl.pageNumberText + QString::number(m_page);
        if (!m_tpl.footerText.isEmpty())
            text = text.isEmpty() ? m_tpl.footerText : m_tpl.footerText + QStringLiteral("   ·   ") + text;
        if (m_tpl.headerStyle == HeaderStyle::Letterhead) {
            // With a line height of 4 mm the body ends 8 mm above the foot of the page and the
            // text stands 1.2 mm above it.
            m_bottom = m_height - f.lineHeight() * 2;
            m_type.draw(f, text, 0, m_width, m_height - f.lineHeight() * 0.3, Align::Right);
            return;
        }
        // With a row height of 5 mm the body ends 7 mm above the foot, the rule lies at 6.5 mm,
        // and the text has the row from 5.5 to 0.5 mm.
        m_bottom = m_height - m_type.rowHeight() - mm(2);
        m_canvas.line(QPointF(0, m_bottom + mm(0.5)), QPointF(m_width, m_bottom + mm(0.5)), m_type.thin());
        m_type.draw(f, text, 0, m_width, m_type.baselineIn(m_bottom + mm(1.5), f), Align::Right);
    }

    // The institution's title and lines centred, a rule, then the title lines.
    void letterhead() {
        const qreal step = m_type.lineStep();
        qreal y = 0;
        if (!m_ctx.institutionTitle.isEmpty()) {
            ReportFont& f = m_type.institution();
            m_type.draw(f, m_ctx.institutionTitle, 0, m_width, y + f.ascent(), Align::Center);
            y += f.lineHeight();
        }
        ReportFont& note = m_type.note();
        for (const QString& line : m_ctx.institutionLines) {
            // A blank line is left out and takes no height, so the lines below move up.
            if (line.trimmed().isEmpty())
                continue;
            m_type.draw(note, line, 0, m_width, y + note.ascent(), Align::Center);
            y += note.lineHeight();
        }
        y += step * 0.5;
        m_canvas.line(QPointF(0, y), QPointF(m_width, y), m_type.thin());
        y += step * 0.8;
        ReportFont& f = m_type.title();
        QStringList lines;
        for (const QString& title : m_tpl.titleLines) {
            const qreal width = m_type.wrap(f, title, m_width, kTitleLines, lines, true);
            for (const QString& line : std::as_const(lines)) {
                m_type.draw(f, line, 0, m_width, y + f.ascent(), Align::Center, width);
                y += f.lineHeight();
            }
        }
        // Without titles the body starts closer to the rule.
        if (!m_tpl.titleLines.isEmpty())
            y += step * 0.8;
        m_y = y;
    }

    void header() {
        ReportFont& detail = m_type.detail();
        qreal logoBottom = 0;
        qreal logoWidth = 0;
        if (!m_ctx.logo.isNull()) {
            const QSizeF box(mm(40), mm(18));
            // The logo is fitted into 40 x 18 mm with its proportions kept: 400 x 100 pixels
            // become 40 x 10 mm, 200 x 200 become 18 x 18 mm.
            const QSizeF size = QSizeF(m_ctx.logo.size()).scaled(box, Qt::KeepAspectRatio);
            // Prepared on the first page and reused on the others, where the size comes out the
            // same.
            if (m_logo.isNull())
                m_logo = m_type.forPrint(m_ctx.logo, size);
            m_canvas.image(QRectF(QPointF(0, 0), size), m_logo);
            logoBottom = size.height();
            logoWidth = size.width();
        }
        const QString date = m_tpl.dateText + m_ctx.date.toString(QStringLiteral("dd.MM.yyyy"));
        const qreal dateWidth = detail.width(date) + mm(1);
        // The titles are centred on the page and keep clear of the logo and the date.
        const qreal side = std::max(logoWidth, dateWidth) + mm(2);
        qreal y = 0;
        m_type.draw(detail, date, 0, m_width, y + detail.ascent(), Align::Right);
        if (!m_ctx.institutionTitle.isEmpty()) {
            ReportFont& f = m_type.institution();
            m_type.draw(f, m_ctx.institutionTitle, side, m_width - 2 * side, y + f.ascent(), Align::Center);
            y += f.lineHeight() * 1.2;
        }
        // A title too long for its room goes on onto further lines, each centred.
        ReportFont& f = m_type.title();
        QStringList lines;
        for (const QString& title : m_tpl.titleLines) {
            const qreal room = m_width - 2 * side;
            const qreal width = m_type.wrap(f, title, room, kTitleLines, lines, true);
            for (const QString& line : std::as_const(lines)) {
                m_type.draw(f, line, side, room, y + f.ascent(), Align::Center, width);
                y += f.lineHeight() * 1.15;
            }
        }
        // The body starts below whichever reaches lowest: the titles, the logo or the line with
        // the date.
        m_y = std::max({y, logoBottom, detail.lineHeight()}) + mm(3);
    }

    // Blocks -------------------------------------------------------------------------------------

    void place(const Title& title) {
        // Everything is wrapped first, because the full height must be known to keep all the lines
        // together on one page; the second loop then draws without asking for room again.
        ReportFont& f = m_type.title();
        QList<QStringList> wrapped;
        qreal height = 0;
        for (const QString& line : title.lines) {
            QStringList lines;
            m_type.wrap(f, line, m_width, kTitleLines, lines, true);
            height += qreal(lines.size()) * f.lineHeight() * 1.15;
            wrapped.append(lines);
        }
        ensure(height);
        for (const QStringList& lines : std::as_const(wrapped))
            for (const QString& line : lines) {
                m_type.draw(f, line, 0, m_width, m_y + f.ascent(), Align::Center);
                m_y += f.lineHeight() * 1.15;
            }
        m_y += mm(2);
    }

    void place(const Paragraph& p) {
        const bool heading = p.style == Paragraph::Style::Heading;
        ReportFont& f = heading ? m_type.section() : m_type.detail();
        const qreal step = heading ? f.lineHeight() * 1.2 : m_type.lineStep();
        QStringList lines;
        // INT_MAX sets no limit on the lines: a paragraph is never cut short, unlike a title.
        m_type.wrap(f, p.text, m_width - 2 * m_type.pad(), INT_MAX, lines, true);
        if (heading) {
            // The space comes before the test so that it counts towards what must fit. If a new
            // page starts, m_y is set anew and the space is gone.
            gap(mm(1.5));
            ensure(qreal(lines.size()) * step + 2 * m_type.lineStep()); // a heading never ends a page
        }
        for (const QString& line : std::as_const(lines)) {
            // Asked line by line, so a long paragraph may run on over several pages.
            ensure(step);
            m_type.draw(f, line, m_type.pad(), m_width - 2 * m_type.pad(), m_y + f.ascent(), p.align);
            m_y += step;
        }
        m_y += mm(heading ? 1 : 2);
    }

    void place(const Table& table) {
        // The flow is told the height of a whole page body as well as being given the room left on
        // each page below. Its callback counts the rows and lets a cancel reach it.
        TableFlow flow(m_type, table, rowsOf(table), 0, m_width, m_bottom - m_bodyTop,
                       [this] { return rowDone(); });
        for (;;) {
            // The flow goes on where it stopped on the page before and returns the position below
            // what it placed. atTop() tells it whether the page is still empty.
            m_y = flow.fill(m_y, m_bottom, atTop());
            if (flow.done() || m_cancelled)
                break;
            newPage();
        }
        m_y += mm(2);
    }

    void place(const SideBySide& tables) {
        const qreal between = mm(4);
        // On a width of 190 mm both tables get 93 mm, and the right one starts at 97.
        const qreal half = (m_width - between) / 2;
        // Both tables count into the same total, which the constructor summed from both sides.
        const auto tick = [this] { return rowDone(); };
        TableFlow left(m_type, tables.left, rowsOf(tables.left), 0, half, m_bottom - m_bodyTop, tick);
        TableFlow right(m_type, tables.right, rowsOf(tables.right), half + between, half,
                        m_bottom - m_bodyTop, tick);
        // Both start on the same line: on this page when both fit here, else on the next.
        if (!atTop() && !(left.fits(m_y, m_bottom) && right.fits(m_y, m_bottom)))
            newPage();
        for (;;) {
            // Kept apart because both sides must start from the same height, while m_y moves on to
            // the lower end of the two. A new page is started as long as one of them has rows
            // left.
            const qreal top = m_y;
            const qreal l = left.fill(top, m_bottom, true);
            const qreal r = right.fill(top, m_bottom, true);
            m_y = std::max(l, r);
            if ((left.done() && right.done()) || m_cancelled)
                break;
            newPage();
        }
        m_y += mm(2);
    }

    void place(const FieldBlock& block);
    void placeLines(const FieldBlock& block);

    // Closing lines, kept together at the right of the page: labels in one column, values
    // right-aligned in the next.
    void place(const Summary& summary) {
        ReportFont& bold = m_type.bold();
        const qreal pad = m_type.pad();
        QStringList values;
        // The value column takes at least 18 percent of the page width and grows with the widest
        // value.
        qreal labelWidth = 0, valueWidth = m_width * 0.18, height = 0;
        for (const SummaryLine& line : summary.lines) {
            values.append(formatValue(line.value, line.format));
            labelWidth = std::max(labelWidth, bold.width(line.label) + 2 * pad + mm(2));
            valueWidth = std::max(valueWidth, bold.width(values.last()) + 2 * pad);
            // Must add up to what the drawing loop below uses, 0.8 mm for a rule and a row height
            // for a line, or the block would run past m_bottom.
            height += qreal(line.rulesAbove) * mm(0.8) + m_type.rowHeight();
        }
        // A very long label is held to what the values leave, so x does not become negative
        // through it.
        labelWidth = std::min(labelWidth, m_width - valueWidth);
        // On a width of 190 mm, with labels of 50 and the smallest value column of 34.2, the block
        // starts at 105.8 and ends at the right margin.
        const qreal x = m_width - labelWidth - valueWidth;
        ensure(height);
        for (int i = 0; i < summary.lines.size(); ++i) {
            const SummaryLine& line = summary.lines.at(i);
            // Two rules above a line give a double line with 0.8 mm between the strokes.
            for (int r = 0; r < line.rulesAbove; ++r) {
                m_canvas.line(QPointF(x, m_y + mm(0.4)), QPointF(m_width, m_y + mm(0.4)), m_type.thin());
                m_y += mm(0.8);
            }
            const qreal base = m_type.baselineIn(m_y, bold);
            m_type.draw(bold, line.label, x + pad, labelWidth - 2 * pad, base, Align::Left);
            m_type.draw(bold, values.at(i), x + labelWidth + pad, valueWidth - 2 * pad, base, Align::Right);
            m_y += m_type.rowHeight();
        }
        m_y += mm(2);
    }

    void place(const Signature& signature) {
        // Also keeps the division by the number of captions below from meeting a zero.
        if (signature.captions.isEmpty())
            return;
        const qreal step = m_type.lineStep();
        // Covers the 2.5 steps of room for signing and the 2 steps for the captions, so line and
        // caption stay on one page.
        ensure(step * 5);
        m_y += step * 2.5;
        const qreal cell = m_width / qreal(signature.captions.size());
        for (int i = 0; i < signature.captions.size(); ++i) {
            // Leaves 8 percent of the cell free on both sides of the line. Three captions on 180
            // mm have cells of 60 mm, and the first line runs from 4.8 mm over 50.4 mm.
            const qreal x = cell * i + cell * 0.08;
            m_canvas.line(QPointF(x, m_y), QPointF(x + cell * 0.84, m_y), m_type.thin());
            m_type.draw(m_type.note(), signature.captions.at(i), x, cell * 0.84,
                        m_y + step * 0.2 + m_type.note().ascent(), Align::Left);
        }
        m_y += step * 2;
    }

    void place(const Space& space) { gap(space.lines * m_type.lineStep()); }

    void place(const PageBreak&) {
        // A break on a page that is still empty does nothing, so two in a row, or one at the very
        // start, give no blank page.
        if (!atTop())
            newPage();
    }

    void drawPicture(const QImage& picture, const QRectF& box) {
        // The picture keeps its proportions, is centred across the box and starts at its top. In a
        // box of 32 x 40 mm, one of 300 x 600 pixels becomes 20 x 40 mm and is moved 6 mm in.
        const QSizeF size = QSizeF(picture.size()).scaled(box.size(), Qt::KeepAspectRatio);
        const QRectF target(box.x() + (box.width() - size.width()) / 2, box.y(), size.width(), size.height());
        m_canvas.image(target, m_type.forPrint(picture, size));
        m_canvas.frame(target, m_type.thin());
    }

    // The template, the data, the context, the canvas and the callback are held by reference, so
    // they must all live until run() has returned.
    const ReportTemplate& m_tpl;
    const ReportData& m_data;
    const ReportContext& m_ctx;
    ReportCanvas& m_canvas;
    const RenderProgress& m_progress;
    // Must stay declared before m_width and m_height, which are initialised from it.
    Typesetter m_type;
    qreal m_width;
    qreal m_height;
    qsizetype m_total = 0; // rows of every block that lays rows out
    qsizetype m_done = 0;
    bool m_cancelled = false;
    QImage m_logo;
    int m_page = 0;
    // The next free position, measured downwards from the top of the printable page.
    qreal m_y = 0;
    // Where the body ends on the current page; newPage() sets it to the full height and footer()
    // moves it up.
    qreal m_bottom = 0;
    qreal m_bodyTop = 0; // under the page header
};

// The pairs one under the other, for the first row of the block's data.
void Pass::placeLines(const FieldBlock& layout) {
    const ReportData& data = rowsOf(layout);
    // value(0) gives an empty row instead of failing when the block has no data.
    const QVariantList row = data.rows.value(0);
    ReportFont& bold = m_type.bold();
    ReportFont& detail = m_type.detail();
    const qreal step = m_type.lineStep();
    const qreal pad = m_type.pad(); // the labels start where the paragraphs do
    const qreal labelWidth = m_width * 0.3;
    // The labels end 2 mm before the value column, which starts at 30 percent of the page width.
    const qreal labelRoom = labelWidth - pad - mm(2);
    QStringList labels, values;
    for (const CardSection& s : layout.sections)
        for (const QList<CardField>* side : {&s.left, &s.right})
            for (const CardField& field : *side) {
                QString value = bind(data, field.field).text(row);
                // A blank value is shown as a dash, so that its label does not stand alone.
                if (value.trimmed().isEmpty())
                    value = QStringLiteral("-");
                m_type.wrap(bold, field.label, labelRoom, INT_MAX, labels, true);
                m_type.wrap(detail, value, m_width - labelWidth, INT_MAX, values, true);
                // The pair starts on one page; a value longer than the room goes on onto the next.
                ensure(step);
                // The longer side sets the height: a label of one line beside a value of three
                // takes three steps, with the label on the first.
                const qsizetype lines = std::max(labels.size(), values.size());
                for (qsizetype l = 0; l < lines; ++l) {
                    ensure(step);
                    if (l < labels.size())
                        m_type.draw(bold, labels.at(l), pad, labelRoom, m_y + bold.ascent(), Align::Left);
                    if (l < values.size())
                        m_type.draw(detail, values.at(l), labelWidth, m_width - labelWidth,
                                    m_y + detail.ascent(), Align::Left);
                    m_y += step;
                }
            }
    m_y += mm(1);
}

// One block of label/value pairs per row (a card) or for the first row of its data.
void Pass::place(const FieldBlock& layout) {
    if (layout.style == FieldBlock::Style::Lines) {
        placeLines(layout);
        return;
    }
    // A label with its field already bound to the data. Binding is done once ahead of the row
    // loop, which then only asks for the text of its row.
    struct BoundCardField {
        QString label;
        BoundField field;
    };
    struct BoundSection {
        QString caption;
        QList<BoundCardField> left, right;
    };
    const ReportData& data = rowsOf(layout);
    ReportFont& bold = m_type.bold();
    ReportFont& detail = m_type.detail();
    ReportFont& section = m_type.section();
    QList<BoundSection> sections;
    qreal labelWidth = 0;
    for (const CardSection& s : layout.sections) {
        BoundSection b{s.caption, {}, {}};
        for (const CardField& f : s.left) {
            b.left.append({f.label, bind(data, f.field)});
            // The widest label of all sections and both sides sets one column width, so the values
            // line up throughout the card.
            labelWidth = std::max(labelWidth, bold.width(f.label));
        }
        for (const CardField& f : s.right) {
            b.right.append({f.label, bind(data, f.field)});
            labelWidth = std::max(labelWidth, bold.width(f.label));
        }
        sections.append(b);
    }
    // -1 stands for no picture; the code below tests for an index of 0 or more before it sets
    // space aside.
    const int pictureIndex = layout.pictureColumn.isEmpty() ? -1 : data.indexOf(layout.pictureColumn);
    const qreal pad = layout.framed ? mm(2.5) : 0;
    const qreal gap = layout.everyRow ? mm(4) : mm(2);
    const QSizeF pictureBox(pictureIndex >= 0 ? mm(32) : 0, pictureIndex >= 0 ? mm(40) : 0);
    const qreal inner = m_width - 2 * pad;
    // The separator is drawn as part of the label, so it has to be measured with it.
    labelWidth += bold.width(QStringLiteral(" : "));

    // The value column of a field, beside its label.
    const qreal fieldsWidth = inner - (pictureIndex >= 0 ? pictureBox.width() + mm(3) : 0);
    const qreal half = fieldsWidth / 2;
    const qreal valueWidth = half - labelWidth - mm(2);
    // A field without a label (a sentence) starts where the labels do, and a side alone in its
    // section takes the whole width.
    const auto widthOf = [&](const BoundSection& b, const BoundCardField& field, int side) {
        if (!field.label.isEmpty())
            return valueWidth;
        // Side 0 is the left one. It gets the full width only when the right side of its section
        // is empty, as the text would otherwise run into it.
        return (side == 0 && b.right.isEmpty() ? fieldsWidth : half) - mm(2);
    };
    // Per section and side, the lines of each value.
    std::vector<std::array<std::vector<QStringList>, 2>> values(sections.size());
    const auto sideHeight = [&](const std::vector<QStringList>& side) {
        qreal h = 0;
        for (const QStringList& v : side)
            h += m_type.rowHeight(v.size());
        return h;
    };
    // Caps a single value at half the lines a page body holds, and at least one, so that one long
    // text does not fill the page. A body of 250 mm with a step of 5 mm gives 25 lines.
    const int most = std::max(1, int((m_bottom - m_bodyTop) / m_type.lineStep()) / 2);
    const QVariantList none;
    // Without everyRow the block is laid out once even if there are no rows; the empty row below
    // then supplies the values.
    const qsizetype count = layout.everyRow ? data.rows.size() : 1;

    for (qsizetype r = 0; r < count; ++r) {
        const QVariantList& row = r < data.rows.size() ? data.rows.at(r) : none;
        // The whole card is wrapped and measured before anything is drawn, because the page
        // decision and the frame both need its height.
        for (int s = 0; s < sections.size(); ++s)
            for (int side = 0; side < 2; ++side) {
                const QList<BoundCardField>& fields = side == 0 ? sections.at(s).left : sections.at(s).right;
                std::vector<QStringList>& out = values[s][side];
                out.resize(fields.size());
                for (int f = 0; f < fields.size(); ++f)
                    m_type.wrap(detail, fields.at(f).field.text(row),
                                widthOf(sections.at(s), fields.at(f), side), most, out[f]);
            }
        // Stays null when there is no picture column, the row has no bytes or they cannot be
        // decoded. The card is then measured and drawn without it.
        QImage picture;
        if (pictureIndex >= 0) {
            const QByteArray bytes = row.value(pictureIndex).toByteArray();
            if (!bytes.isEmpty())
                picture = QImage::fromData(bytes);
        }
        // This sum must mirror the drawing below step by step: the same heading, caption and
        // spacing amounts appear in both. A change to one alone would let the frame cut through
        // the text or leave a gap.
        qreal height = 2 * pad;
        if (!layout.heading.isEmpty())
            height += section.lineHeight() * 1.4;
        for (int s = 0; s < sections.size(); ++s) {
            const BoundSection& b = sections.at(s);
            qreal h = std::max(sideHeight(values[s][0]), sideHeight(values[s][1]));
            // The picture stands beside the first section, which must therefore be at least as
            // tall as its box and 1 mm more.
            if (s == 0 && !picture.isNull())
                h = std::max(h, pictureBox.height() + mm(1));
            if (!b.caption.isEmpty())
                h += m_type.rowHeight() + mm(1);
            height += h + (s + 1 < sections.size() ? mm(2) : 0);
        }
        // The card stays in one piece: if it does not fit with the gap after it, it moves to the
        // next page.
        ensure(height + gap);
        if (layout.framed)
            m_canvas.frame(QRectF(0, m_y, m_width, height), m_type.line());
        qreal y = m_y + pad;
        if (!layout.heading.isEmpty()) {
            m_type.draw(section, layout.heading, pad, inner, y + section.ascent(), Align::Center);
            y += section.lineHeight() * 1.4;
        }
        for (int s = 0; s < sections.size(); ++s) {
            const BoundSection& b = sections.at(s);
            if (!b.caption.isEmpty()) {
                m_type.draw(section, b.caption, pad, inner, m_type.baselineIn(y, section), Align::Left);
                y += m_type.rowHeight();
                m_canvas.line(QPointF(pad, y), QPointF(m_width - pad, y), m_type.thin());
                y += mm(1);
            }
            // The picture column is kept on every card so that the values line up from card to card.
            const qreal top = y;
            for (int side = 0; side < 2; ++side) {
                const QList<BoundCardField>& fields = side == 0 ? b.left : b.right;
                const qreal x = pad + side * half;
                qreal fy = y;
                for (int f = 0; f < fields.size(); ++f) {
                    // The first line is set within its row; further lines of the same value follow
                    // at the line step, and fy then moves on by the height for that many lines.
                    const qreal base = m_type.baselineIn(fy, detail);
                    const bool labelled = !fields.at(f).label.isEmpty();
                    if (labelled)
                        m_type.draw(bold, fields.at(f).label + QStringLiteral(" : "), x, labelWidth, base,
                                    Align::Left);
                    const qreal valueX = x + (labelled ? labelWidth : 0);
                    const qreal width = widthOf(b, fields.at(f), side);
                    const QStringList& lines = values[s][side][f];
                    for (qsizetype l = 0; l < lines.size(); ++l)
                        m_type.draw(detail, lines.at(l), valueX, width, base + qreal(l) * m_type.lineStep(),
                                    Align::Left);
                    fy += m_type.rowHeight(lines.size());
                }
            }
            y += std::max(sideHeight(values[s][0]), sideHeight(values[s][1]));
            if (s == 0 && !picture.isNull()) {
                const QRectF box(m_width - pad - pictureBox.width(), top, pictureBox.width(),
                                 pictureBox.height());
                drawPicture(picture, box);
                // Fields that are shorter than the picture would otherwise let the next section
                // start beside it.
                y = std::max(y, box.bottom() + mm(1));
            }
            if (s + 1 < sections.size())
                y += mm(2);
        }
        // Moves on by the measured height and not by y, so cards of equal content are spaced
        // equally.
        m_y += height + gap;
        // A cancel leaves in the middle of the block; rowDone() has set m_cancelled, and run()
        // stops on it.
        if (layout.everyRow && !rowDone())
            return;
    }
}

} // namespace

ReportRenderer::ReportRenderer(const ReportTemplate& tpl, const ReportData& data,
                               const ReportContext& context)
    : m_template(tpl), m_data(data), m_context(context) {}

// To be called before render(), which begins painting on the device.
void ReportRenderer::preparePage(QPagedPaintDevice* device) const {
    device->setPageLayout(pageLayout());
}

int ReportRenderer::render(QPagedPaintDevice* device, const RenderProgress& progress, int fromPage,
                           int toPage) const {
    if (m_data.isEmpty())
        return 0;
    QPainter painter;
    // A device that cannot start gives 0, the same answer as a cancel, so the return value does
    // not tell the two apart.
    if (!painter.begin(device))
        return 0;
    PainterCanvas canvas(painter, device);
    // The range goes to the canvas and not to the Pass, which still lays out the report from its
    // first page. Page numbers and breaks therefore stay those of the whole report.
    canvas.setPageRange(fromPage, toPage);
    const int pages = render(canvas, progress);
    painter.end();
    return pages;
}

int ReportRenderer::render(ReportCanvas& canvas, const RenderProgress& progress) const {
    if (m_data.isEmpty())
        return 0;
    return Pass(m_template, m_data, m_context, canvas, progress).run();
}

// Used for printing and for the PDF alike, so both start from the same paper, orientation and
// margins.
QPageLayout ReportRenderer::pageLayout() const {
    return QPageLayout(QPageSize(QPageSize::A4), m_template.orientation, m_template.margins,
                       QPageLayout::Millimeter);
}

PdfResult writePdf(const ReportTemplate& tpl, const ReportData& data, const ReportContext& context,
                   const QString& path, const RenderProgress& progress, int compression) {
    PdfResult result;
    // Checked here although render() does so too: there, empty data would give 0 pages, which is
    // read below as a cancel, and the reason would be lost.
    if (data.isEmpty()) {
        result.error = QStringLiteral("Rapor için kayıt bulunamadı.");
        return result;
    }
    const ReportRenderer renderer(tpl, data, context);
    PdfCanvas canvas(path, renderer.pageLayout());
    canvas.setTitle(tpl.name);
    canvas.setCompression(compression);
    if (canvas.open()) {
        result.pages = renderer.render(canvas, progress);
        result.cancelled = result.pages == 0;
        // close() stands first so that it runs after a cancel too; the file has to be closed
        // before it is removed below.
        result.written = canvas.close() && result.pages > 0;
    }
    if (!result.written) {
        // No partial file is left at path. Whatever stood there before goes as well, which is why
        // saveAs() writes to a name of its own first.
        QFile::remove(path);
        result.pages = 0;
        // A cancel carries no error text, so a caller can tell it from a failure.
        if (!result.cancelled)
            result.error = QStringLiteral("PDF dosyası yazılamadı: %1").arg(path);
    }
    return result;
}

bool exportPdf(const ReportTemplate& tpl, const ReportData& data, const ReportContext& context,
               const QString& path, int* pages, QString* error) {
    const PdfResult result = writePdf(tpl, data, context, path);
    // Both pointers may be null. On failure pages receives 0, and on success error receives an
    // empty text.
    if (pages)
        *pages = result.pages;
    if (error)
        *error = result.error;
    return result.written;
}

} // namespace reports
