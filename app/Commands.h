#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QDialog;
class QWidget;
class Tdm;

// One command of the main window: the session fields it sets, and the screen it opens modally.
struct ScreenCommand {
    enum class Kind { Screen, ChooseInstitution, Exit };
    QString caption;
    std::function<void(Tdm&)> prepare = {}; // session fields the screen expects
    std::function<std::unique_ptr<QDialog>(Tdm&, QWidget*)> create = {};
    bool centred = false; // placed in the middle of the desktop
    Kind kind = Kind::Screen;
    // A gate before the screen opens; false ends the program (the data transfer's access code).
    std::function<bool(Tdm&, QWidget*)> admit = {};
    // A choice made before the screen opens (the customer of a treatment screen); false opens
    // nothing and the main window stays as it was.
    std::function<bool(Tdm&, QWidget*)> choose = {};
    // A command that does its work in place of opening a screen (an export asking only for a file).
    std::function<void(Tdm&, QWidget*)> run = {};
};

// An entry of a pane, a menu or the bar: what it shows, and which command it runs.
struct CommandItem {
    QString caption;
    QString command; // empty: the same as the caption
    QString commandCaption() const { return command.isEmpty() ? caption : command; }
};

struct CommandGroup {
    QString caption;
    QList<CommandItem> items = {};
    QList<CommandGroup> groups = {}; // sub-menus
};

// The commands and where they stand, as data shared by the panes, the menu bar and the bar.
// Only commands whose screens exist are in the table; the layouts name every command, and the
// main window leaves out the entries the table does not hold.
class CommandTable {
public:
    static const CommandTable& standard();
    explicit CommandTable(QList<ScreenCommand> commands) : m_commands(std::move(commands)) {}

    const ScreenCommand* find(const QString& caption) const;
    const QList<ScreenCommand>& commands() const { return m_commands; }

    static QList<CommandGroup> firstPane();
    static QList<CommandGroup> secondPane();
    static QList<CommandGroup> menuBar(); // a group without items and sub-menus is a plain command
    // The bar's commands that stand nowhere when the program starts.
    static QList<CommandItem> offBarCommands();

private:
    QList<ScreenCommand> m_commands;
};
