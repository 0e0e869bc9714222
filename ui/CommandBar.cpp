/*
 * Builds a tool bar from a list of BarItem entries, each becoming a record command, a menu button
 * or a command of the screen. Record actions are borrowed from the controller and Close from the
 * screen, so they outlive a declaration; what declare() makes itself is kept in m_made and deleted
 * by the next call. Named entries can be looked up afterwards, but a pointer to one made here
 * holds only until declare() runs again.
 */
#include "ui/CommandBar.h"

#include "ui/Texts.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace ui {

Commands shortRecordCommands() {
    const QStringList captions = texts::shortCommandCaptions();
    Commands bar;
    // The position in the caption list is the Command value, so the captions must stand in the
    // order of the enum.
    for (int i = 0; i < captions.size(); ++i)
        bar.append({Command(i), captions.at(i)});
    return bar;
}

Commands longRecordCommands(const QString& previous) {
    return {{Command::First, QStringLiteral("İlk Kayıt")},
            {Command::Previous, previous},
            {Command::Next, QStringLiteral("Sonraki Kayıt")},
            {Command::Last, QStringLiteral("Son Kayıt")},
            {Command::New, QStringLiteral("Yeni"), Qt::Key_F1},
            {Command::Save, QStringLiteral("Bilgileri Kaydet"), Qt::Key_F2},
            {Command::Delete, QStringLiteral("Üye Kaydını Sil"), Qt::Key_F3},
            {Command::Close, QStringLiteral("Kapat"), Qt::Key_F5}};
}

CommandBar::CommandBar(RecordController* controller, QAction* close, QWidget* scope, QWidget* parent)
    : QToolBar(parent), m_controller(controller), m_close(close), m_scope(scope) {
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setMovable(false);
}

QAction* CommandBar::recordAction(Command command) const {
    if (command == Command::Close)
        return m_close;
    return m_controller ? m_controller->action(command) : nullptr;
}

void CommandBar::declare(const Commands& items) {
    clear();
    // A QPointer turns null when its object has already gone, so nothing is deleted twice.
    for (const QPointer<QObject>& made : std::as_const(m_made))
        delete made.data();
    m_made.clear();
    m_commands.clear();
    m_menus.clear();
    // Every record command keeps its key inside the scope, on the bar or not.
    if (m_controller && m_scope)
        m_scope->addActions(m_controller->actions());
    if (m_close && m_scope)
        m_scope->addAction(m_close);
    for (const BarItem& item : items) {
        QAction* action = nullptr;
        if (item.command) {
            action = recordAction(*item.command);
            // Without a controller or a Close action the entry is left out and the ones after it
            // move up.
            if (!action)
                continue;
            if (!item.caption.isEmpty())
                setCommandAction(action, item.caption, item.key);
            addAction(action);
        } else if (!item.menu.isEmpty() || item.opensMenu) {
            auto* menu = new QMenu(item.caption, this);
            for (const MenuItem& entry : item.menu)
                if (entry.shown)
                    menu->addAction(entry.caption, this, entry.run);
            auto* button = new QToolButton(this);
            button->setObjectName(item.name);
            button->setText(item.caption);
            button->setMenu(menu);
            button->setPopupMode(QToolButton::InstantPopup);
            action = addWidget(button); // owns the button
            m_made.append(menu);
            m_made.append(action);
            if (!item.name.isEmpty())
                m_menus.insert(item.name, menu);
        } else {
            action = new QAction(this);
            action->setObjectName(item.name);
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            setCommandAction(action, item.caption, item.key);
            if (item.run)
                connect(action, &QAction::triggered, this, item.run);
            addAction(action);
            // The shortcut works only with the focus in a widget that holds the action or in its
            // children, so scope needs the action as well as the bar.
            if (m_scope && m_scope != this)
                m_scope->addAction(action);
            m_made.append(action);
        }
        // A widget on a tool bar is shown and hidden through its action, so this works for menu
        // buttons too.
        action->setVisible(item.visible);
        if (!item.name.isEmpty())
            m_commands.insert(item.name, action);
    }
}

QAction* CommandBar::command(const QString& name) const {
    return m_commands.value(name);
}

QMenu* CommandBar::menu(const QString& name) const {
    return m_menus.value(name);
}

} // namespace ui
