#pragma once
#include "appointments/CalendarModel.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QWidget>
#include <array>
#include <optional>

class Messages;
class QLineEdit;
class QScrollBar;

namespace appointments {

// Parts of the calendar with their own colour style, switched on and off from the window.
enum class StylePart {
    Events,
    Headers,
    Content,
    Selection,
    Resources,
    GroupSeparator,
    DayContainer,
    TimeRuler,
    DayBackground,
    DayContent,
    MonthHeaders
};

// The kind of look of the control: raised (3D) headers and events, flat ones framed by lines, or
// ultra flat ones without frames, apart only by their colours and thin separators.
enum class LookKind { Standard, Flat, UltraFlat };

// The scroll bar of the all-day events container: shown when more events than rows wait, never
// (the hidden ones counted as "+N"), or always.
enum class AllDayScroll { Default, Never, Always };

// The calendar control: draws the views over its model, hit-tests, selects a time range, creates
// by typing or double-clicking, moves and resizes by dragging, deletes with the Delete key.
class CalendarView : public QWidget {
    Q_OBJECT
public:
    CalendarView(CalendarModel& model, Messages& messages, QWidget* parent = nullptr);

    CalendarModel& model() { return m_model; }

    void setView(View view);
    View view() const { return m_view; }
    // The first selected date: the view starts from it.
    void setDate(const QDate& date);
    QDate date() const { return m_date; }
    void setGrouping(Grouping grouping);
    Grouping grouping() const { return m_grouping; }
    // Practitioners per page (0: all) and the page shown.
    void setResourcesPerPage(int count);
    int resourcesPerPage() const { return m_perPage; }
    void setResourcePage(int page);
    int resourcePage() const { return m_page; }
    int resourcePages() const;

    void setShowMinutes(bool on);
    bool showMinutes() const { return m_showMinutes; }
    void setWorkTimeOnly(bool on); // day, work week and week
    bool workTimeOnly() const { return m_workTimeOnly; }
    // Time grid: work hours and work days only.
    void setTimeGridWorkTimeOnly(bool on);
    void setAlwaysShowTimes(bool on);
    void setShowDayHeader(bool on);
    // The all-day area as one call: events shown in it, and its height in events (1: default).
    void setAllDayArea(bool shown, int events);
    // The all-day events container of the day, work-week and week views: on, the all-day events
    // stand in their own rows between the headers and the time slots (which stay on top when the
    // day is scrolled); off, they are drawn over their whole day among the timed events.
    void setAllDayContainer(bool on);
    bool allDayContainer() const { return m_allDayContainer; }
    // Its height in events (0: the busiest day's count, one to three) and its scroll bar.
    void setAllDayHeight(int events);
    void setAllDayScrollBar(AllDayScroll mode);
    // Off: the container stays as the place to select whole days, its events go among the others.
    void setAllDayShowEvents(bool on);
    bool allDayShowEvents() const { return m_allDayShowEvents; }
    // The rows the container shows, the first of them, and its scroll bar (for the tests).
    int allDayRows() const { return allDayInContainer() || m_allDayContainer ? m_allDayRows : 0; }
    int allDayFirstRow() const { return m_allDayFirstRow; }
    QScrollBar* allDayScrollBar() const { return m_allDayBar; }
    void setHideWeekends(View view, bool on);
    void setCompressWeekends(View view, bool on);
    void setYearAllDayOnly(bool on);
    // Week view as one column of days, each listing its events ("Basit Kolon").
    void setWeekSingleColumn(bool on);
    // True when the view shows whole days as cells (month, single-column week): a selection or a
    // new event there covers whole days.
    bool dayCells() const { return m_view == View::Month || (m_view == View::Week && m_weekSingleColumn); }
    void setRightClickSelects(bool on) { m_rightClickSelects = on; }
    void setStyle(StylePart part, bool on);
    bool styleOn(StylePart part) const;
    void setLook(LookKind kind);
    LookKind look() const { return m_look; }
    int slotMinutes() const { return m_slotMinutes; }

    // The selected time range and its practitioner (empty when the view is not grouped).
    QDateTime selectionStart() const { return m_selStart; }
    QDateTime selectionFinish() const { return m_selFinish; }
    QString selectionResource() const { return m_selResource; }
    // True when the selection covers whole days picked in the all-day container or in day cells.
    bool selectionAllDay() const { return m_selAllDay || dayCells(); }
    void select(const QDateTime& start, const QDateTime& finish, const QString& resource = {},
                bool allDay = false);
    std::optional<Appointment> selectedEvent() const;
    void selectEvent(const Appointment& shownEvent);

    // Geometry, for the tests that drive the widget with the mouse: the first drawn part of a
    // shown event, and the point in the middle of the slot at the given time and practitioner.
    QRect eventRect(qint64 id, int recurrenceIndex = -1) const;
    QPoint slotPoint(const QDateTime& time, const QString& resource = {}) const;
    // The cell of a day (of the practitioner, grouped) in the month and year views.
    QRect dayCell(const QDate& date, const QString& resource = {}) const;
    // The resources the current page shows (with "" for the column of events that name nobody).
    QStringList shownResources() const;
    // The day headers as drawn: where each stands and the caption chosen for its width.
    QList<QPair<QRect, QString>> dayHeaders() const;
    // The caption of a day header of the given width in the calendar's font.
    QString dayHeaderCaption(const QDate& date, int width) const;
    // The practitioners' headers as drawn: where each stands and the text it shows.
    QList<QPair<QRect, QString>> resourceHeaders() const;
    // The lines the first drawn part of a shown event shows.
    QStringList eventText(qint64 id, int recurrenceIndex = -1) const;
    // The tooltip at a point: the event's details, or a header's whole date or practitioner.
    QString toolTipAt(const QPoint& pos) const;
    // Where a time of day stands in the day, work-week and week views (the top of its slot).
    int timeY(const QTime& time) const;
    int slotsTop() const { return contentTop(); }

    // True while the user drags or types into the calendar: a re-read then waits.
    bool busy() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void newEventRequested(const QDateTime& start, const QDateTime& finish, const QString& resource);
    void editEventRequested(const Appointment& shownEvent);
    void dateChanged(const QDate& date);
    void viewChanged(View view);
    void selectionChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One column (day views, month cells) or row (time grid) of the layout.
    struct Lane {
        QRect rect;
        QDate date;
        QString resource;
        bool byResource = false;
    };
    struct Segment {
        int index; // into model().shown()
        QRect rect;
        bool first;
        bool last;
        bool sticky = false; // in the all-day container: drawn and hit where the headers stick
    };
    struct Slot {
        QDateTime time;
        QString resource;
        bool byResource = false;
        bool valid = false;
        bool wholeDay = false; // a day of the all-day container
    };
    struct HeaderCell {
        QRect rect; // unscrolled: the headers stick at the top of what is seen
        QString text;
        bool isDate;
        QDate date;
    };
    enum class Drag { None, Select, Move, ResizeStart, ResizeFinish };

    void relayout();
    QList<HeaderCell> headerCells() const;
    // The time grid's day headers: the part of each in sight and its caption.
    QList<HeaderCell> gridHeaders() const;
    void layoutLanes();
    void reloadRange();
    QList<QDate> shownDates() const;
    // The days of the time grid: a week from the date, its work days only with work time only.
    QList<QDate> gridDates() const;
    // How far the grid's practitioner column is moved right: the part scrolled off at the left.
    int stickLeft() const;
    QStringList laneResources() const;
    bool timeViews() const {
        return m_view == View::Day || m_view == View::WorkWeek ||
               (m_view == View::Week && !m_weekSingleColumn);
    }
    // The narrowest column of the time views and of a month's day split among practitioners.
    int columnMinimum() const;
    int firstHour() const;
    int lastHour() const;
    int slotCount() const { return (lastHour() - firstHour()) * 60 / m_slotMinutes; }
    int contentTop() const;
    int headersHeight() const;
    int monthHeaderHeight() const;
    int containerHeight() const;
    bool allDayInContainer() const { return m_allDayContainer && m_allDayShowEvents; }
    // How far the sticky headers and container are moved down: the part of the calendar scrolled
    // above its scroll area. Painting and hit-testing both place the sticky band by it.
    int stickTop() const;
    QRect drawnRect(const Segment& s) const;
    void placeAllDayBar();
    Slot slotAt(const QPoint& p) const;
    QRect slotRect(const Slot& s) const;
    // The end of a selection whose last slot starts at last.
    QDateTime slotEnd(const Slot& s, const QDateTime& last) const;
    bool belongs(const Appointment& e, const Lane& lane) const;
    int segmentAt(const QPoint& p) const;
    QColor styled(StylePart part, const QColor& styledColor, const QColor& plain) const;
    // A header cell in the look of the control, its text centred (or as aligned), cut to its width.
    void paintHeader(QPainter& p, const QRect& r, const QColor& fill, const QString& text,
                     Qt::Alignment align = Qt::AlignCenter) const;
    void paintTimeViews(QPainter& p);
    void paintMonth(QPainter& p);
    void paintTimeGrid(QPainter& p);
    void paintYear(QPainter& p);
    void paintEvent(QPainter& p, const Appointment& e, const QRect& r, bool selected,
                    const QRect& visible = {});
    // The lines an event's box shows inside the given rectangle.
    QStringList linesIn(const Appointment& e, const QRect& inner) const;
    void startInlineEditor(const QString& text);
    void finishInlineEditor(bool accept);
    void applyDrag();
    void askDelete();
    void reloadWhenFree();

    CalendarModel& m_model;
    Messages& m_messages;
    View m_view = View::Day;
    Grouping m_grouping = Grouping::Date;
    QDate m_date;
    int m_perPage = 0;
    int m_page = 0;
    int m_slotMinutes = 30;
    bool m_showMinutes = true;
    bool m_workTimeOnly = false;
    bool m_gridWorkTimeOnly = false;
    bool m_alwaysShowTimes = false;
    bool m_dayHeader = true;
    bool m_allDayContainer = false;
    bool m_allDayShowEvents = true;
    int m_allDayHeight = 0;
    AllDayScroll m_allDayScroll = AllDayScroll::Default;
    int m_allDayRows = 1;
    int m_allDayFirstRow = 0;
    int m_allDayMost = 0;      // all-day events of the busiest column
    QList<int> m_allDayHidden; // per lane: its all-day events out of the container's rows
    QScrollBar* m_allDayBar = nullptr;
    bool m_hideWeekendsWeek = false;
    bool m_hideWeekendsMonth = false;
    bool m_compressWeek = false;
    bool m_compressMonth = false;
    bool m_yearAllDayOnly = false;
    bool m_weekSingleColumn = false;
    bool m_rightClickSelects = false;
    LookKind m_look = LookKind::Standard;
    QList<StylePart> m_stylesOff;

    QList<Lane> m_lanes;
    QRect m_exposed; // the part of the calendar being painted
    // The advances of single characters in the calendar's font, measured once each: the texts of
    // the events and headers are cut to their width from them rather than shaped again and again.
    mutable std::array<int, 0x180> m_advances{};
    QFont m_advancesFont;
    int advance(QChar c) const;
    QString cut(const QString& text, int width) const;
    mutable QHash<QPair<QDate, int>, QString> m_captions; // day header captions by date and width
    mutable QFont m_captionsFont;
    int m_yearCellW = 14;
    int m_yearCellH = 18;
    QList<int> m_yearBandTops; // where each practitioner's band of months begins
    QList<Segment> m_segments;

    QDateTime m_selStart;
    QDateTime m_selFinish;
    QString m_selResource;
    bool m_selAllDay = false;
    qint64 m_selId = 0;
    int m_selIndex = -1;
    bool m_hasSelectedEvent = false;

    Drag m_drag = Drag::None;
    Slot m_anchor;
    Appointment m_dragBefore;
    Appointment m_dragNow;
    bool m_dragMoved = false;
    QLineEdit* m_inline = nullptr;
    bool m_reloadPending = false; // a change elsewhere arrived while the user was busy
};

} // namespace appointments
