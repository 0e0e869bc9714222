/*
 * Hosts the session: it builds the window from the command table, logs in after the first showing,
 * then starts backups, the SMS outbox and reminders for the chosen institution. Menus, side panes
 * and the toolbar are three views of the same table; each keeps a command's caption and passes it
 * to runCommand(), which looks it up again and runs its steps. Entries whose command isn't found
 * are left out when the views are built. The session object m_dm is shared with the screens, and
 * its InstitutionCode decides what the header and picture show.
 */
#include "app/Tfrmmain.h"

#include "app/AutoBackup.h"
#include "app/InstitutionStore.h"
#include "app/TLogo.h"
#include "app/Tfrmkoopsec.h"
#include "app/WindowPlacement.h"
#include "db/UnitOfWork.h"
#include "messaging/AutoReminders.h"
#include "messaging/Outbox.h"
#include "session/Settings.h"
#include "session/Tdm.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
const QString kCaptionAtStart = QStringLiteral("Lavinta Güzellik Merkezi Programı");
const QString kCaptionAfterLogin = QStringLiteral("LAVINTA GÜZELLİK MERKEZİ TAKİP PROGRAMI");
// Pane entries carry the command's caption here, apart from their visible text, because the two
// may differ.
constexpr int kCommandRole = Qt::UserRole + 1;
} // namespace

// Builds the widgets but does no login; that waits for the first showing. The login and the
// running of dialogs are kept as function members, so a caller can replace the modal exec() calls
// set here.
Tfrmmain::Tfrmmain(Tdm& dm, const CommandTable& commands, QWidget* parent)
    : QMainWindow(parent), m_dm(dm), m_commands(commands) {
    setObjectName(QStringLiteral("Tfrmmain"));
    setWindowTitle(kCaptionAtStart);
    m_login = [](Tdm& d, QWidget* owner) {
        TLogo login(d, owner);
        login.exec();
    };
    // The institution chooser, the toolbar dialog and the screens made by a command's create()
    // pass through this; the login has its own member above.
    m_runScreen = [](QDialog& screen) { screen.exec(); };

    auto* header = new QFrame;
    header->setObjectName(QStringLiteral("header"));
    header->setStyleSheet(
        QStringLiteral("#header { background: #7a1f4f; } #header QLabel { color: white; }"));
    auto* headerLayout = new QHBoxLayout(header);
    auto* fixed = new QLabel(kCaptionAfterLogin);
    QFont big = fixed->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    fixed->setFont(big);
    m_institution = new QLabel;
    QFont mid = m_institution->font();
    mid.setPointSizeF(mid.pointSizeF() * 1.25);
    m_institution->setFont(mid);
    headerLayout->addWidget(fixed);
    headerLayout->addWidget(m_institution, 1);

    m_firstPane = buildPane(CommandTable::firstPane());
    m_secondPane = buildPane(CommandTable::secondPane());
    auto* panes = new QWidget;
    auto* panesLayout = new QVBoxLayout(panes);
    panesLayout->setContentsMargins(4, 4, 4, 4);
    panesLayout->addWidget(m_firstPane, 1);
    panesLayout->addWidget(m_secondPane, 1);
    panes->setMinimumWidth(260);
    panes->setMaximumWidth(380);

    m_picture = new QLabel;
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setMinimumSize(200, 200);
    // A label normally asks for the size of its pixmap. As updatePicture() scales the pixmap to
    // the label, that request would feed back into the layout and keep the window from shrinking;
    // Ignored breaks the loop.
    m_picture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);

    auto* splitter = new QSplitter;
    splitter->addWidget(panes);
    splitter->addWidget(m_picture);
    splitter->setStretchFactor(1, 1);

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addWidget(splitter, 1);
    setCentralWidget(central);

    buildMenus();
    m_bar = addToolBar(QStringLiteral("Komutlar"));
    m_bar->setObjectName(QStringLiteral("bar"));
    m_bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_bar->hide();
    // A main window offers its own popup for hiding toolbars. It is switched off here, and the
    // menu bar and toolbar get the customize entry instead.
    setContextMenuPolicy(Qt::NoContextMenu);
    for (QWidget* w : {static_cast<QWidget*>(menuBar()), static_cast<QWidget*>(m_bar)}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this, [this, w](const QPoint& at) {
            QMenu menu;
            menu.addAction(QStringLiteral("Özelleştir..."), this, &Tfrmmain::customizeBar);
            menu.exec(w->mapToGlobal(at));
        });
    }

    // The bar as this workstation left it; a command whose screen is gone is left out.
    for (const QString& caption : m_dm.settings().barCommands())
        placeOnBar(caption, true);

    statusBar()->addWidget(new QLabel(QStringLiteral("Lavinta Yazılım")));
    m_backups = new AutoBackup(m_dm, this);
    statusBar()->addPermanentWidget(m_backups->statusWidget());
    m_smsNote = new QLabel;
    m_smsNote->setObjectName(QStringLiteral("smsNote"));
    statusBar()->addWidget(m_smsNote, 1);
    resize(1100, 720);
}

// Drops what can't be used at each level: an entry without a command, a page without entries, and
// finally the whole pane, which is hidden when it has no pages.
QToolBox* Tfrmmain::buildPane(const QList<CommandGroup>& groups) {
    auto* box = new QToolBox;
    for (const CommandGroup& g : groups) {
        auto* list = new QListWidget;
        list->setObjectName(g.caption);
        list->setStyleSheet(QStringLiteral("QListWidget::item { padding: 3px 6px; }"));
        for (const CommandItem& i : g.items) {
            if (!m_commands.find(i.commandCaption()))
                continue;
            // Passing the list to the constructor also inserts the entry, so no separate add call
            // is needed.
            auto* entry = new QListWidgetItem(i.caption, list);
            entry->setData(kCommandRole, i.commandCaption());
        }
        if (list->count() == 0) {
            // The list has no parent until addItem() takes it, so an unused one has to be deleted
            // here.
            delete list;
            continue;
        }
        // One click runs the command, as on a navigation bar; Enter as well.
        connect(list, &QListWidget::itemClicked, this,
                [this](QListWidgetItem* it) { runCommand(it->data(kCommandRole).toString()); });
        connect(list, &QListWidget::itemActivated, this,
                [this](QListWidgetItem* it) { runCommand(it->data(kCommandRole).toString()); });
        box->addItem(list, g.caption);
    }
    box->setVisible(box->count() > 0);
    return box;
}

// Works depth first, subgroups before items, and deletes a submenu that ends up empty. If a group
// holds one subgroup whose only command is missing, the subgroup goes first, the group is then
// empty too, and buildMenus() deletes it.
void Tfrmmain::addMenuItems(QMenu* menu, const CommandGroup& group) {
    for (const CommandGroup& sub : group.groups) {
        auto* child = new QMenu(sub.caption, menu);
        addMenuItems(child, sub);
        if (child->actions().isEmpty())
            delete child;
        else
            menu->addMenu(child);
    }
    for (const CommandItem& i : group.items) {
        if (!m_commands.find(i.commandCaption()))
            continue;
        // The lambda outlives the loop and the group list, so it holds its own copy of the
        // caption.
        const QString command = i.commandCaption();
        menu->addAction(i.caption, this, [this, command] { runCommand(command); });
    }
}

void Tfrmmain::buildMenus() {
    for (const CommandGroup& g : CommandTable::menuBar()) {
        // A top-level group with neither items nor subgroups is itself a command and becomes a
        // plain action on the menu bar, named by its own caption.
        if (g.items.isEmpty() && g.groups.isEmpty()) {
            if (!m_commands.find(g.caption))
                continue;
            const QString command = g.caption;
            menuBar()->addAction(g.caption, this, [this, command] { runCommand(command); });
            continue;
        }
        auto* menu = new QMenu(g.caption, this);
        addMenuItems(menu, g);
        if (menu->actions().isEmpty())
            delete menu;
        else
            menuBar()->addMenu(menu);
    }
}

// Follows the captions one level at a time and needs an exact match at each. An action without a
// submenu leaves the next level empty, so a path that goes on past it gives null, as does an empty
// path.
QAction* Tfrmmain::menuAction(const QStringList& path) const {
    QList<QAction*> level = menuBar()->actions();
    QAction* found = nullptr;
    for (const QString& caption : path) {
        found = nullptr;
        for (QAction* a : level)
            if (a->text() == caption) {
                found = a;
                break;
            }
        if (!found)
            return nullptr;
        level = found->menu() ? found->menu()->actions() : QList<QAction*>();
    }
    return found;
}

// Searches by visible text, first pane before second, and returns the first match; a caption found
// nowhere gives a null list and row -1.
std::pair<QListWidget*, int> Tfrmmain::paneEntry(const QString& caption) const {
    for (QToolBox* box : {m_firstPane, m_secondPane})
        for (int page = 0; page < box->count(); ++page)
            if (auto* list = qobject_cast<QListWidget*>(box->widget(page)))
                for (int row = 0; row < list->count(); ++row)
                    if (list->item(row)->text() == caption)
                        return {list, row};
    return {nullptr, -1};
}

void Tfrmmain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Show events come again, for instance when a minimized window is restored, but the session
    // must start once.
    if (m_started)
        return;
    m_started = true;
    // The zero timer lets this event finish and control return to the event loop, so the modal
    // login doesn't run inside the show event.
    QTimer::singleShot(0, this, &Tfrmmain::startSession);
}

void Tfrmmain::placeBottomRight() {
    const QScreen* s = screen() ? screen() : QApplication::primaryScreen();
    if (!s)
        return;
    // The available area leaves out taskbars, and the frame includes the title bar and borders.
    // With an area of 1920 x 1040 at the origin and a frame of 1116 x 759, the window moves to
    // (804, 281).
    const QRect area = s->availableGeometry();
    const QRect frame = frameGeometry();
    move(area.x() + area.width() - frame.width(), area.y() + area.height() - frame.height());
    WindowPlacement::keepOnScreen(this);
}

void Tfrmmain::placeCentred(QDialog& dialog) {
    const QScreen* s = screen() ? screen() : QApplication::primaryScreen();
    if (!s)
        return;
    // A screen that chose its own size keeps it (within the screen); the others take the size
    // their contents ask for.
    if (!dialog.testAttribute(Qt::WA_Resized))
        dialog.adjustSize();
    const QRect area = s->availableGeometry();
    // The size is capped before the position is worked out, since the centring uses the final
    // width and height. On a 1920 x 1040 area the centre is (959, 519), so an 800 x 600 dialog
    // goes to (559, 219).
    dialog.resize(dialog.size().boundedTo(area.size()));
    dialog.move(area.center() - QPoint(dialog.width() / 2, dialog.height() / 2));
}

void Tfrmmain::startSession() {
    // The corner is where the window opens until this workstation remembers where it was left.
    if (!WindowPlacement::remembered(m_dm.settings(), objectName()).geometry.isValid())
        placeBottomRight();
    // Set to 1 before the login runs, so a value left from earlier can't decide the outcome; if it
    // is 2 afterwards, the window closes and nothing below is started.
    m_dm.LoginState = 1;
    m_login(m_dm, this);
    if (m_dm.LoginState == 2) {
        close();
        return;
    }
    // Reads InstitutionCode, so it can only run once the login has returned.
    showInstitution();
    m_dm.refreshInstitution();
    setWindowTitle(kCaptionAfterLogin);
    m_backups->sessionStarted();
    // The SMS outbox sends what waits (and the automatic reminders) from here on.
    QString error;
    // A failure here doesn't end the session: the reason goes to the status bar note, and stored
    // entries are unlocked only when the outbox is running.
    if (messaging::Outbox::of(m_dm).ensureRunning(&error))
        messaging::Outbox::of(m_dm).unlockStored();
    else
        m_smsNote->setText(error);
    auto* reminders = new messaging::AutoReminders(m_dm, this);
    // Connected before check(), so a note given out during the check itself still reaches the
    // status bar.
    connect(reminders, &messaging::AutoReminders::noted, m_smsNote, &QLabel::setText);
    reminders->check();
}

void Tfrmmain::showInstitution() {
    institutionStore::Heading heading;
    if (const db::Outcome o = institutionStore::readHeading(m_dm.database(), m_dm.InstitutionCode, &heading);
        !o)
        m_dm.messages().error(o.error);
    m_institution->setText(QStringLiteral(" - ") + heading.title);
    // Reset first, so an institution with no picture, or with one that can't be decoded, doesn't
    // keep showing the previous one.
    m_pixmap = QPixmap();
    m_pixmap.loadFromData(heading.picture);
    updatePicture();
}

void Tfrmmain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    updatePicture();
}

void Tfrmmain::updatePicture() {
    if (m_pixmap.isNull()) {
        m_picture->clear();
        return;
    }
    // Scales from the stored original, not from the pixmap on the label, so repeated resizing
    // doesn't degrade it. An 800 x 600 picture in a 400 x 400 label becomes 400 x 300.
    m_picture->setPixmap(m_pixmap.scaled(m_picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// The common path for menus, panes and toolbar. A screen command goes through its optional steps
// in a fixed order: admit, choose, prepare, then either run or create. An unknown caption is
// ignored.
void Tfrmmain::runCommand(const QString& caption) {
    const ScreenCommand* command = m_commands.find(caption);
    if (!command)
        return;
    switch (command->kind) {
    case ScreenCommand::Kind::Exit:
        close();
        return;
    case ScreenCommand::Kind::ChooseInstitution: {
        // The header, the picture and the current institution row follow the choice, so that what
        // the window names is the centre the new cards, prints and messages are made for.
        const QString before = m_dm.InstitutionCode;
        // The chooser changes InstitutionCode in the session directly, so the copy taken above is
        // what reveals a new choice; choosing the same institution again reloads nothing.
        Tfrmkoopsec chooser(m_dm, this);
        m_runScreen(chooser);
        if (m_dm.InstitutionCode != before) {
            showInstitution();
            m_dm.refreshInstitution();
        }
        return;
    }
    case ScreenCommand::Kind::Screen:
        break;
    }
    // The two refusals differ in weight: a failed admit closes the main window, while a failed
    // choose only abandons this command.
    if (command->admit && !command->admit(m_dm, this)) {
        close();
        return;
    }
    if (command->choose && !command->choose(m_dm, this))
        return;
    if (command->prepare)
        command->prepare(m_dm);
    // A command with run does its own work, so create isn't called for it. Both ways end by
    // refreshing the backup status.
    if (command->run) {
        command->run(m_dm, this);
        m_backups->refresh();
        return;
    }
    std::unique_ptr<QDialog> screen = command->create(m_dm, this);
    if (!screen)
        return;
    // The unique_ptr owns the screen. If closing also deleted it, the pointer would free it a
    // second time.
    screen->setAttribute(Qt::WA_DeleteOnClose, false);
    if (command->centred)
        placeCentred(*screen);
    m_runScreen(*screen);
    m_backups->refresh();
}

namespace {
// Every entry of the bar's command set: its caption and the command it runs, menu order first.
QList<CommandItem> barEntries() {
    QList<CommandItem> out;
    // The lambda calls itself, which needs a named std::function rather than auto. It visits
    // subgroups before items, matching the order in which addMenuItems() fills the menus.
    std::function<void(const CommandGroup&)> walk = [&](const CommandGroup& g) {
        if (g.items.isEmpty() && g.groups.isEmpty())
            out.append({g.caption, {}});
        for (const CommandGroup& sub : g.groups)
            walk(sub);
        for (const CommandItem& i : g.items)
            out.append(i);
    };
    for (const CommandGroup& g : CommandTable::menuBar())
        walk(g);
    out.append(CommandTable::offBarCommands());
    return out;
}
} // namespace

// A command can stand in several menus; the first entry with a given caption counts, and
// placeOnBar() likewise stops at its first usable match.
QStringList Tfrmmain::barCommandSet() const {
    QStringList set;
    for (const CommandItem& i : barEntries())
        if (m_commands.find(i.commandCaption()) && !set.contains(i.caption))
            set << i.caption;
    return set;
}

// Saves the whole list after each change. The constructor calls placeOnBar() instead, because
// saving while restoring would overwrite the stored list with a partly filled bar.
void Tfrmmain::setOnBar(const QString& caption, bool on) {
    placeOnBar(caption, on);
    QStringList placed;
    for (QAction* a : std::as_const(m_barActions))
        placed << a->text();
    m_dm.settings().setBarCommands(placed);
}

// Safe to repeat: placing a caption already on the bar or removing an absent one changes nothing.
// New actions go to the end, so the bar keeps the order in which they were added.
void Tfrmmain::placeOnBar(const QString& caption, bool on) {
    for (QAction* a : std::as_const(m_barActions))
        if (a->text() == caption) {
            if (!on) {
                m_bar->removeAction(a);
                m_barActions.removeOne(a);
                // removeAction() only takes the action off the bar, so it still has to be
                // destroyed; deleteLater() waits until the event loop is reached again.
                a->deleteLater();
            }
            m_bar->setVisible(!m_barActions.isEmpty());
            return;
        }
    if (!on)
        return;
    for (const CommandItem& i : barEntries()) {
        if (i.caption != caption || !m_commands.find(i.commandCaption()))
            continue;
        const QString command = i.commandCaption();
        m_barActions.append(m_bar->addAction(caption, this, [this, command] { runCommand(command); }));
        m_bar->show();
        return;
    }
}

void Tfrmmain::customizeBar() {
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("BarCustomize"));
    dialog.setWindowTitle(QStringLiteral("Araç Çubuğunu Özelleştir"));
    auto* tree = new QTreeWidget;
    tree->setHeaderLabels({QStringLiteral("Komutlar"), QStringLiteral("Çubukta")});
    auto* category = new QTreeWidgetItem(tree, {QStringLiteral("Default")});
    QStringList onBar;
    for (QAction* a : std::as_const(m_barActions))
        onBar << a->text();
    // The ticks are set before itemChanged is connected, so filling the tree doesn't call
    // setOnBar() and write the settings for each entry.
    for (const QString& caption : barCommandSet()) {
        auto* entry = new QTreeWidgetItem(category, {caption});
        entry->setCheckState(1, onBar.contains(caption) ? Qt::Checked : Qt::Unchecked);
    }
    tree->expandAll();
    tree->resizeColumnToContents(0);
    connect(tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* entry, int column) {
        // Reacts only to the tick column of real entries; the category row has no parent. Each
        // tick takes effect and is saved at once, which is why the dialog has just a Close button
        // and nothing to undo.
        if (column == 1 && entry->parent())
            setOnBar(entry->text(0), entry->checkState(1) == Qt::Checked);
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("Çubuğa koymak istediğiniz komutları işaretleyiniz.")));
    layout->addWidget(tree);
    layout->addWidget(buttons);
    dialog.resize(460, 520);
    m_runScreen(dialog);
}
