/*
 * Shows appointments as day, week, month, time-grid and year views and turns mouse and keyboard
 * into selections and model changes. relayout is the centre: it turns the model's shown events
 * into m_lanes, the cells of one day and practitioner, and m_segments, the event boxes, which
 * painting, hit tests and headers then read. Segments hold indexes into the model's list, so each
 * change of that list has to be followed by a relayout. A drag works on a copy and reaches the
 * model only on release, and reloads caused elsewhere wait until no drag or typing is under way.
 */
#include "appointments/CalendarView.h"

#include "session/Messages.h"
#include "ui/Texts.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <limits>

namespace appointments {

namespace {
// The border pixels of a rectangle, as drawRect(r.adjusted(0, 0, -1, -1)) draws them with a pen
// of one pixel, filled: the month's hundreds of cell frames cost a third of its painting when
// stroked.
void outline(QPainter& p, const QRect& r, const QColor& color) {
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), color);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), color);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height()), color);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), color);
}

// Sizes in pixels, shared by the layout, the painting, the hit tests and minimumSizeHint, so that
// these move together when one is changed. kEdge is how close to an event's edge a press must be
// to resize the event instead of moving it.
constexpr int kRuler = 56;
constexpr int kHeaderRow = 20;
constexpr int kSlotHeight = 22;
constexpr int kAllDayRow = 20;
constexpr int kMonthLine = 16;
constexpr int kGridLeft = 110;
constexpr int kGridSlotWidth = 24;
constexpr int kGridRow = 48;
constexpr int kYearLeft = 70;
constexpr int kEdge = 4;

QLocale turkish() {
    return QLocale(QLocale::Turkish, QLocale::Turkey);
}
// Qt counts Monday as 1, so 6 and 7 are Saturday and Sunday.
bool weekend(const QDate& d) {
    return d.dayOfWeek() >= 6;
}
// Whether an event with these owners (the practitioners of the resource list it is with) stands in
// the column of the practitioner: a shared one stands under each; one of nobody in the column of
// the events without a practitioner.
bool inLane(const QStringList& owners, const QString& resource) {
    return owners.isEmpty() ? resource.isEmpty() : owners.contains(resource);
}
// The colour after the switch serves a state value that matches none of the cases.
QColor stateColor(ShowTimeAs s) {
    switch (s) {
    case ShowTimeAs::Free:
        return QColor(255, 255, 255);
    case ShowTimeAs::Tentative:
        return QColor(160, 190, 240);
    case ShowTimeAs::Busy:
        return QColor(40, 90, 200);
    case ShowTimeAs::OutOfOffice:
        return QColor(130, 40, 150);
    }
    return Qt::blue;
}
} // namespace

CalendarView::CalendarView(CalendarModel& model, Messages& messages, QWidget* parent)
    : QWidget(parent), m_model(model), m_messages(messages), m_date(QDate::currentDate()) {
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves arrive only while a button is held, and mouseMoveEvent could not
    // show the resize cursor over an event's edge.
    setMouseTracking(true);
    // Qt no longer clears the background, so paintEvent has to cover every exposed pixel itself; a
    // gap between its fills would keep old content.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&m_model, &CalendarModel::changed, this, [this] {
        relayout();
        update();
    });
    // Other workstations' commits: the visible days are read again, after a drag or typing ends.
    connect(&m_model, &CalendarModel::changedElsewhere, this, [this] {
        m_reloadPending = true;
        reloadWhenFree();
    });
    // The first selection is one slot at 09:00 today, so that the keyboard has something to move
    // before the first click.
    m_selStart = QDateTime(m_date, QTime(9, 0));
    m_selFinish = m_selStart.addSecs(m_slotMinutes * 60);
    m_allDayBar = new QScrollBar(Qt::Vertical, this);
    m_allDayBar->setObjectName(QStringLiteral("allDayScrollBar"));
    m_allDayBar->setFocusPolicy(Qt::NoFocus);
    m_allDayBar->hide();
    // The bar holds the first container row in sight. placeAllDayBar sets the bar with its signals
    // blocked, so a change that arrives here comes from scrolling it.
    connect(m_allDayBar, &QScrollBar::valueChanged, this, [this](int row) {
        if (row == m_allDayFirstRow)
            return;
        m_allDayFirstRow = row;
        relayout();
        update();
    });
}

// An open editor is closed without saving, since it stands over a slot of the old view. The layout
// follows through reloadRange, and viewChanged goes out only when the new view is in place.
void CalendarView::setView(View view) {
    finishInlineEditor(false);
    m_view = view;
    reloadRange();
    updateGeometry();
    emit viewChanged(view);
}

void CalendarView::setDate(const QDate& date) {
    if (!date.isValid())
        return;
    finishInlineEditor(false);
    // Compared before m_date changes: when the visible range begins on the same day and the
    // model's range holds the date, nothing has to be read again. In the day view and the time
    // grid the range begins at the date itself, so there a new date means a new read.
    const bool same = visibleRange(m_view, date).first == visibleRange(m_view, m_date).first &&
                      m_model.range().contains(date);
    m_date = date;
    // The selection moves to the new date with its time of day and length kept: 14:00-15:30 stays
    // 14:00-15:30. Without a valid one it starts at minute 540, which is 09:00, and lasts one
    // slot.
    const int minutes =
        m_selStart.isValid() ? m_selStart.time().hour() * 60 + m_selStart.time().minute() : 540;
    const qint64 length = m_selStart.isValid() ? m_selStart.secsTo(m_selFinish) : m_slotMinutes * 60;
    m_selStart = QDateTime(date, QTime(minutes / 60, minutes % 60));
    m_selFinish = m_selStart.addSecs(length);
    if (same) {
        relayout();
        update();
    } else {
        reloadRange();
    }
    emit dateChanged(date);
}

void CalendarView::reloadRange() {
    const DateRange r = visibleRange(m_view, m_date);
    // On success the model's change signal lays the view out.
    const db::Outcome o = m_model.setRange(r.first, r.last);
    // The view or date has changed by now even when reading fails, so the layout is brought up to
    // date here with whatever the model holds.
    if (!o) {
        m_messages.error(o.error);
        relayout();
        update();
    }
}

// Called on the model's signal, after a mouse release and after the inline editor closes. The flag
// joins several notices that arrive during a drag into one reload.
void CalendarView::reloadWhenFree() {
    if (!m_reloadPending || busy())
        return;
    m_reloadPending = false;
    if (const db::Outcome o = m_model.reload(); !o)
        m_messages.error(o.error);
}

// A reload in the middle of a drag would move the boxes under the pointer, and one during typing
// would change the slots beneath the editor. Stretching a selection counts as a drag too.
bool CalendarView::busy() const {
    return m_drag != Drag::None || (m_inline && !m_inline->isHidden());
}

void CalendarView::setGrouping(Grouping grouping) {
    m_grouping = grouping;
    m_page = 0;
    relayout();
    updateGeometry();
    update();
}

void CalendarView::setResourcesPerPage(int count) {
    // Zero means no paging: laneResources then takes the whole list.
    m_perPage = std::max(0, count);
    m_page = 0;
    relayout();
    updateGeometry();
    update();
}

// Rounded up: 7 practitioners at 3 a page give (7 + 2) / 3 = 3 pages. The result is at least 1, so
// that the clamp in setResourcePage has a valid upper end.
int CalendarView::resourcePages() const {
    const int n = int(m_model.resources().size());
    if (m_perPage <= 0 || n == 0)
        return 1;
    return (n + m_perPage - 1) / m_perPage;
}

void CalendarView::setResourcePage(int page) {
    m_page = std::clamp(page, 0, resourcePages() - 1);
    relayout();
    update();
}

// Setters whose switch can change the layout and the size of the content. updateGeometry tells the
// parent to ask for the size hints again, because minimumSizeHint depends on these members.
#define LAV_SETTER(name, member)                                                                             \
    void CalendarView::name(bool on) {                                                                       \
        member = on;                                                                                         \
        relayout();                                                                                          \
        updateGeometry();                                                                                    \
        update();                                                                                            \
    }
LAV_SETTER(setShowMinutes, m_showMinutes)
LAV_SETTER(setWorkTimeOnly, m_workTimeOnly)
LAV_SETTER(setTimeGridWorkTimeOnly, m_gridWorkTimeOnly)
LAV_SETTER(setAlwaysShowTimes, m_alwaysShowTimes)
LAV_SETTER(setShowDayHeader, m_dayHeader)
LAV_SETTER(setYearAllDayOnly, m_yearAllDayOnly)
LAV_SETTER(setWeekSingleColumn, m_weekSingleColumn)
LAV_SETTER(setAllDayContainer, m_allDayContainer)
LAV_SETTER(setAllDayShowEvents, m_allDayShowEvents)
#undef LAV_SETTER

void CalendarView::setAllDayArea(bool shown, int events) {
    m_allDayShowEvents = shown;
    // A count of 0 or 1 leaves the height to the events, which layoutLanes then holds between 1
    // and 3 rows; 2 or more fixes it. setAllDayHeight differs in that it also takes 1 as a fixed
    // height.
    m_allDayHeight = events > 1 ? events : 0;
    relayout();
    updateGeometry();
    update();
}

void CalendarView::setAllDayHeight(int events) {
    m_allDayHeight = std::max(0, events);
    relayout();
    updateGeometry();
    update();
}

void CalendarView::setAllDayScrollBar(AllDayScroll mode) {
    m_allDayScroll = mode;
    relayout();
    update();
}

// Uses m_allDayMost and m_allDayRows as layoutLanes has just computed them, so it must run after
// it. In the default mode the bar appears only when some column has more all-day events than rows.
void CalendarView::placeAllDayBar() {
    const bool wanted = timeViews() && allDayInContainer() &&
                        (m_allDayScroll == AllDayScroll::Always ||
                         (m_allDayScroll == AllDayScroll::Default && m_allDayMost > m_allDayRows));
    if (!wanted) {
        m_allDayBar->hide();
        return;
    }
    {
        // Setting the range can force the value into it and send valueChanged, which would start
        // another relayout from inside this one. With 5 events in 3 rows the range is 0 to 2.
        const QSignalBlocker block(m_allDayBar);
        m_allDayBar->setRange(0, std::max(0, m_allDayMost - m_allDayRows));
        m_allDayBar->setPageStep(m_allDayRows);
        m_allDayBar->setValue(m_allDayFirstRow);
    }
    // In the ruler's corner of the container, where no column lies under it.
    const int w = std::min(kRuler - 2, m_allDayBar->sizeHint().width());
    m_allDayBar->setGeometry(kRuler - w - 1, stickTop() + headersHeight() + 1, w, containerHeight() - 2);
    m_allDayBar->show();
}

// In a scroll area the widget itself is moved up, so a y() of -200 means that 200 pixels are
// hidden above. Headers and container are shifted down by that much to stay in sight.
int CalendarView::stickTop() const {
    return timeViews() ? std::max(0, -y()) : 0;
}

void CalendarView::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // When the widget is scrolled, what is already drawn moves with it, so the parts that stick to
    // the edge have to be placed and painted again.
    if (timeViews() || m_view == View::TimeGrid) {
        placeAllDayBar();
        update();
    }
}

void CalendarView::wheelEvent(QWheelEvent* event) {
    // Measured from the top of the sticky band, so that the comparison with headersHeight and
    // contentTop holds at any scroll position.
    const int y = event->position().toPoint().y() - stickTop();
    if (timeViews() && !m_allDayBar->isHidden() && y >= headersHeight() && y < contentTop()) {
        // Only the direction counts, one row for each wheel event: turning up gives -1, down 1, a
        // purely sideways turn 0. The bar keeps the value within its range.
        const int step = event->angleDelta().y() > 0 ? -1 : event->angleDelta().y() < 0 ? 1 : 0;
        m_allDayBar->setValue(m_allDayBar->value() + step);
        event->accept();
        return;
    }
    // Left unaccepted, the event goes on to the parent, which can scroll the hours with it.
    event->ignore();
}

// The month has a switch of its own; any other view given here sets the week's.
void CalendarView::setHideWeekends(View view, bool on) {
    (view == View::Month ? m_hideWeekendsMonth : m_hideWeekendsWeek) = on;
    relayout();
    update();
}

void CalendarView::setCompressWeekends(View view, bool on) {
    (view == View::Month ? m_compressMonth : m_compressWeek) = on;
    relayout();
    update();
}

// Only the parts switched off are listed, so a part counts as styled until it is turned off.
// Removing it first keeps it from being listed twice.
void CalendarView::setStyle(StylePart part, bool on) {
    m_stylesOff.removeAll(part);
    if (!on)
        m_stylesOff.append(part);
    update();
}

bool CalendarView::styleOn(StylePart part) const {
    return !m_stylesOff.contains(part);
}

QColor CalendarView::styled(StylePart part, const QColor& styledColor, const QColor& plain) const {
    return styleOn(part) ? styledColor : plain;
}

void CalendarView::setLook(LookKind kind) {
    m_look = kind;
    update();
}

// Leaves the pen black for a rectangle that is not empty; paintTimeGrid relies on that when it
// writes its captions and hours right after. The text is cut to the width before it is drawn.
void CalendarView::paintHeader(QPainter& p, const QRect& r, const QColor& fill, const QString& text,
                               Qt::Alignment align) const {
    if (r.isEmpty())
        return;
    // A line of one pixel along a rectangle's edge covers one pixel beyond its width and height,
    // so the border is drawn one pixel further in at the right and bottom.
    const QRect inner = r.adjusted(0, 0, -1, -1);
    switch (m_look) {
    case LookKind::Standard: {
        // Raised: lit from above, a light edge at the top and left, a shadow at the bottom and right.
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, fill.lighter(115));
        g.setColorAt(1, fill.darker(108));
        p.fillRect(r, g);
        p.setPen(fill.lighter(135));
        p.drawLine(inner.topLeft(), inner.topRight());
        p.drawLine(inner.topLeft(), inner.bottomLeft());
        p.setPen(fill.darker(160));
        p.drawLine(inner.bottomLeft(), inner.bottomRight());
        p.drawLine(inner.topRight(), inner.bottomRight());
        break;
    }
    case LookKind::Flat:
        p.fillRect(r, fill);
        p.setPen(Qt::black);
        p.drawRect(inner);
        break;
    case LookKind::UltraFlat:
        // No frame: only a thin separator at the right keeps neighbouring cells apart.
        p.fillRect(r, fill);
        p.setPen(fill.darker(125));
        p.drawLine(inner.topRight(), inner.bottomRight());
        break;
    }
    p.setPen(Qt::black);
    const QRect textRect = align & Qt::AlignLeft ? r.adjusted(6, 0, -6, 0) : r;
    p.drawText(textRect, int(align), cut(text, r.width() - 6));
}

// A selected time and a selected event exclude each other: this clears the event, and the painting
// hides the time selection while an event is selected.
void CalendarView::select(const QDateTime& start, const QDateTime& finish, const QString& resource,
                          bool allDay) {
    m_selStart = start;
    m_selFinish = finish;
    m_selResource = resource;
    m_selAllDay = allDay;
    m_hasSelectedEvent = false;
    update();
    emit selectionChanged();
}

void CalendarView::selectEvent(const Appointment& e) {
    m_hasSelectedEvent = true;
    m_selId = e.id;
    // Only occurrences need the index, since they share the id of their series; other events are
    // found by id alone, with -1 kept here.
    m_selIndex = e.type == EventType::Occurrence ? e.recurrenceIndex : -1;
    update();
    emit selectionChanged();
}

// Looked up by id each time instead of kept as a pointer or position, because the model's list may
// have been read again. The answer is empty when the event is no longer shown.
std::optional<Appointment> CalendarView::selectedEvent() const {
    if (!m_hasSelectedEvent)
        return std::nullopt;
    for (const Appointment& e : m_model.shown())
        if (e.id == m_selId && (e.type != EventType::Occurrence || e.recurrenceIndex == m_selIndex))
            return e;
    return std::nullopt;
}

QList<QDate> CalendarView::shownDates() const {
    QList<QDate> out;
    const DateRange r = visibleRange(m_view, m_date);
    for (QDate d = r.first; d <= r.last; d = d.addDays(1))
        if (!(m_view == View::Week && m_hideWeekendsWeek && weekend(d)))
            out.append(d);
    return out;
}

// With working time only, Saturday and Sunday fall out. Seven days in a row hold one of each, so
// five dates remain whatever day the grid starts on.
QList<QDate> CalendarView::gridDates() const {
    QList<QDate> out;
    const DateRange r = visibleRange(View::TimeGrid, m_date);
    for (QDate d = r.first; d <= r.last; d = d.addDays(1))
        if (!(m_gridWorkTimeOnly && weekend(d)))
            out.append(d);
    return out;
}

// The sideways counterpart of stickTop: how far the time grid is scrolled to the left, by which
// the practitioners' column is shifted back.
int CalendarView::stickLeft() const {
    return m_view == View::TimeGrid ? std::max(0, -x()) : 0;
}

// An empty result means no grouping at all, and callers treat it so. An empty name inside the list
// is something else: the extra column for events without a listed practitioner.
QStringList CalendarView::laneResources() const {
    const QStringList& all = m_model.resources();
    if (m_grouping == Grouping::None || all.isEmpty())
        return {};
    QStringList page = all;
    if (m_perPage > 0)
        page = all.mid(m_page * m_perPage, m_perPage);
    // Events that name nobody in the resource list get a column of their own, without caption.
    const DateRange r = m_model.range();
    // The test uses the full list and not the page, so events of practitioners on another page do
    // not bring up the extra column. One such event within the range is enough.
    for (const Appointment& e : m_model.shown())
        if (ownersIn(e, all).isEmpty() && r.contains(e.start.date())) {
            page.append(QString());
            break;
        }
    return page;
}

QStringList CalendarView::shownResources() const {
    return laneResources();
}

// Times outside the shown hours are held at the nearest edge. With 30-minute slots and the whole
// day shown, 09:15 is minute 555, which gives 555 * 22 / 30 = 407 pixels below the content's top;
// multiplying first keeps the fraction of a slot.
int CalendarView::timeY(const QTime& time) const {
    const int minutes = std::clamp(time.hour() * 60 + time.minute(), firstHour() * 60, lastHour() * 60);
    return contentTop() + (minutes - firstHour() * 60) * kSlotHeight / m_slotMinutes;
}

// The working hours from 8 to 18 are written out again in paintTimeViews and paintTimeGrid, where
// they bound the lighter background. A change here has to be made there too.
int CalendarView::firstHour() const {
    if (m_view == View::TimeGrid)
        return m_gridWorkTimeOnly ? 8 : 0;
    return m_workTimeOnly ? 8 : 0;
}

int CalendarView::lastHour() const {
    if (m_view == View::TimeGrid)
        return m_gridWorkTimeOnly ? 18 : 24;
    return m_workTimeOnly ? 18 : 24;
}

// Two rows are needed only in a month split by practitioner, one for the weekdays and one for the
// names.
int CalendarView::monthHeaderHeight() const {
    return laneResources().isEmpty() || m_view != View::Month ? kHeaderRow : 2 * kHeaderRow;
}

int CalendarView::headersHeight() const {
    const bool grouped = !laneResources().isEmpty();
    return ((m_dayHeader ? 1 : 0) + (grouped ? 1 : 0)) * kHeaderRow;
}

// Depends on m_allDayRows, which layoutLanes sets, so contentTop is reliable only from that point
// on. Three rows give 3 * 20 + 4 = 64 pixels.
int CalendarView::containerHeight() const {
    return m_allDayContainer ? kAllDayRow * m_allDayRows + 4 : 0;
}

int CalendarView::contentTop() const {
    return headersHeight() + containerHeight();
}

bool CalendarView::belongs(const Appointment& e, const Lane& lane) const {
    if (!lane.byResource)
        return true;
    return inLane(ownersIn(e, m_model.resources()), lane.resource);
}

// The order matters: the scroll bar takes its range, place and visibility from what layoutLanes
// leaves behind.
void CalendarView::relayout() {
    layoutLanes();
    placeAllDayBar();
}

// Rebuilds the lanes and segments from nothing. Each kind of view first lays out its cells and
// then places the events in them, and returns when done, so that the year remains for the end. A
// segment keeps the event's index in the model's list, its box, whether the event really begins
// and ends there, and whether the box sticks to the top.
void CalendarView::layoutLanes() {
    m_lanes.clear();
    m_segments.clear();
    m_allDayHidden.clear();
    m_allDayMost = 0;
    const QList<Appointment>& shown = m_model.shown();
    const QStringList resources = laneResources();
    // Each entry is a name and whether it filters events. Ungrouped views get a single entry that
    // does not filter, so the loops below need no case of their own for them.
    QList<QPair<QString, bool>> groups;
    for (const QString& r : resources)
        groups.append({r, true});
    if (groups.isEmpty())
        groups.append({QString(), false});

    if (timeViews()) {
        const QList<QDate> dates = shownDates();
        QList<QPair<QDate, QPair<QString, bool>>> cols;
        // Grouped by practitioner, all days of the first come before those of the second;
        // otherwise each day holds all practitioners side by side. headerCells relies on this
        // order when it joins neighbouring columns.
        if (m_grouping == Grouping::Resource)
            for (const auto& g : groups)
                for (const QDate& d : dates)
                    cols.append({d, g});
        else
            for (const QDate& d : dates)
                for (const auto& g : groups)
                    cols.append({d, g});
        // Wall-clock seconds of every event, once: the columns below compare only numbers.
        QList<qint64> starts;
        QList<qint64> finishes;
        QList<QStringList> owners;
        for (const Appointment& e : shown) {
            starts.append(wallSeconds(e.start));
            // A finish before the start is raised to the start, so that no length below is
            // negative.
            finishes.append(std::max(wallSeconds(e.finish), wallSeconds(e.start)));
            owners.append(ownersIn(e, m_model.resources()));
        }
        // The events of each column: the all-day ones go to the container when it shows them,
        // every other one (and then the all-day ones too) stands over its hours.
        const bool container = allDayInContainer();
        QList<QList<int>> allDay(cols.size());
        QList<QList<int>> timed(cols.size());
        for (int c = 0; c < cols.size(); ++c) {
            const qint64 midnight = cols[c].first.toJulianDay() * 86400;
            const bool byResource = cols[c].second.second;
            for (int i = 0; i < shown.size(); ++i) {
                // An event belongs to each day it meets. One that ends at midnight does not reach
                // the next day, while one without length at midnight counts as a minute and so
                // stays on the day that begins there.
                if ((byResource && !inLane(owners[i], cols[c].second.first)) ||
                    starts[i] >= midnight + 86400 || std::max(finishes[i], starts[i] + 60) <= midnight)
                    continue;
                // An event of 24 hours or more goes to the container even without the all-day
                // flag. The mouse code uses the same limit, so such events are moved by days and
                // not resized.
                if (container && (shown[i].allDay() || finishes[i] - starts[i] >= 24 * 3600))
                    allDay[c].append(i);
                else
                    timed[c].append(i);
            }
            m_allDayMost = std::max(m_allDayMost, int(allDay[c].size()));
        }
        // A fixed height wins; otherwise there are as many rows as the fullest column needs, but
        // from 1 to 3. This has to be set before contentTop is read below.
        m_allDayRows = m_allDayHeight > 0 ? m_allDayHeight : std::clamp(m_allDayMost, 1, 3);
        const int lastFirst =
            m_allDayScroll == AllDayScroll::Never ? 0 : std::max(0, m_allDayMost - m_allDayRows);
        // After a change of day there may be fewer rows than before, so the scroll position is
        // pulled back into range. Without a scroll bar it stays at the first row.
        m_allDayFirstRow = std::clamp(m_allDayFirstRow, 0, lastFirst);

        // A compressed weekend day weighs half a column. Five work days and two such days weigh 6,
        // so with 600 pixels beside the ruler a work day gets 100 and a weekend day 50.
        double weights = 0;
        for (const auto& c : cols)
            weights += m_compressWeek && m_view == View::Week && weekend(c.first) ? 0.5 : 1.0;
        // Columns do not shrink below the minimum; with many practitioners they run past the
        // widget's width, and minimumSizeHint asks for the room.
        const double unit = std::max(double(columnMinimum()), (width() - kRuler) / std::max(1.0, weights));
        const int top = contentTop();
        double x = kRuler;
        for (const auto& c : cols) {
            const double w = unit * (m_compressWeek && m_view == View::Week && weekend(c.first) ? 0.5 : 1.0);
            // Both edges are rounded from the same running position, so neighbouring columns meet
            // exactly and the rounding neither leaves gaps nor adds up.
            m_lanes.append({QRect(int(x), top, int(x + w) - int(x), slotCount() * kSlotHeight), c.first,
                            c.second.first, c.second.second});
            x += w;
        }
        const int allDayTop = headersHeight() + 2;
        // Half a slot in seconds: with 30-minute slots a 5-minute appointment is laid out as 15
        // minutes, and overlaps its neighbours as such, so that its box can still be read and hit.
        const int minimum = m_slotMinutes * 60 / 2;
        for (int c = 0; c < m_lanes.size(); ++c) {
            const Lane& lane = m_lanes[c];
            const qint64 midnight = lane.date.toJulianDay() * 86400;
            const qint64 nextMidnight = midnight + 86400;
            const qint64 dayStart = midnight + firstHour() * 3600;
            const qint64 dayEnd = midnight + lastHour() * 3600;
            int hidden = 0;
            for (int row = 0; row < allDay[c].size(); ++row) {
                const int i = allDay[c][row];
                // The scroll position is shared by all columns, so a column with few all-day
                // events can be empty while a fuller one is scrolled.
                const int shownRow = row - m_allDayFirstRow;
                if (shownRow < 0 || shownRow >= m_allDayRows) {
                    ++hidden;
                    continue;
                }
                m_segments.append({i,
                                   QRect(lane.rect.x() + 1, allDayTop + shownRow * kAllDayRow,
                                         lane.rect.width() - 2, kAllDayRow - 2),
                                   starts[i] >= midnight, finishes[i] <= nextMidnight, true});
            }
            // One entry for each lane, in the same order; paintTimeViews reads the two lists by
            // the same index.
            m_allDayHidden.append(hidden);
            QList<int> placed;
            QList<QPair<qint64, qint64>> spans;
            for (const int i : timed[c]) {
                // The box is cut to the hours shown. With only 8 to 18 in sight, 07:00-09:00
                // stands from 08:00 to 09:00, and 06:00-07:00 is left out altogether.
                const qint64 s0 = std::max(starts[i], dayStart);
                const qint64 f0 = std::min(std::max(finishes[i], starts[i] + minimum), dayEnd);
                if (s0 >= dayEnd || f0 <= dayStart)
                    continue;
                placed.append(i);
                spans.append({s0, f0});
            }
            // placed, spans and lanes run in step: the same index gives the event, its cut times
            // and its place among the events it overlaps.
            const QList<appointments::Lane> lanes = layoutColumn(spans);
            const double perMinute = double(kSlotHeight) / m_slotMinutes;
            for (int k = 0; k < placed.size(); ++k) {
                const auto& [s0, f0] = spans[k];
                // With 30-minute slots and the day shown from midnight, 09:00-10:00 runs from 540
                // * 22 / 30 = 396 to 440 pixels below the lane's top, less one pixel that keeps it
                // off the next event.
                const int y0 = lane.rect.top() + int((s0 - dayStart) / 60 * perMinute);
                const int y1 = lane.rect.top() + int((f0 - dayStart) / 60 * perMinute);
                const int inner = lane.rect.width() - 8;
                // In a column of 108 pixels 100 are shared out. Two overlapping events get 4 to 54
                // and 54 to 104, each 2 pixels narrower so that a gap remains. The floors of 8 and
                // 6 pixels below keep crowded boxes visible.
                const int x0 = lane.rect.x() + 4 + inner * lanes[k].lane / lanes[k].lanes;
                const int x1 = lane.rect.x() + 4 + inner * (lanes[k].lane + 1) / lanes[k].lanes;
                const int i = placed[k];
                // The two flags compare the event's real times with the shown hours. The mouse
                // code lets an edge be dragged only where its flag is set, so a box cut off at
                // midnight cannot be resized there.
                m_segments.append({i, QRect(x0, y0, std::max(8, x1 - x0 - 2), std::max(6, y1 - y0 - 1)),
                                   starts[i] >= dayStart, finishes[i] <= dayEnd});
            }
        }
        return;
    }

    // The practitioner of every shown event, once: the cells below compare names only.
    QList<QStringList> owners;
    for (const Appointment& e : shown)
        owners.append(ownersIn(e, m_model.resources()));
    const bool byResource = !resources.isEmpty();
    const int groupCount = std::max<int>(1, int(resources.size()));
    // One cell for each day, stacked. The month loop further down is guarded by the view, so these
    // cells pass on to the placing of events that both layouts share.
    if (m_view == View::Week && m_weekSingleColumn) {
        const QList<QDate> dates = shownDates();
        const int cellH = std::max(60, (height() - kHeaderRow) / std::max<int>(1, int(dates.size())));
        for (int k = 0; k < dates.size(); ++k)
            m_lanes.append({QRect(0, kHeaderRow + k * cellH, width(), cellH), dates[k], QString(), false});
    }
    if (dayCells()) {
        const DateRange r = visibleRange(View::Month, m_date);
        QList<int> weekdays;
        for (int d = 1; d <= 7; ++d)
            if (!(m_hideWeekendsMonth && d >= 6))
                weekdays.append(d);
        // Compressed weekends share one column: Saturday above Sunday.
        const bool compress = m_compressMonth && !m_hideWeekendsMonth;
        // Compressed, the week has six columns: five work days and one shared by Saturday and
        // Sunday.
        const int columns = compress ? 6 : int(weekdays.size());
        // Grouped by practitioner, each has a month of its own side by side; grouped by date,
        // each day's cell is split among the practitioners.
        const bool blocks = m_grouping == Grouping::Resource;
        const int head = monthHeaderHeight();
        // When the practitioners need more than the width, the cells keep their minimum and the
        // month becomes wider than the widget.
        const int cellW = std::max(byResource ? columnMinimum() : 60, width() / (columns * groupCount));
        const int cellH = std::max(60, (height() - head) / 6);
        for (QDate d = r.first; m_view == View::Month && d <= r.last; d = d.addDays(1)) {
            if (m_hideWeekendsMonth && weekend(d))
                continue;
            // The range starts on a Monday, so whole weeks since its first day give the row, from
            // 0 to 5.
            const int week = int(r.first.daysTo(d) / 7);
            const bool half = compress && d.dayOfWeek() >= 6;
            const int col = half ? 5 : int(weekdays.indexOf(d.dayOfWeek()));
            const int y = head + week * cellH + (half && d.dayOfWeek() == 7 ? cellH / 2 : 0);
            for (int g = 0; g < groupCount; ++g) {
                // For two practitioners over seven columns, the second one's Wednesday is at 1 * 7
                // + 2 = 9 when each has a month of their own, and at 2 * 2 + 1 = 5 when the days
                // are split.
                const int x = (blocks ? g * columns + col : col * groupCount + g) * cellW;
                // Sunday takes what Saturday leaves of the cell, so that the two fill it whole.
                const int h = !half ? cellH : d.dayOfWeek() == 6 ? cellH / 2 : cellH - cellH / 2;
                m_lanes.append({QRect(x, y, cellW, h), d, byResource ? resources[g] : QString(), byResource});
            }
        }
        // Every shown event listed once under each day of the cells it meets (touching ends do not;
        // an event shorter than a minute counts as one), in the model's start order, over
        // wall-clock seconds: a cell then looks at its own day's events only, and no local time
        // is converted per cell and event (on 20,000 events that was most of the month's time).
        qint64 firstDay = std::numeric_limits<qint64>::max();
        qint64 lastDay = std::numeric_limits<qint64>::min();
        for (const Lane& lane : std::as_const(m_lanes)) {
            firstDay = std::min(firstDay, lane.date.toJulianDay());
            lastDay = std::max(lastDay, lane.date.toJulianDay());
        }
        // Position 0 stands for firstDay, so each access below takes firstDay off the Julian day.
        // Without lanes the list is empty and both loops after it do nothing.
        QList<QList<int>> byDay(m_lanes.isEmpty() ? 0 : lastDay - firstDay + 1);
        for (int i = 0; i < shown.size() && !m_lanes.isEmpty(); ++i) {
            const qint64 s = wallSeconds(shown[i].start);
            const qint64 f = std::max(wallSeconds(shown[i].finish), s + 60);
            // Wall seconds are the Julian day times 86400 plus the time of day, so a plain
            // division gives the day. Taking one second off the finish keeps an event that ends at
            // midnight out of the next day. The limits hold the loop inside byDay.
            const qint64 from = std::max(firstDay, s / 86400);
            const qint64 to = std::min(lastDay, (f - 1) / 86400);
            for (qint64 d = from; d <= to; ++d)
                byDay[d - firstDay].append(i);
        }
        for (const Lane& lane : m_lanes) {
            int line = 0;
            for (const int i : std::as_const(byDay[lane.date.toJulianDay() - firstDay])) {
                if (lane.byResource && !inLane(owners[i], lane.resource))
                    continue;
                // The top 16 pixels of the cell are left to the date. In a cell of 60 pixels the
                // lines end at 29, 45 and 61, so two events fit and the third stops the loop.
                const QRect r2(lane.rect.x() + 2, lane.rect.y() + 16 + line * kMonthLine,
                               lane.rect.width() - 4, kMonthLine - 2);
                if (r2.bottom() > lane.rect.bottom())
                    break;
                // Both flags are plainly true, since day cells show no start or end that could be
                // dragged.
                m_segments.append({i, r2, true, true});
                ++line;
            }
        }
        return;
    }

    if (m_view == View::TimeGrid) {
        // The practitioners as rows, the days side by side, each day's slots under its header.
        const QList<QDate> days = gridDates();
        const int slotTotal = slotCount();
        // Below 24 pixels a slot the grid grows wider than the widget: 48 slots on each of 7 days
        // make 8064 pixels.
        const int slotW =
            std::max(kGridSlotWidth, (width() - kGridLeft) / std::max(1, slotTotal * int(days.size())));
        const int dayW = slotTotal * slotW;
        // The lanes are stored row by row with the days inside, so lane k of the first row is day
        // k, and row * days is the first lane of a row. gridHeaders and paintTimeGrid count on
        // that.
        for (int row = 0; row < groups.size(); ++row) {
            const auto& g = groups[row];
            for (int k = 0; k < days.size(); ++k) {
                const QDate day = days[k];
                Lane lane{QRect(kGridLeft + k * dayW, 2 * kHeaderRow + row * kGridRow, dayW, kGridRow), day,
                          g.first, g.second};
                m_lanes.append(lane);
                const QDateTime dayStart(day, QTime(firstHour(), 0));
                // QTime has no 24:00, so the end of a full day is written as midnight of the next.
                const QDateTime dayEnd = lastHour() == 24 ? QDateTime(day.addDays(1), QTime(0, 0))
                                                          : QDateTime(day, QTime(lastHour(), 0));
                QList<int> timed;
                QList<QPair<QDateTime, QDateTime>> spans;
                for (int i = 0; i < shown.size(); ++i) {
                    const Appointment& e = shown[i];
                    if (!belongs(e, lane) || e.finish <= dayStart || e.start >= dayEnd)
                        continue;
                    timed.append(i);
                    // Cut to the hours shown, with at least a minute for an event without length.
                    // spans and timed stay in step.
                    spans.append({std::max(e.start, dayStart),
                                  std::min(std::max(e.finish, e.start.addSecs(60)), dayEnd)});
                }
                const QList<appointments::Lane> lanes = layoutColumn(spans);
                const double perMinute = double(slotW) / m_slotMinutes;
                for (int n = 0; n < timed.size(); ++n) {
                    const int x0 = lane.rect.x() + int(dayStart.secsTo(spans[n].first) / 60 * perMinute);
                    const int x1 = lane.rect.x() + int(dayStart.secsTo(spans[n].second) / 60 * perMinute);
                    // Overlapping events are stacked within the row, in contrast to the time
                    // views, where they stand side by side. Of the row's 48 pixels 42 are shared
                    // out, which leaves 3 above and below.
                    const int inner = kGridRow - 6;
                    const int y0 = lane.rect.y() + 3 + inner * lanes[n].lane / lanes[n].lanes;
                    const int y1 = lane.rect.y() + 3 + inner * (lanes[n].lane + 1) / lanes[n].lanes;
                    const Appointment& e = shown[timed[n]];
                    m_segments.append({timed[n],
                                       QRect(x0, y0, std::max(6, x1 - x0 - 1), std::max(6, y1 - y0 - 1)),
                                       e.start >= dayStart, e.finish <= dayEnd});
                }
            }
        }
        return;
    }

    // Year: one row per month, days placed under their weekday columns. Grouped by practitioner,
    // one band of the twelve months each, under its caption; grouped by date, each day's cell is
    // split among the practitioners.
    const bool bands = byResource && m_grouping == Grouping::Resource;
    // Where practitioners are shown and the year is not in bands, the stripes inside each day
    // carry them.
    const bool split = byResource && m_grouping != Grouping::Resource;
    const int bandCount = bands ? groupCount : 1;
    const int caption = bands ? kHeaderRow : 0;
    // 37 columns are enough for any month: a first day on a Sunday is offset by 6, and 31 days
    // follow. A split day gets at least 3 pixels for each practitioner.
    m_yearCellW = std::max(split ? 3 * groupCount : 14, (width() - kYearLeft) / 37);
    m_yearCellH = std::max(18, (height() - kHeaderRow - bandCount * caption) / (12 * bandCount));
    m_yearBandTops.clear();
    for (int b = 0; b < bandCount; ++b) {
        // With cells 18 high and captions of 20, the first band starts at 40 and the second at 20
        // + (216 + 20) + 20 = 276. paintYear puts each caption just above its band's top.
        const int bandTop = kHeaderRow + b * (12 * m_yearCellH + caption) + caption;
        m_yearBandTops.append(bandTop);
        for (int m = 1; m <= 12; ++m) {
            const QDate first(m_date.year(), m, 1);
            const int offset = first.dayOfWeek() - 1;
            for (int d = 0; d < first.daysInMonth(); ++d) {
                // Days are placed by weekday, so a column holds the same weekday in every month.
                // No segments are made for the year: paintYear counts events instead, and a click
                // finds a day and not an event.
                const QRect cell(kYearLeft + (offset + d) * m_yearCellW, bandTop + (m - 1) * m_yearCellH,
                                 m_yearCellW, m_yearCellH);
                if (!split) {
                    m_lanes.append({cell, first.addDays(d), bands ? resources[b] : QString(), bands});
                    continue;
                }
                for (int g = 0; g < groupCount; ++g) {
                    // Both edges come from the same division, so the stripes fill the cell without
                    // gaps even when the width does not divide evenly.
                    const int x0 = cell.x() + g * cell.width() / groupCount;
                    const int x1 = cell.x() + (g + 1) * cell.width() / groupCount;
                    m_lanes.append(
                        {QRect(x0, cell.y(), x1 - x0, cell.height()), first.addDays(d), resources[g], true});
                }
            }
        }
    }
}

void CalendarView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

// The sizes repeat the floors used in layoutLanes, such as 60 for a day cell and 14 by 18 for a
// day of the year. If one side is changed alone, the layout no longer fits the size asked for.
QSize CalendarView::minimumSizeHint() const {
    switch (m_view) {
    case View::Day:
    case View::WorkWeek:
    case View::Week: {
        if (m_weekSingleColumn && m_view == View::Week)
            return {7 * 60, kHeaderRow + int(shownDates().size()) * 60};
        const int groups = std::max<int>(1, int(laneResources().size()));
        return {kRuler + int(shownDates().size()) * groups * columnMinimum(),
                contentTop() + slotCount() * kSlotHeight};
    }
    case View::Month: {
        const int groups = std::max<int>(1, int(laneResources().size()));
        return {groups > 1 ? 7 * groups * columnMinimum() : 7 * 60, monthHeaderHeight() + 6 * 60};
    }
    case View::TimeGrid:
        return {kGridLeft + int(gridDates().size()) * slotCount() * kGridSlotWidth,
                2 * kHeaderRow + std::max<int>(1, int(laneResources().size())) * kGridRow};
    case View::Year: {
        const int groups = std::max<int>(1, int(laneResources().size()));
        if (m_grouping == Grouping::Resource && groups > 1)
            return {kYearLeft + 37 * 14, kHeaderRow + groups * (kHeaderRow + 12 * 18)};
        return {kYearLeft + 37 * std::max(14, 3 * groups), kHeaderRow + 12 * 18};
    }
    }
    return {400, 300};
}

QSize CalendarView::sizeHint() const {
    const QSize m = minimumSizeHint();
    return {std::max(m.width(), 760), std::max(m.height(), 520)};
}

// Turns a point into the start of a slot or day with its practitioner. Headers, the frozen column
// of the time grid and empty space give a slot that is not valid, which callers must test first.
CalendarView::Slot CalendarView::slotAt(const QPoint& p) const {
    // The headers and the container stick above the scrolled slots: a point there is on them.
    const int stick = stickTop();
    const bool band = timeViews() && p.y() < stick + contentTop();
    if (band && (!m_allDayContainer || p.y() < stick + headersHeight()))
        return {};
    if (m_view == View::TimeGrid && p.x() < stickLeft() + kGridLeft)
        return {};
    for (const Lane& lane : m_lanes) {
        if (timeViews()) {
            if (p.x() < lane.rect.left() || p.x() > lane.rect.right())
                continue;
            if (band)
                return {QDateTime(lane.date, QTime(0, 0)), lane.resource, lane.byResource, true, true};
            // In the time views only x chooses the column. A point below the last slot is held at
            // it, so a drag that leaves the hours still ends on a slot.
            const int y = std::clamp(p.y(), lane.rect.top(), lane.rect.bottom());
            const int slot = (y - lane.rect.top()) / kSlotHeight;
            const int minutes = firstHour() * 60 + slot * m_slotMinutes;
            return {QDateTime(lane.date, QTime(0, 0)).addSecs(minutes * 60), lane.resource, lane.byResource,
                    true};
        }
        if (m_view == View::TimeGrid) {
            if (p.y() < lane.rect.top() || p.y() > lane.rect.bottom() || p.x() < lane.rect.left() ||
                p.x() > lane.rect.right())
                continue;
            const int slotTotal = slotCount();
            const int slotW = lane.rect.width() / std::max(1, slotTotal);
            const int x = std::clamp(p.x(), lane.rect.left(), lane.rect.right());
            const int minutes =
                firstHour() * 60 + (x - lane.rect.left()) / std::max(1, slotW) * m_slotMinutes;
            return {QDateTime(lane.date, QTime(0, 0)).addSecs(minutes * 60), lane.resource, lane.byResource,
                    true};
        }
        if (lane.rect.contains(p))
            return {QDateTime(lane.date, QTime(0, 0)), lane.resource, lane.byResource, true};
    }
    return {};
}

// Selections end just after their last slot or day: a single 30-minute slot at 09:00 ends at
// 09:30, and one day cell at the next midnight.
QDateTime CalendarView::slotEnd(const Slot& s, const QDateTime& last) const {
    return dayCells() || s.wholeDay ? last.addDays(1) : last.addSecs(qint64(m_slotMinutes) * 60);
}

// The reverse of slotAt. The result is a null rectangle when the day or the practitioner is not
// shown, and the drag outline and the inline editor both test for that.
QRect CalendarView::slotRect(const Slot& s) const {
    for (const Lane& lane : m_lanes) {
        if (lane.date != s.time.date() || (lane.byResource && lane.resource != s.resource))
            continue;
        const int minutes = s.time.time().hour() * 60 + s.time.time().minute() - firstHour() * 60;
        if (timeViews() && s.wholeDay)
            return QRect(lane.rect.x(), stickTop() + headersHeight() + 2, lane.rect.width(),
                         std::max(0, containerHeight() - 4));
        // Dividing first drops the minutes within a slot, so a time between two lines gives the
        // slot that contains it.
        if (timeViews())
            return QRect(lane.rect.x(), lane.rect.y() + minutes / m_slotMinutes * kSlotHeight,
                         lane.rect.width(), kSlotHeight);
        if (m_view == View::TimeGrid) {
            const int slotW = lane.rect.width() / std::max(1, slotCount());
            return QRect(lane.rect.x() + minutes / m_slotMinutes * slotW, lane.rect.y(), slotW,
                         lane.rect.height());
        }
        return lane.rect;
    }
    return {};
}

QPoint CalendarView::slotPoint(const QDateTime& time, const QString& resource) const {
    return slotRect({snapToSlot(time, m_slotMinutes), resource, !resource.isEmpty(), true}).center();
}

QRect CalendarView::dayCell(const QDate& date, const QString& resource) const {
    return slotRect({QDateTime(date, QTime(0, 0)), resource, !resource.isEmpty(), true});
}

// Sticky boxes are stored as if nothing were scrolled, so the shift is added whenever a real
// position is needed, in hit tests as well as for the exposed area.
QRect CalendarView::drawnRect(const Segment& s) const {
    return s.sticky ? s.rect.translated(0, stickTop()) : s.rect;
}

// A negative index accepts any occurrence with the id. An event over several days has several
// segments, and the first of them is returned.
QRect CalendarView::eventRect(qint64 id, int recurrenceIndex) const {
    for (const Segment& s : m_segments) {
        const Appointment& e = m_model.shown()[s.index];
        if (e.id == id && (recurrenceIndex < 0 || e.recurrenceIndex == recurrenceIndex))
            return drawnRect(s);
    }
    return {};
}

int CalendarView::segmentAt(const QPoint& p) const {
    // Under the sticky band only its own events are hit, never the slots scrolled beneath it.
    const bool band = timeViews() && p.y() < stickTop() + contentTop();
    if (m_view == View::TimeGrid && p.x() < stickLeft() + kGridLeft)
        return -1; // the practitioners' column stays at the left over the scrolled hours
    // Searched from the end because later segments are painted over earlier ones, so the box on
    // top is the one that is hit.
    for (int i = int(m_segments.size()) - 1; i >= 0; --i)
        if (m_segments[i].sticky == band && drawnRect(m_segments[i]).contains(p))
            return i;
    return -1;
}

// Widths are asked for character by character many times in a painting, so those with a low code
// are kept in a table. paintEvent empties it when the font changes; characters beyond the table
// are measured each time.
int CalendarView::advance(QChar c) const {
    if (c.unicode() < m_advances.size()) {
        int& a = m_advances[c.unicode()];
        if (a <= 0)
            a = fontMetrics().horizontalAdvance(c) + 1; // stored one more: 0 means not measured
        return a - 1;
    }
    return fontMetrics().horizontalAdvance(c);
}

QString CalendarView::cut(const QString& text, int width) const {
    return cutToWidth(text, width, [this](QChar c) { return advance(c); });
}

void CalendarView::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    if (m_advancesFont != font()) {
        m_advances.fill(0);
        m_advancesFont = font();
    }
    // Only the exposed part is painted: in its scroll area the calendar is mostly out of sight.
    m_exposed = event->rect();
    const QColor content = styled(StylePart::Content, QColor(255, 255, 245), palette().base().color());
    if (timeViews() && !m_lanes.isEmpty()) {
        // The columns, the ruler and the headers cover the rest.
        const QRect& last = m_lanes.last().rect;
        // Together with the fill below the last column this covers what the columns and the sticky
        // band leave, as the opaque widget has to paint everything itself.
        p.fillRect(QRect(last.right() + 1, 0, width(), height()).intersected(m_exposed), content);
        p.fillRect(QRect(0, last.bottom() + 1, width(), height()).intersected(m_exposed), content);
    } else if (dayCells() && !m_lanes.isEmpty()) {
        // The day cells tile their rectangle and are filled by paintMonth: only the rest here (a
        // month grouped by practitioner is several screens wide, and filled twice it cost a third
        // of its painting).
        QRect cells;
        for (const Lane& lane : std::as_const(m_lanes))
            cells |= lane.rect;
        // The four strips above, below, left and right of the rectangle around all day cells.
        for (const QRect& side :
             {QRect(0, 0, width(), cells.top()), QRect(0, cells.bottom() + 1, width(), height()),
              QRect(0, cells.top(), cells.left(), cells.height()),
              QRect(cells.right() + 1, cells.top(), width(), cells.height())})
            p.fillRect(side.intersected(m_exposed), content);
    } else {
        p.fillRect(m_exposed, content);
    }
    switch (m_view) {
    case View::Day:
    case View::WorkWeek:
    case View::Week:
        if (timeViews())
            paintTimeViews(p);
        else
            paintMonth(p);
        break;
    case View::Month:
        paintMonth(p);
        break;
    case View::TimeGrid:
        paintTimeGrid(p);
        break;
    case View::Year:
        paintYear(p);
        break;
    }
    if (m_drag == Drag::Move || m_drag == Drag::ResizeStart || m_drag == Drag::ResizeFinish) {
        if (m_dragMoved) {
            // The event where it would land.
            const bool wholeDay =
                timeViews() && allDayInContainer() &&
                (m_dragNow.allDay() || m_dragNow.start.secsTo(m_dragNow.finish) >= 24 * 3600);
            const QRect a = slotRect({m_dragNow.start, m_dragNow.resource, true, true, wholeDay});
            // The finish lies just after the event, so a minute earlier falls in its last slot: an
            // event until 10:00 is outlined up to the slot at 09:30 and not the one at 10:00.
            const Slot endSlot{m_dragNow.finish.addSecs(-60), m_dragNow.resource, true, true, wholeDay};
            const QRect b = slotRect(endSlot);
            // Nothing is outlined when either end falls on a day or practitioner that is not
            // shown.
            if (!a.isNull() && !b.isNull()) {
                p.setPen(QPen(Qt::black, 2, Qt::DashLine));
                p.setBrush(Qt::NoBrush);
                p.drawRect(a.united(b).adjusted(2, 1, -2, -1));
            }
        }
    }
}

void CalendarView::paintEvent(QPainter& p, const Appointment& e, const QRect& r, bool selected,
                              const QRect& visible) {
    const QString label = labelColorName(e.labelColor);
    // An event without a label gets the pale blue; with the events' style switched off, the
    // palette's button colour replaces label colours too.
    QColor fill = styled(StylePart::Events, label.isEmpty() ? QColor(225, 235, 255) : QColor(label),
                         palette().button().color());
    const QRect edge = r.adjusted(0, 0, -1, -1);
    if (m_look == LookKind::UltraFlat) {
        // Colour alone, the selected one outlined.
        p.fillRect(r, fill);
        if (selected) {
            p.setPen(QPen(Qt::black, 2));
            p.drawRect(edge.adjusted(1, 1, 0, 0));
        }
    } else {
        p.setPen(selected ? QPen(Qt::black, 2) : QPen(QColor(90, 110, 160)));
        p.setBrush(fill);
        p.drawRect(edge);
        p.setBrush(Qt::NoBrush); // the frames drawn after the events stay unfilled
        // A selected event keeps its thick frame free of the raised edges, and a box of 4 pixels
        // or less has no room for them.
        if (m_look == LookKind::Standard && !selected && r.width() > 4 && r.height() > 4) {
            // Raised: a light inner edge above and at the left, a shadow below and at the right.
            p.setPen(fill.lighter(120));
            p.drawLine(edge.left() + 1, edge.top() + 1, edge.right() - 1, edge.top() + 1);
            p.setPen(fill.darker(140));
            p.drawLine(edge.left() + 1, edge.bottom() - 1, edge.right() - 1, edge.bottom() - 1);
            p.drawLine(edge.right() - 1, edge.top() + 1, edge.right() - 1, edge.bottom() - 1);
        }
    }
    p.fillRect(QRect(r.left() + 1, r.top() + 1, 4, r.height() - 2), stateColor(e.state));
    p.setPen(Qt::black);
    // Line by line, each fitted to the width: a wrapping layout per event costs too much on a full
    // week. A tall event scrolled under the headers keeps its text in the part that is seen.
    const QRect seen = visible.isNull() ? r : r.intersected(visible);
    // A box wholly behind the headers keeps its fill, which they cover later, but its text is not
    // worked out.
    if (seen.isEmpty())
        return;
    // The 7 pixels at the left clear the frame and the state strip of 4. eventText uses the same
    // margins, so the two have to change together to report the lines that are drawn.
    const QRect inner = seen.adjusted(7, 1, -2, -1);
    const QFontMetrics fm = p.fontMetrics();
    const QStringList lines = linesIn(e, inner);
    const int shown = int(lines.size());
    // A single line is centred in the box, several start at its top. drawText takes a baseline,
    // hence the ascent added to each line's top.
    const int y0 = shown <= 1 ? inner.top() + (inner.height() - fm.height()) / 2 : inner.top();
    for (int i = 0; i < shown; ++i)
        p.drawText(QPoint(inner.left(), y0 + i * fm.height() + fm.ascent()), lines[i]);
}

QString CalendarView::dayHeaderCaption(const QDate& date, int width) const {
    // Measured once for each date and width: the headers are laid out again on every paint.
    if (m_captionsFont != font()) {
        m_captions.clear();
        m_captionsFont = font();
    }
    const auto key = qMakePair(date, width);
    if (const auto it = m_captions.constFind(key); it != m_captions.cend())
        return *it;
    // Resizing brings new widths all the time, so the store is emptied when it passes 2048 entries
    // instead of growing without end.
    if (m_captions.size() > 2048)
        m_captions.clear();
    // Measured as the header's text is cut when it is drawn, so that a caption chosen to fit is never
    // cut after all.
    const QString text = dayHeaderText(date, width, [this](const QString& t) {
        // The larger of two measures decides: the sum of single characters, by which paintHeader
        // cuts, and the width of the text as a whole.
        int w = 0;
        for (const QChar c : t)
            w += advance(c);
        return std::max(w, fontMetrics().horizontalAdvance(t));
    });
    m_captions.insert(key, text);
    return text;
}

// Rectangles are given as if nothing were scrolled; callers add stickTop or move the painter. For
// A and B over Monday and Tuesday grouped by date, the upper row has two cells of two columns each
// and the lower one reads A, B, A, B; grouped by practitioner, the rows trade places.
QList<CalendarView::HeaderCell> CalendarView::headerCells() const {
    QList<HeaderCell> out;
    if (!timeViews() || m_lanes.isEmpty())
        return out;
    // The upper row spans the columns that share its date (or practitioner, grouped by
    // practitioner); the lower row names each column.
    const bool grouped = m_lanes.first().byResource;
    // With the day header off, practitioners move to the upper row even when grouped by date,
    // because headersHeight then has room for only one row.
    const bool resourceFirst = grouped && (m_grouping == Grouping::Resource || !m_dayHeader);
    for (qsizetype i = 0; i < m_lanes.size();) {
        const Lane& first = m_lanes[i];
        qsizetype j = i + 1;
        while (j < m_lanes.size() &&
               (resourceFirst ? m_lanes[j].resource == first.resource : m_lanes[j].date == first.date))
            ++j;
        const QRect span(first.rect.x(), 0, m_lanes[j - 1].rect.right() - first.rect.x() + 1, kHeaderRow);
        if (resourceFirst)
            out.append({span, first.resource, false, first.date});
        else if (m_dayHeader)
            out.append({span, dayHeaderCaption(first.date, span.width() - 6), true, first.date});
        for (qsizetype k = i; k < j; ++k) {
            const Lane& lane = m_lanes[k];
            const QRect cell(lane.rect.x(), kHeaderRow, lane.rect.width(), kHeaderRow);
            if (resourceFirst && m_dayHeader)
                out.append({cell, dayHeaderCaption(lane.date, cell.width() - 6), true, lane.date});
            else if (!resourceFirst && grouped)
                out.append({cell, lane.resource, false, lane.date});
        }
        // Goes on behind the joined columns. j is at least i + 1, so the loop moves forward each
        // time.
        i = j;
    }
    return out;
}

QList<CalendarView::HeaderCell> CalendarView::gridHeaders() const {
    // A day is wider than the window: its caption stands in the part of its header in sight, right
    // of the practitioners' column, chosen for that width.
    QList<HeaderCell> out;
    // Taken from the visible region, since in a scroll area the widget's own width reaches far
    // beyond what is on the screen. Without a visible region the whole width counts.
    const QRect visible = visibleRegion().boundingRect();
    const int seenRight = visible.isEmpty() ? width() - 1 : visible.right();
    const int seenLeft = stickLeft() + kGridLeft;
    const int days = int(gridDates().size());
    for (int k = 0; k < days && k < m_lanes.size(); ++k) {
        const QRect h(m_lanes[k].rect.x(), 0, m_lanes[k].rect.width(), kHeaderRow);
        const QRect seen = h.intersected(QRect(seenLeft, 0, seenRight - seenLeft + 1, kHeaderRow));
        // A day out of sight still gets an entry, with an empty rectangle, because paintTimeGrid
        // looks the captions up by the day's number.
        out.append({seen, seen.isEmpty() ? QString() : dayHeaderCaption(m_lanes[k].date, seen.width() - 6),
                    true, m_lanes[k].date});
    }
    return out;
}

QList<QPair<QRect, QString>> CalendarView::dayHeaders() const {
    QList<QPair<QRect, QString>> out;
    if (m_view == View::TimeGrid) {
        for (const HeaderCell& h : gridHeaders())
            if (!h.rect.isEmpty())
                out.append({h.rect, h.text});
        return out;
    }
    for (const HeaderCell& h : headerCells())
        if (h.isDate)
            out.append({h.rect.translated(0, stickTop()), h.text});
    return out;
}

// Painted from back to front: hour backgrounds, selection, lines, ruler, events, then the headers
// and the container over whatever has scrolled beneath them, and last the all-day events.
void CalendarView::paintTimeViews(QPainter& p) {
    const QColor header = styled(StylePart::Headers, QColor(205, 220, 240), palette().button().color());
    const QColor ruler = styled(StylePart::TimeRuler, QColor(230, 236, 245), palette().button().color());
    const QColor work = styled(StylePart::DayBackground, QColor(255, 255, 230), palette().base().color());
    const QColor offColor =
        styled(StylePart::DayContent, QColor(245, 240, 215), palette().alternateBase().color());
    const QColor selection =
        styled(StylePart::Selection, QColor(150, 190, 240), palette().highlight().color());
    const QColor resourceHeader =
        styled(StylePart::Resources, QColor(225, 210, 240), palette().button().color());
    const QColor containerColor =
        styled(StylePart::DayContainer, QColor(240, 240, 240), palette().window().color());
    const int top = contentTop();
    const int stick = stickTop();
    p.fillRect(QRect(0, top, kRuler, slotCount() * kSlotHeight), ruler);
    // Backgrounds by bands, not by cell: off hours, work hours, the selection, then the slot lines.
    const double perMinute = double(kSlotHeight) / m_slotMinutes;
    auto yOf = [&](int minutes) { return top + int((minutes - firstHour() * 60) * perMinute); };
    // When only the hours from 8 to 18 are shown, both limits fall on the edges and the two
    // off-hour bands get no height.
    const int workTop = yOf(std::clamp(8 * 60, firstHour() * 60, lastHour() * 60));
    const int workBottom = yOf(std::clamp(18 * 60, firstHour() * 60, lastHour() * 60));
    // Without grouping every column matches; with it only the practitioner on whom the selection
    // was made.
    auto selectedLane = [&](const Lane& lane) {
        return m_selStart.isValid() && !m_hasSelectedEvent &&
               (!lane.byResource || lane.resource == m_selResource);
    };
    auto exposedColumn = [&](const QRect& r) {
        return r.right() >= m_exposed.left() && r.left() <= m_exposed.right();
    };
    // Neighbouring columns of the same kind (work days, weekends) filled as one: each pixel once,
    // in long spans.
    for (qsizetype i = 0; i < m_lanes.size();) {
        const bool off = weekend(m_lanes[i].date);
        qsizetype j = i + 1;
        while (j < m_lanes.size() && weekend(m_lanes[j].date) == off)
            ++j;
        const QRect run = m_lanes[i]
                              .rect.united(m_lanes[j - 1].rect)
                              .intersected(QRect(m_exposed.left(), m_lanes[i].rect.top(), m_exposed.width(),
                                                 m_lanes[i].rect.height()));
        i = j;
        if (run.isEmpty())
            continue;
        if (off) {
            p.fillRect(run, offColor);
            continue;
        }
        p.fillRect(QRect(run.x(), run.top(), run.width(), workTop - run.top()), offColor);
        p.fillRect(QRect(run.x(), workTop, run.width(), workBottom - workTop), work);
        p.fillRect(QRect(run.x(), workBottom, run.width(), run.bottom() + 1 - workBottom), offColor);
    }
    for (const Lane& lane : m_lanes) {
        if (!exposedColumn(lane.rect) || !selectedLane(lane) || m_selAllDay)
            continue;
        const QDateTime dayStart(lane.date, QTime(firstHour(), 0));
        // The selection is cut to this lane's day and hours, so one that runs over several days
        // fills its part in each column, and a < b is false in columns it does not touch.
        const QDateTime a = std::max(m_selStart, dayStart);
        const QDateTime b = std::min(m_selFinish, dayStart.addSecs(slotCount() * m_slotMinutes * 60));
        if (a < b)
            p.fillRect(QRect(lane.rect.x(), lane.rect.y() + int(dayStart.secsTo(a) / 60 * perMinute),
                             lane.rect.width(), int(a.secsTo(b) / 60 * perMinute)),
                       selection);
    }
    // The lines as one-pixel fills: the fast path of the raster engine.
    if (!m_lanes.isEmpty()) {
        // Lines start right of the ruler and end at the last column or the exposed edge, whichever
        // comes first.
        const int left = std::max(kRuler, m_exposed.left());
        const int right = std::min(m_lanes.last().rect.right(), m_exposed.right());
        const QColor line(220, 215, 190);
        for (int s = 1; s <= slotCount(); ++s)
            p.fillRect(QRect(left, top + s * kSlotHeight - 1, right - left + 1, 1), line);
    }
    const QColor separator =
        styled(StylePart::GroupSeparator, QColor(120, 140, 180), palette().mid().color());
    for (const Lane& lane : m_lanes)
        if (exposedColumn(lane.rect))
            p.fillRect(QRect(lane.rect.left(), lane.rect.top(), 1, lane.rect.height()), separator);
    p.setPen(Qt::black);
    for (int s = 0; s < slotCount(); ++s) {
        const int minutes = firstHour() * 60 + s * m_slotMinutes;
        const int y = top + s * kSlotHeight;
        // Only full hours get a line across the ruler and the bold number. The minutes are written
        // for each slot when they are switched on.
        if (minutes % 60 == 0) {
            p.drawLine(0, y, kRuler, y);
            QFont f = p.font();
            f.setBold(true);
            p.setFont(f);
            p.drawText(QRect(0, y, m_showMinutes ? kRuler / 2 + 6 : kRuler - 4, kSlotHeight),
                       Qt::AlignRight | Qt::AlignVCenter,
                       QString::number(minutes / 60).rightJustified(2, QLatin1Char('0')));
            // Back to the widget's font, since the minutes beside the hour and the events after it
            // are not bold.
            p.setFont(font());
        }
        if (m_showMinutes)
            p.drawText(QRect(kRuler / 2 + 8, y, kRuler / 2 - 10, kSlotHeight),
                       Qt::AlignLeft | Qt::AlignVCenter,
                       QString::number(minutes % 60).rightJustified(2, QLatin1Char('0')));
    }
    // The part of the slots not covered by the sticky band. It goes to paintEvent, which keeps the
    // text of a half-scrolled event inside it.
    const QRect seen(0, stick + top, width(), std::max(0, height() - stick - top));
    // Runs twice: for the timed events before the headers are drawn, and for the container's after
    // its background. In one pass, either the timed events would lie over the headers or the
    // container would cover its own.
    auto paintSegments = [&](bool sticky) {
        for (const Segment& s : m_segments) {
            if (s.sticky != sticky || !drawnRect(s).intersects(m_exposed))
                continue;
            const Appointment& e = m_model.shown()[s.index];
            const bool selected = m_hasSelectedEvent && e.id == m_selId &&
                                  (e.type != EventType::Occurrence || e.recurrenceIndex == m_selIndex);
            // The stored rectangle is passed and not drawnRect, because for the sticky pass the
            // painter has already been moved by the same amount.
            paintEvent(p, e, s.rect, selected, sticky ? QRect() : seen);
        }
    };
    paintSegments(false);
    // The headers and the all-day container stay on top when the day is scrolled.
    p.save();
    p.translate(0, stick);
    // Covers the timed events that have scrolled into the band before the headers are drawn over
    // it.
    p.fillRect(QRect(0, 0, width(), top), containerColor);
    for (const HeaderCell& h : headerCells()) {
        if (!exposedColumn(h.rect))
            continue;
        const QColor fill = !h.isDate                        ? resourceHeader
                            : h.date == QDate::currentDate() ? header.darker(110)
                                                             : header;
        paintHeader(p, h.rect, fill, h.text);
    }
    if (m_allDayContainer) {
        const int containerTop = headersHeight();
        const int containerH = containerHeight();
        for (qsizetype k = 0; k < m_lanes.size(); ++k) {
            const Lane& lane = m_lanes[k];
            const QRect cell(lane.rect.x(), containerTop, lane.rect.width(), containerH);
            p.fillRect(cell, containerColor.lighter(104));
            // The finish of a whole-day selection is the midnight after it, so its date is left
            // out: 3 May to 5 May marks the 3rd and the 4th.
            if (m_selAllDay && selectedLane(lane) && lane.date >= m_selStart.date() &&
                lane.date < m_selFinish.date())
                p.fillRect(cell.adjusted(1, 1, -1, -1), selection);
            p.setPen(styled(StylePart::GroupSeparator, QColor(120, 140, 180), palette().mid().color()));
            p.drawLine(cell.topLeft(), cell.bottomLeft());
            p.drawLine(cell.bottomLeft(), cell.bottomRight());
        }
        paintSegments(true);
        // Without a scroll bar the events beyond the rows are counted.
        if (m_allDayScroll == AllDayScroll::Never) {
            p.setPen(Qt::black);
            // Each column's count of left-out events stands at its lower right corner, for example
            // +2 when 5 events meet 3 rows.
            for (qsizetype k = 0; k < m_lanes.size() && k < m_allDayHidden.size(); ++k)
                if (m_allDayHidden[k] > 0)
                    p.drawText(
                        QRect(m_lanes[k].rect.x(), containerTop, m_lanes[k].rect.width() - 4, containerH - 2),
                        Qt::AlignRight | Qt::AlignBottom, QStringLiteral("+%1").arg(m_allDayHidden[k]));
        }
    }
    p.restore();
}

// Serves the month and the single-column week. Cells are painted one by one, then framed and dated
// by day, and the events come last, so that neither fills nor frames cover them.
void CalendarView::paintMonth(QPainter& p) {
    const QLocale tr = turkish();
    const QColor header = styled(StylePart::MonthHeaders, QColor(205, 220, 240), palette().button().color());
    const QColor resourceHeader =
        styled(StylePart::Resources, QColor(225, 210, 240), palette().button().color());
    const QColor selection =
        styled(StylePart::Selection, QColor(150, 190, 240), palette().highlight().color());
    const int head = m_view == View::Month ? monthHeaderHeight() : kHeaderRow;
    // The header band as wide as the cells under it.
    int cellsRight = width() - 1;
    if (!m_lanes.isEmpty() && m_view == View::Month) {
        cellsRight = 0;
        for (const Lane& lane : m_lanes)
            cellsRight = std::max(cellsRight, lane.rect.right());
    }
    p.fillRect(QRect(0, 0, cellsRight + 1, head), header);
    const bool grouped = !m_lanes.isEmpty() && m_lanes.first().byResource;
    const bool blocks = grouped && m_grouping == Grouping::Resource;
    // The cells of one day together (split among the practitioners when grouped by date; each
    // practitioner's own when grouped by practitioner) and of one practitioner's month.
    QHash<QPair<QDate, QString>, QRect> days;
    QHash<QString, QRect> months;
    for (const Lane& lane : m_lanes) {
        const QPair<QDate, QString> key{lane.date, blocks ? lane.resource : QString()};
        // Uniting with the null rectangle of a missing entry gives the other one unchanged, so the
        // first cell of a day needs no special case.
        days[key] = days.value(key).united(lane.rect);
        if (blocks)
            months[lane.resource] = months.value(lane.resource).united(lane.rect);
    }
    auto frame = [&](const QRect& r, const QColor& fill, const QString& text) {
        paintHeader(p, r, fill, text);
    };
    if (m_view == View::Month) {
        // Weekday names over the first week (the longest form that fits), the practitioners above
        // their months or under each weekday.
        for (const Lane& lane : m_lanes) {
            // Only the first row of cells gives names to the columns. With compressed weekends
            // Sunday begins half a cell lower, so the shared column carries Saturday's name.
            if (lane.rect.y() != head)
                continue;
            if (grouped && !blocks)
                frame(QRect(lane.rect.x(), kHeaderRow, lane.rect.width(), kHeaderRow), resourceHeader,
                      lane.resource);
            const QRect day = blocks ? lane.rect : days.value({lane.date, QString()});
            if (!blocks && lane.rect.x() != day.x())
                continue; // one weekday name over the practitioners sharing the day
            const QRect h(day.x(), blocks ? kHeaderRow : 0, day.width(), kHeaderRow);
            QString name = tr.dayName(lane.date.dayOfWeek(), QLocale::LongFormat);
            // The day's name falls back from the long form to the short one and then to a single
            // letter, each time only when it is wider than the cell less 6 pixels.
            if (p.fontMetrics().horizontalAdvance(name) > h.width() - 6)
                name = tr.dayName(lane.date.dayOfWeek(), QLocale::ShortFormat);
            if (p.fontMetrics().horizontalAdvance(name) > h.width() - 6)
                name = tr.dayName(lane.date.dayOfWeek(), QLocale::NarrowFormat);
            paintHeader(p, h, header, name);
        }
        for (auto it = months.cbegin(); it != months.cend(); ++it)
            frame(QRect(it.value().x(), 0, it.value().width(), kHeaderRow), resourceHeader, it.key());
    }
    const QColor inMonthBackground =
        styled(StylePart::DayBackground, QColor(255, 255, 230), palette().base().color());
    const QColor otherBackground =
        styled(StylePart::DayContent, QColor(235, 235, 225), palette().alternateBase().color());
    for (const Lane& lane : m_lanes) {
        const bool inMonth = m_view != View::Month || lane.date.month() == m_date.month();
        p.fillRect(lane.rect, inMonth ? inMonthBackground : otherBackground);
        // A selection within one day has equal start and finish dates and would mark nothing, so
        // the end is raised to the next day: 09:00-09:30 on the 3rd marks the 3rd.
        if (!m_hasSelectedEvent && m_selStart.isValid() && lane.date >= m_selStart.date() &&
            lane.date < std::max(m_selFinish.date(), m_selStart.date().addDays(1)) &&
            (!lane.byResource || lane.resource == m_selResource))
            p.fillRect(lane.rect, selection);
        outline(p, lane.rect, QColor(200, 200, 200));
    }
    // Each day framed whole, its date at the top right; each practitioner's month apart.
    for (auto it = days.cbegin(); it != days.cend(); ++it) {
        const QRect& r = it.value();
        const QDate& d = it.key().first;
        outline(p, r, QColor(150, 150, 150));
        p.setPen(Qt::black);
        // The week's cells write the full date. In the month a first day carries the month's name
        // too, which shows where the neighbouring months begin.
        const QString day = m_view != View::Month ? tr.toString(d, QStringLiteral("d MMMM yyyy, dddd"))
                            : d.day() == 1        ? tr.toString(d, QStringLiteral("d MMMM"))
                                                  : QString::number(d.day());
        p.drawText(r.adjusted(2, 0, -3, 0), Qt::AlignRight | Qt::AlignTop, day);
    }
    p.setPen(QPen(styled(StylePart::GroupSeparator, QColor(120, 140, 180), palette().mid().color()), 2));
    for (const QRect& r : std::as_const(months))
        p.drawLine(r.right(), 0, r.right(), r.bottom());
    // The single-column week has no weekday header, so the band above it shows the range from the
    // first cell's date to the last one's.
    if (m_view != View::Month && !m_lanes.isEmpty())
        p.drawText(QRect(0, 0, width(), kHeaderRow), Qt::AlignCenter,
                   tr.toString(m_lanes.first().date, QStringLiteral("d MMMM")) + QStringLiteral(" - ") +
                       tr.toString(m_lanes.last().date, QStringLiteral("d MMMM yyyy")));
    for (const Segment& s : m_segments) {
        const Appointment& e = m_model.shown()[s.index];
        paintEvent(p, e, s.rect, m_hasSelectedEvent && e.id == m_selId);
    }
}

// Slots, events, day headers and hours scroll with the content, and the practitioners' column is
// painted last over them, moved back to the visible left edge.
void CalendarView::paintTimeGrid(QPainter& p) {
    const QColor header = styled(StylePart::Headers, QColor(205, 220, 240), palette().button().color());
    const QColor resourceHeader =
        styled(StylePart::Resources, QColor(225, 210, 240), palette().button().color());
    const QColor selection =
        styled(StylePart::Selection, QColor(150, 190, 240), palette().highlight().color());
    const QColor work = styled(StylePart::DayBackground, QColor(255, 255, 230), palette().base().color());
    const QColor off =
        styled(StylePart::DayContent, QColor(245, 240, 215), palette().alternateBase().color());
    const QColor separator =
        styled(StylePart::GroupSeparator, QColor(120, 140, 180), palette().mid().color());
    p.fillRect(QRect(0, 0, width(), 2 * kHeaderRow), header);
    const int slotTotal = slotCount();
    for (const Lane& lane : m_lanes) {
        const int slotW = lane.rect.width() / std::max(1, slotTotal);
        for (int s = 0; s < slotTotal; ++s) {
            const QRect cell(lane.rect.x() + s * slotW, lane.rect.y(), slotW, lane.rect.height());
            const int minutes = firstHour() * 60 + s * m_slotMinutes;
            p.fillRect(cell, weekend(lane.date) || minutes < 8 * 60 || minutes >= 18 * 60 ? off : work);
            const QDateTime at = QDateTime(lane.date, QTime(0, 0)).addSecs(minutes * 60);
            // Each slot is tested by its start time, with the end left out, so a selection until
            // 10:00 does not colour the slot at 10:00.
            if (!m_hasSelectedEvent && at >= m_selStart && at < m_selFinish &&
                (!lane.byResource || lane.resource == m_selResource))
                p.fillRect(cell, selection);
            p.setPen(QColor(215, 210, 190));
            p.drawLine(cell.topRight(), cell.bottomRight());
        }
        p.setPen(QColor(150, 150, 150));
        p.drawLine(lane.rect.bottomLeft(), lane.rect.bottomRight());
        p.setPen(separator);
        p.drawLine(lane.rect.topLeft(), lane.rect.bottomLeft());
    }
    // Above each day its header and its hours.
    const int rows = std::max<int>(1, int(laneResources().size()));
    // The lanes form rows of equal length, so dividing by the practitioners gives the number of
    // days. The max above keeps the divisor from being zero when there is no grouping.
    const int days = int(m_lanes.size()) / rows;
    const QList<HeaderCell> captions = gridHeaders();
    for (int k = 0; k < days && k < m_lanes.size(); ++k) {
        const Lane& lane = m_lanes[k];
        const QRect h(lane.rect.x(), 0, lane.rect.width(), kHeaderRow);
        // Painted without text across the whole day; the caption goes separately into the part in
        // sight, so it stays readable while a day wider than the window is scrolled.
        paintHeader(p, h, lane.date == QDate::currentDate() ? header.darker(110) : header, QString());
        if (k < captions.size() && !captions[k].rect.isEmpty())
            p.drawText(captions[k].rect, Qt::AlignCenter, captions[k].text);
        const int slotW = lane.rect.width() / std::max(1, slotTotal);
        for (int s = 0; s < slotTotal; ++s) {
            const int minutes = firstHour() * 60 + s * m_slotMinutes;
            if (minutes % 60 == 0 || m_showMinutes)
                p.drawText(QRect(lane.rect.x() + s * slotW, kHeaderRow, slotW, kHeaderRow), Qt::AlignCenter,
                           minutes % 60 == 0
                               ? QString::number(minutes / 60).rightJustified(2, QLatin1Char('0'))
                               : QString::number(minutes % 60));
        }
        p.setPen(separator);
        p.drawLine(lane.rect.x(), kHeaderRow, lane.rect.x(), 2 * kHeaderRow);
    }
    // What lies right of the frozen column, so that the text of an event running beneath it begins
    // where it can be seen.
    const QRect seen(stickLeft() + kGridLeft, 0, std::max(0, width() - stickLeft() - kGridLeft), height());
    for (const Segment& s : m_segments) {
        const Appointment& e = m_model.shown()[s.index];
        paintEvent(p, e, s.rect, m_hasSelectedEvent && e.id == m_selId, seen);
    }
    // The practitioners' column stays at the left when the days are scrolled.
    p.save();
    p.translate(stickLeft(), 0);
    paintHeader(p, QRect(0, 0, kGridLeft, 2 * kHeaderRow), header, QString());
    // row * days is the first day of each row, whose lane carries the practitioner's name and
    // height.
    for (int row = 0; row < rows && row * days < m_lanes.size(); ++row) {
        const Lane& lane = m_lanes[row * days];
        paintHeader(p, QRect(0, lane.rect.y(), kGridLeft, lane.rect.height()), resourceHeader, lane.resource,
                    Qt::AlignVCenter | Qt::AlignLeft);
    }
    p.restore();
}

void CalendarView::paintYear(QPainter& p) {
    const QLocale tr = turkish();
    const QColor header = styled(StylePart::MonthHeaders, QColor(205, 220, 240), palette().button().color());
    const QColor resourceHeader =
        styled(StylePart::Resources, QColor(225, 210, 240), palette().button().color());
    const QColor busy = styled(StylePart::Events, QColor(70, 120, 210), palette().highlight().color());
    p.fillRect(QRect(0, 0, width(), kHeaderRow), header);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, kYearLeft, kHeaderRow), Qt::AlignCenter, QString::number(m_date.year()));
    for (int c = 0; c < 37; ++c)
        p.drawText(QRect(kYearLeft + c * m_yearCellW, 0, m_yearCellW, kHeaderRow), Qt::AlignCenter,
                   tr.dayName(c % 7 + 1, QLocale::NarrowFormat));
    // Read from the lanes as laid out and not from the grouping alone, because a grouping without
    // practitioners lays the year out ungrouped.
    const bool bands = m_grouping == Grouping::Resource && !m_lanes.isEmpty() && m_lanes.first().byResource;
    const bool split = !bands && !m_lanes.isEmpty() && m_lanes.first().byResource;
    const QStringList resources = laneResources();
    for (int b = 0; b < m_yearBandTops.size(); ++b) {
        const int top = m_yearBandTops[b];
        if (bands && b < resources.size()) {
            paintHeader(p, QRect(0, top - kHeaderRow, width(), kHeaderRow), resourceHeader, resources[b],
                        Qt::AlignVCenter | Qt::AlignLeft);
        }
        p.setPen(Qt::black);
        for (int m = 1; m <= 12; ++m)
            p.drawText(QRect(4, top + (m - 1) * m_yearCellH, kYearLeft - 8, m_yearCellH),
                       Qt::AlignVCenter | Qt::AlignLeft, tr.monthName(m, QLocale::LongFormat));
    }
    // The events of each day, of each practitioner when grouped.
    QHash<QPair<QDate, QString>, int> counts;
    const bool byResource = bands || split;
    for (const Appointment& e : m_model.shown()) {
        if (m_yearAllDayOnly && !e.allDay())
            continue;
        // An event of nobody in the list, and each event of an ungrouped year, counts under the
        // empty name, the same key an ungrouped lane or the extra column looks up.
        QStringList owners = byResource ? ownersIn(e, m_model.resources()) : QStringList();
        if (owners.isEmpty())
            owners.append(QString());
        // Each day the event touches counts once. The second taken off keeps an event that ends at
        // midnight out of the following day, and the range's last day stops a long one.
        for (QDate d = e.start.date(); d <= e.finish.addSecs(-1).date() && d <= m_model.range().last;
             d = d.addDays(1))
            for (const QString& owner : std::as_const(owners))
                ++counts[{d, owner}];
    }
    QHash<QDate, QRect> days;
    for (const Lane& lane : m_lanes) {
        const int n = counts.value({lane.date, lane.resource});
        QColor bg = weekend(lane.date) ? QColor(240, 235, 220) : QColor(255, 255, 240);
        if (n > 0) {
            bg = busy;
            // The more events, the stronger the colour: one gives 100, three give 160, and from
            // seven on the cap of 255 holds. Above three the day's number turns white to stay
            // readable.
            bg.setAlpha(std::min(255, 70 + n * 30));
        }
        p.fillRect(lane.rect.adjusted(0, 0, split ? 0 : -1, -1), bg);
        if (split) {
            days[lane.date] = days.value(lane.date).united(lane.rect);
            // A stripe gets no number or frame of its own; the loop below draws these once for the
            // whole day.
            continue;
        }
        if (lane.date == m_date) {
            p.setPen(QPen(Qt::red, 2));
            p.drawRect(lane.rect.adjusted(1, 1, -2, -2));
        }
        p.setPen(n > 3 ? Qt::white : Qt::black);
        p.drawText(lane.rect, Qt::AlignCenter, QString::number(lane.date.day()));
    }
    // Split days: the practitioners' stripes under one frame and one date.
    for (auto it = days.cbegin(); it != days.cend(); ++it) {
        p.setPen(it.key() == m_date ? QPen(Qt::red, 2) : QPen(QColor(200, 200, 190)));
        p.drawRect(it.value().adjusted(0, 0, -1, -1));
        p.setPen(Qt::black);
        p.drawText(it.value(), Qt::AlignCenter, QString::number(it.key().day()));
    }
}

void CalendarView::mousePressEvent(QMouseEvent* event) {
    const bool right = event->button() == Qt::RightButton;
    if (event->button() != Qt::LeftButton && !(right && m_rightClickSelects))
        return;
    // Saved before anything else, because the new appointment takes its time and practitioner from
    // the selection, which this press is about to replace.
    finishInlineEditor(true);
    setFocus();
    const QPoint pos = event->position().toPoint();
    const int seg = segmentAt(pos);
    if (seg >= 0) {
        const Appointment e = m_model.shown()[m_segments[seg].index];
        selectEvent(e);
        if (right || m_view == View::Year)
            return;
        const QRect r = drawnRect(m_segments[seg]);
        // Moving is the default, and an edge under the pointer turns it into a resize. All-day
        // events and those of 24 hours or more have no such edges in the time views.
        m_drag = Drag::Move;
        if (timeViews() && !e.allDay() && e.start.secsTo(e.finish) < 24 * 3600) {
            // The segment's last flag must be set, so an event that runs past midnight can be
            // stretched only where it really ends. The lower edge is tested first and wins in a
            // box so low that both zones meet.
            if (pos.y() >= r.bottom() - kEdge && m_segments[seg].last)
                m_drag = Drag::ResizeFinish;
            else if (pos.y() <= r.top() + kEdge && m_segments[seg].first)
                m_drag = Drag::ResizeStart;
        } else if (m_view == View::TimeGrid) {
            if (pos.x() >= r.right() - kEdge && m_segments[seg].last)
                m_drag = Drag::ResizeFinish;
            else if (pos.x() <= r.left() + kEdge && m_segments[seg].first)
                m_drag = Drag::ResizeStart;
        }
        m_anchor = slotAt(pos);
        // Two copies: m_dragBefore stays as the event was, and m_dragNow follows the pointer. The
        // model's event is not touched until applyDrag.
        m_dragBefore = e;
        m_dragNow = e;
        m_dragMoved = false;
        return;
    }
    const Slot s = slotAt(pos);
    if (!s.valid)
        return;
    m_hasSelectedEvent = false;
    if (m_view == View::Year) {
        // The day and, grouped, the practitioner of the cell: the day view opens on them.
        m_selResource = s.byResource ? s.resource : QString();
        setDate(s.time.date());
        emit selectionChanged();
        return;
    }
    // A right press selects the slot but starts no drag, so the moves after it do not stretch the
    // selection.
    m_drag = right ? Drag::None : Drag::Select;
    m_anchor = s;
    select(s.time, slotEnd(s, s.time), s.resource, s.wholeDay);
    // The date is set directly and not through setDate, which could read another range and move
    // the days under the pointer.
    if (m_date != s.time.date()) {
        m_date = s.time.date();
        emit dateChanged(m_date);
    }
}

void CalendarView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (m_drag == Drag::None) {
        const int seg = segmentAt(pos);
        Qt::CursorShape shape = Qt::ArrowCursor;
        if (seg >= 0 && timeViews() && !m_segments[seg].sticky) {
            const QRect r = m_segments[seg].rect;
            if (pos.y() >= r.bottom() - kEdge || pos.y() <= r.top() + kEdge)
                shape = Qt::SizeVerCursor;
        } else if (seg >= 0 && m_view == View::TimeGrid) {
            const QRect r = m_segments[seg].rect;
            if (pos.x() >= r.right() - kEdge || pos.x() <= r.left() + kEdge)
                shape = Qt::SizeHorCursor;
        }
        setCursor(shape);
        return;
    }
    const Slot s = slotAt(pos);
    // A resize has no meaning over the container, where slots are whole days, so the last size
    // stays until the pointer is back over the hours.
    if (!s.valid || (s.wholeDay && (m_drag == Drag::ResizeStart || m_drag == Drag::ResizeFinish)))
        return;
    // In seconds: one day in day cells, otherwise one slot.
    const qint64 step = (dayCells() ? 24 * 60 : m_slotMinutes) * 60;
    switch (m_drag) {
    case Drag::Select: {
        // A selection begun over the hours does not go on into the container, nor the other way
        // round; it keeps its last extent there.
        if (s.wholeDay != m_anchor.wholeDay)
            break;
        const QDateTime a = std::min(m_anchor.time, s.time);
        m_selStart = a;
        // Works in both directions and includes the slot where the drag began: from 10:00 up to
        // 09:00 with 30-minute slots selects 09:00-10:30.
        m_selFinish = slotEnd(s, std::max(m_anchor.time, s.time));
        update();
        break;
    }
    case Drag::Move: {
        // Whole days for the all-day events and for a drag to or from the container.
        const bool days = s.wholeDay || m_anchor.wholeDay || m_dragBefore.allDay() ||
                          m_dragBefore.start.secsTo(m_dragBefore.finish) >= 24 * 3600;
        // Moving by days keeps the time of day and the length.
        if (days) {
            const qint64 n = m_anchor.time.date().daysTo(s.time.date());
            m_dragNow.start = m_dragBefore.start.addDays(n);
            m_dragNow.finish = m_dragBefore.finish.addDays(n);
        } else {
            // The shift is the distance between two slots and is added to the original times, so
            // an event at 09:10 dragged down by an hour stands at 10:10 and is not pulled to the
            // grid. Starting from m_dragBefore keeps repeated moves from adding up.
            const qint64 delta = m_anchor.time.secsTo(s.time);
            m_dragNow.start = m_dragBefore.start.addSecs(delta);
            m_dragNow.finish = m_dragBefore.finish.addSecs(delta);
        }
        // In a view without practitioners the event keeps its own, which would otherwise be
        // replaced by the lane's empty name.
        if (s.byResource)
            m_dragNow.resource = s.resource;
        m_dragMoved = m_dragNow.start != m_dragBefore.start || m_dragNow.resource != m_dragBefore.resource;
        update();
        break;
    }
    case Drag::ResizeFinish: {
        // The end follows the slot under the pointer, that slot included, and stays at least one
        // step after the start. ResizeStart below mirrors this with the start.
        QDateTime f = s.time.addSecs(step);
        if (f <= m_dragNow.start)
            f = m_dragNow.start.addSecs(step);
        m_dragNow.finish = f;
        m_dragMoved = m_dragNow.finish != m_dragBefore.finish;
        update();
        break;
    }
    case Drag::ResizeStart: {
        QDateTime st = s.time;
        if (st >= m_dragNow.finish)
            st = m_dragNow.finish.addSecs(-step);
        m_dragNow.start = st;
        m_dragMoved = m_dragNow.start != m_dragBefore.start;
        update();
        break;
    }
    case Drag::None:
        break;
    }
}

void CalendarView::mouseReleaseEvent(QMouseEvent* event) {
    // Cleared first, so that busy no longer reports a drag while the change is carried out and
    // messages may appear.
    const Drag drag = std::exchange(m_drag, Drag::None);
    if (drag == Drag::Move || drag == Drag::ResizeStart || drag == Drag::ResizeFinish) {
        // With the drag already cleared, this call only sets the cursor for the place the pointer
        // is at; the event lands where the last move put it.
        mouseMoveEvent(event);
        m_drag = Drag::None;
        if (m_dragMoved)
            applyDrag();
        m_dragMoved = false;
        update();
    }
    // Does the reload that was held back during the drag, if one is pending. It comes after
    // applyDrag, so the list read includes the change.
    reloadWhenFree();
}

// The event before and after the drag go to the model together. When the change is refused, the
// box is still at its old place, because the drag moved only an outline.
void CalendarView::applyDrag() {
    const db::Outcome o = m_model.change(m_dragBefore, m_dragNow);
    if (!o)
        tellRefusal(m_messages, o);
}

void CalendarView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    const int seg = segmentAt(pos);
    if (seg >= 0) {
        m_drag = Drag::None;
        emit editEventRequested(m_model.shown()[m_segments[seg].index]);
        return;
    }
    const Slot s = slotAt(pos);
    if (!s.valid)
        return;
    if (m_view == View::Year) {
        // The date is set first, so that the day view opens on the day that was clicked.
        setDate(s.time.date());
        setView(View::Day);
        return;
    }
    // A point inside the current selection keeps it as it is; any other slot is selected first, so
    // that the request carries the time that was clicked.
    if (!(s.time >= m_selStart && s.time < m_selFinish && s.resource == m_selResource &&
          s.wholeDay == m_selAllDay))
        select(s.time, slotEnd(s, s.time), s.resource, s.wholeDay);
    m_drag = Drag::None;
    emit newEventRequested(m_selStart, m_selFinish, m_selResource);
}

void CalendarView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete) {
        askDelete();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (m_hasSelectedEvent) {
            if (const auto e = selectedEvent())
                emit editEventRequested(*e);
        } else if (m_selStart.isValid() && m_view != View::Year) {
            emit newEventRequested(m_selStart, m_selFinish, m_selResource);
        }
        return;
    }
    // The arrows move the selected time: up and down by a slot (a week in the month), left and
    // right by a day; with Shift, up and down stretch or shrink its end.
    const bool vertical = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down;
    const bool horizontal = event->key() == Qt::Key_Left || event->key() == Qt::Key_Right;
    if (vertical && m_selAllDay && !dayCells())
        return; // whole days have no slot to move by
    if ((vertical || horizontal) && m_selStart.isValid()) {
        const int sign = event->key() == Qt::Key_Up || event->key() == Qt::Key_Left ? -1 : 1;
        const qint64 slot = qint64(m_slotMinutes) * 60;
        m_hasSelectedEvent = false;
        if (horizontal || dayCells() || m_view == View::Year) {
            // Only day cells and the year bring the vertical keys here. In the month and the year
            // they move by a week, while in the single-column week the day below is the next one.
            const int days = vertical && m_view != View::Week ? 7 * sign : sign;
            m_selStart = m_selStart.addDays(days);
            m_selFinish = m_selFinish.addDays(days);
            setDate(m_selStart.date());
            m_selStart = QDateTime(m_date, m_selStart.time());
        } else if (event->modifiers() & Qt::ShiftModifier) {
            // The end does not come nearer to the start than one slot, however often the key is
            // pressed.
            m_selFinish = std::max(m_selStart.addSecs(slot), m_selFinish.addSecs(sign * slot));
        } else {
            const QDateTime start = m_selStart.addSecs(sign * slot);
            // A step that would leave the day is ignored, so the selection stops at the first and
            // last slot. The finish is computed before the start changes, because it needs the old
            // length.
            if (start.date() == m_selStart.date()) {
                m_selFinish = start.addSecs(m_selStart.secsTo(m_selFinish));
                m_selStart = start;
            }
        }
        update();
        emit selectionChanged();
        return;
    }
    const QString text = event->text();
    // A printable key opens the editor with that character already in it. Control characters fail
    // the isPrint test and go on to the base class.
    if (!text.isEmpty() && text.at(0).isPrint() && !m_hasSelectedEvent && m_selStart.isValid() &&
        m_view != View::Year) {
        startInlineEditor(text);
        return;
    }
    QWidget::keyPressEvent(event);
}

bool CalendarView::event(QEvent* event) {
    // Handled here because the text depends on the point under the pointer. An empty text also
    // hides a tooltip left over from another event.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = toolTipAt(help->pos());
        if (text.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            // As plain lines: a name with "<" in it is no markup.
            QToolTip::showText(
                help->globalPos(),
                QStringLiteral("<p style='white-space:pre'>%1</p>")
                    .arg(text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"))),
                this);
        }
        return true;
    }
    return QWidget::event(event);
}

// An event under the pointer comes before a header. headerCells is empty outside the time views,
// so only those have header tooltips.
QString CalendarView::toolTipAt(const QPoint& pos) const {
    if (const int seg = segmentAt(pos); seg >= 0)
        return eventToolTip(m_model.shown()[m_segments[seg].index]);
    // A header tells its whole date or practitioner, whatever its width let it show.
    const QLocale tr = turkish();
    for (const HeaderCell& h : headerCells())
        if (h.rect.translated(0, stickTop()).contains(pos))
            return h.isDate ? tr.toString(h.date, QStringLiteral("d MMMM yyyy dddd")) : h.text;
    return {};
}

// Gives the lines for the whole box, as they are drawn when no part of it is scrolled out of
// sight. A negative index accepts any occurrence.
QStringList CalendarView::eventText(qint64 id, int recurrenceIndex) const {
    for (const Segment& s : m_segments) {
        const Appointment& e = m_model.shown()[s.index];
        if (e.id != id || (recurrenceIndex >= 0 && e.recurrenceIndex != recurrenceIndex))
            continue;
        return linesIn(e, drawnRect(s).adjusted(7, 1, -2, -1));
    }
    return {};
}

QStringList CalendarView::linesIn(const Appointment& e, const QRect& inner) const {
    const bool showTimes = m_alwaysShowTimes || m_view == View::Month || m_view == View::Week ||
                           m_view == View::WorkWeek || m_view == View::Day;
    // Even a box lower than a line of text is given one line, so a short event still shows its
    // name. The month leaves out the location, and day cells put the start time before the name.
    return eventLines(e, showTimes, m_view != View::Month, dayCells(), inner.width(),
                      std::max(1, inner.height() / fontMetrics().height()),
                      [this](QChar c) { return advance(c); });
}

QList<QPair<QRect, QString>> CalendarView::resourceHeaders() const {
    QList<QPair<QRect, QString>> out;
    for (const HeaderCell& h : headerCells())
        if (!h.isDate)
            out.append({h.rect.translated(0, stickTop()), cut(h.text, h.rect.width() - 6)});
    return out;
}

int CalendarView::columnMinimum() const {
    // Room for a start time inside an event's box (the lane's margins, the box's frame and state
    // bar), and for the practitioners' names (up to a point) over their columns.
    const QFontMetrics fm = fontMetrics();
    int w = fm.horizontalAdvance(QStringLiteral("00:00")) + 28;
    // A name widens the columns up to 120 pixels. Longer ones do not push the calendar any wider
    // and are cut in their header.
    if (m_grouping != Grouping::None)
        for (const QString& r : m_model.resources())
            w = std::max(w, std::min(fm.horizontalAdvance(r) + 14, 120));
    return w;
}

// Escape in the inline editor throws the text away. Returning true keeps the key from being
// handled by the editor as well.
bool CalendarView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_inline && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        finishInlineEditor(false);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The event is looked up again at this moment, so nothing is asked when the selected one is no
// longer shown.
void CalendarView::askDelete() {
    const auto e = selectedEvent();
    if (!e)
        return;
    if (!m_messages.question(ui::texts::deleteQuestion()))
        return;
    const db::Outcome o = m_model.remove(*e);
    if (!o)
        tellRefusal(m_messages, o);
    m_hasSelectedEvent = false;
    update();
}

void CalendarView::startInlineEditor(const QString& text) {
    // Created at the first use and then reused; finishInlineEditor only hides it, so isHidden
    // tells whether typing is under way.
    if (!m_inline) {
        m_inline = new QLineEdit(this);
        m_inline->setObjectName(QStringLiteral("inlineCaption"));
        m_inline->setMaxLength(120);
        connect(m_inline, &QLineEdit::returnPressed, this, [this] { finishInlineEditor(true); });
        m_inline->installEventFilter(this);
    }
    // A selection that is not in sight has no rectangle, and the typed character is then dropped
    // without opening the editor.
    QRect r = slotRect({m_selStart, m_selResource, !m_selResource.isEmpty(), true, m_selAllDay});
    if (r.isNull())
        return;
    r.setHeight(std::max(r.height(), 22));
    m_inline->setGeometry(r.adjusted(4, 0, -4, 0));
    // Setting the text leaves the cursor at its end, so typing goes on behind the first character.
    m_inline->setText(text);
    m_inline->show();
    m_inline->setFocus();
}

void CalendarView::finishInlineEditor(bool accept) {
    // Hiding comes right after this test, so a second call caused by the change of focus, or by a
    // click after Enter, returns here and creates nothing twice.
    if (!m_inline || m_inline->isHidden())
        return;
    m_inline->hide();
    const QString caption = m_inline->text().trimmed();
    setFocus();
    // Put off until control is back in the event loop, so that a pending reload runs after the
    // create below and not between reading the text and saving it.
    QTimer::singleShot(0, this, &CalendarView::reloadWhenFree);
    if (!accept || caption.isEmpty())
        return;
    Appointment e;
    e.caption = caption;
    e.start = m_selStart;
    e.finish = m_selFinish;
    e.resource = m_selResource;
    const bool days = selectionAllDay();
    e.options = days ? (AllDay | Reminder) : Reminder;
    // Whole days run from midnight to midnight and last at least one day: a selection within 3 May
    // becomes 3 May 00:00 to 4 May 00:00.
    if (days) {
        e.start = QDateTime(m_selStart.date(), QTime(0, 0));
        e.finish = QDateTime(std::max(m_selFinish.date(), m_selStart.date().addDays(1)), QTime(0, 0));
    }
    // The event is passed by pointer, and selectEvent below then selects it by the id it has after
    // the call. A refusal is reported and leaves the time selection as it was.
    const db::Outcome o = m_model.create(&e);
    if (!o) {
        tellRefusal(m_messages, o);
        return;
    }
    selectEvent(e);
}

} // namespace appointments
