#pragma once
#include "appointments/CalendarModel.h"

#include <QColor>
#include <QDateTime>
#include <QWidget>
#include <optional>

class Messages;
class QLineEdit;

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
    void setTimeGridWorkTimeOnly(bool on);
    void setAlwaysShowTimes(bool on);
    void setShowDayHeader(bool on);
    void setAllDayArea(bool shown, int events);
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
    void setFlat(bool flat);
    int slotMinutes() const { return m_slotMinutes; }

    // The selected time range and its practitioner (empty when the view is not grouped).
    QDateTime selectionStart() const { return m_selStart; }
    QDateTime selectionFinish() const { return m_selFinish; }
    QString selectionResource() const { return m_selResource; }
    void select(const QDateTime& start, const QDateTime& finish, const QString& resource = {});
    std::optional<Appointment> selectedEvent() const;
    void selectEvent(const Appointment& shownEvent);

    // Geometry, for the tests that drive the widget with the mouse: the first drawn part of a
    // shown event, and the point in the middle of the slot at the given time and practitioner.
    QRect eventRect(qint64 id, int recurrenceIndex = -1) const;
    QPoint slotPoint(const QDateTime& time, const QString& resource = {}) const;
    // The resources the current page shows (with "" for the column of events that name nobody).
    QStringList shownResources() const;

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
    void keyPressEvent(QKeyEvent* event) override;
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
    };
    struct Slot {
        QDateTime time;
        QString resource;
        bool byResource = false;
        bool valid = false;
    };
    enum class Drag { None, Select, Move, ResizeStart, ResizeFinish };

    void relayout();
    void reloadRange();
    QList<QDate> shownDates() const;
    QStringList laneResources() const;
    bool timeViews() const {
        return m_view == View::Day || m_view == View::WorkWeek ||
               (m_view == View::Week && !m_weekSingleColumn);
    }
    int firstHour() const;
    int lastHour() const;
    int slotCount() const { return (lastHour() - firstHour()) * 60 / m_slotMinutes; }
    int contentTop() const;
    Slot slotAt(const QPoint& p) const;
    QRect slotRect(const Slot& s) const;
    bool belongs(const Appointment& e, const Lane& lane) const;
    int segmentAt(const QPoint& p) const;
    QColor styled(StylePart part, const QColor& styledColor, const QColor& plain) const;
    void paintTimeViews(QPainter& p);
    void paintMonth(QPainter& p);
    void paintTimeGrid(QPainter& p);
    void paintYear(QPainter& p);
    void paintEvent(QPainter& p, const Appointment& e, const QRect& r, bool selected);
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
    bool m_allDayShown = true;
    int m_allDayEvents = 1;
    bool m_hideWeekendsWeek = false;
    bool m_hideWeekendsMonth = false;
    bool m_compressWeek = false;
    bool m_compressMonth = false;
    bool m_yearAllDayOnly = false;
    bool m_weekSingleColumn = false;
    bool m_rightClickSelects = false;
    bool m_flat = false;
    QList<StylePart> m_stylesOff;

    QList<Lane> m_lanes;
    QList<Segment> m_segments;

    QDateTime m_selStart;
    QDateTime m_selFinish;
    QString m_selResource;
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
