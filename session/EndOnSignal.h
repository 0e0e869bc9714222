#pragma once
#include <QObject>

class QSocketNotifier;

// Ends the program cleanly on SIGTERM, SIGINT and SIGHUP (a kill, Ctrl+C, the desktop session
// ending). Left alone, the embedded engine's own handler takes SIGTERM and SIGINT and drops every
// attachment while the window stays open, so every later save fails with "invalid database
// handle". Here the engine is asked to leave its connections alone (its shutdown callback refuses a
// shutdown caused by a signal), and the signal reaches the event loop through a pipe: every event
// loop is told to end, then ending() lets the program close its screens as the user's close does
// (closeAllScreens: an unsaved edit is discarded, never half a unit written, since a unit never
// spans a pass of the event loop), and main() detaches and returns 0. One object per program,
// created after the application object.
class EndOnSignal : public QObject {
    Q_OBJECT
public:
    explicit EndOnSignal(QObject* parent = nullptr);
    ~EndOnSignal() override;
    EndOnSignal(const EndOnSignal&) = delete;
    EndOnSignal& operator=(const EndOnSignal&) = delete;

    // The signal that ended the program, 0 while none came. main() checks it before starting its
    // event loop: a signal during the start (a question box) ends that box's loop only.
    int endedBy() const { return m_signal; }

Q_SIGNALS:
    // After every event loop was told to end; the loops return once the slots are done.
    void ending(int signal);

private:
    void end();
    QSocketNotifier* m_notifier = nullptr;
    int m_signal = 0;
};
