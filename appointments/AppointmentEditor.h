#pragma once
#include "appointments/CalendarModel.h"

#include <QDialog>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTimeEdit;
class Tdm;
namespace ui {
class DateEdit;
}

namespace appointments {

// The warning of a save whose finish is not after its start.
QString finishBeforeStartText();
// The questions of the editor: İptal on a changed event, Sil on a changed event.
QString saveChangesQuestion();
QString deleteChangedQuestion();
QString noFreeTimeText();

// The event editor the calendar opens for one event: name with the customer lookup ("Arama"),
// location, label, times, all-day, reminder, show-time-as, note, practitioners, recurrence and
// "Uygun zamanı bul". "Tamam" writes through the calendar's model at once, checked against the
// event as the editor showed it: when another workstation changed it meanwhile, nothing is
// stored, the editor says so and shows the event as it is now.
class AppointmentEditor : public QDialog {
    Q_OBJECT
public:
    enum class Outcome { Unchanged, Saved, Deleted };

    // shown: the event as the calendar shows it (a new one has key 0).
    AppointmentEditor(Tdm& dm, CalendarModel& model, const Appointment& shown, bool sharing = false,
                      QWidget* parent = nullptr);

    Outcome outcome() const { return m_outcome; }
    bool changed() const { return m_changed; }

    // The commands, as the buttons run them.
    void search();
    bool save(); // false: refused, the dialog stays open
    void remove();
    void findFreeTime();
    void editRecurrence();

    QLineEdit* nameField() const { return m_name; }
    QLineEdit* locationField() const { return m_location; }
    QPlainTextEdit* messageField() const { return m_message; }
    ui::DateEdit* startDate() const { return m_startDate; }
    QTimeEdit* startTime() const { return m_startTime; }
    ui::DateEdit* finishDate() const { return m_finishDate; }
    QTimeEdit* finishTime() const { return m_finishTime; }
    QCheckBox* allDayBox() const { return m_allDay; }
    QCheckBox* reminderBox() const { return m_reminder; }
    QComboBox* reminderList() const { return m_reminderMinutes; }
    QComboBox* stateList() const { return m_state; }
    QComboBox* labelList() const { return m_label; }
    QListWidget* resourceList() const { return m_resources; }
    QLabel* conflictLabel() const { return m_conflict; }
    QLabel* recurrenceLabel() const { return m_recurrenceText; }
    Appointment current() const; // the event as the fields hold it now

    // The recurrence rule the "Tekrarlama" dialog would set (tests and the dialog).
    void setRecurrence(const QString& rrule);

    // İptal, the close button and Escape: asks before a change is lost.
    void reject() override;

private:
    void load();
    // After a refused save: the event as it is stored now, or false when it is gone.
    bool reread();
    void markChanged();
    void updateConflict();
    QStringList tickedResources() const;

    Tdm& m_dm;
    CalendarModel& m_model;
    Appointment m_shown;
    // The series' pattern as it was when the editor opened (an occurrence's).
    std::optional<Appointment> m_pattern;
    bool m_sharing;
    bool m_changed = false;
    bool m_loading = false;
    bool m_seriesEdit = false; // an occurrence whose series gets a new pattern
    Outcome m_outcome = Outcome::Unchanged;
    QString m_recurrence;
    int m_loadedLabel = -1; // the label shown at load

    QLineEdit* m_name;
    QLineEdit* m_location;
    QComboBox* m_label;
    ui::DateEdit* m_startDate;
    QTimeEdit* m_startTime;
    ui::DateEdit* m_finishDate;
    QTimeEdit* m_finishTime;
    QCheckBox* m_allDay;
    QCheckBox* m_reminder;
    QComboBox* m_reminderMinutes;
    QComboBox* m_state;
    QPlainTextEdit* m_message;
    QListWidget* m_resources;
    QLabel* m_recurrenceCaption;
    QLabel* m_recurrenceText;
    QLabel* m_conflict;
};

// The recurrence dialog: frequency, interval, weekdays, end; gives an RRULE text (empty for none).
class RecurrenceDialog : public QDialog {
    Q_OBJECT
public:
    RecurrenceDialog(const QString& rrule, const QDate& start, QWidget* parent = nullptr);
    QString rule() const;

private:
    QComboBox* m_freq;
    QSpinBox* m_interval;
    QList<QCheckBox*> m_days;
    QComboBox* m_end;
    QSpinBox* m_count;
    ui::DateEdit* m_until;
};

} // namespace appointments
