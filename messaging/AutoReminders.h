#pragma once
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <functional>

class Tdm;

namespace messaging {

// The appointment reminders that send themselves: on the workstation that is set to (the reception
// desk: "hatirlatma/otomatik"), once the set hour of the day has come ("hatirlatma/saat", 18:00),
// the next day's reminders are queued in the outbox as the reminder list would list them (every
// appointment with a label colour, an occurrence of a series on its day; the reminder concerns a
// booked service, so no consent filter applies), each appointment and day only once whatever
// workstation or run queued it before, and the outbox sends them like any pass. Once a day per
// program: a program started after the hour queues at its start (an appointment booked since an
// earlier run still gets its reminder).
class AutoReminders : public QObject {
    Q_OBJECT
public:
    explicit AutoReminders(Tdm& dm, QObject* parent = nullptr);

    // Looks whether it is time (the timer does every half minute); queues when it is.
    void check();
    // The clock; tests set another.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

    // The texts of the note the main window shows.
    static QString queuedNote(const QDate& day, int queued, int leftOut, const QTime& at);
    static QString failedNote(const QString& reason);

signals:
    // The note for the main window: what was queued, or why nothing could be.
    void noted(const QString& note);
    // The run of a day has ended (tests wait for it).
    void ran(const QDate& day);

private:
    void finish(const QDate& day, const QString& note);
    Tdm& m_dm;
    QTimer m_timer;
    QDate m_doneFor;
    bool m_running = false;
};

} // namespace messaging
