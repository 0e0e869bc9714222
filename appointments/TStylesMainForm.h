#pragma once
#include "appointments/CalendarView.h"

#include <QDialog>
#include <QHash>

class QAction;
class QCalendarWidget;
class QLabel;
class QMenu;
class QMenuBar;
class QScrollArea;
class QSplitter;
class QTimer;
class Tdm;

namespace appointments {

// "Randevu Tanım İşlemi": the appointment book in the calendar, with the date navigator, the
// menus of views, styles, options, events and resources, the exports and the status line.
class TStylesMainForm : public QDialog {
    Q_OBJECT
public:
    explicit TStylesMainForm(Tdm& dm, QWidget* parent = nullptr);

    CalendarModel& model() { return *m_model; }
    CalendarView& calendar() { return *m_view; }
    QCalendarWidget* navigator() const { return m_navigator; }
    QSplitter* splitter() const { return m_splitter; }
    QLabel* statusLine() const { return m_status; }
    QWidget* controlBox() const { return m_controlBox; }
    QMenuBar* menus() const { return m_menuBar; }
    // A menu entry by its path of captions ("Görünüm/Ay"); null when there is none.
    QAction* action(const QString& path) const;

    // Opens the editor for a new event over the range, or for a shown event.
    void editNew(const QDateTime& start, const QDateTime& finish, const QString& resource);
    void edit(const Appointment& shownEvent);
    void exportTo(const QString& format, const QString& path);
    void importCalendar(const QString& path);

    // The status line: the events of the days shown.
    static QString statusText(int events);
    // Scrolls the day, work-week and week views to the start of the working hours.
    void scrollToWorkingHours();
    // How often the visible days are read again for what other workstations stored (ms).
    void setRefreshInterval(int msecs);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QMenu* addMenu(QMenu* parent, const QString& caption, const QString& path);
    QAction* addItem(QMenu* menu, const QString& path, const QString& caption, std::function<void(bool)> run,
                     bool checkable = false, bool checked = false);
    void buildMenus();
    void refreshStatus();
    void updateControlBox();
    void updateResourceNavigator();

    Tdm& m_dm;
    CalendarModel* m_model;
    CalendarView* m_view;
    QMenuBar* m_menuBar;
    QCalendarWidget* m_navigator;
    QSplitter* m_splitter;
    QScrollArea* m_scroll;
    QWidget* m_controlBox;
    QLabel* m_controlText;
    QWidget* m_resourceNavigator;
    QLabel* m_resourcePage;
    QLabel* m_status;
    QTimer* m_statusTimer;
    QTimer* m_refreshTimer;
    bool m_refreshFailed = false;
    QHash<QString, QAction*> m_actions;
    QMenu* m_resourcesMenu = nullptr;
    bool m_scrolledOnce = false;
};

} // namespace appointments
