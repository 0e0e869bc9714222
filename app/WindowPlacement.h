#pragma once
#include <QObject>
#include <QRect>

class QWidget;
class Settings;

// Where the windows open, for every window of the program: each screen window (one with an object
// name) comes back with the size, position and maximised state it had when it last closed on this
// workstation (kept in the settings file), and every window is kept within the available area of
// its screen, frame included, whatever it asked for itself. Installed once on the application.
class WindowPlacement : public QObject {
    Q_OBJECT
public:
    explicit WindowPlacement(Settings& settings, QObject* parent = nullptr);
    ~WindowPlacement() override;

    // What this workstation remembers of the window named name: its normal geometry (empty when
    // nothing is remembered) and whether it was maximised.
    struct Remembered {
        QRect geometry;
        bool maximized = false;
    };
    static Remembered remembered(const Settings& settings, const QString& name);

    // Moves and shrinks a shown window so that it lies within the available area of its screen.
    static void keepOnScreen(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place(QWidget* window);
    void remember(QWidget* window);
    Settings& m_settings;
};
