#pragma once
#include "app/BackupJob.h"
#include "db/WorkerConnection.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QLabel;
class QTimer;
class QToolButton;
class QWidget;
class Tdm;

// The automatic backups and the last-backup status of the main window.
//
// On the machine that holds the data (the embedded engine, or the server's own machine) the first
// start of each day makes a backup when the log has no sound one of that day, and while the program
// runs another one at the hour of the settings. Each goes into the settings' folder, is verified,
// and the folder keeps its newest backups. The work runs behind the window, on a thread and an
// attachment of its own, and the status bar shows how it goes with an "İptal" beside it; closing
// the program or the end of the session cancels it and waits for it to end.
//
// The status says when the last sound (verified) backup was made, in red when none was made for
// more days than the settings allow, and in red with the fault when the last automatic backup
// failed or did not pass its verification (the reason is its tool tip).
class AutoBackup : public QObject {
    Q_OBJECT
public:
    AutoBackup(Tdm& dm, QObject* parent = nullptr);
    ~AutoBackup() override;

    // The status text and its "İptal", for the main window's status bar.
    QWidget* statusWidget() const { return m_widget; }
    QLabel* statusLabel() const { return m_label; }
    QToolButton* cancelButton() const { return m_cancel; }

    // After the login: the status, the day's first backup a little later when it is due (so that
    // the start itself is not slowed), and the hour's from then on.
    void sessionStarted();
    // Starts the day's first backup now when the log has no sound backup of today.
    void startIfDue();
    void setStartDelay(int ms) { m_startDelay = ms; }
    // Re-reads the last sound backup for the status (after a backup made elsewhere).
    void refresh();
    bool running() const { return m_worker != nullptr; }
    void cancel();
    // Waits until a running backup has ended (tests; the destructor cancels first).
    void waitForEnd();
    // The clock the schedule reads (tests give their own).
    void setClock(std::function<QDateTime()> clock) { m_now = std::move(clock); }
    // Looks at the schedule now (the timer does it twice a minute).
    void check();

private:
    void start();
    void finished();
    void show();

    Tdm& m_dm;
    std::function<QDateTime()> m_now;
    QPointer<QWidget> m_widget;
    QLabel* m_label;
    QToolButton* m_cancel;
    QTimer* m_timer;
    QTimer* m_tick;
    std::unique_ptr<db::Worker> m_worker;
    backupJob::BackupReport m_report;
    bool m_started = false;
    int m_startDelay = 30 * 1000;
    QDate m_hourDone;  // the day whose hour's backup ran (or whose hour had passed at the start)
    QString m_trouble; // what went wrong with the last automatic backup, until one succeeds
};
