#include "reports/ReportRenderer.h"

#include "reports/ValueFormat.h"

#include "reports/PdfCanvas.h"

#include <QFile>
#include <QPagedPaintDevice>
#include <QPainter>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace reports {

namespace {

constexpr qreal kMarginMm = 10;
constexpr char32_t kEllipsis = 0x2026;
constexpr int kProgressRows = 256; // rows between two progress reports
constexpr int kTitleLines = 3;     // lines a title or a column caption may take

// A field with its column names turned into row positions once.
struct BoundField {
    QList<int> indexes;
    Format format = Format::Text;

    QString text(const QVariantList& row) const {
        if (indexes.size() == 1)
            return formatValue(row.value(indexes.first()), format);
        QString out;
        for (int i : indexes) {
            const QString part = formatValue(row.value(i), format);
            if (part.isEmpty())
                continue;
            if (!out.isEmpty())
                out += QLatin1Char(' ');
            out += part;
        }
        return out;
    }
};

BoundField bind(const ReportData& data, const Field& field) {
    BoundField b;
    b.format = field.format;
    for (const QString& c : field.columns) {
        const int i = data.indexOf(c);
        if (i < 0)
            qWarning("report column %s is not in the data", qPrintable(c));
        else
            b.indexes.append(i);
    }
    return b;
}

QFont baseFont(qreal points, bool bold) {
    return printFont(points, bold);
}

// One pass over the rows, page by page.
class Pass {
public:
    Pass(const ReportTemplate& tpl, const ReportData& data, const ReportContext& context,
         ReportCanvas& canvas, const RenderProgress& progress)
        : m_tpl(tpl), m_data(data), m_ctx(context), m_canvas(canvas), m_progress(progress) {
        const qreal dpi = canvas.dpi();
        m_detail = std::make_unique<ReportFont>(baseFont(8, false), dpi);
        m_bold = std::make_unique<ReportFont>(baseFont(8, true), dpi);
        m_section = std::make_unique<ReportFont>(baseFont(9, true), dpi);
        m_title = std::make_unique<ReportFont>(baseFont(11, true), dpi);
        m_institution = std::make_unique<ReportFont>(baseFont(12, true), dpi);
        m_mm = dpi / 25.4;
        m_width = canvas.pageSize().width();
        m_height = canvas.pageSize().height();
        m_rowHeight = m_detail->lineHeight() * 1.3;
        m_lineStep = m_detail->lineHeight();
        m_pad = mm(1);
        m_line = mm(0.25);
        m_thin = mm(0.15);
        bindColumns();
    }

    // The page count; 0 when the progress callback stopped the work.
    int run() {
        if (m_tpl.card)
            cards();
        else
            table();
        m_canvas.finish();
        if (m_progress && !m_cancelled)
            m_progress(int(m_data.rows.size()), int(m_data.rows.size()));
        return m_cancelled ? 0 : m_page;
    }

private:
    qreal mm(qreal v) const { return v * m_mm; }

    // Reports rows done every few hundred rows; false once the callback asked to stop.
    bool report(qsizetype done) {
        if (m_progress && done % kProgressRows == 0 && !m_progress(int(done), int(m_data.rows.size())))
            m_cancelled = true;
        return !m_cancelled;
    }

    // The lines text takes in a column w wide: broken at blanks where it can, inside a word that is
    // wider than the column, and at line breaks in the value. A value that fits is one line. At most
    // maxLines lines; a longer value is cut there with an ellipsis. The lines go into lines (whose
    // room is reused row after row); returns the width of a value that fits on one line, else -1.
    // Titles and captions break at blanks only (words), unless a word is wider than the column.
    qreal wrap(ReportFont& font, const QString& text, qreal w, int maxLines, QStringList& lines,
               bool atBlanksOnly = false) {
        lines.clear();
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
        if (lines.size() > maxLines) {
            // The draw call cuts the last line that is kept with the ellipsis.
            QString rest = lines.mid(maxLines - 1).join(QLatin1Char(' '));
            if (font.width(rest) <= w)
                rest += QChar(char16_t(kEllipsis));
            lines.resize(maxLines - 1);
            lines.append(rest);
        }
        return -1;
    }

    // Height of a detail row of n lines.
    qreal rowHeight(qsizetype lines) const {
        return m_rowHeight + qreal(std::max<qsizetype>(lines, 1) - 1) * m_lineStep;
    }

    // Lines a detail value may take: as many as fit on an empty page.
    int maxLines() const {
        const qreal room = m_bodyHeight > 0 ? m_bodyHeight : m_height / 2;
        return std::max(1, int((room - m_rowHeight) / m_lineStep) + 1);
    }

    void bindColumns() {
        qreal total = 0;
        for (const Column& c : m_tpl.columns)
            total += c.width > 0 ? c.width : 1;
        // Each column's share of the line, but never narrower than the longest word of its caption
        // (a caption wraps between its words, never inside one): the room comes from the columns
        // that have more than their own longest word, in proportion to what they have over it.
        std::vector<qreal> widths, least;
        for (const Column& c : m_tpl.columns) {
            widths.push_back(m_width * (c.width > 0 ? c.width : 1) / total);
            qreal word = 0;
            for (const QString& w : c.caption.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                word = std::max(word, m_bold->width(w));
            least.push_back(word + 2 * m_pad);
        }
        qreal missing = 0, spare = 0;
        for (std::size_t i = 0; i < widths.size(); ++i) {
            missing += std::max<qreal>(0, least[i] - widths[i]);
            spare += std::max<qreal>(0, widths[i] - least[i]);
        }
        if (missing > 0 && spare > 0) {
            const qreal ratio = std::min<qreal>(1, missing / spare);
            for (std::size_t i = 0; i < widths.size(); ++i)
                widths[i] = widths[i] < least[i] ? least[i] : widths[i] - (widths[i] - least[i]) * ratio;
        }
        qreal x = 0;
        for (int i = 0; i < m_tpl.columns.size(); ++i) {
            const Column& c = m_tpl.columns.at(i);
            m_columns.append({bind(m_data, c.field), x, widths[std::size_t(i)]});
            m_hasSums = m_hasSums || c.sum;
            x += widths[std::size_t(i)];
        }
        m_sums.fill(0, m_tpl.columns.size());
        m_groupSums.fill(0, m_tpl.columns.size());
        if (m_tpl.group)
            m_groupKey = bind(m_data, m_tpl.group->key);
    }

    // Page frame --------------------------------------------------------------------------------

    // Draws text inside [x, x + w] on the baseline, aligned, cut with an ellipsis when too wide.
    // width: the text's width when the caller has measured it.
    void draw(ReportFont& font, QStringView text, qreal x, qreal w, qreal baseline, Align align,
              qreal width = -1) {
        if (text.isEmpty() || w <= 0)
            return;
        qreal tw = width >= 0 ? width : font.width(text);
        QString cut;
        if (tw > w) {
            const qreal ellipsis = font.shape(kEllipsis).advance;
            const qreal room = w - ellipsis;
            qreal used = 0;
            qsizetype n = 0;
            forEachCodePoint(text, [&](char32_t c, qsizetype at, qsizetype length) {
                const qreal advance = font.shape(c).advance;
                if (used + advance > room)
                    return false;
                used += advance;
                n = at + length;
                return true;
            });
            cut = text.left(n).toString() + QChar(char16_t(kEllipsis));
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

    void newPage() {
        m_canvas.newPage();
        ++m_page;
        m_y = 0;
        m_bottom = m_height;
        if (!m_tpl.pageNumberText.isEmpty())
            footer();
        if (m_tpl.pageHeader)
            header();
        if (m_page == 1 && !m_tpl.introLines.isEmpty())
            intro();
        if (!m_tpl.card && !m_tpl.columns.isEmpty())
            captions();
        m_bodyHeight = m_bottom - m_y;
    }

    // Starts a new page unless height fits below the current position.
    void ensure(qreal height) {
        if (m_page == 0 || m_y + height > m_bottom)
            newPage();
    }

    void footer() {
        m_bottom = m_height - m_rowHeight - mm(2);
        m_canvas.line(QPointF(0, m_bottom + mm(0.5)), QPointF(m_width, m_bottom + mm(0.5)), m_thin);
        draw(*m_detail, m_tpl.pageNumberText + QString::number(m_page), 0, m_width,
             baselineIn(m_bottom + mm(1.5), *m_detail), Align::Right);
    }

    void header() {
        qreal logoBottom = 0;
        qreal logoWidth = 0;
        if (!m_ctx.logo.isNull()) {
            const QSizeF box(mm(40), mm(18));
            const QSizeF size = QSizeF(m_ctx.logo.size()).scaled(box, Qt::KeepAspectRatio);
            if (m_logo.isNull())
                m_logo = forPrint(m_ctx.logo, size);
            m_canvas.image(QRectF(QPointF(0, 0), size), m_logo);
            logoBottom = size.height();
            logoWidth = size.width();
        }
        const QString date = m_tpl.dateText + m_ctx.date.toString(QStringLiteral("dd.MM.yyyy"));
        const qreal dateWidth = m_detail->width(date) + mm(1);
        // The titles are centred on the page and keep clear of the logo and the date.
        const qreal side = std::max(logoWidth, dateWidth) + mm(2);
        qreal y = 0;
        draw(*m_detail, date, 0, m_width, y + m_detail->ascent(), Align::Right);
        if (!m_ctx.institutionTitle.isEmpty()) {
            draw(*m_institution, m_ctx.institutionTitle, side, m_width - 2 * side,
                 y + m_institution->ascent(), Align::Center);
            y += m_institution->lineHeight() * 1.2;
        }
        // A title too long for its room goes on onto further lines, each centred.
        QStringList lines;
        for (const QString& title : m_tpl.titleLines) {
            const qreal room = m_width - 2 * side;
            const qreal width = wrap(*m_title, title, room, kTitleLines, lines, true);
            for (const QString& line : std::as_const(lines)) {
                draw(*m_title, line, side, room, y + m_title->ascent(), Align::Center, width);
                y += m_title->lineHeight() * 1.15;
            }
        }
        m_y = std::max({y, logoBottom, m_detail->lineHeight()}) + mm(3);
    }

    // The first page's block under the titles; it takes at most a third of the page, so that the
    // table starts on the same page.
    void intro() {
        int room = std::max(1, int((m_bottom - m_y) / 3 / m_lineStep));
        QStringList lines;
        for (const QString& text : m_tpl.introLines) {
            if (room <= 0)
                break;
            wrap(*m_detail, text, m_width - 2 * m_pad, room, lines);
            for (const QString& line : std::as_const(lines)) {
                draw(*m_detail, line, m_pad, m_width - 2 * m_pad, m_y + m_detail->ascent(), Align::Left);
                m_y += m_lineStep;
            }
            room -= int(lines.size());
        }
        m_y += mm(2);
    }

    // Pictures go into the file at about 200 dpi whatever the device resolution: a scanned photo
    // would otherwise make every page megabytes large.
    QImage forPrint(const QImage& image, const QSizeF& size) const {
        const QSize pixels = (size * (200.0 / (m_mm * 25.4))).toSize().expandedTo(QSize(1, 1));
        if (image.width() <= pixels.width() && image.height() <= pixels.height())
            return image;
        return image.scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

    qreal baselineIn(qreal top, const ReportFont& s) const {
        return top + (m_rowHeight - s.lineHeight()) / 2 + s.ascent();
    }

    // The caption row: a caption wider than its column goes on onto further lines, so the row is
    // as tall as the longest caption.
    void captions() {
        m_canvas.line(QPointF(0, m_y), QPointF(m_width, m_y), m_line);
        std::vector<QStringList> cells(m_columns.size());
        std::vector<qreal> widths(m_columns.size());
        qsizetype lines = 1;
        for (int i = 0; i < m_columns.size(); ++i) {
            const Placed& c = m_columns.at(i);
            widths[i] =
                wrap(*m_bold, m_tpl.columns.at(i).caption, c.width - 2 * m_pad, kTitleLines, cells[i], true);
            lines = std::max(lines, cells[i].size());
        }
        const qreal base = baselineIn(m_y, *m_bold);
        for (int i = 0; i < m_columns.size(); ++i) {
            const Placed& c = m_columns.at(i);
            for (qsizetype l = 0; l < cells[i].size(); ++l)
                draw(*m_bold, cells[i].at(l), c.x + m_pad, c.width - 2 * m_pad, base + qreal(l) * m_lineStep,
                     m_tpl.columns.at(i).align, cells[i].size() == 1 ? widths[i] : -1);
        }
        m_y += rowHeight(lines);
        m_canvas.line(QPointF(0, m_y), QPointF(m_width, m_y), m_line);
        m_y += mm(0.8);
    }

    // List report --------------------------------------------------------------------------------

    void table() {
        QString currentKey;
        bool inGroup = false;
        int groupRows = 0;
        std::vector<QStringList> cells(m_columns.size());
        std::vector<qreal> widths(m_columns.size());
        for (qsizetype r = 0; r < m_data.rows.size(); ++r) {
            if (!report(r))
                return;
            const QVariantList& row = m_data.rows.at(r);
            // A value wider than its column goes on onto further lines of the row; the row is as
            // tall as its longest value and moves to the next page whole.
            qsizetype lines = 1;
            const int most = maxLines();
            for (int i = 0; i < m_columns.size(); ++i) {
                const Placed& c = m_columns.at(i);
                widths[i] = wrap(*m_detail, c.field.text(row), c.width - 2 * m_pad, most, cells[i]);
                lines = std::max(lines, cells[i].size());
            }
            if (m_tpl.group) {
                const QString key = m_groupKey.text(row);
                if (!inGroup || key != currentKey) {
                    if (inGroup)
                        groupFooter(groupRows);
                    groupHeader(key, rowHeight(lines));
                    currentKey = key;
                    inGroup = true;
                    groupRows = 0;
                }
            }
            ensure(rowHeight(lines));
            const qreal base = baselineIn(m_y, *m_detail);
            for (int i = 0; i < m_columns.size(); ++i) {
                const Placed& c = m_columns.at(i);
                const Column& col = m_tpl.columns.at(i);
                for (qsizetype l = 0; l < cells[i].size(); ++l)
                    draw(*m_detail, cells[i].at(l), c.x + m_pad, c.width - 2 * m_pad,
                         base + qreal(l) * m_lineStep, col.align, cells[i].size() == 1 ? widths[i] : -1);
                if (col.sum && !c.field.indexes.isEmpty()) {
                    const double v = row.value(c.field.indexes.first()).toDouble();
                    m_sums[i] += v;
                    m_groupSums[i] += v;
                }
            }
            m_y += rowHeight(lines);
            ++groupRows;
        }
        if (inGroup)
            groupFooter(groupRows);
        summary();
    }

    // firstRow: the height of the group's first row, which the header keeps with it.
    void groupHeader(const QString& key, qreal firstRow) {
        ensure(m_rowHeight + firstRow + mm(1)); // the header never stays alone at the foot of a page
        m_y += mm(1);
        draw(*m_section, m_tpl.group->headerText + key, m_pad, m_width - 2 * m_pad,
             baselineIn(m_y, *m_section), Align::Left);
        m_y += m_rowHeight;
        m_groupSums.fill(0);
    }

    void groupFooter(int rows) {
        const Group& g = *m_tpl.group;
        if (!m_hasSums && g.countText.isEmpty())
            return;
        ensure(m_rowHeight + mm(1));
        m_canvas.line(QPointF(0, m_y), QPointF(m_width, m_y), m_thin);
        const qreal base = baselineIn(m_y, *m_bold);
        QString label = m_hasSums ? g.sumText : QString();
        if (!g.countText.isEmpty())
            label = (label.isEmpty() ? QString() : label + QStringLiteral("  ")) + g.countText +
                    QString::number(rows);
        sumLine(label, m_groupSums, base);
        m_y += m_rowHeight + mm(1);
    }

    // The label goes left of the first summed column; each sum right-aligned in its column.
    void sumLine(const QString& label, const QList<double>& sums, qreal base) {
        qreal labelRight = m_width;
        for (int i = 0; i < m_columns.size(); ++i) {
            if (!m_tpl.columns.at(i).sum)
                continue;
            const Placed& c = m_columns.at(i);
            labelRight = std::min(labelRight, c.x);
            const Format f = m_tpl.columns.at(i).field.format;
            draw(*m_bold, formatValue(sums.at(i), f == Format::Text ? Format::Number : f), c.x + m_pad,
                 c.width - 2 * m_pad, base, Align::Right);
        }
        if (!label.isEmpty())
            draw(*m_bold, label, m_pad, std::max(labelRight, m_width / 3) - 2 * m_pad, base, Align::Left);
    }

    void summary() {
        const bool count = !m_tpl.rowCountText.isEmpty();
        const int lines = (count ? 1 : 0) + (m_hasSums ? 1 : 0);
        if (lines == 0)
            return;
        ensure(lines * m_rowHeight + mm(1));
        m_canvas.line(QPointF(0, m_y), QPointF(m_width, m_y), m_line);
        m_y += mm(0.5);
        if (m_hasSums) {
            sumLine(m_tpl.totalText, m_sums, baselineIn(m_y, *m_bold));
            m_y += m_rowHeight;
        }
        if (count) {
            draw(*m_bold, m_tpl.rowCountText + QString::number(m_data.rows.size()), m_pad,
                 m_width - 2 * m_pad, baselineIn(m_y, *m_bold), Align::Left);
            m_y += m_rowHeight;
        }
    }

    // Card report --------------------------------------------------------------------------------

    struct BoundCardField {
        QString label;
        BoundField field;
    };
    struct BoundSection {
        QString caption;
        QList<BoundCardField> left, right;
    };

    void cards() {
        const CardLayout& layout = *m_tpl.card;
        QList<BoundSection> sections;
        qreal labelWidth = 0;
        for (const CardSection& s : layout.sections) {
            BoundSection b{s.caption, {}, {}};
            for (const CardField& f : s.left) {
                b.left.append({f.label, bind(m_data, f.field)});
                labelWidth = std::max(labelWidth, m_bold->width(f.label));
            }
            for (const CardField& f : s.right) {
                b.right.append({f.label, bind(m_data, f.field)});
                labelWidth = std::max(labelWidth, m_bold->width(f.label));
            }
            sections.append(b);
        }
        const int pictureIndex = layout.pictureColumn.isEmpty() ? -1 : m_data.indexOf(layout.pictureColumn);
        const qreal pad = mm(2.5);
        const qreal gap = mm(4);
        const QSizeF pictureBox(pictureIndex >= 0 ? mm(32) : 0, pictureIndex >= 0 ? mm(40) : 0);
        const qreal inner = m_width - 2 * pad;
        labelWidth += m_bold->width(QStringLiteral(" : "));

        // The value column of a card field, beside its label.
        const qreal fieldsWidth = inner - (pictureIndex >= 0 ? pictureBox.width() + mm(3) : 0);
        const qreal half = fieldsWidth / 2;
        const qreal valueWidth = half - labelWidth - mm(2);
        // A field without a label (a sentence) starts where the labels do, and a side alone in its
        // section takes the whole width.
        const auto widthOf = [&](const BoundSection& b, const BoundCardField& field, int side) {
            if (!field.label.isEmpty())
                return valueWidth;
            return (side == 0 && b.right.isEmpty() ? fieldsWidth : half) - mm(2);
        };
        // Per section and side, the lines of each value.
        std::vector<std::array<std::vector<QStringList>, 2>> values(sections.size());
        const auto sideHeight = [&](const std::vector<QStringList>& side) {
            qreal h = 0;
            for (const QStringList& v : side)
                h += rowHeight(v.size());
            return h;
        };

        for (qsizetype r = 0; r < m_data.rows.size(); ++r) {
            if (!report(r))
                return;
            const QVariantList& row = m_data.rows.at(r);
            const int most = maxLines() / 2;
            for (int s = 0; s < sections.size(); ++s)
                for (int side = 0; side < 2; ++side) {
                    const QList<BoundCardField>& fields =
                        side == 0 ? sections.at(s).left : sections.at(s).right;
                    std::vector<QStringList>& out = values[s][side];
                    out.resize(fields.size());
                    for (int f = 0; f < fields.size(); ++f)
                        wrap(*m_detail, fields.at(f).field.text(row),
                             widthOf(sections.at(s), fields.at(f), side), most, out[f]);
                }
            QImage picture;
            if (pictureIndex >= 0) {
                const QByteArray bytes = row.value(pictureIndex).toByteArray();
                if (!bytes.isEmpty())
                    picture = QImage::fromData(bytes);
            }
            qreal height = 2 * pad;
            if (!layout.heading.isEmpty())
                height += m_section->lineHeight() * 1.4;
            for (int s = 0; s < sections.size(); ++s) {
                const BoundSection& b = sections.at(s);
                qreal h = std::max(sideHeight(values[s][0]), sideHeight(values[s][1]));
                if (s == 0 && !picture.isNull())
                    h = std::max(h, pictureBox.height() + mm(1));
                if (!b.caption.isEmpty())
                    h += m_rowHeight + mm(1);
                height += h + (s + 1 < sections.size() ? mm(2) : 0);
            }
            ensure(height + gap);
            const QRectF frame(0, m_y, m_width, height);
            m_canvas.frame(frame, m_line);
            qreal y = m_y + pad;
            if (!layout.heading.isEmpty()) {
                draw(*m_section, layout.heading, pad, inner, y + m_section->ascent(), Align::Center);
                y += m_section->lineHeight() * 1.4;
            }
            for (int s = 0; s < sections.size(); ++s) {
                const BoundSection& b = sections.at(s);
                if (!b.caption.isEmpty()) {
                    draw(*m_section, b.caption, pad, inner, baselineIn(y, *m_section), Align::Left);
                    y += m_rowHeight;
                    m_canvas.line(QPointF(pad, y), QPointF(m_width - pad, y), m_thin);
                    y += mm(1);
                }
                // The picture column is kept on every card so that the values line up from card to card.
                const qreal top = y;
                for (int side = 0; side < 2; ++side) {
                    const QList<BoundCardField>& fields = side == 0 ? b.left : b.right;
                    const qreal x = pad + side * half;
                    qreal fy = y;
                    for (int f = 0; f < fields.size(); ++f) {
                        const qreal base = baselineIn(fy, *m_detail);
                        const bool labelled = !fields.at(f).label.isEmpty();
                        if (labelled)
                            draw(*m_bold, fields.at(f).label + QStringLiteral(" : "), x, labelWidth, base,
                                 Align::Left);
                        const qreal valueX = x + (labelled ? labelWidth : 0);
                        const qreal width = widthOf(b, fields.at(f), side);
                        const QStringList& lines = values[s][side][f];
                        for (qsizetype l = 0; l < lines.size(); ++l)
                            draw(*m_detail, lines.at(l), valueX, width, base + qreal(l) * m_lineStep,
                                 Align::Left);
                        fy += rowHeight(lines.size());
                    }
                }
                y += std::max(sideHeight(values[s][0]), sideHeight(values[s][1]));
                if (s == 0 && !picture.isNull()) {
                    const QRectF box(m_width - pad - pictureBox.width(), top, pictureBox.width(),
                                     pictureBox.height());
                    drawPicture(picture, box);
                    y = std::max(y, box.bottom() + mm(1));
                }
                if (s + 1 < sections.size())
                    y += mm(2);
            }
            m_y += height + gap;
        }
    }

    void drawPicture(const QImage& picture, const QRectF& box) {
        const QSizeF size = QSizeF(picture.size()).scaled(box.size(), Qt::KeepAspectRatio);
        const QRectF target(box.x() + (box.width() - size.width()) / 2, box.y(), size.width(), size.height());
        m_canvas.image(target, forPrint(picture, size));
        m_canvas.frame(target, m_thin);
    }

    struct Placed {
        BoundField field;
        qreal x;
        qreal width;
    };

    const ReportTemplate& m_tpl;
    const ReportData& m_data;
    const ReportContext& m_ctx;
    ReportCanvas& m_canvas;
    const RenderProgress& m_progress;
    bool m_cancelled = false;
    std::unique_ptr<ReportFont> m_detail, m_bold, m_section, m_title, m_institution;
    qreal m_mm = 1;
    qreal m_width = 0;
    qreal m_height = 0;
    qreal m_rowHeight = 0;
    qreal m_lineStep = 0;   // from one line of a wrapped value to the next
    qreal m_bodyHeight = 0; // room for rows on a page, known once the first page is started
    qreal m_pad = 0;
    qreal m_line = 0, m_thin = 0; // pen widths
    QList<Placed> m_columns;
    BoundField m_groupKey;
    bool m_hasSums = false;
    QList<double> m_sums, m_groupSums;
    QImage m_logo;
    int m_page = 0;
    qreal m_y = 0;
    qreal m_bottom = 0;
};

} // namespace

ReportRenderer::ReportRenderer(const ReportTemplate& tpl, const ReportData& data,
                               const ReportContext& context)
    : m_template(tpl), m_data(data), m_context(context) {}

void ReportRenderer::preparePage(QPagedPaintDevice* device) const {
    device->setPageLayout(pageLayout());
}

int ReportRenderer::render(QPagedPaintDevice* device, const RenderProgress& progress, int fromPage,
                           int toPage) const {
    if (m_data.isEmpty())
        return 0;
    QPainter painter;
    if (!painter.begin(device))
        return 0;
    PainterCanvas canvas(painter, device);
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

QPageLayout ReportRenderer::pageLayout() const {
    return QPageLayout(QPageSize(QPageSize::A4), m_template.orientation,
                       QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter);
}

PdfResult writePdf(const ReportTemplate& tpl, const ReportData& data, const ReportContext& context,
                   const QString& path, const RenderProgress& progress, int compression) {
    PdfResult result;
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
        result.written = canvas.close() && result.pages > 0;
    }
    if (!result.written) {
        QFile::remove(path);
        result.pages = 0;
        if (!result.cancelled)
            result.error = QStringLiteral("PDF dosyası yazılamadı: %1").arg(path);
    }
    return result;
}

bool exportPdf(const ReportTemplate& tpl, const ReportData& data, const ReportContext& context,
               const QString& path, int* pages, QString* error) {
    const PdfResult result = writePdf(tpl, data, context, path);
    if (pages)
        *pages = result.pages;
    if (error)
        *error = result.error;
    return result.written;
}

} // namespace reports
