/*
 * Lays one table out page by page. The constructor fixes the column places, the height of the
 * captions and the most lines a row may take, in that order, since each step uses the one before.
 * After that, pull turns data rows into queued header, row, footer and closing items with measured
 * heights, and fill draws whole chains of them until the next one would pass the bottom of the
 * page. The reading position, group keys, sums and queue outlive a call, so the next fill goes on
 * where the last one stopped.
 */
#include "reports/TableFlow.h"

#include <algorithm>

namespace reports {

namespace {
constexpr int kCaptionLines = 3; // lines a caption or a table's title may take
} // namespace

TableFlow::TableFlow(const Typesetter& type, const Table& table, const ReportData& rows, qreal x, qreal width,
                     qreal pageRoom, std::function<bool()> rowDone)
    : m_type(type), m_table(table), m_rows(rows), m_x(x), m_width(width), m_rowDone(std::move(rowDone)) {
    placeColumns();
    measureCaptions();
    // A value takes at most the lines that fit on a fresh page under the captions.
    const qreal room = pageRoom - m_captionHeight;
    // The first line costs a full row height and each further one a line step: with room 100, row
    // height 4 and step 3, int(96 / 3) + 1 gives 33 lines. At least one line remains however
    // little room there is.
    m_maxLines = std::max(1, int((room - m_type.rowHeight()) / m_type.lineStep()) + 1);
    for (const Group& g : m_table.groups)
        m_keys.append(bind(m_rows, g.key));
    m_groupSums.resize(m_table.groups.size());
    m_groupCounts.resize(m_table.groups.size());
    m_groupKeys.resize(m_table.groups.size());
    // Gives each level one sum per column, summed or not, so that the column index serves for the
    // sums too. The later fill(0) in pull keeps this size.
    for (QList<double>& s : m_groupSums)
        s.fill(0, m_table.columns.size());
    m_sums.fill(0, m_table.columns.size());
}

// Works in three passes: the widths, then the left edges that follow from them, then the bands. A
// width of zero or less counts as 1.
void TableFlow::placeColumns() {
    const QList<Column>& columns = m_table.columns;
    qreal total = 0;
    for (const Column& c : columns)
        total += c.width > 0 ? c.width : 1;
    // Each column's share of the width, but never narrower than the longest word of its caption
    // (a caption wraps between its words, never inside one): the room comes from the columns
    // that have more than their own longest word, in proportion to what they have over it.
    std::vector<qreal> widths, least;
    for (const Column& c : columns) {
        widths.push_back(m_width * (c.width > 0 ? c.width : 1) / total);
        qreal word = 0;
        for (const QString& w : c.caption.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            word = std::max(word, m_type.bold().width(w));
        least.push_back(word + 2 * m_type.pad());
    }
    qreal missing = 0, spare = 0;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        missing += std::max<qreal>(0, least[i] - widths[i]);
        spare += std::max<qreal>(0, widths[i] - least[i]);
    }
    // Example: widths 20 and 60 with longest words needing 30 and 20. Missing is 10 and spare 40,
    // so the ratio is 0.25 and the widths become 30 and 50, still 80 together. The cap at 1 keeps
    // a column that gives room from falling below its own longest word.
    if (missing > 0 && spare > 0) {
        const qreal ratio = std::min<qreal>(1, missing / spare);
        for (std::size_t i = 0; i < widths.size(); ++i)
            widths[i] = widths[i] < least[i] ? least[i] : widths[i] - (widths[i] - least[i]) * ratio;
    }
    qreal x = m_x;
    for (int i = 0; i < columns.size(); ++i) {
        const Column& c = columns.at(i);
        // A row number column stays unbound; pull prints the running number for it and leaves it
        // out of the sums.
        m_columns.append({c.rowNumber ? BoundField{} : bind(m_rows, c.field), x, widths[std::size_t(i)]});
        m_hasSums = m_hasSums || c.sum;
        x += widths[std::size_t(i)];
    }
    // Finds runs of neighbours with the same band text and stores their first and last index, both
    // inclusive: bands "", "A", "A", "B" give {1, 2} and {3, 3}. A column without a band ends a
    // run, so the same text after it starts a new band.
    for (int i = 0; i < columns.size();) {
        int last = i;
        if (!columns.at(i).band.isEmpty())
            while (last + 1 < columns.size() && columns.at(last + 1).band == columns.at(i).band)
                ++last;
        if (!columns.at(i).band.isEmpty())
            m_bands.append({i, last});
        i = last + 1;
    }
}

// Adds up the heights that drawCaptions later steps through, so a change to a gap or line height
// in one must be made in the other. The last 0.8 mm is the gap between the lower rule and the
// first row.
void TableFlow::measureCaptions() {
    const Typesetter& t = m_type;
    m_captionHeight = 0;
    if (!m_table.caption.isEmpty()) {
        t.wrap(t.section(), m_table.caption, m_width - 2 * t.pad(), kCaptionLines, m_captionLines, true);
        m_captionHeight += qreal(m_captionLines.size()) * t.section().lineHeight() * 1.2 + t.mm(1);
    }
    if (m_columns.isEmpty())
        return;
    m_bandCells.resize(m_bands.size());
    qsizetype bandLines = 0;
    for (int b = 0; b < m_bands.size(); ++b) {
        const auto [first, last] = m_bands.at(b);
        const qreal width = m_columns.at(last).x + m_columns.at(last).width - m_columns.at(first).x;
        t.wrap(t.bold(), m_table.columns.at(first).band, width - 2 * t.pad(), kCaptionLines, m_bandCells[b],
               true);
        bandLines = std::max(bandLines, m_bandCells[b].size());
    }
    m_bandHeight = bandLines > 0 ? t.rowHeight(bandLines) : 0;
    m_captionHeight += m_bandHeight;
    m_captionCells.resize(m_columns.size());
    m_captionWidths.resize(m_columns.size());
    // Starts at one, so columns with empty captions still take a line.
    qsizetype lines = 1;
    for (int i = 0; i < m_columns.size(); ++i) {
        m_captionWidths[i] =
            t.wrap(t.bold(), m_table.columns.at(i).caption, m_columns.at(i).width - 2 * t.pad(),
                   kCaptionLines, m_captionCells[i], true);
        lines = std::max(lines, m_captionCells[i].size());
    }
    m_captionHeight += t.rowHeight(lines) + t.mm(0.8);
}

// Reuses the item of a row already drawn, which keeps the storage of its cells. Only the fields
// set here are reset: the cells still hold the old row's lines until pull wraps the new values
// into them.
TableFlow::Item TableFlow::take(Item::Kind kind) {
    Item item;
    if (kind == Item::Kind::Row && !m_spare.empty()) {
        item = std::move(m_spare.back());
        m_spare.pop_back();
    }
    item.kind = kind;
    item.keepWithNext = false;
    item.count = 0;
    return item;
}

// Reads one data row and queues it behind the footers and headers its keys call for, or, after the
// last row, queues the remaining footers and the closing lines. It returns false only once that
// end has been handled, so a true result can leave the queue empty when there was nothing to
// close.
bool TableFlow::pull() {
    if (m_exhausted)
        return false;
    const Typesetter& t = m_type;
    const int levels = int(m_table.groups.size());
    // Copies the level's sums and count into the item, so it must run before they are reset for
    // the next group. With sumText "Toplam :", countText "Adet : " and 5 rows the text is "Toplam
    // :  Adet : 5". A level with neither sums nor a count text gets no footer.
    const auto footer = [&](int level) {
        const Group& g = m_table.groups.at(level);
        if (!m_hasSums && g.countText.isEmpty())
            return;
        Item f = take(Item::Kind::Footer);
        f.height = t.rowHeight() + t.mm(1);
        f.text = m_hasSums ? g.sumText : QString();
        if (!g.countText.isEmpty())
            f.text = (f.text.isEmpty() ? QString() : f.text + QStringLiteral("  ")) + g.countText +
                     QString::number(m_groupCounts.at(level));
        f.sums = m_groupSums.at(level);
        f.count = m_groupCounts.at(level);
        m_queue.push_back(std::move(f));
    };
    if (m_next >= m_rows.rows.size()) {
        // Without any data rows no group was opened, so no footer is due; the closing item is
        // still queued, with a count of 0.
        if (m_inGroup)
            for (int level = levels - 1; level >= 0; --level)
                footer(level);
        const bool sums = m_hasSums && !m_table.totalText.isEmpty();
        const bool count = !m_table.rowCountText.isEmpty();
        if (sums || count) {
            Item c = take(Item::Kind::Closing);
            // One row height for each line that the Closing case of draw prints, and the 0.5 mm it
            // leaves under its rule.
            c.height = qreal((sums ? 1 : 0) + (count ? 1 : 0)) * t.rowHeight() + t.mm(0.5);
            c.sums = m_sums;
            c.count = m_rows.rows.size();
            m_queue.push_back(std::move(c));
        }
        m_exhausted = true;
        return true;
    }

    const QVariantList& row = m_rows.rows.at(m_next);
    // The outermost level whose key changes: its footers close from the innermost out, and its
    // headers open from it in.
    int changed = levels;
    // A change at an outer level also ends the groups inside it. Going from keys A/1 to B/1 gives
    // changed = 0, so both levels close and open again although the inner key is the same. The
    // first row opens every level.
    for (int level = 0; level < levels; ++level) {
        const QString key = m_keys.at(level).text(row);
        if (!m_inGroup || key != m_groupKeys.at(level)) {
            changed = level;
            break;
        }
    }
    if (changed < levels) {
        if (m_inGroup)
            for (int level = levels - 1; level >= changed; --level)
                footer(level);
        for (int level = changed; level < levels; ++level) {
            m_groupKeys[level] = m_keys.at(level).text(row);
            m_groupSums[level].fill(0);
            m_groupCounts[level] = 0;
            Item h = take(Item::Kind::Header);
            h.height = t.rowHeight() + t.mm(1);
            h.keepWithNext = true;
            h.level = level;
            h.text = m_table.groups.at(level).headerText + m_groupKeys.at(level);
            m_queue.push_back(std::move(h));
        }
        m_inGroup = true;
    }

    Item r = take(Item::Kind::Row);
    r.cells.resize(m_columns.size());
    r.widths.resize(m_columns.size());
    qsizetype lines = 1;
    // Counting up before the cells are built makes the row number start at 1. It runs on through
    // the groups.
    ++m_next;
    for (int i = 0; i < m_columns.size(); ++i) {
        const Placed& c = m_columns.at(i);
        const QString value = m_table.columns.at(i).rowNumber ? QString::number(m_next) : c.field.text(row);
        r.widths[i] = t.wrap(t.detail(), value, c.width - 2 * t.pad(), m_maxLines, r.cells[i]);
        lines = std::max(lines, r.cells[i].size());
        // Only the first bound column of a field is summed, even when the field prints several. A
        // value that does not convert to a number adds 0.
        if (m_table.columns.at(i).sum && !c.field.indexes.isEmpty()) {
            const double v = row.value(c.field.indexes.first()).toDouble();
            m_sums[i] += v;
            for (QList<double>& s : m_groupSums)
                s[i] += v;
        }
    }
    for (qint64& n : m_groupCounts)
        ++n;
    r.height = t.rowHeight(lines);
    m_queue.push_back(std::move(r));
    // Reports the row when it is laid out, before it is drawn. A false answer stops further
    // reading, while the row itself is already in the queue.
    if (m_rowDone && !m_rowDone())
        m_cancelled = true;
    return true;
}

// Makes sure the queue holds a whole chain of items that stay together (a header with its row).
void TableFlow::fillChain() {
    // Loops because a pull can succeed and queue nothing, at the end of a table without closing
    // lines; the next pull then returns false and ends it.
    while (!m_cancelled && (m_queue.empty() || m_queue.back().keepWithNext) && pull()) {
    }
}

// Two headers of height 5 before a row of height 4 make a chain of 14. An empty queue gives 0.
qreal TableFlow::chainHeight() const {
    qreal h = 0;
    for (const Item& item : m_queue) {
        h += item.height;
        if (!item.keepWithNext)
            break;
    }
    return h;
}

// The captions count too, as each page's part of the table starts with them. Asking may read rows
// into the queue, where they wait for fill.
bool TableFlow::fits(qreal top, qreal bottom) {
    if (done())
        return true;
    fillChain();
    return top + m_captionHeight + chainHeight() <= bottom;
}

// Returns the y under the last item drawn, or top unchanged when nothing was drawn. On a page that
// is not fresh, captions are drawn only if the first chain fits below them, so they do not end a
// page alone.
qreal TableFlow::fill(qreal top, qreal bottom, bool freshPage) {
    if (done())
        return top;
    if (!fits(top, bottom) && !freshPage)
        return top;
    if (m_cancelled)
        return top;
    m_started = true;
    qreal y = top;
    drawCaptions(y);
    y += m_captionHeight;
    bool placed = false;
    while (!m_cancelled) {
        fillChain();
        if (m_queue.empty())
            break;
        // On a fresh page the first chain is placed even if it is too high: another page would
        // offer no more room, and the table would never advance.
        if (y + chainHeight() > bottom && (placed || !freshPage))
            break;
        // The chain: its items up to the first that does not keep with the next.
        bool more = true;
        while (more && !m_queue.empty()) {
            Item item = std::move(m_queue.front());
            m_queue.pop_front();
            draw(item, y);
            y += item.height;
            more = item.keepWithNext;
            if (item.kind == Item::Kind::Row)
                m_spare.push_back(std::move(item));
        }
        placed = true;
    }
    return y;
}

void TableFlow::drawCaptions(qreal y) {
    const Typesetter& t = m_type;
    ReportCanvas& canvas = t.canvas();
    const qreal right = m_x + m_width;
    for (const QString& line : std::as_const(m_captionLines)) {
        t.draw(t.section(), line, m_x + t.pad(), m_width - 2 * t.pad(), y + t.section().ascent(),
               Align::Left);
        y += t.section().lineHeight() * 1.2;
    }
    if (!m_captionLines.isEmpty())
        y += t.mm(1);
    if (m_columns.isEmpty())
        return;
    canvas.line(QPointF(m_x, y), QPointF(right, y), t.line());
    if (!m_bands.isEmpty()) {
        for (int b = 0; b < m_bands.size(); ++b) {
            const auto [first, last] = m_bands.at(b);
            const qreal left = m_columns.at(first).x;
            const qreal width = m_columns.at(last).x + m_columns.at(last).width - left;
            const QStringList& lines = m_bandCells[b];
            for (qsizetype l = 0; l < lines.size(); ++l)
                t.draw(t.bold(), lines.at(l), left + t.pad(), width - 2 * t.pad(),
                       t.baselineIn(y, t.bold()) + qreal(l) * t.lineStep(), Align::Center);
            // The rule is drawn in by the padding at both ends, so those of neighbouring bands do
            // not run together.
            const qreal under = y + m_bandHeight;
            canvas.line(QPointF(left + t.pad(), under), QPointF(left + width - t.pad(), under), t.thin());
        }
        y += m_bandHeight;
    }
    qsizetype lines = 1;
    // Captions share their first baseline, so shorter ones stand at the top; the one with the most
    // lines sets the rule below.
    const qreal base = t.baselineIn(y, t.bold());
    for (int i = 0; i < m_columns.size(); ++i) {
        const Placed& c = m_columns.at(i);
        const QStringList& cell = m_captionCells[i];
        lines = std::max(lines, cell.size());
        for (qsizetype l = 0; l < cell.size(); ++l)
            t.draw(t.bold(), cell.at(l), c.x + t.pad(), c.width - 2 * t.pad(), base + qreal(l) * t.lineStep(),
                   m_table.columns.at(i).align, cell.size() == 1 ? m_captionWidths[i] : -1);
    }
    y += t.rowHeight(lines);
    canvas.line(QPointF(m_x, y), QPointF(right, y), t.line());
}

void TableFlow::draw(const Item& item, qreal y) {
    const Typesetter& t = m_type;
    ReportCanvas& canvas = t.canvas();
    switch (item.kind) {
    case Item::Kind::Row: {
        const qreal base = t.baselineIn(y, t.detail());
        for (int i = 0; i < m_columns.size(); ++i) {
            const Placed& c = m_columns.at(i);
            const QStringList& lines = item.cells[i];
            // The width measured while wrapping describes a single line, so it is handed on only
            // for a cell of one line; otherwise -1 is passed.
            for (qsizetype l = 0; l < lines.size(); ++l)
                t.draw(t.detail(), lines.at(l), c.x + t.pad(), c.width - 2 * t.pad(),
                       base + qreal(l) * t.lineStep(), m_table.columns.at(i).align,
                       lines.size() == 1 ? item.widths[i] : -1);
        }
        break;
    }
    case Item::Kind::Header: {
        // Level 2 starts 6 mm further in and its text room shrinks by as much, which keeps the
        // right edge in place.
        const qreal indent = qreal(item.level) * t.mm(3); // the level, nested ones further in
        t.draw(t.section(), item.text, m_x + t.pad() + indent, m_width - 2 * t.pad() - indent,
               t.baselineIn(y + t.mm(1), t.section()), Align::Left);
        break;
    }
    case Item::Kind::Footer:
        canvas.line(QPointF(m_x, y), QPointF(m_x + m_width, y), t.thin());
        sumLine(item.text, item.sums, item.count > 0, t.baselineIn(y, t.bold()));
        break;
    case Item::Kind::Closing: {
        canvas.line(QPointF(m_x, y), QPointF(m_x + m_width, y), t.line());
        y += t.mm(0.5);
        if (m_hasSums && !m_table.totalText.isEmpty()) {
            // Over no rows the label prints without sums.
            sumLine(m_table.totalText, item.sums, item.count > 0, t.baselineIn(y, t.bold()));
            y += t.rowHeight();
        }
        if (!m_table.rowCountText.isEmpty())
            t.draw(t.bold(), m_table.rowCountText + QString::number(item.count), m_x + t.pad(),
                   m_width - 2 * t.pad(), t.baselineIn(y, t.bold()), Align::Left);
        break;
    }
    }
}

// The label goes left of the first summed column; each sum right-aligned in its column. A sum
// wider than its column takes the room to its left that neither the label's text nor an earlier
// sum uses, so a large total prints whole. Sums over no rows print empty.
void TableFlow::sumLine(const QString& label, const QList<double>& sums, bool any, qreal base) {
    const Typesetter& t = m_type;
    ReportFont& bold = t.bold();
    qreal labelRight = m_x + m_width;
    // Left limit for the next sum: the end of the label's text and a gap, or the table's edge when
    // there is no label.
    qreal free = label.isEmpty() ? m_x : m_x + t.pad() + bold.width(label) + 2 * t.pad();
    for (int i = 0; i < m_columns.size(); ++i) {
        if (!m_table.columns.at(i).sum)
            continue;
        const Placed& c = m_columns.at(i);
        labelRight = std::min(labelRight, c.x);
        const Format f = m_table.columns.at(i).field.format;
        const qreal right = c.x + c.width - t.pad();
        if (any) {
            const QString text = formatValue(sums.at(i), f == Format::Text ? Format::Number : f);
            // Never narrower than the column itself.
            const qreal own = c.x + t.pad();
            // Example: the column's text room runs from 101 to 119 and the sum is 30 wide. With
            // free at 43 it starts at 89; with free at 95 it gets only 95 to 119. A free beyond
            // 101 is cut back to 101, so the column's own room is kept.
            const qreal left = std::max(std::min(own, right - bold.width(text)), std::min(free, own));
            t.draw(bold, text, left, right - left, base, Align::Right);
        }
        // This is where the text room of the adjoining column begins, so a summed column directly
        // to the right cannot widen to the left.
        free = right + 2 * t.pad();
    }
    // When the first column is itself summed, no room is left before it, so the label gets at
    // least a third of the table's width, less the padding. Without summed columns it has the
    // whole width.
    if (!label.isEmpty())
        t.draw(t.bold(), label, m_x + t.pad(), std::max(labelRight - m_x, m_width / 3) - 2 * t.pad(), base,
               Align::Left);
}

} // namespace reports
