#pragma once
#include "reports/BoundField.h"
#include "reports/ReportTemplate.h"
#include "reports/Typesetter.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

namespace reports {

// Lays one table out in a band of the page, [x, x + width], page after page: the table's caption
// and the column captions at the top of every page it runs onto, then its rows with the headers
// and footers of their groups, then its closing lines. fill() places what fits on the page and
// is called again on the next page until the table is done, so two tables can go on side by side.
// A group header stays with the row after it; a row moves to the next page whole.
class TableFlow {
public:
    // pageRoom: the height a fresh page offers a table (a value may take as many lines as fit).
    // rowDone is told after each row laid out; false stops the work (cancelled()).
    TableFlow(const Typesetter& type, const Table& table, const ReportData& rows, qreal x, qreal width,
              qreal pageRoom, std::function<bool()> rowDone);

    // Places from top down to bottom what fits and returns the position under it. Unless the page
    // is a fresh one, nothing is placed when the captions and the first lines do not fit.
    qreal fill(qreal top, qreal bottom, bool freshPage);
    // Whether the table's captions and first lines (or what it has left) fit from top to bottom.
    bool fits(qreal top, qreal bottom);
    bool done() const { return m_cancelled || (m_started && m_exhausted && m_queue.empty()); }
    bool cancelled() const { return m_cancelled; }

private:
    struct Item {
        enum class Kind { Row, Header, Footer, Closing };
        Kind kind = Kind::Row;
        qreal height = 0;
        bool keepWithNext = false;
        std::vector<QStringList> cells; // a row's lines per column
        std::vector<qreal> widths;      // a row's one-line widths per column (-1: several lines)
        QString text;                   // a header's text, a footer's label
        int level = 0;                  // a header's group level
        QList<double> sums;             // a footer's or the closing line's sums
        qint64 count = 0;               // rows summed
    };
    struct Placed {
        BoundField field;
        qreal x;
        qreal width;
    };

    void placeColumns();
    void measureCaptions();
    bool pull();
    void fillChain();
    qreal chainHeight() const;
    void drawCaptions(qreal y);
    void draw(const Item& item, qreal y);
    void sumLine(const QString& label, const QList<double>& sums, bool any, qreal base);
    Item take(Item::Kind kind);

    const Typesetter& m_type;
    const Table& m_table;
    const ReportData& m_rows;
    qreal m_x;
    qreal m_width;
    std::function<bool()> m_rowDone;
    int m_maxLines = 1;
    QList<Placed> m_columns;
    QList<BoundField> m_keys; // per group level
    bool m_hasSums = false;
    // The captions, laid out once: the table's caption, the bands, the column captions.
    QStringList m_captionLines;
    std::vector<QStringList> m_captionCells;
    std::vector<qreal> m_captionWidths;
    QList<std::pair<int, int>> m_bands; // first and last column of each band
    std::vector<QStringList> m_bandCells;
    qreal m_bandHeight = 0;
    qreal m_captionHeight = 0;

    qsizetype m_next = 0; // the next row to lay out
    bool m_inGroup = false;
    QStringList m_groupKeys;
    QList<QList<double>> m_groupSums;
    QList<qint64> m_groupCounts;
    QList<double> m_sums;
    bool m_exhausted = false; // every row and the closing lines are in the queue
    bool m_started = false;
    bool m_cancelled = false;
    std::deque<Item> m_queue;
    std::vector<Item> m_spare; // drawn rows whose room the next rows reuse
};

} // namespace reports
