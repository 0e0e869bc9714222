#pragma once
#include "app/Commands.h"

#include <QMainWindow>
#include <functional>

class AutoBackup;
class QDialog;
class QLabel;
class QListWidget;
class QToolBar;
class QToolBox;
class Tdm;

// The main window: header with the institution title, the institution picture, two navigation
// panes, the menu bar and a bar the user may fill through its customisation dialog. Every command
// sets its session fields and opens its screen modally.
class Tfrmmain : public QMainWindow {
    Q_OBJECT
public:
    using LoginRunner = std::function<void(Tdm&, QWidget*)>;
    using ScreenRunner = std::function<void(QDialog&)>;

    explicit Tfrmmain(Tdm& dm, const CommandTable& commands = CommandTable::standard(),
                      QWidget* parent = nullptr);

    // Tests replace the login dialog and the modal run of a screen.
    void setLoginRunner(LoginRunner runner) { m_login = std::move(runner); }
    void setScreenRunner(ScreenRunner runner) { m_runScreen = std::move(runner); }

    // Runs the login and the institution choice, then shows the institution (first show does it).
    void startSession();
    void runCommand(const QString& caption);

    QToolBox* firstPane() const { return m_firstPane; }
    QToolBox* secondPane() const { return m_secondPane; }
    QToolBar* bar() const { return m_bar; }
    QLabel* institutionLabel() const { return m_institution; }
    QLabel* pictureLabel() const { return m_picture; }
    AutoBackup* backups() const { return m_backups; } // the automatic backups and their status
    // The status bar's note of the SMS outbox: the automatic reminders queued, or why they were not.
    QLabel* smsNote() const { return m_smsNote; }
    // The menu action at the given path of captions, or null.
    QAction* menuAction(const QStringList& path) const;
    // The pane entry with the caption, as (list, row); null list when absent.
    std::pair<QListWidget*, int> paneEntry(const QString& caption) const;

    // Bar customisation: every command of the bar's set, each placed on the bar or not. The
    // placed commands are kept in the workstation's settings and placed again at the next start.
    QStringList barCommandSet() const;
    void setOnBar(const QString& caption, bool on);
    void customizeBar();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolBox* buildPane(const QList<CommandGroup>& groups);
    void buildMenus();
    void addMenuItems(QMenu* menu, const CommandGroup& group);
    void showInstitution();
    void placeBottomRight();
    void placeCentred(QDialog& dialog);
    void updatePicture();
    void placeOnBar(const QString& caption, bool on);

    Tdm& m_dm;
    const CommandTable& m_commands;
    LoginRunner m_login;
    ScreenRunner m_runScreen;
    QLabel* m_institution;
    QLabel* m_picture;
    QLabel* m_smsNote;
    QPixmap m_pixmap;
    QToolBox* m_firstPane;
    QToolBox* m_secondPane;
    QToolBar* m_bar;
    QList<QAction*> m_barActions;
    AutoBackup* m_backups;
    bool m_started = false;
};
