#pragma once
#include "ui/RecordController.h"

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QPointer>
#include <QString>
#include <QToolBar>
#include <functional>
#include <optional>

class QMenu;

namespace ui {

// An entry of a menu button: its caption and what it runs. An entry a screen (or a kind) does not
// offer says so with shown = false, so that the menu stays one declaration.
struct MenuItem {
    QString caption;
    std::function<void()> run;
    bool shown = true;
};

// One entry of a command bar, declared as data; a bar is the list of its entries in bar order.
//   a record command, its caption and key:  {Command::Save, "Bilgileri Kaydet", Qt::Key_F2}
//   (an empty caption keeps the kit's caption)
//   a command of the screen:  {.caption = "Seans Oluştur", .run = [this] { createSessions(); },
//                              .name = "createSessions"}
//   a menu button, opening on a click:  {.caption = "Raporlar {Dökümler}",
//                                        .menu = {{"Müşteri İşlem Listesi", [this] { print(); }},
//                                                 {"Onay Formu", [this] { consent(); }, false}},
//                                        .name = "reports"}
// A record command the bar does not name leaves the bar, not the screen: its key still works.
struct BarItem {
    std::optional<Command> command = {};
    QString caption = {};
    QKeySequence key = {};
    std::function<void()> run = {};
    QList<MenuItem> menu = {};
    bool opensMenu = false; // a menu button whose entries the screen adds later (menu(name))
    QString name = {};      // object name of a screen's command or of a menu button
    bool visible = true;    // false: on the bar once the screen shows it (setVisible)
};
using Commands = QList<BarItem>;

// The short captions of the small definition screens: "İlk", "Önce", "Sonra", "Son", "Yeni",
// "Kaydet", "Sil", "Çıkış".
Commands shortRecordCommands();
// The long captions of the record screens: "İlk Kayıt", previous ("Önceki kayıt" on most of them,
// "Önceki Kayıt" on a few), "Sonraki Kayıt", "Son Kayıt", "Yeni" F1, "Bilgileri Kaydet" F2,
// "Üye Kaydını Sil" F3, "Kapat" F5.
Commands longRecordCommands(const QString& previous = QStringLiteral("Önceki kayıt"));

// A command bar built from its declaration. The record commands are the controller's actions
// (captions and keys set from the declaration, enabling kept by the controller); Close is the
// screen's; a screen's own commands and the menu buttons are made here. Keys of every command
// work while the focus is inside scope.
class CommandBar : public QToolBar {
    Q_OBJECT
public:
    // controller: the record commands (null: none); close: the screen's Close (null: none).
    CommandBar(RecordController* controller, QAction* close, QWidget* scope, QWidget* parent = nullptr);

    // Shows the declared entries in their order, replacing what the bar showed.
    void declare(const Commands& items);
    // A screen's command or a menu button's action, by its name; null when none.
    QAction* command(const QString& name) const;
    // A menu button's menu, by the button's name; null when none.
    QMenu* menu(const QString& name) const;

private:
    QAction* recordAction(Command command) const;

    RecordController* m_controller;
    QAction* m_close;
    QWidget* m_scope;
    QList<QPointer<QObject>> m_made; // the screen's commands and menu buttons of the declaration
    QHash<QString, QAction*> m_commands;
    QHash<QString, QMenu*> m_menus;
};

} // namespace ui
